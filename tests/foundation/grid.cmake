vex_add_test(vex_foundation_grid_tests
    SOURCES
        SheetModelTest.cpp
        SheetPainterTest.cpp
        SheetValuesTest.cpp
        SheetVirtualTest.cpp
    LIBS vex_foundation)

vex_add_test(vex_foundation_gridview_tests
    SOURCES
        SheetViewTest.cpp
    LIBS vex_foundation_ui)
