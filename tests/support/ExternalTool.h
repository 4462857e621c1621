#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Outside programs that tests use as references: Python's standard library
// for text formats and poppler-utils for printed PDF files.

struct TToolResult
{
    bool Started = false;
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs program with args (no shell), feeding input to its standard input;
// waits up to 60 seconds.
TToolResult RunExternalTool(const QString &program, const QStringList &args, const QByteArray &input = {});

// Runs a Python 3 script (/usr/bin/python3 -c script) with args.
TToolResult RunPython(const QString &script, const QStringList &args = {}, const QByteArray &input = {});

// Rows of cells, as a reference script prints them.
using TTable = std::vector<QStringList>;

// Runs a Python 3 script that prints a JSON array of rows (each an array of
// strings) and returns those rows; a failed run is reported as a test failure.
TTable RunPythonTable(const QString &script, const QStringList &args = {}, const QByteArray &input = {});

// The page count pdfinfo reports; -1 when it cannot be read.
int PdfPageCount(const QString &pdfFile);
// The text pdftotext extracts from pages first..last (0, 0: all pages).
QString PdfText(const QString &pdfFile, int first = 0, int last = 0);
