# Test programs of this area join as they are built.
vex_add_test(vex_datamodel_clipboard_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataSetClipboardTest.cpp
    LIBS vex_datamodel vex_foundation)
target_include_directories(vex_datamodel_clipboard_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../dataset)
vex_add_test(vex_datamodel_export_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataSetExportTest.cpp
    LIBS vex_workbook_readers vex_datamodel vex_foundation)
target_include_directories(vex_datamodel_export_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../dataset)
