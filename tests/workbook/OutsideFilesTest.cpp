// Workbooks as they come from outside: a small .xls whose cells repeat one long text, an .xlsx
// under a password, sheets whose relationships are missing, forged archive sizes; and one reading
// process for the files of one import.

#include "DbTest.h"
#include "SpreadsheetReader.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

const QString Data = SourceDir() + QStringLiteral("/tests/workbook/data/");

// Declares the r: prefix as well as the default namespace: the sheets of a workbook part carry
// r:id, which would be an undeclared prefix without it.
const char* const Ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
const char* const RelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// The message of the refusal of the file; "" (and a failure) when it was read.
QString Refusal(const QString& path)
{
    // The refusal has to come from the constructor, since nothing else is called on the reader.
    // Only Exception is caught; any other type leaves the function and fails the test.
    try {
        TWorkbookReader r(path);
        ADD_FAILURE() << "read " << path.toStdString();
        return QString();
    } catch (const Exception& e) {
        // An EXPECT, so that the message is returned even when its beginning is wrong and the
        // caller can still check the reason it gives.
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Impossible de lire le classeur ") + QDir::toNativeSeparators(path)))
            << e.Message.toStdString();
        return e.Message;
    }
}

// An .xlsx made of the given parts, zipped by Python.
void MakeXlsx(const QString& path, const QJsonObject& parts)
{
    // The parts travel as one JSON argument of the command line, name to text, which suits only
    // small parts. Nothing is added to them: a part the test leaves out, such as the root
    // relationships, is absent from the archive.
    RunPython({path, QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact))}, R"PY(
import sys, json, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in json.loads(sys.argv[2]).items():
        z.writestr(name, text.encode("utf-8"))
)PY");
}

QString Sheet(const QString& cells)
{
    // Both values go through one arg call, which replaces %1 and %2 together, so a percent sign
    // inside the cells is not taken for a place marker.
    return QStringLiteral("<worksheet %1><sheetData>%2</sheetData></worksheet>").arg(QLatin1String(Ns), cells);
}

QString Rels(const QStringList& ids)
{
    QString r = QStringLiteral(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)");
    // The target follows the position, not the id: {"rIdX", "rId2"} links rIdX to sheet1.xml and
    // rId2 to sheet2.xml. An empty list gives a well-formed part without any relationship.
    for (int i = 0; i < ids.size(); ++i)
        r += QStringLiteral(R"(<Relationship Id="%1" Type="%2" Target="worksheets/sheet%3.xml"/>)").arg(ids[i], QLatin1String(RelWorksheet)).arg(i + 1);
    return r + QStringLiteral("</Relationships>");
}

// Linux gives ru_maxrss in kilobytes, hence the division. It is the highest value since the
// process started and never goes down, so whatever ran earlier in the same process counts too.
// RUSAGE_SELF leaves out child processes, such as the Python that writes the files.
long PeakMemoryMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// A class list of n students as .xls (xlwt): matricule, name, mark.
void WriteClassList(const QString& path, int n, const QString& prefixe)
{
    // xlwt counts rows and columns from 0 and the reader from 1, so student 49 is on row 50. Marks
    // run from 10 to 14.5 by halves and start again every ten students: student 1, on row 2, has
    // 10 + 1 / 2.0 = 10.5.
    RunPython({path, QString::number(n), prefixe}, R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Liste")
for i in range(int(sys.argv[2])):
    ws.write(i, 0, "%s%03d" % (sys.argv[3], i))
    ws.write(i, 1, "Élève %d" % i)
    ws.write(i, 2, 10 + i % 10 / 2.0)
wb.save(sys.argv[1])
)PY");
}

} // namespace

class OutsideFilesTest : public QtTest {
protected:
    void TearDown() override
    {
        // The helper is static and shared by all readers. Putting the default back here, and not
        // only in the test that changes it, keeps a test that stops halfway from leaving its own
        // helper to the next one.
        TWorkbookReader::SetXlsHelper(TWorkbookReader::DefaultXlsHelper());
        QtTest::TearDown();
    }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(OutsideFilesTest, AnXlsRepeatingOneLongTextIsReadWithoutHoldingItsCopies)
{
    // About 350 KB: 20,000 cells of one text of 32,000 characters, which a cell by cell answer
    // would repeat into 640 MB.
    const QString path = Path(QStringLiteral("repete.xls"));
    // xlwt stores equal texts once in the shared string table and each cell holds only an index to
    // it, which is how the file stays small. The number on row 2001 checks that the cells after
    // the repeated ones are still read.
    RunPython({path}, R"PY(
import sys, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet("Texte")
t = "abcdefgh" * 4000
for r in range(2000):
    for c in range(10):
        ws.write(r, c, t)
ws.write(2000, 0, 12.5)
wb.save(sys.argv[1])
)PY");
    // Makes sure of the premise: if the text were written once per cell, the file would be large
    // and the memory check below would prove nothing.
    ASSERT_LT(QFileInfo(path).size(), 400 * 1024);
    const TWorkbookReader r(path);
    const QString t = QStringLiteral("abcdefgh").repeated(4000);
    EXPECT_EQ(r.Text(1, 1, 1), t);
    // Row 2000, column 10 is the last cell of the repeated text.
    EXPECT_EQ(r.Text(1, 2000, 10), t);
    EXPECT_EQ(r.Value(1, 2001, 1), QVariant(12.5));
    long cells = 0;
    r.ForEachCell(1, [&](int, int, const QVariant&, TCellState) { ++cells; });
    // 2000 rows of 10 texts, plus the single number: 20,001 cells, so the sharing of the text
    // drops none of them.
    EXPECT_EQ(cells, 20001);
    // QString takes two bytes per character, so 20,000 separate copies of 32,000 characters would
    // need about 1.28 GB in this process, far over the limit.
    EXPECT_LT(PeakMemoryMegabytes(), 400);
}

TEST_F(OutsideFilesTest, AnXlsxUnderAPasswordIsToldSo)
{
    // An Office Open XML workbook under a password is a compound file holding the encrypted
    // package and its encryption information (here with filler data).
    const QString path = Path(QStringLiteral("protege.xlsx"));
    // Writes a compound file by hand: a 512-byte header, then sector 0 for the allocation table,
    // sector 1 for the directory, and the streams from sector 2. Each stream is 4096 bytes, or 8
    // sectors, so they start at sectors 2 and 10. That size is also the cutoff given in the
    // header: a shorter stream would belong in the mini stream, which this file does not have. The
    // table is padded to 128 entries and the directory to four, so that each fills its sector
    // exactly.
    RunPython({path}, R"PY(
import sys, struct
END, FREE, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
def entry(name, kind, child, right, start, size):
    n = (name + "\0").encode("utf-16-le") if name else b""
    e = n.ljust(64, b"\0") + struct.pack("<HBB", len(n), kind, 1)
    e += struct.pack("<III", NOSTREAM, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
    return e + struct.pack("<IQ", start, size)
streams = [("EncryptionInfo", b"\x04\x00\x04\x00" + b"\0" * 4092), ("EncryptedPackage", b"\x10" * 4096)]
fat = [FATSECT, END]
sectors = []
first = []
for name, data in streams:
    first.append(2 + len(sectors))
    n = len(data) // 512
    for i in range(n):
        sectors.append(data[i * 512:(i + 1) * 512])
        fat.append(first[-1] + i + 1 if i < n - 1 else END)
fat += [FREE] * (128 - len(fat))
directory = entry("Root Entry", 5, 1, NOSTREAM, END, 0) + entry(streams[0][0], 2, NOSTREAM, 2, first[0], 4096) \
    + entry(streams[1][0], 2, NOSTREAM, NOSTREAM, first[1], 4096) + b"\0" * 128
header = bytes.fromhex("d0cf11e0a1b11ae1") + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, END, 0, END, 0) + struct.pack("<I", 0) + struct.pack("<I", FREE) * 108
with open(sys.argv[1], "wb") as f:
    f.write(header + struct.pack("<128I", *fat) + directory + b"".join(sectors))
)PY");
    const QString m = Refusal(path);
    EXPECT_TRUE(m.contains(QStringLiteral("classeur protégé par un mot de passe"))) << m.toStdString();
    // The file is no zip archive despite its extension, so the user must not be told it is damaged
    // when a password is the reason.
    EXPECT_FALSE(m.contains(QStringLiteral("endommagé"))) << m.toStdString();
}

TEST_F(OutsideFilesTest, SheetsWhoseRelationshipsAreMissingAreReadWhenTheirPartsAreThere)
{
    // This first arg fills only %1; %2 stays in the text, and each later book.arg(...) puts its
    // own list of sheets there.
    const QString book = QStringLiteral("<workbook %1><sheets>%2</sheets></workbook>").arg(QLatin1String(Ns));
    struct Case {
        const char* nom;
        QJsonObject parts;
    };
    const QString deux = QStringLiteral(R"(<sheet name="Notes" sheetId="1" r:id=""/><sheet name="Liste" sheetId="2" r:id="rId2"/>)");
    // This archive has no _rels/.rels at all, so the workbook part must be found without it. The
    // second sheet keeps a valid rId2, which shows that finding one sheet by its place does not
    // disturb the one found by its relationship.
    QJsonObject vide{{"xl/workbook.xml", book.arg(deux)},
                     {"xl/_rels/workbook.xml.rels", Rels({QStringLiteral("rIdX"), QStringLiteral("rId2")})},
                     {"xl/worksheets/sheet1.xml", Sheet(QStringLiteral("<row r='1'><c r='A1'><v>12.5</v></c></row>"))},
                     {"xl/worksheets/sheet2.xml", Sheet(QStringLiteral("<row r='1'><c r='B1'><v>7</v></c></row>"))}};
    // The first relationship names no sheet of the book: the first sheet's part is found by its place.
    QJsonObject racine{{"_rels/.rels", QStringLiteral("<Relationships><Relationship Id=")},
                       {"xl/workbook.xml", book.arg(QStringLiteral(R"(<sheet name="Notes" sheetId="1" r:id="rId1"/><sheet name="Liste" sheetId="2" r:id="rId2"/>)"))},
                       {"xl/_rels/workbook.xml.rels", Rels({QStringLiteral("rId1"), QStringLiteral("rId2")})},
                       {"xl/worksheets/sheet1.xml", Sheet(QStringLiteral("<row r='1'><c r='A1'><v>12.5</v></c></row>"))},
                       {"xl/worksheets/sheet2.xml", Sheet(QStringLiteral("<row r='1'><c r='B1'><v>7</v></c></row>"))}};
    // In the second case the root relationships are cut off in the middle of a tag and cannot be
    // parsed, while those of the workbook are whole. Both books must give the same sheets and
    // cells.
    for (const Case& c : {Case{"r:id empty", vide}, Case{"root relationships broken", racine}}) {
        SCOPED_TRACE(c.nom);
        const QString path = Path(QString::fromLatin1(c.nom).replace(' ', '_') + QStringLiteral(".xlsx"));
        MakeXlsx(path, c.parts);
        // Catching here reports the message of a refused book and lets the loop go on to the other
        // case.
        try {
            const TWorkbookReader r(path);
            ASSERT_EQ(r.WorksheetCount(), 2);
            EXPECT_EQ(r.WorksheetName(1), QStringLiteral("Notes"));
            EXPECT_EQ(r.Value(1, 1, 1), QVariant(12.5));
            EXPECT_EQ(r.WorksheetName(2), QStringLiteral("Liste"));
            // Sheet, row and column count from 1, so B1 of the second sheet is (2, 1, 2). The
            // integer 7 in the XML comes back as a double.
            EXPECT_EQ(r.Value(2, 1, 2), QVariant(7.0));
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message.toStdString();
        }
    }
    // A sheet whose part is nowhere is still refused.
    const QString absente = Path(QStringLiteral("absente.xlsx"));
    // The id is empty and the archive holds no worksheet part, so neither the relationship nor the
    // place of the sheet leads anywhere.
    MakeXlsx(absente, {{"xl/workbook.xml", book.arg(QStringLiteral(R"(<sheet name="S1" sheetId="1" r:id=""/>)"))},
                       {"xl/_rels/workbook.xml.rels", Rels({})}});
    EXPECT_TRUE(Refusal(absente).contains(QStringLiteral("feuille « S1 » : partie introuvable")));
}

TEST_F(OutsideFilesTest, ForgedArchiveSizesAreToldAsADamagedArchive)
{
    // The sheet's entry of the central directory given 64-bit sizes and offset (zip64) that no
    // file of this size can hold.
    for (const char* offset : {"4294967296", "9223372036854775809"}) {
        // 4294967296 is 2^32, which becomes 0 if cut to 32 bits. 9223372036854775809 is 2^63 + 1,
        // which is negative if taken as a signed 64-bit number and could pass a check that only
        // looks for values too large.
        SCOPED_TRACE(offset);
        const QString path = Path(QStringLiteral("forge-%1.xlsx").arg(QLatin1String(offset)));
        // Setting the 32-bit sizes and offset to all ones sends a reader to the zip64 extra field,
        // inserted right after the name. It holds the true sizes and the forged offset. The extra
        // field takes 28 bytes, so the length of the entry's extra data and the directory size in
        // the end record are raised to match; otherwise the archive would be refused for those
        // instead. The directory still starts at the same place, so its own offset needs no
        // change.
        RunPython({path, QString::fromLatin1(offset)}, R"PY(
import sys, struct, zipfile
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", '<workbook %s><sheets><sheet name="S1" sheetId="1" r:id="rId1"/></sheets></workbook>' % NS)
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData><row r='1'><c r='A1'><v>1</v></c></row></sheetData></worksheet>" % NS)
data = bytearray(open(sys.argv[1], "rb").read())
eocd = data.rfind(b"PK\x05\x06")
size, off = struct.unpack("<II", data[eocd + 12:eocd + 20])
pos, cd = off, bytearray()
while pos < off + size:
    n, e, c = struct.unpack("<HHH", data[pos + 28:pos + 34])
    rec = bytearray(data[pos:pos + 46 + n + e + c])
    if rec[46:46 + n] == b"xl/worksheets/sheet1.xml":
        csz, usz = struct.unpack("<II", rec[20:28])
        rec[20:28] = b"\xff" * 8
        rec[42:46] = b"\xff" * 4
        extra = struct.pack("<HHQQQ", 1, 24, usz, csz, int(sys.argv[2]))
        rec = rec[:46 + n] + extra + rec[46 + n:]
        rec[30:32] = struct.pack("<H", e + len(extra))
    cd += rec
    pos += 46 + n + e + c
data = data[:off] + cd + data[off + size:]
eocd = data.rfind(b"PK\x05\x06")
data[eocd + 12:eocd + 16] = struct.pack("<I", len(cd))
open(sys.argv[1], "wb").write(data)
)PY");
        ASSERT_TRUE(QFileInfo::exists(path));
        const QString m = Refusal(path);
        EXPECT_TRUE(m.contains(QStringLiteral("archive endommagée")) || m.contains(QStringLiteral("archive incohérente"))) << m.toStdString();
        // The part is listed in the archive, so the fault must not be reported as a missing part.
        EXPECT_FALSE(m.contains(QStringLiteral("introuvable"))) << m.toStdString();
    }
}

TEST_F(OutsideFilesTest, OneReadingProcessReadsEveryXlsOfAnImport)
{
    QStringList fichiers;
    for (int i = 0; i < 4; ++i) {
        fichiers << Path(QStringLiteral("classe%1.xls").arg(i));
        WriteClassList(fichiers.last(), 50, QStringLiteral("C%1-").arg(i));
    }
    // A damaged file in the middle, an .xlsx read in the program's own process.
    fichiers.insert(2, Data + QStringLiteral("objprotect-length.xls"));
    // The first insertion has already moved the later files by one, so the order is now classe0,
    // classe1, the damaged file, classe2, the .xlsx, classe3.
    fichiers.insert(4, Data + QStringLiteral("calamine__tests_date.xlsx"));
    // Declared outside the loop because it must outlive the readers: each reader ends with its
    // turn, while the session keeps the process for the next file.
    TWorkbookSession session;
    QStringList lus, refus;
    for (const QString& f : fichiers) {
        try {
            const TWorkbookReader r(f, session);
            // Takes the first matricule, the name on row 50 and the mark on row 2, so one string
            // shows that the answer belongs to this file and reaches its last row. The mark reads
            // 10,5 because Text uses the decimal comma.
            lus << QFileInfo(f).fileName() + QLatin1Char('=') + r.Text(1, 1, 1) + QLatin1Char('/') + r.Text(1, 50, 2) + QLatin1Char('/') +
                       r.Text(1, 2, 3);
        } catch (const Exception& e) {
            refus << QFileInfo(f).fileName();
            EXPECT_TRUE(e.Message.contains(QStringLiteral("endommagé"))) << e.Message.toStdString();
        }
    }
    EXPECT_EQ(refus, QStringList{"objprotect-length.xls"});
    // Must stop the test on a wrong count, as the lines below index the list up to 4.
    ASSERT_EQ(lus.size(), 5);
    EXPECT_EQ(lus[0], QStringLiteral("classe0.xls=C0-000/Élève 49/10,5"));
    EXPECT_EQ(lus[2], QStringLiteral("classe2.xls=C2-000/Élève 49/10,5"));
    EXPECT_TRUE(lus[3].startsWith(QStringLiteral("calamine__tests_date.xlsx=01/01/2021"))) << lus[3].toStdString();
    EXPECT_EQ(lus[4], QStringLiteral("classe3.xls=C3-000/Élève 49/10,5"));
    // One process before the damaged file, one after it.
    EXPECT_EQ(session.ProcessesStarted(), 2);

    // Without a session, each file is read by a process of its own, with the same cells.
    EXPECT_EQ(TWorkbookReader(fichiers[0]).Text(1, 50, 2), QStringLiteral("Élève 49"));

    // A process that stops answering is held to the time limit of each file; the session goes on
    // with a new one.
    TWorkbookReader::XlsHelper lent;
    // The script sleeps for ten minutes and never answers, so only the limit can end the wait,
    // after about two seconds.
    lent.Seconds = 2;
    lent.Program = QStringLiteral("/usr/bin/python3");
    lent.Arguments = {QStringLiteral("-c"), QStringLiteral("import time\ntime.sleep(600)")};
    TWorkbookReader::SetXlsHelper(lent);
    // A new session has no process yet, so its first one is started with the helper just set.
    TWorkbookSession autre;
    try {
        TWorkbookReader r(fichiers[0], autre);
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("sa lecture a dépassé la limite de 2 s"))) << e.Message.toStdString();
    }
    // The default must be back before the next read, or the replacement process would sleep as
    // well.
    TWorkbookReader::SetXlsHelper(TWorkbookReader::DefaultXlsHelper());
    EXPECT_EQ(TWorkbookReader(fichiers[1], autre).Text(1, 1, 1), QStringLiteral("C1-000"));
    // One for the process that never answered and one for its replacement, which read classe1 in
    // the same session.
    EXPECT_EQ(autre.ProcessesStarted(), 2);
}
