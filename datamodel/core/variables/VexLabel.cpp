#include "variables/VexLabel.h"

#include "variables/LabelTexts.h"
#include "variables/StreamTexts.h"

#include "prefs/EntryChecks.h"
#include "base/MissingMarkers.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

#include <algorithm>

namespace {

// Drops the characters up to the blank from both ends, as the text import
// trims its fields.
QString TrimControls(const QString &Text)
{
    qsizetype first = 0;
    qsizetype last = Text.size();
    while (first < last && Text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && Text.at(last - 1).unicode() <= ' ')
        --last;
    return Text.mid(first, last - first);
}

} // namespace

const QString &TVexLabel::MissingText()
{
    static const QString marker(5, QChar(0xFF));
    return marker;
}

const QString &TVexLabel::BlankText()
{
    static const QString marker = QString(4, QChar(0xFF)) + QChar(0xFE);
    return marker;
}

TVexLabel::TVexLabel(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                     const TVariableServices *Services)
    : TVexVariable(vtLabel, Owner, Name, Services), m_texts(Capacity)
{
    std::fill_n(m_texts.Data(), Capacity, BlankText());
}

// ---- Storage ---------------------------------------------------------------

QString TVexLabel::CleanText(const QString &Text)
{
    return LabelText::Clean(TrimControls(Text));
}

void TVexLabel::SetRawText(std::int32_t I, const QString &Text)
{
    SetCleanText(I, CleanText(Text));
}

void TVexLabel::SetCleanText(std::int32_t I, const QString &Clean)
{
    GrowFor(I);
    if (Clean.isEmpty()) {
        ClearValue(I);
        return;
    }
    m_texts.SetItem(I, Clean);
    const std::int32_t count = GetCount();
    if (I > count) {
        QString *rows = m_texts.Data();
        for (std::int32_t j = count + 1; j < I; ++j) {
            if (rows[j - 1] == BlankText())
                rows[j - 1] = MissingText();
        }
        SetCount(I);
    }
    SetAllMissingDirty(true);
}

void TVexLabel::StoreMissingMarker(std::int32_t I)
{
    m_texts.SetItem(I, MissingText());
}

std::unique_ptr<THugeArray> TVexLabel::ReadStreamStore(QIODevice &Stream) const
{
    return ReadStreamTextArray(Stream);
}

void TVexLabel::SetMissing(std::int32_t I)
{
    SetRawText(I, MissingText());
}

void TVexLabel::SetBlank(std::int32_t I)
{
    m_texts.SetItem(I, BlankText());
    SetAllMissingDirty(true);
}

bool TVexLabel::IsMissing(std::int32_t I) const
{
    return m_texts.GetItem(I) == MissingText();
}

bool TVexLabel::IsBlank(std::int32_t I) const
{
    return m_texts.GetItem(I) == BlankText();
}

bool TVexLabel::IsFilteredOut(std::int32_t I) const
{
    return LabelText::IsFilteredOut(GetFilterOp(), m_texts.GetItem(I), m_filterText);
}

TVexVariant TVexLabel::GetFilterValue() const
{
    return m_filterText;
}

void TVexLabel::SetFilterValue(const TVexVariant &Value)
{
    m_filterText = VariantToText(Value, Formats());
}

QString TVexLabel::GetFilterValueText() const
{
    return m_filterText;
}

// ---- Texts and numbers -----------------------------------------------------

QString TVexLabel::GetFileText(std::int32_t I) const
{
    if (IsMissing(I))
        return QStringLiteral(".");
    return QLatin1Char('"') + m_texts.GetItem(I) + QLatin1Char('"');
}

void TVexLabel::SetFileText(std::int32_t I, const QString &Token)
{
    CheckToken(Token);
    if (Token == QLatin1String("."))
        SetMissing(I);
    else
        SetRawText(I, Token);
}

void TVexLabel::SetQuotedFileText(std::int32_t I, const QString &Token)
{
    SetRawText(I, Token);
}

double TVexLabel::GetAsFloat(std::int32_t I) const
{
    if (IsMissing(I))
        return MissingValue;
    if (IsBlank(I))
        return BlankValue;
    const QString text = m_texts.GetItem(I);
    return IsFloatText(text, Formats()) ? StrToFloat(text, Formats()) : NonNumericValue;
}

void TVexLabel::SetAsFloat(std::int32_t I, double Value)
{
    // The markers stand for a missing or blank case, not for the number 3.4E38.
    if (SameDouble(Value, MissingValue) || SameDouble(Value, MissingInt)) {
        SetRawText(I, MissingText());
    } else if (SameDouble(Value, BlankValue)) {
        SetRawText(I, BlankText());
    } else {
        SetRawText(I, FormatGeneral(Value, Formats()));
    }
}

std::int32_t TVexLabel::GetAsInteger(std::int32_t I) const
{
    const QString text = m_texts.GetItem(I);
    int value = 0;
    if (IsMissingOrBlank(I) || !TryStrToInt(text, value))
        return NonNumericInt;
    return value;
}

void TVexLabel::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    SetRawText(I, QString::number(Value));
}

QString TVexLabel::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return m_texts.GetItem(I);
}

void TVexLabel::SetAsString(std::int32_t I, const QString &Text)
{
    SetRawText(I, Text);
}

TVexVariant TVexLabel::GetAsVariant(std::int32_t I) const
{
    return m_texts.GetItem(I);
}

void TVexLabel::SetAsVariant(std::int32_t I, const TVexVariant &Value)
{
    SetRawText(I, VariantToText(Value, Formats()));
}

std::int32_t TVexLabel::AppendFloat(double Value)
{
    const std::int32_t i = GetCount() + 1;
    SetAsFloat(i, Value);
    return i;
}

std::int32_t TVexLabel::AppendInteger(std::int32_t Value)
{
    const std::int32_t i = GetCount() + 1;
    SetAsInteger(i, Value);
    return i;
}

std::int32_t TVexLabel::AppendString(const QString &Text)
{
    const std::int32_t i = GetCount() + 1;
    SetRawText(i, Text);
    return i;
}

// ---- Assignment ------------------------------------------------------------

void TVexLabel::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    if (const auto *labels = dynamic_cast<const TVexLabel *>(&Source)) {
        m_texts.Assign(labels->m_texts);
        SetCount(labels->GetCount());
    } else {
        Resize(Source.GetCapacity(), -1);
        std::fill_n(m_texts.Data(), GetCapacity(), BlankText());
        SetCount(0);
        for (std::int32_t i = 1; i <= Source.GetCount(); ++i)
            SetRawText(i, Source.GetAsString(i));
        SetCount(Source.GetCount());
    }
    SetAllMissingDirty(true);
    TVexVariable::Assign(Source);
}
