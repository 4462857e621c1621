// The paste of clipboard data from any program: the private block of
// variable types ("CF_VEXDATATYPES") and the text beside it, pasted into a
// small data set of empty and filled variables, with and without the block
// (the second runs the type detection). Every outcome but a crash, a hang, a
// read past the block or a data set out of step is fine.
//
// Input: byte 0 picks the first case (bits 0-1) and the first variable (bit
// 2); byte 1 is the length of the block that follows; the rest is the text.
#include "FuzzSupport.h"

#include "dataset/VexDataSet.h"
#include "exchange/DataSetClipboard.h"
#include "exchange/PastedText.h"

#include "base/VexExceptions.h"
#include "interaction/UserInterface.h"
#include "text/Text8Codec.h"

#include <algorithm>
#include <random>

namespace {


// Few enough lines that a paste stays small; the reader itself has no limit.
constexpr qsizetype MaxLines = 200;

void PasteInto(const QStringList &Lines, const TVexClipVarTypes *Types, int FirstVar, std::int32_t FirstRow)
{
    // One case: a filled variable, then three empty Angles variables.
    TVex2Dat data;
    data.AddVariable(vtLinear, QStringLiteral("Full"), -1, -1)->SetAsFloat(1, 1);
    data.AddEmptyVariables(vtAngles, -1, 3);
    try {
        if (Types)
            PasteDataLines(data, Lines, Types, FirstVar, FirstVar + 2, FirstRow);
        else {
            std::mt19937 random(1);
            DetectPastedTypes(data, Lines, FirstVar, FirstVar + 2, random);
            PasteDataLines(data, Lines, nullptr, FirstVar, FirstVar + 2, FirstRow);
        }
        const std::int32_t cases = data.GetCaseCount();
        for (int i = 1; i <= data.GetVariableCount(); ++i) {
            if (data.GetVariable(i)->GetCount() != cases)
                FuzzFail("variables of the data set differ in length after a paste");
        }
        if (cases > std::max<std::int32_t>(1, FirstRow + std::int32_t(Lines.size()) - 1))
            FuzzFail("the paste grew the data set beyond its last line");
    } catch (const EVexError &) {
    } catch (const SilentAbort &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzStartSilently();
    if (size < 2)
        return 0;
    const std::int32_t firstRow = data[0] & 3;
    const int firstVar = 1 + ((data[0] >> 2) & 1);
    const std::size_t blockSize = std::min<std::size_t>(data[1], size - 2);
    // A copy of exactly the block's bytes, so that the sanitizer sees any read past it.
    const QByteArray block = FuzzBytes(data + 2, blockSize);
    TVexClipVarTypes types;
    const bool accepted = types.ReadBlock(block);
    if (accepted && 4 + 8 * qint64(types.GetCount()) > block.size())
        FuzzFail("more records than the block holds");
    if (!accepted && types.GetCount() != 0)
        FuzzFail("a refused block left records behind");

    int rows = 0;
    int cols = 0;
    QStringList lines;
    SplitPastedRowsCols(Text8::Decode(FuzzBytes(data + 2 + blockSize, size - 2 - blockSize)), rows, cols, lines);
    if (lines.size() > MaxLines)
        lines.erase(lines.begin() + MaxLines, lines.end());
    PasteInto(lines, &types, firstVar, firstRow);
    PasteInto(lines, nullptr, firstVar, firstRow);
    return 0;
}
