#pragma once

#include <QAnyStringView>
#include <QString>

#include <array>
#include <span>

// The main frame's commands as data: one row per action, in menu order.
// Menus, toolbars, hints and the enabling rules all read this table.

enum class TCommandCategory { File, Edit, Data, Analyses, Graphs, Options, Window, Help };

struct TActionEntry
{
    const char *Name;       // the action's object name
    TCommandCategory Category;
    const char *Caption;    // the action's caption
    const char *MenuCaption; // the menu item's caption when it differs, else nullptr
    const char *Shortcut;   // QKeySequence text, empty for none
    const char *Hint;       // "short|long": tool tip and status text
    const char *Handler;    // the frame's handler
    bool SeparatorAfter;    // the menu has a separator after the item
    const char *ToolBar;    // object name of the toolbar with a button for it, else nullptr
};

namespace FrameMenuTexts {
extern const std::array<QString, 8> MenuCaptions; // "&File" … "&Help", by category
extern const QString ToolbarsReset;               // "&Reset toolbars"
extern const std::array<QString, 8> ToolbarMenuCaptions; // "File", "Edit", "Data", "Analyses", …
extern const std::array<const char *, 8> ToolbarMenuBars; // their toolbars' object names
} // namespace FrameMenuTexts

// Every action of the frame, in menu order.
std::span<const TActionEntry> FrameActions();
// The action named Name; nullptr when there is none.
const TActionEntry *FindFrameAction(QAnyStringView Name);
// Index of the action named Name in FrameActions(); -1 when there is none.
int FrameActionIndex(QAnyStringView Name);
// The two halves of a hint: the tool tip before the bar, the status text after it.
QString ShortHint(const QString &Hint);
QString LongHint(const QString &Hint);

// The open, import and export dialogs' settings.
namespace FrameFileTexts {
extern const QString OpenTitle;        // "Open data file"
extern const QString OpenFilter;
extern const QString OpenDesktopTitle; // "Open desktop"
extern const QString OpenDesktopFilter;
extern const QString DesktopExtension; // "vdk"
extern const QString ImportTitle;      // "Import data"
extern const QString ImportFilter;
extern const QString ExportTitle;      // "Export data"
extern const QString ExportFilter;
extern const QString ImportExportSection; // "ImportExport"
extern const QString InFileType;
extern const QString ExFileType;
extern const QString ImportNoData;
extern const QString NeedFourNumeric;
extern const QString NeedCircularAndLinear;
extern const QString WebsiteAddress;
} // namespace FrameFileTexts

// The file type code of the import filter FilterIndex (1-based); -1 outside the list.
int ImportTypeCode(int FilterIndex);

struct TExportType
{
    int TypeCode;
    const char *Extension;
    bool Forced; // the extension replaces any other; else it is added only when the name has none
};
// By export filter index 1..10; nullptr outside the list.
const TExportType *ExportType(int FilterIndex);
// The name the export writes for Name chosen with FilterIndex.
QString ExportFileName(const QString &Name, int FilterIndex);
