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

#include <functional>
#include <memory>

class QProcess;
class TWorkbookSession;

// What a cell holds beyond its value: an error value ("#DIV/0!", its text is the value) or a
// formula whose result was never computed (no value), so that an import can report them.
enum class TCellState { Empty, Value, Error, FormulaWithoutValue };

class TWorkbookReader {
public:
    // Reads every worksheet of the file; raises Exception, with a French message naming the file
    // (and the sheet and cell where there is one), when the file cannot be read as a workbook or
    // goes past what a real workbook holds (see the ceilings below). An .xls file is read by a
    // separate process (xls_cells.py, on python3-xlrd) run with a time and a memory limit, so a
    // damaged file can only be refused, never end the program.
    explicit TWorkbookReader(const QString& path);
    // The same, an .xls file read by the reading process of the session, which an import of many
    // files starts once (see TWorkbookSession below). Same cells, same refusals.
    TWorkbookReader(const QString& path, TWorkbookSession& session);

    // Ceilings past which a workbook is refused.
    static constexpr int MaxSheets = 256;
    static constexpr qint64 MaxCells = 4'000'000;            // in the whole workbook
    static constexpr qint64 MaxSharedStrings = 2'000'000;
    static constexpr qint64 MaxMemberBytes = 64ll << 20;      // one inflated archive member
    static constexpr qint64 MaxTotalBytes = 256ll << 20;      // all members read
    static constexpr int MaxXmlDepth = 64;
    // What the .xls reading process may answer for one file: one record (a line) and all of them,
    // and the characters of the distinct texts held (a text repeated in many cells is held once).
    static constexpr qint64 MaxXlsLineBytes = 1ll << 20;
    static constexpr qint64 MaxXlsOutputBytes = 64 * MaxCells + (16ll << 20);
    static constexpr qint64 MaxXlsTextChars = 64ll << 20;
    static constexpr int MaxRow = 1048576, MaxColumn = 16384;

    // The .xls reading process: its limits (time for each file, memory for the process), and (for
    // tests) the program and arguments run in its place ("--session", the sheet ceiling, the cell
    // ceiling and the seconds are appended; it reads the paths on its input). Empty = the default.
    struct XlsHelper {
        int Seconds = 60;
        qint64 MemoryBytes = 1ll << 30;
        QString Program;
        QStringList Arguments;
    };
    static void SetXlsHelper(const XlsHelper& helper);
    static XlsHelper DefaultXlsHelper();

    int WorksheetCount() const { return int(sheets_.size()); }
    QString WorksheetName(int sheet) const;
    // The last row and column holding a value (0 for an empty worksheet).
    int RowCount(int sheet) const;
    int ColumnCount(int sheet) const;

    // The value of a cell: a text, a number (double), a Boolean, a date (QDate, or QDateTime when
    // it has a time of day, QTime for a time alone; a duration shown as "[h]:mm" is the number of
    // days it lasts); invalid for an empty cell.
    QVariant Value(int sheet, int row, int col) const;
    // The value as the workstation shows it: a number with the decimal separator of the current
    // locale and no group separator (whole numbers without decimals), a date "dd/MM/yyyy" (and
    // " HH:mm:ss" when it has a time), a Boolean "VRAI" or "FAUX", an empty cell "".
    QString Text(int sheet, int row, int col) const;

    // Whether the cell is empty, holds a value, an error value or a formula never computed.
    TCellState State(int sheet, int row, int col) const;
    // Visits only the cells the sheet holds (values, error values and formulas without a value),
    // row by row, left to right; value is invalid for a formula without a value.
    void ForEachCell(int sheet, const std::function<void(int row, int col, const QVariant& value, TCellState state)>& visit) const;

    // The text form of any value, as Text gives it.
    static QString ValueText(const QVariant& value);

private:
    struct Sheet {
        QString name;
        QHash<quint64, QVariant> cells;
        QHash<quint64, TCellState> states;  // cells that are not plain values
        int rows = 0, cols = 0;
        void Set(int row, int col, const QVariant& v, TCellState state = TCellState::Value);
    };
    const Sheet& SheetAt(int sheet) const;
    void Open(const QString& path, TWorkbookSession& session);
    // An .xlsx file, its bytes when they were read whole: read by the quick reading, which hands
    // over to the full one (the same cells, the same refusals) whenever the file holds anything it
    // does not read itself.
    void ReadXlsx(const QString& path, const QByteArray& bytes);
    bool ReadXlsxQuickly(const QString& path, const QByteArray& bytes);
    void ReadXlsxFully(const QString& path);
    void ReadXls(const QString& path, TWorkbookSession& session);
    // The session's .xls reading process, started when it does not run.
    static QProcess& XlsProcess(const QString& path, TWorkbookSession& session, const XlsHelper& helper);
    struct XlsAnswer;
    void CountCell(const QString& path);

    qint64 cellCount_ = 0;
    QVector<Sheet> sheets_;
};

// TWorkbookSession: one .xls reading process for all the files of one import.
//
// Starting the .xls reading process (the interpreter and the reader's import) costs about a second,
// far more than reading a class list; an import of many .xls files (a school's class lists, the
// marks of every class) therefore reads them all through one session:
//
//   TWorkbookSession session;                        // once per import, before the first file
//   for (const QString& file : files) {
//       try {
//           const TWorkbookReader book(file, session);  // reads the whole file, then owes nothing
//           ...                                          //   to the session: keep or drop it freely
//       } catch (const Exception& e) {
//           // e.Message names the file and says why it is refused, as TWorkbookReader(path) does;
//           // the session stays usable: go on with the next file (or stop the import).
//       }
//   }                                                // the session's end ends the process
//
// - The process is started by the first .xls file read through the session and answers the next
//   ones in turn; .xlsx files are read in the program's own process and never start one.
// - Each file is held to the limits of TWorkbookReader::XlsHelper (time for the file, memory for the
//   process) and to the ceilings of TWorkbookReader, exactly as without a session.
// - A file the process cannot read (damaged, too heavy, too slow, under a password) ends that
//   process and is refused alone; the next .xls file starts a new one (ProcessesStarted counts them).
// - A session is used by one thread, one file at a time; it cannot be copied. Files read with
//   TWorkbookReader(path) alone each start and end a process of their own.
class TWorkbookSession {
public:
    TWorkbookSession();
    ~TWorkbookSession();
    TWorkbookSession(const TWorkbookSession&) = delete;
    TWorkbookSession& operator=(const TWorkbookSession&) = delete;

    // Reading processes started so far (one while every file reads).
    int ProcessesStarted() const { return started_; }

private:
    friend class TWorkbookReader;
    struct Process;
    std::unique_ptr<Process> process_;
    int started_ = 0;
};
