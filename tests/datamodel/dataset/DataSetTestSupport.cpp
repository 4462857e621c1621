#include "DataSetTestSupport.h"


#include <QBuffer>


TGroupedDataReply TScriptedDataSetPrompts::AskGrouping(const TGroupedDataRequest &Request)
{
    GroupingRequests.push_back(Request);
    if (GroupingReplies.empty())
        return {};
    TGroupedDataReply reply = GroupingReplies.front();
    GroupingReplies.pop_front();
    return reply;
}

QString TScriptedDataSetPrompts::ChooseSaveFile(const TSaveFileRequest &Request)
{
    SaveRequests.push_back(Request);
    if (SaveFiles.empty())
        return {};
    QString file = SaveFiles.front();
    SaveFiles.pop_front();
    return file;
}

TNotificationLog::TNotificationLog()
{
    m_changed = QObject::connect(&DataSetNotifier(), &TDataSetNotifier::WM_DATACHANGED,
                                 [this](const QString &, bool Saved) {
                                     Entries << QStringLiteral("DATACHANGED(%1)").arg(Saved ? 1 : 0);
                                 });
    m_refresh = QObject::connect(&DataSetNotifier(), &TDataSetNotifier::WM_REFRESHDATA,
                                 [this] { Entries << QStringLiteral("REFRESHDATA"); });
}

TNotificationLog::~TNotificationLog()
{
    QObject::disconnect(m_changed);
    QObject::disconnect(m_refresh);
}

DataSetTest::DataSetTest()
{
    services.Formats = &formats;
    services.Clock = &clock;
    services.Editor = &editor;
    ds.SetVariableServices(&services);
}

namespace {
void Fill(TVexFloat &V, std::initializer_list<std::optional<double>> Values)
{
    std::int32_t i = 0;
    for (const auto &value : Values) {
        ++i;
        if (value)
            V.SetAsFloat(i, *value);
        else
            V.SetMissing(i);
    }
}
} // namespace

TVexFloat *DataSetTest::AddLinear(const QString &Name, std::initializer_list<std::optional<double>> Values)
{
    auto *v = dynamic_cast<TVexFloat *>(ds.AddVariable(vtLinear, Name, -1, -1));
    Fill(*v, Values);
    return v;
}

TVexFloat *DataSetTest::AddAngles(const QString &Name, std::initializer_list<std::optional<double>> Values)
{
    auto *v = dynamic_cast<TVexFloat *>(ds.AddVariable(vtAngles, Name, -1, -1));
    Fill(*v, Values);
    return v;
}

QStringList DataSetTest::Column(int Index) const
{
    QStringList texts;
    const TVexVariable *v = ds.GetVariable(Index);
    for (std::int32_t i = 1; i <= v->GetCount(); ++i)
        texts << (v->IsMissingOrBlank(i) ? QStringLiteral(".") : QString::number(v->GetAsFloat(i)));
    return texts;
}

QStringList DataSetTest::Texts(int Index) const
{
    QStringList texts;
    const TVexVariable *v = ds.GetVariable(Index);
    for (std::int32_t i = 1; i <= v->GetCount(); ++i)
        texts << (v->IsMissingOrBlank(i) ? QStringLiteral(".") : v->GetAsString(i));
    return texts;
}

QStringList DataSetTest::Names() const
{
    QStringList names;
    for (int i = 1; i <= ds.GetVariableCount(); ++i)
        names << ds.GetVarName(i);
    return names;
}

QByteArray Saved(const TVex2Dat &Data)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Data.SaveToStream(buffer);
    return bytes;
}

void ExpectSameDataSetState(const TDataSetState &Expected, const TDataSetState &Actual)
{
    const QString difference = DataSetStateDifference(Expected, Actual);
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

void ExpectSameDataSetState(const TVex2Dat &Expected, const TVex2Dat &Actual)
{
    ExpectSameDataSetState(DataSetState(Expected), DataSetState(Actual));
}
