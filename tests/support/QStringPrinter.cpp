/*
 * Streams a QString as UTF-8 between double quotes.
 */
#include "QStringPrinter.h"

void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}
