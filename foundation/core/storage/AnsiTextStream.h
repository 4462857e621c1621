#pragma once

#include "storage/FileStream.h"

#include <QByteArray>
#include <QString>

// The 8-bit text file stream of the data-file reader and writer: whole lines,
// blank-separated or double-quoted tokens, and CR LF line ends. It reads one
// byte at a time and looks ahead by at most one byte, so line and token
// reads mix freely on one stream.
//
// The QString forms go through the Text8 codec one string at a time; a
// writer should hand over whole lines (or whole fields) so that each is
// encoded, and later decoded, as one piece.
class TAnsiTextStream : public TDRVFileStream
{
public:
    using TDRVFileStream::TDRVFileStream;

    // The bytes of Text, no terminator; an empty Text writes nothing.
    void WriteRaw(const QByteArray &Text);
    void WriteRaw(const QString &Text);
    void WriteStr(const QString &Text) { WriteRaw(Text); }
    // Text, then CR LF.
    void WriteLine(const QString &Text);
    void WriteLine(const QByteArray &Text);
    void NewLine();

    // The next line without its line end. A CR or LF ends the line; one more
    // CR or LF right after it (CR LF, LF CR, CR CR, LF LF) belongs to the same
    // line end. At the end of the stream, what was gathered (maybe nothing).
    void ReadLine(QByteArray &Line);
    void ReadLine(QString &Line);
    // The next token. Blanks and control bytes before it are skipped. An
    // unquoted token runs to a tab, CR, LF or blank (a double quote inside it
    // is an ordinary byte). A token that starts with a double quote runs to
    // the closing quote, a CR or an LF, keeps blanks, drops tabs and control
    // bytes, and takes the byte right after the opening quote whatever it is
    // (so a CR or LF there is a one-byte token and "" an empty one). The
    // terminating byte is consumed. Quoted tells whether the token started
    // with a double quote, so that a reader can tell a quoted "." (a text)
    // from an unquoted one (a missing value).
    void ReadToken(QByteArray &Token);
    void ReadToken(QString &Token);
    void ReadToken(QByteArray &Token, bool &Quoted);
    void ReadToken(QString &Token, bool &Quoted);
    // True when the position is at or past the end.
    bool EndOfStream();

private:
    bool readByte(char &c);
};
