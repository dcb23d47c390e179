// The reader against damaged and hostile workbooks: each is refused with a French message naming
// the file (and the sheet and cell where there is one) while the test process lives on, and real
// workbooks of other programs read as a reference reader reads them.

#include "DbTest.h"
#include "SpreadsheetReader.h"
#include "WorkbookReader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <ostream>

namespace {

// Ends with a slash because the tests append the file name directly.
const QString Data = SourceDir() + QStringLiteral("/tests/workbook/data/");

// The message of the refusal of the file; "" (and a failure) when it was read.
QString Refusal(const QString& path)
{
    try {
        // The constructor does the reading, so a refusal has to come out of it. A workbook that is
        // accepted reaches the next line, which records a failure without stopping the test.
        TWorkbookReader r(path);
        ADD_FAILURE() << "read " << path.toStdString();
        return QString();
    } catch (const Exception& e) {
        // The start of the message is checked here for every refused file, so the callers look
        // only for the reason that follows the path.
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Impossible de lire le classeur ") + QDir::toNativeSeparators(path)))
            << e.Message.toStdString();
        return e.Message;
    }
}

// An .xlsx made of the given parts (workbook, its relationships and sheets), zipped by Python;
// "stored" leaves the members uncompressed.
void MakeXlsx(const QString& path, const QJsonObject& parts, bool stored = false)
{
    // The parts travel as one JSON argument, part name to text, and Python encodes each text in
    // UTF-8 as it writes it into the archive.
    RunPython({path, QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact)), stored ? QStringLiteral("1") : QStringLiteral("0")},
              R"PY(
import sys, json, zipfile
parts = json.loads(sys.argv[2])
mode = zipfile.ZIP_STORED if sys.argv[3] == "1" else zipfile.ZIP_DEFLATED
with zipfile.ZipFile(sys.argv[1], "w", mode) as z:
    for name, text in parts.items():
        z.writestr(name, text.encode("utf-8"))
)PY");
}

// The main namespace and the `r` prefix, which the attribute r:id of the sheets needs. Every
// generated part takes them from here, so that a malformed case fails for its own fault and not
// for a missing declaration.
const char* const Ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// A workbook whose sheets are the given XML bodies (what goes inside <sheetData>).
QJsonObject Parts(const QStringList& sheetData)
{
    QString book = QStringLiteral("<workbook %1><sheets>").arg(QLatin1String(Ns));
    QString rels = QStringLiteral(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)");
    QJsonObject parts;
    // The index starts at 0 and the names at 1: i = 0 gives the sheet Notes1, the relationship
    // rId1 and the part sheet1.xml. The relationship id is what ties a sheet of the workbook to
    // its part, so the same number must be used in all three places.
    for (int i = 0; i < sheetData.size(); ++i) {
        book += QStringLiteral(R"(<sheet name="Notes%1" sheetId="%1" r:id="rId%1"/>)").arg(i + 1);
        rels += QStringLiteral(R"(<Relationship Id="rId%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%1.xml"/>)").arg(i + 1);
        // Both places are filled by one call of arg, so a "%1" inside the sheet's own text would
        // be left as it is.
        parts.insert(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                     QStringLiteral("<worksheet %1><sheetData>%2</sheetData></worksheet>").arg(QLatin1String(Ns), sheetData[i]));
    }
    // The two lists are closed here, once the loop has added an entry to each for every sheet.
    parts.insert(QStringLiteral("xl/workbook.xml"), book + QStringLiteral("</sheets></workbook>"));
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels + QStringLiteral("</Relationships>"));
    return parts;
}

long PeakMemoryMegabytes()
{
    // Linux gives this peak in kilobytes, so 204800 becomes 200. It is the highest value since the
    // process began and never goes down, so it also counts what earlier tests of the same process
    // used. The Python processes are not included.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

class HostileWorkbookTest : public QtTest {
protected:
    // The helper is a setting of the class, shared by all readers. Without this reset, a script
    // set by one test would answer for the .xls files of the next.
    void TearDown() override { TWorkbookReader::SetXlsHelper(TWorkbookReader::DefaultXlsHelper()); }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

// Each block opens one real file and checks the cells that make it worth keeping. Cells are
// addressed by sheet, row and column, counted from 1.
TEST_F(HostileWorkbookTest, RealWorkbooksReadAsTheReferenceReaderReadsThem)
{
    {  // formulas give their cached results: number, text, Boolean, error value
        const TWorkbookReader r(Data + QStringLiteral("xlrd__tests_samples_formula_test_sjmachin.xls"));
        // The formula is 1/7, which has no exact decimal form, hence the tolerance.
        EXPECT_NEAR(r.Value(1, 3, 2).toDouble(), 1.0 / 7, 1e-12);
        EXPECT_EQ(r.Value(1, 4, 2), QVariant(QStringLiteral("ABCDEF")));
        EXPECT_EQ(r.Value(1, 6, 2), QVariant(true));
        EXPECT_EQ(r.Value(1, 7, 2), QVariant(QStringLiteral("#DIV/0!")));
        // The value of such a cell is the text of the error, so the state is what separates it
        // from a cell where somebody typed the same characters.
        EXPECT_EQ(r.State(1, 7, 2), TCellState::Error);
        EXPECT_EQ(r.State(1, 3, 2), TCellState::Value);
        EXPECT_EQ(r.Text(1, 2, 2), QStringLiteral("МОСКВА Москва"));
    }
    {  // dates computed by =DATE(...)
        const TWorkbookReader r(Data + QStringLiteral("phpss__tests_data_Reader_XLS_1900_Calendar.xls"));
        EXPECT_EQ(r.Value(1, 1, 1), QVariant(QDate(2022, 1, 1)));
        EXPECT_EQ(r.Value(1, 1, 2), QVariant(QDate(2021, 12, 31)));
    }
    {  // error values are errors, not the number 1
        const TWorkbookReader r(Data + QStringLiteral("poi__test-data_spreadsheet_DGet.xls"));
        // Stops the test if the second sheet is missing, before the next lines read from it.
        ASSERT_GE(r.WorksheetCount(), 2);
        EXPECT_EQ(r.Value(2, 7, 2), QVariant(QStringLiteral("#VALUE!")));
        EXPECT_EQ(r.State(2, 7, 2), TCellState::Error);
    }
    {  // Booleans
        const TWorkbookReader r(Data + QStringLiteral("phpss__samples_Reader_sampleData_example1.xls"));
        EXPECT_EQ(r.Value(1, 4, 2), QVariant(true));
        EXPECT_EQ(r.Value(1, 4, 3), QVariant(false));
        // Text gives a Boolean in French, while Value keeps it a bool.
        EXPECT_EQ(r.Text(1, 4, 3), QStringLiteral("FAUX"));
    }
    // The same sheet in both file formats must give the same values, although the two are read in
    // different ways.
    for (const char* name : {"calamine__tests_date.xls", "calamine__tests_date.xlsx"}) {  // a [h]:mm:ss duration keeps its days
        const TWorkbookReader r(Data + QLatin1String(name));
        EXPECT_EQ(r.Value(1, 1, 1), QVariant(QDate(2021, 1, 1))) << name;
        EXPECT_EQ(r.Value(1, 3, 1).typeId(), QMetaType::Double) << name;
        // A duration is a number of days: 10.632060185 days are 918610 seconds, or 255 h 10 min 10
        // s. Read as a time of day it would lose its ten whole days and show 15:10:10.
        EXPECT_NEAR(r.Value(1, 3, 1).toDouble(), 10.632060185, 1e-6) << name;
        EXPECT_EQ(r.Value(1, 3, 2), QVariant(17.0)) << name;
    }
    {  // the workbook stream named in capitals
        const TWorkbookReader r(Data + QStringLiteral("calamine__tests_capitalized_wbook_stream.xls"));
        ASSERT_EQ(r.WorksheetCount(), 1);
        EXPECT_EQ(r.WorksheetName(1), QStringLiteral("Sheet1"));
    }
    {  // ordinary cells the old library gave no handle for
        const TWorkbookReader r(Data + QStringLiteral("calamine__tests_empty-string.xls"));
        EXPECT_EQ(r.Value(1, 1, 2), QVariant(false));
    }
    {  // t="d" cells: a date, a date and time, a time alone
        const TWorkbookReader r(Data + QStringLiteral("calamine__tests_date_iso.xlsx"));
        // Three types come out of the same kind of cell, according to what the text holds: QDate
        // without a time, QDateTime with both, QTime without a date.
        EXPECT_EQ(r.Value(1, 1, 1), QVariant(QDate(2021, 1, 1)));
        EXPECT_EQ(r.Value(1, 2, 1), QVariant(QDateTime(QDate(2021, 1, 1), QTime(10, 10, 10))));
        EXPECT_EQ(r.Value(1, 3, 1), QVariant(QTime(10, 10, 10)));
    }
    // An entity bomb is refused before anything is expanded.
    EXPECT_TRUE(Refusal(Data + QStringLiteral("poi__test-data_spreadsheet_poc-xmlbomb-empty.xlsx")).contains(QStringLiteral("déclarations d'entités refusées")));
}

TEST_F(HostileWorkbookTest, DamagedXlsIsRefusedAndTheProgramGoesOn)
{
    // Two files with damaged records. The message must speak of damage, and the second file is
    // reached only if the process survived the first.
    for (const char* name : {"objprotect-length.xls", "second-dimension.xls"})
        EXPECT_TRUE(Refusal(Data + QLatin1String(name)).contains(QStringLiteral("endommagé"))) << name;

    // An encrypted workbook (a FILEPASS record in its globals) is refused as such; more than 256
    // sheets are refused.
    const QString locked = Path(QStringLiteral("chiffre.xls"));
    const QString many = Path(QStringLiteral("feuilles.xls"));
    // In the first workbook the script looks for the four bytes of a record header, type 0x0019
    // and length 2, both little-endian, and changes only the type to 0x002F. The length stays
    // true, so the records after it are still found where they should be. The second workbook has
    // 257 sheets, one more than the limit.
    RunPython({locked, many}, R"PY(
import sys, xlwt
wb = xlwt.Workbook()
wb.add_sheet("Liste").write(0, 0, "Ndjomo")
wb.protect = True
wb.save(sys.argv[1])
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(b"\x19\x00\x02\x00")  # WINDOWPROTECT, made FILEPASS
data[at:at + 2] = b"\x2f\x00"
open(sys.argv[1], "wb").write(data)
wb = xlwt.Workbook()
for i in range(257):
    wb.add_sheet("F%d" % i)
wb.save(sys.argv[2])
)PY");
    EXPECT_TRUE(Refusal(locked).contains(QStringLiteral("chiffré par un mot de passe")));
    EXPECT_TRUE(Refusal(many).contains(QStringLiteral("257 feuilles, plus que les 256 admises")));
}

TEST_F(HostileWorkbookTest, XlsHelperIsHeldToItsTimeAndMemoryLimits)
{
    const QString book = Path(QStringLiteral("liste.xls"));
    // The workbook itself is a good one, so each refusal in the loop comes from what the helper
    // script did.
    RunPython({book}, "import sys, xlwt\nwb = xlwt.Workbook()\nwb.add_sheet('L').write(0, 0, 1)\nwb.save(sys.argv[1])\n");
    struct Case {
        const char* what;
        const char* script;
        const char* message;
        int seconds;
    };
    // Only the cases of time are held to a short limit. The others keep the reader's own, far above
    // what a busy machine takes to start Python: each starts slowly on purpose (more than 2 s), and
    // is still judged by what it does.
    const int limite = TWorkbookReader::DefaultXlsHelper().Seconds;
    // The two endless scripts differ in what they use: one keeps a processor busy, the other uses
    // none, so a limit on processor time alone would miss the second. The memory case asks for 1
    // << 31 bytes, 2 GiB, four times the 512 MiB allowed. The last one prints a JSON text that
    // stops in the middle, which must be refused as firmly as a crash.
    const Case cases[] = {
        {"runs forever", "while True: pass", "sa lecture a dépassé la limite de 2 s", 2},
        {"sleeps forever", "import time\ntime.sleep(600)", "sa lecture a dépassé la limite de 2 s", 2},
        {"takes too much memory", "import time\ntime.sleep(2.5)\nx = bytearray(1 << 31)\nprint(len(x))",
         "endommagé ou trop lourd : sa lecture a été interrompue", limite},
        {"crashes", "import os, signal, time\ntime.sleep(2.5)\nos.kill(os.getpid(), signal.SIGSEGV)",
         "endommagé ou trop lourd : sa lecture a été interrompue", limite},
        {"answers garbage", "import time\ntime.sleep(2.5)\nprint('{\"sheets\": [')", "endommagé ou trop lourd : sa lecture a été interrompue",
         limite},
    };
    // Checked first because the slow cases sleep 2.5 s before they act: with a default close to
    // that, they would be refused for their time and not for what they do.
    ASSERT_GE(limite, 30);
    for (const Case& c : cases) {
        TWorkbookReader::XlsHelper h;
        h.Seconds = c.seconds;
        // 512 shifted by 20 bits is 536870912 bytes.
        h.MemoryBytes = 512ll << 20;
        h.Program = QStringLiteral("/usr/bin/python3");
        // Python runs the text of the case in place of the real reading script. The settings must
        // be handed to the class before Refusal builds its reader.
        h.Arguments = {QStringLiteral("-c"), QString::fromUtf8(c.script)};
        TWorkbookReader::SetXlsHelper(h);
        const QString m = Refusal(book);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << c.what << ": " << m.toStdString();
    }
    // The real reader under the same memory limit reads the file (a time limit that a loaded
    // machine cannot reach).
    TWorkbookReader::XlsHelper h;
    // A fresh helper, so the program, the arguments and the time limit are the defaults again and
    // the memory limit alone is changed. This shows that 512 MiB are enough to read a file, and
    // that the refusals above are not caused by a limit too low for any work.
    h.MemoryBytes = 512ll << 20;
    TWorkbookReader::SetXlsHelper(h);
    // The script wrote the integer 1, which the reader gives back as a double.
    EXPECT_EQ(TWorkbookReader(book).Value(1, 1, 1), QVariant(1.0));
}

TEST_F(HostileWorkbookTest, ArchiveBombsAreRefusedWithinBoundedMemory)
{
    struct Case {
        const char* name;
        const char* script;  // writes the file sys.argv[1]
        const char* message;
    };
    // Put before the script of each case. `book` writes the list of n sheets and its
    // relationships, unless the case gives its own. The relationships it makes by default all
    // point to sheet1.xml, which suits a single sheet and is exactly the fault wanted by the case
    // that asks for 500.
    const QString head = QStringLiteral(R"(
import sys, zipfile
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
def book(z, n=1, rels=None):
    z.writestr("xl/workbook.xml", '<workbook %s><sheets>%s</sheets></workbook>' % (NS, "".join('<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i, i, i) for i in range(1, n + 1))))
    z.writestr("xl/_rels/workbook.xml.rels", rels if rels is not None else '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % "".join(REL % i for i in range(1, n + 1)))
)");
    // The first file holds 130 MiB of spaces, which shrink to very little once deflated, against a
    // limit of 64. The second is tiny but declares 0xF0000000 bytes, 3840 MiB. The size stands 22
    // bytes into the local header, which is 30 bytes long before the name, and 24 bytes into the
    // central one, which is 46 bytes long. Both are changed so that they agree. The case of 500
    // sheets must be refused at S2 for sharing its part, and not for its number of sheets.
    const Case cases[] = {
        {"inflated.xlsx", R"(
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    book(z)
    z.writestr("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData>" % NS + " " * (130 << 20) + "</sheetData></worksheet>")
)", "élément xl/worksheets/sheet1.xml trop volumineux une fois décompressé (plus de 64 Mo)"},
        {"forged.xlsx", R"(
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    book(z)
    z.writestr("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData/></worksheet>" % NS)
data = bytearray(open(sys.argv[1], "rb").read())
import struct
local = data.find(b"xl/worksheets/sheet1.xml") - 30
central = data.find(b"xl/worksheets/sheet1.xml", data.find(b"PK\x01\x02")) - 46
data[local + 22:local + 26] = struct.pack("<I", 0xF0000000)  # declared inflated size, in both headers
data[central + 24:central + 28] = struct.pack("<I", 0xF0000000)
open(sys.argv[1], "wb").write(data)
)", "trop volumineux une fois décompressé"},
        {"nested.xlsx", R"(
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    book(z)
    z.writestr("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData>" % NS + "<a>" * 20000 + "</a>" * 20000 + "</sheetData></worksheet>")
)", "imbrication trop profonde"},
        {"same-part.xlsx", R"(
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    book(z, 500)
    z.writestr("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData><row r='1'><c r='A1'><v>1</v></c></row></sheetData></worksheet>" % NS)
)", "feuille « S2 » : renvoie à la même partie que la feuille « S1 »"},
        {"many-sheets.xlsx", R"(
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    book(z, 300, rels='<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % "".join(
        '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet%d.xml"/>' % (i, i) for i in range(1, 301)))
)", "plus de 256 feuilles"},
        {"rels.xlsx", R"(
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    book(z, 1, rels="<Relationships><Relationship Id=")
    z.writestr("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData/></worksheet>" % NS)
)", "élément xl/_rels/workbook.xml.rels : contenu XML incorrect"},
        {"norels.xlsx", R"(
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    book(z, 1, rels="<Relationships/>")
)", "feuille « S1 » : partie introuvable"},
    };
    for (const Case& c : cases) {
        const QString path = Path(QLatin1String(c.name));
        // The imports and `book` come first, then the script of the case, which uses them.
        RunPython({path}, (head + QString::fromUtf8(c.script)).toUtf8());
        const QString m = Refusal(path);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << c.name << ": " << m.toStdString();
    }
    // The peak covers all the files above at once. Expanding the first one whole would add 130 MB,
    // and filling a buffer of the size the second declares would pass this bound by far.
    EXPECT_LT(PeakMemoryMegabytes(), 1024);
}

TEST_F(HostileWorkbookTest, DamagedOrImpossibleCellsAreRefusedNamingSheetAndCell)
{
    // A stored sheet with one byte changed (12.5 become 92.5): the CRC tells.
    const QString crc = Path(QStringLiteral("crc.xlsx"));
    // Stored without compression, so that the text of the cell can be found and changed as plain
    // bytes in the archive.
    MakeXlsx(crc, Parts({QStringLiteral("<row r='1'><c r='A1'><v>12.5</v></c></row>")}), true);
    {
        // The block closes the file at its end, so the changed byte is on the disk before the
        // reader opens it.
        QFile f(crc);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray data = f.readAll();
        const qsizetype at = data.indexOf("<v>12.5</v>");
        // A position of -1 means that the text was not found, and the next line would then write
        // in the wrong place.
        ASSERT_GT(at, 0);
        // Three characters after the start of "<v>" stands the 1 of 12.5.
        data[at + 3] = '9';
        // Reading to the end left the position there. Without going back, the changed copy would
        // be added after the first one.
        f.seek(0);
        f.write(data);
    }
    EXPECT_TRUE(Refusal(crc).contains(QStringLiteral("contrôle d'intégrité (CRC) incorrect")));

    struct Case {
        const char* body;
        const char* message;
    };
    // The limits are those of the sheet format, rows 1 to 1048576 and columns A to XFD, so 1048577
    // and XFE are the first values outside. The second cell of row 2 has no reference, and the
    // message must still name it B2, from its place after the first. 1e308 fits in a double but is
    // refused as well. Shared text 7 is missing because these workbooks have no shared strings at
    // all.
    const Case cases[] = {
        {"<row r='0'><c><v>1</v></c></row>", "feuille « Notes1 » : numéro de ligne « 0 » hors des limites"},
        {"<row r='-4'><c><v>1</v></c></row>", "numéro de ligne « -4 » hors des limites"},
        {"<row r='douze'><c><v>1</v></c></row>", "numéro de ligne « douze » hors des limites"},
        {"<row r='1048577'><c><v>1</v></c></row>", "numéro de ligne « 1048577 » hors des limites"},
        {"<row r='1'><c r='A1048577'><v>1</v></c></row>", "référence de cellule « A1048577 » hors des limites"},
        {"<row r='1'><c r='XFE1'><v>1</v></c></row>", "référence de cellule « XFE1 » hors des limites"},
        {"<row r='2'><c><v>1</v></c><c><v>nan</v></c></row>", "feuille « Notes1 », cellule B2 : nombre illisible « nan »"},
        {"<row r='3'><c r='C3'><v>inf</v></c></row>", "cellule C3 : nombre illisible « inf »"},
        {"<row r='3'><c r='C3'><v>1e308</v></c></row>", "cellule C3 : nombre illisible « 1e308 »"},
        {"<row r='3'><c r='D3' t='d'><v>31/02</v></c></row>", "cellule D3 : date illisible « 31/02 »"},
        {"<row r='3'><c r='E3' t='s'><v>7</v></c></row>", "cellule E3 : texte partagé n° 7 absent"},
    };
    for (const Case& c : cases) {
        const QString path = Path(QStringLiteral("cellules.xlsx"));
        // All cases use the same path. With the old file gone, a script that failed to write
        // cannot leave the preceding workbook to be judged in its place.
        QFile::remove(path);
        MakeXlsx(path, Parts({QString::fromUtf8(c.body)}));
        const QString m = Refusal(path);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << c.body << ": " << m.toStdString();
    }
}

TEST_F(HostileWorkbookTest, ErrorsFormulasWithoutValueAndBadCharactersAreToldApart)
{
    const QString path = Path(QStringLiteral("etats.xlsx"));
    // A1 has a formula and no result, while F1 has both. The escapes in C1 and D1 stand for a null
    // character and for half of a surrogate pair, neither of which can stay in a text. E1 holds
    // two halves that make one character. The last cell is the far corner of a sheet, row 1048576
    // and column XFD, or 16384.
    MakeXlsx(path, Parts({QStringLiteral("<row r='1'><c r='A1'><f>B1/0</f></c><c r='B1' t='e'><f>1/0</f><v>#DIV/0!</v></c>"
                                         "<c r='C1' t='inlineStr'><is><t>Ab_x0000_c</t></is></c>"
                                         "<c r='D1' t='inlineStr'><is><t>x_xD800_y</t></is></c>"
                                         "<c r='E1' t='inlineStr'><is><t>_xD83D__xDE00_</t></is></c>"
                                         "<c r='F1'><f>1+1</f><v>2</v></c></row>"
                                         "<row r='1048576'><c r='XFD1048576' t='b'><v>1</v></c></row>")}));
    const TWorkbookReader r(path);
    EXPECT_EQ(r.State(1, 1, 1), TCellState::FormulaWithoutValue);
    // The state tells why there is no value: a formula was found, so the cell is not simply empty.
    EXPECT_FALSE(r.Value(1, 1, 1).isValid());
    EXPECT_EQ(r.State(1, 1, 2), TCellState::Error);
    EXPECT_EQ(r.Value(1, 1, 2), QVariant(QStringLiteral("#DIV/0!")));
    // The character that cannot be kept is replaced and not dropped, so the reader of the text
    // sees that something stood there.
    EXPECT_EQ(r.Text(1, 1, 3), QStringLiteral("Ab\uFFFDc"));
    EXPECT_EQ(r.Text(1, 1, 4), QStringLiteral("x\uFFFDy"));
    EXPECT_EQ(r.Text(1, 1, 5), QString::fromUtf8("\xF0\x9F\x98\x80"));  // a pair kept whole
    // This is the result saved in the file, as the reader does not compute 1+1.
    EXPECT_EQ(r.Value(1, 1, 6), QVariant(2.0));
    EXPECT_EQ(r.State(1, 1, 6), TCellState::Value);
    EXPECT_EQ(r.State(1, 2, 1), TCellState::Empty);

    // A walk visits the seven cells held, in order, not the used rectangle of 17 billion cells.
    QStringList seen;
    // The state is written as its number: 1 for a value, 2 for an error, 3 for a formula without a
    // value. The expected strings below therefore depend on the order of TCellState.
    r.ForEachCell(1, [&](int row, int col, const QVariant& v, TCellState state) {
        seen << QStringLiteral("%1,%2,%3,%4").arg(row).arg(col).arg(TWorkbookReader::ValueText(v)).arg(int(state));
    });
    EXPECT_EQ(seen, (QStringList{"1,1,,3", "1,2,#DIV/0!,2", "1,3,Ab\uFFFDc,1", "1,4,x\uFFFDy,1", QString::fromUtf8("1,5,\xF0\x9F\x98\x80,1"),
                                 "1,6,2,1", "1048576,16384,VRAI,1"}));
    // The number of the last row in use and not the count of rows that hold something, which is
    // two here.
    EXPECT_EQ(r.RowCount(1), 1048576);
}

namespace {

// A cell as a walk of the sheet visits it.
struct Seen {
    int row, col;
    QVariant value;
    // The default lets the tables of cases leave out the state of ordinary cells.
    TCellState state = TCellState::Value;
    bool operator==(const Seen& o) const { return row == o.row && col == o.col && value == o.value && state == o.state; }
};

// Lets the test library print the cells that differ in a readable form. It stands in the same
// namespace as Seen because that is where the library's call looks for it.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << s.row << ',' << s.col << ' ' << s.value.typeName() << ' ' << TWorkbookReader::ValueText(s.value).toStdString() << ' '
               << int(s.state);
}

// The parts of a one-sheet workbook whose sheet part is the given text (whole when it starts with
// "<?" or "<x:", else what goes inside <sheetData>), with the given shared strings part if any.
QJsonObject OneSheet(const QString& sheet, const QString& sharedStrings = QString())
{
    // Starts from a complete workbook with one empty sheet. The sheet part is then replaced under
    // the same name, so the workbook and its relationships still fit it.
    QJsonObject parts = Parts({QString()});
    if (sheet.startsWith(QLatin1String("<?")) || sheet.startsWith(QLatin1String("<x:")))
        parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"), sheet);
    else
        parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"),
                     QStringLiteral("<worksheet %1><sheetData>%2</sheetData></worksheet>").arg(QLatin1String(Ns), sheet));
    // Without shared strings neither the part nor its relationship is written.
    if (!sharedStrings.isEmpty()) {
        parts.insert(QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("<sst %1>%2</sst>").arg(QLatin1String(Ns), sharedStrings));
        QString rels = parts.value(QStringLiteral("xl/_rels/workbook.xml.rels")).toString();
        // The new relationship goes in just before the closing tag. Its id, rId9, cannot meet that
        // of the only sheet, rId1.
        rels.replace(QStringLiteral("</Relationships>"),
                     QStringLiteral(R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"));
        // `rels` is a copy of the text held in the object, so it must be put back for the change
        // to count.
        parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    }
    return parts;
}

} // namespace

// The same cells can be written in many correct ways, and each case gives one of them with the
// cells a walk must visit.
TEST_F(HostileWorkbookTest, EveryFormOfMarkupReadsToItsCells)
{
    const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    // The three texts are numbered from 0. The second is cut into runs and must read "Mbarga ",
    // with its last space kept and the phonetic text left out. The third mixes a decimal, a
    // hexadecimal and an escaped character and ends with A, for _x0041_.
    const QString sst = QStringLiteral("<si><t>Zoé &amp; Loïc</t></si>"
                                       "<si><r><rPr><b/></rPr><t>Mba</t></r><r><t xml:space=\"preserve\">rga </t></r><rPh sb=\"0\" eb=\"1\"><t>ムバ</t></rPh></si>"
                                       "<si><t>&#233;t&#xE9; &#x1F600;_x0041_</t></si>");
    struct Case {
        const char* what;
        QString sheet;
        // Listed in the order of the walk, by row and then by column, whatever the order in the
        // file.
        QVector<Seen> cells;
    };
    // Some expected lists are shorter than the markup, because a cell with an empty text or an
    // empty <v/> is not visited at all: C2, D2 and H1 are such cells. A place that is not written
    // follows the one before it, so the cell after E3 is column 6 and the row after row 2 is row
    // 3, even though row 5 came first in the file.
    const Case cases[] = {
        {"named entities and numbered characters in an inline string",
         QStringLiteral("<row r='1'><c r='A1' t='inlineStr'><is><t>&lt;Zoé&gt; &amp; &quot;Loïc&quot; &apos;x&apos; &#233;&#xe9;&#x1F600;</t></is></c></row>"),
         {{1, 1, QString::fromUtf8("<Zoé> & \"Loïc\" 'x' éé\xF0\x9F\x98\x80")}}},
        {"an inline string of runs, its phonetic run left out, its escapes decoded",
         QStringLiteral("<row r='2'><c r='B2' t='inlineStr'><is><r><t>Ab</t></r><r><rPr/><t xml:space='preserve'> c_x0041_</t></r>"
                        "<rPh sb='0' eb='1'><t>x</t></rPh></is></c><c r='C2' t='inlineStr'><is/></c><c r='D2' t='inlineStr'><is><t/></is></c></row>"),
         {{2, 2, QStringLiteral("Ab cA")}}},
        {"shared strings with entities, runs and numbered characters",
         QStringLiteral("<row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1' t='s'><v> 1 </v></c><c r='C1' t='s'><v>2</v></c></row>"),
         {{1, 1, QStringLiteral("Zoé & Loïc")}, {1, 2, QStringLiteral("Mbarga ")}, {1, 3, QString::fromUtf8("été \xF0\x9F\x98\x80" "A")}}},
        {"cells without a reference follow the one before them",
         QStringLiteral("<row r='3'><c><v>1</v></c><c t='b'><v>1</v></c><c r='E3'><v>2</v></c><c><v>3</v></c></row>"),
         {{3, 1, 1.0}, {3, 2, true}, {3, 5, 2.0}, {3, 6, 3.0}}},
        {"rows out of order, a row without its number after the one before it",
         QStringLiteral("<row r='5'><c r='A5'><v>5</v></c></row><row r='2'><c r='B2'><v>2</v></c></row><row><c><v>3</v></c></row>"),
         {{2, 2, 2.0}, {3, 1, 3.0}, {5, 1, 5.0}}},
        {"numbers, Booleans, error values and formula results as the writing programs give them",
         QStringLiteral("<row r='1'><c r='A1'><v> 12.5 </v></c><c r='B1' t='n'><v>1E-3</v></c><c r='C1'><v>-7</v></c>"
                        "<c r='D1' t='b'><v>true</v></c><c r='E1' t='e'><f>1/0</f><v>#DIV/0!</v></c>"
                        "<c r='F1' t='str'><f>\"a\"&amp;\"b\"</f><v>a&amp;b</v></c><c r='G1'><f>A1</f></c><c r='H1'><v/></c></row>"),
         {{1, 1, 12.5}, {1, 2, 0.001}, {1, 3, -7.0}, {1, 4, true}, {1, 5, QStringLiteral("#DIV/0!"), TCellState::Error},
          {1, 6, QStringLiteral("a&b")}, {1, 7, QVariant(), TCellState::FormulaWithoutValue}}},
        {"prefixed elements, attributes of other namespaces, a declaration followed by CR LF",
         decl + QStringLiteral("<x:worksheet xmlns:x='http://schemas.openxmlformats.org/spreadsheetml/2006/main' "
                               "xmlns:x14ac='http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac'>\r\n<x:sheetData>"
                               "<x:row r='1' spans='1:2' x14ac:dyDescent='0.25'><x:c r='A1' t='s' x14ac:z='1'><x:v>0</x:v></x:c>"
                               "<x:c r='B1' xml:space='preserve'><x:v>4</x:v></x:c></x:row></x:sheetData></x:worksheet>"),
         {{1, 1, QStringLiteral("Zoé & Loïc")}, {1, 2, 4.0}}},
        {"a CDATA section and a comment, which the full reader reads",
         QStringLiteral("<row r='1'><!-- relevé --><c r='A1' t='str'><v><![CDATA[<12> & 13]]></v></c></row>"), {{1, 1, QStringLiteral("<12> & 13")}}},
        {"a line break written as CR LF inside a text",
         QStringLiteral("<row r='1'><c r='A1' t='inlineStr'><is><t>a\r\nb</t></is></c></row>"), {{1, 1, QStringLiteral("a\nb")}}},
    };
    for (const Case& c : cases) {
        const QString path = Path(QStringLiteral("balisage.xlsx"));
        QFile::remove(path);
        // The shared strings are given to every case, including those that do not refer to them.
        MakeXlsx(path, OneSheet(c.sheet, sst));
        // A refusal is caught here and reported with the name of its case, so the cases after it
        // are still run.
        try {
            const TWorkbookReader r(path);
            QVector<Seen> seen;
            r.ForEachCell(1, [&](int row, int col, const QVariant& v, TCellState state) { seen.append({row, col, v, state}); });
            // Whole lists are compared, so a cell too many, a cell missing or a wrong order fails
            // as well as a wrong value.
            EXPECT_EQ(seen, c.cells) << c.what;
        } catch (const Exception& e) {
            ADD_FAILURE() << c.what << ": " << e.Message.toStdString();
        }
    }
}

TEST_F(HostileWorkbookTest, MalformedSheetMarkupIsRefusedWithTheReadersMessage)
{
    struct Case {
        const char* what;
        QString sheet;
        const char* message;
    };
    // A whole part left open after <sheetData>. Because it begins with "<?", OneSheet takes it as
    // it stands and adds no closing tags, which is what lets a case end in the middle of an
    // element.
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet %1><sheetData>").arg(QLatin1String(Ns));
    // The cases without this beginning are put inside a complete sheet, so the fault is in the row
    // alone. XML itself knows five named entities and &eacute; is not one of them. The last two
    // cases are well formed, and are refused for what they refer to.
    const Case cases[] = {
        {"a part cut short", head + QStringLiteral("<row r='1'><c r='A1'><v>1</v>"), "élément xl/worksheets/sheet1.xml : contenu XML incorrect"},
        {"a part cut inside a tag", head + QStringLiteral("<row r='1'><c r='A1"), "élément xl/worksheets/sheet1.xml : contenu XML incorrect"},
        {"ends in the wrong order", QStringLiteral("<row r='1'><c r='A1'><v>1</c></v></row>"), "contenu XML incorrect"},
        {"an unknown entity", QStringLiteral("<row r='1'><c r='A1' t='inlineStr'><is><t>&eacute;</t></is></c></row>"), "contenu XML incorrect"},
        {"an ampersand alone", QStringLiteral("<row r='1'><c r='A1' t='inlineStr'><is><t>a & b</t></is></c></row>"), "contenu XML incorrect"},
        {"an element inside a value", QStringLiteral("<row r='1'><c r='A1'><v>1<b/></v></c></row>"), "contenu XML incorrect"},
        {"an attribute given twice", QStringLiteral("<row r='1'><c r='A1' r='B1'><v>1</v></c></row>"), "contenu XML incorrect"},
        {"an undeclared prefix", QStringLiteral("<row r='1'><q:c r='A1'><v>1</v></q:c></row>"), "contenu XML incorrect"},
        {"a second root element", head + QStringLiteral("</sheetData></worksheet><worksheet/>"), "contenu XML incorrect"},
        {"a reference past the last column", QStringLiteral("<row r='1'><c r='XFE1'><v>1</v></c></row>"), "référence de cellule « XFE1 » hors des limites"},
        {"a shared string that is not there", QStringLiteral("<row r='1'><c r='A1' t='s'><v>3</v></c></row>"), "cellule A1 : texte partagé n° 3 absent"},
    };
    for (const Case& c : cases) {
        const QString path = Path(QStringLiteral("malforme.xlsx"));
        QFile::remove(path);
        // There is a single shared text, number 0, so the reference to number 3 finds a list but
        // no such entry in it.
        MakeXlsx(path, OneSheet(c.sheet, QStringLiteral("<si><t>a</t></si>")));
        const QString m = Refusal(path);
        // The name of the case and the message received are printed together, since all the cases
        // share one file name.
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << c.what << ": " << m.toStdString();
    }
}
