#include "ImageBmp.h"

#include "Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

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
    quint32 headerSize = 0;
    quint64 width = 0, height = 0;  // a top-down picture has a negative height in its header
    bool topDown = false;           // its rows from the top of the picture down
    quint64 bits = 0, compression = 0, imageSize = 0;
};

bool LireEntete(const QByteArray& d, TEnteteBmp& e)
{
    if (d.size() < 26) return false;
    e.offset = U32(d, 10);
    const quint32 header = U32(d, 14);
    e.headerSize = header;
    if (header == 12) {  // OS/2 core header
        e.width = U16(d, 18);
        e.height = U16(d, 20);
        e.bits = U16(d, 24);
    } else if (header >= 40) {
        if (d.size() < 38) return false;
        e.width = quint64(std::llabs(qint64(I32(d, 18))));
        e.height = quint64(std::llabs(qint64(I32(d, 22))));
        e.topDown = I32(d, 22) < 0;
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

// Which pixels run-length-encoded data (RLE8, or RLE4) sets, by row of the picture from its top
// (width x height, row after row): a move right and down, an end of line or the end of the picture
// before the last pixel leave the pixels they pass unset, and the decoder leaves them as its memory
// held them.
std::vector<bool> PixelsPoses(const QByteArray& d, const TEnteteBmp& e)
{
    const quint64 w = e.width, h = e.height;
    std::vector<bool> poses(w * h, false);
    const bool quatre = e.compression == 2;
    const quint64 fin = e.imageSize > 0 ? std::min<quint64>(e.offset + e.imageSize, quint64(d.size())) : quint64(d.size());
    quint64 i = e.offset, x = 0, y = 0;  // y: the rows in the order of the data
    const auto poser = [&](quint64 n) {
        if (y < h) {
            const quint64 ligne = e.topDown ? y : h - 1 - y;
            for (quint64 k = x; k < std::min(x + n, w); ++k) poses[ligne * w + k] = true;
        }
        x += n;
    };
    while (i + 1 < fin && y < h) {
        const quint8 n = quint8(d[qsizetype(i)]), v = quint8(d[qsizetype(i + 1)]);
        i += 2;
        if (n > 0) {  // a run of n pixels of one value
            poser(n);
            continue;
        }
        if (v == 0) {  // end of line
            x = 0;
            ++y;
            continue;
        }
        if (v == 1) break;  // end of the picture
        if (v == 2) {       // move right and down
            if (i + 2 > fin) break;
            x += quint8(d[qsizetype(i)]);
            y += quint8(d[qsizetype(i + 1)]);
            i += 2;
            continue;
        }
        // v pixels given one by one, padded to a whole number of 16-bit words.
        poser(v);
        const quint64 octets = quatre ? (quint64(v) + 1) / 2 : quint64(v);
        i += (octets + 1) / 2 * 2;
    }
    return poses;
}

// The picture decoded from run-length data with the pixels the data leaves unset white.
QImage SansPixelsNonPoses(QImage image, const std::vector<bool>& poses)
{
    const int w = image.width(), h = image.height();
    if (poses.size() != size_t(w) * size_t(h) || std::all_of(poses.begin(), poses.end(), [](bool p) { return p; })) return image;
    const auto nonPoses = [&](const std::function<void(int, int)>& faire) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!poses[size_t(y) * size_t(w) + size_t(x)]) faire(x, y);
    };
    if (image.format() == QImage::Format_Indexed8) {
        // White from the palette, added to it when it has room.
        QVector<QRgb> table = image.colorTable();
        qsizetype blanc = table.indexOf(qRgb(255, 255, 255));
        if (blanc < 0 && table.size() < 256) {
            table << qRgb(255, 255, 255);
            image.setColorTable(table);
            blanc = table.size() - 1;
        }
        if (blanc >= 0) {
            nonPoses([&](int x, int y) { image.setPixel(x, y, uint(blanc)); });
            return image;
        }
        // A full palette without white: in full colour, the unset pixels first given a colour of
        // the palette.
        nonPoses([&](int x, int y) { image.setPixel(x, y, 0); });
    }
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    nonPoses([&](int x, int y) { image.setPixel(x, y, qRgb(255, 255, 255)); });
    return image;
}

// A 32-bit picture without bit fields under the 40-byte header keeps an alpha value in the fourth
// byte of each pixel, which the decoder drops: taken as the picture's alpha when any pixel has
// one (a file whose fourth bytes are all zero is opaque, as its writer meant it).
QImage AvecAlphaDesOctets(const QImage& image, const QByteArray& d, const TEnteteBmp& e)
{
    const int w = image.width(), h = image.height();
    if (quint64(w) != e.width || quint64(h) != e.height) return image;
    const quint64 ligne = e.width * 4;
    if (e.offset + ligne * e.height > quint64(d.size())) return image;
    const auto alpha = [&](int x, int y) {
        const quint64 rangee = e.topDown ? quint64(y) : quint64(h - 1 - y);
        return quint8(d[qsizetype(e.offset + rangee * ligne + quint64(x) * 4 + 3)]);
    };
    bool nulle = true;
    for (int y = 0; y < h && nulle; ++y)
        for (int x = 0; x < w && nulle; ++x) nulle = alpha(x, y) == 0;
    if (nulle) return image;
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < w; ++x) p[x] = qRgba(qRed(p[x]), qGreen(p[x]), qBlue(p[x]), alpha(x, y));
    }
    return argb;
}

// The picture of BMP data whose header was read: the decoder's, with the alpha of the fourth
// bytes, the pixels that run-length data leaves unset white, and its transparent parts over white;
// null when the decoder cannot read it.
QImage DecoderBmp(QByteArray data, const TEnteteBmp& entete)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    QImage lue;
    if (!reader.read(&lue) || lue.isNull()) return QImage();
    if (entete.compression == 1 || entete.compression == 2)
        lue = SansPixelsNonPoses(lue, PixelsPoses(data, entete));
    else if (entete.bits == 32 && entete.compression == 0 && entete.headerSize == 40 && !lue.hasAlphaChannel())
        lue = AvecAlphaDesOctets(lue, data, entete);
    return ImageSurFondBlanc(lue);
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

    const QImage lue = DecoderBmp(data, entete);
    if (lue.isNull()) return TLectureBmp::FormatIncorrect;
    image = lue;
    return TLectureBmp::Acceptee;
}

QImage LireImageStockee(const QByteArray& data)
{
    if (data.isEmpty()) return QImage();
    TEnteteBmp entete;
    if (data.startsWith("BM") && LireEntete(data, entete) && entete.width > 0 && entete.height > 0) {
        const QImage lue = DecoderBmp(data, entete);
        if (!lue.isNull()) return lue;
    }
    QImage lue;
    lue.loadFromData(data);
    return ImageSurFondBlanc(lue);
}

QImage ImageSurFondBlanc(const QImage& image)
{
    if (image.isNull() || !image.hasAlphaChannel()) return image;
    QImage fond(image.size(), QImage::Format_RGB32);
    fond.setDotsPerMeterX(image.dotsPerMeterX());
    fond.setDotsPerMeterY(image.dotsPerMeterY());
    fond.fill(Qt::white);
    QPainter p(&fond);
    p.drawImage(0, 0, image);
    p.end();
    return fond;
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
