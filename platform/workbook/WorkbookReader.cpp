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

#include <freexl.h>
#include <zip.h>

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

quint64 Key(int row, int col)
{
    return (quint64(quint32(row)) << 32) | quint32(col);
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
    if (days == 0) return QTime::fromMSecsSinceStartOfDay(int(ms));
    const QDate base = date1904 ? QDate(1904, 1, 1) : (days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const QDate d = base.addDays(days);
    if (ms == 0) return d;
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Whether a number format shows dates or times.
bool IsDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    if (code.isEmpty()) return false;
    QString c = code;
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));  // quoted texts
    c.remove(QRegularExpression(QStringLiteral("\\\\.")));       // escaped characters
    c.remove(QRegularExpression(QStringLiteral("_.|\\*.")));      // spacing and fill characters
    c.remove(QRegularExpression(QStringLiteral("\\[(?![hHmMsS]+\\])[^\\]]*\\]")));  // colours, locales, conditions
    c = c.section(QLatin1Char(';'), 0, 0);
    if (c.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return false;
    return c.contains(QRegularExpression(QStringLiteral("[dDyYhHmMsS]")));
}

// "_xHHHH_" escapes of characters that XML cannot carry.
QString DecodeEscapes(const QString& s)
{
    if (!s.contains(QLatin1String("_x"))) return s;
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
    return out;
}

// The text of a string item (<si>, <is>): its <t> elements, phonetic runs left out. Reads up to
// the end of the element whose start was just read.
QString ReadRichText(QXmlStreamReader& x)
{
    const QString end = x.name().toString();
    QString out;
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh")) ++phonetic;
            else if (x.name() == QLatin1String("t") && phonetic == 0) out += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh")) --phonetic;
            else if (x.name() == end) break;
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

class Zip {
public:
    explicit Zip(const QString& path) : path_(path)
    {
        int err = 0;
        za_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!za_) {
            zip_error_t e;
            zip_error_init_with_code(&e, err);
            const QString reason = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            Fail(path, reason);
        }
    }
    ~Zip() { zip_discard(za_); }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    bool Has(const QString& name) const
    {
        return zip_name_locate(za_, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }
    QByteArray Read(const QString& name) const
    {
        const zip_int64_t index = zip_name_locate(za_, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0) Fail(path_, QStringLiteral("élément %1 absent").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            Fail(path_, QStringLiteral("élément %1 illisible").arg(name));
        zip_file_t* f = zip_fopen_index(za_, zip_uint64_t(index), 0);
        if (!f) Fail(path_, QString::fromUtf8(zip_strerror(za_)));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (n < 0 || zip_uint64_t(n) != st.size) Fail(path_, QStringLiteral("élément %1 illisible").arg(name));
        return data;
    }

private:
    QString path_;
    zip_t* za_ = nullptr;
};

struct Relationship {
    QString type, target;
};

// The relationships of an archive member, by id, with targets made into paths inside the archive.
QMap<QString, Relationship> ReadRelationships(const Zip& zip, const QString& member)
{
    QMap<QString, Relationship> rels;
    const int slash = int(member.lastIndexOf(QLatin1Char('/')));
    const QString dir = slash < 0 ? QString() : member.left(slash + 1);
    const QString relsPath = dir + QStringLiteral("_rels/") + member.mid(slash + 1) + QStringLiteral(".rels");
    if (!zip.Has(relsPath)) return rels;
    QXmlStreamReader x(zip.Read(relsPath));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship") && Attr(x, QLatin1String("TargetMode")) != QLatin1String("External")) {
            QString target = Attr(x, QLatin1String("Target"));
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QDir::cleanPath(dir + target);
            rels.insert(Attr(x, QLatin1String("Id")), {Attr(x, QLatin1String("Type")), target});
        }
    }
    return rels;
}

QString TargetOfType(const QMap<QString, Relationship>& rels, QLatin1String typeEnd, const QString& fallback)
{
    for (const auto& r : rels)
        if (r.type.endsWith(typeEnd)) return r.target;
    return fallback;
}

// Splits "AB12" into its column and row; false when it is not a cell reference.
bool ParseRef(QStringView ref, int& row, int& col)
{
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) ++i;
    col = ColumnNumber(ref.left(i).toString());
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return col > 0 && ok && row > 0;
}

} // namespace

void TWorkbookReader::Sheet::Set(int row, int col, const QVariant& v)
{
    if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) return;
    cells.insert(Key(row, col), v);
    rows = std::max(rows, row);
    cols = std::max(cols, col);
}

TWorkbookReader::TWorkbookReader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(path, f.errorString());
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK\x03\x04")) ReadXlsx(path);
    else if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) ReadXls(path);
    else Fail(path, QStringLiteral("ce n'est pas un classeur Excel"));
}

void TWorkbookReader::ReadXlsx(const QString& path)
{
    const Zip zip(path);
    const QString book = TargetOfType(ReadRelationships(zip, QString()), QLatin1String("/officeDocument"),
                                      QStringLiteral("xl/workbook.xml"));
    const auto bookRels = ReadRelationships(zip, book);

    // Shared strings.
    QStringList strings;
    const QString sst = TargetOfType(bookRels, QLatin1String("/sharedStrings"), QStringLiteral("xl/sharedStrings.xml"));
    if (zip.Has(sst)) {
        QXmlStreamReader x(zip.Read(sst));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) strings << ReadRichText(x);
        }
        if (x.hasError()) Fail(path, x.errorString());
    }

    // Which cell formats show dates.
    QVector<bool> dateStyle;
    const QString styles = TargetOfType(bookRels, QLatin1String("/styles"), QStringLiteral("xl/styles.xml"));
    if (zip.Has(styles)) {
        QHash<int, QString> codes;
        bool inCellXfs = false;
        QXmlStreamReader x(zip.Read(styles));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("numFmt"))
                    codes.insert(Attr(x, QLatin1String("numFmtId")).toInt(), Attr(x, QLatin1String("formatCode")));
                else if (x.name() == QLatin1String("cellXfs")) inCellXfs = true;
                else if (x.name() == QLatin1String("xf") && inCellXfs) {
                    const int id = Attr(x, QLatin1String("numFmtId")).toInt();
                    dateStyle << IsDateFormat(id, codes.value(id));
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        if (x.hasError()) Fail(path, x.errorString());
    }

    // The worksheets, in the workbook's order.
    bool date1904 = false;
    struct Entry {
        QString name, member;
    };
    QVector<Entry> entries;
    {
        QXmlStreamReader x(zip.Read(book));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const QString v = Attr(x, QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet")) {
                const Relationship rel = bookRels.value(Attr(x, QLatin1String("id"), true));
                if (rel.type.endsWith(QLatin1String("/worksheet")))
                    entries.append({DecodeEscapes(Attr(x, QLatin1String("name"))), rel.target});
            }
        }
        if (x.hasError()) Fail(path, x.errorString());
    }

    for (const Entry& e : entries) {
        Sheet sheet;
        sheet.name = e.name;
        QXmlStreamReader x(zip.Read(e.member));
        int row = 0, col = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("row")) {
                const QString r = Attr(x, QLatin1String("r"));
                row = r.isEmpty() ? row + 1 : r.toInt();
                col = 0;
            } else if (x.name() == QLatin1String("c")) {
                const QString ref = Attr(x, QLatin1String("r"));
                int r = row, c = col + 1;
                if (!ref.isEmpty() && !ParseRef(ref, r, c)) Fail(path, QStringLiteral("référence de cellule %1").arg(ref));
                row = r;
                col = c;
                const QString type = Attr(x, QLatin1String("t"));
                const int style = Attr(x, QLatin1String("s")).toInt();
                QString raw;
                QVariant value;
                bool hasRaw = false;
                while (!x.atEnd()) {
                    x.readNext();
                    if (x.isStartElement()) {
                        if (x.name() == QLatin1String("v")) {
                            raw = x.readElementText();
                            hasRaw = true;
                        } else if (x.name() == QLatin1String("is")) {
                            value = ReadRichText(x);
                        }
                    } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                        break;
                    }
                }
                if (type == QLatin1String("inlineStr")) {
                    // value already read
                } else if (!hasRaw || (raw.trimmed().isEmpty() && type != QLatin1String("str"))) {
                    continue;  // no value (a formula never computed)
                } else if (type == QLatin1String("s")) {
                    bool ok = false;
                    const int i = raw.trimmed().toInt(&ok);
                    if (!ok || i < 0 || i >= strings.size()) Fail(path, QStringLiteral("texte partagé %1 absent").arg(raw));
                    value = strings[i];
                } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                    value = DecodeEscapes(raw);
                } else if (type == QLatin1String("b")) {
                    value = raw.trimmed() == QLatin1String("1") || raw.trimmed() == QLatin1String("true");
                } else if (type == QLatin1String("d")) {
                    const QDateTime dt = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
                    value = dt.isValid() && dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
                } else {
                    bool ok = false;
                    const double d = raw.trimmed().toDouble(&ok);
                    if (!ok) Fail(path, QStringLiteral("nombre illisible en %1").arg(ref));
                    value = style >= 0 && style < dateStyle.size() && dateStyle[style] ? FromSerial(d, date1904) : QVariant(d);
                }
                sheet.Set(row, col, value);
            }
        }
        if (x.hasError()) Fail(path, x.errorString());
        sheets_.append(std::move(sheet));
    }
}

void TWorkbookReader::ReadXls(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        Fail(path, QStringLiteral("fichier .xls illisible"));
    }
    std::unique_ptr<const void, int (*)(const void*)> guard(handle, freexl_close);

    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        Fail(path, QStringLiteral("classeur protégé par un mot de passe"));
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) Fail(path, QStringLiteral("feuilles illisibles"));

    for (unsigned short i = 0; i < count; ++i) {
        Sheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) == FREEXL_OK && name) sheet.name = QString::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle, i) != FREEXL_OK || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            Fail(path, QStringLiteral("feuille %1 illisible").arg(i + 1));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                    Fail(path, QStringLiteral("cellule %1%2 illisible").arg(ColumnLetters(c + 1)).arg(r + 1));
                QVariant v;
                switch (cell.type) {
                case FREEXL_CELL_INT: v = double(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: v = cell.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: v = QString::fromUtf8(cell.value.text_value); break;
                case FREEXL_CELL_DATE: v = QDate::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd")); break;
                case FREEXL_CELL_DATETIME: {
                    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    v = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
                    break;
                }
                case FREEXL_CELL_TIME: v = QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss")); break;
                default: break;
                }
                sheet.Set(int(r) + 1, int(c) + 1, v);
            }
        }
        sheets_.append(std::move(sheet));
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
