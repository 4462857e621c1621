/*
 * Adapts the histogram dialog to two variables: it swaps the kind buttons for four stacked ones
 * and adds a segments group, a zero filter and a second variable list. Clicks on the kinds run
 * through the base's Apply, clicks on the variables through the selection model, and clicks on the
 * segment controls through AutoSegClick, which asks SegmentRules what to enable. The segment
 * boundaries live in m_bounds and the list box just shows them; FormShow loads them from the
 * settings and FormClose saves them. Options() adds the segment fields to those of the base.
 */
#include "dialogs/Hist2Dialog.h"

#include "dialogs/CheckListBox.h"
#include "dialogs/OptionControls.h"
#include "hist/DRVHistChart.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "values/FormatSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace OptionControls;

THist2Dialog::THist2Dialog(QWidget *parent)
    : THist2Dialog(THistDialogKind::Hist2, parent)
{
    // Called here, after the delegated constructor has built the controls, and not in the
    // protected one, so that a derived dialog can add its own controls first.
    initialize();
}

// The base constructor has already built the histogram controls, so this one hides, renames or
// adds to them. The model handed up here must be a THist2SelectionModel, as both Hist2Model()
// casts rely on it.
THist2Dialog::THist2Dialog(THistDialogKind kind, QWidget *parent)
    : THistDialog(kind, std::make_unique<THist2SelectionModel>(), parent)
{
    setWindowTitle(tr("Two-Variable Histograms"));
    SetHelpContext(MainPage(), MainPageHelp);
    SetHelpContext(OptPage(), OptPageHelp);
    SetHelpContext(SelectPage(), SelectPageHelp);

    // Main page: four stacked kinds in place of the eight.
    for (QRadioButton *b : {Rose, Circ, Linear, Arrow, StackCirc, StackRose, StepCirc, StackLinear})
        b->setVisible(false);
    auto *types = qobject_cast<QGridLayout *>(TypeGroup->layout());
    // A group of its own keeps the four exclusive among themselves, apart from the base's hidden
    // eight, which stay in their own group.
    auto *group = new QButtonGroup(this);
    int row = 0;
    for (auto [target, name, caption, checked] :
         {std::tuple{&StackRose2, "StackRose2", tr("S&tacked Rose"), true},
          std::tuple{&StackCirc2, "StackCirc2", tr("Stac&ked Circular"), false},
          std::tuple{&StepCirc2, "StepCirc2", tr("Ste&pped Circular"), false},
          std::tuple{&StackLinear2, "StackLinear2", tr("Stacked Li&near"), false}}) {
        *target = MakeRadio(TypeGroup, name, caption, checked, MainPageHelp);
        group->addButton(*target);
        // The base fills columns 0 and 1 with its eight buttons, so the new ones go down column 2.
        types->addWidget(*target, row++, 2);
        connect(*target, &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                Apply([](THistChoices &c) { c.TypeClick(); });
        });
    }
    // Once bound, these buttons are read by ReadChecks and set by ShowChoices along with the
    // base's own.
    BindToggle(&THistControls::StackRose2, StackRose2);
    BindToggle(&THistControls::StackCirc2, StackCirc2);
    BindToggle(&THistControls::StepCirc2, StepCirc2);
    BindToggle(&THistControls::StackLinear2, StackLinear2);

    // Options page.
    NoStats->setText(tr("N&one"));
    SubgroupMeans->setText(tr("Se&gment means"));
    QWidget *page = OptPage();
    SegmentsGroup = new QGroupBox(tr("Segments"), page);
    SegmentsGroup->setObjectName(QStringLiteral("SegmentsGroup"));
    auto *seg = new QGridLayout(SegmentsGroup);
    QWidget *g = SegmentsGroup;
    // These three need no button group: radio buttons with the same parent exclude one another in
    // Qt.
    AutoSeg = MakeRadio(g, "AutoSeg", tr("&Automatic"), true, OptPageHelp);
    ManualSeg = MakeRadio(g, "ManualSeg", tr("Ma&nual"), false, OptPageHelp);
    UniqueSegments = MakeRadio(g, "UniqueSegments", tr("Segment for each &unique value"), false, OptPageHelp);
    LogSegments = MakeCheck(g, "LogSegments", tr("&Log scale"), false, OptPageHelp);
    NumSegs = new QSpinBox(g);
    NumSegs->setObjectName(QStringLiteral("NumSegs"));
    NumSegs->setRange(2, 1000);
    NumSegs->setValue(5);
    NumSegsLabel = new QLabel(tr("N&umber of Segments:"), g);
    NumSegsLabel->setObjectName(QStringLiteral("NumSegsLabel"));
    NumSegsLabel->setBuddy(NumSegs);
    NewBound = new QDoubleSpinBox(g);
    NewBound->setObjectName(QStringLiteral("NewBound"));
    NewBound->setDecimals(4);
    NewBound->setRange(-1e9, 1e9);
    NewBoundLabel = new QLabel(tr("&Boundary:"), g);
    NewBoundLabel->setObjectName(QStringLiteral("NewBoundLabel"));
    NewBoundLabel->setBuddy(NewBound);
    AddBound = new QPushButton(tr("&Add"), g);
    AddBound->setObjectName(QStringLiteral("AddBound"));
    RemoveBound = new QPushButton(tr("Remo&ve"), g);
    RemoveBound->setObjectName(QStringLiteral("RemoveBound"));
    SegBoundListbox = new QListWidget(g);
    SegBoundListbox->setObjectName(QStringLiteral("SegBoundListbox"));
    seg->addWidget(AutoSeg, 0, 0);
    seg->addWidget(LogSegments, 0, 1);
    seg->addWidget(NumSegsLabel, 1, 0);
    seg->addWidget(NumSegs, 1, 1);
    seg->addWidget(ManualSeg, 2, 0);
    seg->addWidget(NewBoundLabel, 3, 0);
    seg->addWidget(NewBound, 3, 1);
    seg->addWidget(AddBound, 4, 0);
    seg->addWidget(RemoveBound, 4, 1);
    seg->addWidget(SegBoundListbox, 5, 0, 1, 2);
    seg->addWidget(UniqueSegments, 6, 0, 1, 2);
    ExcludeZeros = MakeCheck(page, "ExcludeZeros", tr("E&xclude 0.0 values"), false, OptPageHelp);
    // The base ends this page with a stretch, so count() - 1 is the place just before it: with
    // three items the group goes in at 2 and the check box then at 3, and the stretch stays last.
    auto *opt = qobject_cast<QVBoxLayout *>(page->layout());
    opt->insertWidget(opt->count() - 1, SegmentsGroup);
    opt->insertWidget(opt->count() - 1, ExcludeZeros);

    // Select page: the second variable.
    auto *var2Group = new QGroupBox(tr("&Second Variable"), SelectPage());
    var2Group->setObjectName(QStringLiteral("Var2Group"));
    Var2 = new TCheckListBox(var2Group);
    Var2->setObjectName(QStringLiteral("Var2"));
    (new QVBoxLayout(var2Group))->addWidget(Var2);
    if (auto *select = qobject_cast<QGridLayout *>(SelectPage()->layout()))
        select->addWidget(var2Group, 1, 2, 2, 1);

    // The boundaries are not registered here; FormShow and FormClose read and write them as one
    // text.
    TFormStorage &s = FormStorage();
    s.AddProperty(ExcludeZeros, "checked");
    s.AddProperty(NumSegs, "value");
    s.AddProperty(LogSegments, "checked");
    s.AddProperty(AutoSeg, "checked");
    s.AddProperty(ManualSeg, "checked");
    s.AddProperty(UniqueSegments, "checked");

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{AutoSeg, ManualSeg, UniqueSegments,
                                                                      LogSegments})
        connect(b, &QAbstractButton::toggled, this, [this] { AutoSegClick(); });
    connect(AddBound, &QPushButton::clicked, this, [this] { AddBoundClick(); });
    connect(RemoveBound, &QPushButton::clicked, this, [this] { RemoveBoundClick(); });
    connect(SegBoundListbox, &QListWidget::currentRowChanged, this, [this] { AutoSegClick(); });
    connect(Var2, &TCheckListBox::CheckClicked, this, [this](int i, bool checked) {
        Act([&] { Hist2Model().SetVar2Checked(i, checked); });
        ShowVar2();
    });
    // After the base's handling of the click.
    connect(VarSelect(), &TCheckListBox::CheckClicked, this, [this] {
        Act([&] { Hist2Model().VarSelectChanged(); });
        ShowVar2();
    });
}

THist2SelectionModel &THist2Dialog::Hist2Model()
{
    return static_cast<THist2SelectionModel &>(Model());
}

const THist2SelectionModel &THist2Dialog::Hist2Model() const
{
    return static_cast<const THist2SelectionModel &>(Model());
}

void THist2Dialog::FormShow()
{
    THistDialog::FormShow();
    if (const auto *hist = dynamic_cast<const TDRVHistChart *>(Chart())) {
        ExcludeZeros->setChecked(hist->ExcludeZeros());
        NumSegs->setEnabled(false);
        NumSegsLabel->setEnabled(false);
    }
    // These flags live in the choices, so the buttons change when RunShowRules below shows them.
    THistControls &c = MutableChoices().Controls();
    c.StackCirc2.Enabled = c.StackRose2.Enabled = c.StepCirc2.Enabled = true;
    ShowModel();
    ShowVar2();
    const TDRVIniFile *store = AppSettings();
    // Without a store the text is empty, the same as when nothing was saved under SegBoundsName.
    m_bounds = TSegmentBounds::FromStoredText(
        store ? store->ReadString(FormStorage().Section(), SegBoundsName, QString()) : QString());
    ShowBounds();
    RemoveBound->setEnabled(false);
    RunShowRules();
    // Runs last, since it sets the enabled state of the segment controls anew, NumSegs included,
    // from the checked buttons and the edit mode.
    AutoSegClick();
}

void THist2Dialog::FormClose()
{
    THistDialog::FormClose();
    // Boundaries are kept only after the dialog is accepted; after Cancel the next FormShow reads
    // the old text again.
    if (ModalResult() == QDialog::Accepted)
        if (TDRVIniFile *store = AppSettings())
            store->WriteString(FormStorage().Section(), SegBoundsName, m_bounds.StoredText());
}

void THist2Dialog::GroupOptClick()
{
    THistDialog::GroupOptClick();
    if (Loading())
        return;
    Hist2Model().Hist2GroupOptClick();
    ShowModel();
    ShowVar2();
}

void THist2Dialog::ShowVar2()
{
    Var2->ShowList(Hist2Model().Var2());
}

// Rebuilt in full from m_bounds, so row numbers match its entries; RemoveBoundClick depends on
// that.
void THist2Dialog::ShowBounds()
{
    SegBoundListbox->clear();
    SegBoundListbox->addItems(m_bounds.Texts(FormatSettings::System()));
}

void THist2Dialog::AutoSegClick()
{
    if (Loading())
        return;
    // currentRow() is -1 with nothing selected, which SegmentRules gets as false.
    const TSegmentControls s = SegmentRules(EditMode(), AutoSeg->isChecked(), ManualSeg->isChecked(),
                                            LogSegments->isChecked(), SegBoundListbox->currentRow() >= 0);
    SegmentsGroup->setEnabled(s.GroupEnabled);
    NumSegs->setEnabled(s.NumSegsEnabled);
    NumSegsLabel->setEnabled(s.NumSegsEnabled);
    LogSegments->setEnabled(s.LogSegmentsEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{NewBound, NewBoundLabel, AddBound, SegBoundListbox})
        w->setEnabled(s.BoundsEnabled);
    RemoveBound->setEnabled(s.RemoveBoundEnabled);
}

void THist2Dialog::AddBoundClick()
{
    m_bounds.Add(NewBound->value());
    ShowBounds();
}

void THist2Dialog::RemoveBoundClick()
{
    const int row = SegBoundListbox->currentRow();
    if (row < 0)
        return;
    m_bounds.Remove(row);
    ShowBounds();
    // Rebuilding the list drops the selection, so the Remove button must be worked out again.
    AutoSegClick();
}

void THist2Dialog::ReadHist2Options(THist2GraphOptions &o) const
{
    // The qualified call matters: a plain Options() would find this class's own, which calls back
    // here without end.
    static_cast<THistGraphOptions &>(o) = THistDialog::Options();
    o.FirstVariable = Hist2Model().FirstVariable();
    o.SecondVariable = Hist2Model().SecondVariable();
    // Manual is tested first, then Unique; Automatic covers the rest, so AutoSeg itself is not
    // read.
    o.SegMode = ManualSeg->isChecked() ? TSegmentMode::Manual
        : UniqueSegments->isChecked()  ? TSegmentMode::Unique
                                       : TSegmentMode::Automatic;
    o.LogSegments = LogSegments->isChecked();
    o.NumSegs = NumSegs->value();
    o.Bounds = m_bounds.Values();
    o.ExcludeZeros = ExcludeZeros->isChecked();
}

THist2GraphOptions THist2Dialog::Options() const
{
    THist2GraphOptions o;
    ReadHist2Options(o);
    return o;
}
