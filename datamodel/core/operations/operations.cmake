# Operations on the data set: type changes, transforms, fill, sort, restructuring.
# Sort and restructuring.
target_sources(vex_datamodel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StoredValues.h ${CMAKE_CURRENT_LIST_DIR}/StoredValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataSetSort.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataRestructure.cpp)
# Type changes, transforms and fill.
target_sources(vex_datamodel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataSetTypeChange.h ${CMAKE_CURRENT_LIST_DIR}/DataSetTypeChange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VariableFill.h ${CMAKE_CURRENT_LIST_DIR}/VariableFill.cpp)
