/*
 * Shows a TCheckList in a list widget and reports check changes by row. ShowList updates the
 * existing items in place with m_showing set, so that only changes from outside it reach
 * CheckClicked. A proxy style reads the radioChecks property to choose the look of the checks.
 */
#include "dialogs/CheckListBox.h"

#include <QProxyStyle>

namespace {

// Draws the check of an item view as a radio button when the view asks for
// radio checks.
class TRadioCheckStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The element is swapped before the underlying style draws it, so the radio button keeps
        // the platform's look.
        if (element == PE_IndicatorItemViewItemCheck && widget && widget->property("radioChecks").toBool())
            element = PE_IndicatorRadioButton;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

TCheckListBox::TCheckListBox(QWidget *parent)
    : QListWidget(parent)
{
    // The style object lives as long as the list (a widget watches its style
    // through a guarded pointer).
    auto *style = new TRadioCheckStyle;
    style->setParent(this);
    setStyle(style);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // itemChanged also fires for text and flag changes, which ShowList causes; m_showing filters
    // those out.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_showing)
            return;
        emit CheckClicked(row(item), item->checkState() == Qt::Checked);
    });
}

void TCheckListBox::ShowList(const TCheckList &List)
{
    m_showing = true;
    if (m_kind != List.Kind()) {
        m_kind = List.Kind();
        // The kind affects only the painting and changes no item, so the repaint must be
        // requested.
        viewport()->update();
    }
    // takeItem hands over ownership, hence the delete.
    while (count() > List.Count())
        delete takeItem(count() - 1);
    for (int i = 0; i < List.Count(); ++i) {
        const TSelItem &source = List.Item(i);
        QListWidgetItem *target = item(i);
        // Null past the last row; the new item is appended and so lands at row i.
        if (!target) {
            target = new QListWidgetItem(this);
        }
        if (target->text() != source.Text)
            target->setText(source.Text);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (source.Enabled)
            flags |= Qt::ItemIsEnabled;
        if (target->flags() != flags)
            target->setFlags(flags);
        const Qt::CheckState state = source.Checked ? Qt::Checked : Qt::Unchecked;
        // A new item has no check data yet reads as Unchecked. Without the second test an
        // unchecked item would never get its box.
        if (target->checkState() != state || !target->data(Qt::CheckStateRole).isValid())
            target->setCheckState(state);
    }
    m_showing = false;
}

bool TCheckListBox::IsChecked(int I) const
{
    // A row out of range gives null and counts as unchecked.
    const QListWidgetItem *it = item(I);
    return it && it->checkState() == Qt::Checked;
}
