#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <vector>

// Format settings that tests pin instead of the machine's locale, so that a
// test gives the same answer on every machine. Every routine that depends on
// the locale is tested under both.
namespace PinnedFormats {

// English (United States): "." decimal, "," thousands, M/d/yyyy, 12-hour clock.
FormatSettings English();

// A comma-decimal locale after German conventions: "," decimal, "." thousands,
// d.M.yyyy, 24-hour clock without AM/PM designators, German day and month names.
FormatSettings CommaDecimal();

struct Named
{
    const char *name;
    FormatSettings settings;
};

// Both fixtures with a readable name, for loops and parameterised tests.
std::vector<Named> All();

// The settings FormatSettings::FromLocale makes of Qt's own data (CLDR) for
// en_US, de_DE, en_GB and fr_FR, named by the locale; never the process
// locale. Their short date formats come from Qt with two-digit years in en_US
// and de_DE.
std::vector<Named> RealLocales();

} // namespace PinnedFormats
