/*
 * Shows a TSheetModel in a scrolling viewport and turns keys, wheel and mouse input into calls on
 * that model. The model's signals come back to repaint the viewport, to refit the scroll bars and
 * editor, or to build and remove the editor widget laid over the cell being edited. Layout() lists
 * the columns and rows in view with their pixel positions; painting, hit tests and editor
 * placement work from it, so they agree on where a cell is. Selection by mouse and by keyboard
 * shares one anchor corner and one end corner, which ExtendSelection() and its callers keep up to
 * date.
 */
#include "grid/SheetView.h"

#include "grid/SheetMetrics.h"
#include "grid/SheetPainter.h"
#include "grid/SheetValues.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace {

// How near (in pixels) to a header edge the mouse must be to drag it.
constexpr int kEdgeGrip = 3;
// Rows scrolled for each full wheel step of 120 angle units.
constexpr int kWheelRows = 3;

} // namespace

// Without a model the view makes its own as a child object. A model passed in has to outlive the
// view, because the handlers and the destructor use it without a null check.
TSheetView::TSheetView(TSheetModel *model, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
{
    if (!m_model) {
        m_model = new TSheetModel(this);
        m_ownsModel = true;
    }
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Moves must arrive with no button held, or mouseMoveEvent() could not change the cursor over
    // a header edge.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Bars that are always shown keep the viewport's size independent of their ranges. If they
    // came and went, setting a range in SyncScrollBars() could itself resize the viewport.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_model, &TSheetModel::repaintNeeded, viewport(), qOverload<>(&QWidget::update));
    connect(m_model, &TSheetModel::layoutChanged, this, &TSheetView::OnLayoutChanged);
    connect(m_model, &TSheetModel::editModeChanged, this, &TSheetView::OnEditModeChanged);
    // The model gets the viewport size first, since the bars are then set from what it reports as
    // visible.
    m_model->SetClientSize(viewport()->size());
    SyncScrollBars();
}

TSheetView::~TSheetView()
{
    // The base class parts are torn down after this body, and a model made here is still alive
    // then as a child. Cutting the connections now keeps its signals from running slots of a
    // half-destroyed view.
    disconnect(m_model, nullptr, this, nullptr);
    disconnect(m_model, nullptr, viewport(), nullptr);
}

QSize TSheetView::sizeHint() const
{
    return QSize(400, 300);
}

// Null when no edit is running; callers use that as the test for an open editor. At most one of
// the two pointers is set, since OnEditModeChanged() clears both before it makes a new editor.
QWidget *TSheetView::Editor() const
{
    if (m_comboEditor)
        return m_comboEditor;
    return m_lineEditor;
}

// ---- Geometry ------------------------------------------------------------------

TSheetView::TLayout TSheetView::Layout() const
{
    // The heading column or row comes first, then the frozen ones, then those from the scroll
    // position on, until the viewport is filled. With a width of 100, a heading of 40, one frozen
    // column of 30 and LeftCol 5 of width 50, Cols is 0, 1, 5 and X is 0, 40, 70. The reach is
    // then 120, so column 6 is not listed and column 5 is cut off at the right.
    TLayout l;
    const TSheetModel &m = *m_model;
    const int width = viewport()->width();
    const int height = viewport()->height();
    // Every listed column and row counts as at least one pixel towards the
    // screen's size (as the model measures the area in view), so that columns
    // or rows of size 0 cannot make a screen list millions of them.
    int x = 0;
    int xReach = 0;
    auto addCol = [&](int c) {
        const int w = m.ColPixels(c);
        l.Cols.append(c);
        l.X.append(x);
        l.W.append(w);
        x += w;
        xReach += std::max(1, w);
    };
    int y = 0;
    int yReach = 0;
    auto addRow = [&](int r) {
        const int h = m.RowPixels(r);
        l.Rows.append(r);
        l.Y.append(y);
        l.H.append(h);
        y += h;
        yReach += std::max(1, h);
    };
    addCol(0);
    // The counter is 64 bits wide so that stepping past a MaxCols() near the top of the int range
    // cannot overflow. The same holds for the loops below.
    for (qint64 c = 1; c <= std::min(m.FrozenCols(), m.MaxCols()) && xReach < width; ++c)
        addCol(static_cast<int>(c));
    for (qint64 c = m.LeftCol(); c <= m.MaxCols() && xReach < width; ++c)
        addCol(static_cast<int>(c));
    addRow(0);
    for (qint64 r = 1; r <= std::min(m.FrozenRows(), m.MaxRows()) && yReach < height; ++r)
        addRow(static_cast<int>(r));
    for (qint64 r = m.TopRow(); r <= m.MaxRows() && yReach < height; ++r)
        addRow(static_cast<int>(r));
    return l;
}

// Gives viewport coordinates, and an empty rectangle when the cell is not among the listed columns
// and rows. PlaceEditor() relies on that to hide an editor whose cell is scrolled away.
QRect TSheetView::CellRect(int col, int row) const
{
    const TLayout l = Layout();
    TCellRange span;
    if (col > 0 && row > 0 && m_model->GetCellSpan(col, row, span)) {
        // A merged cell is the part of its span in view.
        QRect r;
        for (qsizetype j = 0; j < l.Cols.size(); ++j)
            for (qsizetype i = 0; i < l.Rows.size(); ++i)
                if (span.Contains(l.Cols[j], l.Rows[i]))
                    r = r.united(QRect(l.X[j], l.Y[i], l.W[j], l.H[i]));
        return r;
    }
    const auto j = l.Cols.indexOf(col);
    const auto i = l.Rows.indexOf(row);
    if (j < 0 || i < 0)
        return QRect();
    return QRect(l.X[j], l.Y[i], l.W[j], l.H[i]);
}

// Returns false when the point lies beyond the last listed column or row; one of the two outputs
// may be set even then, so callers must test the result. Index 0 stands for a heading. Columns and
// rows of size 0 cannot be hit, because the far edge is excluded.
bool TSheetView::CellAt(const QPoint &pos, int &col, int &row) const
{
    const TLayout l = Layout();
    col = row = -1;
    for (qsizetype j = 0; j < l.Cols.size(); ++j)
        if (pos.x() >= l.X[j] && pos.x() < l.X[j] + l.W[j])
            col = l.Cols[j];
    for (qsizetype i = 0; i < l.Rows.size(); ++i)
        if (pos.y() >= l.Y[i] && pos.y() < l.Y[i] + l.H[i])
            row = l.Rows[i];
    // A click anywhere on a merged cell is a click on its anchor.
    TCellRange span;
    if (col > 0 && row > 0 && m_model->GetCellSpan(col, row, span)) {
        col = span.Col1;
        row = span.Row1;
    }
    return col >= 0 && row >= 0;
}

// Answers only within the heading row, and gives the column that ends at the edge, not the one
// that starts there. An edge at x = 40 is caught from 37 to 43. If several edges are that close,
// the first listed column wins; -1 means none, as 0 is a valid column.
int TSheetView::ColumnEdgeAt(const QPoint &pos) const
{
    const TLayout l = Layout();
    if (l.Rows.isEmpty() || pos.y() >= l.H[0])
        return -1;
    for (qsizetype j = 0; j < l.Cols.size(); ++j)
        if (std::abs(pos.x() - (l.X[j] + l.W[j])) <= kEdgeGrip)
            return l.Cols[j];
    return -1;
}

// The counterpart of ColumnEdgeAt() for the bottom edges of rows, answering only within the
// heading column.
int TSheetView::RowEdgeAt(const QPoint &pos) const
{
    const TLayout l = Layout();
    if (l.Cols.isEmpty() || pos.x() >= l.W[0])
        return -1;
    for (qsizetype i = 0; i < l.Rows.size(); ++i)
        if (std::abs(pos.y() - (l.Y[i] + l.H[i])) <= kEdgeGrip)
            return l.Rows[i];
    return -1;
}

// Bar values are row and column numbers, not pixels. With 2 frozen rows the vertical bar starts at
// 3, as frozen rows never scroll; the inner maximum keeps the range from ending before it starts.
// With rows 11 to 20 in view a page is 10.
void TSheetView::SyncScrollBars()
{
    const TSheetModel &m = *m_model;
    // Changing a range or value makes Qt call scrollContentsBy(). Without this flag a half-updated
    // pair of bars, one new and one still old, would be written back to the model as its position.
    m_syncing = true;
    QScrollBar *v = verticalScrollBar();
    v->setRange(m.FrozenRows() + 1, std::max(m.FrozenRows() + 1, m.MaxTopRow()));
    v->setPageStep(std::max(1, m.LastVisibleRow() - m.TopRow() + 1));
    v->setSingleStep(1);
    v->setValue(m.TopRow());
    QScrollBar *h = horizontalScrollBar();
    h->setRange(m.FrozenCols() + 1, std::max(m.FrozenCols() + 1, m.MaxLeftCol()));
    h->setPageStep(std::max(1, m.LastVisibleCol() - m.LeftCol() + 1));
    h->setSingleStep(1);
    h->setValue(m.LeftCol());
    m_syncing = false;
}

void TSheetView::OnLayoutChanged()
{
    SyncScrollBars();
    PlaceEditor();
    viewport()->update();
}

// ---- Painting --------------------------------------------------------------------

void TSheetView::paintEvent(QPaintEvent *)
{
    // The frame is drawn into a pixmap and kept, so that there is something to show while the
    // model has drawing suspended.
    QPainter p(viewport());
    const TSheetModel &m = *m_model;
    if (!m.ReDraw()) {
        // Painting is suspended: the last frame stands.
        if (!m_lastFrame.isNull())
            p.drawPixmap(0, 0, m_lastFrame);
        return;
    }
    // The pixmap is sized in device pixels but painted in logical ones: a 400 x 300 viewport at
    // ratio 2 gives 800 x 600, and the coordinates from Layout() still apply unchanged.
    QPixmap frame(viewport()->size() * devicePixelRatioF());
    frame.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter fp(&frame);
        fp.fillRect(QRect(QPoint(0, 0), viewport()->size()), m.GrayAreaBack());
        const TLayout l = Layout();
        TSheetPainter(m).Paint(fp, l.Cols, l.Rows);
        // Frozen panes end with a strong line.
        fp.setPen(QPen(m.ShadowDark(), 2));
        // Frozen rows directly follow the heading in the list, so row number and list index are
        // the same here. The index is capped at the last listed row: with 5 frozen rows but only
        // the heading and 3 rows in view, the line goes under row 3.
        const int fr = static_cast<int>(std::min<qsizetype>(std::min(m.FrozenRows(), m.MaxRows()), l.Rows.size() - 1));
        const int fc = static_cast<int>(std::min<qsizetype>(std::min(m.FrozenCols(), m.MaxCols()), l.Cols.size() - 1));
        const int right = l.X.back() + l.W.back();
        const int bottom = l.Y.back() + l.H.back();
        if (m.FrozenRows() > 0 && fr > 0) {
            const int y = l.Y[fr] + l.H[fr] - 1;
            fp.drawLine(0, y, right, y);
        }
        if (m.FrozenCols() > 0 && fc > 0) {
            const int x = l.X[fc] + l.W[fc] - 1;
            fp.drawLine(x, 0, x, bottom);
        }
    }
    p.drawPixmap(0, 0, frame);
    m_lastFrame = frame;
}

// The model must know the new size before the bars and the editor are placed from its figures.
void TSheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_model->SetClientSize(viewport()->size());
    OnLayoutChanged();
}

void TSheetView::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored and the base class is not called, since the bars count rows and
    // columns. The whole viewport is repainted instead of being shifted.
    if (m_syncing)
        return;
    m_model->SetTopLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The model may clamp; keep the bars on its position.
    SyncScrollBars();
    viewport()->update();
}

// ---- Editing ---------------------------------------------------------------------

void TSheetView::OnEditModeChanged(bool editing)
{
    // Read before the old editor is hidden, because hiding takes its focus away. It decides
    // whether the sheet takes the focus back after the edit, so that arrow keys go on working.
    const bool hadFocus = Editor() && Editor()->hasFocus();
    if (QWidget *old = Editor()) {
        // The filter comes off first, so that the focus loss caused by hiding this widget does not
        // reach eventFilter() and ask for the edit to end again.
        old->removeEventFilter(this);
        old->hide();
        // Deletion is deferred because this can run from inside the editor's own key or focus
        // event, which still uses the widget after the slot returns.
        old->deleteLater();
    }
    m_lineEditor = nullptr;
    m_comboEditor = nullptr;
    m_dateEditor = false;
    if (m_calendar)
        m_calendar->deleteLater();
    m_calendar = nullptr;
    if (!editing) {
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
        viewport()->update();
        return;
    }
    TSheetModel &m = *m_model;
    const TCellType &type = m.CellType(m.EditCol(), m.EditRow());
    const QFont font = SheetPixelFont(m.Font(m.EditCol(), m.EditRow()));
    QLineEdit *line = nullptr;
    if (type.Kind == TCellKind::ComboBox) {
        auto *combo = new QComboBox(viewport());
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(type.Items);
        // Adding items to an empty combo box selects the first one. That is undone before the
        // change signal is connected, so the first item's text never reaches the model as an
        // entry.
        combo->setCurrentIndex(-1);
        combo->setFont(font);
        line = combo->lineEdit();
        m_comboEditor = combo;
        connect(combo, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_model->SetEditText(text); });
    } else {
        line = new QLineEdit(viewport());
        line->setFrame(false);
        line->setFont(font);
        if (type.Kind == TCellKind::Text)
            line->setMaxLength(std::max(1, type.MaxLength));
        switch (type.EffectiveAlign()) {
        case TCellAlign::Right: line->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
        case TCellAlign::Center: line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
        default: break;
        }
        m_lineEditor = line;
        if (type.Kind == TCellKind::Date) {
            m_dateEditor = true;
            QAction *drop = line->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
            drop->setObjectName(QStringLiteral("CalendarButton"));
            drop->setToolTip(QStringLiteral("Calendar"));
            connect(drop, &QAction::triggered, this, [this] { DropDownCalendar(); });
        }
    }
    // For a plain line edit this does not write back to the model, since setText() does not emit
    // textEdited.
    line->setText(m.EditText());
    // Typing starts with the typed text; F2, a double click or the program's
    // SetEditMode select the text when the sheet replaces on edit.
    if (!m_typing && m.EditModeReplace())
        line->selectAll();
    else
        line->end(false);
    connect(line, &QLineEdit::textEdited, this, [this](const QString &text) { m_model->SetEditText(text); });
    // For a combo box both the box and its inner line edit are watched, as key events may be
    // delivered to either. For a plain line edit the two calls name the same object, and Qt keeps
    // a filter installed twice only once.
    Editor()->installEventFilter(this);
    line->installEventFilter(this);
    PlaceEditor();
    Editor()->show();
    Editor()->setFocus(Qt::OtherFocusReason);
}

void TSheetView::PlaceEditor()
{
    QWidget *editor = Editor();
    if (!editor)
        return;
    const QRect r = CellRect(m_model->EditCol(), m_model->EditRow());
    // The edit goes on while its cell is out of view; only the widget is hidden, and it is shown
    // again once a later layout change brings the cell back.
    if (r.isEmpty()) {
        editor->hide();
        return;
    }
    editor->setGeometry(r.adjusted(1, 1, -1, -1));
    if (!editor->isVisible() && isVisible())
        editor->show();
}

// Returns false when the running edit is not a date, which lets HandleEditorKey() treat the key in
// another way. The calendar is made on first use and kept until the edit mode next changes.
bool TSheetView::DropDownCalendar()
{
    if (!m_dateEditor || !m_lineEditor || !m_model->IsEditing())
        return false;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setObjectName(QStringLiteral("DateCalendar"));
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, &TSheetView::PickDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &TSheetView::PickDate);
    }
    const std::optional<QDate> typed =
        SheetValues::DateOfDisplay(m_model->Format(), m_lineEditor->text(), QDate::currentDate().year());
    // Text that cannot be read as a date opens the calendar on today.
    m_calendar->setSelectedDate(typed ? *typed : QDate::currentDate());
    const QRect cell = m_lineEditor->geometry();
    m_calendar->adjustSize();
    m_calendar->move(viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
    m_calendar->show();
    // The popup reason matters: eventFilter() ends the edit on other kinds of focus loss to a
    // widget outside the sheet, and the calendar is a window of its own.
    m_calendar->setFocus(Qt::PopupFocusReason);
    return true;
}

QCalendarWidget *TSheetView::Calendar() const
{
    return m_calendar && m_calendar->isVisible() ? m_calendar.data() : nullptr;
}

// Both calendar signals lead here, so one choice may call this more than once. Once the edit is
// over the check below makes a further call do nothing.
void TSheetView::PickDate(const QDate &date)
{
    if (m_calendar)
        m_calendar->hide();
    if (!m_dateEditor || !m_lineEditor || !m_model->IsEditing())
        return;
    const QString text = SheetValues::DisplayOfDate(m_model->Format(), date);
    m_lineEditor->setText(text);
    // Text set by the program does not emit textEdited, so the model has to be told directly.
    m_model->SetEditText(text);
    // Focus returns to the line edit before the edit ends, so that OnEditModeChanged() finds it
    // there and passes it on to the sheet.
    m_lineEditor->setFocus(Qt::PopupFocusReason);
    m_model->EndEdit();
}

void TSheetView::StartEdit(const QString &text, bool typed)
{
    // OnEditModeChanged() reads this flag while BeginEdit() is still running, to choose between
    // selecting the text and putting the caret at its end. It is therefore set only around that
    // call.
    m_typing = typed;
    m_model->ShowActiveCell(TShowPosition::InView);
    m_model->BeginEdit(text);
    m_typing = false;
}

// ---- Keyboard ----------------------------------------------------------------------

bool TSheetView::SeenByWindow(QKeyEvent *event)
{
    if (!m_keyDown)
        return false;
    int key = event->key();
    m_keyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return true;
    }
    return false;
}

bool TSheetView::focusNextPrevChild(bool next)
{
    // Tab moves between cells when the sheet processes it.
    if (m_model->ProcessTab())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Targets are 64 bits wide, so adding a step or a page to a row number cannot overflow before the
// clamp. Row 3 less a page of 20 is -17 and becomes row 1. In a sheet with no columns or rows the
// upper bound is still 1, as the clamp needs ordered bounds.
void TSheetView::MoveOrExtend(qint64 toCol, qint64 toRow, bool extend)
{
    TSheetModel &m = *m_model;
    const int col = static_cast<int>(std::clamp<qint64>(toCol, 1, std::max(1, m.MaxCols())));
    const int row = static_cast<int>(std::clamp<qint64>(toRow, 1, std::max(1, m.MaxRows())));
    if (extend && (m.SelBlockOptions() & TSheetModel::sbBlocks)) {
        // With no block yet, the active cell becomes the fixed corner; later extensions keep it
        // and move only the end.
        if (!m.HasSelectBlock()) {
            m_anchorCol = m.ActiveCol();
            m_anchorRow = m.ActiveRow();
        }
        m_endCol = col;
        m_endRow = row;
        m_wholeCols = m_wholeRows = false;
        ExtendSelection(col, row);
        m.ShowCell(col, row, TShowPosition::InView);
        m.UserBlockDrawn();
        return;
    }
    m.UserMoveTo(col, row);
    // Taken from the model and not from the target, so that the end corner matches the active cell
    // even if the move was refused.
    m_endCol = m.ActiveCol();
    m_endRow = m.ActiveRow();
}

// A plain step lets the model choose the next cell, while an extension counts by one from the end
// corner. With column 2 active, Shift+Right gives columns 2 to 3; Shift+Left then brings the end
// back to 2, and in a single row ExtendSelection() clears the block.
void TSheetView::StepOrExtend(int dCol, int dRow, bool extend)
{
    TSheetModel &m = *m_model;
    if (extend) {
        // Keyboard extension moves the far corner of the block, not the active cell.
        const qint64 col = m.HasSelectBlock() ? m_endCol : m.ActiveCol();
        const qint64 row = m.HasSelectBlock() ? m_endRow : m.ActiveRow();
        MoveOrExtend(col + dCol, row + dRow, true);
        return;
    }
    qint64 col = 0;
    qint64 row = 0;
    m.StepTarget(dCol, dRow, col, row);
    MoveOrExtend(col, row, false);
}

bool TSheetView::HandleNavigationKey(QKeyEvent *event)
{
    TSheetModel &m = *m_model;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Keyboard extension moves the far corner of the block, not the active cell.
    const qint64 col = shift && m.HasSelectBlock() ? m_endCol : m.ActiveCol();
    const qint64 row = shift && m.HasSelectBlock() ? m_endRow : m.ActiveRow();
    // One row less than is in view, so paging from rows 11 to 30 moves by 19 and keeps one row in
    // common.
    const int page = std::max(1, m.LastVisibleRow() - m.TopRow());
    switch (event->key()) {
    case Qt::Key_Up: StepOrExtend(0, -1, shift); return true;
    case Qt::Key_Down: StepOrExtend(0, 1, shift); return true;
    case Qt::Key_Left: StepOrExtend(-1, 0, shift); return true;
    case Qt::Key_Right: StepOrExtend(1, 0, shift); return true;
    case Qt::Key_PageUp: MoveOrExtend(col, row - page, shift); return true;
    case Qt::Key_PageDown: MoveOrExtend(col, row + page, shift); return true;
    case Qt::Key_Home: MoveOrExtend(1, ctrl ? 1 : row, shift); return true;
    case Qt::Key_End: MoveOrExtend(m.MaxCols(), ctrl ? m.MaxRows() : row, shift); return true;
    case Qt::Key_Tab:
        if (!m.ProcessTab())
            return false;
        StepOrExtend(1, 0, false);
        return true;
    case Qt::Key_Backtab:
        if (!m.ProcessTab())
            return false;
        StepOrExtend(-1, 0, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m.UserEnterMove();
        return true;
    case Qt::Key_F2:
        StartEdit(m.GetData(m.ActiveCol(), m.ActiveRow()), false);
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Ctrl and Alt combinations are left alone so that they can serve as shortcuts, and control
    // characters do not open an editor.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Typing replaces the cell's contents.
        StartEdit(text, true);
        return true;
    }
    return false;
}

void TSheetView::keyPressEvent(QKeyEvent *event)
{
    if (QWidget *editor = Editor()) {
        // A key the editor leaves unhandled comes back here as its parent's:
        // it ends there instead of going round again.
        if (m_forwardingKey)
            return;
        // A key sent to the sheet while an edit runs belongs to the editor.
        QWidget *target = m_comboEditor ? m_comboEditor->lineEdit() : editor;
        // Sending the copy runs it through eventFilter() first, so Enter, Escape and Tab act as if
        // typed in the editor. The window's callback also gets its look at the key there, which is
        // why SeenByWindow() is not called on this path.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        m_forwardingKey = true;
        QApplication::sendEvent(target, &copy);
        m_forwardingKey = false;
        event->accept();
        return;
    }
    if (SeenByWindow(event))
        return;
    if (HandleNavigationKey(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Returns true when the key is used up and must not reach the editor. Alt+Down on a combo box
// passes through both the calendar test and the switch unused, so the box can open its own list.
bool TSheetView::HandleEditorKey(QKeyEvent *event)
{
    TSheetModel &m = *m_model;
    if (SeenByWindow(event))
        return true;
    const bool dropKey = event->key() == Qt::Key_F4 ||
                         (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (dropKey && DropDownCalendar())
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The edit ends before the move, while the cell it belongs to is still the active one.
        m.EndEdit();
        m.UserEnterMove();
        return true;
    case Qt::Key_Escape:
        m.CancelEdit();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!m.ProcessTab())
            return false;
        m.EndEdit();
        StepOrExtend(event->key() == Qt::Key_Tab ? 1 : -1, 0, false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In these cases the arrows stay with the editor: a combo box steps through its items, and
        // a permanent edit is not ended by them.
        if (m_comboEditor || m.EditModePermanent())
            return false;
        m.EndEdit();
        StepOrExtend(0, event->key() == Qt::Key_Down ? 1 : -1, false);
        return true;
    default:
        return false;
    }
}

bool TSheetView::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *editor = Editor();
    const bool isEditor = editor && (watched == editor || (m_comboEditor && watched == m_comboEditor->lineEdit()));
    if (isEditor) {
        if (event->type() == QEvent::KeyPress) {
            if (HandleEditorKey(static_cast<QKeyEvent *>(event)))
                return true;
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Keys the grid handles must reach the editor's key handler.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the sheet (not for the drop-down's own list) ends the edit.
            const auto *fe = static_cast<QFocusEvent *>(event);
            if (fe->reason() != Qt::PopupFocusReason) {
                // By now Qt already reports the new focus widget, or null if no widget of the
                // application has the focus. Moving the focus to the sheet itself or to a child in
                // the same window does not end the edit here.
                QWidget *now = QApplication::focusWidget();
                if (!now || (now != this && !isAncestorOf(now)))
                    m_model->EndEdit();
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- Mouse ---------------------------------------------------------------------------

void TSheetView::ExtendSelection(int col, int row)
{
    TSheetModel &m = *m_model;
    TCellRange b{std::min(m_anchorCol, col), std::min(m_anchorRow, row), std::max(m_anchorCol, col),
                 std::max(m_anchorRow, row)};
    if (m_wholeCols) {
        b.Row1 = b.Row2 = kSheetAll;
    } else if (m_wholeRows) {
        b.Col1 = b.Col2 = kSheetAll;
    } else if (b.Col1 == b.Col2 && b.Row1 == b.Row2 && !m_addingBlock) {
        m.ClearSelectBlock();
        return;
    }
    // The blocks selected before this one stay (Ctrl+click and Ctrl+drag).
    m.SetCurrentBlock(b);
}

void TSheetView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    TSheetModel &m = *m_model;
    const QPoint pos = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    // Edges are tested before cells, so a press within the grip of a heading edge resizes and
    // leaves the selection alone.
    if (const int c = ColumnEdgeAt(pos); c >= 0) {
        m_drag = TDrag::ColSize;
        m_dragIndex = c;
        // The size during the drag is the mouse position less this origin: a left edge at 40 and
        // the mouse at 115 give 75 pixels.
        m_dragOrigin = CellRect(c, 0).left();
        return;
    }
    if (const int r = RowEdgeAt(pos); r >= 0) {
        m_drag = TDrag::RowSize;
        m_dragIndex = r;
        m_dragOrigin = CellRect(0, r).top();
        return;
    }
    int col = 0;
    int row = 0;
    if (!CellAt(pos, col, row))
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    m_wholeCols = row == 0 && col > 0;
    m_wholeRows = col == 0 && row > 0;
    m_addingBlock = false;
    if ((event->modifiers() & Qt::ControlModifier) && !shift && col > 0 && row > 0 && m.AllowMultiBlocks() &&
        (m.SelBlockOptions() & TSheetModel::sbBlocks)) {
        // If the model refuses the block, no drag starts and the corners stay as they were.
        if (!m.UserAddBlockAt(col, row))
            return;
        m_addingBlock = true;
        m_anchorCol = m_endCol = col;
        m_anchorRow = m_endRow = row;
        m_drag = TDrag::Select;
        return;
    }
    if (col == 0 && row == 0) {
        if (m.SelBlockOptions() & TSheetModel::sbAll) {
            m.UserMoveTo(1, 1);
            m.UserSelectBlock(TCellRange{kSheetAll, kSheetAll, kSheetAll, kSheetAll});
        }
        return;
    }
    if ((m_wholeCols && !(m.SelBlockOptions() & TSheetModel::sbColumns)) ||
        (m_wholeRows && !(m.SelBlockOptions() & TSheetModel::sbRows)))
        return;
    const int targetCol = col == 0 ? m.ActiveCol() : col;
    const int targetRow = row == 0 ? m.ActiveRow() : row;
    if (shift && !m_wholeCols && !m_wholeRows) {
        m_anchorCol = m.ActiveCol();
        m_anchorRow = m.ActiveRow();
    } else {
        const int moveCol = m_wholeRows ? 1 : targetCol;
        // Selecting a whole column puts the active cell in the top row in view instead of row 1,
        // so a sheet scrolled far down does not jump back to its start.
        const int moveRow = m_wholeCols ? m.TopRow() : targetRow;
        if (!m.UserMoveTo(moveCol, moveRow))
            return;
        m_anchorCol = col == 0 ? 1 : col;
        m_anchorRow = row == 0 ? 1 : row;
    }
    m_drag = TDrag::Select;
    m_endCol = m_anchorCol;
    m_endRow = m_anchorRow;
    ExtendSelection(m_wholeRows ? 1 : targetCol, m_wholeCols ? 1 : targetRow);
}

void TSheetView::mouseMoveEvent(QMouseEvent *event)
{
    TSheetModel &m = *m_model;
    const QPoint pos = event->position().toPoint();
    switch (m_drag) {
    case TDrag::ColSize:
        // Applied on each move as a preview; the release reports the final size through
        // UserResizeColumn(). A mouse left of the origin gives 0, not a negative width.
        m.SetColWidth(m_dragIndex, m.PixelsToColWidth(std::max(0, pos.x() - m_dragOrigin)));
        return;
    case TDrag::RowSize:
        m.SetRowHeight(m_dragIndex, TSheetModel::PixelsToRowHeight(std::max(0, pos.y() - m_dragOrigin)));
        return;
    case TDrag::Select: {
        int col = 0;
        int row = 0;
        if (CellAt(pos, col, row)) {
            // Dragging over a heading counts as column or row 1. Outside the listed cells the
            // block keeps its last extent.
            m_endCol = std::max(1, col);
            m_endRow = std::max(1, row);
            ExtendSelection(m_endCol, m_endRow);
        }
        return;
    }
    case TDrag::None:
        break;
    }
    if (ColumnEdgeAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (RowEdgeAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void TSheetView::mouseReleaseEvent(QMouseEvent *event)
{
    TSheetModel &m = *m_model;
    const QPoint pos = event->position().toPoint();
    const TDrag drag = m_drag;
    // The drag is closed before the model is called, so that whatever those calls set off no
    // longer finds one in progress.
    m_drag = TDrag::None;
    switch (drag) {
    case TDrag::ColSize:
        m.UserResizeColumn(m_dragIndex, m.PixelsToColWidth(std::max(0, pos.x() - m_dragOrigin)));
        break;
    case TDrag::RowSize:
        m.UserResizeRow(m_dragIndex, TSheetModel::PixelsToRowHeight(std::max(0, pos.y() - m_dragOrigin)));
        break;
    case TDrag::Select:
        m.UserBlockDrawn();
        m_addingBlock = false;
        break;
    case TDrag::None:
        break;
    }
    event->accept();
}

void TSheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    int col = 0;
    int row = 0;
    // The first press of a double click has already tried to make the cell active. If the model
    // refused that move, the cell is not the active one and no edit starts.
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row) && col > 0 && row > 0 &&
        col == m_model->ActiveCol() && row == m_model->ActiveRow()) {
        StartEdit(m_model->GetData(col, row), false);
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void TSheetView::wheelEvent(QWheelEvent *event)
{
    // A positive delta means the wheel turned away from the user and lowers the top row: one step
    // up from row 20 asks for row 17. The bars are then set from the position the model has taken.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        m_model->SetTopLeft(-1, m_model->TopRow() - steps * kWheelRows);
        SyncScrollBars();
        viewport()->update();
    }
    event->accept();
}
