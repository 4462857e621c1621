target_sources(vex_foundation PRIVATE
    SheetTypes.h SheetTypes.cpp
    SheetLayer.h
    SheetValues.h SheetValues.cpp
    SheetModel.h SheetModel.cpp SheetScrolling.cpp
    SheetPainter.h SheetPainter.cpp)
