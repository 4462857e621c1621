target_sources(vex_test_support PRIVATE
    LoopbackSmtpServer.h LoopbackSmtpServer.cpp)
target_compile_definitions(vex_test_support PRIVATE
    VEX_SMTP_LOOPBACK_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/smtp_loopback.py")
