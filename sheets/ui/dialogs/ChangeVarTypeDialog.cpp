/*
 * Asks for a variable's new type, its grouping and group width, its lunar time zone offset, and
 * whether to create a new variable. FormShow loads the variable at the 1-based m_varIndex; after
 * that a change of variable, type or grouping runs its handler, and these lead on to
 * DataGroupedClick, which refreshes the width field last. m_showing mutes those handlers while
 * FormShow fills the widgets. The variable is only read here; the caller collects the answers
 * through the getters at the end.
 */
#include "dialogs/ChangeVarTypeDialog.h"

#include "dataset/DataSetSummary.h"
#include "dataset/VexDataSet.h"
#include "dialogrules/VarTypeDialogRules.h"
#include "dialogs/RadioGroup.h"
#include "dialogs/TimeZoneDialog.h"
#include "interaction/CommandGuard.h"
#include "variables/VexLunar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

constexpr int VarTypeHelp = 704;

// Keystrokes that would leave an offset outside -12..13 hours are refused;
// a sign or a number still being typed is let through.
class TZoneHoursValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    // Intermediate lets the text stand while typing goes on, whereas Invalid makes the line edit
    // refuse the change. Blanks around the number are ignored in the check but stay in the field,
    // since input is not rewritten.
    State validate(QString &input, int &) const override
    {
        const QString t = input.trimmed();
        if (t.isEmpty() || t == QLatin1String("+") || t == QLatin1String("-"))
            return Intermediate;
        if (IsValidZoneHoursText(t))
            return Acceptable;
        return Invalid;
    }
};

} // namespace

TChangeVarType::TChangeVarType(QWidget *parent)
    : TBaseRBDialog(parent)
{
    setObjectName(QStringLiteral("ChangeVarType"));
    setWindowTitle(tr("Change Variable Type"));
    SetTag(VarTypeHelp);
    QWidget *client = ClientArea();

    ChVar = new QComboBox(client);
    ChVar->setObjectName(QStringLiteral("ChVar"));
    auto *varLabel = new QLabel(tr("&Variable: "), client);
    varLabel->setBuddy(ChVar);
    QStringList types;
    // Item n of the group stands for type code n + 1, the arithmetic used throughout this dialog.
    // It rests on the list starting at vtAngles, so that code has to stay 1 and the names have to
    // follow the order of the codes.
    for (int code = vtAngles; code < VarTypeCount; ++code)
        types << VarTypeMenuNames[size_t(code)];
    BasicVarType = new TRadioGroup(tr("Basic Type"), types, 2, client);
    BasicVarType->setObjectName(QStringLiteral("BasicVarType"));
    DataGrouped = new QCheckBox(tr("Data are gro&uped"), client);
    DataGrouped->setObjectName(QStringLiteral("DataGrouped"));
    GrpWidth = new QDoubleSpinBox(client);
    GrpWidth->setObjectName(QStringLiteral("GrpWidth"));
    // The spin box rounds to tenths, so GroupWidth never returns a finer value.
    GrpWidth->setDecimals(1);
    GrpWidth->setRange(MinGroupWidth, MaxGroupWidth);
    GroupsLabel = new QLabel(tr("Grou&p width (degrees):"), client);
    GroupsLabel->setObjectName(QStringLiteral("GroupsLabel"));
    GroupsLabel->setBuddy(GrpWidth);
    CreateNew = new QCheckBox(tr("C&reate new variable"), client);
    CreateNew->setObjectName(QStringLiteral("CreateNew"));
    TZEdit = new QLineEdit(QStringLiteral("0"), client);
    TZEdit->setObjectName(QStringLiteral("TZEdit"));
    TZEdit->setValidator(new TZoneHoursValidator(TZEdit));
    TZButton = new QPushButton(tr("Zones"), client);
    TZButton->setObjectName(QStringLiteral("TZButton"));
    TZLabel = new QLabel(tr("Lunar time &zone offset:"), client);
    TZLabel->setObjectName(QStringLiteral("TZLabel"));
    TZLabel->setBuddy(TZEdit);

    auto *layout = new QGridLayout(client);
    layout->addWidget(varLabel, 0, 0);
    layout->addWidget(ChVar, 0, 1);
    layout->addWidget(BasicVarType, 1, 0, 1, 2);
    layout->addWidget(DataGrouped, 2, 0, 1, 2);
    layout->addWidget(GroupsLabel, 3, 0);
    layout->addWidget(GrpWidth, 3, 1);
    auto *zone = new QHBoxLayout;
    zone->addWidget(TZEdit, 1);
    zone->addWidget(TZButton);
    layout->addWidget(TZLabel, 4, 0);
    layout->addLayout(zone, 4, 1);
    layout->addWidget(CreateNew, 5, 0, 1, 2);
    // Row 6 is empty and takes the spare height, which keeps rows 0 to 5 together at the top.
    layout->setRowStretch(6, 1);

    // Yields an offset in minutes, or nothing when the zone dialog is cancelled, in which case
    // TZEditClickBtn leaves the field as it was.
    ChooseZone = [this]() -> std::optional<int> {
        TTimeZoneDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.ChosenUTCOffset();
    };
    connect(ChVar, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showing)
            ChVarChange();
    });
    connect(BasicVarType, &TRadioGroup::ItemIndexChanged, this, [this] {
        if (m_showing)
            BasicVarTypeClick();
    });
    connect(DataGrouped, &QCheckBox::toggled, this, [this] {
        if (m_showing)
            DataGroupedClick();
    });
    ConnectCommand(TZButton, &QPushButton::clicked, this, [this] { TZEditClickBtn(); });
    initialize();
}

// Null without a data set, so callers test the result before using it.
TVexVariable *TChangeVarType::Variable() const
{
    return CurrentDataSet ? CurrentDataSet->GetVariable(m_varIndex) : nullptr;
}

void TChangeVarType::FormShow()
{
    TBaseRBDialog::FormShow();
    m_showing = false;
    ChVar->clear();
    if (CurrentDataSet) {
        for (int i = 1; i <= CurrentDataSet->GetVariableCount(); ++i)
            ChVar->addItem(CurrentDataSet->GetVarName(i));
    }
    // Turns the 1-based index into a row and clamps it: with five variables, 3 selects row 2, 0
    // selects row 0 and 9 selects row 4. An empty list gives -1, which means no selection.
    ChVar->setCurrentIndex(std::min(std::max(m_varIndex - 1, 0), ChVar->count() - 1));
    const TVexVariable *v = Variable();
    BasicVarType->SetItemIndex(v ? v->GetVarType() - 1 : -1);
    m_openTypeItem = BasicVarType->ItemIndex();
    m_showing = true;
    // The handlers were muted during the fill, so they are called by hand. SetDataGrouped comes
    // second because its enabled state, taken from the variable itself, has to replace the one
    // derived from the type alone.
    BasicVarTypeClick();
    SetDataGrouped();
}

void TChangeVarType::SetDataGrouped()
{
    const TVexVariable *v = Variable();
    if (!v)
        return;
    const TDataGroupedState state = DataGroupedFor(*v);
    {
        // Blocked so that the toggle does not run DataGroupedClick before the enabled state below
        // is set. The call at the end of the method does it instead, also when the tick did not
        // change and no signal would come.
        const QSignalBlocker block(DataGrouped);
        DataGrouped->setChecked(state.Checked);
    }
    DataGrouped->setEnabled(state.Enabled);
    if (const auto *lunar = dynamic_cast<const TVexLunar *>(v))
        TZEdit->setText(ZoneHoursText(lunar->GetTimeZone()));
    DataGroupedClick();
}

void TChangeVarType::ChVarChange()
{
    // Moved first, because Variable() and the handlers that use it look the variable up through
    // this index.
    m_varIndex = ChVar->currentIndex() + 1;
    if (const TVexVariable *v = Variable())
        BasicVarType->SetItemIndex(v->GetVarType() - 1);
    // The new type is compared with the chosen variable's own type, not with
    // that of the variable the dialog opened on.
    m_openTypeItem = BasicVarType->ItemIndex();
    SetDataGrouped();
}

void TChangeVarType::BasicVarTypeClick()
{
    const int type = BasicVarType->ItemIndex() + 1;
    DataGrouped->setEnabled(TypeAllowsGrouping(type));
    const bool lunar = TypeUsesTimeZone(type);
    TZEdit->setEnabled(lunar);
    TZButton->setEnabled(lunar);
    TZLabel->setEnabled(lunar);
    // Comes after the grouping box is enabled or disabled, since the width state depends on that
    // as well as on the tick.
    DataGroupedClick();
}

void TChangeVarType::DataGroupedClick()
{
    const TVexVariable *v = Variable();
    if (!v)
        return;
    const TGroupWidthState state = GroupWidthFor(*v, DataGrouped->isChecked(), DataGrouped->isEnabled());
    // The minimum goes first because the spin box clamps a value to its current range. Going from
    // a minimum of 5 to a state with minimum and value 0, the reverse order would leave 5 showing.
    // A width the user typed is overwritten.
    GrpWidth->setMinimum(state.Minimum);
    GrpWidth->setValue(state.Value);
    GrpWidth->setEnabled(state.Enabled);
    GroupsLabel->setEnabled(state.Enabled);
}

void TChangeVarType::TZEditClickBtn()
{
    if (const std::optional<int> minutes = ChooseZone())
        TZEdit->setText(ZoneHoursText(*minutes));
}

// Changed is relative to m_openTypeItem, which FormShow and ChVarChange set to the type of the
// selected variable. Item 2 returns type 3; with no item selected the result is 0.
int TChangeVarType::GetNewType(bool &Changed) const
{
    const int item = BasicVarType->ItemIndex();
    Changed = item != m_openTypeItem;
    return item + 1;
}

// Reports the tick alone, which can remain set while the box is disabled.
bool TChangeVarType::Grouped() const
{
    return DataGrouped->isChecked();
}

bool TChangeVarType::CreateNewVariable() const
{
    return CreateNew->isChecked();
}

double TChangeVarType::GroupWidth() const
{
    return GrpWidth->value();
}

// Converts the field's text at the time of the call, whatever type is chosen and even while the
// field is disabled.
int TChangeVarType::TimeZoneMinutes() const
{
    return ZoneHoursToMinutes(TZEdit->text());
}
