/*
 * Builds one SELECT on the derogations piece by piece from the filter and runs it through
 * TEntityQuery. Text typed by the user goes in as a bound parameter, and each condition added puts
 * its own parameter in the map in the same branch. The rows are then handed over in a dataset the
 * caller owns.
 */
#include "DonneesListeDerogation.h"

#include "Database.h"
#include "GridList.h"
#include "TALVENFonctionsU.h"

std::unique_ptr<TClientDataSet> LireListeDerogation(const TFiltreListeDerogation& Filtre)
{
    QStringList sql{
        QStringLiteral("SELECT D.num, E.idclasse AS classe, D.eleve, D.type,"),
        QStringLiteral("IF(D.session <> '7', CONCAT('Séquence ', D.session), 'Annuelle') AS session,"),
        QStringLiteral("D.`date`, D.motif, CONCAT(P.nom, ' ', IFNULL(P.pnom, '')) AS noms, D.valeur"),
        QStringLiteral("FROM derogation D INNER JOIN eleve E ON D.eleve = E.mat INNER JOIN personne P ON P.mat = E.mat"),
        QStringLiteral("WHERE D.type = :type")};
    QMap<QString, QVariant> p{{QStringLiteral("type"), Filtre.Type}};
    if (!Filtre.CodeClasse.isEmpty()) {
        sql << QStringLiteral("AND E.idclasse = :classe");
        p.insert(QStringLiteral("classe"), Filtre.CodeClasse);
    }
    // Exactly one of three search conditions is added: a text of 5 characters is still searched as
    // a beginning, one of 6 must equal the matricule.
    if (!Filtre.ParMatricule) {
        sql << QStringLiteral("AND UPPER(P.nom) LIKE :recherche");
        p.insert(QStringLiteral("recherche"), MotifDebut(Filtre.Recherche));
    } else if (Filtre.Recherche.size() > 5) {
        sql << QStringLiteral("AND D.eleve = :recherche");
        p.insert(QStringLiteral("recherche"), Filtre.Recherche);
    } else {
        sql << QStringLiteral("AND D.eleve LIKE :recherche");
        p.insert(QStringLiteral("recherche"), MotifDebut(Filtre.Recherche));
    }
    sql << ClauseTri(QStringLiteral("noms"), Filtre.Trisens, QStringLiteral(", D.eleve ASC, classe ASC, session ASC, D.`date` ASC"));
    TEntityQuery q(QStringLiteral("ProviderDonneeListeDerogation"), true);
    const TClientDataSet& d = q.Open(sql, p);
    // q ends with this function, so the rows go into a dataset of their own.
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}
