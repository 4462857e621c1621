vex_add_test(vex_foundation_gridfacade_tests
    SOURCES
        SheetFileTest.cpp
        SheetClipboardTest.cpp
        SheetTextExportTest.cpp
        SheetPrintingTest.cpp
        WinColorTest.cpp
    LIBS vex_foundation)
vex_add_test(vex_foundation_gridfacade_ui_tests
    SOURCES
        DRVSpreadDLLTest.cpp
    LIBS vex_foundation vex_foundation_ui)
