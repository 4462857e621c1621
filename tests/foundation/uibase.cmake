vex_add_test(vex_foundation_uibase_tests
    SOURCES
        UndoStackTest.cpp
        BusyStateTest.cpp
        MessageDialogsTest.cpp
        DialogBaseTest.cpp
        QtUserInterfaceTest.cpp
        SettingsSaveTest.cpp
    LIBS vex_foundation vex_foundation_ui)
