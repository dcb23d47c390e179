// An import of .xls class lists: 40 class lists of 50 students (matricule, name, first names,
// birth date, place, sex), each its own .xls file (written by xlwt), read
//   - file by file, each by a reading process of its own (TWorkbookReader(path)),
//   - by one reading process for the whole import (a TWorkbookSession),
// beside the floor: xlrd reading the same 40 files in one Python, measured inside Python (the
// reader alone, without the interpreter's start-up). Each figure is the best of R runs.
//
//   bench_xls_import [R]     (default 3)

#include "WorkbookReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Has a Python script write the class lists into a temporary directory, then counts the cells of
// every file in three ways: with a reader per file, with readers sharing one session, and with
// xlrd in a single Python. The two C++ ways are timed by the same helper, while the Python script
// times itself and prints its best time with its cell count. The three cell counts are compared at
// the end, because the times can be set side by side only if the same cells were read.
constexpr int Classes = 40, Students = 50;

// Needs at least one run: with none it would return the largest double. Whatever f creates and
// destroys inside itself is part of the time.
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

// The arguments follow the script on the command line, so the script finds them from sys.argv[1]
// on. The wait is limited to 600,000 ms, ten minutes. A script that fails throws with its error
// output as the message.
QString Python(const QStringList& args, const char* script)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    p.waitForFinished(600000);
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) throw Exception(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Worksheets are numbered from 1. The content of the cells is ignored; only the number of calls
// made by ForEachCell matters.
long Cells(const TWorkbookReader& r)
{
    long n = 0;
    for (int s = 1; s <= r.WorksheetCount(); ++s) r.ForEachCell(s, [&](int, int, const QVariant&, TCellState) { ++n; });
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for a word that is not a number, and the maximum turns that, like a negative
    // number, into one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    try {
        QTemporaryDir dir;
        QStringList files;
        for (int k = 0; k < Classes; ++k) files << dir.filePath(QStringLiteral("classe%1.xls").arg(k + 1, 2, 10, QLatin1Char('0')));
        // The position of a path gives the class number k, from 0. For k = 3 and i = 7 the row is
        // 24A03007, KAMGA NGONO, Zoé, 20 September 2010 (262 days after 1 January), Yaoundé, F.
        // Each file gets 6 headings and 50 x 6 values, or 306 cells, which makes 12,240 for the 40
        // files.
        Python(files, R"PY(
import sys, datetime, xlwt
surnames = ["NGONO", "ATANGANA", "MBARGA", "ESSOMBA", "NDJOMO", "FOUDA", "TCHOUPO", "KAMGA", "NJOYA", "ABENA"]
names = ["Marie Claire", "Jean-Pierre", "Zoé", "Ébène", "Chloé", "Paul", "Aïcha", "Brice", "Nadège", "Loïc"]
date = xlwt.easyxf(num_format_str="dd/mm/yyyy")
for k, path in enumerate(sys.argv[1:]):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Liste")
    for c, h in enumerate(["Matricule", "Nom", "Prénom", "Né(e) le", "Lieu", "Sexe"]):
        ws.write(0, c, h)
    for i in range(50):
        r = i + 1
        ws.write(r, 0, "24A%02d%03d" % (k, i))
        ws.write(r, 1, surnames[i % 10] + " " + surnames[(i + k) % 10])
        ws.write(r, 2, names[(i * 7 + k) % 10])
        ws.write(r, 3, datetime.datetime(2010, 1, 1) + datetime.timedelta(days=(i * 37 + k) % 1500), date)
        ws.write(r, 4, "Yaoundé")
        ws.write(r, 5, "F" if i % 2 else "M")
    wb.save(path)
)PY");

        long perFile = 0, bySession = 0;
        const double separate = Best(runs, [&] {
            // Reset in each run, so the total is that of one pass over the files and not of all
            // runs together.
            perFile = 0;
            for (const QString& f : files) perFile += Cells(TWorkbookReader(f));
        });
        int processes = 0;
        const double session = Best(runs, [&] {
            bySession = 0;
            // Created inside the timed function, so each run pays for starting and ending its own
            // session.
            TWorkbookSession s;
            for (const QString& f : files) bySession += Cells(TWorkbookReader(f, s));
            // Must be read while the session still exists; the figure kept is the last run's.
            processes = s.ProcessesStarted();
        });
        // The script imports xlrd before its clock starts and prints one line, the best time and
        // the count, separated by a space.
        const QStringList floor = Python(QStringList{QString::number(runs)} + files, R"PY(
import sys, time, xlrd
runs, paths = int(sys.argv[1]), sys.argv[2:]
best, n = 1e9, 0
for _ in range(runs):
    t = time.perf_counter()
    n = 0
    for p in paths:
        wb = xlrd.open_workbook(p, formatting_info=True)
        for ws in wb.sheets():
            for r in range(ws.nrows):
                n += sum(t not in (0, 6) for t in ws.row_types(r))
    best = min(best, time.perf_counter() - t)
print(best, n)
)PY").trimmed().split(QLatin1Char(' '));
        const double reader = floor.value(0).toDouble();
        const long readerCells = floor.value(1).toLong();

        // The script that writes the files has its own 50, so changing Students alone would change
        // only this heading.
        std::printf("%d class lists of %d students, .xls; best of %d runs, seconds.\n\n", Classes, Students, runs);
        std::printf("%-52s %9s %8s %8s\n", "", "seconds", "cells", "x floor");
        std::printf("%-52s %9.3f %8ld %7.1fx\n", "one reading process per file (TWorkbookReader(path))", separate, perFile, separate / reader);
        std::printf("%-52s %9.3f %8ld %7.1fx   (%d process)\n", "one reading process for the import (TWorkbookSession)", session,
                    bySession, session / reader, processes);
        std::printf("%-52s %9.3f %8ld %7.1fx\n", "floor: xlrd alone, in one Python, start-up left out", reader, readerCells, 1.0);
        // A difference is reported but does not change the exit code.
        if (perFile != readerCells || bySession != readerCells) std::printf("\n(cell counts differ!)\n");
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message));
        return 1;
    }
    return 0;
}
