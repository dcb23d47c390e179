#pragma once
// Writing Excel workbooks (.xlsx).
//
// The model follows the spreadsheet's own: a workbook holds worksheets; a worksheet holds cell
// values and formats given on ranges (a format given on a range applies to every cell of it,
// written or not, and later formats add to earlier ones), merged ranges, column widths, row
// heights, page margins and pictures. Rows and columns count from 1, as in the spreadsheet.
// Nothing reaches the disk before SaveAs, which writes the whole file at once.

#include "Exceptions.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// A rectangle of cells, both corners included.
struct TCellRange {
    int Row1 = 1, Col1 = 1, Row2 = 1, Col2 = 1;

    TCellRange() = default;
    TCellRange(int row, int col) : Row1(row), Col1(col), Row2(row), Col2(col) {}
    TCellRange(int row1, int col1, int row2, int col2);
    // "C6" or "A1:T8000"; raises Exception on a malformed reference.
    static TCellRange Parse(const QString& reference);

    bool Contains(int row, int col) const { return row >= Row1 && row <= Row2 && col >= Col1 && col <= Col2; }
};

// The column letters of a column number (1 -> "A", 27 -> "AA"), and the reverse (0 when not letters).
QString ColumnLetters(int col);
int ColumnNumber(const QString& letters);

enum class THorizontalAlignment { General, Left, Center, Right };

// Format of a cell; an unset member leaves the cell's own setting as it is.
struct TCellStyle {
    std::optional<QString> NumberFormat {};  // "@" is the text format
    std::optional<QString> FontName {};
    std::optional<double> FontSize {};
    std::optional<bool> Bold {};
    std::optional<bool> Italic {};
    std::optional<bool> Underline {};
    std::optional<THorizontalAlignment> HorizontalAlignment {};
    std::optional<bool> Borders {};  // a thin continuous line on every side of every cell

    // Sets the members that the patch sets.
    void Apply(const TCellStyle& patch);
    bool IsEmpty() const;
};

// Page margins in points.
struct TPageMargins {
    double Left = 0.7 * 72, Right = 0.7 * 72, Top = 0.75 * 72, Bottom = 0.75 * 72;
    double Header = 0.3 * 72, Footer = 0.3 * 72;
};

class TWorksheet {
public:
    explicit TWorksheet(QString name) : name_(std::move(name)) {}

    QString Name() const { return name_; }
    // The name is made valid for a worksheet (ValidSheetName) before it is kept.
    void SetName(const QString& name);

    // A text stays text, numbers stay numbers, a date or date-time gets a date format, a Boolean
    // is a Boolean; a null value or an empty text empties the cell (its format stays).
    void SetValue(int row, int col, const QVariant& value);
    QVariant Value(int row, int col) const;

    void Format(const TCellRange& range, const TCellStyle& patch);
    // The format a cell ends up with.
    TCellStyle StyleAt(int row, int col) const;

    // Merges the range; the values of its cells other than the first are dropped.
    void Merge(const TCellRange& range);

    void SetColumnWidth(int col, double characters);
    void SetRowHeight(int firstRow, int lastRow, double points);
    void SetMargins(const TPageMargins& margins) { margins_ = margins; }

    // A picture embedded in the sheet, its top-left corner at (left, top) points from the sheet's
    // top-left corner, stretched to width x height points.
    void InsertPicture(const QImage& image, double left, double top, double width, double height);

private:
    friend class TWorkbook;
    struct Layer {
        TCellRange range;
        TCellStyle patch;
    };
    struct Picture {
        QImage image;
        double left, top, width, height;
    };

    QString name_;
    std::map<int, std::map<int, QVariant>> values_;  // row -> column -> value
    std::vector<Layer> layers_;
    std::vector<TCellRange> merges_;
    QMap<int, double> columnWidths_;
    QMap<int, double> rowHeights_;
    std::optional<TPageMargins> margins_;
    std::vector<Picture> pictures_;
};

class TWorkbook {
public:
    TWorkbook();
    ~TWorkbook();
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    // Adds a worksheet (its name made valid) and returns it; the workbook keeps it.
    TWorksheet& AddWorksheet(const QString& name);
    int WorksheetCount() const { return int(sheets_.size()); }
    TWorksheet& Worksheet(int index);  // from 1

    // Writes the workbook to the path. The file is written beside the target and renamed at the
    // end, so a failure leaves no partial file. A file of that name is replaced, or, when
    // replaceExisting is false, left as it is and the save refused. A folder that does not take
    // the file (missing, not writable, full, read-only) is refused before anything is written
    // (ERefus: "Impossible d'enregistrer le classeur « name » dans le dossier « folder »." and the
    // reason on the next line); any other failure raises Exception with its reason, in French.
    void SaveAs(const QString& path, bool replaceExisting = true) const;

    // A worksheet name as the spreadsheet accepts it: the characters [ ] : * ? / \ removed,
    // apostrophes at either end removed, cut to 31 characters, "Feuil1" when nothing is left.
    static QString ValidSheetName(const QString& name);

private:
    std::vector<std::unique_ptr<TWorksheet>> sheets_;
};
