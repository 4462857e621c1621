#pragma once

#include "variables/VexVariable.h"

#include "storage/HugeArray.h"

// A label variable: a free text per case. Missing and blank cases hold
// marker texts of five characters that no cleaned text typed by a user
// holds: five U+00FF (missing), four U+00FF and a U+00FE (blank); in files
// they are the bytes 0xFF and 0xFE.
class TVexLabel : public TVexVariable
{
public:
    explicit TVexLabel(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                       const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexLabel"; }

    static const QString &MissingText();
    static const QString &BlankText();

    // Another label variable is copied whole; any other variable gives its
    // texts (missing and blank cases become missing).
    void Assign(const TVexVariable &Source) override;
    THugeArray &GetData() override { return m_texts; }
    const THugeArray &GetData() const override { return m_texts; }

    void SetMissing(std::int32_t I) override;
    void SetBlank(std::int32_t I) override;
    bool IsMissing(std::int32_t I) const override;
    bool IsBlank(std::int32_t I) const override;
    // On the stored text, markers included.
    bool IsFilteredOut(std::int32_t I) const override;
    // "." for missing; else the stored text between double quotes (a blank
    // case writes its marker, and reads back blank).
    QString GetFileText(std::int32_t I) const override;
    // "." stores missing; any other token is the text.
    void SetFileText(std::int32_t I, const QString &Token) override;
    // A token that was quoted is always the text, "." too: the file holds
    // a label "." as a quoted ".", and missing as an unquoted one.
    void SetQuotedFileText(std::int32_t I, const QString &Token) override;
    // The text's number; NonNumericValue for a text that is none.
    double GetAsFloat(std::int32_t I) const override;
    // The number as text; the missing and blank markers make the case
    // missing or blank.
    void SetAsFloat(std::int32_t I, double Value) override;
    // The text's integer; NonNumericInt for a text that is none (and for
    // missing and blank cases).
    std::int32_t GetAsInteger(std::int32_t I) const override;
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    QString GetAsString(std::int32_t I) const override;
    void SetAsString(std::int32_t I, const QString &Text) override;
    // The stored text, markers included.
    TVexVariant GetAsVariant(std::int32_t I) const override;
    void SetAsVariant(std::int32_t I, const TVexVariant &Value) override;
    TVexVariant GetFilterValue() const override;
    void SetFilterValue(const TVexVariant &Value) override;
    QString GetFilterValueText() const override;
    std::int32_t AppendFloat(double Value) override;
    std::int32_t AppendInteger(std::int32_t Value) override;
    std::int32_t AppendString(const QString &Text) override;

    // Row I, markers included.
    QString GetRawText(std::int32_t I) const { return m_texts.GetItem(I); }
    // Stores Text at case I, growing the store once when I is at or above
    // the capacity: blanks around it dropped, cleaned (LabelText::Clean); an
    // empty text makes the case missing. Beyond Count the blank rows between
    // become missing and Count becomes I.
    void SetRawText(std::int32_t I, const QString &Text);
    // Text as SetRawText stores it: blanks and control characters around it
    // dropped, then cleaned (LabelText::Clean).
    static QString CleanText(const QString &Text);
    // SetRawText for a text CleanText has made already (a reader that meets
    // one text in many cases cleans it once).
    void SetCleanText(std::int32_t I, const QString &Clean);
    const QString &GetFilterText() const { return m_filterText; }
    void SetFilterText(const QString &Text) { m_filterText = Text; }

protected:
    void StoreMissingMarker(std::int32_t I) override;
    // The texts read whole, zero characters included.
    std::unique_ptr<THugeArray> ReadStreamStore(QIODevice &Stream) const override;

private:
    THugeStringArray m_texts;
    QString m_filterText = QStringLiteral("0");
};
