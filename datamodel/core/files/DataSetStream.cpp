// The data set's binary stream: the form of the temporary copies that the
// data editor's whole-data-set undo items keep. Little-endian throughout:
//   Title (string), VarCount (int32), then per variable its type code (one
//   byte) and the variable's own record (name, count, type code, decimals,
//   value store, and the fields its kind adds).
#include "dataset/VexDataSet.h"

#include "variables/DataModelErrors.h"
#include "variables/VariableFactory.h"
#include "variables/StreamTexts.h"
#include "variables/VexFloat.h"

#include "storage/StreamRoutines.h"

#include <QIODevice>

#include <memory>
#include <vector>

namespace {

const char *const UnknownTypeMessage = "An unknown variable type has been read from the stream.";

// The fewest bytes a variable takes in the stream: its type code, then the
// record's name length, count, type code, decimals and store row count.
constexpr qint64 MinVariableBytes = 1 + 4 + 4 + 1 + 4 + 4;

// Each kind's own rule for its stored doubles (IsValidRawValue: an angle
// 0..360, a day of the year 0..366, a week 0..53, or a marker; any double
// for numbers and dates), the very rule by which the kind stores them: a
// stream refuses what the kind would refuse, and takes back whatever a data
// set holds. Anything else could only come from a damaged stream, and would
// fail later where the kind converts its values (a save, a display).
void CheckStreamValues(const TVexVariable &V)
{
    const auto *numeric = dynamic_cast<const TVexFloat *>(&V);
    if (!numeric)
        return;
    const double *values = numeric->Values().Data();
    for (std::int32_t i = 0; i < V.GetCount(); ++i) {
        const double x = values[i];
        if (!numeric->IsValidRawValue(x))
            throw EVexDataCorrupt(QStringLiteral("Corrupt stream: case %1 of variable %2 holds %3")
                                      .arg(i + 1)
                                      .arg(V.GetName())
                                      .arg(x));
    }
}

} // namespace

void TVex2Dat::SaveToStream(QIODevice &Stream) const
{
    WriteStreamStr(Stream, m_title);
    WriteStreamInt32(Stream, GetVariableCount());
    for (const auto &v : m_variables) {
        WriteStreamByte(Stream, v->GetVarType());
        v->SaveToStream(Stream);
    }
}

void TVex2Dat::LoadFromStream(QIODevice &Stream)
{
    // Read into new variables and take them only once the whole stream has
    // been read, so that a damaged or short stream leaves the data set whole
    // instead of holding the variables read up to the fault.
    const QString title = ReadStreamText(Stream);
    const std::int32_t count = ReadStreamCount(Stream, MinVariableBytes);
    std::vector<std::unique_ptr<TVexVariable>> loaded;
    loaded.reserve(size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t code = ReadStreamByte(Stream);
        std::unique_ptr<TVexVariable> v =
            code >= vtAngles && code <= vtLunar ? CreateVariable(code, this, QString(), 1, m_services) : nullptr;
        if (!v)
            throw EVexUnknownVariableType(QString::fromLatin1(UnknownTypeMessage));
        // The record checks its own type code against the class and its count against its store.
        v->LoadFromStream(Stream);
        CheckStreamValues(*v);
        // Every variable of a data set holds the same number of cases.
        if (!loaded.empty() && v->GetCount() != loaded.front()->GetCount())
            throw EVexDataCorrupt(QStringLiteral("Corrupt stream: variable %1 holds %2 cases, variable 1 %3")
                                      .arg(i + 1)
                                      .arg(v->GetCount())
                                      .arg(loaded.front()->GetCount()));
        loaded.push_back(std::move(v));
    }
    Clear();
    m_title = title;
    m_variables = std::move(loaded);
}
