#include "ImageBmp.h"

#include "Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>

namespace {

quint32 U32(const QByteArray& d, int at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}
qint32 I32(const QByteArray& d, int at)
{
    return qFromLittleEndian<qint32>(d.constData() + at);
}
quint16 U16(const QByteArray& d, int at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

// Whether the file holds all the pixel data its header announces.
bool Complete(const QByteArray& d)
{
    if (d.size() < 26) return false;
    const quint64 offset = U32(d, 10);
    const quint32 header = U32(d, 14);
    quint64 width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
    if (header == 12) {  // OS/2 core header
        if (d.size() < 26) return false;
        width = U16(d, 18);
        height = U16(d, 20);
        bits = U16(d, 24);
    } else if (header >= 40) {
        if (d.size() < 38) return false;
        width = quint64(std::abs(qint64(I32(d, 18))));
        height = quint64(std::abs(qint64(I32(d, 22))));
        bits = U16(d, 28);
        compression = U32(d, 30);
        imageSize = U32(d, 34);
    } else {
        return false;
    }
    quint64 needed = 0;
    if (compression == 0 || compression == 3 || compression == 6) {  // uncompressed, bit fields
        needed = (width * bits + 31) / 32 * 4 * height;
    } else {
        needed = imageSize;  // compressed data: the header gives its size
        if (needed == 0) return false;
    }
    return offset + needed <= quint64(d.size());
}

} // namespace

TLectureBmp LireImageBmp(const QString& chemin, QImage& image)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return TLectureBmp::FormatIncorrect;
    if (f.size() > TailleMaximaleFichierImage) return TLectureBmp::TropLourde;
    QByteArray data = f.read(TailleMaximaleFichierImage + 1);
    if (data.size() > TailleMaximaleFichierImage) return TLectureBmp::TropLourde;
    if (!data.startsWith("BM")) return TLectureBmp::FormatIncorrect;

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();  // from the header alone
    if (!size.isValid()) return TLectureBmp::FormatIncorrect;
    if (size.width() > DimensionMaximaleImage || size.height() > DimensionMaximaleImage) return TLectureBmp::TropGrande;
    if (!Complete(data)) return TLectureBmp::Incomplete;
    QImage lue;
    if (!reader.read(&lue) || lue.isNull()) return TLectureBmp::FormatIncorrect;
    image = lue;
    return TLectureBmp::Acceptee;
}

QString MessageLectureBmp(TLectureBmp lecture)
{
    switch (lecture) {
    case TLectureBmp::Acceptee: return QString();
    case TLectureBmp::FormatIncorrect: return QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .bmp");
    case TLectureBmp::TropLourde: return QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.");
    case TLectureBmp::TropGrande:
        return QStringLiteral("L'image est trop grande : elle ne doit pas dépasser %1 × %1 pixels.").arg(DimensionMaximaleImage);
    case TLectureBmp::Incomplete: return QStringLiteral("Le fichier de l'image est incomplet ou endommagé.");
    }
    return QString();
}

void ConvertirJpegEnBmp(const QString& source, const QString& destination)
{
    QImageReader reader(source, "jpeg");
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw Exception(QStringLiteral("Impossible de lire l'image JPEG « %1 » : %2").arg(source, reader.errorString()));
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "BMP") || !out.commit())
        throw Exception(QStringLiteral("Impossible d'écrire l'image « %1 » : %2").arg(destination, out.errorString()));
}
