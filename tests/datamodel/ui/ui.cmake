# Test programs of this area join as they are built.
vex_add_test(vex_datamodel_ui_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/Vex1ExpVarTypeDialogTest.cpp
    LIBS vex_datamodel_ui vex_datamodel vex_foundation_ui vex_foundation)
