target_sources(vex_test_support PRIVATE
    PinnedFormats.h PinnedFormats.cpp
    CircularAssert.h CircularAssert.cpp)
