/*
 * Offers one transform for one variable or for all of them. FormShow lists the transformable
 * variables, each entry carrying its data set index, and ChVarChange fits the transform buttons to
 * the type of the chosen one. After closing, the caller reads the kind, the variable and the
 * Log(X+1) tick through the getters. The m_showing flag keeps ChVarChange from running while the
 * list is being refilled.
 */
#include "dialogs/DataTransformDialog.h"

#include "dataset/VexDataSet.h"
#include "dialogrules/TransformDialogRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int TransformHelp = 434000;

QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLabel *MakeHeading(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(text), parent);
    return label;
}

} // namespace

TDataTransformDialog::TDataTransformDialog(QWidget *parent)
    : TBaseRBDialog(parent)
{
    setObjectName(QStringLiteral("DataTransformDialog"));
    setWindowTitle(tr("Transform Data"));
    SetTag(TransformHelp);
    QWidget *client = ClientArea();
    ChVar = new QComboBox(client);
    ChVar->setObjectName(QStringLiteral("ChVar"));
    auto *varLabel = new QLabel(tr("&Variable: "), client);
    varLabel->setBuddy(ChVar);
    auto *group = new QGroupBox(client);
    group->setObjectName(QStringLiteral("TransformGroup"));
    Radians = MakeRadio(group, "Radians", tr("Radians to Degrees"));
    Radians->setChecked(true);
    Log10 = MakeRadio(group, "Log10", tr("Log base 10"));
    Loge = MakeRadio(group, "Loge", tr("Log base e"));
    Standard = MakeRadio(group, "Standard", tr("Standardize"));
    Sqrt = MakeRadio(group, "Sqrt", tr("Square root"));
    Log1 = new QCheckBox(tr("Use Log(X+1)"), group);
    Log1->setObjectName(QStringLiteral("Log1"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(MakeHeading(group, tr("Circular")));
    groupLayout->addWidget(Radians);
    groupLayout->addWidget(MakeHeading(group, tr("Linear")));
    // The element type is spelled out because the list mixes radio buttons with a check box, from
    // which no common pointer type is deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{Log10, Loge, Standard, Sqrt, Log1})
        groupLayout->addWidget(w);

    auto *layout = new QVBoxLayout(client);
    auto *row = new QFormLayout;
    row->addRow(varLabel, ChVar);
    layout->addLayout(row);
    layout->addWidget(group);
    layout->addStretch(1);

    // Of the choices here, this tick alone is registered with the form storage.
    FormStorage().AddProperty(Log1, "checked");
    connect(ChVar, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showing)
            ChVarChange();
    });
    initialize();
}

void TDataTransformDialog::FormShow()
{
    TBaseRBDialog::FormShow();
    // Clearing and filling the list changes its current index; the flag holds back the handler
    // until the list is complete, and ChVarChange is then called once by hand.
    m_showing = false;
    ChVar->clear();
    ChVar->addItem(tr("All variables"), 0);
    // Stays 0, "All variables", when the preset variable is missing or not transformable.
    int chosen = 0;
    if (CurrentDataSet) {
        for (int i = 1; i <= CurrentDataSet->GetVariableCount(); ++i) {
            const TVexVariable *v = CurrentDataSet->GetVariable(i);
            if (!IsTransformableType(v->GetVarType()))
                continue;
            // Skipped variables make list positions differ from data set indexes, so the index
            // travels as item data. If variable 2 of 3 is not transformable, variable 3 sits at
            // position 2 with data 3.
            ChVar->addItem(v->GetName(), i);
            if (i == m_varIndex)
                chosen = ChVar->count() - 1;
        }
    }
    ChVar->setCurrentIndex(chosen);
    m_showing = true;
    ChVarChange();
}

void TDataTransformDialog::ChVarChange()
{
    const int index = ChVar->currentData().toInt();
    const TVexVariable *v = CurrentDataSet && index > 0 ? CurrentDataSet->GetVariable(index) : nullptr;
    // "All variables" carries 0, which leads to a null variable and is passed on as type 0.
    const TTransformEnabling e = TransformEnablingFor(v ? v->GetVarType() : 0);
    Radians->setEnabled(e.Radians);
    Log10->setEnabled(e.Log10);
    Loge->setEnabled(e.Loge);
    Standard->setEnabled(e.Standard);
    Sqrt->setEnabled(e.Sqrt);
    Log1->setEnabled(e.Log1);
    // The selection moves only for these two results; with another value the button checked before
    // stays checked.
    if (e.Checked == tkRadians)
        Radians->setChecked(true);
    else if (e.Checked == tkLog10)
        Log10->setChecked(true);
}

int TDataTransformDialog::GetTransformKind() const
{
    return TransformKindOf(Radians->isChecked(), Log10->isChecked(), Loge->isChecked(), Standard->isChecked(),
                           Sqrt->isChecked());
}

int TDataTransformDialog::GetVariableIndex() const
{
    // Variable indexes start at 1, so 0 is free to mark "All variables" and becomes -1 for the
    // caller.
    const int index = ChVar->currentData().toInt();
    return index > 0 ? index : -1;
}

// Reads the tick alone: ChVarChange may disable the box but does not clear it.
bool TDataTransformDialog::AddOne() const
{
    return Log1->isChecked();
}
