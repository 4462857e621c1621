#pragma once

#include <QApplication>

// The application object of the program: an exception that escapes an event
// handler is handled as the command wrapper handles it (the silent abort
// swallowed, anything else to the exception sink) instead of leaving Qt's
// event dispatch, which Qt does not support.
class TVexApplication : public QApplication
{
    Q_OBJECT
public:
    TVexApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
