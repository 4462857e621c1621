#pragma once

#include "sheetform/SheetUndoItems.h"

// What the undo items of the program's own sheet windows (data editor,
// frequency editor, results window) ask of the window beyond the sheet
// window's host: whether times are shown with seconds.
class TVexSheetFormHost : public TSheetFormHost
{
public:
    ~TVexSheetFormHost() override;

    virtual bool ShowSeconds() const = 0;
    // ShowSeconds := value, stored at once for the window class.
    virtual void SetShowSeconds(bool value) = 0;
};

// New decimals and seconds choice of a window's cells, as one step (the
// "Data Format" dialog). Its texts are those of the decimal-places item.
class TSSVexFormatChangeUndoItem : public TSSFormatChangeUndoItem
{
public:
    // OldShowSeconds := the window's value now.
    TSSVexFormatChangeUndoItem(TVexSheetFormHost &form, int page, int newDecimals, bool newShowSeconds);

    void Execute() override;
    void Undo() override;
    // The inherited Redo: view restore, then Execute.

    bool OldShowSeconds = false;
    bool NewShowSeconds = false;

private:
    TVexSheetFormHost &m_vexForm;
};
