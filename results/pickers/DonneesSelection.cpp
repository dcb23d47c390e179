/*
 * Builds and runs the queries behind the class and level pickers and returns each result as a
 * dataset the caller owns. The typed text and the level code travel as bound parameters. The sort
 * column and direction do go into the SQL text, but each is chosen among fixed literals, so the
 * arguments themselves are not copied into it.
 */
#include "DonneesSelection.h"

#include "GridList.h"
#include "TALVENFonctionsU.h"

namespace {
std::unique_ptr<TClientDataSet> Copie(TDataSet& d)
{
    // The copy has its own field names and rows, so the result does not depend on the query
    // object, a local that is gone when the reader returns.
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}
} // namespace

std::unique_ptr<TClientDataSet> LireClassesSelection(TCritereClasse Critere, const QString& Texte, const QString& CodeNiveau,
                                                     const QString& Trich, const QString& Trisens)
{
    QStringList sql{QStringLiteral("SELECT N.ordre, C.code, C.lib, C.niv, C.serie, N.examen, N.ex_req_pro"),
                    QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv")};
    QMap<QString, QVariant> p;
    // The level criterion ignores Texte, and the two text criteria ignore CodeNiveau.
    if (Critere == CRITERE_NIVEAU) {
        sql << QStringLiteral("WHERE C.niv = :niveau");
        p.insert(QStringLiteral("niveau"), CodeNiveau);
    } else if (!Texte.isEmpty()) {
        sql << (Critere == CRITERE_CODE ? QStringLiteral("WHERE UPPER(C.code) LIKE :motif") : QStringLiteral("WHERE UPPER(C.lib) LIKE :motif"));
        p.insert(QStringLiteral("motif"), MotifDebut(Texte));
    }
    // Anything but "code" sorts by label, and anything but "desc" ascending: "lib" with "desc"
    // gives N.ordre ASC, C.lib DESC, C.code ASC.
    const QString colonne = Trich == QLatin1String("code") ? QStringLiteral("C.code") : QStringLiteral("C.lib");
    sql << QStringLiteral("ORDER BY N.ordre ASC, ") + colonne +
               (Trisens == QLatin1String("desc") ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) + QStringLiteral(", C.code ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeClassesSelection"), true);
    return Copie(q.Open(sql, p));
}

std::unique_ptr<TClientDataSet> LireNiveauxSelection()
{
    TEntityQuery q(QStringLiteral("ProviderDonneeNiveauxSelection"), true);
    return Copie(q.Open({QStringLiteral("SELECT N.ordre, N.code, N.nom, COUNT(C.code) AS classe"),
                         QStringLiteral("FROM niveau N INNER JOIN classe C ON C.niv = N.code"),
                         QStringLiteral("GROUP BY N.code, N.ordre, N.nom ORDER BY N.ordre ASC, N.code ASC")}));
}
