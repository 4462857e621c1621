/*
 * Builds the dialog for plotting a sample against a uniform or von Mises distribution and turns
 * its controls into a TDistGraphOptions. The constructor creates the controls, registers them with
 * FormStorage and calls initialize() last. FormShow overlays the values of an existing
 * TDRVUniformChart, if there is one, and sets which controls are enabled; DistTypeClick and
 * GroupOptClick keep that up to date as the user clicks. Options() reads the controls back, and
 * FormShow also uses it as its starting point.
 */
#include "dialogs/DistGrDialog.h"

#include "dialogs/DialogLayout.h"
#include "dialogs/OptionControls.h"
#include "dialogs/RadioGroup.h"
#include "options/ScatterChoices.h"
#include "scatter/DRVUniformChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

const QString ItemIndexName = QStringLiteral("ItemIndex");

// Index 0 is "Auto" and an index i above it stands for low + i - 1. With (1, 4) the index equals
// the number; with (0, 12) index 1 means 0 and index 13 means 12.
QStringList AutoAndNumbers(int low, int high)
{
    QStringList items{QStringLiteral("Auto")};
    for (int i = low; i <= high; ++i)
        items << QString::number(i);
    return items;
}

QComboBox *MakeCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setCurrentIndex(0);
    return combo;
}

QSpinBox *MakeAngle(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(-90, 90);
    return spin;
}

} // namespace

TDistGrDialog::TDistGrDialog(QWidget *parent)
    : TBaseNewGrDialog(std::make_unique<TVarSelectionModel>(), parent)
{
    setObjectName(QStringLiteral("DistGrDialog"));
    setWindowTitle(tr("Distribution Plots"));
    SetHelpContext(MainPage(), MainPageHelp);
    SetHelpContext(AxesPage, AxesPageHelp);
    HidePage(OptPage());

    auto *main = new QVBoxLayout(MainPage());
    DistType = new TRadioGroup(tr("Distribution type"), {tr("&Uniform"), tr("&Von Mises")}, 1, MainPage());
    DistType->setObjectName(QStringLiteral("DistType"));
    DistType->SetItemIndex(0);
    SubgrSinglePlot = MakeCheck(MainPage(), "SubgrSinglePlot", tr("&Subgroups on single plot"), false, MainPageHelp);
    main->addWidget(DistType);
    main->addWidget(SubgrSinglePlot);
    main->addStretch(1);

    auto *axes = new QGridLayout(AxesPage);
    auto *top = new QFormLayout;
    // The object name is set inside MakeCombo, before AddRow runs, because AddRow derives the
    // label's name from it.
    NumGridLines = MakeCombo(AxesPage, "NumGridLines", AutoAndNumbers(0, 12));
    AddRow(top, tr("Number of gri&d lines:"), NumGridLines);
    axes->addLayout(top, 0, 0, 1, 2);
    ExtAxesBox = new TRadioGroup(tr("Extent of Uniform Axes"),
                                 {tr("&Basic (0-1)"), tr("&Extended (-0.2 - 1.2)")}, 1, AxesPage);
    ExtAxesBox->setObjectName(QStringLiteral("ExtAxesBox"));
    ExtAxesBox->SetItemIndex(0);
    axes->addWidget(ExtAxesBox, 1, 0, 1, 2);
    auto *xGroup = new QGroupBox(tr("X Axis"), AxesPage);
    xGroup->setObjectName(QStringLiteral("XAxisGroup"));
    auto *xf = new QFormLayout(xGroup);
    DeciPlacesX = MakeCombo(xGroup, "DeciPlacesX", AutoAndNumbers(1, 4));
    AddRow(xf, tr("De&cimal places"), DeciPlacesX);
    XLabRot = MakeAngle(xGroup, "XLabRot");
    AddRow(xf, tr("&Labels angle:"), XLabRot);
    auto *yGroup = new QGroupBox(tr("Y Axis"), AxesPage);
    yGroup->setObjectName(QStringLiteral("YAxisGroup"));
    auto *yf = new QFormLayout(yGroup);
    DeciPlacesY = MakeCombo(yGroup, "DeciPlacesY", AutoAndNumbers(1, 4));
    AddRow(yf, tr("Dec&imal places"), DeciPlacesY);
    YLabRot = MakeAngle(yGroup, "YLabRot");
    AddRow(yf, tr("L&abels angle:"), YLabRot);
    axes->addWidget(xGroup, 2, 0);
    axes->addWidget(yGroup, 2, 1);
    axes->setRowStretch(3, 1);
    SetMonoPlotVisible(false);

    // Indices are stored, so reordering the choices would change what saved settings mean.
    TFormStorage &s = FormStorage();
    s.AddProperty(DistType, "itemIndex", ItemIndexName);
    s.AddProperty(ExtAxesBox, "itemIndex", ItemIndexName);
    s.AddProperty(NumGridLines, "currentIndex", ItemIndexName);
    s.AddProperty(YLabRot, "value");
    s.AddProperty(XLabRot, "value");
    s.AddProperty(DeciPlacesX, "currentIndex", ItemIndexName);
    s.AddProperty(DeciPlacesY, "currentIndex", ItemIndexName);
    s.AddProperty(SubgrSinglePlot, "checked");
    // Connected after the starting index is set, so building the dialog does not run the handler.
    connect(DistType, &TRadioGroup::ItemIndexChanged, this, [this] { DistTypeClick(); });
    initialize();
}

void TDistGrDialog::FormShow()
{
    TBaseNewGrDialog::FormShow();
    if (const auto *chart = dynamic_cast<const TDRVUniformChart *>(Chart())) {
        // Starts from the control values, so a field that DistOptionsFromChart does not write goes
        // back unchanged.
        TDistGraphOptions o = Options();
        ScatterChoices::DistOptionsFromChart(*chart, o);
        ExtAxesBox->SetItemIndex(o.ExtAxes);
        DistType->SetItemIndex(o.DistType);
        DeciPlacesX->setCurrentIndex(o.DeciPlacesX);
        DeciPlacesY->setCurrentIndex(o.DeciPlacesY);
        XLabRot->setValue(o.XLabRot);
        YLabRot->setValue(o.YLabRot);
        NumGridLines->setCurrentIndex(o.NumGridLines);
    }
    // One plot for the subgroups can be chosen only for a new graph with grouping on.
    SubgrSinglePlot->setEnabled(!EditMode() && Grouping()->isChecked());
    // Run by hand because setting DistType to the index it already has need not raise a change
    // signal.
    DistTypeClick();
}

void TDistGrDialog::DistTypeClick()
{
    if (Loading())
        return;
    ExtAxesBox->setEnabled(ScatterChoices::ExtAxesEnabled(DistType->ItemIndex()));
}

void TDistGrDialog::GroupOptClick()
{
    if (!Loading())
        SubgrSinglePlot->setEnabled(!EditMode() && Grouping()->isChecked());
}

TDistGraphOptions TDistGrDialog::Options() const
{
    TDistGraphOptions o;
    // The cast assigns just the common base part of o; the fields of this dialog follow.
    static_cast<TGraphCommonOptions &>(o) = CommonOptions();
    o.DistType = DistType->ItemIndex();
    o.SubgrSinglePlot = SubgrSinglePlot->isChecked();
    // Raw indices: 0 is Auto, so 1 here means no grid lines, while DeciPlacesX index 1 means one
    // decimal.
    o.NumGridLines = NumGridLines->currentIndex();
    o.ExtAxes = ExtAxesBox->ItemIndex();
    o.DeciPlacesX = DeciPlacesX->currentIndex();
    o.DeciPlacesY = DeciPlacesY->currentIndex();
    o.XLabRot = XLabRot->value();
    o.YLabRot = YLabRot->value();
    return o;
}
