// The version-1 data-file reader: the first byte chooses whether samples are
// consolidated, the rest becomes a file that is loaded into a data set. A
// refused file ends with the reader's error or the silent abort; a loaded
// one holds no more variables and cases than the file had tokens for, every
// variable as many cases, and no more values in all (padding included) than
// the reader allows a file of its size.
#include "dataset/VexDataSet.h"
#include "files/Vex1DataFile.h"
#include "files/VexDataFile.h"
#include "FuzzSupport.h"

#include "base/VexExceptions.h"
#include "interaction/UserInterface.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QDir>
#include <QFile>

#include <memory>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static bool started = [] {
        FuzzInitApplication();
        FuzzInstallSilentUserInterface();
        // A private settings store, so that the consolidation preference can be set.
        SetAppSettings(std::make_unique<TDRVIniFile>(
            QDir::tempPath() + QStringLiteral("/vex_fuzz_ver1file_%1.conf").arg(static_cast<qint64>(getpid())),
            TDRVIniFile::IniFileMode));
        if (!GlobalPrefs())
            CreateGlobalPrefs();
        return true;
    }();
    (void)started;
    if (size < 1)
        return 0;
    const bool grouped = data[0] & 1;
    GlobalPrefs()->SetGroupVer1(grouped);
    static const QString fileName =
        QDir::tempPath() + QStringLiteral("/vex_fuzz_ver1file_%1.vex").arg(static_cast<qint64>(getpid()));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FuzzFail("cannot write the input file");
        file.write(reinterpret_cast<const char *>(data + 1), static_cast<qint64>(size - 1));
    }
    TVex2Dat dataSet;
    dataSet.SetReadOnly(true);
    try {
        dataSet.LoadFromFile(fileName);
        const std::int32_t cases = dataSet.GetCaseCount();
        // A token takes two bytes at the least (one and its separator).
        if (qint64(dataSet.GetVariableCount()) > qint64(size) / 2 + 2)
            FuzzFail("more variables than the file has samples");
        if (qint64(cases) > qint64(size) / 2 + 2)
            FuzzFail("more cases than the file has values");
        for (int i = 1; i <= dataSet.GetVariableCount(); ++i) {
            if (dataSet.GetVariable(i)->GetCount() != cases)
                FuzzFail("variables of a loaded file differ in length");
        }
        if (qint64(dataSet.GetVariableCount()) * cases > Ver1DataFile::MaxPaddedValues(qint64(size) - 1))
            FuzzFail("more values than a file of this size may give");
    } catch (const EVexError &) {
    } catch (const SilentAbort &) {
    }
    return 0;
}
