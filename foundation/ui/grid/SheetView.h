#pragma once

#include "grid/SheetModel.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QCalendarWidget;
class QComboBox;
class QLineEdit;

// The painted view of a TSheetModel: header row and column, frozen rows and
// columns, scrolling in whole rows and columns (so that a sheet of 2^31 - 1
// rows scrolls without pixel arithmetic overflowing), an in-cell editor,
// mouse selection and header dragging. Every state change goes through the
// model's user operations; the view keeps no cell state of its own.
class TSheetView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Shows model (not owned); without one the view makes and owns its own.
    explicit TSheetView(TSheetModel *model = nullptr, QWidget *parent = nullptr);
    ~TSheetView() override;

    TSheetModel &Model() const { return *m_model; }

    // The window's look at key presses, before the grid's own navigation and
    // also while an edit runs: a handler that sets key to 0 consumes the key.
    using TKeyDownHandler = std::function<void(int &key, Qt::KeyboardModifiers modifiers)>;
    void SetKeyDownHandler(TKeyDownHandler handler) { m_keyDown = std::move(handler); }

    // The cell's rectangle in viewport coordinates (a merged cell's: the part
    // of its span in view); empty when not in view.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point (0 for a header; the anchor of a
    // merged cell); false outside cells.
    bool CellAt(const QPoint &pos, int &col, int &row) const;
    // The in-cell editor while an edit runs (a QLineEdit, or a QComboBox for
    // drop-down cells), else nullptr.
    QWidget *Editor() const;
    // The drop-down calendar of a date cell being edited (its editor's button,
    // F4 or Alt+Down): opens at the date typed so far, else today; a date
    // picked is committed as if it had been typed. False when the edit is
    // not a date cell's.
    bool DropDownCalendar();
    // The calendar while it is open, else nullptr.
    QCalendarWidget *Calendar() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct TLayout
    {
        QList<int> Cols; // 0, frozen columns, scrolling columns in view
        QList<int> Rows;
        QList<int> X;    // left edge of each listed column
        QList<int> Y;
        QList<int> W;
        QList<int> H;
    };
    enum class TDrag { None, Select, ColSize, RowSize };

    TLayout Layout() const;
    void SyncScrollBars();
    void OnLayoutChanged();
    void OnEditModeChanged(bool editing);
    void PlaceEditor();
    bool SeenByWindow(QKeyEvent *event);
    bool HandleNavigationKey(QKeyEvent *event);
    bool HandleEditorKey(QKeyEvent *event);
    void StartEdit(const QString &text, bool typed);
    void PickDate(const QDate &date);
    void MoveOrExtend(qint64 toCol, qint64 toRow, bool extend);
    // One key step (arrow keys, Tab), from a span's far edge (StepTarget).
    void StepOrExtend(int dCol, int dRow, bool extend);
    void ExtendSelection(int col, int row);
    int ColumnEdgeAt(const QPoint &pos) const;
    int RowEdgeAt(const QPoint &pos) const;

    TSheetModel *m_model = nullptr;
    bool m_ownsModel = false;
    TKeyDownHandler m_keyDown;
    QPointer<QLineEdit> m_lineEditor;
    QPointer<QComboBox> m_comboEditor;
    QPointer<QCalendarWidget> m_calendar;
    bool m_dateEditor = false;
    bool m_forwardingKey = false;
    bool m_syncing = false;
    bool m_typing = false; // the edit being started began with a typed character
    QPixmap m_lastFrame;

    TDrag m_drag = TDrag::None;
    int m_dragIndex = 0;     // column or row being resized
    int m_dragOrigin = 0;    // its left / top edge in pixels
    int m_anchorCol = 1;     // selection anchor
    int m_anchorRow = 1;
    int m_endCol = 1;        // far corner of a keyboard-extended block
    int m_endRow = 1;
    bool m_wholeCols = false;
    bool m_wholeRows = false;
    bool m_addingBlock = false; // a Ctrl+click started another block
};
