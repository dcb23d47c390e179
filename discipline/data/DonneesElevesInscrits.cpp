/*
 * Builds one SELECT from the filter, adding each condition together with its bound value, runs it
 * and hands the rows to a data set owned by the caller.
 */
#include "DonneesElevesInscrits.h"

#include "Database.h"
#include "GridList.h"
#include "TALVENFonctionsU.h"

#include <QStringList>

std::unique_ptr<TClientDataSet> LireElevesInscrits(const TFiltreElevesInscrits& Filtre)
{
    // The inner joins on class and level add no column, but leave out a student whose class or
    // level row is missing.
    QStringList sql{QStringLiteral("SELECT E.mat, P.nom, P.pnom, E.lnais, E.dnais"),
                    QStringLiteral("FROM eleve E INNER JOIN personne P ON E.mat = P.mat"),
                    QStringLiteral("INNER JOIN classe C ON E.idclasse = C.code"),
                    QStringLiteral("INNER JOIN niveau N ON C.niv = N.code"),
                    QStringLiteral("WHERE E.exclu = '0'")};
    QMap<QString, QVariant> p;
    if (!Filtre.Recherche.isEmpty()) {
        sql << (Filtre.ParMatricule ? QStringLiteral("AND E.mat LIKE :recherche") : QStringLiteral("AND UPPER(P.nom) LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), MotifDebut(Filtre.Recherche));
    }
    // The flag decides, not the text: with ParClasse set, an empty Classe still narrows the list.
    if (Filtre.ParClasse) {
        sql << QStringLiteral("AND E.idclasse = :classe");
        p.insert(QStringLiteral("classe"), Filtre.Classe);
    }
    if (Filtre.EnRegle) sql << QStringLiteral("AND E.en_regle = '1'");
    // Trich is only compared with fixed names, so its text never enters the SQL; further columns
    // settle ties.
    if (Filtre.Trich == QLatin1String("mat"))
        sql << ClauseTri(QStringLiteral("E.mat"), Filtre.Trisens, QStringLiteral(", P.nom ASC, P.pnom ASC"));
    else if (Filtre.Trich == QLatin1String("pnom"))
        sql << ClauseTri(QStringLiteral("P.pnom"), Filtre.Trisens, QStringLiteral(", E.mat ASC"));
    else
        sql << ClauseTri(QStringLiteral("P.nom"), Filtre.Trisens, QStringLiteral(", P.pnom ASC, E.mat ASC"));
    TEntityQuery q(QStringLiteral("ProviderListeInscrits"), true);
    TClientDataSet& d = q.Open(sql, p);
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}
