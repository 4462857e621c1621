#include "ExternalTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

TToolResult RunExternalTool(const QString &program, const QStringList &args, const QByteArray &input)
{
    TToolResult result;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return result;
    result.Started = true;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

TToolResult RunPython(const QString &script, const QStringList &args, const QByteArray &input)
{
    return RunExternalTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args,
                           input);
}

int PdfPageCount(const QString &pdfFile)
{
    const TToolResult r = RunExternalTool(QStringLiteral("pdfinfo"), {pdfFile});
    if (r.ExitCode != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(r.Out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfText(const QString &pdfFile, int first, int last)
{
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << pdfFile << QStringLiteral("-");
    const TToolResult r = RunExternalTool(QStringLiteral("pdftotext"), args);
    return r.ExitCode == 0 ? QString::fromUtf8(r.Out) : QString();
}

TTable RunPythonTable(const QString &script, const QStringList &args, const QByteArray &input)
{
    const TToolResult r = RunPython(script, args, input);
    EXPECT_TRUE(r.Started) << "python3 is needed for this test";
    EXPECT_EQ(r.ExitCode, 0) << r.Err.constData();
    TTable table;
    for (const QJsonValue &row : QJsonDocument::fromJson(r.Out).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        table.push_back(cells);
    }
    return table;
}
