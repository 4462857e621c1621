find_package(CURL REQUIRED)
target_sources(vex_foundation PRIVATE
    ExceptionReport.h ExceptionReport.cpp
    ErrorQueue.h ErrorQueue.cpp
    ErrorReportBuilder.h ErrorReportBuilder.cpp
    ErrorReportWizard.h ErrorReportWizard.cpp
    ErrorReportMailer.h ErrorReportMailer.cpp
    ReportMail.h ReportMail.cpp
    MailExchangerLookup.cpp
    RecentFileList.h RecentFileList.cpp
    FileDialogSupport.h FileDialogSupport.cpp)
# libcurl carries the report mail, QtNetwork the mail-exchanger lookup; the
# stack trace reads symbols through the dynamic loader.
target_link_libraries(vex_foundation PUBLIC CURL::libcurl Qt6::Network ${CMAKE_DL_LIBS})
