// Runs one harness on every file of the folders it is given, in name order,
// outside libFuzzer: the test suite's run of the harnesses on their seed
// corpora. A broken property ends the run at once with the harness's
// message, after the name of the input that broke it.
//
//   <runner> [--decimal-separator=C] <folder or file>...
//
// --decimal-separator checks first that the system's conventions read from
// the locale use C as their decimal separator, so that a run meant to
// exercise another locale cannot pass in the C locale unnoticed.
#include "values/FormatSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

const QString DecimalOption = QStringLiteral("--decimal-separator=");

QStringList InputFiles(const QString &Path)
{
    const QFileInfo info(Path);
    if (!info.isDir())
        return {Path};
    QStringList files;
    const QDir folder(Path);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(DecimalOption)) {
            const QString expected = argument.mid(DecimalOption.size());
            const QChar actual = FormatSettings::System().DecimalSeparator;
            if (expected != QString(actual)) {
                std::fprintf(stderr, "the locale's decimal separator is '%s', not '%s'\n",
                             QString(actual).toUtf8().constData(), expected.toUtf8().constData());
                return 1;
            }
            continue;
        }
        files << InputFiles(argument);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "no inputs\n");
        return 1;
    }
    for (const QString &name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", name.toLocal8Bit().constData());
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::printf("input %s\n", name.toLocal8Bit().constData());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
    std::printf("%lld inputs, every property held\n", static_cast<long long>(files.size()));
    return 0;
}
