/*
 * Lets the user pick four coordinate variables, X and Y of a start and of an end point, from the
 * current data set. The constructor builds four empty boxes; each showing refills them and
 * preselects by position. The entries carry pointers to the variables, which Chosen() reads back
 * for the check on closing and for the caller. When that check finds a variable used twice,
 * accepting takes a Yes to a warning.
 */
#include "dialogs/ConvertXYDialog.h"

#include "dataset/VexDataSet.h"
#include "dialogrules/ConvertXYRules.h"
#include "interaction/MessageDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {

constexpr int ConvertXYHelp = 291000;

QComboBox *MakeList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumWidth(140);
    return list;
}

// Hands the two new boxes back through x and y, which refer to the dialog's members; the group box
// owns them as their parent.
QGroupBox *MakePoint(const QString &title, QComboBox *&x, QComboBox *&y, const char *xName, const char *yName,
                     QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    x = MakeList(group, xName);
    y = MakeList(group, yName);
    auto *layout = new QFormLayout(group);
    layout->addRow(QObject::tr("X"), x);
    layout->addRow(QObject::tr("Y"), y);
    return group;
}

// An empty list has no current data, so the result is null. The type read here must match the
// const void * that FormShow stores, or value() yields null as well.
const TVexVariable *VariableOf(const QComboBox *list)
{
    return static_cast<const TVexVariable *>(list->currentData().value<const void *>());
}

} // namespace

TConvertXYDialog::TConvertXYDialog(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("ConvertXYDialog"));
    setWindowTitle(tr("Convert X/Y Coordinates to Circular Vector"));
    SetTag(ConvertXYHelp);
    auto *layout = new QHBoxLayout(ClientArea());
    layout->addWidget(MakePoint(tr("Start point (origin)"), BeginX, BeginY, "BeginX", "BeginY", ClientArea()));
    layout->addWidget(MakePoint(tr("End point"), EndX, EndY, "EndX", "EndY", ClientArea()));
    initialize();
}

void TConvertXYDialog::FormShow()
{
    TBaseBBDialog::FormShow();
    const std::array<QComboBox *, 4> lists = {BeginX, BeginY, EndX, EndY};
    // With two matching variables the boxes get positions 0, 1, 1 and 1, so the preset itself can
    // hold a variable more than once.
    for (size_t box = 0; box < lists.size(); ++box) {
        QComboBox *list = lists[box];
        // Refilling on every showing drops the pointers taken from the data set at an earlier one.
        list->clear();
        if (CurrentDataSet) {
            for (int i = 1; i <= CurrentDataSet->GetVariableCount(); ++i) {
                const TVexVariable *v = CurrentDataSet->GetVariable(i);
                if (IsCoordinateType(v->GetVarType()))
                    list->addItem(v->GetName(), QVariant::fromValue(static_cast<const void *>(v)));
            }
        }
        // The first, second, third and fourth variable, as far as there are any.
        list->setCurrentIndex(list->count() > 0 ? std::min(int(box), list->count() - 1) : -1);
    }
}

std::array<const TVexVariable *, 4> TConvertXYDialog::Chosen() const
{
    return {VariableOf(BeginX), VariableOf(BeginY), VariableOf(EndX), VariableOf(EndY)};
}

bool TConvertXYDialog::FormCloseQuery()
{
    // Cancelling skips the question.
    if (ModalResult() == QDialog::Accepted) {
        const auto chosen = Chosen();
        if (const std::optional<TXYDuplicate> twice = FirstXYDuplicate(chosen)) {
            const QString name = chosen[size_t(twice->First)]->GetName();
            if (TaskMessageDlg(XYDuplicateQuestion(name, *twice), TMsgDlgType::mtWarning, mbYesNo) != mrYes)
                return false;
        }
    }
    return TBaseBBDialog::FormCloseQuery();
}
