// JSON text of datasets: one object per record, one array per dataset.

#include "TALVENFonctionsU.h"
#include "JsonTexte.h"

#include <QDir>
#include <QFile>

#include <cmath>

// The result includes its surrounding quotes, so callers add none. Characters such as é pass
// through unescaped.
QString JsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (ch.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else out += ch;
        }
    }
    out += QLatin1Char('"');
    return out;
}

namespace {

enum class Kind { Integer, Real, Boolean, Text };

// Goes by the variant's type, not its content, so a typed null keeps its kind. Unsigned integers
// fall under Text and come out quoted: 5 gives "5".
Kind KindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar: return Kind::Integer;
    case QMetaType::Float:
    case QMetaType::Double: return Kind::Real;
    case QMetaType::Bool: return Kind::Boolean;
    default: return Kind::Text;  // texts, dates, times, unsigned integers, the rest
    }
}

} // namespace

// Gives one "name":value member. Only numbers and booleans can become null; a null of kind Text is
// written as whatever AsString returns, in quotes.
QString FieldToJSON(const TField& Field)
{
    const QVariant v = Field.Value();
    const bool null = !v.isValid() || v.isNull();
    QString value;
    switch (KindOf(v)) {
    case Kind::Integer: value = null ? QStringLiteral("null") : QString::number(v.toLongLong()); break;
    case Kind::Real: {
        const double d = v.toDouble();
        // JSON has no form for NaN or infinity, hence null. The shortest precision keeps 0.1 as
        // 0.1 and still reads back as the same double.
        value = null || !std::isfinite(d) ? QStringLiteral("null") : QString::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case Kind::Boolean: value = null ? QStringLiteral("null") : (v.toBool() ? QStringLiteral("true") : QStringLiteral("false")); break;
    case Kind::Text: value = JsonString(Field.AsString()); break;
    }
    return JsonString(Field.FieldName()) + QLatin1Char(':') + value;
}

// Writes the current record only and does not move the cursor; the caller steps through the
// dataset.
QString RecordToJSON(TDataSet* DataSet)
{
    QStringList members;
    for (int i = 0; i < DataSet->FieldCount(); ++i) members << FieldToJSON(DataSet->Fields(i));
    return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Rewinds first and leaves the dataset at its end. An empty dataset gives [].
QString DataSetToJSON(TDataSet* DataSet)
{
    QString text;
    DataSet->First();
    while (!DataSet->Eof()) {
        // An empty text reliably means the first record, since a record is at least {}.
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += RecordToJSON(DataSet);
        DataSet->Next();
    }
    return QLatin1Char('[') + text + QLatin1Char(']');
}

// Starts at the dataset's current record, without the rewind DataSetToJSON does, and closes the
// dataset once the records are written. Records go out one by one, so the whole text is never held
// in memory.
void DataSetToJSONFile(TDataSet* DataSet, const QString& FileName)
{
    QFile file(FileName);
    const auto fail = [&] {
        throw Exception(QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                            .arg(QDir::toNativeSeparators(FileName), file.errorString()));
    };
    const auto write = [&](const QString& text) {
        // The size compared is in bytes after encoding, not in characters: é counts for two.
        // Flushing each time makes a full disk show up at the record being written.
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush()) fail();
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail();
    write(QStringLiteral("[\r\n"));
    bool first = true;
    while (!DataSet->Eof()) {
        write((first ? QString() : QStringLiteral(", \r\n")) + RecordToJSON(DataSet));
        first = false;
        DataSet->Next();
    }
    DataSet->Close();
    write(QStringLiteral("\r\n]\r\n"));
    file.close();
    // Catches an error raised by the closing itself, after the last write succeeded.
    if (file.error() != QFileDevice::NoError) fail();
}
