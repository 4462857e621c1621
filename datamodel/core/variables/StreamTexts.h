#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class THugeStringArray;

// The texts of the data set's binary stream: the stream helpers' string form
// (32-bit length, then that many bytes of 8-bit text, Text8 codec) and the
// string array's form (32-bit count, then the strings), written by the
// helpers and read here with every byte of the length: the helpers end a text
// at its first zero byte, but a title, a name or a label of a data set may
// hold a zero character, and the stream keeps the data set exactly (the undo
// items restore it from the stream).
QString ReadStreamText(QIODevice &Stream);
// Replaces List with the texts read.
void ReadStreamTexts(QIODevice &Stream, QStringList &List);
// A string array (the label variables' store) with its texts read whole.
std::unique_ptr<THugeStringArray> ReadStreamTextArray(QIODevice &Stream);
