// JSON text of datasets: shape, escaping, numbers, nulls, the file form in UTF-8, and the values
// the database driver gives.

#include "DbTest.h"
#include "SpreadsheetReader.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <limits>

namespace {

// A QVariant built from a QMetaType alone is null but keeps its type T, so the exporter can still
// tell a null int from a null text. A plain QVariant() would carry no type at all.
template <typename T>
QVariant Null()
{
    return QVariant(QMetaType::fromType<T>());
}

// Covers quotes, a backslash, a tab, a CR LF pair, a bare control character, accented letters and
// an emoji, which takes two UTF-16 units. The comparison after parsing fails if any one of them is
// lost or badly escaped.
const QString Awkward = QStringLiteral("O'Neil \"Zoé\" \\ C:\\dossier\ttab\r\nligne\x01 Ngô 😀");

// Every kind of field, with a null of each kind on the second record.
void FillKinds(TDataSet& ds)
{
    // 2^40 does not fit in 32 bits, so a narrowing of the qint64 would show. The third record
    // holds zeros, false and a NaN: values that are not null but could be taken for it.
    ds.SetData({"id", "nom", "moyenne", "admis", "dnais", "code", "grand"},
               {
                   {7, Awkward, 12.5, true, QDate(2008, 3, 5), 42u, qint64(1) << 40},
                   {Null<int>(), Null<QString>(), Null<double>(), Null<bool>(), Null<QDate>(), Null<uint>(), Null<qint64>()},
                   {-3, QString(), std::numeric_limits<double>::quiet_NaN(), false, QDate(2007, 12, 31), 0u, qint64(0)},
               });
}

// Uses EXPECT rather than ASSERT because ASSERT can only return from a void function. Text that
// does not parse is reported with its content and gives an empty array, so callers check the size
// where they go on to index several records.
QJsonArray Parse(const QByteArray& text)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(doc.isArray());
    return doc.array();
}

} // namespace

// GoogleTest builds a new fixture for each test, so every test starts with its own dataset and its
// own temporary directory, which is removed with the fixture.
class JsonExportTest : public QtTest {
protected:
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QByteArray ReadFile(const QString& path)
    {
        // Opened without QIODevice::Text, which would turn each \r\n into \n and hide the line
        // endings the tests compare.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
    TClientDataSet ds;
};

TEST_F(JsonExportTest, ArrayInMemoryHasOneObjectPerRecord)
{
    ds.SetData({"code", "lib"}, {{QStringLiteral("6A"), QStringLiteral("Sixième A")}, {QStringLiteral("5B"), 2.25}});
    // The cursor is put on the last record on purpose: the form in memory must still give both
    // records. The file form differs, as it starts from the current record.
    ds.Last();
    EXPECT_EQ(DataSetToJSON(&ds), QStringLiteral("[{\"code\":\"6A\", \"lib\":\"Sixième A\"}, {\"code\":\"5B\", \"lib\":2.25}]"));
    // The export leaves the cursor at the end and the dataset open, whereas the file form closes
    // it.
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Active());

    ds.SetData({"code"}, {});
    EXPECT_EQ(DataSetToJSON(&ds), QStringLiteral("[]"));
}

TEST_F(JsonExportTest, ValuesParseWithTheirTypesAndNullsAreValid)
{
    // The workstation's decimal separator (a comma in the tests) never reaches the text.
    FillKinds(ds);
    const QJsonArray rows = Parse(DataSetToJSON(&ds).toUtf8());
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject full = rows.at(0).toObject();
    // QJsonObject sorts its keys, so this list is alphabetical and says nothing of the order of
    // the fields in the text.
    EXPECT_EQ(full.keys(), (QStringList{"admis", "code", "dnais", "grand", "id", "moyenne", "nom"}));
    EXPECT_EQ(full.value("id"), QJsonValue(7));
    EXPECT_EQ(full.value("nom").toString(), Awkward);
    EXPECT_EQ(full.value("moyenne"), QJsonValue(12.5));
    EXPECT_EQ(full.value("admis"), QJsonValue(true));
    // Dates are written as quoted day/month/year: 2008-03-05 becomes 05/03/2008.
    EXPECT_EQ(full.value("dnais"), QJsonValue(QStringLiteral("05/03/2008")));
    EXPECT_EQ(full.value("code"), QJsonValue(QStringLiteral("42")));  // unsigned: quoted
    // 2^40 is 1099511627776, below 2^53, so a double holds it exactly and the equality is sound.
    EXPECT_EQ(full.value("grand").toDouble(), double(qint64(1) << 40));

    // Null numbers and Booleans are null, null texts (and quoted kinds) the empty text.
    const QJsonObject nulls = rows.at(1).toObject();
    for (const char* key : {"id", "moyenne", "admis", "grand"}) EXPECT_TRUE(nulls.value(key).isNull()) << key;
    for (const char* key : {"nom", "dnais", "code"}) EXPECT_EQ(nulls.value(key), QJsonValue(QString())) << key;

    const QJsonObject third = rows.at(2).toObject();
    EXPECT_EQ(third.value("id"), QJsonValue(-3));
    EXPECT_TRUE(third.value("moyenne").isNull());  // not a number: null, never NaN
    EXPECT_EQ(third.value("admis"), QJsonValue(false));

    // Field names are escaped too.
    ds.SetData({"a\"b"}, {{1}});
    // With the quote left bare, the name would end after a and the text would not parse.
    EXPECT_EQ(Parse(DataSetToJSON(&ds).toUtf8()).at(0).toObject().keys(), QStringList{"a\"b"});
}

TEST_F(JsonExportTest, FileIsUtf8WithOneObjectPerLine)
{
    ds.SetData({"mat", "nom"}, {{QStringLiteral("001"), QStringLiteral("Ngô Ébène")}, {QStringLiteral("002"), QStringLiteral("Zoé")}});
    const QString path = Path(QStringLiteral("students.json"));
    DataSetToJSONFile(&ds, path);
    const QByteArray bytes = ReadFile(path);
    // The separator is a comma, a space and \r\n, written between records only; the last one is
    // followed by \r\n and the bracket. A trailing comma would make the JSON invalid.
    EXPECT_EQ(bytes, QStringLiteral("[\r\n{\"mat\":\"001\", \"nom\":\"Ngô Ébène\"}, \r\n{\"mat\":\"002\", \"nom\":\"Zoé\"}\r\n]\r\n").toUtf8());
    // These three bytes are the UTF-8 byte order mark, which Python's json.load refuses when the
    // file is opened as plain utf-8.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(ds.Active());  // closed once written

    // Python's parser, reading the file strictly as UTF-8.
    const QByteArray names = RunPython({path}, "import json,sys\n"
                                               "rows = json.load(open(sys.argv[1], encoding='utf-8', errors='strict'))\n"
                                               "sys.stdout.buffer.write('|'.join(r['nom'] for r in rows).encode('utf-8'))\n");
    EXPECT_EQ(QString::fromUtf8(names), QStringLiteral("Ngô Ébène|Zoé"));

    // A file that exists is replaced; a dataset on its last record gives that one object.
    FillKinds(ds);
    ds.Last();
    DataSetToJSONFile(&ds, path);
    const QByteArray last = ReadFile(path);
    EXPECT_TRUE(last.startsWith("[\r\n{") && last.endsWith("}\r\n]\r\n"));
    // Three records are loaded, but only the current one and those after it are written, so a
    // caller that wants them all must be on the first record.
    ASSERT_EQ(Parse(last).size(), 1);
    EXPECT_EQ(Parse(last).at(0).toObject().value("id"), QJsonValue(-3));

    ds.SetData({"mat"}, {});
    DataSetToJSONFile(&ds, path);
    // The line ends after the opening bracket and before the closing one are both written even
    // with no record, which leaves an empty line. It is only white space to a JSON parser.
    EXPECT_EQ(ReadFile(path), QByteArray("[\r\n\r\n]\r\n"));
    EXPECT_TRUE(Parse(ReadFile(path)).isEmpty());
}

TEST_F(JsonExportTest, FileThatCannotBeWrittenRaisesAndKeepsDataSetOpen)
{
    FillKinds(ds);
    // The directory absent is never created, so the file cannot be opened there.
    EXPECT_THROW(DataSetToJSONFile(&ds, Path(QStringLiteral("absent/classes.json"))), Exception);
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 3);
    // On Linux /dev/full opens normally and then refuses every write with "no space left", so this
    // reaches a failure that comes after the opening. The check skips it on systems without that
    // device.
    if (QFile::exists(QStringLiteral("/dev/full"))) {  // a disk that is full
        EXPECT_THROW(DataSetToJSONFile(&ds, QStringLiteral("/dev/full")), Exception);
        EXPECT_TRUE(ds.Active());
    }
}

class JsonDatabaseTest : public DbTest {};

// Here the variants come from the driver through the query and the client dataset, not from values
// built by hand, so their types are those the exporter meets in real use.
TEST_F(JsonDatabaseTest, DriverValuesKeepTheirKinds)
{
    Exec(QStringLiteral("CREATE TABLE json_essai (id INT NOT NULL PRIMARY KEY, petit TINYINT NULL, note DOUBLE NULL, "
                        "nom VARCHAR(40) NULL, dnais DATE NULL, effectif INT NULL) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO json_essai VALUES (1, 3, 14.25, 'Ngô \"Ébène\"', '2008-03-05', 40), "
                        "(2, NULL, NULL, NULL, NULL, NULL)"));
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                             QStringLiteral("SELECT id, petit, note, nom, dnais, effectif FROM json_essai ORDER BY id"));
    const QJsonArray rows = Parse(DataSetToJSON(TQDataModule->ClientDataSetDonnees1).toUtf8());
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject a = rows.at(0).toObject(), b = rows.at(1).toObject();
    EXPECT_EQ(a.value("id"), QJsonValue(1));
    // A TINYINT must come out as the number 3, not as a Boolean.
    EXPECT_EQ(a.value("petit"), QJsonValue(3));
    EXPECT_EQ(a.value("note"), QJsonValue(14.25));
    EXPECT_EQ(a.value("nom"), QJsonValue(QStringLiteral("Ngô \"Ébène\"")));
    EXPECT_EQ(a.value("dnais"), QJsonValue(QStringLiteral("05/03/2008")));
    EXPECT_EQ(a.value("effectif"), QJsonValue(40));
    for (const char* key : {"petit", "note", "effectif"}) EXPECT_TRUE(b.value(key).isNull()) << key;
    // A null DATE gives the empty text like a null VARCHAR, since dates are written in quotes; the
    // null numbers above give a bare null.
    for (const char* key : {"nom", "dnais"}) EXPECT_EQ(b.value(key), QJsonValue(QString())) << key;
}
