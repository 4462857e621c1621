target_sources(vex_foundation_ui PRIVATE
    SheetView.h SheetView.cpp)
