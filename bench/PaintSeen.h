#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Sees, from the application's event filter, whether a widget has painted
// since the last look: a benchmark that times a window "until painted" checks
// that the event loop it ran did paint.
class TPaintSeen : public QObject
{
public:
    TPaintSeen() { QCoreApplication::instance()->installEventFilter(this); }
    ~TPaintSeen() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool Take()
    {
        const bool seen = m_seen;
        m_seen = false;
        return seen;
    }

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            m_seen = true;
        return false;
    }

private:
    bool m_seen = false;
};
