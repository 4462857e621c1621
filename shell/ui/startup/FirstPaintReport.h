#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Start-up benchmarks time the program from its start to its first painted
// frame: with this variable set to "1" in its environment, the program
// writes FirstPaintMarker on its standard output once the frame has painted
// for the first time, and then ends. Nothing else is read from the variable.
inline const char FirstPaintReportVariable[] = "VEXLOR_EXIT_AFTER_FIRST_PAINT";
inline const char FirstPaintMarker[] = "first paint\n";

// Whether the environment asks for the report (the variable is exactly "1").
bool FirstPaintReportRequested();

// Calls OnPainted once, from the event loop, after Window's first paint has
// finished (the window and its children painted); later paints call nothing.
// Owned by Window.
class TFirstPaintWatch : public QObject
{
public:
    TFirstPaintWatch(QWidget &Window, std::function<void()> OnPainted);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *m_window;
    std::function<void()> m_onPainted;
    bool m_seen = false;
};

// Writes the marker on the standard output.
void WriteFirstPaintMarker();
