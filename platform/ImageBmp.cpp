#include "ImageBmp.h"

#include "Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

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

// What the header of a BMP file says of its pixels.
struct TEnteteBmp {
    quint64 offset = 0;
    quint64 width = 0, height = 0;  // a top-down picture has a negative height in its header
    quint64 bits = 0, compression = 0, imageSize = 0;
};

bool LireEntete(const QByteArray& d, TEnteteBmp& e)
{
    if (d.size() < 26) return false;
    e.offset = U32(d, 10);
    const quint32 header = U32(d, 14);
    if (header == 12) {  // OS/2 core header
        e.width = U16(d, 18);
        e.height = U16(d, 20);
        e.bits = U16(d, 24);
    } else if (header >= 40) {
        if (d.size() < 38) return false;
        e.width = quint64(std::llabs(qint64(I32(d, 18))));
        e.height = quint64(std::llabs(qint64(I32(d, 22))));
        e.bits = U16(d, 28);
        e.compression = U32(d, 30);
        e.imageSize = U32(d, 34);
    } else {
        return false;
    }
    return true;
}

// Whether run-length-encoded pixels (RLE8, or RLE4 when quatre) reach their end-of-picture mark
// within the data: a stream cut short would leave the rest of the picture blank.
bool RleComplete(const QByteArray& d, quint64 debut, quint64 fin, bool quatre)
{
    quint64 i = debut;
    while (i + 1 < fin) {
        const quint8 n = quint8(d[qsizetype(i)]), v = quint8(d[qsizetype(i + 1)]);
        i += 2;
        if (n > 0) continue;  // a run of n pixels of one value
        if (v == 0) continue;        // end of line
        if (v == 1) return true;     // end of the picture
        if (v == 2) {                // move right and down
            if (i + 2 > fin) return false;
            i += 2;
            continue;
        }
        // v pixels given one by one, padded to a whole number of 16-bit words.
        const quint64 octets = quatre ? (quint64(v) + 1) / 2 : quint64(v);
        i += (octets + 1) / 2 * 2;
    }
    return false;
}

// Whether the file holds all the pixel data its header announces.
bool Complete(const QByteArray& d, const TEnteteBmp& e)
{
    const quint64 taille = quint64(d.size());
    if (e.compression == 0 || e.compression == 3 || e.compression == 6) {  // uncompressed, bit fields
        const quint64 needed = (e.width * e.bits + 31) / 32 * 4 * e.height;
        return e.offset + needed <= taille;
    }
    // Compressed data: the header gives its size, which the file must hold.
    if (e.imageSize == 0 || e.offset + e.imageSize > taille) return false;
    if (e.compression == 1 || e.compression == 2) return RleComplete(d, e.offset, e.offset + e.imageSize, e.compression == 2);
    return true;
}

// libjpeg's error manager: an error ends the decoding through longjmp, a warning (such as data
// cut short, which the library fills with grey) is only counted; nothing is printed.
struct TErreurJpeg {
    jpeg_error_mgr mgr;
    std::jmp_buf saut;
};

void ErreurJpeg(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TErreurJpeg*>(cinfo->err)->saut, 1);
}

void SansSortie(j_common_ptr) {}

// Decodes every scan line of the JPEG data: false when the decoder raised an error or a warning
// (a truncated or corrupt stream). Kept free of C++ objects, as longjmp skips their destructors.
bool JpegSansDefaut(const unsigned char* donnees, unsigned long taille)
{
    jpeg_decompress_struct cinfo;
    TErreurJpeg erreur;
    cinfo.err = jpeg_std_error(&erreur.mgr);
    erreur.mgr.error_exit = ErreurJpeg;
    erreur.mgr.output_message = SansSortie;
    JSAMPARRAY ligne = nullptr;
    if (setjmp(erreur.saut)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, donnees, taille);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    ligne = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                       cinfo.output_width * JDIMENSION(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, ligne, 1);
    jpeg_finish_decompress(&cinfo);
    const bool sain = erreur.mgr.num_warnings == 0;
    jpeg_destroy_decompress(&cinfo);
    return sain;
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

    // The dimensions from the header alone, before any pixel is decoded (a top-down picture
    // gives its height as a negative number).
    TEnteteBmp entete;
    if (!LireEntete(data, entete) || entete.width == 0 || entete.height == 0) return TLectureBmp::FormatIncorrect;
    if (entete.width > quint64(DimensionMaximaleImage) || entete.height > quint64(DimensionMaximaleImage)) return TLectureBmp::TropGrande;
    if (!Complete(data, entete)) return TLectureBmp::Incomplete;

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    QImage lue;
    if (!reader.read(&lue) || lue.isNull()) return TLectureBmp::FormatIncorrect;
    image = lue;
    return TLectureBmp::Acceptee;
}

const QString FiltreImagesBmp = QStringLiteral("Images BMP (*.bmp *.BMP)");

QString LegendeImageBmp()
{
    return QStringLiteral("BMP, %1 Ko au plus").arg(TailleMaximaleFichierImage / 1024);
}

QString DescriptionImageBmp()
{
    return QStringLiteral("une image BMP (extension .bmp) de %1 Ko au plus").arg(TailleMaximaleFichierImage / 1024);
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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Impossible de lire l'image JPEG « %1 » : le fichier ne peut pas être ouvert.").arg(source));
    const QByteArray donnees = in.readAll();
    in.close();
    // The decoder fills a cut-off picture with grey and only warns: such a file is refused.
    if (!JpegSansDefaut(reinterpret_cast<const unsigned char*>(donnees.constData()), static_cast<unsigned long>(donnees.size())))
        throw Exception(QStringLiteral("L'image JPEG « %1 » est incomplète ou endommagée.").arg(source));
    QBuffer buffer;
    buffer.setData(donnees);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw Exception(QStringLiteral("L'image JPEG « %1 » est incomplète ou endommagée.").arg(source));
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "BMP") || !out.commit())
        throw Exception(QStringLiteral("Impossible d'écrire l'image « %1 » : %2").arg(destination, out.errorString()));
}
