// The check of picture files: BMP files built byte by byte, at the dimension bound, stored top
// down, and run-length encoded whole or cut short.

#include "AssemblageBmp.h"
#include "ImageBmp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A BMP file: 40-byte header, the palette (black, then white), then the pixel data as given.
QByteArray Bmp(qint32 width, qint32 height, int bits, quint32 compression, const QByteArray& pixels, int couleurs = 0)
{
    QByteArray palette;
    for (int i = 0; i < couleurs; ++i) palette += QByteArray::fromHex(i == 0 ? "00000000" : "ffffff00");
    return AssemblerBmp(width, height, bits, compression, palette, quint32(couleurs), pixels);
}

// A 1-bit picture of width × height, all black: about 320 KB at 1600 × 1600.
QByteArray Mono(int width, int height)
{
    const int ligne = (width + 31) / 32 * 4;
    return Bmp(width, height, 1, 0, QByteArray(ligne * height, '\0'), 2);
}

// A 2 × 2 picture in 24 bits; top down, the first row of the data is the top row (red on top).
QByteArray Couleurs(bool hautEnBas)
{
    const QByteArray rouge = QByteArray::fromHex("0000ff0000ff0000"), bleu = QByteArray::fromHex("ff0000ff00000000");
    return Bmp(2, hautEnBas ? -2 : 2, 24, 0, hautEnBas ? rouge + bleu : bleu + rouge);
}

// RLE8 of a 4 × 2 picture: two lines of four pixels of colour 1, then the end mark (unless cut).
QByteArray Rle8(bool coupe)
{
    QByteArray data = QByteArray::fromHex("04010000") + QByteArray::fromHex("0401");
    if (!coupe) data += QByteArray::fromHex("00000001");
    return Bmp(4, 2, 8, 1, data, 2);
}

} // namespace

TEST(ImageBmpTest, DimensionBoundTopDownPicturesAndRunLengthData)
{
    QTemporaryDir dir;
    const struct {
        const char* nom;
        QByteArray contenu;
        TLectureBmp attendu;
    } cas[] = {
        {"1600 x 1600", Mono(1600, 1600), TLectureBmp::Acceptee},
        {"1601 x 1600", Mono(1601, 1600), TLectureBmp::TropGrande},
        {"1600 x 1601", Mono(1600, 1601), TLectureBmp::TropGrande},
        {"1600 x 1601 top down", Bmp(1600, -1601, 1, 0, QByteArray(200 * 1601, '\0'), 2), TLectureBmp::TropGrande},
        {"bottom up", Couleurs(false), TLectureBmp::Acceptee},
        {"top down", Couleurs(true), TLectureBmp::Acceptee},
        {"RLE8 whole", Rle8(false), TLectureBmp::Acceptee},
        {"RLE8 cut before its end mark", Rle8(true), TLectureBmp::Incomplete},
        {"RLE8 of no data", Bmp(4, 2, 8, 1, QByteArray(), 2), TLectureBmp::Incomplete},
        {"no width", Bmp(0, 2, 24, 0, QByteArray(16, '\0')), TLectureBmp::FormatIncorrect},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dir.filePath(QString::fromLatin1(c.nom) + QStringLiteral(".bmp"));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenu);
        f.close();
        QImage image;
        EXPECT_EQ(int(LireImageBmp(chemin, image)), int(c.attendu));
        EXPECT_EQ(image.isNull(), c.attendu != TLectureBmp::Acceptee);
    }
    // Both orders of rows give the same picture: red on top.
    for (const bool hautEnBas : {false, true}) {
        const QString chemin = dir.filePath(QStringLiteral("sens%1.bmp").arg(hautEnBas));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Couleurs(hautEnBas));
        f.close();
        QImage image;
        ASSERT_EQ(LireImageBmp(chemin, image), TLectureBmp::Acceptee);
        EXPECT_EQ(image.size(), QSize(2, 2));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red)) << hautEnBas;
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::blue)) << hautEnBas;
    }
}
