/*
 * Answers the data set's grouping question with a dialog for as long as the object lives.
 * Construction installs it and remembers the prompts it replaces, which serve the save-file
 * question and are put back on destruction.
 */
#include "dialogs/DataGroupedPrompts.h"

#include "dialogs/DataGroupedDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>

TDataGroupedPrompts::TDataGroupedPrompts()
    : Execute([](TDataGroupedDlg &dialog) { return dialog.exec(); })
    , m_previous(InstallDataSetPrompts(this))
{
}

// Puts back the prompts found at construction, whatever is installed by now, so nested objects
// must be destroyed in reverse order.
TDataGroupedPrompts::~TDataGroupedPrompts()
{
    InstallDataSetPrompts(m_previous);
}

TGroupedDataReply TDataGroupedPrompts::AskGrouping(const TGroupedDataRequest &Request)
{
    TDataGroupedDlg dialog(QApplication::activeWindow());
    dialog.SetVariableName(Request.VariableName);
    dialog.GrpWidth->setValue(Request.GroupWidth);
    TGroupedDataReply reply;
    // On cancel, Grouped and GroupWidth keep the reply's initial values; callers must look at Ok
    // first.
    reply.Ok = Execute(dialog) == QDialog::Accepted;
    if (reply.Ok) {
        reply.Grouped = dialog.Grouped->isChecked();
        reply.GroupWidth = dialog.GrpWidth->value();
    }
    return reply;
}

QString TDataGroupedPrompts::ChooseSaveFile(const TSaveFileRequest &Request)
{
    // The chooser belongs to the prompts this one replaced; without them,
    // nothing is chosen, as with the data set's stand-in.
    return m_previous ? m_previous->ChooseSaveFile(Request) : QString();
}
