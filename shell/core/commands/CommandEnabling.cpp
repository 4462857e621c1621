/*
 * Turns a snapshot of the frame's state into the enabled flag, check mark, caption and hint of its
 * commands. ReadDataSetFlags reduces the data set to plain flags, and compute works from the
 * snapshot alone, so it touches no window or data set. The results lie in the order of
 * FrameActions(); FrameActionIndex turns names into positions both when compute writes and when
 * operator[] reads. A new command without a rule in compute stays enabled.
 */
#include "commands/CommandEnabling.h"

#include "dataset/VexDataSet.h"

namespace EnablingTexts {
const QString NothingToUndo = QStringLiteral("Command not available; nothing to undo.");
const QString NothingToRedo = QStringLiteral("Command not available; nothing to redo.");
const QString UndoCaption = QStringLiteral("&Undo");
const QString RedoCaption = QStringLiteral("&Redo");
const QString InsertColumns = QStringLiteral("&Insert Column(s)");
const QString InsertRows = QStringLiteral("&Insert Row(s)");
const QString InsertRowCol = QStringLiteral("&Insert Row/Column...");
const QString DeleteColumns = QStringLiteral("D&elete Column(s)");
const QString DeleteRows = QStringLiteral("D&elete Row(s)");
const QString DeleteRowCol = QStringLiteral("D&elete Row/Column...");
const QString ExportResults = QStringLiteral("Export results");
const QString ExportGraphs = QStringLiteral("Export graphs");
const QString ExportNotes = QStringLiteral("Export notes");
const QString ExportData = QStringLiteral("Export data");
} // namespace EnablingTexts

TDataSetFlags ReadDataSetFlags(const TVex2Dat *DataSet)
{
    TDataSetFlags f;
    // Without a data set the defaults stand, so the rules that need circular data, samples or
    // several variables come out false with no null test in compute.
    if (!DataSet)
        return f;
    f.Open = true;
    f.Modified = DataSet->IsModified();
    f.ReadOnly = DataSet->GetReadOnly();
    f.HasCircularData = DataSet->HasCircularData();
    f.HasSeveralSamples = DataSet->HasSeveralSamples();
    f.HasCircularAndLinearData = DataSet->HasCircularAndLinearData();
    f.HasCircularAndOtherNumericData = DataSet->HasCircularAndOtherNumericData();
    f.HasSeveralVariables = DataSet->HasSeveralVariables();
    f.VariableCount = DataSet->GetVariableCount();
    f.Subgrouped = DataSet->HasSubgroupVariable();
    f.FilterActive = DataSet->GetFilterActive();
    return f;
}

// An unknown name, or a state list that compute has not filled, gives one shared disabled state
// instead of failing.
const TCommandState &TCommandStates::operator[](QAnyStringView Name) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const TCommandState none;
    const int index = FrameActionIndex(Name);
    return index < 0 || index >= int(Actions.size()) ? none : Actions[std::size_t(index)];
}

namespace FrameCommands {

bool IsSafe(const TFrameSnapshot &S)
{
    return !S.Busy && !S.DesktopLoading && S.ChildActive;
}

// An open editor or notepad counts as contents even when blank; results and graphs need a page or
// chart. Status and None fall to the default, which keeps Print and Font off there.
bool WindowHasContents(const TFrameSnapshot &S)
{
    switch (S.Kind) {
    case TActiveKind::Editor:
    case TActiveKind::NotepadWindow:
        return true;
    case TActiveKind::Results:
        return !S.ResultsEmpty;
    case TActiveKind::Graphs:
        return !S.GraphsEmpty;
    default:
        return false;
    }
}

namespace {

class TStateWriter
{
public:
    explicit TStateWriter(TCommandStates &States) : m_states(States) {}
    TCommandState &operator[](const char *Name)
    {
        const int index = FrameActionIndex(QLatin1String(Name));
        // Catches a misspelt name in debug builds only; release builds drop the assertion, so the
        // names used in compute must match the action table exactly.
        Q_ASSERT(index >= 0);
        return m_states.Actions[std::size_t(index)];
    }
    // Assigns rather than combines: a name listed in two calls keeps only the last value.
    void enable(std::initializer_list<const char *> Names, bool On)
    {
        for (const char *name : Names)
            (*this)[name].Enabled = On;
    }

private:
    TCommandStates &m_states;
};

// Takes caption and hint from the active window's undo entry when the command is safe, with the
// fixed texts filling empty ones. Otherwise it writes the fixed texts, so while busy an entry's
// own caption gives way to the plain one.
void undoRedo(TCommandState &State, bool Safe, bool HasStack, const TUndoEntry &Entry, const QString &Caption,
              const QString &NothingHint)
{
    if (Safe && HasStack) {
        State.Enabled = Entry.Enabled;
        State.Caption = Entry.Caption.isEmpty() ? Caption : Entry.Caption;
        State.Hint = Entry.Hint.isEmpty() ? NothingHint : Entry.Hint;
    } else {
        State.Enabled = false;
        State.Caption = Caption;
        State.Hint = NothingHint;
    }
}

} // namespace

TCommandStates compute(const TFrameSnapshot &S)
{
    using K = TActiveKind;
    TCommandStates states;
    // Has to come before any write: the writer indexes into this vector and does not grow it. As
    // the size then stays fixed, the references taken below remain valid.
    states.Actions.resize(FrameActions().size());
    // Commands without a rule (Merge Files, Exit, Help) stay enabled, busy or not.
    for (TCommandState &state : states.Actions)
        state.Enabled = true;
    TStateWriter a(states);
    const bool idle = !S.Busy;
    const bool safe = IsSafe(S);
    const bool contents = WindowHasContents(S);
    const K k = S.Kind;
    const TDataSetFlags &d = S.Data;

    a.enable({"ActFileNew", "ActFileOpen", "ActFileRestoreDesktop", "ActFileImport", "ActOptPref"}, idle);
    states.RecentItemsEnabled = idle;
    a.enable({"ActFileClose", "ActFileSaveDataAs", "ActFileSaveDesktopAs", "ActDataDefineVect", "ActWinArrange",
              "ActWinCascade", "ActWinCloseAll", "ActWinMinimizeAll", "ActWinTile"},
             safe);
    a.enable({"ActFilePrint", "ActFilePrintSetup", "ActFilePageSetup", "ActOptFont"}, safe && contents);
    a["ActFileReopen"].Enabled = idle && S.RecentCount > 0;
    a["ActFileSave"].Enabled = safe && d.Open && d.Modified && !(S.AnyChild && d.ReadOnly);
    a["ActFileSaveDesktop"].Enabled = safe && !S.DesktopReadOnly;

    TCommandState &exportState = a["ActFileExport"];
    exportState.Enabled = safe;
    // The hint follows the active window even while the command is disabled; Editor, Status and
    // None share the data text.
    exportState.Hint = k == K::Results   ? EnablingTexts::ExportResults
                       : k == K::Graphs  ? EnablingTexts::ExportGraphs
                       : k == K::NotepadWindow ? EnablingTexts::ExportNotes
                                         : EnablingTexts::ExportData;

    undoRedo(a["ActEditUndo"], safe, S.HasUndoStack, S.Undo, EnablingTexts::UndoCaption, EnablingTexts::NothingToUndo);
    undoRedo(a["ActEditRedo"], safe, S.HasUndoStack, S.Redo, EnablingTexts::RedoCaption, EnablingTexts::NothingToRedo);

    const bool editorOrNotes = k == K::Editor || k == K::NotepadWindow;
    // The editor is not asked for a selection, while the notepad needs one for Cut and Copy but
    // not for Delete.
    a["ActEditCut"].Enabled = safe && (k == K::Editor || (k == K::NotepadWindow && S.MemoSelection));
    a["ActEditCopy"].Enabled = safe && (k == K::Editor || (k == K::Results && !S.ResultsEmpty) ||
                                        (k == K::Graphs && !S.GraphsEmpty) || (k == K::NotepadWindow && S.MemoSelection));
    a["ActEditDelete"].Enabled = safe && editorOrNotes;
    a["ActEditPaste"].Enabled = safe && editorOrNotes && S.ClipboardText;
    a["ActEditSelectAll"].Enabled = safe && (editorOrNotes || k == K::Results);
    a["ActEditDeletePage"].Enabled =
        safe && ((k == K::Results && !S.ResultsEmpty) || (k == K::Graphs && !S.GraphsEmpty));

    // Whole rows from the first on would take the header rows with them.
    const bool rowCol = safe && k == K::Editor && !(S.RowsSelected && S.BlockRow <= 1);
    TCommandState &ins = a["ActEditInsRowCol"];
    TCommandState &del = a["ActEditDelRowCol"];
    // With whole rows selected, BlockRow 1 gives false and BlockRow 2 gives true; for any other
    // selection the row does not matter.
    ins.Enabled = del.Enabled = rowCol;
    // Columns are tested first, so they decide the caption if both flags are set.
    ins.Caption = S.ColumnsSelected ? EnablingTexts::InsertColumns
                  : S.RowsSelected  ? EnablingTexts::InsertRows
                                    : EnablingTexts::InsertRowCol;
    del.Caption = S.ColumnsSelected ? EnablingTexts::DeleteColumns
                  : S.RowsSelected  ? EnablingTexts::DeleteRows
                                    : EnablingTexts::DeleteRowCol;

    a["ActDataTitle"].Enabled = safe && !d.ReadOnly;
    a.enable({"ActDataTransform", "ActDatLayout", "ActDataFreq", "ActDataVarChange", "ActDataConvertXY",
              "ActDataFill", "ActDataFind", "ActDataReplace", "ActDataSort"},
             safe && k == K::Editor);
    a["ActDataEdit"].Enabled = safe;
    a["ActDataEdit"].Checked = S.EditorOpen;
    a["ActDataGroup"].Enabled = safe && d.HasSeveralVariables;
    a["ActDataGroup"].Checked = d.Subgrouped;
    a["ActDataFilter"].Enabled = safe;
    a["ActDataFilter"].Checked = d.FilterActive;

    a.enable({"ActAnalyStats", "ActGraHisto", "ActGraRaw", "ActGraDistrib"}, safe && d.HasCircularData);
    a["ActAnalyPair"].Enabled = safe && d.HasSeveralSamples;
    a["ActAnaly2nd"].Enabled = safe && d.HasCircularAndLinearData;
    a["ActAnalyCorr"].Enabled = safe && (d.HasSeveralSamples || d.HasCircularAndLinearData);
    a.enable({"ActGraHisto2", "ActGra2Vect"}, safe && d.HasCircularAndOtherNumericData);
    a["ActGra2Samp"].Enabled = safe && d.VariableCount > 1;
    // Kind is not tested, so the command stays available while another window, such as the editor,
    // is the active one.
    a["ActGraEdit"].Enabled = S.GraphsExists && !S.GraphsEmpty && safe;
    a["ActOptFormat"].Enabled = safe && contents && (k == K::Editor || k == K::Results);
    a["ActWinNotepad"].Enabled = safe;
    a["ActWinNotepad"].Checked = S.NotepadOpen;
    // Depends on the help alone, so it stays available while an operation runs.
    a["ActHelpIndex"].Enabled = S.HelpAvailable;
    return states;
}

} // namespace FrameCommands
