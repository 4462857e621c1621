#pragma once

#include "builders/GraphPageSink.h"

#include <functional>

class TBaseNewGrDialog;
class TGraphicsWin;

// The graph builders' pages in the graphs window: new pages go into its
// last group, and a finished page marks the window's pages as edited.
class TGraphicsWinSink : public TGraphPageSink
{
public:
    explicit TGraphicsWinSink(TGraphicsWin &Win)
        : m_win(Win)
    {}

    int AddPage(TDRVBaseChart *Chart, const QString &Caption) override;
    void SetPageCaption(int Page, const QString &Caption) override;
    void RemovePage(int Page) override;
    void RemoveEmptyGroup() override;
    void SetPagesEdited() override;

private:
    TGraphicsWin &m_win;
};

// Shows an options dialog modally and answers its result; tests replace it
// so that no test waits on a modal dialog.
using TGraphDialogExec = std::function<int(TBaseNewGrDialog &Dialog)>;
void SetGraphDialogExec(TGraphDialogExec Exec);

// Edits the current chart of the window: its options dialog opens on the
// chart (on the Fonts page with OpenFonts, without the variable selection),
// and OK applies the choices as one undo item. No chart, or a chart without
// an options dialog: nothing happens.
void EditGraph(TGraphicsWin &Win, bool OpenFonts);
// The Edit Graph command and the window's context menu.
void GraphEditClick(TGraphicsWin &Win);
