/*
 * Shows one variable as a two-column sheet of values and frequencies and turns the edited rows
 * back into records. The type code has to be set after FormCreate, which resets it to 1, and
 * before SetData, which types the cells by it and fills the rows. ShowModal then runs a local
 * event loop until Accept or Reject goes through Finish. Accept leaves the records in m_table for
 * the caller, while Reject empties them.
 */
#include "freqedit/FreqModeEditDialog.h"

#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"
#include "interaction/BaseDialog.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/UserInterface.h"
#include "interaction/WinVersion.h"
#include "values/WinColor.h"
#include "variables/VexFloat.h"
#include "variables/VexVariable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Row 0 holds the headings and column 0 the row headers, so data starts at row 1 and column 1.
constexpr int ValueCol = 1;
constexpr int FreqCol = 2;
// Rows the table grows by when its end comes near.
constexpr int RowStep = 100;
constexpr int InitialRows = 100;

// A free function has no class tr(), so the translation context is named explicitly.
QString Tr(const char *text)
{
    return QCoreApplication::translate("TFreqModeEdit", text);
}

} // namespace

TFreqModeEdit::TFreqModeEdit(QWidget *parent)
    : TVexSpreadForm(parent)
    , SS(new TDRVSpreadDLL)
{
    setWindowTitle(Tr("Frequency Editor"));
    auto *client = new QWidget;
    auto *layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    // The sheet was created without a parent; adding it to this layout makes the client widget its
    // owner.
    layout->addWidget(SS, 1);

    ButtonPanel = new QWidget;
    auto *buttons = new QVBoxLayout(ButtonPanel);
    OKBtn = new QPushButton(Tr("&OK"));
    CancelBtn = new QPushButton(Tr("&Cancel"));
    HelpBtn = new QPushButton(Tr("&Help"));
    Button1 = new QPushButton(Tr("Copy"));
    Button2 = new QPushButton(Tr("Paste"));
    for (QPushButton *b : {OKBtn, CancelBtn, HelpBtn, Button1, Button2})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addWidget(ButtonPanel);
    setWidget(client);

    SS->SetMaxCols(2);
    SS->SetMaxRows(InitialRows);
    connect(OKBtn, &QPushButton::clicked, this, [this] { Accept(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { Reject(); });
    connect(HelpBtn, &QPushButton::clicked, this, [] { HelpService().ShowContext(HelpContext); });
    connect(Button1, &QPushButton::clicked, this, [this] { SS->ClipboardCopy(); });
    connect(Button2, &QPushButton::clicked, this, [this] { SS->ClipboardPaste(); });
}

TFreqModeEdit::~TFreqModeEdit() = default;

void TFreqModeEdit::FormCreate()
{
    TVexSpreadForm::FormCreate();
    // A starting type, so that the cells can be typed below before the caller has named the
    // variable's own type.
    m_table.SetVarType(1);
    InitSheet(SS);
    // Headers and the grey area in the form's colour.
    SS->SetShadowColor(clBtnFace, clBtnText, clBtnFace, clBtnFace);
    SS->SetGrayAreaColor(clBtnFace, clBtnText);
    SS->SetData(ValueCol, 0, Tr("Value"));
    SS->SetData(FreqCol, 0, Tr("Frequency"));
    SS->SetEditEnterAction(2);
    SetValueCellType(1, SS->GetMaxRows());
}

void TFreqModeEdit::FormShow()
{
    TVexSpreadForm::FormShow();
    QFont font = this->font();
    if (TBaseDialog::DialogFontFor(GetWinVersion(), font))
        setFont(font);
    // Set again after the base's show step, so the columns and headings do not depend on what that
    // step did.
    SS->SetMaxCols(2);
    SS->SetData(ValueCol, 0, Tr("Value"));
    SS->SetData(FreqCol, 0, Tr("Frequency"));
    QRect client;
    SS->GetClientRect(client);
    // The space left beside the row header column, never below 0, in column width units.
    const double units = SS->LogUnitsToColWidth(std::max(0, client.width() - SS->ColWidthToLogUnits(SS->GetColWidth(0))));
    // Two equal columns that leave one percent spare: 60 units give 60 / 2 * 0.99 = 29.7 each,
    // 59.4 together. A window too narrow for the header still gets columns of width 1.
    const double width = std::max(1.0, units / 2 * 0.99);
    SS->SetColWidth(ValueCol, width);
    SS->SetColWidth(FreqCol, width);
    SS->SetEditEnterAction(2);
}

void TFreqModeEdit::SetVarType(int Code)
{
    m_table.SetVarType(Code);
}

void TFreqModeEdit::SetValueCellType(int First, int Last)
{
    // The range includes both ends, so a Last below First means there are no rows to type.
    if (Last < First)
        return;
    switch (m_table.VarType()) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
        SetAngleCells(SS, ValueCol, First, ValueCol, Last, m_rangeMax);
        break;
    case vtTime:
        SetTimeCells(SS, ValueCol, First, ValueCol, Last);
        break;
    case vtDayOfWeek:
        SetWeekdayCells(SS, ValueCol, First, ValueCol, Last);
        break;
    case vtMonthOfYear:
        SetMonthCells(SS, ValueCol, First, ValueCol, Last);
        break;
    case vtWeekOfYear:
        SetWeekCells(SS, ValueCol, First, ValueCol, Last);
        break;
    case vtDayOfYear:
        SetDayOfYearCells(SS, ValueCol, First, ValueCol, Last);
        break;
    case vtCompass:
        SetCompassCells(SS, ValueCol, First, ValueCol, Last);
        break;
    case vtDate:
    case vtLunar:
        SetDateCells(SS, ValueCol, First, ValueCol, Last);
        break;
    case vtLinear:
        SetNumberCells(SS, ValueCol, First, ValueCol, Last);
        break;
    // A type code without a case of its own gets plain text cells.
    default:
        SetEditCells(SS, ValueCol, First, ValueCol, Last, 0, 255);
        break;
    }
    SetCountCells(SS, FreqCol, First, FreqCol, Last);
}

void TFreqModeEdit::SetData(const TVexVariable &Variable)
{
    // Read before the cells are typed, because SetValueCellType passes m_rangeMax to the angle
    // cells. A variable that is not a TVexFloat leaves the earlier maximum, 360 at the start.
    if (const auto *f = dynamic_cast<const TVexFloat *>(&Variable))
        m_rangeMax = f->GetRangeMax();
    SetValueCellType(1, SS->GetMaxRows());
    const std::vector<TFreqRun> runs = TFreqModeTable::BuildRuns(Variable);
    SS->BeginUpdate();
    int row = 0;
    for (const TFreqRun &run : runs) {
        ++row;
        // Grows one row early, so empty rows remain below the last run. With 100 rows, row 98
        // still fits, while row 99 raises the maximum to 200 and rows 101 to 200 get their cell
        // types; the rows before them have theirs already.
        if (row >= SS->GetMaxRows() - 1) {
            const int old = SS->GetMaxRows();
            SS->SetMaxRows(old + RowStep);
            SetValueCellType(old + 1, old + RowStep);
        }
        if (run.AsShownText)
            SS->SetData(ValueCol, row, run.CellText);
        else
            SS->SetValue(ValueCol, row, run.CellText);
        SS->SetValue(FreqCol, row, QString::number(run.Count));
    }
    SS->EndUpdate();
}

std::int64_t TFreqModeEdit::TotalCount() const
{
    std::int64_t total = 0;
    for (int r = 1; r <= SS->GetMaxRows(); ++r) {
        const QString text = SS->GetValue(FreqCol, r).trimmed();
        // Text that is not a whole number adds 0, as toLongLong returns 0 when it cannot convert.
        if (!text.isEmpty())
            total += text.toLongLong();
    }
    return total;
}

void TFreqModeEdit::CollectRecords()
{
    // Starts from an empty list, so a second OK after a refused one does not add the rows twice.
    m_table.Records.clear();
    for (int r = 1; r <= SS->GetMaxRows(); ++r) {
        const QString value = SS->GetData(ValueCol, r);
        const QString freq = SS->GetValue(FreqCol, r).trimmed();
        // A half-filled row is left out: value "12" with frequency " 3 " gives the record 12 and
        // 3, while "12" with an empty frequency gives none. A frequency of "0" is filled and is
        // kept with count 0.
        if (value.isEmpty() || freq.isEmpty())
            continue;
        m_table.Records.push_back({value, freq.toLongLong()});
    }
}

bool TFreqModeEdit::Accept()
{
    // Cell editing ends before the rows are read, since CollectRecords takes what the sheet's
    // cells hold.
    SS->SetEditMode(false);
    CollectRecords();
    // Refused here, before the undo item changes anything.
    if (!m_table.TotalFits()) {
        ShowErrorMessage(m_table.TooManyCasesText());
        return false;
    }
    Finish(mrOk);
    return true;
}

void TFreqModeEdit::Reject()
{
    m_table.Records.clear();
    Finish(mrCancel);
}

// The result is set before the loop is told to quit, because ShowModal returns it. quit() does not
// wait, so the form is hidden before exec() comes back; without a loop the form is just hidden.
void TFreqModeEdit::Finish(int Result)
{
    m_modalResult = Result;
    if (m_loop)
        m_loop->quit();
    hide();
}

int TFreqModeEdit::ShowModal()
{
    m_modalResult = 0;
    setWindowFlag(Qt::Dialog, true);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_loop = &loop;
    // If showing the form has already finished it, the loop must not start: a quit before exec()
    // has no effect, and the wait would not end.
    if (m_modalResult == 0)
        loop.exec();
    // The loop is a local object, so the pointer is cleared before it goes out of scope. A loop
    // that ended without a result counts as a cancel.
    m_loop = nullptr;
    return m_modalResult == 0 ? mrCancel : m_modalResult;
}

void TFreqModeEdit::closeEvent(QCloseEvent *event)
{
    if (m_loop) {
        // The close is refused and turned into a cancel, which hides the form, so the base class
        // does not handle it while ShowModal is still waiting.
        event->ignore();
        Reject();
        return;
    }
    TVexSpreadForm::closeEvent(event);
}

void TFreqModeEdit::FormKeyDown(QKeyEvent *Event)
{
    // Escape with a modifier is left to the base class.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Reject();
        Event->accept();
        return;
    }
    TVexSpreadForm::FormKeyDown(Event);
}

double TFreqModeEdit::GetColWidth()
{
    return SS->GetColWidth(FreqCol);
}

double TFreqModeEdit::GetFirstColWidth()
{
    return SS->GetColWidth(ValueCol);
}

void TFreqModeEdit::SetColWidth(double Width)
{
    SS->SetColWidth(FreqCol, Width);
    // The field is kept in step with the width given to the sheet.
    ColWidth = Width;
}

void TFreqModeEdit::SetFirstColWidth(double Width)
{
    SS->SetColWidth(ValueCol, Width);
    FirstColWidth = Width;
}

// The flag is ignored; the wider of the two columns' texts decides for both.
double TFreqModeEdit::GetBestColWidth(int)
{
    return std::max(SS->GetMaxTextCellWidth(ValueCol, -1), SS->GetMaxTextCellWidth(FreqCol, -1));
}
