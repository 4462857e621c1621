/*
 * Lets the user pick one of six tests, pairwise or multisample calculation, and the options of the
 * chi-squared test. The choices live in m_choices: a handler writes a change there, and after a
 * change of test or calculation type ShowChoices copies the result back and greys what does not
 * apply. Handlers do nothing while the dialog loads or while m_showingChoices is set. FormShow
 * therefore reads the restored controls as a whole and opens m_choices with them.
 */
#include "dialogs/PairTestDialog.h"

#include "dialogs/OptionControls.h"
#include "dialogs/RadioGroup.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace OptionControls;

TPairTestDialog::TPairTestDialog(QWidget *parent)
    : TBaseNewSelDialog(parent)
{
    setObjectName(QStringLiteral("PairTestDialog"));
    setWindowTitle(tr("Multisample Tests"));
    SetHelpContext(MainPage(), MainPageHelp);
    SetHelpContext(OptPage(), OptPageHelp);

    auto *main = new QVBoxLayout(MainPage());
    auto *tests = new QGroupBox(tr("Choose test type"), MainPage());
    tests->setObjectName(QStringLiteral("TestGroup"));
    auto *testLayout = new QVBoxLayout(tests);
    FTest = MakeRadio(tests, "FTest", tr("Watson-Williams &F-Test"), true, 207000);
    ChiSq = MakeRadio(tests, "ChiSq", tr("&Chi-Squared Test"), false, 208000);
    MWWTest = MakeRadio(tests, "MWWTest", tr("&Mardia-Watson-Wheeler Test"), false, 209000);
    WatsonU2 = MakeRadio(tests, "WatsonU2", tr("Watson &U²"), false, 211000);
    Hotellings = MakeRadio(tests, "Hotellings", tr("&Hotelling's Paired"), false, 211000);
    Moores = MakeRadio(tests, "Moores", tr("&Moore's Paired"), false, 211000);
    // TestButtons reads the six members, so all of them must have been created by now.
    for (QRadioButton *button : TestButtons())
        testLayout->addWidget(button);
    TestType = new TRadioGroup(tr("Calculate tests as:"), {tr("&Pairwise"), tr("Mul&tisample")}, 1, MainPage());
    TestType->setObjectName(QStringLiteral("TestType"));
    TestType->SetItemIndex(TPairTestChoices::PairwiseIndex);
    SetHelpContext(TestType, 210000);
    main->addWidget(tests);
    main->addWidget(TestType);
    main->addStretch(1);

    auto *opt = new QVBoxLayout(OptPage());
    auto *chiOptions = new QGroupBox(tr("Chi-squared options"), OptPage());
    chiOptions->setObjectName(QStringLiteral("ChiOptions"));
    auto *chiLayout = new QGridLayout(chiOptions);
    CWidth = new QDoubleSpinBox(chiOptions);
    CWidth->setObjectName(QStringLiteral("CWidth"));
    CWidth->setRange(1, 90);
    CWidth->setDecimals(1);
    CWidth->setSingleStep(0.5);
    CWidth->setValue(10);
    SetHelpContext(CWidth, 205000);
    CWidthLabel = new QLabel(tr("&Class Width (degrees)"), chiOptions);
    CWidthLabel->setObjectName(QStringLiteral("CWidthLabel"));
    // The buddy link makes the label's Alt+C shortcut move the focus to the spin box.
    CWidthLabel->setBuddy(CWidth);
    DropZero = MakeCheck(chiOptions, "DropZero", tr("&Drop Classes with 0 Observations"), false, 206000);
    chiLayout->addWidget(CWidthLabel, 0, 0);
    chiLayout->addWidget(CWidth, 0, 1);
    chiLayout->addWidget(DropZero, 1, 0, 1, 2);
    opt->addWidget(chiOptions);
    opt->addStretch(1);

    // The casts give the buttons and the check box one common type, without which the braced list
    // could not be looped over.
    for (QObject *control : {static_cast<QObject *>(FTest), static_cast<QObject *>(ChiSq),
                             static_cast<QObject *>(DropZero), static_cast<QObject *>(MWWTest),
                             static_cast<QObject *>(WatsonU2), static_cast<QObject *>(Hotellings),
                             static_cast<QObject *>(Moores)})
        FormStorage().AddProperty(control, "checked");
    FormStorage().AddProperty(TestType, "itemIndex", QStringLiteral("ItemIndex"));
    FormStorage().AddProperty(CWidth, "value", QStringLiteral("FloatValue"));

    const auto buttons = TestButtons();
    // The position in TestButtons is used as the Test value, so i is captured by copy for each
    // button.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        connect(buttons[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            // Switching tests raises two signals, one from the button going off and one from the
            // button going on; only the second names the new choice.
            if (checked)
                FTestClick(TPairTestOptions::Test(i));
        });
    connect(TestType, &TRadioGroup::ItemIndexChanged, this, [this](int index) {
        if (Loading() || m_showingChoices)
            return;
        m_choices.SetTestType(index);
        ShowChoices();
    });
    connect(CWidth, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!Loading() && !m_showingChoices)
            m_choices.SetCWidth(value);
    });
    connect(DropZero, &QCheckBox::toggled, this, [this](bool checked) {
        if (!Loading() && !m_showingChoices)
            m_choices.SetDropZero(checked);
    });
    initialize();
}

// The order is part of the contract: position i stands for TPairTestOptions::Test(i) in the
// handlers, in ReadControls and in ShowChoices. A new test must take the same place here and in
// the enumeration.
std::array<QRadioButton *, 6> TPairTestDialog::TestButtons() const
{
    return {FTest, ChiSq, MWWTest, WatsonU2, Hotellings, Moores};
}

void TPairTestDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    Model().SetMinSelected(2);
    // Raw data only.
    Model().FixRawMode();
    // The two model calls above do not touch the controls, so the page is refreshed here.
    ShowModel();
    m_choices.Open(ReadControls(), Model().DataSet());
    ShowChoices();
}

TPairTestOptions TPairTestDialog::ReadControls() const
{
    TPairTestOptions o;
    const auto buttons = TestButtons();
    // If no button is checked, Chosen keeps the default of TPairTestOptions.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            o.Chosen = TPairTestOptions::Test(i);
    // A negative index, such as -1, is raised to 0.
    o.TestType = std::max(TestType->ItemIndex(), 0);
    o.CWidth = CWidth->value();
    o.DropZero = DropZero->isChecked();
    return o;
}

// Reached only for the button that has just been checked. Changes made while loading are skipped
// here and picked up later by ReadControls.
void TPairTestDialog::FTestClick(TPairTestOptions::Test chosen)
{
    if (Loading() || m_showingChoices)
        return;
    m_choices.ChooseTest(chosen);
    ShowChoices();
}

void TPairTestDialog::ShowChoices()
{
    // The setters below raise the same signals as the user. Without this flag they would write to
    // m_choices in the middle of showing it and call ShowChoices again.
    m_showingChoices = true;
    const TPairTestOptions &o = m_choices.Options();
    // Checking one button is enough, as the shared parent makes the six exclusive and Qt unchecks
    // the previous one.
    TestButtons()[std::size_t(o.Chosen)]->setChecked(true);
    TestType->SetItemIndex(o.TestType);
    TestType->setEnabled(m_choices.TestTypeEnabled());
    // With the range 1 to 90 and one decimal, 120 becomes 90 and 12.34 becomes 12.3. The spin
    // box's own handler is silent here, so the adjusted value has to be written back explicitly.
    CWidth->setValue(o.CWidth);
    // A width outside the control's range or finer than its decimals is
    // taken as the control shows it.
    m_choices.SetCWidth(CWidth->value());
    // The label is enabled along with its spin box, so that both look grey when the chosen test
    // does not use the chi-squared options.
    CWidth->setEnabled(m_choices.ChiOptionsEnabled());
    CWidthLabel->setEnabled(m_choices.ChiOptionsEnabled());
    DropZero->setEnabled(m_choices.ChiOptionsEnabled());
    m_showingChoices = false;
}
