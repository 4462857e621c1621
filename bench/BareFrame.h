/*
 * Builds the whole window in one pass over the FrameActions() table, with each row giving an
 * action, its menu entry and, where named, its toolbar button. The order of the stages matters:
 * toolbars get their object names before the table is read, because rows find their bar by name,
 * and the undo and redo buttons are adjusted only after the actions have been added. The widgets
 * and actions have Frame or one of its children as parent, so they are destroyed with it.
 */
#pragma once

#include "commands/FrameActionIcons.h"
#include "commands/FrameActions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <string_view>
#include <utility>

// A plain Qt main window holding the same widgets as the program's frame, as
// the frame first shows them: the MDI area; the status bar's message,
// modified, Abort and progress panels; the eight menus with every command
// (caption, shortcut, theme icon, hints, the Reopen submenu, the separators);
// the eight toolbars with the same buttons, captions beside the icons, the
// analyses and graphs bars down the left side; and the two popup menus. None
// of the program's own work (desktop, settings, calendar texts, command
// states) is done. The icon theme is whatever the caller set up.
inline void BuildBareFrame(QMainWindow &Frame)
{
    Frame.setWindowTitle(QStringLiteral("Vexlor 4"));
    Frame.setCentralWidget(new QMdiArea(&Frame));
    Frame.resize(1024, 720);

    auto *message = new QLabel(&Frame);
    auto *modified = new QLabel(&Frame);
    auto *abort = new QToolButton(&Frame);
    abort->setText(QStringLiteral("Abort"));
    abort->setToolTip(QStringLiteral("Cancel the current operation"));
    abort->setAutoRaise(true);
    abort->setEnabled(false);
    auto *progress = new QProgressBar(&Frame);
    progress->setFixedWidth(200);
    progress->setTextVisible(false);
    // Stretch 1 gives the message label the spare width. The permanent widgets that follow sit at
    // the right end, where temporary status messages do not cover them.
    Frame.statusBar()->addWidget(message, 1);
    Frame.statusBar()->addPermanentWidget(modified);
    Frame.statusBar()->addPermanentWidget(abort);
    Frame.statusBar()->addPermanentWidget(progress);

    // The first text is the object name that the table's ToolBar entries are matched against, the
    // second the visible title. Changing a name here alone would leave that bar without buttons.
    const std::array<std::pair<const char *, const char *>, 8> bars{{{"FileToolBar", "File"},
                                                                      {"EditToolBar", "Edit"},
                                                                      {"DataToolBar", "Data"},
                                                                      {"StatsToolBar", "Statistics"},
                                                                      {"GraphsToolBar", "Graphs"},
                                                                      {"OptToolBar", "Options"},
                                                                      {"HelpToolBar", "Help"},
                                                                      {"WindowToolBar", "Window"}}};
    for (const auto &[name, title] : bars) {
        QToolBar *bar = Frame.addToolBar(QLatin1String(title));
        bar->setObjectName(QLatin1String(name));
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The bar was already added at the top; adding it again with an area moves it. The
        // string_view makes this a comparison of text, not of pointers.
        if (name == std::string_view("StatsToolBar") || name == std::string_view("GraphsToolBar"))
            Frame.addToolBar(Qt::LeftToolBarArea, bar);
    }

    std::array<QMenu *, 8> menus{};
    // Category indexes this array directly, so the order of MenuCaptions must agree with the
    // values of Category.
    for (std::size_t i = 0; i < menus.size(); ++i)
        menus[i] = Frame.menuBar()->addMenu(FrameMenuTexts::MenuCaptions[i]);
    QMenu *reopen = new QMenu(QStringLiteral("&Reopen"), &Frame);
    QList<QAction *> actions;
    for (const TActionEntry &entry : FrameActions()) {
        auto *action = new QAction(QString::fromLatin1(entry.Caption), &Frame);
        action->setObjectName(QLatin1String(entry.Name));
        // The first character is read without a null test, so a row with no shortcut must hold an
        // empty string.
        if (*entry.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
        if (const QString icon = FrameActionIconName(entry.Name); !icon.isEmpty())
            action->setIcon(QIcon::fromTheme(icon));
        const std::string_view name(entry.Name);
        action->setCheckable(name == "ActDataEdit" || name == "ActWinNotepad" || name == "ActDataGroup" ||
                             name == "ActDataFilter");
        const QString hint = QString::fromLatin1(entry.Hint);
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        actions << action;
        QMenu *menu = menus[std::size_t(entry.Category)];
        // The submenu takes the place of this action in the menu; the action itself is still
        // created and can still go on a toolbar.
        if (action->objectName() == u"ActFileReopen") {
            menu->addMenu(reopen);
        } else if (entry.MenuCaption) {
            // A row with its own menu caption gets a separate item, so the menu text can differ
            // from the action's caption. Clicking the item triggers the action, but the status tip
            // and checkable flag are copied just once, so later changes to the action do not reach
            // the item.
            auto *item = menu->addAction(QString::fromLatin1(entry.MenuCaption));
            item->setStatusTip(action->statusTip());
            item->setCheckable(action->isCheckable());
            QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
        } else {
            menu->addAction(action);
        }
        if (entry.SeparatorAfter)
            menu->addSeparator();
        // A null ToolBar means no button, and a name that matches no bar is skipped.
        if (entry.ToolBar)
            if (auto *bar = Frame.findChild<QToolBar *>(QLatin1String(entry.ToolBar)))
                bar->addAction(action);
    }
    auto *editBar = Frame.findChild<QToolBar *>(QStringLiteral("EditToolBar"));
    for (QAction *action : actions)
        if (action->objectName() == u"ActEditUndo" || action->objectName() == u"ActEditRedo")
            if (auto *button = qobject_cast<QToolButton *>(editBar->widgetForAction(action)))
                button->setPopupMode(QToolButton::MenuButtonPopup);

    auto *framePopup = new QMenu(&Frame);
    // Takes the first three rows of the table, so reordering the table changes this popup.
    framePopup->addActions(actions.mid(0, 3));
    auto *toolbarsPopup = new QMenu(&Frame);
    for (const QString &caption : FrameMenuTexts::ToolbarMenuCaptions)
        toolbarsPopup->addAction(caption)->setCheckable(true);
    toolbarsPopup->addSeparator();
    toolbarsPopup->addAction(FrameMenuTexts::ToolbarsReset);
}
