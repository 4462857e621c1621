/*
 * Implements the preferences dialog with its pages for general options, warnings, compass
 * abbreviations and lunar phases. The constructor builds the pages, FormCreate fills the combo
 * boxes, and FormShow loads the stored values and remembers the theme in force. A new theme is
 * applied at once as a preview; the other values wait until the dialog closes. FormCloseQuery
 * checks the compass abbreviations, then FormClose stores everything on acceptance or puts the old
 * theme back.
 */
#include "prefs/VexPreferencesDialog.h"

#include "frame/VexFrame.h"
#include "prefs/AppTheme.h"

#include "base/ProgramStrings.h"
#include "base/SystemVocabulary.h"
#include "cycles/CompassPoints.h"
#include "cycles/LunarPhase.h"
#include "cycles/TimeZoneList.h"
#include "dialogs/CheckListBox.h"
#include "filechoice/RecentFileList.h"
#include "interaction/MessageDialogs.h"
#include "prefs/AppStyler.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace PreferencesTexts {
const QString Caption = QStringLiteral("Program Preferences");
const QString WarningsIntro = QStringLiteral(
    "By default Vexlor displays warning messages during various operations. Experienced users may wish to "
    "skip these warnings by unchecking the appropriate boxes below.");
// Entry 0 belongs to phase 1, in the order of the rows in LunarGrid; ResetLunarButtonClick copies
// the texts by row number.
const QStringList EnglishLunarLabels = {
    QStringLiteral("New"),  QStringLiteral("Waxing crescent"), QStringLiteral("1st quarter"),
    QStringLiteral("Waxing gibbous"), QStringLiteral("Full"), QStringLiteral("Waning gibbous"),
    QStringLiteral("3rd quarter"), QStringLiteral("Waning crescent"),
};
} // namespace PreferencesTexts

namespace {


constexpr int MaxRecentFiles = 20;
// Must agree with the text "7" that FormShow gives as the default when no number is stored.
constexpr int DefaultRecentFiles = 7;

// The preferences have no variable lists: the selection model shows nothing
// and never touches the data set.
class TNoSelectionModel : public TVarSelectionModel
{
public:
    void Show() override {}
    QString CloseQuery(bool) override { return {}; }
    void Close(bool) override {}
};

// Makes a two-column grid without rows; FormShow sets the row count once it knows the number of
// entries.
QTableWidget *MakeGrid(QWidget *parent, const char *name, const QString &first, const QString &second)
{
    auto *grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels({first, second});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setVisible(false);
    return grid;
}

// The row must already exist, so the row count has to be set first. The grid takes ownership of
// the items and deletes those it held before.
void SetGridRow(QTableWidget *grid, int row, const QString &fixed, const QString &edited)
{
    auto *name = new QTableWidgetItem(fixed);
    // Only the second column can be edited; the first names what the row stands for.
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, 0, name);
    grid->setItem(row, 1, new QTableWidgetItem(edited));
}

QStringList GridColumn(const QTableWidget *grid, int column)
{
    QStringList values;
    // A cell without an item gives an empty string instead of being left out, so position in the
    // list always equals the row number.
    for (int row = 0; row < grid->rowCount(); ++row)
        values << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return values;
}

// Help contexts of the dialog and of its pages.
constexpr int PreferencesHelp = 30700;
constexpr int PreferencesGeneralHelp = 30701;
constexpr int PreferencesWarningsHelp = 30702;
constexpr int PreferencesCompassHelp = 30703;
constexpr int PreferencesLunarHelp = 30704;

} // namespace

TVexPreferences::TVexPreferences(TVexFrame *frame, QWidget *parent)
    : TBaseNewSelDialog(std::make_unique<TNoSelectionModel>(), parent ? parent : frame)
    , m_frame(frame)
{
    setObjectName(SettingsNames::PreferencesSection);
    setWindowTitle(PreferencesTexts::Caption);
    // The base dialog's own pages are for choosing variables, which the preferences do not need.
    HidePage(MainPage());
    HidePage(OptPage());
    HidePage(SelectPage());
    BuildGeneralPage();
    BuildWarningsPage();
    BuildCompassPage();
    BuildLunarPage();
    SetTag(PreferencesHelp);
    SetHelpContext(GeneralPage, PreferencesGeneralHelp);
    SetHelpContext(WarningsPage, PreferencesWarningsHelp);
    SetHelpContext(CompassPage, PreferencesCompassHelp);
    SetHelpContext(LunarPage, PreferencesLunarHelp);

    // Only these simple controls go through the form storage. The recent-file count, the time zone
    // id, the warnings and the two grids are read in FormShow and written in FormClose.
    FormStorage().AddProperty(AutoRestore, "checked");
    FormStorage().AddProperty(CreateBAKFiles, "checked");
    FormStorage().AddProperty(GroupVer1, "checked");
    FormStorage().AddProperty(GridDataEditor, "checked");
    FormStorage().AddProperty(GridResWin, "checked");
    FormStorage().AddProperty(ThemeCombo, "currentIndex", QStringLiteral("ItemIndex"));
    FormStorage().AddProperty(TimeZoneCombo, "currentIndex", QStringLiteral("ItemIndex"));

    // activated: the user's choice only, not the stored index read back.
    connect(ThemeCombo, &QComboBox::activated, this, [this] { ThemeComboChange(); });
    connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    connect(ResetLunarButton, &QPushButton::clicked, this, [this] { ResetLunarButtonClick(); });
    connect(DisableAllBtn, &QPushButton::clicked, this, [this] { DisableAllBtnClick(); });
    connect(EnableAllBtn, &QPushButton::clicked, this, [this] { EnableAllBtnClick(); });
    // Clicks are recorded in m_warnings at once, because FormClose stores that list and does not
    // look at the check list box.
    connect(OptWarnings, &TCheckListBox::CheckClicked, this,
            [this](int i, bool checked) { m_warnings.SetChecked(i, checked); });
    // From here on SetAppTheme takes the theme colour from the style instead of keeping the stored
    // one, which the preview in ThemeComboChange depends on.
    VexPreferences = this;
    initialize();
}

TVexPreferences::~TVexPreferences()
{
    // Clears the pointer only if it still means this dialog, so that a later dialog which has
    // replaced it stays registered.
    if (VexPreferences == this)
        VexPreferences = nullptr;
}

void TVexPreferences::BuildGeneralPage()
{
    GeneralPage = new QWidget(Pager());
    GeneralPage->setObjectName(QStringLiteral("GeneralPage"));
    auto *layout = new QVBoxLayout(GeneralPage);
    auto *form = new QFormLayout;
    RecentFiles = new QSpinBox(GeneralPage);
    RecentFiles->setObjectName(QStringLiteral("RecentFiles"));
    // The range also limits values set by code: a stored 25 would appear as 20. Zero is allowed.
    RecentFiles->setRange(0, MaxRecentFiles);
    RecentFiles->setValue(DefaultRecentFiles);
    auto *recentLabel = new QLabel(tr("&Entries on recent file list"), GeneralPage);
    recentLabel->setBuddy(RecentFiles);
    form->addRow(recentLabel, RecentFiles);
    layout->addLayout(form);

    // The state passed here is only the starting value; the form storage has these boxes
    // registered and can replace it.
    const auto check = [this](const char *name, const QString &text, bool on) {
        auto *box = new QCheckBox(text, GeneralPage);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        return box;
    };
    AutoRestore = check("AutoRestore", tr("Automatically &save && restore desktop"), false);
    CreateBAKFiles = check("CreateBAKFiles", tr("Create &backup data files (.~ve && .~vd)"), true);
    GroupVer1 = check("GroupVer1", tr("Con&vert Vexlor Version 1 files to subgrouped data."), false);
    layout->addWidget(AutoRestore);
    layout->addWidget(CreateBAKFiles);
    layout->addWidget(GroupVer1);

    auto *grid = new QGroupBox(tr("Display grid in:"), GeneralPage);
    auto *gridLayout = new QVBoxLayout(grid);
    GridDataEditor = check("GridDataEditor", tr("&Data editor"), true);
    GridResWin = check("GridResWin", tr("Result &notebook"), false);
    gridLayout->addWidget(GridDataEditor);
    gridLayout->addWidget(GridResWin);
    layout->addWidget(grid);

    auto *themeRow = new QFormLayout;
    ThemeCombo = new QComboBox(GeneralPage);
    ThemeCombo->setObjectName(QStringLiteral("ThemeCombo"));
    auto *themeLabel = new QLabel(tr("&Theme:"), GeneralPage);
    themeLabel->setBuddy(ThemeCombo);
    themeRow->addRow(themeLabel, ThemeCombo);
    layout->addLayout(themeRow);
    layout->addStretch(1);
    // The four pages are inserted at places 0 to 3 in the order they are built, which puts them
    // ahead of the base dialog's pages.
    Pager()->insertTab(0, GeneralPage, tr("General"));
}

void TVexPreferences::BuildWarningsPage()
{
    WarningsPage = new QWidget(Pager());
    WarningsPage->setObjectName(QStringLiteral("WarningsPage"));
    auto *layout = new QVBoxLayout(WarningsPage);
    auto *intro = new QLabel(PreferencesTexts::WarningsIntro, WarningsPage);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // The list stays empty until FormShow hands it the warnings.
    OptWarnings = new TCheckListBox(WarningsPage);
    OptWarnings->setObjectName(QStringLiteral("OptWarnings"));
    layout->addWidget(OptWarnings, 1);
    auto *buttons = new QHBoxLayout;
    DisableAllBtn = new QPushButton(tr("&Disable All"), WarningsPage);
    DisableAllBtn->setObjectName(QStringLiteral("DisableAllBtn"));
    EnableAllBtn = new QPushButton(tr("&Enable All"), WarningsPage);
    EnableAllBtn->setObjectName(QStringLiteral("EnableAllBtn"));
    buttons->addWidget(DisableAllBtn);
    buttons->addWidget(EnableAllBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    Pager()->insertTab(1, WarningsPage, tr("Warnings"));
}

void TVexPreferences::BuildCompassPage()
{
    CompassPage = new QWidget(Pager());
    CompassPage->setObjectName(QStringLiteral("CompassPage"));
    auto *layout = new QVBoxLayout(CompassPage);
    layout->addWidget(new QLabel(tr("Customize compass abbreviations:"), CompassPage));
    // Rows follow in FormShow, one for each compass point.
    CompassGrid = MakeGrid(CompassPage, "CompassGrid", tr("Point"), tr("Abbreviation"));
    layout->addWidget(CompassGrid, 1);
    ResetButton = new QPushButton(tr("Reset to English"), CompassPage);
    ResetButton->setObjectName(QStringLiteral("ResetButton"));
    layout->addWidget(ResetButton, 0, Qt::AlignLeft);
    Pager()->insertTab(2, CompassPage, tr("Compass"));
}

void TVexPreferences::BuildLunarPage()
{
    LunarPage = new QWidget(Pager());
    LunarPage->setObjectName(QStringLiteral("LunarPage"));
    auto *layout = new QVBoxLayout(LunarPage);
    layout->addWidget(new QLabel(tr("Customize lunar phase names"), LunarPage));
    LunarGrid = MakeGrid(LunarPage, "LunarGrid", tr("Phase"), tr("Label"));
    layout->addWidget(LunarGrid, 1);
    ResetLunarButton = new QPushButton(tr("Reset to English"), LunarPage);
    ResetLunarButton->setObjectName(QStringLiteral("ResetLunarButton"));
    layout->addWidget(ResetLunarButton, 0, Qt::AlignLeft);
    auto *zoneRow = new QFormLayout;
    // Filled in FormCreate, since the list of zones does not change while the dialog lives.
    TimeZoneCombo = new QComboBox(LunarPage);
    TimeZoneCombo->setObjectName(QStringLiteral("TimeZoneCombo"));
    auto *zoneLabel = new QLabel(tr("Time &zone:"), LunarPage);
    zoneLabel->setBuddy(TimeZoneCombo);
    zoneRow->addRow(zoneLabel, TimeZoneCombo);
    layout->addLayout(zoneRow);
    Pager()->insertTab(3, LunarPage, tr("Lunar Phases"));
}

void TVexPreferences::FormCreate()
{
    TBaseNewSelDialog::FormCreate();
    // The names are added in theme order, so the combo box index is the theme index that
    // SetAppTheme expects.
    for (const QString &name : ThemeNames)
        ThemeCombo->addItem(name);
    const TTMSStyle style = AppStylerModule() ? AppStylerModule()->AdvAppStyler1->Style() : tsOffice2010Silver;
    const int theme = StyleToThemeIndex(style);
    // A style that matches no theme selects the first entry, so that the box is never without a
    // choice.
    ThemeCombo->setCurrentIndex(theme >= 0 && theme < ThemeCount ? theme : 0);
    TimeZoneCombo->addItems(TimeZoneList().DisplayNames());
    // Starts with the current zone; FormShow replaces it if a stored id is found in the list.
    TimeZoneCombo->setCurrentIndex(TimeZoneList().IndexOf(GetCurrentTimeZoneName()));
}

void TVexPreferences::FormShow()
{
    TBaseNewSelDialog::FormShow();
    const TDRVIniFile *store = AppSettings();
    bool ok = false;
    // Without a store, or with text that is not a number, ok stays false and the default of 7 is
    // used. The fallback text covers a store that has no such entry.
    const int recent = store ? store->ReadString(SettingsNames::PreferencesSection, PrefNames::RecentFiles, QStringLiteral("7")).toInt(&ok) : 0;
    RecentFiles->setValue(ok ? recent : DefaultRecentFiles);

    m_warnings.Clear();
    // A warning with no stored value counts as switched on. The entries are added in the order of
    // WarningKeys, and FormClose uses the same index to find the key again.
    for (int i = 0; i < WarningCount; ++i) {
        const bool on = store ? store->ReadBool(SettingsNames::DialogsSection, WarningKeys[size_t(i)], true) : true;
        m_warnings.Add(TSelItem{i, WarningCaptions[size_t(i)], on, true});
    }
    OptWarnings->ShowList(m_warnings);

    // A stored zone id chooses the zone even when the list's order moved.
    if (store) {
        const QByteArray id = store->ReadString(SettingsNames::PreferencesSection, PrefNames::TimeZoneId, QString()).toLatin1();
        // An empty id skips the loop, and an id no longer in the list changes nothing; in both
        // cases the zone chosen earlier stays.
        for (int i = 0; !id.isEmpty() && i < TimeZoneList().Count(); ++i) {
            if (TimeZoneList().Item(i).ZoneId == id)
                TimeZoneCombo->setCurrentIndex(i);
        }
    }

    const TVexCompassObj *compass = CompassObj();
    // The rows must exist before SetGridRow fills them. Without a compass object the grid is left
    // empty.
    CompassGrid->setRowCount(compass ? compass->GetCount() : 0);
    // Compass points count from 1 and grid rows from 0, so point 1 goes to row 0.
    for (int point = 1; compass && point <= compass->GetCount(); ++point)
        SetGridRow(CompassGrid, point - 1, compass->GetName(point), compass->GetAbbrev(point));
    const TVexLunarPhaseObj *lunar = LunarPhaseObj();
    LunarGrid->setRowCount(lunar ? lunar->GetPhaseCount() : 0);
    // The left column shows the built-in name of the phase, so a phase remains recognisable after
    // its label has been changed.
    for (int phase = 1; lunar && phase <= lunar->GetPhaseCount(); ++phase)
        SetGridRow(LunarGrid, phase - 1, TVexLunarPhaseObj::GetDefaultLabel(phase), lunar->GetLabel(phase));

    Pager()->setCurrentIndex(0);
    // Theme and colour are remembered as they were on opening; FormClose needs both to undo a
    // preview when the dialog is cancelled.
    m_shownTheme = ThemeCombo->currentIndex();
    m_shownColor = GlobalPrefs() ? GlobalPrefs()->GetThemeColor() : clBtnFace;
    SetDialogColor(m_shownColor);
}

void TVexPreferences::SetDialogColor(TColor Color)
{
    // The value is kept as well as shown, because FormClose stores m_color as the theme colour on
    // acceptance.
    m_color = Color;
    ApplyThemeColor(this, ColorFromTColor(Color));
}

void TVexPreferences::ApplyFrameColors()
{
    // The dialog may have been created without a frame.
    if (m_frame)
        m_frame->ApplyColors();
}

void TVexPreferences::ThemeComboChange()
{
    // Must come first: it writes the new theme colour to the global preferences, from where the
    // last line reads it. The change takes effect before the dialog is accepted.
    SetAppTheme(ThemeCombo->currentIndex());
    ApplyFrameColors();
    SetDialogColor(GlobalPrefs() ? GlobalPrefs()->GetThemeColor() : clBtnFace);
}

void TVexPreferences::ResetButtonClick()
{
    // Entry 0 of the default list is not used, so row 0 takes entry 1. The second condition stops
    // at the end of the list if the grid has more rows.
    for (int row = 0; row < CompassGrid->rowCount() && row + 1 < DefaultCompassAbbrevs.size(); ++row)
        CompassGrid->setItem(row, 1, new QTableWidgetItem(DefaultCompassAbbrevs.at(row + 1)));
}

void TVexPreferences::ResetLunarButtonClick()
{
    // Here the list starts at 0, so row and entry have the same number, unlike the compass
    // defaults.
    for (int row = 0; row < LunarGrid->rowCount() && row < PreferencesTexts::EnglishLunarLabels.size(); ++row)
        LunarGrid->setItem(row, 1, new QTableWidgetItem(PreferencesTexts::EnglishLunarLabels.at(row)));
}

void TVexPreferences::SetAllWarnings(bool Checked)
{
    // The list in memory is changed first and then shown again, so the boxes and the values to be
    // stored cannot differ.
    for (int i = 0; i < m_warnings.Count(); ++i)
        m_warnings.SetChecked(i, Checked);
    OptWarnings->ShowList(m_warnings);
}

void TVexPreferences::DisableAllBtnClick()
{
    SetAllWarnings(false);
}

void TVexPreferences::EnableAllBtnClick()
{
    SetAllWarnings(true);
}

QStringList TVexPreferences::CompassColumn() const
{
    return GridColumn(CompassGrid, 1);
}

bool TVexPreferences::FormCloseQuery()
{
    const bool allowed = TBaseNewSelDialog::FormCloseQuery();
    // The check matters only when the values are going to be stored. A cancelled dialog closes
    // even with unusable abbreviations in the grid.
    if (!allowed || ModalResult() != QDialog::Accepted || !CompassObj())
        return allowed;
    // Abbreviations the compass cannot use keep the dialog open with the
    // reason instead of failing after the other values were stored.
    try {
        // A temporary object tries out the abbreviations, so a rejected set leaves the program's
        // own compass unchanged.
        TVexCompassObj probe;
        probe.SetAbbrevs(CompassColumn());
    } catch (const EVexError &error) {
        // Brings up the page with the faulty entries before the message appears.
        Pager()->setCurrentWidget(CompassPage);
        ShowErrorMessage(error.message());
        return false;
    }
    return true;
}

void TVexPreferences::FormClose()
{
    TBaseNewSelDialog::FormClose();
    if (ModalResult() != QDialog::Accepted) {
        // If the theme shown is still the one from the opening, nothing was changed that would
        // have to be undone.
        if (ThemeCombo->currentIndex() != m_shownTheme) {
            SetAppTheme(m_shownTheme);
            // Has to follow SetAppTheme, which sets the colour derived from the style while the
            // dialog is open. The colour in force before may have been a different one, so it is
            // put back explicitly.
            if (GlobalPrefs())
                GlobalPrefs()->SetThemeColor(m_shownColor);
            ApplyFrameColors();
        }
        return;
    }
    TDRVIniFile *store = AppSettings();
    // Passed to the running program directly, without waiting for the stored value to be read
    // again.
    if (GlobalPrefs())
        GlobalPrefs()->SetAutoRestore(AutoRestore->isChecked());
    if (m_frame && m_frame->recentFiles())
        m_frame->recentFiles()->SetMaxRecFiles(RecentFiles->value());
    if (store) {
        store->WriteString(SettingsNames::PreferencesSection, PrefNames::RecentFiles, QString::number(RecentFiles->value()));
        const int zone = TimeZoneCombo->currentIndex();
        // The zone's id is stored because its position in the list can change. With nothing
        // selected an empty text is written, which FormShow treats as no stored zone.
        store->WriteString(SettingsNames::PreferencesSection, PrefNames::TimeZoneId,
                           zone >= 0 && zone < TimeZoneList().Count()
                               ? QString::fromLatin1(TimeZoneList().Item(zone).ZoneId) : QString());
    }
    if (GlobalPrefs())
        GlobalPrefs()->SetThemeColor(m_color);
    // Index i fits both lists because FormShow added the warnings in the order of WarningKeys.
    for (int i = 0; store && i < m_warnings.Count(); ++i)
        store->WriteBool(SettingsNames::DialogsSection, WarningKeys[size_t(i)], m_warnings.Item(i).Checked);
    if (TVexCompassObj *compass = CompassObj()) {
        // The same column has passed the trial in FormCloseQuery, so bad abbreviations are caught
        // before any setting is written.
        compass->SetAbbrevs(CompassColumn());
        compass->SaveToIni();
    }
    if (TVexLunarPhaseObj *lunar = LunarPhaseObj()) {
        // The empty string in front fills place 0, since phases count from 1: the label in row 0
        // lands at index 1.
        lunar->SetLabels(QStringList{QString()} + GridColumn(LunarGrid, 1));
        lunar->SaveToIni();
    }
}
