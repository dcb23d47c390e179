#pragma once
// A BMP file built byte by byte: the 14-byte file header and the 40-byte picture header, the colour
// table, then the pixel data, each as given (rows bottom up when the height is positive, run-length
// encoded when compression says so), so that a test can hold any file a scanner or a paint program
// writes, and files cut short or out of bounds.

#include <QByteArray>
#include <QtEndian>

// Couleurs: the number of colours the header says the table holds.
inline QByteArray AssemblerBmp(qint32 largeur, qint32 hauteur, int bits, quint32 compression, const QByteArray& table, quint32 couleurs,
                               const QByteArray& pixels)
{
    QByteArray entete(54, '\0');
    const auto u32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, entete.data() + at); };
    const auto u16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, entete.data() + at); };
    entete[0] = 'B';
    entete[1] = 'M';
    u32(2, quint32(54 + table.size() + pixels.size()));
    u32(10, quint32(54 + table.size()));
    u32(14, 40);
    u32(18, quint32(largeur));
    u32(22, quint32(hauteur));
    u16(26, 1);
    u16(28, quint16(bits));
    u32(30, compression);
    u32(34, quint32(pixels.size()));
    u32(46, couleurs);
    return entete + table + pixels;
}

// A 32-bit BMP file of bit fields under the 108-byte header a paint program writes for a picture
// with transparency: the four masks in the header (red, green, blue, alpha), then the pixel data
// as given (each pixel as four bytes, blue, green, red, alpha with the masks below).
inline QByteArray AssemblerBmpAlpha(qint32 largeur, qint32 hauteur, const QByteArray& pixels)
{
    QByteArray entete(14 + 108, '\0');
    const auto u32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, entete.data() + at); };
    const auto u16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, entete.data() + at); };
    entete[0] = 'B';
    entete[1] = 'M';
    u32(2, quint32(entete.size() + pixels.size()));
    u32(10, quint32(entete.size()));
    u32(14, 108);
    u32(18, quint32(largeur));
    u32(22, quint32(hauteur));
    u16(26, 1);
    u16(28, 32);
    u32(30, 3);  // bit fields
    u32(34, quint32(pixels.size()));
    u32(54, 0x00ff0000);
    u32(58, 0x0000ff00);
    u32(62, 0x000000ff);
    u32(66, 0xff000000);
    u32(70, 0x73524742);  // "sRGB"
    return entete + pixels;
}
