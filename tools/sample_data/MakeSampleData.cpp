// Writes the sample data files into the folder named by the first argument.
#include "SampleDataSets.h"

#include "base/VexExceptions.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Passes the folder to SampleData::WriteAll and prints the paths only after every file is written.
// Exit code 2 means a wrong argument count, 1 an EVexError, whose message goes to stderr, and 0
// success.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: vex_make_sample_data <folder>\n");
        return 2;
    }
    try {
        for (const QString &file : SampleData::WriteAll(arguments[1]))
            std::printf("%s\n", qPrintable(file));
    } catch (const EVexError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
