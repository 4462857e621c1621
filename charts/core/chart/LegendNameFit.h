#pragma once

#include <QStringList>

#include <functional>

// Texts cut to a width, for legends. TextWidth measures a text in the font
// it is drawn in; the cut place is marked by an ellipsis ("…").

// Text cut at its end to at most Width pixels: its beginning and an
// ellipsis (the ellipsis alone where no character fits).
QString ElideEnd(const QString &Text, int Width, const std::function<int(const QString &)> &TextWidth);

// Legend names cut to at most Width pixels so that names that differ still
// read differently: a name is cut at its end while what it keeps of its
// beginning holds the whole word in which it first differs from the other
// names; otherwise (a long beginning shared with another name) it keeps its
// beginning and its last words, "Nesting…shore", the ellipsis in the middle;
// where even its distinct end does not fit, the words where it differs,
// between ellipses. A cut that another name could give as well (a name that
// holds another's words with one more among them) gives way to one that only
// its own name could give, or at least to one no other name shows. Names that
// fit stay whole; equal names stay equal. The list keeps its order and length.
QStringList ElideNamesApart(const QStringList &Names, int Width,
                            const std::function<int(const QString &)> &TextWidth);
