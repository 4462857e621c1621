vex_add_test(vex_foundation_kernel_tests
    SOURCES
        Text8CodecTest.cpp
        NumberRoutinesTest.cpp
        NumberTextTest.cpp
        DateTimeSerialTest.cpp
        CircularUnitsTest.cpp
        TypedTimeDateTest.cpp
        TextRoutinesTest.cpp
        KernelTablesTest.cpp
        FormatSettingsTest.cpp
        DateTimeTextTest.cpp
    LIBS vex_foundation vex_foundation_ui)
