/*
 * Maps action names to standard icon names through a fixed table, which FrameActionIconName
 * searches from the top.
 */
#include "commands/FrameActionIcons.h"

#include <iterator>

namespace {

struct TActionIcon
{
    const char *Action;
    const char *Icon; // a freedesktop standard icon name (version 0.8.90 of the naming list), actions and apps contexts
};

// The names must equal those of the action table. Nothing here checks this, so an action renamed
// only there loses its icon without any message.
constexpr TActionIcon ActionIcons[] = {
    {"ActFileNew", "document-new"},
    {"ActFileOpen", "document-open"},
    {"ActFileReopen", "document-open-recent"},
    {"ActFileSave", "document-save"},
    {"ActFileSaveDataAs", "document-save-as"},
    {"ActFilePrint", "document-print"},
    {"ActFilePageSetup", "document-page-setup"},
    {"ActFileExit", "application-exit"},
    {"ActEditUndo", "edit-undo"},
    {"ActEditRedo", "edit-redo"},
    {"ActEditCut", "edit-cut"},
    {"ActEditCopy", "edit-copy"},
    {"ActEditPaste", "edit-paste"},
    {"ActEditDelete", "edit-delete"},
    {"ActEditSelectAll", "edit-select-all"},
    {"ActDataSort", "view-sort-ascending"},
    {"ActDataFind", "edit-find"},
    {"ActDataReplace", "edit-find-replace"},
    {"ActOptFont", "preferences-desktop-font"},
    {"ActOptPref", "preferences-system"},
    {"ActWinNotepad", "accessories-text-editor"},
    {"ActHelpIndex", "help-contents"},
    {"ActHelpUpdates", "system-software-update"},
    {"ActHelpAbout", "help-about"},
};

} // namespace

QString FrameActionIconName(QAnyStringView ActionName)
{
    // The comparison is case-sensitive, and the first match ends the search.
    for (const TActionIcon &entry : ActionIcons)
        if (QAnyStringView::compare(ActionName, QLatin1String(entry.Action)) == 0)
            return QLatin1String(entry.Icon);
    // An action without a row, such as ActFileImport, gives an empty string rather than an error.
    return {};
}
