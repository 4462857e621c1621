#pragma once

#include "dialogs/BaseNewSelDialog.h"
#include "options/GraphOptions.h"

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TColorCombo;
class TDRVBaseChart;
class TSymbolCombo;
class Tbrushstylecombo;
class Tpenstylecombo;
class Tpenwidthcombo;

// Base of every graph options dialog. After the variable-selection pages
// ("Main", "Options", "Select") come the pages every graph shares: axes
// (filled by each descendant), colours, lines and patterns, symbols, titles
// and fonts.
//
// New graph (no chart): the controls start from the stored choices. Edit
// (SetChart before showing): the "Select" page is hidden by the caller and
// the controls start from the chart. The dialog never touches the chart;
// after OK the caller takes the options value. OK stores the choices as the
// next new graph's defaults, in both modes; Cancel stores nothing.
class TBaseNewGrDialog : public TBaseNewSelDialog
{
    Q_OBJECT
public:
    static constexpr int ColorsPageHelp = 259000;
    static constexpr int LinesPageHelp = 260000;
    static constexpr int SymbolsPageHelp = 287000;
    static constexpr int TitlesPageHelp = 257000;
    static constexpr int FontsPageHelp = 258000;

    // The chart to edit (not owned); called before the dialog is shown.
    void SetChart(TDRVBaseChart *chart) { m_chart = chart; }
    TDRVBaseChart *Chart() const { return m_chart; }
    bool EditMode() const { return m_chart != nullptr; }
    // The dialog opens on the Fonts page (the graph's font command).
    bool OpenFontsPage = false;

    // The shared pages' choices as the controls hold them.
    TGraphCommonOptions CommonOptions() const;

    // The font of an example label (with its colour, which QFont lacks).
    const TDRVFont &ExampleFont(int index) const { return m_fonts[std::size_t(index)]; }

    // Pages.
    QWidget *AxesPage, *ColorsPage, *LinesPage, *SymbolsPage, *TitlesPage, *FontsPage;

    // Colours page.
    QGroupBox *SetSeriesColorGroup, *PlotSeriesColorsGroup;
    TColorCombo *SeriesColor;
    QListWidget *PlotSeries;
    TColorCombo *ChartBack, *GridBack, *TitleBack, *LegendBack, *AxesColor, *GridColor, *StatsColor,
        *InaccStatsColor;
    QCheckBox *MonoPlot;

    // Lines and patterns page.
    Tpenstylecombo *AxesStyle, *GridStyle, *StatsStyle;
    Tpenwidthcombo *AxesWidth, *GridWidth, *StatsWidth;
    Tbrushstylecombo *SeriesPattern;
    QListWidget *PatternSeries;
    QCheckBox *DrawGrid, *OutlineShapes, *AltHatchPrint;

    // Symbols page.
    QComboBox *RepreSubgroups;
    QLabel *RepreSubgroupsLabel;
    QSpinBox *SymbSize;
    QLabel *SymbSizeLabel;
    QGroupBox *SetSeriesSymbolGroup, *PlotSeriesSymbolsGroup;
    TSymbolCombo *SymbolType;
    QListWidget *SymbolSeries;
    QCheckBox *OutlineSymbols;

    // Titles page.
    QLineEdit *MainTitle, *XAxisTitle, *YAxisTitle, *LegendTitle;
    QCheckBox *ShowMainTitle, *ShowXTitle, *ShowYTitle, *ShowLegendTitle, *AppendSubgroup;

    // Fonts page: buttons and their example labels in the order TitleFont,
    // AxesFont, LargeAxFont, SmallAxFont, LegendFont.
    QPushButton *TitleBtn, *AxesBtn, *LargeAxBtn, *SmallAxBtn, *LegendBtn;
    QLabel *TitleEx, *AxesEx, *LargeAxEx, *SmallAxEx, *LegendEx;
    QComboBox *TitleBox, *LegendBox, *LegendPos;

    // Handlers.
    void FontBtnClick(int index);
    void MonoPlotClick();
    void PlotSeriesClick();
    void SeriesColorChange();
    void PatternSeriesClick();
    void SeriesPatternChange();
    void SymbolSeriesClick();
    void SymbolTypeChange();
    void AxesStyleChange();
    void AxesWidthChange();
    void GridStyleChange();
    void GridWidthChange();
    void ShowMainTitleClick();
    void ShowXTitleClick();
    void ShowYTitleClick();
    void ShowLegendTitleClick();

protected:
    TBaseNewGrDialog(std::unique_ptr<TVarSelectionModel> model, QWidget *parent);

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    // Subgrouping was changed on the "Select" page (after the selection model).
    virtual void GroupOptClick() {}

    // Copies the shared pages' choices into the controls.
    void ShowCommon(const TGraphCommonOptions &o);
    void SetMonoPlotVisible(bool visible);
    // Shows a descendant's enabling of the symbol groups.
    void SetSymbolGroupsEnabled(bool enabled);
    // A check box or radio button set by the program; a radio button of an
    // exclusive group can also be unchecked.
    static void SetButton(QAbstractButton *button, bool checked, bool enabled);

private:
    void BuildColorsPage();
    void BuildLinesPage();
    void BuildSymbolsPage();
    void BuildTitlesPage();
    void BuildFontsPage();
    void RegisterStoredProperties();
    void ShowList(QListWidget *list, const std::vector<int> &values, QString (*name)(int));
    static std::vector<int> ListValues(const QListWidget *list);
    void SetExampleFont(int index, const TDRVFont &font);

    TDRVBaseChart *m_chart = nullptr;
    std::array<TDRVFont, 5> m_fonts;
    std::array<QLabel *, 5> m_examples{};
    std::array<QPushButton *, 5> m_fontButtons{};
    // Qt's font dialog has no colour: a colour box beside each font button.
    std::array<TColorCombo *, 5> m_fontColors{};
    // The colour controls with their labels that monochrome drawing greys (Tag 1).
    QList<QWidget *> m_colorControls;
};
