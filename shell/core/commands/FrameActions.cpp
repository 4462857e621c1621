/*
 * Holds the fixed table of the frame's commands together with the menu, toolbar and file dialog
 * texts, and answers lookups in them. An action's row number is its index: FrameActionIndex finds
 * it by name, and the state list in CommandEnabling is laid out in the same order. Import and
 * export types are instead found by the 1-based position of the chosen entry in a filter string,
 * so each filter and its type table must keep the same order. ExportFileName uses the export table
 * to give a file name its extension. The tables are constant, so lookups need no setup call.
 */
#include "commands/FrameActions.h"

#include <QFileInfo>

namespace FrameMenuTexts {
// Follows the order in which the categories appear in the action table, from File to Help. The
// letters marked with & are all different, so each opens one menu from the keyboard; a new caption
// needs a free letter.
const std::array<QString, 8> MenuCaptions{
    QStringLiteral("&File"),     QStringLiteral("&Edit"),    QStringLiteral("&Data"),   QStringLiteral("&Analyses"),
    QStringLiteral("&Graphs"),   QStringLiteral("&Options"), QStringLiteral("&Window"), QStringLiteral("&Help")};
const QString ToolbarsReset = QStringLiteral("&Reset toolbars");
// The same eight words as MenuCaptions in the same order, but without the & marks. A change to one
// list has to be carried over to the other.
const std::array<QString, 8> ToolbarMenuCaptions{
    QStringLiteral("File"),   QStringLiteral("Edit"),    QStringLiteral("Data"),   QStringLiteral("Analyses"),
    QStringLiteral("Graphs"), QStringLiteral("Options"), QStringLiteral("Window"), QStringLiteral("Help")};
// Runs parallel to ToolbarMenuCaptions: entry 3 is StatsToolBar and belongs to the caption
// Analyses, entry 5 is OptToolBar and belongs to Options. Reordering one array alone would pair
// captions with the wrong bars.
const std::array<const char *, 8> ToolbarMenuBars{"FileToolBar",   "EditToolBar", "DataToolBar",   "StatsToolBar",
                                                  "GraphsToolBar", "OptToolBar",  "WindowToolBar", "HelpToolBar"};
} // namespace FrameMenuTexts

namespace {

using C = TCommandCategory;
// These constants give the action table its toolbar names and repeat the spelling used in
// ToolbarMenuBars. Compare them as text, not as pointers, since equal literals need not share an
// address. An action that appears on no toolbar has nullptr in this place.
constexpr const char *FileBar = "FileToolBar";
constexpr const char *EditBar = "EditToolBar";
constexpr const char *DataBar = "DataToolBar";
constexpr const char *StatsBar = "StatsToolBar";
constexpr const char *GraphsBar = "GraphsToolBar";
constexpr const char *OptBar = "OptToolBar";
constexpr const char *WindowBar = "WindowToolBar";
constexpr const char *HelpBar = "HelpToolBar";

// clang-format off
constexpr TActionEntry Actions[] = {
    {"ActFileNew", C::File, "&New", nullptr, "", "New|Create a new data file", "FileNewExecute", false, FileBar},
    {"ActFileOpen", C::File, "&Open...", nullptr, "Ctrl+O", "Open|Open an existing data or desktop file", "FileOpenExecute", false, FileBar},
    {"ActFileReopen", C::File, "&Reopen", nullptr, "", "Reopen|Open a recently used file", "", false, nullptr},
    {"ActFileClose", C::File, "&Close", nullptr, "", "Close|Close the data file and all its windows", "FileCloseExecute", false, nullptr},
    {"ActFileSave", C::File, "&Save Data", nullptr, "Ctrl+S", "Save Data|Save the data file", "FileSaveDataExecute", false, FileBar},
    {"ActFileSaveDataAs", C::File, "Save Data &As...", nullptr, "", "Save Data As|Save the data file under a new name", "FileSaveDataAsExecute", false, nullptr},
    {"ActFileRestoreDesktop", C::File, "Open Des&ktop...", nullptr, "", "Open Desktop|Open a saved desktop with its data file and windows", "FileRestoreDesktopExecute", false, nullptr},
    {"ActFileSaveDesktop", C::File, "Save &Desktop", nullptr, "", "Save Desktop|Save the data file's name and all open windows", "FileSaveDesktopExecute", false, FileBar},
    {"ActFileSaveDesktopAs", C::File, "Sa&ve Desktop As...", nullptr, "", "Save Desktop As|Save the desktop under a new name", "FileSaveDesktopAsExecute", true, nullptr},
    {"ActFileImport", C::File, "&Import...", nullptr, "", "Import|Import data from another program's file", "FileImportExecute", false, nullptr},
    {"ActFileExport", C::File, "&Export...", nullptr, "", "Export|Export data", "FileExportExecute", false, nullptr},
    {"ActFileMerge", C::File, "&Merge Files...", nullptr, "", "Merge Files|Merge several files into one", "FileMergeExecute", true, nullptr},
    {"ActFilePrint", C::File, "&Print...", nullptr, "Ctrl+P", "Print|Print the active window", "FilePrintExecute", false, FileBar},
    {"ActFilePrintSetup", C::File, "Prin&ter Setup...", nullptr, "", "Printer Setup|Choose the printer of the active window", "FilePrinterSetupExecute", false, nullptr},
    {"ActFilePageSetup", C::File, "Pa&ge Setup...", nullptr, "", "Page Setup|Set the margins of the active window's pages", "FilePageSetupExecute", true, nullptr},
    {"ActFileExit", C::File, "E&xit", nullptr, "", "Exit|Quit the program", "FileExitExecute", false, nullptr},

    {"ActEditUndo", C::Edit, "&Undo", nullptr, "Ctrl+Z", "Undo|Undo the last action", "EditUndoExecute", false, EditBar},
    {"ActEditRedo", C::Edit, "&Redo", nullptr, "Ctrl+Shift+Z", "Redo|Redo the last undone action", "EditRedoExecute", true, EditBar},
    {"ActEditCut", C::Edit, "Cu&t", nullptr, "Ctrl+X", "Cut|Cut the selection to the clipboard", "EditCutExecute", false, EditBar},
    {"ActEditCopy", C::Edit, "&Copy", nullptr, "Ctrl+C", "Copy|Copy the selection to the clipboard", "EditCopyExecute", false, EditBar},
    {"ActEditPaste", C::Edit, "&Paste", nullptr, "Ctrl+V", "Paste|Paste the clipboard's text", "EditPasteExecute", false, EditBar},
    {"ActEditDelete", C::Edit, "&Delete", nullptr, "Del", "Delete|Delete the selection", "EditDeleteExecute", true, nullptr},
    {"ActEditSelectAll", C::Edit, "Select &All", nullptr, "", "Select All|Select the whole contents of the active window", "EditSelectAllExecute", false, nullptr},
    {"ActEditDeletePage", C::Edit, "Delete Pa&ge", nullptr, "", "Delete Page|Delete the active page", "EditDeletePageExecute", false, nullptr},
    {"ActEditInsRowCol", C::Edit, "&Insert Row/Column", nullptr, "", "Insert Row/Column|Insert rows or columns in the data", "EditInsRowColExecute", false, nullptr},
    {"ActEditDelRowCol", C::Edit, "D&elete Row/Column", nullptr, "", "Delete Row/Column|Delete rows or columns of the data", "EditDelRowColExecute", false, nullptr},

    {"ActDataTitle", C::Data, "Edit T&itle...", nullptr, "", "Edit Title|Edit the data file's title", "DataTitleExecute", false, nullptr},
    {"ActDataEdit", C::Data, "&Edit Data", nullptr, "", "Edit Data|Show or close the data editor", "DataEditExecute", false, DataBar},
    {"ActDataFreq", C::Data, "Edit Fre&quencies...", nullptr, "", "Edit Frequencies|Edit the frequencies of a variable", "DataFreqExecute", false, nullptr},
    {"ActDataVarChange", C::Data, "Change &Variable Type...", nullptr, "", "Change Variable Type|Change the type of a variable", "DataVarChangeExecute", false, nullptr},
    {"ActDatLayout", C::Data, "Change &Data Structure...", nullptr, "", "Change Data Structure|Change the layout of the data", "DataLayoutExecute", false, nullptr},
    {"ActDataConvertXY", C::Data, "Convert &X/Y to Vector...", nullptr, "", "Convert X/Y to Vector|Convert X/Y coordinates to angles and lengths", "DataConvertXYExecute", false, nullptr},
    {"ActDataGroup", C::Data, "Set Sub&grouping Variable...", nullptr, "", "Subgrouping|Set the subgrouping variable", "DataGroupExecute", false, DataBar},
    {"ActDataFilter", C::Data, "Fi&lter Data", "Fi&lter Data...", "", "Filter Data|Filter the data by a condition", "DataFilterExecute", false, DataBar},
    {"ActDataDefineVect", C::Data, "Define Vector &Pair...", nullptr, "", "Define Vector Pair|Pair circular variables with linear ones", "DataDefineVectExecute", false, nullptr},
    {"ActDataSort", C::Data, "&Sort Data...", nullptr, "", "Sort Data|Sort the cases", "DataSortExecute", false, nullptr},
    {"ActDataTransform", C::Data, "&Transform...", nullptr, "", "Transform|Transform the values of a variable", "DataTransformExecute", false, nullptr},
    {"ActDataFill", C::Data, "&Fill...", nullptr, "", "Fill|Fill a variable with values", "DataFillExecute", true, nullptr},
    {"ActDataFind", C::Data, "Fi&nd...", nullptr, "Ctrl+F", "Find|Find a value in the data", "DataFindExecute", false, DataBar},
    {"ActDataReplace", C::Data, "&Replace...", nullptr, "Ctrl+H", "Replace|Replace values in the data", "DataReplaceExecute", false, nullptr},

    {"ActAnalyStats", C::Analyses, "&Stats...", nullptr, "", "Stats|Basic statistics of circular variables", "AnalysesStatsExecute", false, StatsBar},
    {"ActAnalyPair", C::Analyses, "&Multisample Tests...", nullptr, "", "Multisample Tests|Compare two or more samples", "AnalysesPairtestsExecute", false, StatsBar},
    {"ActAnalyCorr", C::Analyses, "&Correlations...", nullptr, "", "Correlations|Circular-circular and circular-linear correlations", "AnalyCorrExecute", false, StatsBar},
    {"ActAnaly2nd", C::Analyses, "Second &Order Stats...", nullptr, "", "Second Order Stats|Statistics of the sample means", "ActAnaly2ndExecute", false, StatsBar},

    {"ActGraHisto", C::Graphs, "&Histograms...", nullptr, "", "Histograms|Circular histograms", "GraphHistogramsExecute", false, GraphsBar},
    {"ActGraHisto2", C::Graphs, "&Two-var Histograms...", nullptr, "", "Two-var Histograms|Histograms of two variables", "GraphHisto2Execute", false, GraphsBar},
    {"ActGra2Vect", C::Graphs, "&Circular-linear...", nullptr, "", "Circular-linear|Circular-linear plots", "Graph2VectExecute", false, GraphsBar},
    {"ActGraRaw", C::Graphs, "&Raw Data...", nullptr, "", "Raw Data|Plots of the raw data", "GraphRawExecute", false, GraphsBar},
    {"ActGraDistrib", C::Graphs, "&Distribution...", nullptr, "", "Distribution|Distribution plots", "GraphDistributionExecute", false, GraphsBar},
    {"ActGra2Samp", C::Graphs, "Two &Sample...", nullptr, "", "Two Sample|Two-sample plots", "Graph2SampExecute", true, GraphsBar},
    {"ActGraEdit", C::Graphs, "&Edit Graph...", nullptr, "", "Edit Graph|Edit the active graph", "GraphEditExecute", false, GraphsBar},

    {"ActOptFont", C::Options, "&Font...", nullptr, "", "Font|Change the font of the active window", "OptionsFontExecute", false, OptBar},
    {"ActOptFormat", C::Options, "F&ormat...", nullptr, "", "Format|Change the number format of the active window", "OptionsFormatExecute", false, OptBar},
    {"ActOptPref", C::Options, "&Preferences...", nullptr, "", "Preferences|Change the program's settings", "OptionsPreferencesExecute", false, OptBar},

    {"ActWinNotepad", C::Window, "Show &Notepad", nullptr, "", "Notepad|Show or close the notepad", "WindowShowNotepadExecute", true, WindowBar},
    {"ActWinArrange", C::Window, "&Arrange Icons", nullptr, "", "Arrange Icons|Arrange the minimized windows", "WindowArrangeExecute", false, nullptr},
    {"ActWinCascade", C::Window, "&Cascade", nullptr, "", "Cascade|Cascade the windows", "WindowCascadeExecute", false, WindowBar},
    {"ActWinCloseAll", C::Window, "C&lose All", nullptr, "", "Close All|Close all windows", "WindowCloseAllExecute", false, nullptr},
    {"ActWinMinimizeAll", C::Window, "&Minimize All", nullptr, "", "Minimize All|Minimize all windows", "WindowMinimizeAllExecute", false, nullptr},
    {"ActWinTile", C::Window, "&Tile", nullptr, "", "Tile|Tile the windows", "WindowTileExecute", false, WindowBar},

    {"ActHelpIndex", C::Help, "&Index", nullptr, "", "Help Index|Show the help's contents", "HelpIndexExecute", false, HelpBar},
    {"ActHelpUpdates", C::Help, "Check for &updates...", nullptr, "", "Check for updates|Look for a newer version of the program", "HelpUpdatesExecute", false, nullptr},
    {"ActHelpWebsite", C::Help, "&Visit Vexlor website", nullptr, "", "Vexlor website|Open the Vexlor website in the browser", "HelpWebsiteExecute", false, nullptr},
    {"ActHelpAbout", C::Help, "&About...", nullptr, "", "About|Version and copyright of the program", "HelpAboutExecute", false, HelpBar},
};
// clang-format on

// By filter index 1..10 of the export filter.
constexpr TExportType ExportTypes[] = {
    {7, ".xls", true},  {22, ".xlsx", true}, {0, ".wks", true},  {11, ".wq1", true}, {15, ".wks", true},
    {6, ".dbf", true},  {10, ".db", true},   {20, ".vex", true}, {18, ".csv", false}, {19, ".txt", false},
};

// By filter index 1..8 of the import filter.
constexpr int ImportTypeCodes[] = {7, 0, 1, 11, 15, 6, 10, 18};

} // namespace

// The span views the constant table itself, so it stays valid for the whole run and costs no copy.
// Its order is part of the contract, because positions in it serve as action indexes.
std::span<const TActionEntry> FrameActions()
{
    return Actions;
}

// Searches the table from the top, with case counting, so a name must be spelled exactly as in its
// row. Index 0 is a real action, ActFileNew; callers have to test for a negative result, not for
// zero.
int FrameActionIndex(QAnyStringView Name)
{
    for (std::size_t i = 0; i < std::size(Actions); ++i)
        if (QAnyStringView::compare(Name, QLatin1String(Actions[i].Name)) == 0)
            return int(i);
    return -1;
}

// Returns a pointer into the constant table, so the caller must not free it and may keep it. An
// unknown name gives null.
const TActionEntry *FindFrameAction(QAnyStringView Name)
{
    const int index = FrameActionIndex(Name);
    return index < 0 ? nullptr : &Actions[index];
}

// The part before the first bar: "Open|Open an existing data or desktop file" gives "Open". A hint
// without a bar, such as the ones CommandEnabling sets for Export, comes back whole.
QString ShortHint(const QString &Hint)
{
    return Hint.section(QLatin1Char('|'), 0, 0);
}

// The part after the first bar, and the counterpart of ShortHint. Without a bar both return the
// same full text, so a plain hint serves in either place.
QString LongHint(const QString &Hint)
{
    const int bar = Hint.indexOf(QLatin1Char('|'));
    // Only the first bar divides the hint; a second one would remain in the long text.
    return bar < 0 ? Hint : Hint.mid(bar + 1);
}

namespace FrameFileTexts {
const QString OpenTitle = QStringLiteral("Open data file");
// Descriptions and patterns alternate between bars, and semicolons join several patterns of one
// entry. The first entry shows data and desktop files together, so the chosen name can be of
// either kind.
const QString OpenFilter = QStringLiteral(
    "All Vexlor files (*.vex, *.vdk)|*.vex;*.vdk|Data files (*.vex)|*.vex|Desktop files (*.vdk)|*.vdk|All files (*.*)|*.*");
const QString OpenDesktopTitle = QStringLiteral("Open desktop");
const QString OpenDesktopFilter = QStringLiteral("Desktop files (*.vdk)|*.vdk|All files (*.*)|*.*");
// Written without a dot, unlike the extensions in the export table, which carry their own.
const QString DesktopExtension = QStringLiteral("vdk");
const QString ImportTitle = QStringLiteral("Import data");
// Eight entries, in the order of ImportTypeCodes. The pattern alone does not tell the type, since
// *.wks stands under both Lotus v. 1-2 and Symphony; the entry's position does. Adding, removing
// or moving an entry needs the same change in the code table.
const QString ImportFilter = QStringLiteral(
    "Excel|*.xls;*.xlsx;*.xlsm|Lotus v. 1-2|*.wks;*.wk1;*.wk2|Lotus v. 3-5|*.wk3;*.wk4;*.wk5|Quattro|*.wq1;*.wkq;*.wb?|"
    "Symphony|*.wks|dBase III/IV|*.dbf|Paradox|*.db|Text|*.*");
const QString ExportTitle = QStringLiteral("Export data");
// Ten entries, in the order of ExportTypes. Here too .wks occurs twice, as entry 3 with type code
// 0 and as entry 5 with type code 15, so the filter index has to be passed along with the file
// name.
const QString ExportFilter = QStringLiteral(
    "Excel 97|*.xls|Excel 2007/10|*.xlsx|Lotus v. 1|*.wks|Quattro|*.wq1|Symphony|*.wks|dBase III|*.dbf|Paradox|*.db|"
    "Vexlor ver. 1|*.vex|Comma-delimited text|*.csv|Tab-delimited text|*.txt");
const QString ImportExportSection = QStringLiteral("ImportExport");
const QString InFileType = QStringLiteral("InFileType");
const QString ExFileType = QStringLiteral("ExFileType");
const QString ImportNoData =
    QStringLiteral("Cannot import this file\r\n\r\nNot enough data found. Try importing with different options.");
const QString NeedFourNumeric = QStringLiteral("You need four numeric variables (of type Linear) to use this function");
const QString NeedCircularAndLinear =
    QStringLiteral("You need at least one circular and one linear variables to use this function");
const QString WebsiteAddress = QStringLiteral("https://www.dravikon.com/vexlor");
} // namespace FrameFileTexts

// Gives the type code for a 1-based filter index, or -1 when the index lies outside the table.
// Code 0 is a valid result, for filter index 2, so failure must be tested as a negative value.
int ImportTypeCode(int FilterIndex)
{
    if (FilterIndex < 1 || FilterIndex > int(std::size(ImportTypeCodes)))
        return -1;
    // Filter indexes start at 1 and the array at 0: index 1 reads element 0 and gives 7, index 8
    // reads the last element and gives 18.
    return ImportTypeCodes[FilterIndex - 1];
}

// Works like ImportTypeCode but returns the whole row, with code, extension and the Forced flag.
// The pointer refers to the constant table; it is null for an index outside 1 to 10.
const TExportType *ExportType(int FilterIndex)
{
    if (FilterIndex < 1 || FilterIndex > int(std::size(ExportTypes)))
        return nullptr;
    return &ExportTypes[FilterIndex - 1];
}

// Fits the extension of a name to the chosen export type. A name without one gets the type's
// extension; an existing one is replaced only if the type is marked Forced. With filter index 1,
// "report" and "report.txt" both become "report.xls"; with index 9, "report" becomes "report.csv"
// but "report.txt" stays.
QString ExportFileName(const QString &Name, int FilterIndex)
{
    const TExportType *type = ExportType(FilterIndex);
    // An index outside the table leaves the name as the caller gave it.
    if (!type)
        return Name;
    const QFileInfo info(Name);
    // The text after the last dot of the file name; dots in folder names do not count. "run.1.dat"
    // has the suffix "dat", and "run.1" has the suffix "1", so the latter is treated as already
    // having an extension.
    const QString suffix = info.suffix();
    const QString extension = QLatin1String(type->Extension);
    // The table's extension brings its own dot, so "report." would otherwise turn into
    // "report..xls".
    if (suffix.isEmpty()) {
        // A name ending in a bare dot loses it before the extension is added.
        return Name.endsWith(QLatin1Char('.')) ? Name.chopped(1) + extension : Name + extension;
    }
    // The two text types, .csv and .txt, are the rows not marked Forced, so an extension typed by
    // the user is kept for them.
    if (!type->Forced)
        return Name;
    // Cuts the suffix and its dot, hence the extra 1: for "run.1.dat" and filter index 2 four
    // characters go, and "run.1" becomes "run.1.xlsx". A suffix that already fits is cut and put
    // back, which also turns "a.XLSX" into "a.xlsx".
    return Name.chopped(suffix.size() + 1) + extension;
}
