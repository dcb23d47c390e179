#pragma once
// Small text routines of the matricule generator.

#include <QChar>
#include <QString>

// MinLength to MaxLength characters (both included, drawn uniformly) taken at random from CharSet
// (digits and capital letters when the set is blank). A negative bound gives one character; a
// maximum below the minimum gives MinLength characters.
QString RandomString(const QString& CharSet, int MinLength, int MaxLength);
// PadChar put in front of Text until it is Width long; a longer text is returned unchanged.
QString PadLeft(const QString& Text, QChar PadChar, int Width);
// The characters at positions FromPos to ToPos (counted from 1, both included); positions outside
// the text give nothing, and ToPos below FromPos the empty text.
QString CopyFromTo(const QString& Text, int FromPos, int ToPos);
