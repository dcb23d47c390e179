/*
 * Builds and runs the query for the classes of one level within one section, with an optional
 * search and a chosen sort. Values are bound as parameters, while the sort column goes into the
 * SQL text after a check against a fixed list.
 */
#include "DonneesClassesNiveau.h"

#include "Database.h"
#include "GridList.h"
#include "TALVENFonctionsU.h"

std::unique_ptr<TClientDataSet> LireClassesNiveau(const TFiltreClassesNiveau& Filtre)
{
    static const QStringList champsTri{QStringLiteral("code"), QStringLiteral("lib"), QStringLiteral("niv"), QStringLiteral("effectif")};
    QStringList sql{QStringLiteral("SELECT C.code, C.lib, C.niv, N.ordre, min_coefficient, prof_titulaire, C.effectif"),
                    QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv "),
                    QStringLiteral("INNER JOIN section S ON S.id = N.id_section"),
                    QStringLiteral("WHERE N.code = :niveau"), QStringLiteral("AND S.id = :section")};
    QMap<QString, QVariant> p{{QStringLiteral("niveau"), Filtre.CodeNiveau}, {QStringLiteral("section"), Filtre.IdSection}};
    // The clause and its parameter are added together, so the SQL has no unbound name when the
    // search is empty.
    if (!Filtre.Recherche.isEmpty()) {
        sql << (Filtre.ParCode ? QStringLiteral("AND UPPER(C.code) LIKE :recherche") : QStringLiteral("AND UPPER(lib) LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), MotifContient(Filtre.Recherche));
    }
    // The sort column is one of the list's fields, or the level's name as the list opens.
    const QString colonne = champsTri.contains(Filtre.Trich) ? Filtre.Trich : QStringLiteral("N.nom");
    // The code settles ties: two classes with 30 pupils come out in code order.
    sql << ClauseTri(colonne, Filtre.Trisens, QStringLiteral(", C.code ASC"));
    TEntityQuery q(QStringLiteral("ProviderDonneeClassesNiveau"), true);
    const TClientDataSet& d = q.Open(sql, p);
    // q ends with this function, so the rows go into a separate data set that the caller owns.
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}
