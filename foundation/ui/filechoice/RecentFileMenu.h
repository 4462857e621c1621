#pragma once

#include "filechoice/RecentFileList.h"

#include <QPointer>

class QMenu;

// Binds a TRecentFileList2 to the reopen menu of the File menu: the list's
// items follow the menu's own ones, and the list's update handler runs each
// time the menu is about to show.
class TRecentFileMenu : public TRecentMenuHost
{
public:
    TRecentFileMenu(QMenu *menu, TRecentFileList2 *list);

    QMenu *Menu() const { return m_menu; }

    int ItemCount() const override;
    void RemoveItemsFrom(int index) override;
    void AddSeparator() override;
    void AddAction(QAction *action) override;

private:
    QPointer<QMenu> m_menu;
};
