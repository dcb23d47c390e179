// The workbook layer: what it writes as a real spreadsheet reader sees it, what it reads back from
// its own files and from files of other programs (.xlsx and .xls), and its refusals.

#include "DbTest.h"
#include "SpreadsheetReader.h"
#include "Workbook.h"
#include "WorkbookReader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <array>
#include <cmath>

// Checks the workbook classes in both directions. Files saved by TWorkbook are opened by Python
// through DumpWorkbook and compared as JSON, while files from TWorkbook, openpyxl and xlwt are
// opened by TWorkbookReader and compared as texts and typed values. WriteSample feeds one test of
// each direction, so a change to its cells has to be carried into both sets of expectations. Each
// test runs on a fresh fixture with its own temporary folder, which lets two tests use the name
// exemple.xlsx.
class WorkbookTest : public QtTest {
protected:
    // Joins the names without touching the disk, so a test can also name a file or folder that
    // does not exist.
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Deleted with its contents when the fixture is destroyed at the end of a test.
    QTemporaryDir dir;
};

// A workbook using every kind of value and format, written once for several checks.
static void WriteSample(const QString& path)
{
    TWorkbook book;
    TWorksheet& s = book.AddWorksheet(QStringLiteral("Élèves"));
    // Covers the number in B2 as well as texts, and runs on to empty cells down to row 10, so the
    // tests can check that the format neither changes a value's type nor needs a value.
    s.Format(TCellRange::Parse(QStringLiteral("A1:B10")), {.NumberFormat = QStringLiteral("@")});
    // Sets no number format: A1 is expected to keep the "@" of the range above, so a later Format
    // must add to the earlier one and not replace it.
    s.Format(TCellRange(1, 1), {.FontName = QStringLiteral("Arial"), .FontSize = 12, .Bold = true,
                                .HorizontalAlignment = THorizontalAlignment::Center});
    s.SetValue(1, 1, QStringLiteral("Liste des élèves : Ngô Ébène « Zoé »"));
    s.SetValue(2, 1, QStringLiteral("00123"));
    s.SetValue(2, 2, 12.5);
    s.SetValue(2, 3, 17);
    s.SetValue(2, 4, QDate(2008, 3, 5));
    s.SetValue(2, 5, true);
    s.SetValue(2, 6, QDateTime(QDate(2020, 1, 2), QTime(8, 30, 15)));
    s.SetValue(3, 1, QStringLiteral("effacé"));
    // A null QVariant must remove the value, not store an empty text: A3 is later expected to be
    // missing from the filled cells.
    s.SetValue(3, 1, QVariant());  // emptied again
    s.Merge(TCellRange::Parse(QStringLiteral("A4:C4")));
    s.SetValue(4, 1, QStringLiteral("fusion"));
    // Rows 6 and 7 get borders but no values, which is why the reader test can expect a row count
    // of 4.
    s.Format(TCellRange::Parse(QStringLiteral("A6:C7")), {.Borders = true});
    // Row 6, column 3 is C6, the top right corner of the bordered range.
    s.Format(TCellRange(6, 3), {.Bold = true, .Underline = true});
    s.SetColumnWidth(3, 36);
    s.SetRowHeight(6, 7, 12.5);
    // Margins are given in points, and the zeros are deliberate values that must reach the file
    // instead of a default margin.
    s.SetMargins({.Left = 0, .Right = 0, .Top = 0.5, .Bottom = 0.5, .Header = 0, .Footer = 0});
    TWorksheet& second = book.AddWorksheet(QStringLiteral("Deuxième"));
    second.SetValue(1, 1, -1);
    second.SetValue(2, 2, 0.1);
    book.SaveAs(path);
}

TEST_F(WorkbookTest, SpreadsheetReaderSeesValuesFormatsAndLayout)
{
    const QString path = Path(QStringLiteral("exemple.xlsx"));
    WriteSample(path);
    // These cells hold no value, so their formats appear in the dump just because they are asked
    // for here; without a probe CellOf would return an empty object.
    const QJsonObject dump = DumpWorkbook(path, {QStringLiteral("B9"), QStringLiteral("C10"), QStringLiteral("B6"),
                                                 QStringLiteral("A6"), QStringLiteral("C6"), QStringLiteral("D6")});
    // Stops the test here if a sheet is missing, since the checks below index into both.
    ASSERT_EQ(dump.value(QStringLiteral("sheets")).toArray().size(), 2);
    const QJsonObject s = SheetOf(dump);
    EXPECT_EQ(s.value(QStringLiteral("title")).toString(), QStringLiteral("Élèves"));
    EXPECT_EQ(SheetOf(dump, 1).value(QStringLiteral("title")).toString(), QStringLiteral("Deuxième"));

    // Title: accents intact, font, bold, centred, text format kept under the font.
    const QJsonObject a1 = CellOf(s, QStringLiteral("A1"));
    EXPECT_EQ(a1.value(QStringLiteral("v")).toString(), QStringLiteral("Liste des élèves : Ngô Ébène « Zoé »"));
    EXPECT_EQ(a1.value(QStringLiteral("font")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(a1.value(QStringLiteral("size")).toDouble(), 12.0);
    EXPECT_TRUE(a1.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(a1.value(QStringLiteral("align")).toString(), QStringLiteral("center"));
    EXPECT_EQ(a1.value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));

    // Types: text keeps its leading zeros, numbers are numbers, a date is a date, a Boolean a Boolean.
    struct Case {
        const char* ref;
        const char* type;
        QJsonValue value;
    };
    // QJsonValue equality compares the type too, so "00123" turned into the number 123 would fail.
    // A date without a time comes back as midnight of that day.
    for (const Case& c : {Case{"A2", "s", QStringLiteral("00123")}, Case{"B2", "n", 12.5}, Case{"C2", "n", 17},
                          Case{"D2", "d", QStringLiteral("2008-03-05T00:00:00")}, Case{"E2", "b", true},
                          Case{"F2", "d", QStringLiteral("2020-01-02T08:30:15")}, Case{"A4", "s", QStringLiteral("fusion")}}) {
        const QJsonObject cell = CellOf(s, QString::fromLatin1(c.ref));
        EXPECT_EQ(cell.value(QStringLiteral("t")).toString(), QString::fromLatin1(c.type)) << c.ref;
        EXPECT_EQ(cell.value(QStringLiteral("v")), c.value) << c.ref;
    }
    // B2 was reported as type "n" above although its format is text: the format must not turn 12.5
    // into a string.
    EXPECT_EQ(CellOf(s, QStringLiteral("B2")).value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    EXPECT_TRUE(CellOf(s, QStringLiteral("D2")).value(QStringLiteral("is_date")).toBool());
    EXPECT_FALSE(CellOf(s, QStringLiteral("A3")).contains(QStringLiteral("v")));  // emptied
    // FilledCells sorts the references as strings, so the expected list must follow that order
    // (A10 would come before A2). B4 and C4, merged into A4, and the cells that have just a format
    // must not appear.
    EXPECT_EQ(FilledCells(s), (QStringList{"A1", "A2", "A4", "B2", "C2", "D2", "E2", "F2"}));

    // The format of a range reaches its empty cells and stops at its edge.
    EXPECT_EQ(CellOf(s, QStringLiteral("B9")).value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    // C10 is in the last row of A1:B10 but one column to its right.
    EXPECT_EQ(CellOf(s, QStringLiteral("C10")).value(QStringLiteral("fmt")).toString(), QStringLiteral("General"));

    // Merges, borders, bold and underline added to a bordered cell, widths, heights, margins.
    EXPECT_EQ(s.value(QStringLiteral("merged")).toArray(), QJsonArray({QStringLiteral("A4:C4")}));
    const QJsonArray thin{QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin")};
    EXPECT_EQ(CellOf(s, QStringLiteral("A6")).value(QStringLiteral("border")).toArray(), thin);
    EXPECT_EQ(CellOf(s, QStringLiteral("B6")).value(QStringLiteral("border")).toArray(), thin);
    EXPECT_NE(CellOf(s, QStringLiteral("D6")).value(QStringLiteral("border")).toArray(), thin);
    EXPECT_TRUE(CellOf(s, QStringLiteral("C6")).value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(CellOf(s, QStringLiteral("C6")).value(QStringLiteral("underline")).toString(), QStringLiteral("single"));
    // Bold and underline were set on C6 after the borders and must not have cleared them.
    EXPECT_EQ(CellOf(s, QStringLiteral("C6")).value(QStringLiteral("border")).toArray(), thin);
    // An .xlsx width can include cell padding: 5 pixels at 7 pixels a character add about 0.71,
    // which the tolerance of 0.8 allows.
    EXPECT_NEAR(s.value(QStringLiteral("widths")).toObject().value(QStringLiteral("C")).toDouble(), 36.0, 0.8);
    // Row 7 is the end of the range 6 to 7, so this shows that the last row is included. JSON keys
    // are strings, hence "7".
    EXPECT_EQ(s.value(QStringLiteral("heights")).toObject().value(QStringLiteral("7")).toDouble(), 12.5);
    const QJsonArray margins = s.value(QStringLiteral("margins")).toArray();
    // Same order as in WriteSample: left, right, top, bottom, header, footer. With 72 points to
    // the inch, 0.5 point is about 0.0069 inch, well above the tolerance of 0.0001.
    const double expected[] = {0, 0, 0.5 / 72, 0.5 / 72, 0, 0};  // inches
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(margins.at(i).toDouble(), expected[i], 1e-4) << i;
}

TEST_F(WorkbookTest, PictureIsEmbeddedAtItsPlaceAndSize)
{
    // Twice as wide as high, yet placed in a square of 64 by 64 points, so the size checked below
    // must come from the arguments and not from the image.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    TWorkbook book;
    TWorksheet& s = book.AddWorksheet(QStringLiteral("Logo"));
    s.InsertPicture(logo, 180, 8, 64, 64);  // points
    const QString path = Path(QStringLiteral("logo.xlsx"));
    book.SaveAs(path);

    const QJsonArray pictures = DumpWorkbook(path).value(QStringLiteral("pictures")).toArray();
    ASSERT_EQ(pictures.size(), 1);
    const QJsonObject p = pictures.at(0).toObject();
    // There are 914400 EMU to the inch: 9525 for a pixel at 96 per inch, 12700 for a point at 72
    // per inch.
    const double emuPerPixel = 9525;
    // Default columns are 64 pixels wide: 180 points = 240 pixels = 3 columns + 48 pixels.
    const double left = p.value(QStringLiteral("col")).toInt() * 64 + p.value(QStringLiteral("colOff")).toDouble() / emuPerPixel;
    // Takes default rows as 20 pixels high. The 8 points from the top are about 10.7 pixels, so
    // the anchor falls inside the first row, index 0.
    const double top = p.value(QStringLiteral("row")).toInt() * 20 + p.value(QStringLiteral("rowOff")).toDouble() / emuPerPixel;
    EXPECT_NEAR(left, 240, 1);
    EXPECT_NEAR(top, 8 * 96.0 / 72, 1);
    EXPECT_NEAR(p.value(QStringLiteral("cx")).toDouble(), 64 * 12700, emuPerPixel);  // 64 points
    EXPECT_NEAR(p.value(QStringLiteral("cy")).toDouble(), 64 * 12700, emuPerPixel);
    EXPECT_TRUE(p.value(QStringLiteral("embedded")).toBool());
    EXPECT_TRUE(p.value(QStringLiteral("media")).toString().contains(QStringLiteral("media/image")));
}

TEST_F(WorkbookTest, SheetNamesAreMadeValid)
{
    struct Case {
        QString given, kept;
    };
    // In order: two names cut at 31 characters, forbidden characters dropped, apostrophes at the
    // ends dropped, a name with nothing left replaced by Feuil1, and a valid name kept.
    const Case cases[] = {
        {QStringLiteral("Redoublants_2019_2020_TERMINALE_C1"), QStringLiteral("Redoublants_2019_2020_TERMINALE")},
        {QStringLiteral("BOURSIERS_ANGLAIS-LANGUE-VIVANTE-1_2019_2020"), QStringLiteral("BOURSIERS_ANGLAIS-LANGUE-VIVANT")},
        {QStringLiteral("a[b]:c*d?e/f\\g"), QStringLiteral("abcdefg")},
        {QStringLiteral("'cité'"), QStringLiteral("cité")},
        {QStringLiteral("[]/"), QStringLiteral("Feuil1")},
        {QStringLiteral("Promus_2019_2020_6A"), QStringLiteral("Promus_2019_2020_6A")},
    };
    TWorkbook book;
    for (const Case& c : cases) {
        EXPECT_EQ(TWorkbook::ValidSheetName(c.given), c.kept) << c.given.toStdString();
        EXPECT_LE(TWorkbook::ValidSheetName(c.given).size(), 31);
    }
    // A name the spreadsheet would refuse still gives a workbook that opens.
    book.AddWorksheet(cases[0].given).SetValue(1, 1, 1);
    const QString path = Path(QStringLiteral("long.xlsx"));
    book.SaveAs(path);
    EXPECT_EQ(SheetOf(DumpWorkbook(path)).value(QStringLiteral("title")).toString(), cases[0].kept);
}

TEST_F(WorkbookTest, ReaderReadsBackWhatTheWriterWrote)
{
    const QString path = Path(QStringLiteral("exemple.xlsx"));
    WriteSample(path);
    const TWorkbookReader r(path);
    ASSERT_EQ(r.WorksheetCount(), 2);
    EXPECT_EQ(r.WorksheetName(1), QStringLiteral("Élèves"));
    EXPECT_EQ(r.WorksheetName(2), QStringLiteral("Deuxième"));
    EXPECT_EQ(r.Text(1, 1, 1), QStringLiteral("Liste des élèves : Ngô Ébène « Zoé »"));
    EXPECT_EQ(r.Text(1, 2, 1), QStringLiteral("00123"));
    EXPECT_EQ(r.Text(1, 2, 2), QStringLiteral("12,5"));  // the workstation's separator (French in tests)
    EXPECT_EQ(r.Value(1, 2, 2).toDouble(), 12.5);
    EXPECT_EQ(r.Text(1, 2, 3), QStringLiteral("17"));
    // A date cell without a time must come back as a QDate, not as a QDateTime at midnight.
    EXPECT_EQ(r.Value(1, 2, 4), QVariant(QDate(2008, 3, 5)));
    EXPECT_EQ(r.Text(1, 2, 4), QStringLiteral("05/03/2008"));
    EXPECT_EQ(r.Text(1, 2, 5), QStringLiteral("VRAI"));
    EXPECT_EQ(r.Text(1, 2, 6), QStringLiteral("02/01/2020 08:30:15"));
    EXPECT_EQ(r.Text(1, 3, 1), QString());
    EXPECT_EQ(r.Text(1, 4, 1), QStringLiteral("fusion"));
    // A cell beyond the used area reads as empty text, whereas a sheet number beyond the last one
    // throws, as checked at the end of this test.
    EXPECT_EQ(r.Text(1, 99, 99), QString());
    // The last row with a value is 4 and the last column is F; formats reaching row 10 and borders
    // in rows 6 and 7 do not count.
    EXPECT_EQ(r.RowCount(1), 4);
    EXPECT_EQ(r.ColumnCount(1), 6);
    EXPECT_EQ(r.Text(2, 1, 1), QStringLiteral("-1"));
    EXPECT_EQ(r.Text(2, 2, 2), QStringLiteral("0,1"));
    EXPECT_THROW(r.Text(3, 1, 1), EListError);
}

TEST_F(WorkbookTest, ReaderReadsXlsxWrittenByAnotherProgram)
{
    // openpyxl: shared strings, inline dates with formats, a 1904 workbook, a chart sheet (not a
    // worksheet), and the file saved under an .xls name as some spreadsheet programs do.
    const QString path = Path(QStringLiteral("autre.xls"));
    const QString path1904 = Path(QStringLiteral("mac.xlsx"));
    RunPython({path, path1904}, R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Notes 6e"
rows = [["00042", "Ndjomo Élise", "Zoé", 14.75], ["A17", "O'Neil", None, "-1"], ["X9", "Ngô \"Bảo\"", "Line\nbreak", 20]]
for r in rows: ws.append(r)
ws["E1"] = datetime.date(2008, 3, 5)
ws["E1"].number_format = "dd/mm/yyyy"
ws["E2"] = datetime.datetime(2020, 1, 2, 8, 30)
ws["F1"] = True
ws["G1"] = 1234567.5
ws["H1"] = "=D1*2"
other = wb.create_sheet("Feuil2")
other["B3"] = "seconde"
wb.create_chartsheet("Graphique")
wb.save(sys.argv[1])
mac = openpyxl.Workbook()
mac.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
mac.active["A1"] = datetime.date(2008, 3, 5)
mac.active["A1"].number_format = "d-mmm-yy"
mac.save(sys.argv[2])
)PY");
    const TWorkbookReader r(path);
    ASSERT_EQ(r.WorksheetCount(), 2);  // the chart sheet is no worksheet
    EXPECT_EQ(r.WorksheetName(1), QStringLiteral("Notes 6e"));
    EXPECT_EQ(r.WorksheetName(2), QStringLiteral("Feuil2"));
    // H1 holds the formula =D1*2, which openpyxl saves without a computed result, so its text is
    // empty. Each row needs eight entries because the loop reads all eight columns.
    const QStringList expected[] = {
        {"00042", "Ndjomo Élise", "Zoé", "14,75", "05/03/2008", "VRAI", "1234567,5", ""},
        {"A17", "O'Neil", "", "-1", "02/01/2020 08:30:00", "", "", ""},
        {"X9", "Ngô \"Bảo\"", "Line\nbreak", "20", "", "", "", ""},
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(r.Text(1, row + 1, col + 1), expected[row][col]) << "row " << row + 1 << " col " << col + 1;
    // Text would give "-1" for a number as well, so the type has to be checked apart.
    EXPECT_EQ(r.Value(1, 2, 4).typeId(), QMetaType::QString);  // a number stored as text stays text
    EXPECT_EQ(r.Text(2, 3, 2), QStringLiteral("seconde"));
    // B3 is the sole filled cell: the count runs from row 1 to the last used row, empty rows
    // included.
    EXPECT_EQ(r.RowCount(2), 3);

    const TWorkbookReader mac(path1904);
    // Day numbers in a 1904 workbook are 1462 lower than in the 1900 system. 5 March 2008 is
    // stored as 38050 instead of 39512, and would read as 4 March 2004 if the workbook's setting
    // were ignored.
    EXPECT_EQ(mac.Value(1, 1, 1), QVariant(QDate(2008, 3, 5)));
}

TEST_F(WorkbookTest, ReaderReadsXlsWrittenByAnotherProgram)
{
    const QString path = Path(QStringLiteral("ancien.xls"));
    RunPython({path}, R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Liste 6e A")
rows = [["00042", "Ndjomo Élise", "Zoé", 14.75], ["A17", "O'Neil", "", -1], ["X9", "Ngô Bảo", "Chloé", 20]]
for i, r in enumerate(rows):
    for j, v in enumerate(r):
        ws.write(i, j, v)
ws.write(0, 4, datetime.date(2008, 3, 5), xlwt.easyxf(num_format_str="dd/mm/yyyy"))
wb.add_sheet("Autre").write(4, 1, "cinq")
wb.save(sys.argv[1])
)PY");
    const TWorkbookReader r(path);
    ASSERT_EQ(r.WorksheetCount(), 2);
    EXPECT_EQ(r.WorksheetName(1), QStringLiteral("Liste 6e A"));
    // Unlike in the openpyxl file, the -1 here is written as a number and the empty cell as an
    // empty string.
    const QStringList expected[] = {
        {"00042", "Ndjomo Élise", "Zoé", "14,75", "05/03/2008"},
        {"A17", "O'Neil", "", "-1", ""},
        {"X9", "Ngô Bảo", "Chloé", "20", ""},
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(r.Text(1, row + 1, col + 1), expected[row][col]) << "row " << row + 1 << " col " << col + 1;
    EXPECT_EQ(r.Text(1, 4, 1), QString());
    // xlwt counts from 0, so write(4, 1) fills row 5, column 2 for the reader.
    EXPECT_EQ(r.Text(2, 5, 2), QStringLiteral("cinq"));
}

TEST_F(WorkbookTest, UnreadableFilesAndFailedSavesAreReported)
{
    // Files that are no workbook.
    QFile text(Path(QStringLiteral("notes.xlsx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("matricule;note\n");
    text.close();
    QFile fakeZip(Path(QStringLiteral("casse.xlsx")));
    ASSERT_TRUE(fakeZip.open(QIODevice::WriteOnly));
    // Begins with the signature of a zip entry, as a real .xlsx does, so looking at the first
    // bytes alone would not reject it.
    fakeZip.write("PK\x03\x04 tronqué");
    fakeZip.close();
    // The last name is never created and stands for a missing file.
    for (const QString& name : {QStringLiteral("notes.xlsx"), QStringLiteral("casse.xlsx"), QStringLiteral("absent.xls")}) {
        try {
            TWorkbookReader r(Path(name));
            ADD_FAILURE() << "read " << name.toStdString();
        } catch (const Exception& e) {
            // The message must name the file in full; what follows the path is left open, as the
            // cause differs between the three cases.
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Impossible de lire le classeur ") + Path(name))) << e.Message.toStdString();
        }
    }

    // A save into a missing folder fails and leaves nothing behind.
    TWorkbook book;
    book.AddWorksheet(QStringLiteral("A")).SetValue(1, 1, QStringLiteral("x"));
    EXPECT_THROW(book.SaveAs(Path(QStringLiteral("absent/classeur.xlsx"))), Exception);
    // A save that must not replace leaves the existing file as it was, and no unfinished file.
    const QString existing = Path(QStringLiteral("garde.xlsx"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("original");
    f.close();
    // The false forbids replacing an existing file.
    EXPECT_THROW(book.SaveAs(existing, false), Exception);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("original"));
    f.close();
    // The pattern looks for temporary files left directly in the test folder by the refused save.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    // Replacing is the default.
    book.SaveAs(existing);
    // Also shows that the workbook can still be saved after two failed attempts.
    EXPECT_EQ(TWorkbookReader(existing).Text(1, 1, 1), QStringLiteral("x"));

    // References and ranges out of the sheet are refused.
    TWorksheet& s = book.AddWorksheet(QStringLiteral("B"));
    EXPECT_THROW(s.SetValue(0, 1, 1), Exception);
    // A sheet has 16384 columns, the last being XFD, so this is the first number out of range.
    EXPECT_THROW(s.SetValue(1, 16385, 1), Exception);
    EXPECT_THROW(TCellRange::Parse(QStringLiteral("A0:B2")), Exception);
    EXPECT_THROW(TCellRange::Parse(QStringLiteral("1A")), Exception);
    // Corners may come in either order and in small letters: T is column 20, so the range is put
    // in order as row 1, column 1 to row 8000, column 20.
    const TCellRange r = TCellRange::Parse(QStringLiteral("T8000:a1"));
    // The parentheses around each array keep its commas from being taken as separators between
    // macro arguments.
    EXPECT_EQ((std::array<int, 4>{r.Row1, r.Col1, r.Row2, r.Col2}), (std::array<int, 4>{1, 1, 8000, 20}));
}
