target_sources(vex_test_support PRIVATE
    ScopedAppSettings.h ScopedAppSettings.cpp
    RestrictedChild.h RestrictedChild.cpp)
