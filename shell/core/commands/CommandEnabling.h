#pragma once

#include "commands/FrameActions.h"

#include <QString>

#include <vector>

class TVex2Dat;

// The kind of the active document window, tested in this order.
enum class TActiveKind { None = 0, Status = 1, Editor = 2, Results = 3, Graphs = 4, NotepadWindow = 5 };

// What the data set tells the enabling rules; filled once per change, read often.
struct TDataSetFlags
{
    bool Open = false;
    bool Modified = false;
    bool ReadOnly = false;
    bool HasCircularData = false;
    bool HasSeveralSamples = false;
    bool HasCircularAndLinearData = false;
    bool HasCircularAndOtherNumericData = false;
    bool HasSeveralVariables = false;
    int VariableCount = 0;
    bool Subgrouped = false;
    bool FilterActive = false;
};

// The data set's flags; all false for no data set. Reads counts and types,
// never the cases one by one.
TDataSetFlags ReadDataSetFlags(const TVex2Dat *DataSet);

// An undo or redo entry of the active window.
struct TUndoEntry
{
    QString Caption;
    QString Hint;
    bool Enabled = false;
};

// Everything the enabling rules look at: flags of the frame's state at one
// idle moment. Filling it reads no file.
struct TFrameSnapshot
{
    TActiveKind Kind = TActiveKind::None;
    bool Busy = false;
    bool DesktopLoading = false;
    bool ChildActive = false;   // some document window is active
    bool AnyChild = false;      // some document window exists
    bool ResultsEmpty = true;   // the results window has no page (or is closed)
    bool GraphsExists = false;  // the graphs window is open
    bool GraphsEmpty = true;    // the graphs window has no chart (or is closed)
    bool MemoSelection = false; // the notepad's memo has a selection
    bool ClipboardText = false;
    bool EditorOpen = false;
    bool NotepadOpen = false;
    bool ColumnsSelected = false; // whole columns selected in the data editor
    bool RowsSelected = false;    // whole rows selected in the data editor
    int BlockRow = 0;             // the selection's first row
    int RecentCount = 0;
    bool DesktopReadOnly = false;
    bool HelpAvailable = true;
    bool HasUndoStack = false;    // the active window keeps an undo stack
    TUndoEntry Undo;              // from the active window's undo stack
    TUndoEntry Redo;
    TDataSetFlags Data;
};

// State of one action; an empty caption or hint means the table's.
struct TCommandState
{
    bool Enabled = false;
    bool Checked = false;
    QString Caption;
    QString Hint;
    bool operator==(const TCommandState &) const = default;
};

struct TCommandStates
{
    // One per action of FrameActions(), in its order.
    std::vector<TCommandState> Actions;
    // The recent-file items of the Reopen submenu.
    bool RecentItemsEnabled = false;
    const TCommandState &operator[](QAnyStringView Name) const;
    bool operator==(const TCommandStates &) const = default;
};

namespace EnablingTexts {
extern const QString NothingToUndo;
extern const QString NothingToRedo;
extern const QString UndoCaption;
extern const QString RedoCaption;
extern const QString InsertColumns;
extern const QString InsertRows;
extern const QString InsertRowCol;
extern const QString DeleteColumns;
extern const QString DeleteRows;
extern const QString DeleteRowCol;
extern const QString ExportResults;
extern const QString ExportGraphs;
extern const QString ExportNotes;
extern const QString ExportData;
} // namespace EnablingTexts

namespace FrameCommands {
// The frame's commands' states: which are enabled, checked and captioned how.
TCommandStates compute(const TFrameSnapshot &S);
// Safe: not busy, no desktop being loaded, and a document window active.
bool IsSafe(const TFrameSnapshot &S);
// The active window has something to print, copy or format.
bool WindowHasContents(const TFrameSnapshot &S);
} // namespace FrameCommands
