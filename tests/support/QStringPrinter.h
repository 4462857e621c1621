#pragma once

#include <QString>

#include <ostream>

// GoogleTest shows a QString as its quoted text instead of its bytes.
void PrintTo(const QString &Text, std::ostream *Out);
