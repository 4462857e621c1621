# Variables: the variable model, its kinds and their factory.
target_sources(vex_datamodel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VarTypes.h ${CMAKE_CURRENT_LIST_DIR}/VarTypes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataModelErrors.h
    ${CMAKE_CURRENT_LIST_DIR}/VexVariant.h ${CMAKE_CURRENT_LIST_DIR}/VexVariant.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VariableServices.h ${CMAKE_CURRENT_LIST_DIR}/VariableServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayFormats.h ${CMAKE_CURRENT_LIST_DIR}/DisplayFormats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexVariable.h ${CMAKE_CURRENT_LIST_DIR}/VexVariable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeZoneCarrier.h
    ${CMAKE_CURRENT_LIST_DIR}/VexFloat.h ${CMAKE_CURRENT_LIST_DIR}/VexFloat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexDate.h ${CMAKE_CURRENT_LIST_DIR}/VexDate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DateCases.h ${CMAKE_CURRENT_LIST_DIR}/DateCases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexCircular.h ${CMAKE_CURRENT_LIST_DIR}/VexCircular.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexAngles.h ${CMAKE_CURRENT_LIST_DIR}/VexAngles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexTime.h ${CMAKE_CURRENT_LIST_DIR}/VexTime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConversionWarnings.h ${CMAKE_CURRENT_LIST_DIR}/ConversionWarnings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalendarText.h ${CMAKE_CURRENT_LIST_DIR}/CalendarText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexCalendarKinds.h ${CMAKE_CURRENT_LIST_DIR}/VexCalendarKinds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexYearNumbers.h ${CMAKE_CURRENT_LIST_DIR}/VexYearNumbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexCompass.h ${CMAKE_CURRENT_LIST_DIR}/VexCompass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexLunar.h ${CMAKE_CURRENT_LIST_DIR}/VexLunar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LabelTexts.h ${CMAKE_CURRENT_LIST_DIR}/LabelTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexGroup.h ${CMAKE_CURRENT_LIST_DIR}/VexGroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexLabel.h ${CMAKE_CURRENT_LIST_DIR}/VexLabel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VariableFactory.h ${CMAKE_CURRENT_LIST_DIR}/VariableFactory.cpp)
