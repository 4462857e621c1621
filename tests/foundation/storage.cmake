vex_add_test(vex_foundation_storage_tests
    SOURCES
        DRVIniFileTest.cpp
        StreamRoutinesTest.cpp
        HugeArrayTest.cpp
        AnsiTextStreamTest.cpp
        FileRoutinesTest.cpp
        WindowPlacementUiTest.cpp
    LIBS vex_foundation vex_foundation_ui)
