#include "frame/VexFrame.h"

#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "commands/FrameActionIcons.h"
#include "commands/FrameActions.h"
#include "documents/DRVForm.h"
#include "results/ResultsWin.h"
#include "startup/ProgramIcons.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QImage rendered(const QIcon &Icon)
{
    return Icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool iconThemeInstalled()
{
    return QDir(QStringLiteral("/usr/share/icons/%1").arg(FallbackIconTheme)).exists();
}

} // namespace

// The frame and a document window inside it carry the program's own icon,
// not the style's stand-in that Qt draws for a window without one.
TEST(ProgramIcons, FrameAndDocumentWindowsCarryTheProgramIcon)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    InstallProgramIcons();
    const QImage own = rendered(ProgramIcon());
    ASSERT_FALSE(own.isNull());
    TVexFrame frame;
    frame.FormShowOnFirstShow = false;
    frame.show();
    QPointer<TResultsWin> results = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QStringLiteral("Wind"));
    frame.AddDocumentWindow(results);
    const QImage standIn = rendered(frame.style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    EXPECT_NE(own, standIn);
    for (QWidget *window : {static_cast<QWidget *>(&frame), static_cast<QWidget *>(results.data())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->windowIcon().isNull());
        EXPECT_EQ(rendered(window->windowIcon()), own);
    }
    results->SetModified(false);
    TDRVForm::Destroy(results);
}

// Every toolbar button whose command has a freedesktop standard name shows
// the theme's picture; the others keep their caption.
TEST(ProgramIcons, ToolbarButtonsWithStandardNamesShowThemeIcons)
{
    if (!iconThemeInstalled())
        GTEST_SKIP() << "icon theme package not installed";
    TScriptedHost host;
    TScopedAppSettings settings;
    InstallProgramIcons();
    TVexFrame frame;
    // The freedesktop standard icon names (version 0.8.90 of the naming list), actions and apps contexts.
    const struct
    {
        const char *Action;
        const char *Icon;
    } standard[] = {
        {"ActFileNew", "document-new"},       {"ActFileOpen", "document-open"},
        {"ActFileSave", "document-save"},     {"ActFilePrint", "document-print"},
        {"ActEditUndo", "edit-undo"},         {"ActEditRedo", "edit-redo"},
        {"ActEditCut", "edit-cut"},           {"ActEditCopy", "edit-copy"},
        {"ActEditPaste", "edit-paste"},       {"ActDataFind", "edit-find"},
        {"ActOptFont", "preferences-desktop-font"}, {"ActOptPref", "preferences-system"},
        {"ActWinNotepad", "accessories-text-editor"}, {"ActHelpIndex", "help-contents"},
        {"ActHelpAbout", "help-about"},
    };
    for (const auto &row : standard) {
        SCOPED_TRACE(row.Action);
        const TActionEntry *entry = FindFrameAction(QLatin1String(row.Action));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->ToolBar, nullptr);
        EXPECT_EQ(FrameActionIconName(QLatin1String(row.Action)), QLatin1String(row.Icon));
        QAction *action = frame.Action(QLatin1String(row.Action));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->icon().isNull());
        auto *bar = frame.findChild<QToolBar *>(QLatin1String(entry->ToolBar));
        ASSERT_NE(bar, nullptr);
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
    }
    // An analysis has no standard name: its button keeps the caption alone.
    EXPECT_TRUE(FrameActionIconName(u"ActAnalyStats").isEmpty());
    EXPECT_TRUE(frame.Action(u"ActAnalyStats")->icon().isNull());
}

// Captions stand beside the icons unless the "Toolbar" setting turns them off;
// a value that is no Boolean counts as unset.
TEST(ProgramIcons, ToolbarButtonStyleFollowsTheCaptionsSetting)
{
    const struct
    {
        const char *Name;
        const char *Stored; // nullptr: no value
        Qt::ToolButtonStyle Style;
    } cases[] = {
        {"unset", nullptr, Qt::ToolButtonTextBesideIcon},
        {"on", "1", Qt::ToolButtonTextBesideIcon},
        {"off", "0", Qt::ToolButtonIconOnly},
        {"junk", "wide", Qt::ToolButtonTextBesideIcon},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.Name);
        TScriptedHost host;
        TScopedAppSettings settings;
        if (row.Stored)
            settings.store().WriteString(FrameKeys::ToolbarSection, FrameKeys::ToolbarCaptions,
                                         QLatin1String(row.Stored));
        TVexFrame frame;
        const QList<QToolBar *> bars = frame.findChildren<QToolBar *>();
        ASSERT_EQ(bars.size(), 8);
        for (QToolBar *bar : bars)
            EXPECT_EQ(bar->toolButtonStyle(), row.Style) << bar->objectName().toStdString();
    }
}
