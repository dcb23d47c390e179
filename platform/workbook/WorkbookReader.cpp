#include "WorkbookReader.h"
#include "Workbook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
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

#include <cmath>
#include <memory>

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
    QString c = code;
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));  // quoted texts
    c.remove(QRegularExpression(QStringLiteral("\\\\.")));       // escaped characters
    c.remove(QRegularExpression(QStringLiteral("_.|\\*.")));      // spacing and fill characters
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
    QString c = FormatCore(code);
    if (c.contains(QRegularExpression(QStringLiteral("\\[[hHmMsS]+\\]")))) return NumberKind::Duration;
    c.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));  // colours, locales, conditions
    if (c.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return NumberKind::Number;
    return c.contains(QRegularExpression(QStringLiteral("[dDyYhHmMsS]"))) ? NumberKind::Date : NumberKind::Number;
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
    ~Zip() { zip_discard(za_); }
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
                                 QStringLiteral(DURUZI_WORKBOOK_SOURCE_DIR "/") + name};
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
    f.close();
    if (head.startsWith("PK\x03\x04")) ReadXlsx(path);
    else if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) ReadXls(path, session);
    else Fail(path, QStringLiteral("ce n'est pas un classeur Excel"));
}

namespace {

// A worksheet named by the workbook part, in the workbook's order.
struct SheetEntry {
    QString name, member;
    QString sheetId;  // a sheet without its relationship: member to be found
    int place = 0;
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
    QVector<NumberKind> styleKind;
    if (!zip.Has(member)) return styleKind;
    QHash<int, QString> codes;
    bool inCellXfs = false;
    XmlPart p(zip, member);
    while (p.Next()) {
        const QXmlStreamReader& x = p.x;
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt"))
                codes.insert(Attr(x, QLatin1String("numFmtId")).toInt(), Attr(x, QLatin1String("formatCode")));
            else if (x.name() == QLatin1String("cellXfs")) inCellXfs = true;
            else if (x.name() == QLatin1String("xf") && inCellXfs) {
                const int id = Attr(x, QLatin1String("numFmtId")).toInt();
                styleKind << KindOfFormat(id, codes.value(id));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    p.Finish();
    return styleKind;
}

// The worksheets the workbook part lists (chart, macro and dialog sheets left out), and its date
// system. A sheet whose relationship is missing comes without its part (see FindUnnamedParts).
QVector<SheetEntry> ReadSheetEntries(Zip& zip, const QString& book, const QMap<QString, Relationship>& bookRels, bool& date1904)
{
    QVector<SheetEntry> entries;
    XmlPart p(zip, book);
    int sheetCount = 0;
    while (p.Next()) {
        const QXmlStreamReader& x = p.x;
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("workbookPr")) {
            const QString v = Attr(x, QLatin1String("date1904"));
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (x.name() == QLatin1String("sheet")) {
            if (++sheetCount > TWorkbookReader::MaxSheets) Fail(zip.Path(), QStringLiteral("plus de %1 feuilles").arg(TWorkbookReader::MaxSheets));
            const QString name = DecodeEscapes(Attr(x, QLatin1String("name")));
            const QString id = Attr(x, QLatin1String("id"), true);
            if (id.isEmpty() || !bookRels.contains(id)) {
                entries.append({name, QString(), Attr(x, QLatin1String("sheetId")).left(10), sheetCount});
                continue;
            }
            const Relationship rel = bookRels.value(id);
            if (!rel.type.endsWith(QLatin1String("/worksheet"))) continue;  // chart, macro or dialog sheet
            for (const SheetEntry& e : entries)
                if (e.member.compare(rel.target, Qt::CaseInsensitive) == 0)
                    Fail(zip.Path(), Where(name) + QStringLiteral("renvoie à la même partie que la feuille « %1 »").arg(e.name));
            entries.append({name, rel.target, QString(), sheetCount});
        }
    }
    p.Finish();
    return entries;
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

} // namespace

void TWorkbookReader::ReadXlsx(const QString& path)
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
