target_sources(vex_foundation_ui PRIVATE
    RedrawControl.h RedrawControl.cpp)
