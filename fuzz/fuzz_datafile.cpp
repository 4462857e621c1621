// The data-file reader: the fuzzer's bytes become a data file, which is
// checked quietly and loudly and loaded into a data set. Every outcome but a
// crash, a hang or a runaway allocation is fine: a refused file ends with the
// reader's error or the silent abort, and a loaded one holds as many cases
// in every variable, no more than the file holds and the bounded missing
// cases after an early end.
#include "dataset/VexDataSet.h"
#include "files/VexDataFile.h"
#include "FuzzSupport.h"

#include "base/VexExceptions.h"
#include "interaction/UserInterface.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzStartSilently();
    static const QString fileName =
        QDir::tempPath() + QStringLiteral("/vex_fuzz_datafile_%1.vex").arg(static_cast<qint64>(getpid()));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FuzzFail("cannot write the input file");
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    TVexDataHeader header;
    try {
        ReadVexFileHeader(fileName, header, false);
    } catch (const EVexError &) {
    } catch (const SilentAbort &) {
    }
    TVex2Dat dataSet;
    dataSet.SetReadOnly(true);
    try {
        dataSet.LoadFromFile(fileName);
        const std::int32_t cases = dataSet.GetCaseCount();
        for (int i = 1; i <= dataSet.GetVariableCount(); ++i) {
            if (dataSet.GetVariable(i)->GetCount() != cases)
                FuzzFail("variables of a loaded file differ in length");
        }
        // The values the file holds (a byte and a separator each), and the
        // missing cases after an early end, which the reader bounds.
        if (qint64(cases) * dataSet.GetVariableCount() > VexDataFile::MissingTailValues + 2 * qint64(size) + 2)
            FuzzFail("more values than the file could hold");
    } catch (const EVexError &) {
    } catch (const SilentAbort &) {
    }
    return 0;
}
