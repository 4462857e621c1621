/*
 * Shows one line of text for the title; the dialog stores nothing itself, so callers fill and read
 * the public DataTItle field.
 */
#include "datacommands/DataTitleDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int DataTitleHelp = 30100;
} // namespace

TDataTitleDlg::TDataTitleDlg(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("DataTitleDlg"));
    setWindowTitle(tr("Data Title"));
    SetTag(DataTitleHelp);
    QWidget *c = ClientArea();
    DataTItle = new QLineEdit(c);
    DataTItle->setObjectName(QStringLiteral("DataTItle"));
    DataTItle->setMinimumWidth(320);
    auto *label = new QLabel(tr("&Data file title:"), c);
    label->setBuddy(DataTItle);
    auto *layout = new QVBoxLayout(c);
    layout->addWidget(label);
    layout->addWidget(DataTItle);
    layout->addStretch(1);
    initialize();
}

void TDataTitleDlg::FormShow()
{
    TBaseBBDialog::FormShow();
    // Set after the base class has finished its own FormShow, so that the title has the focus last
    // and can be typed at once.
    DataTItle->setFocus();
}
