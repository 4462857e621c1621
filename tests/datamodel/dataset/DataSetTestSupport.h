#pragma once

#include "dataset/DataSetNotifier.h"
#include "dataset/DataSetPrompts.h"
#include "dataset/VexDataSet.h"
#include "variables/VariableServices.h"
#include "variables/VexFloat.h"

#include "DataSetState.h"
#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <QByteArray>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

// The grouped-data dialog and the save chooser answering from queues; Cancel
// when a queue is empty. Records every request.
class TScriptedDataSetPrompts final : public TDataSetPrompts
{
public:
    TScriptedDataSetPrompts() : m_previous(InstallDataSetPrompts(this)) {}
    ~TScriptedDataSetPrompts() override { InstallDataSetPrompts(m_previous); }

    TGroupedDataReply AskGrouping(const TGroupedDataRequest &Request) override;
    QString ChooseSaveFile(const TSaveFileRequest &Request) override;

    std::deque<TGroupedDataReply> GroupingReplies;
    std::deque<QString> SaveFiles;
    std::vector<TGroupedDataRequest> GroupingRequests;
    std::vector<TSaveFileRequest> SaveRequests;

private:
    TDataSetPrompts *m_previous;
};

// The bytes Data writes to a stream (its binary form).
QByteArray Saved(const TVex2Dat &Data);

// Expects equal states; the failure names what differs.
void ExpectSameDataSetState(const TDataSetState &Expected, const TDataSetState &Actual);
void ExpectSameDataSetState(const TVex2Dat &Expected, const TVex2Dat &Actual);

// Every notification the data set sends, in order: "DATACHANGED(<saved>)" or "REFRESHDATA".
class TNotificationLog
{
public:
    TNotificationLog();
    ~TNotificationLog();
    TNotificationLog(const TNotificationLog &) = delete;
    TNotificationLog &operator=(const TNotificationLog &) = delete;

    QStringList Entries;

private:
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_refresh;
};

// Base of the data-set tests: a scripted user interface and prompts, a
// private settings store, pinned English formats and a fixed clock, and an
// empty data set that uses them.
class DataSetTest : public ::testing::Test
{
protected:
    DataSetTest();

    // Appends a linear variable holding Values (std::nullopt is missing).
    TVexFloat *AddLinear(const QString &Name, std::initializer_list<std::optional<double>> Values);
    TVexFloat *AddAngles(const QString &Name, std::initializer_list<std::optional<double>> Values);
    // The values of variable Index as shortest number texts ("." for missing or blank).
    QStringList Column(int Index) const;
    // The values of variable Index as their texts ("." for missing or blank).
    QStringList Texts(int Index) const;
    QStringList Names() const;

    TScriptedHost host;
    TScopedAppSettings settings;
    TScriptedDataSetPrompts prompts;
    TNotificationLog notes;
    FormatSettings formats = PinnedFormats::English();
    TFixedClock clock{45728.6041666666667};
    TFixedEditorDisplaySettings editor{3, true};
    TVariableServices services;
    TVex2Dat ds;
};
