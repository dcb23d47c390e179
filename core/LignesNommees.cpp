/*
 * Names the first Max lines and counts the rest, negative Max meaning zero.
 */
#include "LignesNommees.h"

QStringList LignesNommees(const QStringList& Lignes, int Max)
{
    if (Max < 0) Max = 0;
    if (Lignes.size() <= Max) return Lignes;
    QStringList out = Lignes.mid(0, Max);
    out << QStringLiteral("… et %1 autre(s).").arg(Lignes.size() - Max);
    return out;
}
