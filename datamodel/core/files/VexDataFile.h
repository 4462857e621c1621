#pragma once

#include <QString>

#include <cstdint>

class TAnsiTextStream;
class TVex2Dat;

// The data file: 8-bit text, CR LF line ends, tab-separated tokens, texts in
// double quotes. Its first line is "*VEX2 <variables> <cases> <title>"
// (version 1: "<samples> <AXIAL|VECTOR|TIME> <title>"); then the names, the
// types, the subgroup label blocks, one line per case, and optional
// subgrouping and vector-pair lines.

// The first line of a data file.
struct TVexDataHeader
{
    std::int32_t NumVars = 0;
    // Cases; samples in the version-1 layout.
    std::int32_t NumCases = 0;
    // Version 1: the samples are times of day, or axial angles.
    bool TimeData = false;
    bool AxialData = false;
    QString Title;
    // 1 for the version-1 layout, else the number after "*VEX".
    std::int32_t Version = 0;
};

namespace VexDataFile {
inline constexpr const char *Extension = ".vex";
inline constexpr const char *BackupExtension = ".~ve";
inline constexpr const char *SubgroupLabelsToken = "SubgroupLabels";
inline constexpr const char *SubgroupingVarToken = "SubgroupingVar";
inline constexpr const char *VectorPairsToken = "VectorPairs";
inline constexpr const char *VectorPairsEnd = "-1";
// Progress moves on once per this many cases.
inline constexpr std::int32_t ProgressStep = 1000;
// A file that ends early has its remaining cases made missing while they
// hold at most this many values, or as many as the file has bytes; a header
// that announces more is damaged beyond a cut, and only the cases the file
// holds are kept.
inline constexpr std::int64_t MissingTailValues = std::int64_t(1) << 20;
} // namespace VexDataFile

// While one lives, the reader's messages about a file that cannot be read
// name the file: a command that reads several files in one go (a merge) says
// which of them failed.
class TReadErrorsNameFile
{
public:
    TReadErrorsNameFile();
    ~TReadErrorsNameFile();
    TReadErrorsNameFile(const TReadErrorsNameFile &) = delete;
    TReadErrorsNameFile &operator=(const TReadErrorsNameFile &) = delete;
};
// Message as the reader shows it for FileName: while a TReadErrorsNameFile
// lives, with the file's name in its title (a message without a title gets
// "Error reading file" and the name); else, or when it names the file
// already, as it stands.
QString ReadErrorText(const QString &Message, const QString &FileName);

// Reads the first line of FileName into Header; true when it is valid. A
// problem is shown and ends with the silent abort, or, with Quiet, gives
// false without a message (also for a file that cannot be opened).
bool ReadVexFileHeader(const QString &FileName, TVexDataHeader &Header, bool Quiet);

// Title with its line ends made blanks: a title must stay on the first line.
QString CleanFileTitle(QString Title);

// The current layout's body, from the line after the first, read in large
// blocks (nothing else reads Stream meanwhile); FileName names the file in
// messages. Values that do not fit their variable, and cases after an early
// end of the file, become missing with one warning. Raises
// EErrorReadingVexFile for a file whose names, types or labels are cut or
// damaged.
void ReadVer2Body(TVex2Dat &Data, TAnsiTextStream &Stream, const TVexDataHeader &Header, const QString &FileName);
// The whole file in the current layout, first line included.
void WriteVer2Body(TVex2Dat &Data, TAnsiTextStream &Stream);
