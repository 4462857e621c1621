#pragma once

#include "dataset/DataSetPrompts.h"

#include <functional>

class TDataGroupedDlg;

// The blank-row removal's grouped-data question answered by "Confirm Grouped
// Data". The data set's prompts hold one more question (the save-file
// chooser), which this passes on to the prompts installed before it.
class TDataGroupedPrompts final : public TDataSetPrompts
{
public:
    // Installs itself; the destructor puts the previous prompts back.
    TDataGroupedPrompts();
    ~TDataGroupedPrompts() override;
    TDataGroupedPrompts(const TDataGroupedPrompts &) = delete;
    TDataGroupedPrompts &operator=(const TDataGroupedPrompts &) = delete;

    TGroupedDataReply AskGrouping(const TGroupedDataRequest &Request) override;
    QString ChooseSaveFile(const TSaveFileRequest &Request) override;

    // Runs the dialog modally; tests replace it to act on the dialog instead.
    std::function<int(TDataGroupedDlg &)> Execute;

private:
    TDataSetPrompts *m_previous;
};
