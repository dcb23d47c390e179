#include "WorkbookReader.h"
#include "Workbook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

extern const char DuruziWorkbookSourceDir[];  // this folder of this clone, written by the build

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void Fail(const QString& path, const QString& reason)
{
    throw Exception(QStringLiteral("Impossible de lire le classeur %1 : %2").arg(Native(path), reason));
}

// "feuille « Notes », cellule B3 : " (the parts known).
QString Where(const QString& sheet, int row = 0, int col = 0)
{
    QString w = QStringLiteral("feuille « %1 »").arg(sheet);
    if (row > 0 && col > 0) w += QStringLiteral(", cellule %1%2").arg(ColumnLetters(col)).arg(row);
    return w + QStringLiteral(" : ");
}

QString Megabytes(qint64 bytes)
{
    return QString::number(bytes >> 20);
}

quint64 Key(int row, int col)
{
    return (quint64(quint32(row)) << 32) | quint32(col);
}

// A number a spreadsheet can hold (no NaN, no infinity, nothing past its largest number).
bool SpreadsheetNumber(double d)
{
    return std::isfinite(d) && std::fabs(d) <= 9.99999999999999e307;
}

// A date serial of the spreadsheet as a date, a date-time or a time of day.
QVariant FromSerial(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return serial;  // not a date
    qint64 days = qint64(std::floor(serial));
    qint64 ms = std::llround((serial - double(days)) * 86400000.0);
    if (ms >= 86400000) {
        ++days;
        ms = 0;
    }
    if (days == 0 && !date1904) return QTime::fromMSecsSinceStartOfDay(int(ms));
    const QDate base = date1904 ? QDate(1904, 1, 1) : (days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const QDate d = base.addDays(days);
    if (ms == 0) return d;
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The first section of a number format, without its quoted texts, escaped characters and
// spacing or fill characters.
QString FormatCore(const QString& code)
{
    thread_local const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"")), escaped(QStringLiteral("\\\\.")),
        spacing(QStringLiteral("_.|\\*."));
    QString c = code;
    c.remove(quoted);   // quoted texts
    c.remove(escaped);  // escaped characters
    c.remove(spacing);  // spacing and fill characters
    return c.section(QLatin1Char(';'), 0, 0);
}

enum class NumberKind { Number, Date, Duration };

// How a number format shows its number: as a number, a date or time, or an elapsed time
// ("[h]:mm:ss", which counts past a day).
NumberKind KindOfFormat(int id, const QString& code)
{
    if (id == 46) return NumberKind::Duration;
    if ((id >= 14 && id <= 22) || id == 45 || id == 47) return NumberKind::Date;
    if (code.isEmpty()) return NumberKind::Number;
    // Compiled once (in each thread): a workbook has a format per cell style, an import reads
    // hundreds of workbooks.
    thread_local const QRegularExpression elapsed(QStringLiteral("\\[[hHmMsS]+\\]")), bracketed(QStringLiteral("\\[[^\\]]*\\]")),
        dateLetters(QStringLiteral("[dDyYhHmMsS]"));
    QString c = FormatCore(code);
    if (c.contains(elapsed)) return NumberKind::Duration;
    c.remove(bracketed);  // colours, locales, conditions
    if (c.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return NumberKind::Number;
    return c.contains(dateLetters) ? NumberKind::Date : NumberKind::Number;
}

// A text with the characters no text of ours should hold (NUL and other control characters but
// tab and line breaks, halves of a character pair left alone) replaced by U+FFFD.
QString CleanText(QString s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (control || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) s[i] = QChar(QChar::ReplacementCharacter);
    }
    return s;
}

// "_xHHHH_" escapes of characters that XML cannot carry.
QString DecodeEscapes(const QString& s)
{
    if (!s.contains(QLatin1String("_x"))) return CleanText(s);
    static const QRegularExpression esc(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = esc.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return CleanText(out);
}

// The reason of a libzip error, in French. The file was found and opened before libzip reads it:
// whatever libzip says, the fault is in the archive's content.
QString ZipReason(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP: return QStringLiteral("ce n'est pas une archive de classeur valable");
    case ZIP_ER_INCONS: return QStringLiteral("archive incohérente (fichier endommagé ou tronqué)");
    case ZIP_ER_CRC: return QStringLiteral("contrôle d'intégrité (CRC) incorrect : le fichier est endommagé");
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN: return QStringLiteral("archive endommagée : son répertoire renvoie à des données absentes");
    case ZIP_ER_SEEK:
    case ZIP_ER_INVAL:
    case ZIP_ER_EOF:
        return QStringLiteral("archive endommagée : une taille ou une position qu'elle déclare dépasse le fichier");
    case ZIP_ER_READ: return QStringLiteral("lecture impossible (fichier tronqué ?)");
    case ZIP_ER_MEMORY: return QStringLiteral("mémoire insuffisante");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("méthode de compression non prise en charge");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("classeur chiffré par un mot de passe");
    case ZIP_ER_ZLIB: return QStringLiteral("données compressées endommagées");
    default: return QStringLiteral("archive endommagée (erreur %1)").arg(code);
    }
}

class Zip {
public:
    explicit Zip(const QString& path) : path_(path)
    {
        int err = 0;
        za_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!za_) Fail(path, ZipReason(err));
    }
    // The archive held in memory (its bytes live as long as the archive); null archive when it
    // cannot be opened.
    Zip(const QString& path, const QByteArray& bytes) : path_(path)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        if (source) {
            za_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!za_) zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~Zip() { if (za_) zip_discard(za_); }
    bool IsOpen() const { return za_ != nullptr; }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    const QString& Path() const { return path_; }
    zip_t* Archive() const { return za_; }
    zip_int64_t Locate(const QString& name) const { return zip_name_locate(za_, name.toUtf8().constData(), ZIP_FL_NOCASE); }
    bool Has(const QString& name) const { return Locate(name) >= 0; }

    qint64 total = 0;  // inflated bytes read from every member

private:
    QString path_;
    zip_t* za_ = nullptr;
};

// One member of the archive, inflated as it is read, refused past its ceiling. Finish reads it to
// its end so that the archive checks its content (CRC).
class ZipMember : public QIODevice {
public:
    ZipMember(Zip& zip, const QString& name) : zip_(zip), name_(name)
    {
        const zip_int64_t index = zip.Locate(name);
        if (index < 0) Fail(zip.Path(), QStringLiteral("élément %1 absent").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.Archive(), zip_uint64_t(index), 0, &st) != 0)
            Fail(zip.Path(), QStringLiteral("élément %1 illisible").arg(name));
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(TWorkbookReader::MaxMemberBytes)) Fail(zip.Path(), TooBig());
        file_ = zip_fopen_index(zip.Archive(), zip_uint64_t(index), 0);
        if (!file_) Fail(zip.Path(), QStringLiteral("élément %1 : %2").arg(name, ZipReason(zip_error_code_zip(zip_get_error(zip.Archive())))));
        open(QIODevice::ReadOnly);
    }
    ~ZipMember() override
    {
        if (file_) zip_fclose(file_);
    }

    bool isSequential() const override { return true; }
    // Why reading stopped ("" when it did not).
    const QString& Reason() const { return reason_; }
    void Finish()
    {
        char buffer[65536];
        while (reason_.isEmpty() && !done_) readData(buffer, sizeof buffer);
        if (!reason_.isEmpty()) Fail(zip_.Path(), reason_);
    }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (!reason_.isEmpty()) return -1;
        if (done_ || max <= 0) return 0;
        const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(max));
        if (n < 0) {
            reason_ = QStringLiteral("élément %1 : %2").arg(name_, ZipReason(zip_error_code_zip(zip_file_get_error(file_))));
            return -1;
        }
        if (n == 0) {
            done_ = true;
            return 0;
        }
        read_ += n;
        zip_.total += n;
        if (read_ > TWorkbookReader::MaxMemberBytes) reason_ = TooBig();
        else if (zip_.total > TWorkbookReader::MaxTotalBytes)
            reason_ = QStringLiteral("classeur trop volumineux une fois décompressé (plus de %1 Mo)").arg(Megabytes(TWorkbookReader::MaxTotalBytes));
        return reason_.isEmpty() ? n : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QString TooBig() const
    {
        return QStringLiteral("élément %1 trop volumineux une fois décompressé (plus de %2 Mo)").arg(name_, Megabytes(TWorkbookReader::MaxMemberBytes));
    }

    Zip& zip_;
    QString name_;
    zip_file_t* file_ = nullptr;
    qint64 read_ = 0;
    bool done_ = false;
    QString reason_;
};

// An XML member read as a stream, refused when it declares entities or nests too deep.
class XmlPart {
public:
    XmlPart(Zip& zip, const QString& member) : member_(zip, member), path_(zip.Path()), name_(member), x(&member_) {}

    // Reads the next token; false at the end of the document or on an error (see Finish).
    bool Next()
    {
        if (x.atEnd()) return false;
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth_ > TWorkbookReader::MaxXmlDepth)
                Fail(path_, QStringLiteral("élément %1 : imbrication trop profonde (plus de %2 niveaux)").arg(name_).arg(TWorkbookReader::MaxXmlDepth));
            break;
        case QXmlStreamReader::EndElement: --depth_; break;
        case QXmlStreamReader::DTD:
            Fail(path_, QStringLiteral("élément %1 : déclarations d'entités refusées (un classeur n'en contient pas)").arg(name_));
        case QXmlStreamReader::Invalid: return false;
        default: break;
        }
        return !x.atEnd();
    }
    // The text of the element just started, up to its end.
    QString ElementText()
    {
        const QString t = x.readElementText();
        --depth_;
        return t;
    }
    // Reports an error met, then reads the member to its end (its CRC checked).
    void Finish()
    {
        if (!member_.Reason().isEmpty()) Fail(path_, member_.Reason());
        if (x.hasError())
            Fail(path_, QStringLiteral("élément %1 : contenu XML incorrect (ligne %2, colonne %3)").arg(name_).arg(x.lineNumber()).arg(x.columnNumber()));
        member_.Finish();
    }
    [[noreturn]] void Refuse(const QString& reason) const { Fail(path_, reason); }

private:
    ZipMember member_;
    QString path_, name_;
    int depth_ = 0;

public:
    QXmlStreamReader x;
};

// The text of a string item (<si>, <is>): its <t> elements, phonetic runs left out. Reads up to
// the end of the element whose start was just read.
QString ReadRichText(XmlPart& p)
{
    const QString end = p.x.name().toString();
    QString out;
    int phonetic = 0;
    while (p.Next()) {
        if (p.x.isStartElement()) {
            if (p.x.name() == QLatin1String("rPh")) ++phonetic;
            else if (p.x.name() == QLatin1String("t")) {
                const QString t = p.ElementText();
                if (phonetic == 0) out += t;
            }
        } else if (p.x.isEndElement()) {
            if (p.x.name() == QLatin1String("rPh")) --phonetic;
            else if (p.x.name() == end) break;
        }
    }
    return DecodeEscapes(out);
}

// The attribute of a local name whatever its namespace.
QString Attr(const QXmlStreamReader& x, QLatin1String name, bool namespaced = false)
{
    for (const auto& a : x.attributes())
        if (a.name() == name && (!namespaced || !a.namespaceUri().isEmpty())) return a.value().toString();
    return QString();
}

struct Relationship {
    QString type, target;
};

// The relationships of an archive member, by id, with targets made into paths inside the archive.
QMap<QString, Relationship> ReadRelationships(Zip& zip, const QString& member)
{
    QMap<QString, Relationship> rels;
    const int slash = int(member.lastIndexOf(QLatin1Char('/')));
    const QString dir = slash < 0 ? QString() : member.left(slash + 1);
    const QString relsPath = dir + QStringLiteral("_rels/") + member.mid(slash + 1) + QStringLiteral(".rels");
    if (!zip.Has(relsPath)) return rels;
    XmlPart p(zip, relsPath);
    while (p.Next()) {
        const QXmlStreamReader& x = p.x;
        if (x.isStartElement() && x.name() == QLatin1String("Relationship") && Attr(x, QLatin1String("TargetMode")) != QLatin1String("External")) {
            QString target = Attr(x, QLatin1String("Target"));
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QDir::cleanPath(dir + target);
            rels.insert(Attr(x, QLatin1String("Id")), {Attr(x, QLatin1String("Type")), target});
        }
    }
    p.Finish();
    return rels;
}

QString TargetOfType(const QMap<QString, Relationship>& rels, QLatin1String typeEnd, const QString& fallback)
{
    for (const auto& r : rels)
        if (r.type.endsWith(typeEnd)) return r.target;
    return fallback;
}

// Splits "AB12" into its column and row; false when it is no reference of a cell of a sheet.
bool ParseRef(QStringView ref, int& row, int& col)
{
    qsizetype i = 0;
    while (i < ref.size() && i < 4 && ref[i].isLetter()) ++i;
    col = ColumnNumber(ref.left(i).toString());
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return col > 0 && col <= TWorkbookReader::MaxColumn && ok && row > 0 && row <= TWorkbookReader::MaxRow;
}

TWorkbookReader::XlsHelper& Helper()
{
    static TWorkbookReader::XlsHelper helper = TWorkbookReader::DefaultXlsHelper();
    return helper;
}

// The script reading .xls files: beside the program, in its shared folder once installed, or in
// the source tree (a build that was not installed).
QString XlsScript()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral("xls_cells.py");
    const QStringList candidates{dir + QLatin1Char('/') + name, dir + QStringLiteral("/../share/duruzi/") + name,
                                 QString::fromUtf8(DuruziWorkbookSourceDir) + QLatin1Char('/') + name};
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile()) return c;
    return QString();
}

} // namespace

TWorkbookReader::XlsHelper TWorkbookReader::DefaultXlsHelper()
{
    return XlsHelper();
}

void TWorkbookReader::SetXlsHelper(const XlsHelper& helper)
{
    Helper() = helper;
}

namespace {

// The largest archive the quick reading reads whole into memory (the full reader reads larger ones
// from the disk).
constexpr qint64 QuickArchiveBytes = 32ll << 20;

} // namespace

void TWorkbookReader::CountCell(const QString& path)
{
    if (++cellCount_ > MaxCells)
        Fail(path, QStringLiteral("le classeur compte plus de %1 cellules remplies").arg(QLocale(QLocale::French).toString(MaxCells)));
}

void TWorkbookReader::Sheet::Set(int row, int col, const QVariant& v, TCellState state)
{
    if (state == TCellState::Value && (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))) return;
    if (state != TCellState::Value) states.insert(Key(row, col), state);
    if (!v.isValid()) return;
    cells.insert(Key(row, col), v);
    rows = std::max(rows, row);
    cols = std::max(cols, col);
}

TWorkbookReader::TWorkbookReader(const QString& path)
{
    TWorkbookSession session;
    Open(path, session);
}

TWorkbookReader::TWorkbookReader(const QString& path, TWorkbookSession& session)
{
    Open(path, session);
}

void TWorkbookReader::Open(const QString& path, TWorkbookSession& session)
{
    QFile f(path);
    if (!f.exists()) Fail(path, QStringLiteral("fichier introuvable"));
    if (!f.open(QIODevice::ReadOnly)) Fail(path, QStringLiteral("fichier impossible à ouvrir (droits d'accès ?)"));
    const QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04")) {
        // A workbook of a usual size is read whole here, then unzipped in memory.
        QByteArray whole;
        if (f.size() <= QuickArchiveBytes && f.seek(0)) whole = f.readAll();
        f.close();
        ReadXlsx(path, whole);
        return;
    }
    f.close();
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) ReadXls(path, session);
    else Fail(path, QStringLiteral("ce n'est pas un classeur Excel"));
}

namespace {

// A worksheet named by the workbook part, in the workbook's order.
struct SheetEntry {
    QString name, member;
    QString sheetId;  // a sheet without its relationship: member to be found
    int place = 0;
};

// Both readers of a part (the full one and the quick scanner below) feed its start and end
// elements to one of these: its local name, and its attributes by local name (namespaced: only one
// with a namespace prefix).
using AttributeOf = std::function<QString(const char* local, bool namespaced)>;

// The full reader's element, as those take it (element names are ASCII).
std::string LocalName(const QXmlStreamReader& x)
{
    return x.name().toLatin1().toStdString();
}
AttributeOf FullAttributes(const QXmlStreamReader& x)
{
    return [&x](const char* local, bool namespaced) { return Attr(x, QLatin1String(local), namespaced); };
}

// How each cell format (by its place in cellXfs) shows numbers, from the styles part.
struct NumberKindsOf {
    QVector<NumberKind> styleKind;

    void Start(std::string_view name, const AttributeOf& attribute)
    {
        if (name == "numFmt") codes.insert(attribute("numFmtId", false).toInt(), attribute("formatCode", false));
        else if (name == "cellXfs") inCellXfs = true;
        else if (name == "xf" && inCellXfs) {
            const int id = attribute("numFmtId", false).toInt();
            styleKind << KindOfFormat(id, codes.value(id));
        }
    }
    void End(std::string_view name)
    {
        if (name == "cellXfs") inCellXfs = false;
    }

private:
    QHash<int, QString> codes;
    bool inCellXfs = false;
};

// The worksheets the workbook part lists (chart, macro and dialog sheets left out), and its date
// system. A sheet whose relationship is missing comes without its part (see FindUnnamedParts).
// A workbook the reader cannot take goes to refuse, which does not return.
struct SheetEntriesOf {
    SheetEntriesOf(const QMap<QString, Relationship>& rels, std::function<void(const QString& reason)> refusal)
        : bookRels(rels), refuse(std::move(refusal))
    {
    }
    const QMap<QString, Relationship>& bookRels;
    std::function<void(const QString& reason)> refuse;
    QVector<SheetEntry> entries;
    bool date1904 = false;

    void Start(std::string_view name, const AttributeOf& attribute)
    {
        if (name == "workbookPr") {
            const QString v = attribute("date1904", false);
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (name == "sheet") {
            if (++sheetCount > TWorkbookReader::MaxSheets) refuse(QStringLiteral("plus de %1 feuilles").arg(TWorkbookReader::MaxSheets));
            const QString sheet = DecodeEscapes(attribute("name", false));
            const QString id = attribute("id", true);
            if (id.isEmpty() || !bookRels.contains(id)) {
                entries.append({sheet, QString(), attribute("sheetId", false).left(10), sheetCount});
                return;
            }
            const Relationship rel = bookRels.value(id);
            if (!rel.type.endsWith(QLatin1String("/worksheet"))) return;  // chart, macro or dialog sheet
            for (const SheetEntry& e : entries)
                if (e.member.compare(rel.target, Qt::CaseInsensitive) == 0)
                    refuse(Where(sheet) + QStringLiteral("renvoie à la même partie que la feuille « %1 »").arg(e.name));
            entries.append({sheet, rel.target, QString(), sheetCount});
        }
    }

private:
    int sheetCount = 0;
};

// What the cells of every worksheet are read with: the shared strings, how each cell format shows
// numbers and the date system of the workbook.
struct XlsxBook {
    QStringList strings;
    QVector<NumberKind> styleKind;
    bool date1904 = false;
};

// The workbook part. The package's own relationships only name it: when they cannot be read, it
// is looked for where every spreadsheet program writes it.
QString WorkbookPart(Zip& zip)
{
    QMap<QString, Relationship> rootRels;
    try {
        rootRels = ReadRelationships(zip, QString());
    } catch (const Exception&) {
        rootRels.clear();
    }
    const QString book = TargetOfType(rootRels, QLatin1String("/officeDocument"), QStringLiteral("xl/workbook.xml"));
    return zip.Has(book) ? book : QStringLiteral("xl/workbook.xml");
}

QStringList ReadSharedStrings(Zip& zip, const QString& member)
{
    QStringList strings;
    if (!zip.Has(member)) return strings;
    XmlPart p(zip, member);
    while (p.Next()) {
        if (p.x.isStartElement() && p.x.name() == QLatin1String("si")) {
            if (strings.size() >= TWorkbookReader::MaxSharedStrings)
                Fail(zip.Path(), QStringLiteral("plus de %1 textes partagés").arg(QLocale(QLocale::French).toString(TWorkbookReader::MaxSharedStrings)));
            strings << ReadRichText(p);
        }
    }
    p.Finish();
    return strings;
}

// How each cell format (by its place in cellXfs) shows numbers.
QVector<NumberKind> ReadNumberKinds(Zip& zip, const QString& member)
{
    NumberKindsOf kinds;
    if (!zip.Has(member)) return kinds.styleKind;
    XmlPart p(zip, member);
    while (p.Next()) {
        const QXmlStreamReader& x = p.x;
        if (x.isStartElement()) kinds.Start(LocalName(x), FullAttributes(x));
        else if (x.isEndElement()) kinds.End(LocalName(x));
    }
    p.Finish();
    return kinds.styleKind;
}

QVector<SheetEntry> ReadSheetEntries(Zip& zip, const QString& book, const QMap<QString, Relationship>& bookRels, bool& date1904)
{
    SheetEntriesOf sheets{bookRels, [&](const QString& reason) { Fail(zip.Path(), reason); }};
    XmlPart p(zip, book);
    while (p.Next())
        if (p.x.isStartElement()) sheets.Start(LocalName(p.x), FullAttributes(p.x));
    p.Finish();
    date1904 = sheets.date1904;
    return sheets.entries;
}

// Gives each sheet that no relationship names the part where spreadsheet programs write it, by
// the sheet's place, else by its number, when it is there and no other sheet's.
void FindUnnamedParts(Zip& zip, QVector<SheetEntry>& entries)
{
    for (SheetEntry& entry : entries) {
        if (!entry.member.isEmpty()) continue;
        QString trouve;
        for (const QString& n : {QString::number(entry.place), entry.sheetId}) {
            const QString candidate = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
            if (n.isEmpty() || !zip.Has(candidate)) continue;
            bool prise = false;
            for (const SheetEntry& e : entries) prise = prise || e.member.compare(candidate, Qt::CaseInsensitive) == 0;
            if (prise) continue;
            trouve = candidate;
            break;
        }
        if (trouve.isEmpty())
            Fail(zip.Path(), Where(entry.name) + QStringLiteral("partie introuvable (liste des relations du classeur endommagée ou absente)"));
        entry.member = trouve;
    }
}

// The attribute of a local name whatever its namespace, among the attributes of an element (a
// view that lasts as long as the attributes).
QStringView AttrIn(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    for (const auto& a : attributes)
        if (a.name() == name) return a.value();
    return {};
}

// The number of the row whose element was just read: its "r", else the one after the last.
int RowNumber(const XmlPart& p, const QString& sheet, int last)
{
    const QXmlStreamAttributes attributes = p.x.attributes();
    const QStringView r = AttrIn(attributes, QLatin1String("r"));
    if (r.isEmpty()) {
        if (last + 1 > TWorkbookReader::MaxRow)
            p.Refuse(Where(sheet) + QStringLiteral("numéro de ligne « %1 » hors des limites d'une feuille (1 à %2)").arg(last + 1).arg(TWorkbookReader::MaxRow));
        return last + 1;
    }
    bool ok = false;
    const int row = r.trimmed().toInt(&ok);
    if (!ok || row < 1 || row > TWorkbookReader::MaxRow)
        p.Refuse(Where(sheet) + QStringLiteral("numéro de ligne « %1 » hors des limites d'une feuille (1 à %2)")
                                    .arg(r.left(20).toString())
                                    .arg(TWorkbookReader::MaxRow));
    return row;
}

// A cell element as the worksheet part gives it.
struct CellElement {
    int row = 0, col = 0;
    QString type;
    int style = 0;
    QString raw;     // its <v>
    QVariant value;  // its inline string
    bool hasRaw = false, hasFormula = false;
};

// Reads the cell element just started, up to its end; row and col are those of the cell before it.
CellElement ReadCellElement(XmlPart& p, const QString& sheet, int row, int col)
{
    CellElement c;
    {
        const QXmlStreamAttributes attributes = p.x.attributes();
        const QStringView ref = AttrIn(attributes, QLatin1String("r"));
        c.row = row;
        c.col = col + 1;
        if (!ref.isEmpty() && !ParseRef(ref, c.row, c.col))
            p.Refuse(Where(sheet) + QStringLiteral("référence de cellule « %1 » hors des limites d'une feuille").arg(ref.left(20).toString()));
        if (ref.isEmpty() && (c.row < 1 || c.col > TWorkbookReader::MaxColumn))
            p.Refuse(Where(sheet) + QStringLiteral("cellule hors des limites d'une feuille (ligne %1, colonne %2)").arg(c.row).arg(c.col));
        c.type = AttrIn(attributes, QLatin1String("t")).toString();
        c.style = AttrIn(attributes, QLatin1String("s")).toInt();
    }
    const QXmlStreamReader& x = p.x;
    while (p.Next()) {
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("v")) {
                c.raw = p.ElementText();
                c.hasRaw = true;
            } else if (x.name() == QLatin1String("is")) {
                c.value = ReadRichText(p);
            } else if (x.name() == QLatin1String("f")) {
                c.hasFormula = true;
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            break;
        }
    }
    return c;
}

// The value and state of a cell element by its type; false for a cell that holds nothing (no value
// and no formula). Refuses a value that its type cannot hold.
bool CellValue(const XlsxBook& book, const QString& path, const QString& sheet, CellElement& c, QVariant& value, TCellState& state)
{
    const QString& type = c.type;
    state = TCellState::Value;
    value = c.value;
    const QString trimmed = c.raw.trimmed();
    if (type == QLatin1String("inlineStr")) return true;  // value already read
    if (!c.hasRaw || (trimmed.isEmpty() && type != QLatin1String("str"))) {
        if (!c.hasFormula) return false;
        state = TCellState::FormulaWithoutValue;  // a formula never computed
        return true;
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = trimmed.toInt(&ok);
        if (!ok || i < 0 || i >= book.strings.size())
            Fail(path, Where(sheet, c.row, c.col) + QStringLiteral("texte partagé n° %1 absent").arg(trimmed.left(20)));
        value = book.strings[i];
    } else if (type == QLatin1String("str")) {
        value = DecodeEscapes(c.raw);
    } else if (type == QLatin1String("e")) {
        value = DecodeEscapes(trimmed);
        state = TCellState::Error;
    } else if (type == QLatin1String("b")) {
        value = trimmed == QLatin1String("1") || trimmed == QLatin1String("true");
    } else if (type == QLatin1String("d")) {
        if (trimmed.contains(QLatin1Char('-'))) {
            const QDateTime dt = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
            if (dt.isValid()) value = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
            else if (const QDate d = QDate::fromString(trimmed, Qt::ISODate); d.isValid()) value = d;
        } else {
            const QTime t = QTime::fromString(trimmed, Qt::ISODateWithMs);
            if (t.isValid()) value = t;
        }
        if (!value.isValid()) Fail(path, Where(sheet, c.row, c.col) + QStringLiteral("date illisible « %1 »").arg(trimmed.left(40)));
    } else {
        bool ok = false;
        const double d = trimmed.toDouble(&ok);
        if (!ok || !SpreadsheetNumber(d)) Fail(path, Where(sheet, c.row, c.col) + QStringLiteral("nombre illisible « %1 »").arg(trimmed.left(40)));
        const NumberKind kind = c.style >= 0 && c.style < book.styleKind.size() ? book.styleKind[c.style] : NumberKind::Number;
        value = kind == NumberKind::Date ? FromSerial(d, book.date1904) : QVariant(d);
    }
    return true;
}

// Reads the cells of a worksheet part, row by row, handing each cell that holds something to
// store(row, col, value, state).
template <class Store> void ReadSheetPart(Zip& zip, const XlsxBook& book, const SheetEntry& e, Store&& store)
{
    XmlPart p(zip, e.member);
    const QXmlStreamReader& x = p.x;
    int row = 0, col = 0;
    while (p.Next()) {
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("row")) {
            row = RowNumber(p, e.name, row);
            col = 0;
        } else if (x.name() == QLatin1String("c")) {
            CellElement c = ReadCellElement(p, e.name, row, col);
            row = c.row;
            col = c.col;
            QVariant value;
            TCellState state = TCellState::Value;
            if (CellValue(book, zip.Path(), e.name, c, value, state)) store(c.row, c.col, value, state);
        }
    }
    p.Finish();
}

// ---------------------------------------------------------------------------------------------
// The quick reading of an .xlsx file.
//
// Each part is inflated into one buffer and scanned in place: no stream reader, no copy of a tag
// or of a reference, one text made per shared string and per cell that is a text of its own. The
// scanner reads the markup that workbook programs write (elements, attributes, the five named
// entities and numbered characters, the XML declaration) and checks it as strictly as the full
// reader does; whatever else it meets (a comment, a CDATA section, a declaration of entities, an
// encoding other than UTF-8, a fault, a damaged archive, a value it does not convert itself,
// anything past a ceiling) ends the quick reading, and the full reader reads the file from the
// start: it gives the same cells and refuses the same files with the same messages.

// The quick reading leaves the file to the full reader.
struct LeftToFullReader {};

[[noreturn]] void LeaveToFullReader()
{
    throw LeftToFullReader{};
}

// The whole content of an archive member, held to the ceilings of the full reader and checked
// (CRC) to its end.
QByteArray InflateMember(Zip& zip, const QString& name)
{
    const zip_int64_t index = zip.Locate(name);
    if (index < 0) LeaveToFullReader();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.Archive(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > zip_uint64_t(TWorkbookReader::MaxMemberBytes) || zip.total + qint64(st.size) > TWorkbookReader::MaxTotalBytes)
        LeaveToFullReader();
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip.Archive(), zip_uint64_t(index), 0), zip_fclose);
    if (!file) LeaveToFullReader();
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < qint64(st.size)) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + got, zip_uint64_t(qint64(st.size) - got));
        if (n <= 0) LeaveToFullReader();  // shorter than it says, or damaged
        got += n;
    }
    char more;
    if (zip_fread(file.get(), &more, 1) != 0) LeaveToFullReader();  // longer than it says, or a wrong CRC at its end
    zip.total += got;
    return data;
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool IsAsciiNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsAsciiNameChar(char c)
{
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A character that XML lets a document hold.
bool IsXmlChar(char32_t u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD) || (u >= 0x10000 && u <= 0x10FFFF);
}

void AppendUtf8(QByteArray& out, char32_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

// A run of bytes of the part: text, an attribute's value or a name.
struct Span {
    const char* b = nullptr;
    const char* e = nullptr;
    bool entities = false;  // holds references (&...;) to decode
    bool returns = false;   // holds carriage returns (which XML turns into line feeds)

    qsizetype size() const { return e - b; }
    bool empty() const { return b == e; }
    bool operator==(std::string_view s) const { return size_t(size()) == s.size() && std::memcmp(b, s.data(), s.size()) == 0; }
    bool Same(const Span& o) const { return size() == o.size() && std::memcmp(b, o.b, size_t(size())) == 0; }
};

// The XML of one part, scanned in place (see above). Next gives the starts and ends of elements
// in the order of the document; text outside the elements read with ElementText is checked and
// passed over.
class QuickXml {
public:
    enum Token { Start, End, Done };

    explicit QuickXml(QByteArray data) : data_(std::move(data)), p_(data_.constData()), end_(p_ + data_.size())
    {
        Declaration();
    }

    Token Next()
    {
        if (pendingEnd_) {
            pendingEnd_ = false;
            Pop();
            return End;
        }
        for (;;) {
            if (p_ == end_) {
                if (!open_.empty() || !sawRoot_) LeaveToFullReader();  // unfinished or empty
                return Done;
            }
            if (*p_ != '<') {
                const char* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
                const char* stop = lt ? lt : end_;
                const Span text = CheckText(p_, stop, false);
                if (open_.empty())  // outside the root element: white space only
                    for (const char* q = text.b; q < text.e; ++q)
                        if (!IsXmlSpace(*q)) LeaveToFullReader();
                p_ = stop;
                continue;
            }
            if (end_ - p_ < 2) LeaveToFullReader();
            if (p_[1] == '/') {
                EndTag();
                return End;
            }
            StartTag();
            return Start;
        }
    }

    // The local name of the element just started or ended.
    const Span& Name() const { return name_; }

    // The value of the attribute of the element just started, by its local name whatever its
    // namespace (only one with a namespace when namespaced); null when it has none.
    const Span* Attribute(std::string_view local, bool namespaced = false) const
    {
        const Span* found = nullptr;
        for (const Attr& a : attrs_) {
            if (!(a.local == local)) continue;
            if (a.declaration) LeaveToFullReader();  // a prefix declared under that name
            found = namespaced && a.prefix.empty() ? nullptr : &a.value;
        }
        return found;
    }
    QString AttributeText(std::string_view local, bool namespaced = false) const
    {
        const Span* v = Attribute(local, namespaced);
        return v ? Decode(*v) : QString();
    }

    // The raw text of the element just started, up to its end (which is read); an element inside
    // it is left to the full reader, which refuses it.
    Span ElementSpan()
    {
        if (pendingEnd_) {
            pendingEnd_ = false;
            Pop();
            return Span{p_, p_, false};
        }
        const char* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
        if (!lt || end_ - lt < 2 || lt[1] != '/') LeaveToFullReader();
        const Span text = CheckText(p_, lt, false);
        if (text.returns) LeaveToFullReader();
        p_ = lt;
        EndTag();
        return text;
    }
    QString ElementText() { return Decode(ElementSpan()); }

    // The text of a run of the part, its references decoded.
    static QString Decode(const Span& s)
    {
        if (!s.entities) return QString::fromUtf8(s.b, s.size());
        QByteArray out;
        out.reserve(s.size());
        for (const char* q = s.b; q < s.e;) {
            if (*q != '&') {
                out += *q++;
                continue;
            }
            const char* semi = static_cast<const char*>(std::memchr(q, ';', size_t(s.e - q)));
            AppendUtf8(out, Reference(q + 1, semi));  // checked when the text was scanned
            q = semi + 1;
        }
        return QString::fromUtf8(out);
    }

private:
    struct Attr {
        Span prefix, local, value;
        bool declaration = false;  // xmlns or xmlns:prefix
    };

    // The character a reference stands for (between '&' and ';'); 0 when none.
    static char32_t Reference(const char* b, const char* e)
    {
        const std::string_view r(b, size_t(e - b));
        if (r == "amp") return '&';
        if (r == "lt") return '<';
        if (r == "gt") return '>';
        if (r == "quot") return '"';
        if (r == "apos") return '\'';
        if (r.size() < 2 || r[0] != '#') return 0;
        const bool hex = r[1] == 'x';
        const std::string_view digits = r.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8) return 0;
        char32_t u = 0;
        for (const char c : digits) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return 0;
            u = u * (hex ? 16 : 10) + char32_t(d);
        }
        return IsXmlChar(u) ? u : 0;
    }

    // Checks a run of text (or an attribute's value): characters XML allows, well-formed UTF-8,
    // known references. Carriage returns, which XML rewrites, are told (the text that holds them
    // is left to the full reader); so are white space but spaces inside an attribute's value, and
    // a reference to a control character there.
    static Span CheckText(const char* b, const char* e, bool attribute)
    {
        Span s{b, e, false};
        for (const char* q = b; q < e;) {
            const unsigned char c = static_cast<unsigned char>(*q);
            if (c >= 0x80) {
                char32_t u;
                int n;
                if (c >= 0xC2 && c <= 0xDF) u = c & 0x1F, n = 1;
                else if (c >= 0xE0 && c <= 0xEF) u = c & 0x0F, n = 2;
                else if (c >= 0xF0 && c <= 0xF4) u = c & 0x07, n = 3;
                else LeaveToFullReader();
                if (e - q <= n) LeaveToFullReader();
                for (int i = 1; i <= n; ++i) {
                    const unsigned char k = static_cast<unsigned char>(q[i]);
                    if ((k & 0xC0) != 0x80) LeaveToFullReader();
                    u = (u << 6) | (k & 0x3F);
                }
                if ((n == 2 && u < 0x800) || (n == 3 && u < 0x10000) || !IsXmlChar(u)) LeaveToFullReader();
                q += n + 1;
                continue;
            }
            if (c < 0x20) {
                if (attribute || (c != '\n' && c != '\t' && c != '\r')) LeaveToFullReader();
                if (c == '\r') s.returns = true;
            } else if (c == '&') {
                const char* semi = static_cast<const char*>(std::memchr(q, ';', size_t(std::min<qsizetype>(e - q, 12))));
                if (!semi) LeaveToFullReader();
                const char32_t u = Reference(q + 1, semi);
                if (u == 0 || (attribute && u < 0x20)) LeaveToFullReader();
                s.entities = true;
                q = semi + 1;
                continue;
            } else if (c == '<') {
                LeaveToFullReader();
            } else if (c == '>' && !attribute && q - b >= 2 && q[-1] == ']' && q[-2] == ']') {
                LeaveToFullReader();  // "]]>" is not allowed in text
            }
            ++q;
        }
        return s;
    }

    // The optional declaration at the top: version 1.0, UTF-8, standalone or not, nothing else.
    void Declaration()
    {
        static constexpr std::string_view open = "<?xml";
        if (end_ - p_ < qsizetype(open.size()) || std::memcmp(p_, open.data(), open.size()) != 0) return;
        const char* q = p_ + open.size();
        const char* close = nullptr;
        for (const char* k = q; k + 1 < end_; ++k)
            if (k[0] == '?' && k[1] == '>') {
                close = k;
                break;
            }
        if (!close || q == close || !IsXmlSpace(*q)) LeaveToFullReader();
        const std::string_view body(q, size_t(close - q));
        static const std::string_view accepted[] = {
            R"( version="1.0" encoding="UTF-8" standalone="yes")", R"( version="1.0" encoding="UTF-8" standalone="no")",
            R"( version="1.0" encoding="UTF-8")", R"( version="1.0" encoding="utf-8" standalone="yes")",
            R"( version="1.0" encoding="utf-8")", R"( version="1.0" standalone="yes")", R"( version="1.0")",
            R"( version='1.0' encoding='UTF-8' standalone='yes')", R"( version='1.0' encoding='UTF-8')"};
        std::string_view trimmed = body;
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\n' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
        if (std::find(std::begin(accepted), std::end(accepted), trimmed) == std::end(accepted)) LeaveToFullReader();
        p_ = close + 2;
    }

    // A name: ASCII letters, digits, '_', '-', '.', and one ':' between a prefix and the local name.
    void ReadName(Span& prefix, Span& local)
    {
        const char* b = p_;
        if (p_ == end_ || !IsAsciiNameStart(*p_)) LeaveToFullReader();
        const char* colon = nullptr;
        while (p_ < end_ && (IsAsciiNameChar(*p_) || *p_ == ':')) {
            if (*p_ == ':') {
                if (colon || p_ + 1 == end_ || !IsAsciiNameStart(p_[1])) LeaveToFullReader();
                colon = p_;
            }
            ++p_;
        }
        if (colon) {
            prefix = Span{b, colon, false};
            local = Span{colon + 1, p_, false};
        } else {
            prefix = Span{b, b, false};
            local = Span{b, p_, false};
        }
    }

    void SkipSpace()
    {
        while (p_ < end_ && IsXmlSpace(*p_)) ++p_;
    }

    bool Declared(const Span& prefix) const
    {
        if (prefix == "xml") return true;
        for (const auto& d : namespaces_)
            if (d.first.Same(prefix)) return true;
        return false;
    }

    void StartTag()
    {
        if (open_.empty() && sawRoot_) LeaveToFullReader();  // a second root element
        const char* tag = ++p_;
        Span prefix, local;
        ReadName(prefix, local);
        const Span qname{tag, p_, false};
        attrs_.clear();
        bool empty = false;
        for (;;) {
            const char* before = p_;
            SkipSpace();
            if (p_ == end_) LeaveToFullReader();
            if (*p_ == '>') {
                ++p_;
                break;
            }
            if (*p_ == '/') {
                if (end_ - p_ < 2 || p_[1] != '>') LeaveToFullReader();
                p_ += 2;
                empty = true;
                break;
            }
            if (p_ == before) LeaveToFullReader();  // attributes are parted by white space
            Attr a;
            ReadName(a.prefix, a.local);
            SkipSpace();
            if (p_ == end_ || *p_ != '=') LeaveToFullReader();
            ++p_;
            SkipSpace();
            if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) LeaveToFullReader();
            const char quote = *p_++;
            const char* close = static_cast<const char*>(std::memchr(p_, quote, size_t(end_ - p_)));
            if (!close) LeaveToFullReader();
            a.value = CheckText(p_, close, true);
            p_ = close + 1;
            a.declaration = a.prefix == "xmlns" || (a.prefix.empty() && a.local == "xmlns");
            if (attrs_.size() >= MaxAttributes) LeaveToFullReader();  // no element of a workbook has that many
            attrs_.push_back(a);
        }
        ++depth_;
        if (depth_ > TWorkbookReader::MaxXmlDepth) LeaveToFullReader();
        // Namespaces: declared before use, no name given twice.
        for (qsizetype i = 0; i < attrs_.size(); ++i) {
            const Attr& a = attrs_[i];
            if (a.declaration && !a.prefix.empty()) {
                if (a.value.empty() || a.local == "xml" || a.local == "xmlns") LeaveToFullReader();
                namespaces_.push_back({a.local, depth_});
            }
            for (qsizetype j = 0; j < i; ++j)
                if (attrs_[j].local.Same(a.local)) LeaveToFullReader();
        }
        if (!prefix.empty() && (prefix == "xml" || !Declared(prefix))) LeaveToFullReader();
        for (const Attr& a : attrs_)
            if (!a.declaration && !a.prefix.empty() && !Declared(a.prefix)) LeaveToFullReader();
        open_.push_back(qname);
        sawRoot_ = true;
        name_ = local;
        pendingEnd_ = empty;
    }

    void EndTag()
    {
        p_ += 2;
        const char* tag = p_;
        Span prefix, local;
        ReadName(prefix, local);
        const Span qname{tag, p_, false};
        SkipSpace();
        if (p_ == end_ || *p_ != '>' || open_.empty() || !open_.back().Same(qname)) LeaveToFullReader();
        ++p_;
        Pop();
        name_ = local;
    }

    void Pop()
    {
        const Span qname = open_.back();
        open_.pop_back();
        const char* colon = static_cast<const char*>(std::memchr(qname.b, ':', size_t(qname.size())));
        name_ = colon ? Span{colon + 1, qname.e, false} : qname;
        while (!namespaces_.empty() && namespaces_.back().second == depth_) namespaces_.pop_back();
        --depth_;
    }

    static constexpr qsizetype MaxAttributes = 64;

    QByteArray data_;
    const char* p_;
    const char* end_;
    Span name_;
    QVarLengthArray<Attr, 16> attrs_;
    std::vector<Span> open_;                      // qualified names of the open elements
    std::vector<std::pair<Span, int>> namespaces_;  // declared prefixes and the depth of their element
    int depth_ = 0;
    bool pendingEnd_ = false, sawRoot_ = false;
};

QuickXml QuickPart(Zip& zip, const QString& member)
{
    return QuickXml(InflateMember(zip, member));
}

// The text of a string item (<si>, <is>) just started, as ReadRichText gives it.
QString QuickRichText(QuickXml& x)
{
    const Span end = x.Name();
    QString out;
    int phonetic = 0;
    for (;;) {
        const QuickXml::Token t = x.Next();
        if (t == QuickXml::Done) break;
        if (t == QuickXml::Start) {
            if (x.Name() == "rPh") ++phonetic;
            else if (x.Name() == "t") {
                QString text = x.ElementText();
                if (phonetic == 0) {
                    if (out.isEmpty()) out = std::move(text);
                    else out += text;
                }
            }
        } else {
            if (x.Name() == "rPh") --phonetic;
            else if (x.Name().Same(end)) break;
        }
    }
    return DecodeEscapes(out);
}

QMap<QString, Relationship> QuickRelationships(Zip& zip, const QString& member)
{
    QMap<QString, Relationship> rels;
    const int slash = int(member.lastIndexOf(QLatin1Char('/')));
    const QString dir = slash < 0 ? QString() : member.left(slash + 1);
    const QString relsPath = dir + QStringLiteral("_rels/") + member.mid(slash + 1) + QStringLiteral(".rels");
    if (!zip.Has(relsPath)) return rels;
    QuickXml x = QuickPart(zip, relsPath);
    for (QuickXml::Token t; (t = x.Next()) != QuickXml::Done;) {
        if (t == QuickXml::Start && x.Name() == "Relationship" && x.AttributeText("TargetMode") != QLatin1String("External")) {
            QString target = x.AttributeText("Target");
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QDir::cleanPath(dir + target);
            rels.insert(x.AttributeText("Id"), {x.AttributeText("Type"), target});
        }
    }
    return rels;
}

// The quick scanner's element, as NumberKindsOf and SheetEntriesOf take it.
std::string_view View(const Span& name)
{
    return std::string_view(name.b, size_t(name.size()));
}
AttributeOf QuickAttributes(const QuickXml& x)
{
    return [&x](const char* local, bool namespaced) { return x.AttributeText(local, namespaced); };
}

QStringList QuickSharedStrings(Zip& zip, const QString& member)
{
    QStringList strings;
    if (!zip.Has(member)) return strings;
    QuickXml x = QuickPart(zip, member);
    for (QuickXml::Token t; (t = x.Next()) != QuickXml::Done;) {
        if (t == QuickXml::Start && x.Name() == "si") {
            if (strings.size() >= TWorkbookReader::MaxSharedStrings) LeaveToFullReader();
            strings << QuickRichText(x);
        }
    }
    return strings;
}

QVector<NumberKind> QuickNumberKinds(Zip& zip, const QString& member)
{
    NumberKindsOf kinds;
    if (!zip.Has(member)) return kinds.styleKind;
    QuickXml x = QuickPart(zip, member);
    for (QuickXml::Token t; (t = x.Next()) != QuickXml::Done;) {
        if (t == QuickXml::Start) kinds.Start(View(x.Name()), QuickAttributes(x));
        else kinds.End(View(x.Name()));
    }
    return kinds.styleKind;
}

QVector<SheetEntry> QuickSheetEntries(Zip& zip, const QString& book, const QMap<QString, Relationship>& bookRels, bool& date1904)
{
    SheetEntriesOf sheets{bookRels, [](const QString&) { LeaveToFullReader(); }};
    QuickXml x = QuickPart(zip, book);
    for (QuickXml::Token t; (t = x.Next()) != QuickXml::Done;)
        if (t == QuickXml::Start) sheets.Start(View(x.Name()), QuickAttributes(x));
    date1904 = sheets.date1904;
    return sheets.entries;
}

// A whole number of 1 to maxDigits ASCII digits (leading zeros allowed); -1 for anything else.
qint64 Digits(const char* b, const char* e, int maxDigits)
{
    if (b == e || e - b > maxDigits) return -1;
    qint64 n = 0;
    for (const char* q = b; q < e; ++q) {
        if (*q < '0' || *q > '9') return -1;
        n = n * 10 + (*q - '0');
    }
    return n;
}

// "AB12" as row and column: 1 to 3 ASCII letters and 1 to 7 digits, inside a sheet; false for
// anything else.
bool QuickRef(const Span& ref, int& row, int& col)
{
    const char* q = ref.b;
    int c = 0;
    while (q < ref.e && q - ref.b < 3 && ((*q >= 'A' && *q <= 'Z') || (*q >= 'a' && *q <= 'z'))) {
        c = c * 26 + ((*q & 0xDF) - 'A' + 1);
        ++q;
    }
    if (q == ref.b) return false;
    const qint64 r = Digits(q, ref.e, 7);
    if (c > TWorkbookReader::MaxColumn || r < 1 || r > TWorkbookReader::MaxRow) return false;
    row = int(r);
    col = c;
    return true;
}

// A number written as the workbook programs write it: -?digits(.digits)?([eE][+-]?digits)?.
bool QuickNumber(const char* b, const char* e, double& d)
{
    const char* q = b;
    if (q < e && *q == '-') ++q;
    const char* digits = q;
    while (q < e && *q >= '0' && *q <= '9') ++q;
    if (q == digits) return false;
    if (q < e && *q == '.') {
        const char* f = ++q;
        while (q < e && *q >= '0' && *q <= '9') ++q;
        if (q == f) return false;
    }
    if (q < e && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < e && (*q == '+' || *q == '-')) ++q;
        const char* x = q;
        while (q < e && *q >= '0' && *q <= '9') ++q;
        if (q == x) return false;
    }
    if (q != e) return false;
    const auto r = std::from_chars(b, e, d, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == e;
}

// The cell element just started, up to its end, with its value and state, as ReadCellElement and
// CellValue give them; false for a cell that holds nothing.
bool QuickCell(QuickXml& x, const XlsxBook& book, const QString& path, const QString& sheet, int& row, int& col, QVariant& value,
               TCellState& state)
{
    CellElement c;
    c.row = row;
    c.col = col + 1;
    const Span* ref = x.Attribute("r");
    if (ref && !ref->empty()) {
        if (ref->entities || !QuickRef(*ref, c.row, c.col)) LeaveToFullReader();
    } else if (c.row < 1 || c.col > TWorkbookReader::MaxColumn) {
        LeaveToFullReader();
    }
    row = c.row;
    col = c.col;
    Span type;
    if (const Span* t = x.Attribute("t")) {
        if (t->entities) LeaveToFullReader();
        type = *t;
    }
    if (const Span* s = x.Attribute("s"); s && !s->empty()) {
        const qint64 n = Digits(s->b, s->e, 9);
        if (n < 0) LeaveToFullReader();
        c.style = int(n);
    }
    Span raw;
    for (;;) {
        const QuickXml::Token t = x.Next();
        if (t == QuickXml::Done) break;
        if (t == QuickXml::Start) {
            if (x.Name() == "v") {
                raw = x.ElementSpan();
                c.hasRaw = true;
            } else if (x.Name() == "is") {
                c.value = QuickRichText(x);
            } else if (x.Name() == "f") {
                c.hasFormula = true;
            }
        } else if (x.Name() == "c") {
            break;
        }
    }
    if (type == "inlineStr") {
        value = c.value;
        state = TCellState::Value;
        return true;
    }
    // The value as ASCII text without the white space around it; anything else is converted as
    // the full reader converts it.
    bool ascii = !raw.entities;
    for (const char* q = raw.b; ascii && q < raw.e; ++q) ascii = static_cast<unsigned char>(*q) < 0x80;
    if (!ascii || type == "d") {
        c.type = QString::fromLatin1(type.b, type.size());
        c.raw = QuickXml::Decode(raw);
        return CellValue(book, path, sheet, c, value, state);
    }
    const char* tb = raw.b;
    const char* te = raw.e;
    while (tb < te && IsXmlSpace(*tb)) ++tb;
    while (te > tb && IsXmlSpace(te[-1])) --te;
    state = TCellState::Value;
    value = c.value;
    if (!c.hasRaw || (tb == te && !(type == "str"))) {
        if (!c.hasFormula) return false;
        state = TCellState::FormulaWithoutValue;
        return true;
    }
    const std::string_view trimmed(tb, size_t(te - tb));
    if (type == "s") {
        const qint64 i = Digits(tb, te, 10);
        if (i < 0 || i >= book.strings.size()) LeaveToFullReader();
        value = book.strings[qsizetype(i)];
    } else if (type == "str") {
        value = DecodeEscapes(QString::fromLatin1(raw.b, raw.size()));
    } else if (type == "e") {
        value = DecodeEscapes(QString::fromLatin1(tb, te - tb));
        state = TCellState::Error;
    } else if (type == "b") {
        value = trimmed == "1" || trimmed == "true";
    } else {
        double d;
        if (!QuickNumber(tb, te, d) || (d != 0 && std::fabs(d) < 1e-300)) {
            bool ok = false;
            d = QString::fromLatin1(tb, te - tb).toDouble(&ok);
            if (!ok) LeaveToFullReader();
        }
        if (!SpreadsheetNumber(d)) LeaveToFullReader();
        const NumberKind kind = c.style >= 0 && c.style < book.styleKind.size() ? book.styleKind[c.style] : NumberKind::Number;
        value = kind == NumberKind::Date ? FromSerial(d, book.date1904) : QVariant(d);
    }
    return true;
}

// A cell the quick reading found, kept until the whole file is read.
struct QuickCellValue {
    int row, col;
    QVariant value;
    TCellState state;
};

// The cells of a worksheet part, in the order of the part, as ReadSheetPart hands them over.
void QuickSheetPart(Zip& zip, const XlsxBook& book, const SheetEntry& e, qint64& cellCount, std::vector<QuickCellValue>& cells)
{
    QuickXml x = QuickPart(zip, e.member);
    int row = 0, col = 0;
    for (QuickXml::Token t; (t = x.Next()) != QuickXml::Done;) {
        if (t != QuickXml::Start) continue;
        if (x.Name() == "row") {
            const Span* r = x.Attribute("r");
            if (!r || r->empty()) {
                if (row + 1 > TWorkbookReader::MaxRow) LeaveToFullReader();
                row = row + 1;
            } else {
                const qint64 n = r->entities ? -1 : Digits(r->b, r->e, 7);
                if (n < 1 || n > TWorkbookReader::MaxRow) LeaveToFullReader();
                row = int(n);
            }
            col = 0;
        } else if (x.Name() == "c") {
            QVariant value;
            TCellState state = TCellState::Value;
            if (QuickCell(x, book, zip.Path(), e.name, row, col, value, state)) {
                if (++cellCount > TWorkbookReader::MaxCells) LeaveToFullReader();
                cells.push_back({row, col, std::move(value), state});
            }
        }
    }
}

} // namespace

bool TWorkbookReader::ReadXlsxQuickly(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty()) return false;
    try {
        Zip zip(path, bytes);
        if (!zip.IsOpen()) return false;
        QMap<QString, Relationship> rootRels = QuickRelationships(zip, QString());
        const QString target = TargetOfType(rootRels, QLatin1String("/officeDocument"), QStringLiteral("xl/workbook.xml"));
        const QString bookPart = zip.Has(target) ? target : QStringLiteral("xl/workbook.xml");
        const auto bookRels = QuickRelationships(zip, bookPart);
        XlsxBook book;
        book.strings = QuickSharedStrings(zip, TargetOfType(bookRels, QLatin1String("/sharedStrings"), QStringLiteral("xl/sharedStrings.xml")));
        book.styleKind = QuickNumberKinds(zip, TargetOfType(bookRels, QLatin1String("/styles"), QStringLiteral("xl/styles.xml")));
        QVector<SheetEntry> entries = QuickSheetEntries(zip, bookPart, bookRels, book.date1904);
        FindUnnamedParts(zip, entries);
        QVector<Sheet> sheets;
        qint64 cellCount = 0;
        std::vector<QuickCellValue> cells;
        for (const SheetEntry& e : entries) {
            cells.clear();
            QuickSheetPart(zip, book, e, cellCount, cells);
            Sheet sheet;
            sheet.name = e.name;
            sheet.cells.reserve(qsizetype(cells.size()));
            for (const QuickCellValue& c : cells) sheet.Set(c.row, c.col, c.value, c.state);
            sheets.append(std::move(sheet));
        }
        sheets_ = std::move(sheets);
        cellCount_ = cellCount;
        return true;
    } catch (const LeftToFullReader&) {
        return false;
    } catch (const Exception&) {
        return false;  // the full reader refuses the file with its own message
    }
}

void TWorkbookReader::ReadXlsx(const QString& path, const QByteArray& bytes)
{
    if (ReadXlsxQuickly(path, bytes)) return;
    sheets_.clear();
    cellCount_ = 0;
    ReadXlsxFully(path);
}

namespace {
} // namespace

// The full reading: a stream reader over each part, every fault told where it lies.
void TWorkbookReader::ReadXlsxFully(const QString& path)
{
    Zip zip(path);
    const QString bookPart = WorkbookPart(zip);
    const auto bookRels = ReadRelationships(zip, bookPart);
    XlsxBook book;
    book.strings = ReadSharedStrings(zip, TargetOfType(bookRels, QLatin1String("/sharedStrings"), QStringLiteral("xl/sharedStrings.xml")));
    book.styleKind = ReadNumberKinds(zip, TargetOfType(bookRels, QLatin1String("/styles"), QStringLiteral("xl/styles.xml")));
    // The worksheets, in the workbook's order. A sheet whose relationship is missing is given its
    // part once every other sheet's part is known.
    QVector<SheetEntry> entries = ReadSheetEntries(zip, bookPart, bookRels, book.date1904);
    FindUnnamedParts(zip, entries);
    for (const SheetEntry& e : entries) {
        Sheet sheet;
        sheet.name = e.name;
        ReadSheetPart(zip, book, e, [&](int row, int col, const QVariant& value, TCellState state) {
            CountCell(path);
            sheet.Set(row, col, value, state);
        });
        sheets_.append(std::move(sheet));
    }
}

// ---------------------------------------------------------------------------------------------
// The .xls reading process of a session.

struct TWorkbookSession::Process {
    QProcess process;
    bool Running() const { return process.state() == QProcess::Running; }
};

TWorkbookSession::TWorkbookSession() = default;

TWorkbookSession::~TWorkbookSession()
{
    if (process_ && process_->Running()) {
        process_->process.closeWriteChannel();  // end of its input: it ends
        if (!process_->process.waitForFinished(2000)) {
            process_->process.kill();
            process_->process.waitForFinished(2000);
        }
    }
}

namespace {

// Ends a reading process that can no longer be trusted with another file.
void Arreter(QProcess& p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.kill();
    p.waitForFinished(5000);
}

const QString& XlsTooHeavy()
{
    static const QString heavy = QStringLiteral("le fichier .xls est endommagé ou trop lourd : sa lecture a été interrompue");
    return heavy;
}

// The refusal the reading process answered for the file, as its message.
[[noreturn]] void FailXlsRefusal(const QString& path, const QJsonObject& refus)
{
    const QString code = refus.value(QLatin1String("error")).toString();
    if (code == QLatin1String("encrypted")) {
        if (refus.value(QLatin1String("package")).toBool())
            Fail(path, QStringLiteral("classeur protégé par un mot de passe : ouvrez-le dans Excel, enregistrez-le sans mot de passe "
                                      "puis recommencez"));
        Fail(path, QStringLiteral("classeur chiffré par un mot de passe : enregistrez-le sans mot de passe puis recommencez"));
    }
    if (code == QLatin1String("sheets"))
        Fail(path, QStringLiteral("le classeur compte %1 feuilles, plus que les %2 admises")
                       .arg(refus.value(QLatin1String("count")).toInteger())
                       .arg(TWorkbookReader::MaxSheets));
    if (code == QLatin1String("cells"))
        Fail(path, QStringLiteral("le classeur compte plus de %1 cellules remplies").arg(QLocale(QLocale::French).toString(TWorkbookReader::MaxCells)));
    if (code == QLatin1String("number"))
        Fail(path, QStringLiteral("feuille « %1 », cellule %2 : nombre illisible")
                       .arg(CleanText(refus.value(QLatin1String("sheet")).toString()), refus.value(QLatin1String("cell")).toString().left(20)));
    if (code == QLatin1String("reader")) Fail(path, QStringLiteral("le lecteur de classeurs .xls n'est pas installé (paquet python3-xlrd)"));
    if (refus.value(QLatin1String("detail")).toString() == QLatin1String("memory")) Fail(path, XlsTooHeavy());
    Fail(path, QStringLiteral("le fichier .xls est endommagé ou n'est pas un classeur lisible"));
}

} // namespace

// The answer of the reading process for one file, read record by record (one line each): the
// texts once each, then the sheets and their cells. Nothing larger than a record is held.
struct TWorkbookReader::XlsAnswer {
    TWorkbookReader& reader;
    const QString& path;
    // Ends the process and refuses the file with the reason (never returns).
    std::function<void(const QString&)> refuse;
    bool date1904 = false;
    QStringList texts;
    qint64 textChars = 0, total = 0;
    Sheet* sheet = nullptr;
    bool fini = false;
    QJsonObject refus;  // the refusal the process answered, if any

    void Record(const QByteArray& line)
    {
        total += line.size();
        if (line.size() > MaxXlsLineBytes || !line.endsWith('\n') || total > MaxXlsOutputBytes) refuse(XlsTooHeavy());
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError) refuse(XlsTooHeavy());
        if (doc.isArray()) Cell(doc.array());
        else Other(doc.object());
    }

    // [row, column, kind, value]: kind "s" a text by its number, "b" a Boolean, "e" an error
    // value, "d" a date serial, anything else a number.
    void Cell(const QJsonArray& cell)
    {
        if (!sheet || cell.size() != 4) refuse(XlsTooHeavy());
        const int row = cell.at(0).toInt(), col = cell.at(1).toInt();
        const QString kind = cell.at(2).toString();
        const QJsonValue v = cell.at(3);
        if (row < 1 || row > MaxRow || col < 1 || col > MaxColumn)
            refuse(Where(sheet->name) + QStringLiteral("cellule hors des limites d'une feuille (ligne %1, colonne %2)").arg(row).arg(col));
        QVariant valeur;
        TCellState state = TCellState::Value;
        if (kind == QLatin1String("s")) {
            const qint64 n = v.toInteger(-1);
            if (n < 0 || n >= texts.size()) refuse(XlsTooHeavy());
            valeur = texts[n];
        } else if (kind == QLatin1String("b")) {
            valeur = v.toBool();
        } else if (kind == QLatin1String("e")) {
            valeur = CleanText(v.toString());
            state = TCellState::Error;
        } else {
            const double d = v.toDouble(std::nan(""));
            if (!SpreadsheetNumber(d)) refuse(Where(sheet->name, row, col) + QStringLiteral("nombre illisible"));
            valeur = kind == QLatin1String("d") ? FromSerial(d, date1904) : QVariant(d);
        }
        if (reader.cellCount_ >= MaxCells)
            refuse(QStringLiteral("le classeur compte plus de %1 cellules remplies").arg(QLocale(QLocale::French).toString(MaxCells)));
        reader.CountCell(path);
        sheet->Set(row, col, valeur, state);
    }

    // {"t": [number, text]}, {"sheet": name}, {"book": {...}}, {"end": ...} or {"error": ...}.
    void Other(const QJsonObject& o)
    {
        if (o.contains(QLatin1String("t"))) {
            const QJsonArray t = o.value(QLatin1String("t")).toArray();
            if (t.at(0).toInteger(-1) != texts.size() || texts.size() >= MaxSharedStrings) refuse(XlsTooHeavy());
            const QString texte = CleanText(t.at(1).toString());
            textChars += texte.size();
            if (textChars > MaxXlsTextChars) refuse(XlsTooHeavy());
            texts << texte;
        } else if (o.contains(QLatin1String("sheet"))) {
            if (reader.sheets_.size() >= MaxSheets) refuse(QStringLiteral("plus de %1 feuilles").arg(MaxSheets));
            reader.sheets_.append(Sheet());
            sheet = &reader.sheets_.last();
            sheet->name = CleanText(o.value(QLatin1String("sheet")).toString());
        } else if (o.contains(QLatin1String("book"))) {
            date1904 = o.value(QLatin1String("book")).toObject().value(QLatin1String("date1904")).toBool();
        } else if (o.contains(QLatin1String("end"))) {
            fini = true;
        } else if (o.contains(QLatin1String("error"))) {
            refus = o;
            fini = true;
        } else {
            refuse(XlsTooHeavy());
        }
    }
};

QProcess& TWorkbookReader::XlsProcess(const QString& path, TWorkbookSession& session, const XlsHelper& helper)
{
    if (session.process_ && session.process_->Running()) return session.process_->process;
    QString program = helper.Program;
    QStringList args = helper.Arguments;
    if (program.isEmpty()) {
        const QString script = XlsScript();
        if (script.isEmpty()) Fail(path, QStringLiteral("le lecteur de classeurs .xls (xls_cells.py) est introuvable ; réinstallez le programme"));
        program = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        args = QStringList{QStringLiteral("-I"), script};
    }
    args << QStringLiteral("--session") << QString::number(MaxSheets) << QString::number(MaxCells) << QString::number(helper.Seconds);
    session.process_ = std::make_unique<TWorkbookSession::Process>();
    QProcess& p = session.process_->process;
    const rlim_t memory = rlim_t(helper.MemoryBytes);
    const rlim_t seconds = rlim_t(helper.Seconds);
    p.setChildProcessModifier([memory, seconds] {
        // Runs in the child between fork and exec: only calls that are safe there. The reader
        // gives each file its own processor time (it raises its own limit, file by file); the
        // program's clock holds every file to its time whatever the reader does.
        rlimit as{memory, memory};
        setrlimit(RLIMIT_AS, &as);
        rlimit cpu{seconds + 1, RLIM_INFINITY};
        setrlimit(RLIMIT_CPU, &cpu);
        rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the program
    });
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args, QIODevice::ReadWrite);
    if (!p.waitForStarted(30000)) {
        session.process_.reset();
        Fail(path, QStringLiteral("impossible de lancer le lecteur de classeurs .xls (python3 et python3-xlrd doivent être installés)"));
    }
    ++session.started_;
    return p;
}

void TWorkbookReader::ReadXls(const QString& path, TWorkbookSession& session)
{
    const XlsHelper helper = Helper();
    QProcess& p = XlsProcess(path, session, helper);
    const QByteArray demande = QJsonDocument(QJsonArray{QFileInfo(path).absoluteFilePath()}).toJson(QJsonDocument::Compact);
    // The path as a JSON string: the array's brackets taken off.
    p.write(demande.mid(1, demande.size() - 2) + '\n');
    p.waitForBytesWritten(5000);

    XlsAnswer answer{*this, path, [&](const QString& reason) {
                         Arreter(p);
                         session.process_.reset();
                         Fail(path, reason);
                     }};
    QElapsedTimer clock;
    clock.start();
    while (!answer.fini) {
        while (!answer.fini && p.canReadLine()) answer.Record(p.readLine());
        if (answer.fini) break;
        if (p.bytesAvailable() > MaxXlsLineBytes) answer.refuse(XlsTooHeavy());  // a line longer than any record
        if (clock.elapsed() > qint64(helper.Seconds) * 1000)
            answer.refuse(QStringLiteral("le fichier .xls est endommagé ou trop lourd : sa lecture a dépassé la limite de %1 s").arg(helper.Seconds));
        if (p.state() == QProcess::NotRunning) {
            if (!p.canReadLine()) answer.refuse(XlsTooHeavy());  // ended before its answer was whole
            continue;
        }
        p.waitForReadyRead(200);
    }
    if (!answer.refus.isEmpty()) {
        // The process answered its refusal; it is not trusted with another file.
        Arreter(p);
        session.process_.reset();
        sheets_.clear();
        FailXlsRefusal(path, answer.refus);
    }
}

const TWorkbookReader::Sheet& TWorkbookReader::SheetAt(int sheet) const
{
    if (sheet < 1 || sheet > sheets_.size()) throw EListError(QStringLiteral("Feuille %1 inexistante.").arg(sheet));
    return sheets_[sheet - 1];
}

QString TWorkbookReader::WorksheetName(int sheet) const
{
    return SheetAt(sheet).name;
}

int TWorkbookReader::RowCount(int sheet) const
{
    return SheetAt(sheet).rows;
}

int TWorkbookReader::ColumnCount(int sheet) const
{
    return SheetAt(sheet).cols;
}

QVariant TWorkbookReader::Value(int sheet, int row, int col) const
{
    return SheetAt(sheet).cells.value(Key(row, col));
}

TCellState TWorkbookReader::State(int sheet, int row, int col) const
{
    const Sheet& s = SheetAt(sheet);
    const quint64 k = Key(row, col);
    if (const auto it = s.states.constFind(k); it != s.states.constEnd()) return *it;
    return s.cells.contains(k) ? TCellState::Value : TCellState::Empty;
}

void TWorkbookReader::ForEachCell(int sheet, const std::function<void(int, int, const QVariant&, TCellState)>& visit) const
{
    const Sheet& s = SheetAt(sheet);
    QVector<quint64> keys;
    keys.reserve(s.cells.size() + s.states.size());
    for (auto it = s.cells.keyBegin(); it != s.cells.keyEnd(); ++it) keys << *it;
    for (auto it = s.states.constBegin(); it != s.states.constEnd(); ++it)
        if (!s.cells.contains(it.key())) keys << it.key();
    std::sort(keys.begin(), keys.end());
    for (const quint64 k : keys) {
        const auto st = s.states.constFind(k);
        visit(int(k >> 32), int(k & 0xffffffffu), s.cells.value(k), st == s.states.constEnd() ? TCellState::Value : *st);
    }
}

QString TWorkbookReader::Text(int sheet, int row, int col) const
{
    return ValueText(Value(sheet, row, col));
}

QString TWorkbookReader::ValueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        QLocale loc;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        return loc.toString(d, 'g', 15);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("VRAI") : QStringLiteral("FAUX");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
    }
}
