/*
 * Reads the students of one class with a single statement, whose columns depend on Annuel and
 * whose fee condition depends on EnRegle, and returns them in a dataset the caller owns.
 */
#include "DonneesBordereauDiscipline.h"

#include "TALVENFonctionsU.h"

std::unique_ptr<TClientDataSet> LireElevesBordereauDiscipline(const QString& CodeClasse, bool EnRegle, bool Annuel)
{
    QStringList sql{Annuel ? QStringLiteral("SELECT E.mat, P.nom, P.pnom, E.sexe, E.lnais, E.dnais, "
                                            "TRIM(CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) AS noms")
                           : QStringLiteral("SELECT E.mat, P.nom, P.pnom"),
                    QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                    QStringLiteral("WHERE E.idclasse = :classe AND E.exclu = '0'")};
    if (EnRegle) sql << QStringLiteral("AND E.en_regle = '1'");
    // The matricule settles the order of students with the same name and first name, so two
    // printings list them alike.
    sql << QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeBordereauDiscipline"), true);
    TClientDataSet& d = q.Open(sql, {{QStringLiteral("classe"), CodeClasse}});
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}
