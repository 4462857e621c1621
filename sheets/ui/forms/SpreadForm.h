#pragma once

#include "documents/DRVForm.h"
#include "forms/DataFormatDialog.h"
#include "sheetform/SheetUndoItems.h"
#include "values/DRVFont.h"
#include "base/VexExceptions.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

// A printer that cannot print ("Invalid printer").
VEX_DECLARE_EXCEPTION(EPrinter, EVexError);

class TDRVSpreadDLL;

struct TCellType;

// Base of the sheet windows (data editor, frequency editor, results window):
// a document window showing one or more grid sheets, one of them active,
// arranged in pages. It adds the cell font and the header font, row heights,
// font and decimals changes as undoable commands, the clipboard commands,
// printing of the active sheet with a header and page numbers, grid-line
// switching and the setters that give cells their kinds.
class TSpreadForm : public TDRVForm
{
    Q_OBJECT
public:
    ~TSpreadForm() override;

    // First and second header line of printouts, and the print job's name.
    QString PrintTitle;
    QString PrintJobName;
    QString PrintFileName;
    // Font of the row and column headers; of single styled cells; of the cells.
    QFont HeaderFont;
    QFont CurrentCellFont;
    QFont CellFont;
    // The height last given to all rows (points).
    double RowHeight = 0;
    // Remembered widths of the data columns (2 to last) and of column 1.
    double ColWidth = 0;
    double FirstColWidth = 0;
    // True while a clipboard paste runs.
    bool Pasting = false;

    // ---- Operations of the sheet windows ----
    virtual void InsertColumns(int First, int Last);
    virtual void InsertRows(int First, int Last);
    virtual void DeleteColumns(int First, int Last);
    virtual void DeleteRows(int First, int Last);
    // The sheet commands act on; null when there is none.
    virtual TDRVSpreadDLL *GetActiveSheet() = 0;
    // The page stored in new undo items; -1: the window's only sheet.
    virtual int GetUndoPage() = 0;
    virtual int GetActivePage() = 0;
    virtual void SetActivePage(int Index) = 0;
    virtual TDRVSpreadDLL *GetPageSheet(int Index) = 0;
    // Every row of the active sheet gets the height (at least 6 points), all
    // at once.
    virtual void SetRowHeights(double Height);
    virtual double GetColWidth() = 0;
    virtual double GetFirstColWidth() = 0;
    virtual void SetColWidth(double Width) = 0;
    virtual void SetFirstColWidth(double Width) = 0;
    // The column width that fits the texts.
    virtual double GetBestColWidth(int Flag) = 0;
    // Number and time formats again after the decimals or seconds changed.
    virtual void UpdateCellFormats();
    // Focuses the active sheet and selects every cell.
    virtual void SelectAllCells();

    // ---- Overrides of the document window ----
    void FormShow() override;
    void FormKeyDown(QKeyEvent *Event) override;
    void Print() override;
    void ChangeFont() override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    void SaveSettings() override;
    void LoadSettings() override;
    void SaveToDesktop(QIODevice &Stream) override;
    void LoadFromDesktop(QIODevice &Stream, std::uint16_t Version) override;
    void ChangeFormat() override;

    // ---- Sheets ----
    // Common set-up of a new sheet: number cells, header colours, one block.
    void InitSheet(TDRVSpreadDLL *Sheet);
    // CellFont and CurrentCellFont := font.
    void StoreCellFont(const QFont &Font);
    // Gives one cell of the active sheet the style (no redraw).
    void SetCellFontStyle(int Col, int Row, TFontStyles Style);
    // The sheet's cells in the font, its headers in HeaderFont, its data
    // columns fitted (GetBestColWidth).
    void ApplySheetFont(TDRVSpreadDLL *Sheet, const QFont &Font);
    // Grid lines of every sheet of the window on or off.
    void SetGridLines(bool On);
    // Whole columns, or whole rows, are selected in the active sheet.
    bool ColumnsSelected();
    bool RowsSelected();

    // ---- Cell kinds (nothing for a null sheet) ----
    void SetEditCell(TDRVSpreadDLL *Sheet, int Col, int Row, int Style, int MaxLength);
    void SetEditCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2, int Style, int MaxLength);
    // Numbers with the window's Decimals.
    void SetNumberCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetNumberCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    void SetCountCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    // A drop-down of an empty item and the strings; Editable: other texts too.
    void SetComboCell(TDRVSpreadDLL *Sheet, int Col, int Row, const QStringList &Items, bool Editable);
    void SetComboCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2, const QStringList &Items,
                       bool Editable);

    // The "Data Format" dialog while ChangeFormat shows it; null otherwise.
    TDataFormat *DataFormatDialog() const { return m_dataFormat; }
    // What the undo items of the window act on.
    TSheetFormHost &UndoHost();

protected:
    explicit TSpreadForm(QWidget *parent = nullptr);

    void FormCreate() override;

private:
    class THost;
    void PushUndo(std::unique_ptr<TUndoItem> Item);
    void ApplyCellType(TDRVSpreadDLL *Sheet, int Col, int Row, const TCellType &Type);
    void ApplyCellTypeRange(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2, const TCellType &Type);
    QFont StoredCellFont();

    std::unique_ptr<THost> m_host;
    QPointer<TDataFormat> m_dataFormat;
};
