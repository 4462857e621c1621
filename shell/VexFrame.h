#pragma once

#include <QMainWindow>

#include <memory>

class QMdiArea;
class TDataGroupedPrompts;
class TDesktopScope;
class TFrameDesktop;

// The main frame: every document window is a child of its MDI area.
class TVexFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit TVexFrame(QWidget *parent = nullptr);
    ~TVexFrame() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }

private:
    QMdiArea *m_mdiArea = nullptr; // owned by the frame through Qt's parent chain
    // What the windows ask of the desktop object, installed while the frame lives.
    std::unique_ptr<TFrameDesktop> m_desktop;
    std::unique_ptr<TDesktopScope> m_desktopScope;
    // Asks the grouped-data question of blank-row removal with its dialog.
    std::unique_ptr<TDataGroupedPrompts> m_groupedPrompts;
};
