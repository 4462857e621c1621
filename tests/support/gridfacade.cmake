target_sources(vex_test_support PRIVATE
    ExternalTool.h ExternalTool.cpp)
