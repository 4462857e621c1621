#pragma once

#include "interaction/UndoStack.h"
#include "graphs/GraphUndoItems.h"
#include "options/GraphOptions.h"
#include "values/FormatSettings.h"

#include <QString>

#include <variant>

class TDRVBaseChart;
class TGraphPages;

// Changing a graph after it was built: the options dialog that made it is
// reopened on the chart, and its choices are applied again as one undo item
// that keeps the whole chart before and after.

// Which options dialog edits a chart.
enum class TEditDialogKind { None, Hist, Hist2, CircLin, Raw, Scatter, Dist };
// Raw-data and circular-linear kinds are histogram charts with their own
// dialogs; a uniform chart showing a two-sample Q-Q plot is edited with the
// two-sample dialog; any other chart has none.
TEditDialogKind EditDialogKindOf(const TDRVBaseChart *Chart);

// The choices of the dialog that closed with OK.
using TGraphEditOptions = std::variant<THistGraphOptions, THist2GraphOptions, TCircLinGraphOptions,
                                       TRawGraphOptions, TScatterGraphOptions, TDistGraphOptions>;

// Undoing and redoing an edit: each state is the chart's own block with its
// data in a temporary file (mode 0600) that lives as long as the item.
class TGREditGraphUndoItem : public TGRBaseUndoItem
{
public:
    // Keeps the chart of PageIndex as it is now (the before-state).
    TGREditGraphUndoItem(TGraphPages &Pages, int PageIndex, int GroupIndex = -1, int ItemIndex = -1);
    ~TGREditGraphUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    // Keeps the chart as it is now (the after-state).
    void Execute() override;
    void Undo() override;
    void Redo() override;

    // Puts the before-state back without showing the page (an edit that failed).
    void RestoreBefore();

    QString BeforeFile;
    QString AfterFile;
    QString CaptionBefore;
    QString CaptionAfter;

private:
    void Restore(const QString &File, const QString &Caption);
};

// Exchanges the X and Y axes of a chart: data, titles, labels, divisions,
// ranges, centring and automatic choices (and the variable types and cycles
// of a scatterplot); log scales, decimals and label rotations stay with their
// axis. ReversedAxes turns over.
void SwapChartAxes(TDRVBaseChart &Chart);

// Applies the choices to the current page's chart as one edit on Stack.
// False when the stack dropped its oldest item to make room (the caller
// reports it with ShowUndoStackFull; the change stays). A failure puts the
// chart back as it was, drawn, drops the item with its files and passes on.
bool ApplyGraphEdit(TGraphPages &Pages, TUndoStack &Stack, const TGraphEditOptions &Options,
                    const FormatSettings &Formats);
