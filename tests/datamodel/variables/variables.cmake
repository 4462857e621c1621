vex_add_test(vex_datamodel_variables_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/VariableTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/VariableTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VarTypesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexVariantTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DisplayFormatsTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexVariableTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GuessTypeTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexFloatTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TransformTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexDateTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DateCasesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexCircularTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexTimeTest.cpp
    LIBS vex_datamodel vex_foundation)
