#pragma once
// The lines that the box after a save gives to the rows it touched (students, certificates, ...):
// a screenful of them, then how many more.

#include <QStringList>

// How many rows a box names one by one.
inline constexpr int kLignesNommees = 20;

// The first Max lines, then "… et N autre(s)." for the N left out; the lines themselves when they
// are Max or fewer.
QStringList LignesNommees(const QStringList& Lignes, int Max = kLignesNommees);
