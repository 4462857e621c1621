target_sources(vex_foundation_ui PRIVATE
    WindowPlacementUi.h WindowPlacementUi.cpp)
