#include "StringUtils.h"

#include <QRandomGenerator>

#include <algorithm>

QString RandomString(const QString& CharSet, int MinLength, int MaxLength)
{
    // The system generator is seeded once by the system; reseeding it from the clock on every
    // call would repeat the same draws within one clock tick.
    const QString set = CharSet.trimmed().isEmpty() ? QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") : CharSet;
    QRandomGenerator* random = QRandomGenerator::global();
    int length = 1;
    if (MinLength >= 0 && MaxLength >= 0)
        length = MaxLength <= MinLength ? MinLength : MinLength + int(random->bounded(quint32(MaxLength - MinLength + 1)));
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) out += set.at(int(random->bounded(quint32(set.size()))));
    return out;
}

QString PadLeft(const QString& Text, QChar PadChar, int Width)
{
    if (Text.size() >= Width) return Text;
    return QString(Width - Text.size(), PadChar) + Text;
}

QString CopyFromTo(const QString& Text, int FromPos, int ToPos)
{
    const int from = std::max(FromPos, 1);
    const int to = std::min(ToPos, int(Text.size()));
    if (to < from) return QString();
    return Text.mid(from - 1, to - from + 1);
}
