#pragma once

#include <QString>

// A whole number in English words for messages ("At least %s variables must be
// selected."): each word is preceded by a blank, and every group of three
// digits ends with a blank and its scale word (empty for the lowest group), so
// 123 gives " One Hundred Twenty-Three " and 1000 gives " One Thousand".
// Callers lower-case and trim the result. N below 1 gives " Zero".
QString NumberToWords(int N);
