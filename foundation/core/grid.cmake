target_sources(vex_foundation PRIVATE
    SheetTypes.h SheetTypes.cpp
    SheetRowIndex.h SheetLayer.h
    SheetValues.h SheetValues.cpp
    SheetModel.h SheetModel.cpp SheetScrolling.cpp
    SheetPainter.h SheetPainter.cpp)
