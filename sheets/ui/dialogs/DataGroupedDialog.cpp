/*
 * Asks whether a variable's data are grouped and how wide the groups are. The constructor builds
 * the controls with an empty question, because the variable's name arrives later through
 * SetVariableName. FormShow then writes the question and fits the dialog to it, so the name has to
 * be set before the dialog is shown. The answer is read from the public controls after closing.
 */
#include "dialogs/DataGroupedDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int GroupedHelp = 46000;
constexpr double MinWidth = 10;
constexpr double MaxWidth = 90;
} // namespace

TDataGroupedDlg::TDataGroupedDlg(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("DataGroupedDlg"));
    setWindowTitle(tr("Confirm Grouped Data"));
    SetTag(GroupedHelp);
    QWidget *client = ClientArea();
    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(360);
    GrpWidth = new QDoubleSpinBox(client);
    GrpWidth->setObjectName(QStringLiteral("GrpWidth"));
    // One decimal place is enough for widths such as 22.5 degrees, which is 360 / 16.
    GrpWidth->setDecimals(1);
    // The spin box clamps what a caller presets: a width of 5 shows as 10 and one of 120 as 90.
    GrpWidth->setRange(MinWidth, MaxWidth);
    GrpWidth->setSingleStep(1);
    GrpWidth->setValue(MinWidth);
    Grouped = new QCheckBox(tr("Data Are &Grouped"), client);
    Grouped->setObjectName(QStringLiteral("Grouped"));
    Grouped->setChecked(true);
    auto *widthLabel = new QLabel(tr("Group &Width (degrees)"), client);
    widthLabel->setBuddy(GrpWidth);

    auto *layout = new QVBoxLayout(client);
    layout->addWidget(Label1);
    auto *row = new QFormLayout;
    row->addRow(widthLabel, GrpWidth);
    layout->addLayout(row);
    layout->addWidget(Grouped);
    layout->addStretch(1);
    initialize();
}

// Static, so the text can be had without a dialog. It keeps its "\r\n" breaks; FormShow strips the
// "\r" for the label.
QString TDataGroupedDlg::QuestionText(const QString &VariableName)
{
    return QStringLiteral("The data in variable \"%1\" appear to be grouped (i.e. only certain values are recorded, "
                          "such as 45\u00B0, 90\u00B0 etc., not all possible angles). Please use the options below to "
                          "confirm if the data are grouped and the group width.\r\n\r\n(NB: for time variables, one "
                          "hour equals 15 degrees)")
        .arg(VariableName);
}

void TDataGroupedDlg::FormShow()
{
    TBaseBBDialog::FormShow();
    // The label breaks lines at "\n" alone.
    Label1->setText(QuestionText(m_variableName).remove(QLatin1Char('\r')));
    GrpWidth->setMinimum(MinWidth);
    // The question is known only now: the dialog is laid out again from the
    // label's new text, so that it shows every line of it.
    LayOutFrom(Label1);
    // Has to follow the new layout, since the size is taken from it.
    adjustSize();
}
