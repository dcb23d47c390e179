#pragma once
// Pictures chosen from files (photos of students and staff, the school's logo and signatures):
// BMP files only, checked before they are decoded so that a damaged or hostile file is refused
// with a clear word instead of being taken as a picture.

#include <QImage>
#include <QString>

// The largest picture file accepted, in bytes (512 Ko), said the same in every message.
constexpr qint64 TailleMaximaleFichierImage = 524288;
// The largest width or height accepted, in pixels: far more than an ID photo, a logo or a
// signature needs, small enough for the stored picture to fit its column.
constexpr int DimensionMaximaleImage = 1600;

// Where such a picture is chosen: the filter of the file dialog (BMP files alone, since any other
// would be refused), and what the picture must be, as the forms say it beside it ("BMP, 512 Ko
// au plus") and in full ("une image BMP (extension .bmp) de 512 Ko au plus").
extern const QString FiltreImagesBmp;
QString LegendeImageBmp();
QString DescriptionImageBmp();

enum class TLectureBmp { Acceptee, FormatIncorrect, TropLourde, TropGrande, Incomplete };

// Reads a BMP file into image: refused when it is no BMP picture (FormatIncorrect), past the size
// limit (TropLourde), wider or taller than the dimension limit (TropGrande, told from its header
// before any pixel is decoded), or when its pixel data is cut off (Incomplete). The extension is
// not checked here. The picture read is the one that prints: its transparent parts over white
// (a 32-bit file's alpha, whether its header names an alpha mask or its fourth bytes hold one),
// and the pixels a run-length encoded file leaves unset (skipped by a move, or after an early end
// of line or of picture) white, the background of the page.
TLectureBmp LireImageBmp(const QString& chemin, QImage& image);

// A picture as it prints and as it is stored: its transparent and half-transparent parts laid over
// white, no alpha channel left. A picture without an alpha channel is returned as it is.
QImage ImageSurFondBlanc(const QImage& image);

// A picture stored in the database (a photo, the logo, a signature), whatever program stored it: a
// BMP picture read as LireImageBmp reads a file (its size aside), a picture of another kind as it
// is; its transparent parts over white. Null when the data holds no readable picture.
QImage LireImageStockee(const QByteArray& data);

// The French message of a refusal ("" for Acceptee).
QString MessageLectureBmp(TLectureBmp lecture);

// Decodes the JPEG file `source` at full size and writes it as a BMP file `destination` of the
// same pixel size, replacing a file of that name. Raises Exception (French message naming the
// file) when the source cannot be read or decoded, or the BMP cannot be written; a failed write
// leaves no partial file behind.
void ConvertirJpegEnBmp(const QString& source, const QString& destination);
