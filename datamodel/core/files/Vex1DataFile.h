#pragma once

#include <QString>

#include <optional>

class TAnsiTextStream;
class TVex2Dat;
class TVexVariable;
struct TVexDataHeader;

// The version-1 data file: one kind of circular data
// (angles, axial angles or times of day) as named samples. 8-bit text, CR LF,
// tokens separated by blanks or line ends:
//   <samples> <TIME|AXIAL|VECTOR> <title>
//   <name> <value> <value> ... -1
// Values are angles 0..360 in "." notation, or times of day, each time
// optionally followed by an AM or PM token.

// The kind of data a version-1 file holds.
enum class TVer1Kind { Time, Axial, Vector };

namespace Ver1DataFile {
inline constexpr const char *EndMarker = "-1";
// Sample names are at most this long.
inline constexpr int SampleNameLength = 14;
// With a subgrouping, the variable's part of a sample name.
inline constexpr int GroupedVariablePart = 7;
// The name of the subgroup variable of consolidated samples.
inline constexpr const char *SubgroupName = "Subgroup";
// Samples read as variables of their own are padded with missing values to
// the longest; the data set that makes may hold this many values per byte of
// the file, or MinPaddedValues, whichever is more. A few short samples
// beside a long one load; a file crafted of many empty samples and one long
// one cannot make the reader fill memory.
inline constexpr qint64 PaddedValuesPerByte = 4;
inline constexpr qint64 MinPaddedValues = qint64(1) << 20;
// The most values the samples of a file of FileSize bytes may be padded to.
qint64 MaxPaddedValues(qint64 FileSize);
// The kind words; the writer puts a blank on each side.
const char *KindWord(TVer1Kind Kind);
} // namespace Ver1DataFile

// Reads the samples after the first line into Data (which is cleared first).
// With GroupSamples, all values go into one variable of the kind named after
// the title, beside a subgroup variable "Subgroup" holding the sample names;
// without, each sample is a variable of its own. Variables are made as
// samples are read, and reading stops at the end of the file whatever count
// the first line claims. Raises EErrorReadingVexFile for a value that is no
// number, no time, or outside 0..360, and for samples whose padding to the
// longest would pass MaxPaddedValues.
void ReadVer1Body(TVex2Dat &Data, TAnsiTextStream &Stream, const TVexDataHeader &Header, bool GroupSamples);

// Writes Data in the version-1 layout, first line included. With several
// kinds of circular data, the user chooses one (Ver1KindPrompt). Nothing to
// export, or a choice cancelled: the message and the silent abort, with
// nothing written.
void WriteVer1Body(TVex2Dat &Data, TAnsiTextStream &Stream);

// Name cut to 14 characters, then to MaxLen when that is less, with every
// blank and control character made "_": a sample name is one token.
QString MakeVer1SampleName(const QString &Name, int MaxLen);

// A time variable for TIME, an axial one for AXIAL, any other circular
// variable for VECTOR.
bool IsVer1ExportVariable(const TVexVariable &Variable, TVer1Kind Kind);

// ---- The kind question -------------------------------------------------------

struct TVer1KindRequest
{
    // Each choice is enabled only when its kind occurs.
    bool TimeEnabled = false;
    bool AxialEnabled = false;
    bool OthersEnabled = false;
    // The first enabled of Time, Axial, All other.
    TVer1Kind Checked = TVer1Kind::Time;
};

// The form that asks which kind to export when a data set holds several; the
// user interface installs its own; without one the question is cancelled.
class TVer1KindPrompt
{
public:
    virtual ~TVer1KindPrompt();
    // The chosen kind, or nothing when the user cancelled.
    virtual std::optional<TVer1Kind> ChooseKind(const TVer1KindRequest &Request) = 0;
};

TVer1KindPrompt &Ver1KindPrompt();
// Installs Prompt (not owned; nullptr restores the stand-in); returns the previous one.
TVer1KindPrompt *InstallVer1KindPrompt(TVer1KindPrompt *Prompt);
