#include "resultsio/WorksheetNames.h"

#include <QSet>

#include <algorithm>

namespace WorksheetNames {

namespace {

bool IsRefused(QChar c)
{
    static const QString refused = QStringLiteral("[]:*?/\\");
    // U+FFFE and U+FFFF cannot stand in the workbook's XML.
    return refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0xFFFE ||
           c.unicode() == 0xFFFF;
}

QString Cleaned(const QString &caption)
{
    QString s = caption;
    for (QChar &c : s)
        if (IsRefused(c))
            c = QLatin1Char('_');
    return s;
}

// The first Length characters of s, one less when that would split a
// surrogate pair.
QString Shortened(const QString &s, qsizetype length)
{
    if (s.size() <= length)
        return s;
    if (length > 0 && s.at(length - 1).isHighSurrogate())
        --length;
    return s.left(std::max<qsizetype>(length, 0));
}

QString Joined(const QString &caption, const QString &suffix)
{
    QString name = Shortened(caption, MaxLength - suffix.size()) + suffix;
    // An apostrophe may not begin or end a name.
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    if (name.endsWith(QLatin1Char('\'')))
        name[name.size() - 1] = QLatin1Char('_');
    return name;
}

} // namespace

bool IsValid(const QString &Name)
{
    if (Name.isEmpty() || Name.size() > MaxLength)
        return false;
    if (Name.startsWith(QLatin1Char('\'')) || Name.endsWith(QLatin1Char('\'')))
        return false;
    for (QChar c : Name)
        if (IsRefused(c))
            return false;
    return true;
}

QStringList Make(const QStringList &Captions, bool Numbered)
{
    QStringList names;
    names.reserve(Captions.size());
    QSet<QString> taken; // lower-cased
    for (qsizetype i = 0; i < Captions.size(); ++i) {
        QString caption = Cleaned(Captions.at(i));
        const QString number = Numbered ? QString::number(i + 1) : QString();
        if (caption.isEmpty())
            caption = QStringLiteral("Sheet");
        QString name = Joined(caption, number);
        for (int k = 2; taken.contains(name.toLower()); ++k)
            name = Joined(caption, QStringLiteral("~%1").arg(k) + number);
        taken.insert(name.toLower());
        names.append(name);
    }
    return names;
}

} // namespace WorksheetNames
