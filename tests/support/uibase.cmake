target_sources(vex_test_support PRIVATE
    ScriptedUserInterface.h ScriptedUserInterface.cpp)
