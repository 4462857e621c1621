/*
 * Lays out a spin box for the decimals and a check box for the seconds in the base dialog's client
 * area; nothing here stores or applies the choices, so the caller works with the public controls
 * directly.
 */
#include "forms/DataFormatDialog.h"

#include "dialogs/BaseNewSelDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kDialogHelp = 52000;
constexpr int kDecimalsHelp = 10900;
constexpr int kSecondsHelp = 108000;
constexpr int kLargestDecimals = 10;

} // namespace

TDataFormat::TDataFormat(QWidget *parent)
    : TBaseRBDialog(parent)
{
    setObjectName(QStringLiteral("DataFormat"));
    setWindowTitle(tr("Data Format"));
    SetTag(kDialogHelp);

    DecimalEdit = new QSpinBox(ClientArea());
    DecimalEdit->setObjectName(QStringLiteral("DecimalEdit"));
    // The spin box clamps what it is given, so setting 12 shows 10 and a caller reads back 0 to
    // 10.
    DecimalEdit->setRange(0, kLargestDecimals);
    // Only a starting value: TSpreadForm::ChangeFormat replaces it with the window's Decimals
    // before running the dialog.
    DecimalEdit->setValue(3);
    SetHelpContext(DecimalEdit, kDecimalsHelp);
    auto *label = new QLabel(tr("De&cimal places"), ClientArea());
    label->setBuddy(DecimalEdit);

    InclSeconds = new QCheckBox(tr("&Include seconds in time"), ClientArea());
    InclSeconds->setObjectName(QStringLiteral("InclSeconds"));
    SetHelpContext(InclSeconds, kSecondsHelp);

    auto *form = new QFormLayout;
    form->addRow(label, DecimalEdit);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addLayout(form);
    layout->addWidget(InclSeconds);
    layout->addStretch(1);
}
