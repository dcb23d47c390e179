#include "GardesReferences.h"

QString GardeValeur(const QString& Sorte, const QString& Valeur)
{
    QString v = Valeur;
    v.remove(QLatin1Char(' '));
    return (Sorte + QLatin1Char(':') + v.toUpper()).left(60);
}

QString EnumererNoms(const QStringList& Noms)
{
    constexpr qsizetype kMontres = 5;
    if (Noms.size() <= kMontres) return Noms.join(QStringLiteral(", "));
    const qsizetype reste = Noms.size() - kMontres;
    return Noms.mid(0, kMontres).join(QStringLiteral(", ")) +
           QStringLiteral(" et %1 %2").arg(reste).arg(reste == 1 ? QStringLiteral("autre") : QStringLiteral("autres"));
}

QString ReferenceDejaSupprimee(TReference Ref, const QString& Nom)
{
    // The refusal of a write that names the row, without its last sentence: a deletion has
    // nothing left to do.
    QString texte = ReferenceSupprimee(Ref, Nom);
    const QString fin = QStringLiteral(" Rien n'a été enregistré.");
    if (texte.endsWith(fin)) texte.chop(fin.size());
    return texte;
}
