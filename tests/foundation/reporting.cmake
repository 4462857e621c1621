vex_add_test(vex_foundation_reporting_tests
    SOURCES
        ReportMailTest.cpp
        ErrorReportTest.cpp
        RecentFileListTest.cpp
        FileDialogSupportTest.cpp
    LIBS vex_foundation)
vex_add_test(vex_foundation_reporting_ui_tests
    SOURCES
        ReportingDialogsTest.cpp
    LIBS vex_foundation vex_foundation_ui)
