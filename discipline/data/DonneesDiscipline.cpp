/*
 * Parses grid cells, rebuilds memo text for storage and words the refusal shown when grid rows
 * have changed elsewhere; the helpers are independent of each other and keep no state.
 */
#include "DonneesDiscipline.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

int EntierCellule(const QString& texte)
{
    bool ok = false;
    const int v = texte.trimmed().toInt(&ok);
    // For example " 12 " gives 12, while "2,5", an empty cell or a number too large for int
    // raises, with the text quoted untrimmed.
    if (!ok) throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte.").arg(texte));
    return v;
}

QString TexteMotif(const QString& texteMemo)
{
    if (texteMemo.isEmpty()) return QString();
    QString t = texteMemo;
    // Breaks are reduced to "\n" first, or each piece would keep its "\r"; "a\nb" becomes
    // "a\r\nb\r\n".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString r;
    for (const QString& ligne : t.split(QLatin1Char('\n'))) r += ligne + QStringLiteral("\r\n");
    return r;
}

QString MessageGrilleHeuresChangee(const QString& Quoi, const QVector<TLigneHeures>& Actuelles, const QVector<TLigneHeures>& Lues,
                                   const std::function<QString(int, int)>& DireQuantites)
{
    QStringList lignes;
    // The two lists are paired by index, so callers must fill them in step.
    for (int i = 0; i < Actuelles.size() && i < Lues.size(); ++i) {
        const TLigneHeures& a = Actuelles[i];
        const QString nom = a.Nom.trimmed();
        lignes << QStringLiteral("%1%2 : %3 (la grille lisait %4)")
                      .arg(a.Matricule, nom.isEmpty() ? QString() : QStringLiteral(" - ") + nom, DireQuantites(a.Lues1, a.Lues2),
                           DireQuantites(Lues[i].Lues1, Lues[i].Lues2));
    }
    return Quoi + QStringLiteral(" des élèves suivants ont changé sur un autre poste depuis l'ouverture de la grille :\r\n --> ") +
           lignes.join(QStringLiteral("\r\n --> ")) +
           QStringLiteral("\r\nRien n'a été enregistré. La grille montre maintenant ce qui est enregistré pour eux, vos autres saisies sont "
                          "conservées : vérifiez, puis enregistrez à nouveau.");
}
