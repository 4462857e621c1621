#pragma once

#include "variables/VexFloat.h"
#include "variables/VexVariable.h"

#include "storage/HugeArray.h"
#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

// Services pinned for a test: the given format settings, a clock standing at
// PinnedNow, the data editor's display settings, new variables with three
// decimals, and a time-zone preference (UTC unless set).
class TPinnedServices
{
public:
    // Wednesday 12 March 2025, 14:30.
    static constexpr double PinnedNow = 45728.6041666666667;

    explicit TPinnedServices(const FormatSettings &Formats = PinnedFormats::English(), double Now = PinnedNow,
                             int EditorDecimals = 2, bool ShowSeconds = true);
    TPinnedServices(const TPinnedServices &) = delete;
    TPinnedServices &operator=(const TPinnedServices &) = delete;

    const TVariableServices *get() const { return &m_services; }
    FormatSettings &formats() { return m_formats; }
    void setEditor(int Decimals, bool ShowSeconds);
    // Minutes east of UTC.
    void setTimeZone(int Minutes) { m_preferences.Minutes = Minutes; }

private:
    class TThreeDecimals final : public TVariablePreferences
    {
    public:
        int NewVariableDecimals() const override { return 3; }
        int TimeZone() const override { return Minutes; }
        int Minutes = 0;
    };

    FormatSettings m_formats;
    TFixedClock m_clock;
    TFixedEditorDisplaySettings m_editor;
    TThreeDecimals m_preferences;
    TVariableServices m_services;
};

// A text variable standing in for the label kind (type code 13) in
// conversions: each case a text, missing or blank. GetAsFloat reads a text in
// the variable's formats and gives NonNumericValue for any other.
class TTextVariableStub final : public TVexVariable
{
public:
    explicit TTextVariableStub(const TVariableServices *Services, const QString &Name = QStringLiteral("Labels"));

    // Cases from texts; std::nullopt is missing, and "<blank>" a blank case.
    void setCases(std::initializer_list<std::optional<QString>> Cases);

    const char *ClassName() const override { return "TTextVariableStub"; }
    THugeArray &GetData() override { return m_texts; }
    const THugeArray &GetData() const override { return m_texts; }
    void SetMissing(std::int32_t I) override;
    void SetBlank(std::int32_t I) override;
    bool IsMissing(std::int32_t I) const override;
    bool IsBlank(std::int32_t I) const override;
    bool IsFilteredOut(std::int32_t I) const override { return IsMissingOrBlank(I); }
    QString GetFileText(std::int32_t I) const override;
    void SetFileText(std::int32_t I, const QString &Token) override;
    double GetAsFloat(std::int32_t I) const override;
    void SetAsFloat(std::int32_t I, double Value) override;
    std::int32_t GetAsInteger(std::int32_t I) const override;
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    QString GetAsString(std::int32_t I) const override;
    void SetAsString(std::int32_t I, const QString &Text) override;
    TVexVariant GetAsVariant(std::int32_t I) const override { return GetAsString(I); }
    void SetAsVariant(std::int32_t I, const TVexVariant &Value) override;
    TVexVariant GetFilterValue() const override { return m_filterText; }
    void SetFilterValue(const TVexVariant &Value) override;
    QString GetFilterValueText() const override { return m_filterText; }
    std::int32_t AppendFloat(double Value) override;
    std::int32_t AppendInteger(std::int32_t Value) override;
    std::int32_t AppendString(const QString &Text) override;

protected:
    void StoreMissingMarker(std::int32_t I) override;

private:
    void Store(std::int32_t I, const QString &Text);

    THugeStringArray m_texts;
    QString m_filterText = QStringLiteral("0");
};

// An owner listing the variables given (not owned), with the lunar time
// zone it gives new lunar variables (none unless set).
class TListOwner final : public TVexVariableOwner
{
public:
    std::vector<TVexVariable *> Variables;
    std::optional<std::int32_t> TimeZone;
    int VariableCount() const override { return int(Variables.size()); }
    TVexVariable *VariableAt(int Index) const override { return Variables.at(size_t(Index - 1)); }
    std::optional<std::int32_t> LunarTimeZone() const override { return TimeZone; }
};

// Base of the variable tests: a scripted user interface, a private settings
// store, and services pinned to the English fixture.
class VariableTest : public ::testing::Test
{
protected:
    TScriptedHost host;
    TScopedAppSettings settings;
    TPinnedServices pinned;

    const TVariableServices *services() const { return pinned.get(); }
    // The texts of the messages shown so far.
    QStringList messages() { return host.ui().messageTexts(); }
};

// Fills a numeric variable with values; std::nullopt is missing, and the
// BlankValue marker blank.
void FillValues(TVexFloat &Variable, std::initializer_list<std::optional<double>> Values);
