#include "startup/FirstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

bool FirstPaintReportRequested()
{
    return qgetenv(FirstPaintReportVariable) == "1";
}

TFirstPaintWatch::TFirstPaintWatch(QWidget &Window, std::function<void()> OnPainted)
    : QObject(&Window)
    , m_window(&Window)
    , m_onPainted(std::move(OnPainted))
{
    // The window itself may get no paint event where its children cover it:
    // the paint of any widget in it counts.
    QCoreApplication::instance()->installEventFilter(this);
}

bool TFirstPaintWatch::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Paint && !m_seen && Watched->isWidgetType() &&
        static_cast<QWidget *>(Watched)->window() == m_window) {
        m_seen = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The widgets of one window paint in one pass: the call is queued
        // behind it.
        QTimer::singleShot(0, this, [this] { m_onPainted(); });
    }
    return false;
}

void WriteFirstPaintMarker()
{
    std::fputs(FirstPaintMarker, stdout);
    std::fflush(stdout);
}
