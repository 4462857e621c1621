#pragma once

#include "dataset/DataSetPrompts.h"

#include <QStringList>

#include <memory>

class TDataGroupedPrompts;
class TQtUserInterface;
class TVex1ExpVarTypePrompt;
class TVexFrame;
class TRunningLock;

// The data set's save-file chooser, installed while it lives: the program's
// save dialog, whose folder is stored as the last one used.
class TFrameFilePrompts final : public TDataSetPrompts
{
public:
    TFrameFilePrompts();
    ~TFrameFilePrompts() override;
    TFrameFilePrompts(const TFrameFilePrompts &) = delete;
    TFrameFilePrompts &operator=(const TFrameFilePrompts &) = delete;

    TGroupedDataReply AskGrouping(const TGroupedDataRequest &) override { return {}; }
    QString ChooseSaveFile(const TSaveFileRequest &Request) override;

private:
    TDataSetPrompts *m_previous;
};

// The program's services, made in start-up order and freed in reverse, the
// settings store last (saved first): the settings store, error display,
// style module, preferences, compass and lunar texts, the user interface,
// printers, the data set's prompts and the version-1 kind question.
class TProgramServices
{
public:
    TProgramServices();
    ~TProgramServices();
    TProgramServices(const TProgramServices &) = delete;
    TProgramServices &operator=(const TProgramServices &) = delete;

    // Hands the frame's status panels to the user interface and makes it the
    // window that messages centre on.
    void AttachFrame(TVexFrame &Frame);
    void DetachFrame();

private:
    std::unique_ptr<TRunningLock> m_running;
    std::unique_ptr<TQtUserInterface> m_ui;
    std::unique_ptr<TFrameFilePrompts> m_filePrompts;
    std::unique_ptr<TDataGroupedPrompts> m_groupedPrompts;
    std::unique_ptr<TVex1ExpVarTypePrompt> m_ver1Prompt;
};

// The whole program after the application object exists: services, splash,
// frame (opening what Arguments name), the event loop, and the stop in order.
int RunProgram(const QStringList &Arguments);
