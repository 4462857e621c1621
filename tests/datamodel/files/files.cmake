vex_add_test(vex_datamodel_files_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexDataFileTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataSetStreamTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Vex1DataFileTest.cpp
    LIBS vex_datamodel vex_foundation)
target_include_directories(vex_datamodel_files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../dataset)
