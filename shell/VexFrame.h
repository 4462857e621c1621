#pragma once

#include <QMainWindow>

class QMdiArea;

// The main frame: every document window is a child of its MDI area.
class TVexFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit TVexFrame(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }

private:
    QMdiArea *m_mdiArea = nullptr; // owned by the frame through Qt's parent chain
};
