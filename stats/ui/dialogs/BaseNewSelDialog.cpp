/*
 * Builds the variable-selection pages in code and keeps their controls in step with a
 * TVarSelectionModel. A user action goes through Act into the model, and ShowModel then rewrites
 * the "Select" page from the model's state. Two flags stop feedback: m_loading blocks actions
 * until FormShow, and m_showing blocks the signals that ShowModel itself raises. FormShow passes
 * the restored data type to the model, sets SelDialogHandle and connects to the filter notifier;
 * FormClose and the destructor undo the last two. The descendants' FormShow runs this one first
 * and adjusts the model afterwards.
 */
#include "dialogs/BaseNewSelDialog.h"

#include "dataset/DataSetNotifier.h"
#include "dialogs/CheckListBox.h"
#include "dialogs/RadioGroup.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Set in FormShow and cleared in FormClose or the destructor, so it never refers to a dialog that
// has not been shown. It does not own the dialog, and a dialog shown later takes the handle over.
TBaseNewSelDialog *SelDialogHandle = nullptr;

namespace {

// One action shared by all these dialogs. QPointer turns null when the action is destroyed, which
// is why the filter button tests it before triggering.
QPointer<QAction> FilterAction;

inline const QString ItemIndexName = QStringLiteral("ItemIndex");

} // namespace

void SetHelpContext(QWidget *control, int context)
{
    control->setProperty(HelpContextProperty, context);
}

void TBaseNewSelDialog::SetFilterAction(QAction *action)
{
    FilterAction = action;
}

TBaseNewSelDialog::TBaseNewSelDialog(QWidget *parent)
    : TBaseNewSelDialog(std::make_unique<TVarSelectionModel>(), parent)
{
}

// The model must be in place before the controls are connected, because the handlers use m_model.
// BuildControls sets the start values before ConnectControls runs, so those settings reach no
// handler.
TBaseNewSelDialog::TBaseNewSelDialog(std::unique_ptr<TVarSelectionModel> model, QWidget *parent)
    : TBaseDialog(parent)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("BaseNewSelDialog"));
    BuildControls();
    ConnectControls();
    FormStorage().AddProperty(m_selType, "itemIndex", ItemIndexName);
}

TBaseNewSelDialog::~TBaseNewSelDialog()
{
    // FormClose may not have run. QObject would cut the connection only in its own destructor,
    // when the members that the handler uses are already gone.
    QObject::disconnect(m_filterConnection);
    // Another dialog may have taken the handle over since, and its entry must stay.
    if (SelDialogHandle == this)
        SelDialogHandle = nullptr;
}

void TBaseNewSelDialog::BuildControls()
{
    auto *layout = new QVBoxLayout(this);

    m_pager = new QTabWidget(this);
    m_pager->setObjectName(QStringLiteral("AdvOfficePager1"));
    m_pager->setTabPosition(QTabWidget::West);
    // Without scroll buttons the pager asks for the whole tab strip's height,
    // so every page's tab shows at the dialog's own size (with them Qt caps
    // the strip at 200 pixels and hides the last tabs behind small arrows).
    m_pager->setUsesScrollButtons(false);
    m_mainPage = new QWidget(m_pager);
    m_mainPage->setObjectName(QStringLiteral("MainPage"));
    m_optPage = new QWidget(m_pager);
    m_optPage->setObjectName(QStringLiteral("OptPage"));
    m_selectPage = new QWidget(m_pager);
    m_selectPage->setObjectName(QStringLiteral("SelectPage"));
    SetHelpContext(m_selectPage, SelectPageHelp);
    m_pager->addTab(m_mainPage, tr("Main"));
    m_pager->addTab(m_optPage, tr("Options"));
    m_pager->addTab(m_selectPage, tr("Select"));
    layout->addWidget(m_pager, 1);

    // The "Select" page.
    auto *select = new QGridLayout(m_selectPage);
    m_selType = new TRadioGroup(QString(), {tr("Raw"), tr("Frequency")}, 2, m_selectPage);
    m_selType->setObjectName(QStringLiteral("SelType"));
    m_selType->SetItemIndex(TVarSelectionModel::RawIndex);
    select->addWidget(m_selType, 0, 0, 1, 2);

    m_varGroupBox = new QGroupBox(tr("Variable"), m_selectPage);
    m_varGroupBox->setObjectName(QStringLiteral("VarGroupBox"));
    auto *vars = new QVBoxLayout(m_varGroupBox);
    m_varSelect = new TCheckListBox(m_varGroupBox);
    m_varSelect->setObjectName(QStringLiteral("VarSelect"));
    SetHelpContext(m_varSelect, 118000);
    m_freqLab = new QLabel(tr("Frequency"), m_varGroupBox);
    m_freqLab->setObjectName(QStringLiteral("FreqLab"));
    m_freqSelect = new TCheckListBox(m_varGroupBox);
    m_freqSelect->setObjectName(QStringLiteral("FreqSelect"));
    // The stretch factors share the spare height 2 to 1 between the two lists. When ShowModel
    // hides the frequency list and its label, the layout skips them and the variable list gets all
    // of it.
    vars->addWidget(m_varSelect, 2);
    vars->addWidget(m_freqLab);
    vars->addWidget(m_freqSelect, 1);
    // Spans rows 1 and 2, so the variable lists stand beside both the subgrouping box and the
    // filter button below it.
    select->addWidget(m_varGroupBox, 1, 0, 2, 1);

    m_groupBoxGrouping = new QGroupBox(tr("Subgrouping"), m_selectPage);
    m_groupBoxGrouping->setObjectName(QStringLiteral("GroupBoxGrouping"));
    auto *grouping = new QVBoxLayout(m_groupBoxGrouping);
    m_noGrouping = new QRadioButton(tr("N&one"), m_groupBoxGrouping);
    m_noGrouping->setObjectName(QStringLiteral("NoGrouping"));
    // Both radio buttons have the same parent, so Qt makes them exclusive: checking one unchecks
    // the other.
    m_noGrouping->setChecked(true);
    SetHelpContext(m_noGrouping, 119000);
    m_grouping = new QRadioButton(tr("&Use variable:"), m_groupBoxGrouping);
    m_grouping->setObjectName(QStringLiteral("Grouping"));
    SetHelpContext(m_grouping, 120000);
    m_groupVar = new QComboBox(m_groupBoxGrouping);
    m_groupVar->setObjectName(QStringLiteral("GroupVar"));
    SetHelpContext(m_groupVar, 121000);
    m_summType = new TRadioGroup(tr("Summarize Dates As"),
                                 {tr("&No Summary"), tr("&Day of the Week"), tr("&Month of the Year"),
                                  tr("&Week of Year (numeric)"), tr("Day of &Year (numeric)")},
                                 1, m_groupBoxGrouping);
    m_summType->setObjectName(QStringLiteral("SummType"));
    m_summType->SetItemIndex(0);
    SetHelpContext(m_summType, 122000);
    grouping->addWidget(m_noGrouping);
    grouping->addWidget(m_grouping);
    grouping->addWidget(m_groupVar);
    grouping->addWidget(m_summType);
    grouping->addStretch(1);
    select->addWidget(m_groupBoxGrouping, 1, 1);

    // Created without a caption; FilterButtonClick fills it in from the model, first in
    // FormCreate.
    m_filterButton = new QPushButton(m_selectPage);
    m_filterButton->setObjectName(QStringLiteral("FilterButton"));
    select->addWidget(m_filterButton, 2, 1);

    // The variable list's pop-up menu.
    m_selectAll = new QAction(tr("Select All"), m_varSelect);
    m_selectAll->setObjectName(QStringLiteral("SelectAll1"));
    m_deselectAll = new QAction(tr("Deselect All"), m_varSelect);
    m_deselectAll->setObjectName(QStringLiteral("DeselectAll1"));
    // With this policy Qt builds the pop-up menu from the actions added to the widget, so no menu
    // object is needed.
    m_varSelect->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_varSelect->addAction(m_selectAll);
    m_varSelect->addAction(m_deselectAll);

    // Panel1 with the buttons.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *buttons = new QHBoxLayout(panel);
    buttons->addStretch(1);
    m_ok = new QPushButton(tr("OK"), panel);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), panel);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_help = new QPushButton(tr("&Help"), panel);
    m_help->setObjectName(QStringLiteral("HelpBtn"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    layout->addWidget(panel);
}

// Controls to model: every user action goes to the model, then ShowModel.
void TBaseNewSelDialog::ConnectControls()
{
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectCommand(m_help, &QPushButton::clicked, this, [this] { HelpBtnClick(); });

    // Control changes go to the model, and the model's state comes back.
    connect(m_selType, &TRadioGroup::ItemIndexChanged, this,
            [this](int index) { Act([&] { m_model->SetSelType(index); }); });
    connect(m_varSelect, &TCheckListBox::CheckClicked, this,
            [this](int i, bool checked) { Act([&] { m_model->SetVarChecked(i, checked); }); });
    connect(m_freqSelect, &TCheckListBox::CheckClicked, this,
            [this](int i, bool checked) { Act([&] { m_model->SetFreqChecked(i, checked); }); });
    // Connecting this one button is enough: choosing "None" unchecks it, which arrives here as
    // toggled(false).
    connect(m_grouping, &QRadioButton::toggled, this,
            [this](bool checked) { Act([&] { m_model->SetGrouping(checked); }); });
    connect(m_groupVar, &QComboBox::currentIndexChanged, this,
            [this](int index) { Act([&] { m_model->SetGroupVarIndex(index); }); });
    connect(m_summType, &TRadioGroup::ItemIndexChanged, this,
            [this](int index) { Act([&] { m_model->SetSummType(index); }); });
    connect(m_selectAll, &QAction::triggered, this, [this] { Act([&] { m_model->SelectAll(); }); });
    connect(m_deselectAll, &QAction::triggered, this, [this] { Act([&] { m_model->DeselectAll(); }); });
    ConnectCommand(m_filterButton, &QPushButton::clicked, this, [this] {
        // The command is triggered first, so that the caption read afterwards can reflect a filter
        // it has changed. Without an action the click only refreshes the caption.
        if (FilterAction)
            FilterAction->trigger();
        FilterButtonClick();
    });
}

void TBaseNewSelDialog::FormCreate()
{
    TBaseDialog::FormCreate();
    // The default minimum is one variable. A dialog that needs more raises it in its own FormShow,
    // as the correlation and multisample dialogs do with 2.
    m_model->SetMinSelected(1);
    m_pager->setCurrentWidget(m_mainPage);
    FilterButtonClick();
}

// Control changes made before this point were ignored because m_loading was still true, so the
// model has to be given the restored data type explicitly. Descendants must do the same for their
// own controls after calling this.
void TBaseNewSelDialog::FormShow()
{
    TBaseDialog::FormShow();
    // The stored "Raw"/"Frequency" choice has been read back into the control.
    m_model->SetSelType(m_selType->ItemIndex());
    m_model->Show();
    // Opens the way for Act. Nothing sets the flag back, so it stays false when the dialog is
    // shown again.
    m_loading = false;
    ShowModel();
    FilterButtonClick();
    SelDialogHandle = this;
    // Drops the connection of an earlier show, so that one filter change does not run the handler
    // twice. On the first show there is nothing to drop and the call has no effect.
    QObject::disconnect(m_filterConnection);
    m_filterConnection = connect(&DataSetNotifier(), &TDataSetNotifier::WM_FILTERCHANGED, this,
                                 [this] { WMFilterChanged(); });
}

bool TBaseNewSelDialog::FormCloseQuery()
{
    TBaseDialog::FormCloseQuery();
    // The model gets to know whether the dialog was accepted and answers with the reason for
    // staying open; an empty text lets it close.
    const QString message = m_model->CloseQuery(ModalResult() == QDialog::Accepted);
    if (message.isEmpty())
        return true;
    // Brings up the page where the selection can be corrected before the message appears over it.
    m_pager->setCurrentWidget(m_selectPage);
    ShowInfoMessage(message);
    return false;
}

void TBaseNewSelDialog::FormClose()
{
    TBaseDialog::FormClose();
    QObject::disconnect(m_filterConnection);
    // The handle is left alone if another dialog has set it in the meantime.
    if (SelDialogHandle == this)
        SelDialogHandle = nullptr;
    m_model->Close(ModalResult() == QDialog::Accepted);
}

// Calls the model directly instead of through Act, so it also works while the dialog is loading.
void TBaseNewSelDialog::FillVarList()
{
    m_model->FillVarList();
    ShowModel();
}

void TBaseNewSelDialog::UpdateGroupExclusion()
{
    m_model->UpdateGroupExclusion();
    ShowModel();
}

// Model to controls; the control signals this raises are ignored (m_showing).
void TBaseNewSelDialog::ShowModel()
{
    // A setter below can raise a signal that leads back here; the outer call is already showing
    // the state, so the inner one returns.
    if (m_showing)
        return;
    m_showing = true;
    const TVarSelectionModel &m = *m_model;
    m_selType->SetItemIndex(m.SelType());
    m_selType->setEnabled(m.SelTypeEnabled());
    m_varSelect->ShowList(m.VarSelect());
    m_freqSelect->ShowList(m.FreqSelect());
    m_freqLab->setVisible(m.FreqListShown());
    m_freqSelect->setVisible(m.FreqListShown());

    const auto &groupItems = m.GroupVarItems();
    // The counts are compared first, which keeps the index below in range: with 3 entries in the
    // box and 2 in the model, sameItems is false at once and the loop body never runs.
    bool sameItems = m_groupVar->count() == int(groupItems.size());
    for (int i = 0; sameItems && i < m_groupVar->count(); ++i)
        sameItems = m_groupVar->itemText(i) == groupItems[std::size_t(i)].Text;
    // Refilling only on a difference keeps an unchanged list as it is, since ShowModel runs after
    // every user action.
    if (!sameItems) {
        m_groupVar->clear();
        for (const TSelItem &item : groupItems)
            m_groupVar->addItem(item.Text, item.VarIndex);
    }
    // Needed after a refill too, because clear() and the first addItem move the current index by
    // themselves.
    m_groupVar->setCurrentIndex(m.GroupVarIndex());
    m_groupVar->setEnabled(m.GroupVarEnabled());
    // Both calls are needed. Qt refuses to uncheck the checked button of an exclusive pair, so
    // setChecked(false) does nothing here, and checking "None" on the next line is what makes the
    // switch.
    m_grouping->setChecked(m.Grouping());
    m_noGrouping->setChecked(!m.Grouping());
    m_grouping->setEnabled(m.GroupingEnabled());
    m_summType->SetItemIndex(m.SummType());
    m_summType->setEnabled(m.SummTypeEnabled());
    m_showing = false;
}

void TBaseNewSelDialog::HidePage(QWidget *page)
{
    // The tab is only made invisible: the page stays in the pager, its pointer remains valid and
    // the other pages keep their indexes.
    m_pager->setTabVisible(m_pager->indexOf(page), false);
}

void TBaseNewSelDialog::ShowHelp()
{
    // A page without the property yields an invalid QVariant, whose toInt() is 0, and 0 selects
    // the dialog's own Tag below.
    const int context = m_pager->currentWidget() ? m_pager->currentWidget()->property(HelpContextProperty).toInt() : 0;
    HelpService().ShowContext(context != 0 ? context : Tag());
}

void TBaseNewSelDialog::FilterButtonClick()
{
    m_filterButton->setText(m_model->FilterCaption());
}
