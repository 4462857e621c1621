// The data set's binary stream: the fuzzer's bytes are loaded into a data set
// that holds one variable. A refused stream must leave that variable as it
// was; an accepted one must write back to a stream that loads to the same
// variables.
#include "dataset/VexDataSet.h"
#include "FuzzSupport.h"

#include "base/VexExceptions.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static bool started = [] {
        FuzzInitApplication();
        return true;
    }();
    (void)started;
    QByteArray bytes = FuzzBytes(data, size);
    TVex2Dat dataSet;
    dataSet.SetTitle(QStringLiteral("Before"));
    dataSet.AddVariable(vtLinear, QStringLiteral("Old"), -1, 1);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    try {
        dataSet.LoadFromStream(in);
    } catch (const EVexError &) {
        if (dataSet.GetVariableCount() != 1 || dataSet.GetTitle() != QStringLiteral("Before"))
            FuzzFail("a refused stream changed the data set");
        return 0;
    }
    QByteArray again;
    QBuffer out(&again);
    out.open(QIODevice::WriteOnly);
    dataSet.SaveToStream(out);
    out.close();
    TVex2Dat copy;
    QBuffer reread(&again);
    reread.open(QIODevice::ReadOnly);
    try {
        copy.LoadFromStream(reread);
    } catch (const EVexError &) {
        FuzzFail("a written stream cannot be read back");
    }
    if (copy.GetVariableCount() != dataSet.GetVariableCount())
        FuzzFail("a written stream reads back to other variables");
    for (int i = 1; i <= copy.GetVariableCount(); ++i) {
        if (copy.GetVarName(i) != dataSet.GetVarName(i) ||
            copy.GetVariable(i)->GetCount() != dataSet.GetVariable(i)->GetCount())
            FuzzFail("a written stream reads back to other variables");
    }
    return 0;
}
