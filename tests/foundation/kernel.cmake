vex_add_test(vex_foundation_kernel_tests
    SOURCES
        Text8CodecTest.cpp
    LIBS vex_foundation)
