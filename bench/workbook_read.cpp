// Workbook reading: a 2,000-student class list and a 40-class marks workbook, each as .xlsx
// (written by the program's workbook layer) and as .xls (written by xlwt), read by the program's
// reader (.xlsx in process, .xls through its limited helper process), beside openpyxl reading the
// same .xlsx and xlrd reading the same .xls in a Python of their own, in the same run; then the
// 480 small .xlsx sheets of a school's marks import (one per class and subject, 50 students), read
// one after the other. Each figure is the best of R runs; the Python figures are given without the
// interpreter's start-up.
//
//   bench_workbook_read [R]     (default 5)

#include "Workbook.h"
#include "WorkbookReader.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

const char* const Surnames[] = {"NGONO", "ATANGANA", "MBARGA", "ESSOMBA", "NDJOMO", "FOUDA", "TCHOUPO", "KAMGA", "NJOYA", "ABENA"};
const char* const Names[] = {"Marie Claire", "Jean-Pierre", "Zoé", "Ébène", "Chloé", "Paul", "Aïcha", "Brice", "Nadège", "Loïc"};

double Best(int runs, const std::function<void()>& f)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

void WriteClassList(const QString& path)
{
    TWorkbook book;
    TWorksheet& s = book.AddWorksheet(QStringLiteral("Élèves"));
    const QStringList heads{"Matricule", "Nom", "Prénom", "Né(e) le", "Lieu", "Sexe", "Classe", "Redoublant"};
    for (int c = 0; c < heads.size(); ++c) s.SetValue(1, c + 1, heads[c]);
    for (int i = 0; i < 2000; ++i) {
        const int r = i + 2;
        s.SetValue(r, 1, QStringLiteral("24A%1").arg(i, 4, 10, QLatin1Char('0')));
        s.SetValue(r, 2, QString::fromUtf8(Surnames[i % 10]) + QLatin1Char(' ') + QString::fromUtf8(Surnames[(i / 10) % 10]));
        s.SetValue(r, 3, QString::fromUtf8(Names[(i / 7) % 10]));
        s.SetValue(r, 4, QDate(2010, 1, 1).addDays(i % 1500));
        s.SetValue(r, 5, QStringLiteral("Yaoundé"));
        s.SetValue(r, 6, i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        s.SetValue(r, 7, QStringLiteral("%1e %2").arg(6 - i % 5).arg(QChar('A' + i % 8)));
        s.SetValue(r, 8, i % 9 == 0);
    }
    book.SaveAs(path);
}

void WriteMarks(const QString& path)
{
    TWorkbook book;
    for (int k = 0; k < 40; ++k) {
        TWorksheet& s = book.AddWorksheet(QStringLiteral("%1e %2").arg(6 - k % 5).arg(QChar('A' + k / 5)));
        s.SetValue(1, 1, QStringLiteral("Matricule"));
        s.SetValue(1, 2, QStringLiteral("Nom"));
        for (int m = 0; m < 14; ++m) s.SetValue(1, 3 + m, QStringLiteral("Matière %1").arg(m + 1));
        for (int i = 0; i < 60; ++i) {
            s.SetValue(i + 2, 1, QStringLiteral("24A%1").arg(k * 60 + i, 4, 10, QLatin1Char('0')));
            s.SetValue(i + 2, 2, QString::fromUtf8(Surnames[i % 10]));
            for (int m = 0; m < 14; ++m) s.SetValue(i + 2, 3 + m, double((i * 7 + m * 13 + k) % 41) / 2.0);
        }
    }
    book.SaveAs(path);
}

// Converts the .xlsx to .xls with openpyxl and xlwt (same cells, dates as dates).
void ToXls(const QString& xlsx, const QString& xls)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, datetime, openpyxl, xlwt
src = openpyxl.load_workbook(sys.argv[1])
out = xlwt.Workbook(encoding="utf-8")
date = xlwt.easyxf(num_format_str="dd/mm/yyyy")
for ws in src.worksheets:
    o = out.add_sheet(ws.title)
    for row in ws.iter_rows():
        for c in row:
            if c.value is None: continue
            if isinstance(c.value, datetime.datetime): o.write(c.row - 1, c.column - 1, c.value, date)
            else: o.write(c.row - 1, c.column - 1, c.value)
out.save(sys.argv[2])
)PY"), xlsx, xls});
    p.waitForFinished(600000);
    if (p.exitCode() != 0) throw Exception(QString::fromUtf8(p.readAllStandardError()));
}

// One sheet of marks as a teacher fills it in: matricule, name, first name, mark.
void WriteMarkSheet(const QString& path, int k)
{
    TWorkbook book;
    TWorksheet& s = book.AddWorksheet(QStringLiteral("Notes"));
    for (int i = 0; i < 50; ++i) {
        s.SetValue(i + 1, 1, QStringLiteral("24A%1").arg(k * 50 + i, 5, 10, QLatin1Char('0')));
        s.SetValue(i + 1, 2, QString::fromUtf8(Surnames[i % 10]));
        s.SetValue(i + 1, 3, QString::fromUtf8(Names[(i + k) % 10]));
        s.SetValue(i + 1, 4, double((i * 7 + k) % 41) / 2.0);
    }
    book.SaveAs(path);
}

// The best time of a Python reading of the files, one after the other (openpyxl for .xlsx, xlrd
// for .xls), measured inside Python, with the cells counted.
double PythonBest(const QStringList& paths, int runs, long& cells)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, time
runs, paths = int(sys.argv[1]), sys.argv[2:]
best, n = 1e9, 0
for _ in range(runs):
    t = time.perf_counter()
    n = 0
    for path in paths:
      if path.endswith(".xlsx"):
        import openpyxl
        wb = openpyxl.load_workbook(path)
        for ws in wb.worksheets:
            for row in ws.iter_rows(values_only=True):
                n += sum(v is not None for v in row)
      else:
        import xlrd
        wb = xlrd.open_workbook(path, formatting_info=True)
        for ws in wb.sheets():
            for r in range(ws.nrows):
                n += sum(t not in (0, 6) for t in ws.row_types(r))
    best = min(best, time.perf_counter() - t)
print(best, n)
)PY"), QString::number(runs)} + paths);
    p.waitForFinished(600000);
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '));
    if (p.exitCode() != 0 || out.size() != 2) throw Exception(QString::fromUtf8(p.readAllStandardError()));
    cells = out[1].trimmed().toLong();
    return out[0].toDouble();
}

long CountCells(const TWorkbookReader& r)
{
    long n = 0;
    for (int s = 1; s <= r.WorksheetCount(); ++s) r.ForEachCell(s, [&](int, int, const QVariant&, TCellState) { ++n; });
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    try {
        QTemporaryDir dir;
        struct Book {
            const char* what;
            QString xlsx, xls;
        };
        Book books[] = {{"class list, 2,000 students", dir.filePath("liste.xlsx"), dir.filePath("liste.xls")},
                        {"marks, 40 classes x 60 x 16", dir.filePath("notes.xlsx"), dir.filePath("notes.xls")}};
        WriteClassList(books[0].xlsx);
        WriteMarks(books[1].xlsx);
        for (const Book& b : books) ToXls(b.xlsx, b.xls);

        std::printf("Best of %d runs, seconds. Python figures are measured inside Python (start-up left out).\n\n", runs);
        std::printf("%-30s %-6s %8s %14s %14s %10s\n", "workbook", "format", "cells", "ours", "Python", "ours/Py");
        for (const Book& b : books) {
            for (const QString& path : {b.xlsx, b.xls}) {
                long cells = 0;
                const double ours = Best(runs, [&] { cells = CountCells(TWorkbookReader(path)); });
                long pyCells = 0;
                const double py = PythonBest({path}, runs, pyCells);
                const bool xls = path.endsWith(QLatin1String(".xls"));
                std::printf("%-30s %-6s %8ld %8.3f %-5s %8.3f %-5s %9.2fx%s\n", b.what, xls ? ".xls" : ".xlsx", cells, ours,
                            xls ? "(hlp)" : "(in)", py, xls ? "xlrd" : "opxl", ours / py,
                            cells == pyCells ? "" : "  (cell counts differ!)");
            }
        }
        QStringList sheets;
        for (int k = 0; k < 480; ++k) {
            sheets << dir.filePath(QStringLiteral("notes_%1.xlsx").arg(k));
            WriteMarkSheet(sheets.last(), k);
        }
        long cells = 0, pyCells = 0;
        const double ours = Best(runs, [&] {
            cells = 0;
            for (const QString& path : sheets) cells += CountCells(TWorkbookReader(path));
        });
        const double py = PythonBest(sheets, runs, pyCells);
        std::printf("%-30s %-6s %8ld %8.3f %-5s %8.3f %-5s %9.2fx%s\n", "marks import, 480 x 50 x 4", ".xlsx", cells, ours, "(in)", py, "opxl",
                    ours / py, cells == pyCells ? "" : "  (cell counts differ!)");
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message));
        return 1;
    }
    return 0;
}
