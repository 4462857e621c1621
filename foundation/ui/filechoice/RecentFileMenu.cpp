/*
 * Lets a recent-file list edit a QMenu through the calls of TRecentMenuHost and asks the list to
 * update its actions when the menu is about to show.
 */
#include "filechoice/RecentFileMenu.h"

#include <QAction>
#include <QMenu>

TRecentFileMenu::TRecentFileMenu(QMenu *menu, TRecentFileList2 *list)
    : m_menu(menu)
{
    if (menu && list)
        QObject::connect(menu, &QMenu::aboutToShow, list, &TRecentFileList2::UpdateActions);
}

int TRecentFileMenu::ItemCount() const
{
    return m_menu ? int(m_menu->actions().size()) : 0;
}

void TRecentFileMenu::RemoveItemsFrom(int index)
{
    if (!m_menu)
        return;
    const QList<QAction *> items = m_menu->actions();
    // The loop walks a copy of the action list, so removing actions does not shift the positions
    // still to come.
    for (qsizetype i = index; i < items.size(); ++i) {
        QAction *item = items[i];
        m_menu->removeAction(item);
        // Separators belong to the menu; the list's actions to the list.
        if (item->isSeparator() && item->parent() == m_menu)
            delete item;
    }
}

void TRecentFileMenu::AddSeparator()
{
    if (m_menu)
        m_menu->addSeparator();
}

void TRecentFileMenu::AddAction(QAction *action)
{
    if (m_menu)
        m_menu->addAction(action);
}
