#include "Vex1ExpVarTypeDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int Vex1ExpVarTypeHelp = 30500;
const char *const Caption = "Choose variable type";
const char *const InfoText = "Vexlor ver. 1 files can only have a single data type, but this file has multiple types."
                             "\r\n\r\nPlease choose which type of variable to export.";
} // namespace

TVex1ExpVarTypeDlg::TVex1ExpVarTypeDlg(QWidget *parent) : TBaseRBDialog(parent)
{
    setObjectName(QStringLiteral("Vex1ExpVarTypeDlg"));
    setWindowTitle(QString::fromLatin1(Caption));
    SetTag(Vex1ExpVarTypeHelp);
    auto *layout = new QVBoxLayout(ClientArea());
    // Shown as written: the line ends of the text make its paragraphs.
    m_label = new QLabel(QString::fromLatin1(InfoText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                         ClientArea());
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_group = new QGroupBox(QStringLiteral("Circular variable type"), ClientArea());
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    auto *choices = new QVBoxLayout(m_group);
    m_time = new QRadioButton(QStringLiteral("Time"), m_group);
    m_time->setObjectName(QStringLiteral("ExpTime"));
    m_axial = new QRadioButton(QStringLiteral("Axial"), m_group);
    m_axial->setObjectName(QStringLiteral("ExpAxial"));
    m_others = new QRadioButton(QStringLiteral("All other circular data"), m_group);
    m_others->setObjectName(QStringLiteral("ExpOthers"));
    for (QRadioButton *b : {m_time, m_axial, m_others})
        choices->addWidget(b);
    layout->addWidget(m_label);
    layout->addWidget(m_group);
    // The prompt has no Help button; F1 opens its page.
    HelpBtn()->hide();
    initialize();
}

void TVex1ExpVarTypeDlg::SetRequest(const TVer1KindRequest &Request)
{
    m_time->setEnabled(Request.TimeEnabled);
    m_axial->setEnabled(Request.AxialEnabled);
    m_others->setEnabled(Request.OthersEnabled);
    switch (Request.Checked) {
    case TVer1Kind::Time:
        m_time->setChecked(true);
        break;
    case TVer1Kind::Axial:
        m_axial->setChecked(true);
        break;
    case TVer1Kind::Vector:
        m_others->setChecked(true);
        break;
    }
}

TVer1Kind TVex1ExpVarTypeDlg::CheckedKind() const
{
    if (m_time->isChecked())
        return TVer1Kind::Time;
    return m_axial->isChecked() ? TVer1Kind::Axial : TVer1Kind::Vector;
}

std::optional<TVer1Kind> TVex1ExpVarTypePrompt::ChooseKind(const TVer1KindRequest &Request)
{
    TVex1ExpVarTypeDlg dialog;
    dialog.SetRequest(Request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.CheckedKind();
}
