/*
 * Builds the pages that the graph option dialogs share and moves their choices between controls,
 * settings store, chart and a TGraphCommonOptions value. The constructor creates, registers and
 * connects the widgets, FormCreate fills the box and position combos, and FormShow gathers one
 * options value and hands it to ShowCommon. From then on the widgets are the state, apart from
 * m_fonts, which holds the fonts with their colours; CommonOptions reads it all back, and
 * FormClose writes to the store what the form storage does not cover. The three series lists keep
 * each value in the item's Qt::UserRole, and their text is for display only. Change handlers keep
 * dependent controls enabled, in step and free of feedback loops.
 */
#include "dialogs/BaseNewGrDialog.h"

#include "chart/DRVBaseChart.h"
#include "dialogs/ColorCombo.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/SymbolCombo.h"
#include "drawing/ChartNames.h"
#include "interaction/UserInterface.h"
#include "options/GraphChoices.h"
#include "options/HistChoices.h"
#include "pickers/BrushStyleCombo.h"
#include "pickers/PenStyleCombo.h"
#include "pickers/PenWidthCombo.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace GraphChoices;

const QString ItemIndexName = QStringLiteral("ItemIndex");

struct TFontSlot
{
    const char *Button;
    const char *Caption;
    const char *Example;
    // Height in pixels at 96 per inch, turned into points by a factor of 72/96: 40 gives 30, 23
    // gives 17.25 and so 17, and 10 gives 7.5, which lround takes up to 8.
    int PixelHeight;
    // A reference, so filling the table copies no string and does not depend on the settings name
    // being constructed first.
    const QString &Key;
};

// The position in this table is the font index used throughout the class: m_fonts, m_examples,
// m_fontButtons and m_fontColors follow it, and so do the pointer arrays in FormShow and
// ShowCommon and the numbered reads in CommonOptions. A reordered or added slot has to be matched
// in all of them, and in the loops that count to 5.
const TFontSlot FontSlots[] = {
    {"TitleBtn", "&Main Title", "TitleEx", 40, GraphSettingsNames::TitleFont},
    {"AxesBtn", "&Axes Titles", "AxesEx", 23, GraphSettingsNames::AxesFont},
    {"LargeAxBtn", "&Large Axis Labels", "LargeAxEx", 16, GraphSettingsNames::LargeAxFont},
    {"SmallAxBtn", "&Small Axis Labels", "SmallAxEx", 10, GraphSettingsNames::SmallAxFont},
    {"LegendBtn", "Le&gend", "LegendEx", 10, GraphSettingsNames::LegendFont},
};

// The label takes its object name from the buddy, so the buddy must have been named before this is
// called: "TitleBox" gives "TitleBoxLabel". Setting the buddy is what makes the & shortcut in the
// caption move the focus to the control.
QLabel *BuddyLabel(const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

// Gives ColorName the plain QString (int) form that ShowList takes as a function pointer;
// PatternName and SymbolName are passed there directly.
QString ColorItemName(int value)
{
    return ColorName(value);
}

} // namespace

// The page pointers and the widgets on them have no value until this body assigns them, so the
// order counts: pages first, then their contents, then the registration and preselections that
// dereference those contents. AxesPage gets its tab here but no contents.
TBaseNewGrDialog::TBaseNewGrDialog(std::unique_ptr<TVarSelectionModel> model, QWidget *parent)
    : TBaseNewSelDialog(std::move(model), parent)
{
    setObjectName(QStringLiteral("BaseNewGrDialog"));
    AxesPage = Named(new QWidget(Pager()), "AxesPage");
    ColorsPage = Named(new QWidget(Pager()), "ColorsPage");
    LinesPage = Named(new QWidget(Pager()), "LinesPage");
    SymbolsPage = Named(new QWidget(Pager()), "SymbolsPage");
    TitlesPage = Named(new QWidget(Pager()), "TitlesPage");
    FontsPage = Named(new QWidget(Pager()), "FontsPage");
    Pager()->addTab(AxesPage, tr("Axes"));
    Pager()->addTab(ColorsPage, tr("Colors"));
    Pager()->addTab(LinesPage, tr("Lines && Patterns"));
    Pager()->addTab(SymbolsPage, tr("Symbols"));
    Pager()->addTab(TitlesPage, tr("Titles"));
    Pager()->addTab(FontsPage, tr("Fonts"));
    SetHelpContext(ColorsPage, ColorsPageHelp);
    SetHelpContext(LinesPage, LinesPageHelp);
    SetHelpContext(SymbolsPage, SymbolsPageHelp);
    SetHelpContext(TitlesPage, TitlesPageHelp);
    SetHelpContext(FontsPage, FontsPageHelp);

    // Each builder connects its own handlers at its end, after its initial values are set, so
    // those values trigger nothing on half-built pages.
    BuildColorsPage();
    BuildLinesPage();
    BuildSymbolsPage();
    BuildTitlesPage();
    BuildFontsPage();
    RegisterStoredProperties();

    // Preselections: axes solid 1, grid dotted 1, series pattern solid,
    // statistics solid 2.
    AxesStyle->SetPenStyle(psSolid);
    // The pen handlers are already connected, so a preselection that changes an index runs the
    // coupling rule at once. That works because BuildLinesPage has created both combos of each
    // pair by now.
    AxesWidth->SetPenWidth(1);
    GridStyle->SetPenStyle(psDot);
    GridWidth->SetPenWidth(1);
    SeriesPattern->SetBrushStyle(bsSolid);
    StatsStyle->SetPenStyle(psSolid);
    StatsWidth->SetPenWidth(2);

    // Subgrouping changes reach the descendants after the selection model took them.
    connect(Grouping(), &QRadioButton::toggled, this, [this] {
        // Qt runs slots in the order they were connected, so anything the base constructor
        // attached to this signal runs before this. GroupOptClick is virtual and reaches the
        // descendant's override; changes made while Loading() holds are not passed on.
        if (!Loading())
            GroupOptClick();
    });
    connect(GroupVar(), &QComboBox::currentIndexChanged, this, [this] {
        if (!Loading())
            GroupOptClick();
    });
}

void TBaseNewGrDialog::BuildColorsPage()
{
    QWidget *page = ColorsPage;
    auto *grid = new QGridLayout(page);

    SetSeriesColorGroup = Named(new QGroupBox(tr("Set Series Color"), page), "SetSeriesColorGroup");
    SeriesColor = Named(new TColorCombo(SetSeriesColorGroup), "SeriesColor");
    (new QVBoxLayout(SetSeriesColorGroup))->addWidget(SeriesColor);
    PlotSeriesColorsGroup = Named(new QGroupBox(tr("Plot Series Colors"), page), "PlotSeriesColorsGroup");
    PlotSeries = Named(new QListWidget(PlotSeriesColorsGroup), "PlotSeries");
    (new QVBoxLayout(PlotSeriesColorsGroup))->addWidget(PlotSeries);
    grid->addWidget(SetSeriesColorGroup, 0, 0);
    grid->addWidget(PlotSeriesColorsGroup, 1, 0, 2, 1);

    // Takes addresses of the member pointers so that one loop can create the combos and assign
    // them to the members. Each combo and its label also go into m_colorControls, which is how
    // MonoPlotClick finds them.
    auto makeColors = [this](QGroupBox *group, std::initializer_list<std::pair<TColorCombo **, std::pair<const char *, QString>>> boxes) {
        auto *form = new QFormLayout(group);
        for (const auto &[target, named] : boxes) {
            auto *combo = Named(new TColorCombo(group), named.first);
            *target = combo;
            QLabel *label = BuddyLabel(named.second, combo, group);
            form->addRow(label, combo);
            m_colorControls << combo << label;
        }
    };
    auto *backgrounds = Named(new QGroupBox(tr("Backgrounds"), page), "BackgroundsGroup");
    makeColors(backgrounds, {{&ChartBack, {"ChartBack", tr("&Chart")}},
                             {&GridBack, {"GridBack", tr("&Grid")}},
                             {&TitleBack, {"TitleBack", tr("&Title")}},
                             {&LegendBack, {"LegendBack", tr("&Legend")}}});
    auto *lines = Named(new QGroupBox(tr("Lines"), page), "LinesGroup");
    makeColors(lines, {{&AxesColor, {"AxesColor", tr("A&xes")}},
                       {&GridColor, {"GridColor", tr("G&rid")}},
                       {&StatsColor, {"StatsColor", tr("&Stats")}},
                       {&InaccStatsColor, {"InaccStatsColor", tr("&Inacc. Stats")}}});
    for (TColorCombo *c : {ChartBack, GridBack, TitleBack, LegendBack})
        c->SetSelected(clWhite);
    InaccStatsColor->SetSelected(0x0000FF);
    // These two have no label and are not made by makeColors, so they join the list by hand.
    // MonoPlot itself stays out of it, otherwise ticking it could grey the very box needed to undo
    // it.
    m_colorControls << SeriesColor << PlotSeries;
    grid->addWidget(backgrounds, 0, 1, 2, 1);
    grid->addWidget(lines, 0, 2, 2, 1);
    MonoPlot = Named(new QCheckBox(tr("&Monochrome Graphs"), page), "MonoPlot");
    grid->addWidget(MonoPlot, 2, 1, 1, 2);

    connect(MonoPlot, &QCheckBox::toggled, this, [this] { MonoPlotClick(); });
    connect(PlotSeries, &QListWidget::currentRowChanged, this, [this] { PlotSeriesClick(); });
    connect(SeriesColor, &TColorCombo::ColorChanged, this, [this] { SeriesColorChange(); });
}

void TBaseNewGrDialog::BuildLinesPage()
{
    QWidget *page = LinesPage;
    auto *grid = new QGridLayout(page);
    // The combos are created on the page first, because the members must be assigned before the
    // call, and are moved into the group here. The captions come in as parameters so that each
    // group can have its own shortcut letters.
    auto penGroup = [page](const QString &title, const char *name, QWidget *style, const QString &styleCaption,
                           QWidget *width, const QString &widthCaption) {
        auto *group = Named(new QGroupBox(title, page), name);
        style->setParent(group);
        width->setParent(group);
        auto *form = new QFormLayout(group);
        form->addRow(BuddyLabel(styleCaption, style, group), style);
        form->addRow(BuddyLabel(widthCaption, width, group), width);
        return group;
    };
    AxesStyle = Named(new Tpenstylecombo(page), "AxesStyle");
    AxesWidth = Named(new Tpenwidthcombo(page), "AxesWidth");
    GridStyle = Named(new Tpenstylecombo(page), "GridStyle");
    GridWidth = Named(new Tpenwidthcombo(page), "GridWidth");
    StatsStyle = Named(new Tpenstylecombo(page), "StatsStyle");
    StatsWidth = Named(new Tpenwidthcombo(page), "StatsWidth");
    grid->addWidget(penGroup(tr("Axes"), "AxesGroup", AxesStyle, tr("&Style"), AxesWidth, tr("&Width")), 0, 0);
    grid->addWidget(penGroup(tr("Grid"), "GridGroup", GridStyle, tr("S&tyle"), GridWidth, tr("W&idth")), 1, 0);
    grid->addWidget(penGroup(tr("Stats lines"), "StatsGroup", StatsStyle, tr("St&yle"), StatsWidth, tr("Wi&dth")),
                    2, 0);

    auto *setPattern = Named(new QGroupBox(tr("Set Series Pattern"), page), "SetSeriesPatternGroup");
    SeriesPattern = Named(new Tbrushstylecombo(setPattern), "SeriesPattern");
    (new QVBoxLayout(setPattern))->addWidget(SeriesPattern);
    auto *plotPatterns = Named(new QGroupBox(tr("Plot Series Patterns"), page), "PlotSeriesPatternsGroup");
    PatternSeries = Named(new QListWidget(plotPatterns), "PatternSeries");
    (new QVBoxLayout(plotPatterns))->addWidget(PatternSeries);
    grid->addWidget(setPattern, 0, 1);
    grid->addWidget(plotPatterns, 1, 1, 2, 1);

    DrawGrid = Named(new QCheckBox(tr("Draw &Grid"), page), "DrawGrid");
    DrawGrid->setChecked(true);
    OutlineShapes = Named(new QCheckBox(tr("&Outline around bars"), page), "OutlineShapes");
    OutlineShapes->setChecked(true);
    // Hidden and in no layout, but still a live option: it is registered with the form storage,
    // filled by ShowCommon and returned by CommonOptions.
    AltHatchPrint = Named(new QCheckBox(tr("A&lternate printing method"), page), "AltHatchPrint");
    AltHatchPrint->setVisible(false);
    grid->addWidget(DrawGrid, 3, 0);
    grid->addWidget(OutlineShapes, 3, 1);

    // currentIndexChanged also fires when the program sets a combo, so a correction made by
    // ApplyPen runs the partner's handler as well. ApplyPen therefore writes only values that
    // differ.
    connect(AxesStyle, &QComboBox::currentIndexChanged, this, [this] { AxesStyleChange(); });
    connect(AxesWidth, &QComboBox::currentIndexChanged, this, [this] { AxesWidthChange(); });
    connect(GridStyle, &QComboBox::currentIndexChanged, this, [this] { GridStyleChange(); });
    connect(GridWidth, &QComboBox::currentIndexChanged, this, [this] { GridWidthChange(); });
    // The statistics pens are not coupled: their changes look at the axes pair only.
    connect(StatsStyle, &QComboBox::currentIndexChanged, this, [this] { AxesStyleChange(); });
    connect(StatsWidth, &QComboBox::currentIndexChanged, this, [this] { AxesWidthChange(); });
    connect(PatternSeries, &QListWidget::currentRowChanged, this, [this] { PatternSeriesClick(); });
    // activated fires only on a choice by the user. PatternSeriesClick can thus show a row's
    // pattern in this combo without the change being written back to the row.
    connect(SeriesPattern, &QComboBox::activated, this, [this] { SeriesPatternChange(); });
}

void TBaseNewGrDialog::BuildSymbolsPage()
{
    QWidget *page = SymbolsPage;
    auto *grid = new QGridLayout(page);
    RepreSubgroups = Named(new QComboBox(page), "RepreSubgroups");
    // The index is the option value that CommonOptions returns and the form storage keeps: 0
    // symbols, 1 colors, 2 both. Reordering the items would change the meaning of stored choices.
    RepreSubgroups->addItems({tr("Symbols"), tr("Colors"), tr("Both")});
    RepreSubgroups->setCurrentIndex(0);
    RepreSubgroupsLabel = BuddyLabel(tr("&Represent subgroups with:"), RepreSubgroups, page);
    SymbSize = Named(new QSpinBox(page), "SymbSize");
    // The spin box clamps what it is given, so a size of 14 passed to ShowCommon shows as 10 and
    // comes back from CommonOptions as 10; a size of 0 becomes 1.
    SymbSize->setRange(1, 10);
    SymbSize->setValue(2);
    SymbSizeLabel = BuddyLabel(tr("&Symbol size:"), SymbSize, page);
    grid->addWidget(RepreSubgroupsLabel, 0, 0);
    grid->addWidget(RepreSubgroups, 0, 1);
    grid->addWidget(SymbSizeLabel, 1, 0);
    grid->addWidget(SymbSize, 1, 1);

    SetSeriesSymbolGroup = Named(new QGroupBox(tr("Set Series Symbol"), page), "SetSeriesSymbolGroup");
    SymbolType = Named(new TSymbolCombo(SetSeriesSymbolGroup), "SymbolType");
    (new QVBoxLayout(SetSeriesSymbolGroup))->addWidget(SymbolType);
    PlotSeriesSymbolsGroup = Named(new QGroupBox(tr("Plot Series Symbols"), page), "PlotSeriesSymbolsGroup");
    SymbolSeries = Named(new QListWidget(PlotSeriesSymbolsGroup), "SymbolSeries");
    (new QVBoxLayout(PlotSeriesSymbolsGroup))->addWidget(SymbolSeries);
    grid->addWidget(SetSeriesSymbolGroup, 2, 0, 1, 2);
    grid->addWidget(PlotSeriesSymbolsGroup, 3, 0, 1, 2);
    OutlineSymbols = Named(new QCheckBox(tr("O&utline around symbols"), page), "OutlineSymbols");
    grid->addWidget(OutlineSymbols, 4, 0, 1, 2);
    grid->setColumnStretch(2, 1);

    connect(SymbolSeries, &QListWidget::currentRowChanged, this, [this] { SymbolSeriesClick(); });
    // Uses activated so that SymbolSeriesClick can set the index, even to no item, without
    // altering the row it is showing.
    connect(SymbolType, &QComboBox::activated, this, [this] { SymbolTypeChange(); });
}

void TBaseNewGrDialog::BuildTitlesPage()
{
    QWidget *page = TitlesPage;
    auto *grid = new QGridLayout(page);
    int row = 0;
    // The tuples hold the addresses of the member pointers, so the loop body assigns the members
    // themselves through *edit and *box.
    for (auto [edit, box, name, boxName, caption] :
         {std::tuple{&MainTitle, &ShowMainTitle, "MainTitle", "ShowMainTitle", tr("&Main Title")},
          std::tuple{&XAxisTitle, &ShowXTitle, "XAxisTitle", "ShowXTitle", tr("&X Axis Title")},
          std::tuple{&YAxisTitle, &ShowYTitle, "YAxisTitle", "ShowYTitle", tr("&Y Axis Title")},
          std::tuple{&LegendTitle, &ShowLegendTitle, "LegendTitle", "ShowLegendTitle", tr("&Legend Title")}}) {
        *edit = Named(new QLineEdit(page), name);
        *box = Named(new QCheckBox(page), boxName);
        (*box)->setChecked(true);
        // Each title takes two grid rows: the label alone, then the check box beside the edit. The
        // first row++ moves from label to edit, the second to the next title, so four titles fill
        // rows 0 to 7 and AppendSubgroup lands on row 8.
        grid->addWidget(BuddyLabel(caption, *edit, page), row++, 1);
        grid->addWidget(*box, row, 0);
        grid->addWidget(*edit, row++, 1);
    }
    AppendSubgroup = Named(new QCheckBox(tr("&Append subgroup and filtering value"), page), "AppendSubgroup");
    AppendSubgroup->setChecked(true);
    grid->addWidget(AppendSubgroup, row++, 1);
    // The row after the last widget takes up the spare height, which keeps the titles together at
    // the top.
    grid->setRowStretch(row, 1);

    connect(ShowMainTitle, &QCheckBox::toggled, this, [this] { ShowMainTitleClick(); });
    connect(ShowXTitle, &QCheckBox::toggled, this, [this] { ShowXTitleClick(); });
    connect(ShowYTitle, &QCheckBox::toggled, this, [this] { ShowYTitleClick(); });
    connect(ShowLegendTitle, &QCheckBox::toggled, this, [this] { ShowLegendTitleClick(); });
}

// Builds one row of button, colour box and example label per font slot, then the combos for box
// styles and legend position. Those combos stay empty, with no current index, until FormCreate
// adds their items.
void TBaseNewGrDialog::BuildFontsPage()
{
    QWidget *page = FontsPage;
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < 5; ++i) {
        const TFontSlot &slot = FontSlots[i];
        auto *button = Named(new QPushButton(tr(slot.Caption), page), slot.Button);
        auto *example = Named(new QLabel(tr("Example"), page), slot.Example);
        m_fontButtons[std::size_t(i)] = button;
        m_examples[std::size_t(i)] = example;
        TDRVFont font;
        font.Name = QStringLiteral("Arial");
        // The design height in pixels at 96 pixels per inch.
        font.Size = int(std::lround(slot.PixelHeight * 72.0 / 96.0));
        // The temporary byte array lives until the end of the full statement, so the pointer from
        // constData() is valid for the whole call to Named. The first slot gives the name
        // "TitleBtnColor".
        auto *colour = Named(new TColorCombo(page), (QByteArray(slot.Button) + "Color").constData());
        // Must be set before SetExampleFont, as m_examples is above: that method dereferences the
        // example label unchecked and brings the colour box to the font's colour.
        m_fontColors[std::size_t(i)] = colour;
        SetExampleFont(i, font);
        grid->addWidget(button, i, 0);
        grid->addWidget(colour, i, 1);
        grid->addWidget(example, i, 2);
        // The slot index is captured by value; a reference to the loop variable would dangle by
        // the time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { FontBtnClick(i); });
        connect(colour, &TColorCombo::ColorChanged, this, [this, i](int Color) {
            // Starts from a copy of the current font, so name, size and style survive and only the
            // colour changes.
            TDRVFont changed = m_fonts[std::size_t(i)];
            changed.Color = Color;
            SetExampleFont(i, changed);
        });
    }
    // The named members are aliases of the array entries, in slot order; both point at the same
    // widgets, which the page owns.
    TitleBtn = m_fontButtons[0];
    AxesBtn = m_fontButtons[1];
    LargeAxBtn = m_fontButtons[2];
    SmallAxBtn = m_fontButtons[3];
    LegendBtn = m_fontButtons[4];
    TitleEx = m_examples[0];
    AxesEx = m_examples[1];
    LargeAxEx = m_examples[2];
    SmallAxEx = m_examples[3];
    LegendEx = m_examples[4];

    TitleBox = Named(new QComboBox(page), "TitleBox");
    LegendBox = Named(new QComboBox(page), "LegendBox");
    LegendPos = Named(new QComboBox(page), "LegendPos");
    auto *form = new QFormLayout;
    form->addRow(BuddyLabel(tr("Title Bo&x Style:"), TitleBox, page), TitleBox);
    form->addRow(BuddyLabel(tr("Legend Box St&yle:"), LegendBox, page), LegendBox);
    form->addRow(BuddyLabel(tr("Legend &Position:"), LegendPos, page), LegendPos);
    grid->addLayout(form, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

// Lists the widget properties that the form storage keeps. The fonts, the three series lists and
// the X, Y and legend title check boxes are absent because FormShow and FormClose handle them by
// hand. The title texts are not registered either, so they are not carried to the next graph.
void TBaseNewGrDialog::RegisterStoredProperties()
{
    TFormStorage &s = FormStorage();
    s.AddProperty(ShowMainTitle, "checked");
    for (TColorCombo *c : {ChartBack, GridBack, LegendBack, TitleBack, StatsColor, GridColor, AxesColor})
        s.AddProperty(c, "selected");
    // The element type has to be spelled out: style and width combos are different classes, so a
    // bare braced list would have no single type to deduce.
    for (QComboBox *c : std::initializer_list<QComboBox *>{AxesStyle, AxesWidth, GridStyle, GridWidth})
        s.AddProperty(c, "currentIndex", ItemIndexName);
    for (QCheckBox *c : {MonoPlot, OutlineShapes, OutlineSymbols, DrawGrid, AltHatchPrint})
        s.AddProperty(c, "checked");
    for (QComboBox *c : {TitleBox, LegendBox, LegendPos})
        s.AddProperty(c, "currentIndex", ItemIndexName);
    s.AddProperty(SymbSize, "value");
    s.AddProperty(RepreSubgroups, "currentIndex", ItemIndexName);
    s.AddProperty(InaccStatsColor, "selected");
    s.AddProperty(StatsStyle, "currentIndex", ItemIndexName);
    s.AddProperty(StatsWidth, "currentIndex", ItemIndexName);
    s.AddProperty(AppendSubgroup, "checked");
}

// The items must be added before an index is chosen, as an empty combo box cannot hold one. The
// box style constants serve directly as indexes, so BoxStyleNames has to keep their order.
void TBaseNewGrDialog::FormCreate()
{
    TBaseNewSelDialog::FormCreate();
    TitleBox->addItems(BoxStyleNames);
    TitleBox->setCurrentIndex(drvboxNone);
    LegendBox->addItems(BoxStyleNames);
    LegendBox->setCurrentIndex(drvboxSingle);
    LegendPos->addItems(LegendPosNames);
    LegendPos->setCurrentIndex(1);
}

// Brings all shared controls to their opening state through a single options value. With a chart
// the chart supplies the values; without one, the store or the built-in defaults supply the parts
// that are not registered with the form storage.
void TBaseNewGrDialog::FormShow()
{
    TBaseNewSelDialog::FormShow();
    const QString section = FormStorage().Section();
    TDRVIniFile *store = AppSettings();

    // Starting from the controls' present state means that whatever the branches below do not
    // overwrite goes back into the controls unchanged.
    TGraphCommonOptions o = CommonOptions();
    if (m_chart) {
        CommonOptionsFromChart(*m_chart, o);
        // Only looked at when editing; for a new graph neither this flag nor the stored page has
        // an effect here.
        if (OpenFontsPage) {
            Pager()->setCurrentWidget(FontsPage);
        } else {
            int page = store ? store->ReadBoundedInteger(section, GraphSettingsNames::PrevPage, 0) : 0;
            // The stored number may come from a dialog with other tabs, or name a tab that is
            // hidden now. With 9 tabs, a stored 9 or -1 falls back to page 0, and so does a hidden
            // page.
            if (page < 0 || page >= Pager()->count() || !Pager()->isTabVisible(page))
                page = 0;
            Pager()->setCurrentIndex(page);
        }
    } else {
        // Same order as FontSlots, so that slot i's key fills the matching option.
        TDRVFont *fonts[] = {&o.TitleFont, &o.AxesFont, &o.LargeAxFont, &o.SmallAxFont, &o.LegendFont};
        for (int i = 0; i < 5; ++i)
            if (store) {
                // An unreadable stored font keeps the design font.
                try {
                    store->ReadFont(section, FontSlots[i].Key, *fonts[i]);
                } catch (const std::exception &) {
                }
            }
        // The present state of the box is the fallback when nothing is stored.
        o.ShowXTitle = ReadStoredCheck(section, ShowXTitle->objectName(), ShowXTitle->isChecked());
        o.ShowYTitle = ReadStoredCheck(section, ShowYTitle->objectName(), ShowYTitle->isChecked());
        o.ShowLegendTitle = ReadStoredCheck(section, ShowLegendTitle->objectName(), ShowLegendTitle->isChecked());
        if (store) {
            o.PlotColors = ReadPlotColors(*store, section);
            o.PlotPatterns = ReadPlotPatterns(*store, section);
            o.PlotSymbols = ReadPlotSymbols(*store, section);
        } else {
            o.PlotColors = DefaultPlotColors();
            o.PlotPatterns = DefaultPlotPatterns();
            o.PlotSymbols = DefaultPlotSymbols();
        }
    }
    // This rebuilds the three series lists, which leaves them without a current row. The click
    // handlers below therefore start with the series colour, pattern and symbol combos disabled
    // until a row becomes current.
    ShowCommon(o);
    SymbolType->setCurrentIndex(0);
    AppendSubgroup->setEnabled(!m_chart);

    // Called explicitly because Qt emits no change signal when a control is set to the value it
    // already has. Without these calls, a box that was already unticked would leave its title edit
    // enabled.
    MonoPlotClick();
    PlotSeriesClick();
    PatternSeriesClick();
    SymbolSeriesClick();
    AxesWidthChange();
    AxesStyleChange();
    GridWidthChange();
    GridStyleChange();
    ShowMainTitleClick();
    ShowXTitleClick();
    ShowYTitleClick();
    ShowLegendTitleClick();
}

// Writes the fonts, title flags, series lists and last page, the counterparts of what FormShow
// reads. It runs after the base's own closing work, and only for an accepted dialog with a
// settings store.
void TBaseNewGrDialog::FormClose()
{
    TBaseNewSelDialog::FormClose();
    if (ModalResult() != QDialog::Accepted)
        return;
    TDRVIniFile *store = AppSettings();
    if (!store)
        return;
    const QString section = FormStorage().Section();
    for (int i = 0; i < 5; ++i)
        store->WriteFont(section, FontSlots[i].Key, m_fonts[std::size_t(i)]);
    // A box that is disabled is skipped, so a dialog in which that title does not apply leaves the
    // stored choice of the others alone.
    for (QCheckBox *box : {ShowXTitle, ShowYTitle, ShowLegendTitle})
        if (box->isEnabled())
            WriteStoredCheck(section, box->objectName(), box->isChecked());
    // The lists are saved from the items' values, not their texts, so the displayed names can
    // change without affecting what is stored.
    store->WriteString(section, GraphSettingsNames::PlotColors, JoinStoredList(ListValues(PlotSeries)));
    store->WriteString(section, GraphSettingsNames::PlotPatterns, JoinStoredList(ListValues(PatternSeries)));
    store->WriteString(section, GraphSettingsNames::PlotSymbols, JoinStoredList(ListValues(SymbolSeries)));
    store->WriteInteger(section, GraphSettingsNames::PrevPage, Pager()->currentIndex());
}

// Reads the controls without changing anything, so it can be called at any time after
// construction; FormShow uses it as its starting value. Enabled state plays no part: a greyed or
// hidden control still contributes its value. A combo with no current item contributes -1, as the
// box and legend combos do before FormCreate.
TGraphCommonOptions TBaseNewGrDialog::CommonOptions() const
{
    TGraphCommonOptions o;
    o.PlotColors = ListValues(PlotSeries);
    o.PlotPatterns = ListValues(PatternSeries);
    o.PlotSymbols = ListValues(SymbolSeries);
    o.ChartBack = ChartBack->Selected();
    o.GridBack = GridBack->Selected();
    o.TitleBack = TitleBack->Selected();
    o.LegendBack = LegendBack->Selected();
    o.AxesColor = AxesColor->Selected();
    o.GridColor = GridColor->Selected();
    o.StatsColor = StatsColor->Selected();
    o.InaccStatsColor = InaccStatsColor->Selected();
    o.MonoPlot = MonoPlot->isChecked();
    o.AxesStyle = AxesStyle->GetPenStyle();
    o.AxesWidth = AxesWidth->GetPenWidth();
    o.GridStyle = GridStyle->GetPenStyle();
    o.GridWidth = GridWidth->GetPenWidth();
    o.StatsStyle = StatsStyle->GetPenStyle();
    o.StatsWidth = StatsWidth->GetPenWidth();
    o.DrawGrid = DrawGrid->isChecked();
    o.OutlineShapes = OutlineShapes->isChecked();
    o.AltHatchPrint = AltHatchPrint->isChecked();
    o.RepreSubgroups = RepreSubgroups->currentIndex();
    o.SymbSize = SymbSize->value();
    o.OutlineSymbols = OutlineSymbols->isChecked();
    o.MainTitle = MainTitle->text();
    o.XAxisTitle = XAxisTitle->text();
    o.YAxisTitle = YAxisTitle->text();
    o.LegendTitle = LegendTitle->text();
    o.ShowMainTitle = ShowMainTitle->isChecked();
    o.ShowXTitle = ShowXTitle->isChecked();
    o.ShowYTitle = ShowYTitle->isChecked();
    o.ShowLegendTitle = ShowLegendTitle->isChecked();
    o.AppendSubgroup = AppendSubgroup->isChecked();
    // Taken from m_fonts and not from the example labels, whose QFont would lose the colour.
    o.TitleFont = m_fonts[0];
    o.AxesFont = m_fonts[1];
    o.LargeAxFont = m_fonts[2];
    o.SmallAxFont = m_fonts[3];
    o.LegendFont = m_fonts[4];
    o.TitleBox = TitleBox->currentIndex();
    o.LegendBox = LegendBox->currentIndex();
    o.LegendPos = LegendPos->currentIndex();
    return o;
}

// The inverse of CommonOptions: a new shared option needs a line in both, or it is lost when
// FormShow passes the options through. Setting a control can fire its handler at once, so the
// dependent enabling is settled only when FormShow has called the handlers afterwards.
void TBaseNewGrDialog::ShowCommon(const TGraphCommonOptions &o)
{
    ShowList(PlotSeries, o.PlotColors, &ColorItemName);
    ShowList(PatternSeries, o.PlotPatterns, &PatternName);
    ShowList(SymbolSeries, o.PlotSymbols, &SymbolName);
    ChartBack->SetSelected(o.ChartBack);
    GridBack->SetSelected(o.GridBack);
    TitleBack->SetSelected(o.TitleBack);
    LegendBack->SetSelected(o.LegendBack);
    AxesColor->SetSelected(o.AxesColor);
    GridColor->SetSelected(o.GridColor);
    StatsColor->SetSelected(o.StatsColor);
    InaccStatsColor->SetSelected(o.InaccStatsColor);
    MonoPlot->setChecked(o.MonoPlot);
    // A style that changes the index runs PenStyleChanged immediately, against the width still
    // shown from before. The width set next then runs its own rule against the style that stands
    // at that moment.
    AxesStyle->SetPenStyle(o.AxesStyle);
    AxesWidth->SetPenWidth(o.AxesWidth);
    GridStyle->SetPenStyle(o.GridStyle);
    GridWidth->SetPenWidth(o.GridWidth);
    StatsStyle->SetPenStyle(o.StatsStyle);
    StatsWidth->SetPenWidth(o.StatsWidth);
    DrawGrid->setChecked(o.DrawGrid);
    OutlineShapes->setChecked(o.OutlineShapes);
    AltHatchPrint->setChecked(o.AltHatchPrint);
    RepreSubgroups->setCurrentIndex(o.RepreSubgroups);
    SymbSize->setValue(o.SymbSize);
    OutlineSymbols->setChecked(o.OutlineSymbols);
    MainTitle->setText(o.MainTitle);
    XAxisTitle->setText(o.XAxisTitle);
    YAxisTitle->setText(o.YAxisTitle);
    LegendTitle->setText(o.LegendTitle);
    ShowMainTitle->setChecked(o.ShowMainTitle);
    ShowXTitle->setChecked(o.ShowXTitle);
    ShowYTitle->setChecked(o.ShowYTitle);
    ShowLegendTitle->setChecked(o.ShowLegendTitle);
    AppendSubgroup->setChecked(o.AppendSubgroup);
    // Again in FontSlots order, since the position is the index given to SetExampleFont.
    const TDRVFont *fonts[] = {&o.TitleFont, &o.AxesFont, &o.LargeAxFont, &o.SmallAxFont, &o.LegendFont};
    for (int i = 0; i < 5; ++i)
        SetExampleFont(i, *fonts[i]);
    TitleBox->setCurrentIndex(o.TitleBox);
    LegendBox->setCurrentIndex(o.LegendBox);
    LegendPos->setCurrentIndex(o.LegendPos);
}

// Refills a series list, one row per value. The row number gives the series and Qt::UserRole holds
// the code: values {5, 9} make row 0 with 5 and row 1 with 9, each labelled through name, and
// ListValues returns {5, 9} again. The list owns the items, and an empty vector leaves it empty.
void TBaseNewGrDialog::ShowList(QListWidget *list, const std::vector<int> &values, QString (*name)(int))
{
    list->clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto *item = new QListWidgetItem(SeriesItemText(int(i), name(values[i])), list);
        item->setData(Qt::UserRole, values[i]);
    }
}

// Reads the codes back in row order; the texts are never parsed.
std::vector<int> TBaseNewGrDialog::ListValues(const QListWidget *list)
{
    std::vector<int> values;
    values.reserve(std::size_t(list->count()));
    for (int i = 0; i < list->count(); ++i)
        values.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return values;
}

// The one place where a slot's font changes, so that m_fonts, the example label and the colour box
// stay in agreement. Assigning to m_fonts directly would leave the label and the box showing the
// old font.
void TBaseNewGrDialog::SetExampleFont(int index, const TDRVFont &font)
{
    m_fonts[std::size_t(index)] = font;
    QLabel *example = m_examples[std::size_t(index)];
    example->setFont(font.toQFont());
    QPalette palette = example->palette();
    // QFont carries no colour, so the example gets it through the text role of its palette.
    palette.setColor(QPalette::WindowText, WinColorToQColor(font.Color, QPalette()));
    example->setPalette(palette);
    if (TColorCombo *colour = m_fontColors[std::size_t(index)]; colour && colour->Selected() != font.Color) {
        // Without the blocker, setting the box would emit ColorChanged, whose handler calls this
        // method again.
        const QSignalBlocker blocker(colour);
        colour->SetSelected(font.Color);
    }
}

// Hides the box only. A ticked MonoPlot goes on counting in CommonOptions and in the enabling of
// the colour controls.
void TBaseNewGrDialog::SetMonoPlotVisible(bool visible)
{
    MonoPlot->setVisible(visible);
}

// Works on the group boxes, and Qt keeps children of a disabled parent disabled. SymbolSeriesClick
// can therefore go on enabling SymbolType by row without undoing this.
void TBaseNewGrDialog::SetSymbolGroupsEnabled(bool enabled)
{
    SetSeriesSymbolGroup->setEnabled(enabled);
    PlotSeriesSymbolsGroup->setEnabled(enabled);
}

// Sets the enabled state even when the check state is already right, and returns before any
// toggled signal in that case.
void TBaseNewGrDialog::SetButton(QAbstractButton *button, bool checked, bool enabled)
{
    button->setEnabled(enabled);
    if (button->isChecked() == checked)
        return;
    QButtonGroup *group = button->group();
    const bool exclusive = group && group->exclusive();
    // Qt does not let the checked button of an exclusive group be unchecked directly, so
    // exclusivity is lifted for the one call and restored after it. The group is then left with no
    // checked button until another is set.
    if (exclusive && !checked)
        group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

void TBaseNewGrDialog::FontBtnClick(int index)
{
    // Works on a copy, so a cancelled font dialog changes nothing. The chosen QFont has no colour,
    // so the slot's old colour is passed along when the new font is made.
    QFont font = m_fonts[std::size_t(index)].toQFont();
    if (UserInterface().chooseFont(font))
        SetExampleFont(index, TDRVFont::fromQFont(font, m_fonts[std::size_t(index)].Color));
}

// Greys or enables all registered colour controls at once, SeriesColor among them. PlotSeriesClick
// has to come last, because SeriesColor also needs a current row and the loop may just have
// enabled it without one.
void TBaseNewGrDialog::MonoPlotClick()
{
    const bool enabled = ColorControlsEnabled(MonoPlot->isChecked());
    for (QWidget *w : m_colorControls)
        w->setEnabled(enabled);
    PlotSeriesClick();
}

// Shows the current row's colour in the combo. Two conditions must hold for SeriesColor to be
// usable: a row is current, and the monochrome setting allows colour controls.
void TBaseNewGrDialog::PlotSeriesClick()
{
    const int row = PlotSeries->currentRow();
    SeriesColor->setEnabled(row >= 0 && ColorControlsEnabled(MonoPlot->isChecked()));
    if (row >= 0) {
        // Showing a colour must not count as choosing one; unblocked, the signal would run
        // SeriesColorChange and write to the row just selected.
        const QSignalBlocker block(SeriesColor);
        SeriesColor->SetSelected(PlotSeries->item(row)->data(Qt::UserRole).toInt());
    }
}

// Writes the chosen colour to the current row, both as text and as value. The two must change
// together: CommonOptions and FormClose read only the value, while the user sees only the text.
void TBaseNewGrDialog::SeriesColorChange()
{
    const int row = PlotSeries->currentRow();
    if (row < 0)
        return;
    const TColor color = SeriesColor->Selected();
    PlotSeries->item(row)->setText(SeriesItemText(row, ColorName(color)));
    PlotSeries->item(row)->setData(Qt::UserRole, color);
}

// Needs no signal blocker, unlike PlotSeriesClick, because SeriesPattern is connected through
// activated, which program changes do not emit.
void TBaseNewGrDialog::PatternSeriesClick()
{
    const int row = PatternSeries->currentRow();
    SeriesPattern->setEnabled(row >= 0);
    if (row >= 0)
        SeriesPattern->SetBrushStyle(PatternSeries->item(row)->data(Qt::UserRole).toInt());
}

void TBaseNewGrDialog::SeriesPatternChange()
{
    const int row = PatternSeries->currentRow();
    if (row < 0)
        return;
    const int pattern = SeriesPattern->GetBrushStyle();
    PatternSeries->item(row)->setText(SeriesItemText(row, PatternName(pattern)));
    PatternSeries->item(row)->setData(Qt::UserRole, pattern);
}

// The stored code goes through SymbolIndex to find the combo item. With no current row the combo
// is disabled and keeps the item it last showed.
void TBaseNewGrDialog::SymbolSeriesClick()
{
    const int row = SymbolSeries->currentRow();
    SymbolType->setEnabled(row >= 0);
    if (row >= 0) {
        // A code that names no symbol shows no item.
        SymbolType->setCurrentIndex(SymbolIndex(SymbolSeries->item(row)->data(Qt::UserRole).toInt()));
    }
}

void TBaseNewGrDialog::SymbolTypeChange()
{
    const int row = SymbolSeries->currentRow();
    const int symbol = SymbolType->currentIndex();
    // A combo showing no item gives -1. Returning here keeps the row's existing code, even one
    // that the combo cannot display.
    if (row < 0 || symbol < 0)
        return;
    SymbolSeries->item(row)->setText(SeriesItemText(row, SymbolName(symbol)));
    SymbolSeries->item(row)->setData(Qt::UserRole, symbol);
}

namespace {

// Runs a coupling rule on a style and width pair: both values are read into a TPenChoice, the rule
// may adjust either, and only what differs goes back. Writing a combo emits its change signal and
// so re-enters this function through the partner's handler; skipping equal values ends that chain
// as soon as a rule has nothing left to correct.
void ApplyPen(Tpenstylecombo *style, Tpenwidthcombo *width, void (*rule)(TPenChoice &))
{
    TPenChoice pen{style->GetPenStyle(), width->GetPenWidth()};
    rule(pen);
    if (pen.Style != style->GetPenStyle())
        style->SetPenStyle(pen.Style);
    // The width is read again here, not taken from before, since setting the style above may
    // already have run a handler that moved it.
    if (pen.Width != width->GetPenWidth())
        width->SetPenWidth(pen.Width);
}

} // namespace

// Starts from a style change, so PenStyleChanged decides what gives way; AxesWidthChange applies
// the opposite rule to the same two combos.
void TBaseNewGrDialog::AxesStyleChange()
{
    ApplyPen(AxesStyle, AxesWidth, &PenStyleChanged);
}

void TBaseNewGrDialog::AxesWidthChange()
{
    ApplyPen(AxesStyle, AxesWidth, &PenWidthChanged);
}

// The same coupling as for the axes, on the grid's own pair; the two pairs never affect each
// other.
void TBaseNewGrDialog::GridStyleChange()
{
    ApplyPen(GridStyle, GridWidth, &PenStyleChanged);
}

void TBaseNewGrDialog::GridWidthChange()
{
    ApplyPen(GridStyle, GridWidth, &PenWidthChanged);
}

// AppendSubgroup depends on this box and on the edit mode together, so its enabled state is
// decided here and not only when the dialog opens. It is greyed, not unticked, and CommonOptions
// still reports its check state.
void TBaseNewGrDialog::ShowMainTitleClick()
{
    MainTitle->setEnabled(ShowMainTitle->isChecked());
    AppendSubgroup->setEnabled(AppendSubgroupEnabled(ShowMainTitle->isChecked(), EditMode()));
}

// Hiding a title only greys its edit: the text stays and CommonOptions returns it along with the
// cleared flag, so ticking the box again brings the same title back. The Y and legend titles work
// the same way.
void TBaseNewGrDialog::ShowXTitleClick()
{
    XAxisTitle->setEnabled(ShowXTitle->isChecked());
}

void TBaseNewGrDialog::ShowYTitleClick()
{
    YAxisTitle->setEnabled(ShowYTitle->isChecked());
}

void TBaseNewGrDialog::ShowLegendTitleClick()
{
    LegendTitle->setEnabled(ShowLegendTitle->isChecked());
}
