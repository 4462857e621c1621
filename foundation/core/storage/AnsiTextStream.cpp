#include "storage/AnsiTextStream.h"

#include "storage/StreamRoutines.h"
#include "text/Text8Codec.h"

#include <QIODevice>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char Tab = '\t';
constexpr char Quote = '"';

bool IsLineEnd(char c)
{
    return c == CR || c == LF;
}

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

} // namespace

bool TAnsiTextStream::readByte(char &c)
{
    return device().getChar(&c);
}

void TAnsiTextStream::WriteRaw(const QByteArray &Text)
{
    WriteStreamBytes(device(), Text.constData(), Text.size());
}

void TAnsiTextStream::WriteRaw(const QString &Text)
{
    WriteRaw(Text8::Encode(Text));
}

void TAnsiTextStream::WriteLine(const QString &Text)
{
    WriteRaw(Text);
    NewLine();
}

void TAnsiTextStream::WriteLine(const QByteArray &Text)
{
    WriteRaw(Text);
    NewLine();
}

void TAnsiTextStream::NewLine()
{
    WriteStreamBytes(device(), "\r\n", 2);
}

void TAnsiTextStream::ReadLine(QByteArray &Line)
{
    Line.clear();
    char c = 0;
    for (;;) {
        if (!readByte(c))
            return;
        if (IsLineEnd(c))
            break;
        Line.append(c);
    }
    char next = 0;
    if (readByte(next) && !IsLineEnd(next))
        device().ungetChar(next);
}

void TAnsiTextStream::ReadLine(QString &Line)
{
    QByteArray bytes;
    ReadLine(bytes);
    Line = Text8::Decode(bytes);
}

void TAnsiTextStream::ReadToken(QByteArray &Token)
{
    bool quoted = false;
    ReadToken(Token, quoted);
}

void TAnsiTextStream::ReadToken(QByteArray &Token, bool &Quoted)
{
    Token.clear();
    bool started = false;
    Quoted = false;
    char c = 0;
    while (readByte(c)) {
        if (!started) {
            if (Byte(c) < Byte('!'))
                continue;
            started = true;
            if (c != Quote) {
                Token.append(c);
                continue;
            }
            Quoted = true;
            if (!readByte(c))
                return;
            if (c != Quote)
                Token.append(c);
            if (c == Quote || IsLineEnd(c))
                return;
            continue;
        }
        if (Quoted) {
            if (c == Quote || IsLineEnd(c))
                return;
            if (Byte(c) >= Byte(' '))
                Token.append(c);
        } else {
            if (c == Tab || c == ' ' || IsLineEnd(c))
                return;
            if (Byte(c) >= Byte('!'))
                Token.append(c);
        }
    }
}

void TAnsiTextStream::ReadToken(QString &Token)
{
    bool quoted = false;
    ReadToken(Token, quoted);
}

void TAnsiTextStream::ReadToken(QString &Token, bool &Quoted)
{
    QByteArray bytes;
    ReadToken(bytes, Quoted);
    Token = Text8::Decode(bytes);
}

bool TAnsiTextStream::EndOfStream()
{
    return Position() >= Size();
}
