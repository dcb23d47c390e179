#pragma once
// Workbooks seen and made by other programs: the system's Python with openpyxl (.xlsx) and xlwt
// (.xls), run through QProcess.

#include "DbTest.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the system's python3 with the arguments; the script comes on standard input when given
// (as "python3 - ARGS"). Returns standard output; fails the test when the program fails.
inline QByteArray RunPython(const QStringList& args, const QByteArray& script = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), script.isEmpty() ? args : QStringList{QStringLiteral("-")} + args);
    if (!script.isEmpty()) p.write(script);
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// What openpyxl finds in the workbook (see workbook_dump.py); probes are cells to describe even
// when empty.
inline QJsonObject DumpWorkbook(const QString& path, const QStringList& probes = {})
{
    const QByteArray out = RunPython(QStringList{SourceDir() + QStringLiteral("/tests/workbook/workbook_dump.py"), path} + probes);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    return doc.object();
}

inline QJsonObject SheetOf(const QJsonObject& dump, int index = 0)
{
    return dump.value(QStringLiteral("sheets")).toArray().at(index).toObject();
}

// A cell that holds a value, or a probed one; an empty object when neither.
inline QJsonObject CellOf(const QJsonObject& sheet, const QString& ref)
{
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    if (cells.contains(ref)) return cells.value(ref).toObject();
    return sheet.value(QStringLiteral("probes")).toObject().value(ref).toObject();
}

inline QJsonValue ValueOf(const QJsonObject& sheet, const QString& ref)
{
    const QJsonValue v = CellOf(sheet, ref).value(QStringLiteral("v"));
    return v.isUndefined() ? QJsonValue() : v;  // an empty cell is null
}

// The references of the cells that hold a value.
inline QStringList FilledCells(const QJsonObject& sheet)
{
    QStringList refs = sheet.value(QStringLiteral("cells")).toObject().keys();
    refs.sort();
    return refs;
}
