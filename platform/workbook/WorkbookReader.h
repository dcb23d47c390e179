#pragma once
// Reading the cells of a workbook: .xlsx (and any Office Open XML workbook) or the older .xls.
// The kind is told by the file's content, not its name, so a workbook saved in one format under
// the other's extension reads all the same. Only worksheets count (chart sheets are left out).
// Rows and columns count from 1, worksheets from 1, as in the spreadsheet.

#include "Exceptions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TWorkbookReader {
public:
    // Reads every worksheet of the file; raises Exception when the file cannot be read as a
    // workbook.
    explicit TWorkbookReader(const QString& path);

    int WorksheetCount() const { return int(sheets_.size()); }
    QString WorksheetName(int sheet) const;
    // The last row and column holding a value (0 for an empty worksheet).
    int RowCount(int sheet) const;
    int ColumnCount(int sheet) const;

    // The value of a cell: a text, a number (double), a Boolean, a date (QDate, or QDateTime when
    // it has a time of day, QTime for a time alone); invalid for an empty cell.
    QVariant Value(int sheet, int row, int col) const;
    // The value as the workstation shows it: a number with the decimal separator of the current
    // locale and no group separator (whole numbers without decimals), a date "dd/MM/yyyy" (and
    // " HH:mm:ss" when it has a time), a Boolean "VRAI" or "FAUX", an empty cell "".
    QString Text(int sheet, int row, int col) const;

    // The text form of any value, as Text gives it.
    static QString ValueText(const QVariant& value);

private:
    struct Sheet {
        QString name;
        QHash<quint64, QVariant> cells;
        int rows = 0, cols = 0;
        void Set(int row, int col, const QVariant& v);
    };
    const Sheet& SheetAt(int sheet) const;
    void ReadXlsx(const QString& path);
    void ReadXls(const QString& path);

    QVector<Sheet> sheets_;
};
