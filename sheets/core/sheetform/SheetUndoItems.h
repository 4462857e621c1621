#pragma once

#include "interaction/UndoStack.h"

#include <QFont>

class TSheetModel;

// What the undo items of a sheet window ask of the window. A page is one of
// the window's sheets; page -1 is the window's active (or only) sheet.
class TSheetFormHost
{
public:
    virtual ~TSheetFormHost();

    // Shows the page (nothing for -1).
    virtual void ShowPage(int page) = 0;
    // The sheet of the page; null when there is none.
    virtual TSheetModel *PageModel(int page) = 0;
    // The window's cell font and the style font of single cells := font.
    virtual void StoreCellFont(const QFont &font) = 0;
    // The page's sheet in font, its data columns fitted to it.
    virtual void ApplyPageFont(int page, const QFont &font) = 0;
    // The font as the window class's stored cell font.
    virtual void SaveFont(const QFont &font) = 0;
    virtual int Decimals() const = 0;
    // Decimals := value, also stored for the window class.
    virtual void SetDecimals(int value) = 0;
    // Number and time formats of the cells again, after decimals changed.
    virtual void UpdateCellFormats() = 0;
};

// Base of every undo item of a sheet window: it remembers the sheet's active
// and top-left cell when it is made, and its Undo and Redo (which descendants
// call before their own work) show that page and that view again.
class TSSBaseUndoItem : public TUndoItem
{
public:
    // Col and Row: the cell the command concerns (0 when none).
    TSSBaseUndoItem(TSheetFormHost &form, int page, int col = 0, int row = 0);

    void Undo() override;
    void Redo() override;

    int Col = 0;
    int Row = 0;
    int ActiveCol = 0;
    int ActiveRow = 0;
    int LeftCol = 0;
    int TopRow = 0;
    int Page = -1;
    TSheetFormHost &Form;

protected:
    void RestoreView();
};

// A new cell font of a sheet.
class TSSFontChangeUndoItem : public TSSBaseUndoItem
{
public:
    TSSFontChangeUndoItem(TSheetFormHost &form, int page, const QFont &newFont);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    void Execute() override;
    void Undo() override;
    void Redo() override;

    QFont NewFont;
    QFont OldFont;

private:
    void Apply(const QFont &font);
};

// New decimals of a window's numbers.
class TSSFormatChangeUndoItem : public TSSBaseUndoItem
{
public:
    TSSFormatChangeUndoItem(TSheetFormHost &form, int page, int newDecimals);

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    void Execute() override;
    void Undo() override;
    void Redo() override;

    qint16 OldDecimals = 0;
    qint16 NewDecimals = 0;
};
