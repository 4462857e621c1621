/*
 * Tells the user which file holds the settings and deletes them on request. The caller sets the
 * branch first; Button1Click joins it to the maker's key, asks TDRVIniFile to delete that key and
 * shows whether it worked. The dialog stays open after the message, until the user closes it.
 */
#include "about/ClearPrefDialog.h"

#include "interaction/MessageDialogs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int ClearPrefHelp = 30901;
} // namespace

namespace ClearPrefTexts {
const QString Caption = QStringLiteral("Clear user preferences");
const QString Done = QStringLiteral("Preferences reset.");
const QString Failed = QStringLiteral("Error resetting preferences; they may have already been reset.");
} // namespace ClearPrefTexts

TClearPrefDlg::TClearPrefDlg(QWidget *parent)
    : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("ClearPrefDlg"));
    setWindowTitle(ClearPrefTexts::Caption);
    SetTag(ClearPrefHelp);
    auto *layout = new QVBoxLayout(this);
    // The settings live in a file of their own, which the label names.
    const TDRVIniFile *store = AppSettings();
    // Without a store or a backing file this is empty and the sentence simply reads "settings
    // file."; otherwise the leading space makes it "settings file (path)."
    const QString file = store && !store->BackingFile().isEmpty() ? QStringLiteral(" (%1)").arg(store->BackingFile())
                                                                  : QString();
    Label1 = new QLabel(tr("Press the button below to clear all user preferences from this program's settings "
                           "file%1. This may help fix peculiar problems that can occur when these settings become "
                           "corrupted.")
                            .arg(file),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    Button1 = new QPushButton(tr("C&lear preferences"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(tr("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    initialize();
}

// The separator is kept with the name so that the key can be made by plain joining: "Abc" is
// stored as "\Abc", while an empty name adds nothing.
void TClearPrefDlg::SetRegistryBranch(const QString &Name)
{
    m_branch = Name.isEmpty() ? QString() : QStringLiteral("\\") + Name;
}

void TClearPrefDlg::Button1Click()
{
    // With an empty branch the key is the maker's key itself, so SetRegistryBranch decides how
    // much is asked to be deleted.
    const QString key = SettingsNames::MakerKey + m_branch;
    ShowMessage(TDRVIniFile::DeleteRegistryKey(key) ? ClearPrefTexts::Done : ClearPrefTexts::Failed);
}
