#include "dataset/DataSetPrompts.h"

TDataSetPrompts::~TDataSetPrompts() = default;

namespace {
class TCancellingPrompts final : public TDataSetPrompts
{
public:
    TGroupedDataReply AskGrouping(const TGroupedDataRequest &) override { return {}; }
    QString ChooseSaveFile(const TSaveFileRequest &) override { return {}; }
};

TCancellingPrompts standIn;
TDataSetPrompts *installed = nullptr;
} // namespace

TDataSetPrompts &DataSetPrompts()
{
    return installed ? *installed : standIn;
}

TDataSetPrompts *InstallDataSetPrompts(TDataSetPrompts *Prompts)
{
    TDataSetPrompts *previous = installed;
    installed = Prompts;
    return previous;
}
