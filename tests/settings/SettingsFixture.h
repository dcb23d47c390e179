#pragma once
// Helpers of the settings tests: picture files of an exact size.

#include "DbTest.h"

#include <QFile>
#include <QImage>

// Writes a BMP picture, padded with zero bytes to the given size when one is given.
inline void WriteBmp(const QString& path, QColor colour, qint64 size = 0)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "BMP"));
    if (size > 0) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_GE(size, f.size());
        f.write(QByteArray(int(size - f.size()), '\0'));
    }
}

inline void WriteText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
