/*
 * Checks the frame's command table, the file types for import and export, and the rules that turn
 * the program's state into enabled, checked and captioned commands. The table tests walk
 * FrameActions() beside lists typed by hand, so a change to an action has to be made in both
 * places. The enabling tests fill a plain TFrameSnapshot, hand it to FrameCommands::compute and
 * look up the answer by action name, so they open no window. What the tests change is held in
 * their own locals, so they can run in any order.
 */
#include "commands/CommandEnabling.h"
#include "commands/FrameActions.h"

#include "dataset/VexDataSet.h"

#include <QKeySequence>

#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

// One expected action. Rows are matched to the program's table by position, so a new action goes
// in at the same place in both lists.
struct TTypedAction
{
    const char *Name;
    const char *Caption;
    // An empty string stands for no shortcut; it gives an empty QKeySequence, which equals only
    // another empty one.
    const char *Shortcut;
};

// The frame's action list as the program's documentation gives it, typed
// here apart from the code's table.
const TTypedAction TypedActions[] = {
    {"ActFileNew", "&New", ""},
    {"ActFileOpen", "&Open...", "Ctrl+O"},
    {"ActFileReopen", "&Reopen", ""},
    {"ActFileClose", "&Close", ""},
    {"ActFileSave", "&Save Data", "Ctrl+S"},
    {"ActFileSaveDataAs", "Save Data &As...", ""},
    {"ActFileRestoreDesktop", "Open Des&ktop...", ""},
    {"ActFileSaveDesktop", "Save &Desktop", ""},
    {"ActFileSaveDesktopAs", "Sa&ve Desktop As...", ""},
    {"ActFileImport", "&Import...", ""},
    {"ActFileExport", "&Export...", ""},
    {"ActFileMerge", "&Merge Files...", ""},
    {"ActFilePrint", "&Print...", "Ctrl+P"},
    {"ActFilePrintSetup", "Prin&ter Setup...", ""},
    {"ActFilePageSetup", "Pa&ge Setup...", ""},
    {"ActFileExit", "E&xit", ""},
    {"ActEditUndo", "&Undo", "Ctrl+Z"},
    {"ActEditRedo", "&Redo", "Ctrl+Shift+Z"},
    {"ActEditCut", "Cu&t", "Ctrl+X"},
    {"ActEditCopy", "&Copy", "Ctrl+C"},
    {"ActEditPaste", "&Paste", "Ctrl+V"},
    {"ActEditDelete", "&Delete", "Del"},
    {"ActEditSelectAll", "Select &All", ""},
    {"ActEditDeletePage", "Delete Pa&ge", ""},
    {"ActEditInsRowCol", "&Insert Row/Column", ""},
    {"ActEditDelRowCol", "D&elete Row/Column", ""},
    {"ActDataTitle", "Edit T&itle...", ""},
    {"ActDataEdit", "&Edit Data", ""},
    {"ActDataFreq", "Edit Fre&quencies...", ""},
    {"ActDataVarChange", "Change &Variable Type...", ""},
    {"ActDatLayout", "Change &Data Structure...", ""},
    {"ActDataConvertXY", "Convert &X/Y to Vector...", ""},
    {"ActDataGroup", "Set Sub&grouping Variable...", ""},
    {"ActDataFilter", "Fi&lter Data", ""},
    {"ActDataDefineVect", "Define Vector &Pair...", ""},
    {"ActDataSort", "&Sort Data...", ""},
    {"ActDataTransform", "&Transform...", ""},
    {"ActDataFill", "&Fill...", ""},
    {"ActDataFind", "Fi&nd...", "Ctrl+F"},
    {"ActDataReplace", "&Replace...", "Ctrl+H"},
    {"ActAnalyStats", "&Stats...", ""},
    {"ActAnalyPair", "&Multisample Tests...", ""},
    {"ActAnalyCorr", "&Correlations...", ""},
    {"ActAnaly2nd", "Second &Order Stats...", ""},
    {"ActGraHisto", "&Histograms...", ""},
    {"ActGraHisto2", "&Two-var Histograms...", ""},
    {"ActGra2Vect", "&Circular-linear...", ""},
    {"ActGraRaw", "&Raw Data...", ""},
    {"ActGraDistrib", "&Distribution...", ""},
    {"ActGra2Samp", "Two &Sample...", ""},
    {"ActGraEdit", "&Edit Graph...", ""},
    {"ActOptFont", "&Font...", ""},
    {"ActOptFormat", "F&ormat...", ""},
    {"ActOptPref", "&Preferences...", ""},
    {"ActWinNotepad", "Show &Notepad", ""},
    {"ActWinArrange", "&Arrange Icons", ""},
    {"ActWinCascade", "&Cascade", ""},
    {"ActWinCloseAll", "C&lose All", ""},
    {"ActWinMinimizeAll", "&Minimize All", ""},
    {"ActWinTile", "&Tile", ""},
    {"ActHelpIndex", "&Index", ""},
    {"ActHelpUpdates", "Check for &updates...", ""},
    {"ActHelpWebsite", "&Visit Vexlor website", ""},
    {"ActHelpAbout", "&About...", ""},
};

// The items followed by a separator in their menus.
const char *const TypedSeparatorsAfter[] = {"Sa&ve Desktop As...", "&Merge Files...", "Pa&ge Setup...", "&Redo",
                                            "&Delete", "&Fill...", "Two &Sample...", "Show &Notepad"};

} // namespace

// Compares the two tables index by index, so an action that is missing, added or moved fails here
// even when its own texts are right.
TEST(FrameActions, MatchTheTypedListInOrderWithCaptionsAndShortcuts)
{
    const auto actions = FrameActions();
    // This has to stop the test on a mismatch: the loop runs to actions.size() and also indexes
    // TypedActions, so a longer program table would read past the end of the typed one.
    ASSERT_EQ(actions.size(), std::size(TypedActions));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(TypedActions[i].Name);
        EXPECT_STREQ(actions[i].Name, TypedActions[i].Name);
        EXPECT_STREQ(actions[i].Caption, TypedActions[i].Caption);
        // Compared as key sequences, not as text, so a difference in spelling such as "ctrl+o"
        // against "Ctrl+O" does not count, while a different key does.
        EXPECT_EQ(QKeySequence(QString::fromLatin1(actions[i].Shortcut)),
                  QKeySequence(QString::fromLatin1(TypedActions[i].Shortcut)));
        // Looking a name up must lead back to its own position. This also catches a name used
        // twice, since one name can give only one index and the other position would then fail.
        EXPECT_EQ(FrameActionIndex(QLatin1String(actions[i].Name)), int(i));
    }
    // Menus follow the categories in order.
    for (std::size_t i = 1; i < actions.size(); ++i)
        EXPECT_LE(int(actions[i - 1].Category), int(actions[i].Category)) << actions[i].Name;
    // An action may carry a separate MenuCaption. Here it adds the dots that the plain caption
    // "Fi&lter Data" in the typed list does not have.
    EXPECT_STREQ(FindFrameAction(u"ActDataFilter")->MenuCaption, "Fi&lter Data...");
    // An unknown name gives a null pointer, so a caller with a name that may not be in the table
    // has to test the result before using it.
    EXPECT_EQ(FindFrameAction(u"ActNoSuch"), nullptr);
}

// Gathers the captions of the entries marked SeparatorAfter in table order and compares whole
// lists, so a missing separator, an extra one and one after the wrong item all fail.
TEST(FrameActions, SeparatorsFollowTheListedItemsOnly)
{
    QStringList expected;
    for (const char *caption : TypedSeparatorsAfter)
        expected << QString::fromLatin1(caption);
    QStringList actual;
    for (const TActionEntry &entry : FrameActions())
        if (entry.SeparatorAfter)
            actual << QString::fromLatin1(entry.Caption);
    EXPECT_EQ(actual, expected);
}

// A hint is one string in two parts, "short|long". ShortHint and LongHint must both find text in
// it.
TEST(FrameActions, EveryHintHasAToolTipAndAStatusText)
{
    for (const TActionEntry &entry : FrameActions()) {
        SCOPED_TRACE(entry.Name);
        const QString hint = QString::fromLatin1(entry.Hint);
        // Exactly one bar is allowed: with none there is no separate tool tip, and with two it
        // would be unclear where the status text starts.
        EXPECT_EQ(hint.count(QLatin1Char('|')), 1);
        EXPECT_FALSE(ShortHint(hint).isEmpty());
        EXPECT_FALSE(LongHint(hint).isEmpty());
    }
    EXPECT_STREQ(FindFrameAction(u"ActFileOpen")->Hint, "Open|Open an existing data or desktop file");
    EXPECT_STREQ(FindFrameAction(u"ActFileMerge")->Hint, "Merge Files|Merge several files into one");
    // With no bar in the hint, LongHint gives back the whole text. The export hints that the
    // command states supply, such as "Export notes", have this form.
    EXPECT_EQ(LongHint(QStringLiteral("Export notes")), QStringLiteral("Export notes"));
}

// Collects the letter after the ampersand for each category and fails when a letter comes up
// again. The same letter may be used in two different categories.
TEST(FrameActions, EveryMenuItemHasAnAccessKeyOfItsOwnInItsMenu)
{
    // Keyed by the category's number, with one set of letters for each; a set appears when its
    // category is first met.
    std::map<int, std::set<QChar>> keysByMenu;
    for (const TActionEntry &entry : FrameActions()) {
        SCOPED_TRACE(entry.Name);
        // The caption tested is the one shown in the menu: MenuCaption where the entry has one,
        // otherwise Caption.
        const QString caption = QString::fromLatin1(entry.MenuCaption ? entry.MenuCaption : entry.Caption);
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        // These two stop the test because the key is read at position at + 1 below. The first
        // rejects a caption with no ampersand, the second one that ends in it.
        ASSERT_GE(at, 0) << caption.toStdString();
        ASSERT_LT(at + 1, caption.size());
        // A second ampersand would either mark another key or, when doubled, stand for a literal
        // "&", so neither form is accepted in a caption.
        EXPECT_EQ(caption.indexOf(QLatin1Char('&'), at + 1), -1) << caption.toStdString();
        // Lower case makes "&S" and "&s" the same key. For example, "Sa&ve Desktop As..." gives v
        // and "Save Data &As..." gives a, so the two can share a menu.
        const QChar key = caption[at + 1].toLower();
        // The second member of what insert returns is false when the letter was already in the
        // set, which is how a repeat shows.
        EXPECT_TRUE(keysByMenu[int(entry.Category)].insert(key).second)
            << caption.toStdString() << " repeats the key " << QString(key).toStdString();
    }
}

// File dialog filters are numbered from 1, so filter i is checked against expected[i - 1]. The
// position in the filter text decides the code, so reordering the filter means reordering the
// codes.
TEST(FrameFileTypes, ImportCodesFollowTheFilter)
{
    const int expected[] = {7, 0, 1, 11, 15, 6, 10, 18};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(ImportTypeCode(i), expected[i - 1]) << i;
    // The numbers just outside the range of 1 to 8 give -1. Zero cannot serve as the failure
    // value, because it is the code of filter 2.
    EXPECT_EQ(ImportTypeCode(0), -1);
    EXPECT_EQ(ImportTypeCode(9), -1);
    // Each type is a description and a pattern, split by bars: 8 types make 16 parts and so 15
    // bars. A type added to the filter without a code shows up here.
    EXPECT_EQ(FrameFileTexts::ImportFilter.count(QLatin1Char('|')), 15);
}

// Each row gives a typed name and a filter number, and expects the final name and type code. Some
// types replace the extension, as x.dat with filter 1 becomes x.xls; others add one only when it
// is missing, as filter 9 keeps x.dat but turns x into x.csv.
TEST(FrameFileTypes, ExportNamesTakeForcedOrMissingExtensions)
{
    struct Row
    {
        const char *Name;
        // The filter number, from 1 to 10. The loop uses the result of ExportType directly, so a
        // row must not hold a number for which it returns null.
        int Index;
        const char *Expected;
        // Kept apart from the extension because the extension does not settle it: filters 3 and 5
        // both give ".wks", with codes 0 and 15.
        int TypeCode;
    } rows[] = {
        {"/d/x.dat", 1, "/d/x.xls", 7},
        {"/d/x", 2, "/d/x.xlsx", 22},
        {"/d/x.xls", 3, "/d/x.wks", 0},
        {"/d/x.txt", 4, "/d/x.wq1", 11},
        {"/d/x", 5, "/d/x.wks", 15},
        {"/d/x.csv", 6, "/d/x.dbf", 6},
        {"/d/x", 7, "/d/x.db", 10},
        // A version-1 data file always ends in ".vex".
        {"/d/x.dat", 8, "/d/x.vex", 20},
        {"/d/x.dat", 9, "/d/x.dat", 18},
        {"/d/x", 9, "/d/x.csv", 18},
        // Tab-delimited text keeps an extension the user gave and adds ".txt" otherwise.
        {"/d/x.tab", 10, "/d/x.tab", 19},
        {"/d/x", 10, "/d/x.txt", 19},
        {"/d.v/x.", 10, "/d.v/x.txt", 19},
        {"/d.v/x", 8, "/d.v/x.vex", 20},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows under "/d.v" check that only the last part of the path is searched for an
        // extension. For "/d.v/x." the bare final dot counts as none, so the result is "x.txt" and
        // not "x..txt".
        EXPECT_EQ(ExportFileName(QString::fromLatin1(row.Name), row.Index), QString::fromLatin1(row.Expected));
        EXPECT_EQ(ExportType(row.Index)->TypeCode, row.TypeCode);
    }
    EXPECT_EQ(ExportType(11), nullptr);
    // Ten export types make 20 parts and so 19 bars, in step with ExportType, which gives null for
    // 11.
    EXPECT_EQ(FrameFileTexts::ExportFilter.count(QLatin1Char('|')), 19);
}

namespace {

// A data editor active over an open data set with circular and linear data:
// every command's own rule holds but those of the results and graphs windows;
// each row then changes one condition.
TFrameSnapshot everythingOn()
{
    // Fields not set here keep their defaults, and the tests lean on that: HelpAvailable must
    // start out true, since ActHelpIndex is expected on, and Busy, DesktopLoading and RowsSelected
    // must start out false.
    TFrameSnapshot s;
    s.Kind = TActiveKind::Editor;
    s.ChildActive = s.AnyChild = true;
    s.EditorOpen = true;
    s.ClipboardText = true;
    s.RecentCount = 2;
    s.HasUndoStack = true;
    // The order is caption, hint, enabled. The texts name an operation so that a test can tell
    // them from the plain "&Undo" and "&Redo".
    s.Undo = {QStringLiteral("&Undo Fill"), QStringLiteral("Undo Fill|Undo the fill"), true};
    s.Redo = {QStringLiteral("&Redo Sort"), QStringLiteral("Redo Sort|Redo the sort"), true};
    s.Data.Open = s.Data.Modified = true;
    s.Data.HasCircularData = s.Data.HasSeveralSamples = s.Data.HasCircularAndLinearData = true;
    s.Data.HasCircularAndOtherNumericData = s.Data.HasSeveralVariables = true;
    // The count and HasSeveralVariables are separate fields that nothing here keeps in step, so a
    // row that goes down to one variable has to change both.
    s.Data.VariableCount = 3;
    return s;
}

using TChange = std::function<void(TFrameSnapshot &)>;

// One condition changed from everythingOn(), with the commands it must leave on and those it must
// turn off. Commands in neither list are not checked for that row.
struct TRuleRow
{
    const char *Case;
    // Edits the snapshot in place; it is given a new one for each row.
    TChange Change;
    std::vector<const char *> On;
    std::vector<const char *> Off;
};

} // namespace

TEST(CommandEnabling, OneRowPerRule)
{
    using K = TActiveKind;
    // Some rules need several rows to pin down. ActAnalyCorr works through either several samples
    // or linear data: two rows take away one of these each and expect it on, and the row that
    // resets the data flags takes away both and expects it off.
    const std::vector<TRuleRow> rows = {
        {"busy: only Merge, Exit and Help stay on",
         [](TFrameSnapshot &s) { s.Busy = true; },
         {"ActFileMerge", "ActFileExit", "ActHelpIndex", "ActHelpUpdates", "ActHelpWebsite", "ActHelpAbout"},
         {"ActFileNew", "ActFileOpen", "ActFileRestoreDesktop", "ActFileImport", "ActOptPref", "ActFileReopen",
          "ActFileClose", "ActFileSave", "ActFileExport", "ActEditUndo", "ActEditCopy", "ActDataEdit",
          "ActAnalyStats", "ActGraHisto", "ActWinTile", "ActWinNotepad", "ActDataFilter"}},
        {"desktop loading: S commands off, the not-busy ones on",
         [](TFrameSnapshot &s) { s.DesktopLoading = true; },
         {"ActFileNew", "ActFileOpen", "ActFileImport", "ActOptPref", "ActFileReopen", "ActFileExit"},
         {"ActFileClose", "ActDataEdit", "ActAnalyStats", "ActWinCascade"}},
        {"no active window",
         [](TFrameSnapshot &s) { s.ChildActive = false; s.Kind = K::None; },
         {"ActFileOpen", "ActFileMerge"},
         {"ActFileClose", "ActFileSaveDataAs", "ActFileSaveDesktopAs", "ActDataDefineVect", "ActWinArrange",
          "ActWinCascade", "ActWinCloseAll", "ActWinMinimizeAll", "ActWinTile", "ActFileSave", "ActFileExport",
          "ActEditUndo", "ActEditRedo"}},
        {"no recent files: Reopen off", [](TFrameSnapshot &s) { s.RecentCount = 0; }, {"ActFileOpen"}, {"ActFileReopen"}},
        {"data set not modified: Save off", [](TFrameSnapshot &s) { s.Data.Modified = false; }, {"ActFileSaveDataAs"}, {"ActFileSave"}},
        {"status window over a modified read-only data set: Save off",
         [](TFrameSnapshot &s) { s.Kind = K::Status; s.Data.ReadOnly = true; },
         {"ActFileSaveDataAs"}, {"ActFileSave", "ActDataTitle"}},
        {"read-only desktop: Save Desktop off", [](TFrameSnapshot &s) { s.DesktopReadOnly = true; },
         {"ActFileSaveDesktopAs"}, {"ActFileSaveDesktop"}},
        {"status window: no contents, editor commands off",
         [](TFrameSnapshot &s) { s.Kind = K::Status; },
         {"ActFileExport", "ActDataEdit", "ActFileSave"},
         {"ActFilePrint", "ActFilePrintSetup", "ActFilePageSetup", "ActOptFont", "ActOptFormat", "ActEditCut",
          "ActEditCopy", "ActEditDelete", "ActEditPaste", "ActEditSelectAll", "ActEditInsRowCol", "ActDataSort",
          "ActDataFill", "ActDataFind", "ActDataReplace", "ActDataTransform", "ActDatLayout", "ActDataFreq",
          "ActDataVarChange", "ActDataConvertXY"}},
        {"empty results window",
         [](TFrameSnapshot &s) { s.Kind = K::Results; s.ResultsEmpty = true; },
         {"ActEditSelectAll"},
         {"ActFilePrint", "ActEditCopy", "ActEditDeletePage", "ActOptFormat", "ActEditCut", "ActEditPaste"}},
        {"results window with pages",
         [](TFrameSnapshot &s) { s.Kind = K::Results; s.ResultsEmpty = false; },
         {"ActFilePrint", "ActEditCopy", "ActEditDeletePage", "ActOptFormat", "ActEditSelectAll"},
         {"ActEditCut", "ActEditDelete", "ActEditPaste", "ActGraEdit"}},
        {"graphs window with a chart",
         [](TFrameSnapshot &s) { s.Kind = K::Graphs; s.GraphsExists = true; s.GraphsEmpty = false; },
         {"ActFilePrint", "ActEditCopy", "ActEditDeletePage", "ActGraEdit", "ActOptFont"},
         {"ActOptFormat", "ActEditSelectAll", "ActEditPaste"}},
        {"empty graphs window", [](TFrameSnapshot &s) { s.Kind = K::Graphs; s.GraphsExists = true; },
         {}, {"ActGraEdit", "ActEditCopy", "ActEditDeletePage", "ActFilePrint"}},
        {"notepad without a selection",
         [](TFrameSnapshot &s) { s.Kind = K::NotepadWindow; },
         {"ActEditDelete", "ActEditPaste", "ActEditSelectAll", "ActFilePrint", "ActOptFont"},
         {"ActEditCut", "ActEditCopy", "ActOptFormat", "ActDataSort"}},
        {"notepad with a selection", [](TFrameSnapshot &s) { s.Kind = K::NotepadWindow; s.MemoSelection = true; },
         {"ActEditCut", "ActEditCopy"}, {}},
        {"no text on the clipboard: Paste off", [](TFrameSnapshot &s) { s.ClipboardText = false; },
         {"ActEditCopy"}, {"ActEditPaste"}},
        {"nothing to undo or redo",
         [](TFrameSnapshot &s) { s.Undo.Enabled = s.Redo.Enabled = false; }, {}, {"ActEditUndo", "ActEditRedo"}},
        {"whole rows from row 1: insert and delete off",
         [](TFrameSnapshot &s) { s.RowsSelected = true; s.BlockRow = 1; },
         {"ActDataSort"}, {"ActEditInsRowCol", "ActEditDelRowCol"}},
        {"whole rows from row 3", [](TFrameSnapshot &s) { s.RowsSelected = true; s.BlockRow = 3; },
         {"ActEditInsRowCol", "ActEditDelRowCol"}, {}},
        {"one variable: subgrouping and two-sample off",
         [](TFrameSnapshot &s) { s.Data.HasSeveralVariables = false; s.Data.VariableCount = 1; },
         {"ActAnalyStats"}, {"ActDataGroup", "ActGra2Samp"}},
        {"one circular variable without data: Stats and the circular graphs off",
         [](TFrameSnapshot &s) {
             // Clears all the data flags at once, Modified among them, which is why ActFileSave is
             // in this row's off list. Open and the count are then put back, so the row shows an
             // open data set and not a missing one.
             s.Data = {};
             s.Data.Open = true;
             s.Data.VariableCount = 1;
         },
         {"ActDataEdit", "ActDataFilter"},
         {"ActAnalyStats", "ActGraHisto", "ActGraRaw", "ActGraDistrib", "ActAnalyPair", "ActAnaly2nd",
          "ActAnalyCorr", "ActGraHisto2", "ActGra2Vect", "ActGra2Samp", "ActFileSave"}},
        {"one sample with linear data: correlations through the linear pair",
         [](TFrameSnapshot &s) { s.Data.HasSeveralSamples = false; },
         {"ActAnalyCorr", "ActAnaly2nd"}, {"ActAnalyPair"}},
        {"several samples without linear data: correlations through the samples",
         [](TFrameSnapshot &s) { s.Data.HasCircularAndLinearData = false; },
         {"ActAnalyCorr", "ActAnalyPair"}, {"ActAnaly2nd"}},
        {"no other numeric variable: two-var graphs off",
         [](TFrameSnapshot &s) { s.Data.HasCircularAndOtherNumericData = false; },
         {"ActGraHisto"}, {"ActGraHisto2", "ActGra2Vect"}},
        {"no help installed: Index off", [](TFrameSnapshot &s) { s.HelpAvailable = false; },
         {"ActHelpAbout"}, {"ActHelpIndex"}},
    };
    // The starting point has to be proved first. Only when a command is on here does finding it
    // off in a row show that the row's change turned it off.
    const TCommandStates all = FrameCommands::compute(everythingOn());
    // Delete Page and Edit Graph need a results or graphs window: rows below.
    for (const TActionEntry &entry : FrameActions()) {
        // Wrapping the name in QLatin1String makes this compare the text; comparing the bare
        // pointers would compare addresses.
        if (QLatin1String(entry.Name) != "ActEditDeletePage" && QLatin1String(entry.Name) != "ActGraEdit") {
            EXPECT_TRUE(all[QLatin1String(entry.Name)].Enabled) << entry.Name;
        }
    }
    for (const TRuleRow &row : rows) {
        SCOPED_TRACE(row.Case);
        // Built anew for each row, so that one row's change does not carry over into the next and
        // the rows can stand in any order.
        TFrameSnapshot s = everythingOn();
        row.Change(s);
        const TCommandStates states = FrameCommands::compute(s);
        for (const char *name : row.On)
            EXPECT_TRUE(states[QLatin1String(name)].Enabled) << name;
        for (const char *name : row.Off)
            EXPECT_FALSE(states[QLatin1String(name)].Enabled) << name;
    }
}

// Works on one snapshot that is changed step by step, so the order matters: what an earlier step
// sets stays set in the later ones unless it is cleared. The states do not follow the snapshot, so
// compute has to run again after each change.
TEST(CommandEnabling, CaptionsChecksAndHintsFollowTheState)
{
    using K = TActiveKind;
    TFrameSnapshot s = everythingOn();
    TCommandStates states = FrameCommands::compute(s);
    EXPECT_EQ(states[u"ActEditUndo"].Caption, QStringLiteral("&Undo Fill"));
    EXPECT_EQ(states[u"ActEditRedo"].Hint, QStringLiteral("Redo Sort|Redo the sort"));
    // With neither whole rows nor whole columns selected, the caption ends in dots; once the
    // selection settles which is meant, it names rows or columns and the dots go.
    EXPECT_EQ(states[u"ActEditInsRowCol"].Caption, QStringLiteral("&Insert Row/Column..."));
    EXPECT_EQ(states[u"ActEditDelRowCol"].Caption, QStringLiteral("D&elete Row/Column..."));
    EXPECT_TRUE(states[u"ActDataEdit"].Checked);
    EXPECT_FALSE(states[u"ActWinNotepad"].Checked);
    EXPECT_EQ(states[u"ActFileExport"].Hint, QStringLiteral("Export data"));

    s.ColumnsSelected = true;
    s.Data.Subgrouped = s.Data.FilterActive = true;
    s.NotepadOpen = true;
    states = FrameCommands::compute(s);
    EXPECT_EQ(states[u"ActEditInsRowCol"].Caption, QStringLiteral("&Insert Column(s)"));
    EXPECT_EQ(states[u"ActEditDelRowCol"].Caption, QStringLiteral("D&elete Column(s)"));
    EXPECT_TRUE(states[u"ActDataGroup"].Checked);
    EXPECT_TRUE(states[u"ActDataFilter"].Checked);
    EXPECT_TRUE(states[u"ActWinNotepad"].Checked);

    // Cleared before rows are selected, so the snapshot does not claim both kinds of selection and
    // the captions below can only come from the rows.
    s.ColumnsSelected = false;
    s.RowsSelected = true;
    // Any row but the first will do for a usable command: whole rows from row 1 turn insert and
    // delete off, as a row of the rule table shows.
    s.BlockRow = 4;
    states = FrameCommands::compute(s);
    EXPECT_EQ(states[u"ActEditInsRowCol"].Caption, QStringLiteral("&Insert Row(s)"));
    EXPECT_EQ(states[u"ActEditDelRowCol"].Caption, QStringLiteral("D&elete Row(s)"));

    // The snapshot still holds "&Undo Fill" and two recent files. Being busy must override them,
    // with the plain captions, the "not available" hints and the recent items turned off.
    s.Busy = true;
    states = FrameCommands::compute(s);
    EXPECT_EQ(states[u"ActEditUndo"].Caption, QStringLiteral("&Undo"));
    EXPECT_EQ(states[u"ActEditUndo"].Hint, QStringLiteral("Command not available; nothing to undo."));
    EXPECT_EQ(states[u"ActEditRedo"].Caption, QStringLiteral("&Redo"));
    EXPECT_EQ(states[u"ActEditRedo"].Hint, QStringLiteral("Command not available; nothing to redo."));
    EXPECT_FALSE(states.RecentItemsEnabled);

    const struct
    {
        K Kind;
        const char *Hint;
    } exports[] = {{K::Results, "Export results"}, {K::Graphs, "Export graphs"}, {K::NotepadWindow, "Export notes"},
                   {K::Status, "Export data"},     {K::None, "Export data"}};
    // The snapshot is still busy with rows selected, and only Kind changes from turn to turn, so
    // the differences in the hint come from the kind of window alone. Kinds without contents of
    // their own fall back to "Export data".
    for (const auto &row : exports) {
        s.Kind = row.Kind;
        EXPECT_EQ(FrameCommands::compute(s)[u"ActFileExport"].Hint, QString::fromLatin1(row.Hint));
    }
}

// Covers the step before compute: reading a real data set into the flags that the other tests set
// by hand.
TEST(CommandEnabling, DataSetFlagsComeFromTheDataSet)
{
    // No data set is a normal case and reads as one that is not open, so a caller need not test
    // for null first.
    EXPECT_FALSE(ReadDataSetFlags(nullptr).Open);
    TVex2Dat d;
    d.AddVariable(vtAngles, QStringLiteral("Dir"), -1, 0);
    TDataSetFlags f = ReadDataSetFlags(&d);
    EXPECT_TRUE(f.Open);
    // An angle variable alone is not circular data: the data set is open and counts one variable,
    // yet the flag stays off until there are values.
    EXPECT_FALSE(f.HasCircularData);
    EXPECT_EQ(f.VariableCount, 1);
    d.AddVariable(vtLinear, QStringLiteral("Len"), -1, 0);
    d.SetReadOnly(true);
    // The flags were copied out earlier and do not follow the data set, so they are read again
    // after the second variable and the read-only mark.
    f = ReadDataSetFlags(&d);
    EXPECT_TRUE(f.ReadOnly);
    EXPECT_TRUE(f.HasSeveralVariables);
}
