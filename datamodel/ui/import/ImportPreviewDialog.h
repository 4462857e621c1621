#pragma once

#include "exchange/DataFileType.h"
#include "import/ImportReading.h"
#include "interaction/BaseDialog.h"
#include "workbook/CellSheet.h"

#include <QByteArray>
#include <QGroupBox>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QTabWidget;
class TDRVSpreadDLL;
class TVex2Dat;

// A titled group of radio buttons whose chosen item is its itemIndex.
class TImportChoiceGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex NOTIFY ItemIndexChanged USER true)
public:
    TImportChoiceGroup(const QString &Title, const QStringList &Items, QWidget *Parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int Index);
    QRadioButton *Button(int Index) const;

signals:
    void ItemIndexChanged(int Index);

private:
    QButtonGroup *m_buttons;
};

// "Import preview": a foreign file shown sheet by sheet in a read-only grid,
// with the choice of the column names, the rows previewed and, for text
// files, the field delimiter. After OK the caller reads the whole file into a
// new data set with ReadData(data set, -1), from the cells the preview read
// (a text file is read again only when its delimiter or the number and date
// formats have changed since; "Update Preview" reads it anew); a dBase or
// Paradox table is read from the file once, and every read takes its fields
// and records from those bytes:
//
//   TImportPreview dialog(frame, fileName, type);
//   if (dialog.exec() != QDialog::Accepted) return;
//   if (dialog.ColCount == 0 || dialog.RowCount == 0) -> "Cannot import this file ..."
//   dialog.ReadData(&data, -1);   // may raise SilentAbort after its message
class TImportPreview : public TBaseBBDialog, public TImportGrid
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 34000;
    static constexpr int DefaultMaxPreview = 500;
    // Column-name choices.
    enum { GuessNamesItem = 0, NamesAtRowItem = 1, MakeUpNamesItem = 2 };
    // Field-delimiter choices.
    enum { TabItem = 0, SemicolonItem = 1, CommaItem = 2, SpaceItem = 3, OtherItem = 4 };

    TImportPreview(QWidget *Owner, const QString &FileName, TDataFileType FileType);
    ~TImportPreview() override;

    // Reads the file into the grid (Dest nil) or into Dest; SheetIndex -1 is
    // the current tab. The labels are updated afterwards, also after an
    // error; errors show their message and end in SilentAbort.
    void ReadData(TVex2Dat *Dest, int SheetIndex);
    QString GetFileTypeName() const;
    bool MakeUpColumnNames() const;
    QChar GetDelimiterChar() const;
    void SetDelimiterChar(QChar Delimiter);
    bool IsTextType() const { return FileType == dftCommaText || FileType == dftTabText; }
    bool IsSpreadsheetType() const;
    // The delimiter offered for a text file (GuessFileDelimiter).
    static QChar DetectTextDelimiter(const QString &FileName);
    // Suggests circular types for the variables of a data set just read.
    void GuessVariableTypes(TVex2Dat &Dest);

    // The options as the controls set them.
    TImportOptions Options() const;
    // The settings the values are read and written with.
    FormatSettings Formats() const;

    // TImportGrid
    void PrepareGrid(int Cols, int Rows, bool MadeUpNames) override;
    void SetCellText(int Col, int Row, const QString &Text) override;

    // The file as chosen, and the file read (a temporary copy while one is in use).
    QString FileName;
    QString WorkFileName;
    TDataFileType FileType;
    int ColCount = 0;
    std::int64_t RowCount = 0;
    std::int64_t FirstRow = 0;
    std::int64_t LastRow = 0;
    int NamesRowIndex = 0;
    bool GuessNames = true;
    // The preview was cut at MaxPreview rows.
    bool PreviewCut = false;

    QWidget *Panel1;
    TDRVSpreadDLL *DataGrid2;
    QTabBar *TabSet1;
    QGroupBox *StatsGroup;
    QLabel *RowsLabel;
    QLabel *ColsLabel;
    QLabel *FileTypeLabel;
    QTabWidget *PageControl;
    QWidget *OptionsPage;
    QWidget *TextOptionsPage;
    QSpinBox *MaxPreview;
    TImportChoiceGroup *ColumnNamesChoice;
    QSpinBox *NamesRow;
    QPushButton *UpdatePrevBtn;
    QComboBox *RangeNames;
    QLineEdit *Range;
    QCheckBox *ImpStrings;
    TImportChoiceGroup *FieldDelim;
    QLineEdit *OtherDelim;
    QPushButton *Button1;
    QComboBox *QuoteChar;
    QComboBox *DecimalPoint;

protected:
    void FormCreate() override;
    void FormShow() override;

    // The two readers.
    void ReadWithWorkbook(TVex2Dat *Dest, int SheetIndex);
    // Lotus, Quattro, Symphony, dBase and Paradox files.
    void ReadWithDataLibrary(TVex2Dat *Dest, int SheetIndex);

    // Takes the range found into the fields the labels and the caller read.
    void TakeRange(const TImportRange &Found);
    void SetLabels();
    // The sheet names as tabs (the current tab kept when it still exists).
    void SetSheetTabs(const QStringList &Names, bool KeepCurrent);
    void ShowPreviewCutWarning();
    // "Importing data, case %d of %d" and the progress position (may raise SilentAbort).
    void ShowImportProgress(std::int64_t Row);
    // The workbook read's progress (0 to 100) under "Preparing to import data,
    // please wait..." (may raise SilentAbort).
    void ShowWorkbookProgress(int Percent);
    // Resets the grid to 20 x 20 empty cells.
    void ResetGrid();

    // Reads the preview again, showing any error (button and tab handlers).
    void RefreshPreview();
    void ColumnNamesChoiceClick();
    void OtherDelimChange();

private:
    // Loads the workbook once (from a temporary copy when the file cannot be opened).
    void LoadWorkbook();

    // Reads a text file into m_book unless the preview's read can be kept.
    void ReadTextFile(bool MayKeep, QChar Delimiter, const FormatSettings &Formats);

    TCellBook m_book;
    bool m_bookLoaded = false;
    // The bytes of a database file, once read.
    std::optional<QByteArray> m_table;
    // m_book holds a whole text file read with these.
    bool m_textRead = false;
    QChar m_textDelimiter;
    FormatSettings m_textFormats;
};

// The dialog of the running import, nil when none runs.
extern TImportPreview *ImportPreview;
