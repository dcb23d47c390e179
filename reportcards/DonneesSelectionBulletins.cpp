/*
 * Builds each query from fixed SQL pieces picked by the filter's flags, while the filter's values
 * travel as bound parameters. The two picker lists go through LireLignes, which hands the caller a
 * dataset of its own. The other reads use the datasets of the shared data module and copy what
 * they need into plain values before returning, because a later read through the same dataset
 * replaces its rows. LireNiveauxBulletins and ElevePresentAuRattrapage share one such dataset.
 */
#include "DonneesSelectionBulletins.h"

#include "Database.h"
#include "GridList.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QStringList>

namespace {
// Copies the field names and rows into a new dataset that the caller owns, since the query object
// holding the originals ends with this function.
std::unique_ptr<TClientDataSet> LireLignes(const QString& Fournisseur, const QStringList& Sql, const QMap<QString, QVariant>& Params)
{
    TEntityQuery q(Fournisseur, true);
    TClientDataSet& d = q.Open(Sql, Params);
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}
}  // namespace

QList<QPair<QString, QString>> LireNiveauxBulletins()
{
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                             QStringLiteral("SELECT code, nom FROM niveau ORDER BY ordre, code"));
    QList<QPair<QString, QString>> niveaux;
    // Columns are taken by position, so r[0] and r[1] depend on the order of code and nom in the
    // SELECT.
    for (const QVector<QVariant>& r : TQDataModule->ClientDataSetDonnees1->Rows()) niveaux.append({r[0].toString(), r[1].toString()});
    return niveaux;
}

std::unique_ptr<TClientDataSet> LireClassesBulletins(const TFiltreClassesBulletins& Filtre)
{
    // The head count is a subquery for each class rather than a join on the students, so a class
    // with no matching student is still listed, with 0. The inner join does drop a class whose
    // level is not in niveau.
    QStringList sql{QStringLiteral("SELECT C.code, C.lib, C.niv, N.ordre,"),
                    Filtre.EnRegle
                        ? QStringLiteral("(SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.en_regle = '1' AND "
                                         "E.exclu = '0') AS effectif")
                        : QStringLiteral("(SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0') AS effectif"),
                    QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv")};
    QMap<QString, QVariant> params;
    // The level takes precedence: when ParNiveau is set, Texte is ignored.
    if (Filtre.ParNiveau) {
        sql << QStringLiteral("WHERE C.niv = :niveau");
        params.insert(QStringLiteral("niveau"), Filtre.Niveau);
    } else if (!Filtre.Texte.isEmpty()) {
        // UPPER is applied to the column only, hence the upper-case text the filter asks for.
        sql << (Filtre.ParCode ? QStringLiteral("WHERE UPPER(C.code) LIKE :texte") : QStringLiteral("WHERE UPPER(C.lib) LIKE :texte"));
        params.insert(QStringLiteral("texte"), MotifContient(Filtre.Texte));
    }
    // Trich is only compared with known names and never joined into the SQL; an unknown one falls
    // back to the level order. Sorts other than by code add the code as second key, so that
    // classes with equal values keep a steady order.
    if (Filtre.Trich == QLatin1String("code"))
        sql << ClauseTri(QStringLiteral("C.code"), Filtre.Trisens, QString());
    else if (Filtre.Trich == QLatin1String("lib"))
        sql << ClauseTri(QStringLiteral("C.lib"), Filtre.Trisens, QStringLiteral(", C.code ASC"));
    else if (Filtre.Trich == QLatin1String("effectif"))
        sql << ClauseTri(QStringLiteral("effectif"), Filtre.Trisens, QStringLiteral(", C.code ASC"));
    else
        sql << ClauseTri(QStringLiteral("N.ordre"), Filtre.Trisens, QStringLiteral(", C.code ASC"));
    return LireLignes(QStringLiteral("ProviderClassesBulletins"), sql, params);
}

QVector<TEleveCarteBulletin> LireElevesCartesBulletin(const QString& CodeClasse, double VersementMin, bool EnRegleSeulement,
                                                     bool Limite, int Debut, int Nombre)
{
    QStringList sql{QStringLiteral("SELECT E.mat, lnais, dnais, P.nom, pnom, E.idclasse, E.orientation_serie AS num_serie_orientation"),
                    QStringLiteral("FROM eleve E, personne P, classe C, niveau N"),
                    QStringLiteral("WHERE E.mat = P.mat AND E.idclasse = C.code AND C.niv = N.code"),
                    QStringLiteral("AND E.idclasse = :classe AND E.exclu = '0'")};
    QMap<QString, QVariant> params{{QStringLiteral("classe"), CodeClasse}};
    // A positive minimum replaces the EnRegleSeulement test instead of adding to it. With a
    // minimum of 50000, a student who paid 60000 is kept even when not in good standing, and one
    // in good standing is kept whatever he paid.
    if (VersementMin > 0) {
        sql << QStringLiteral("AND (E.en_regle = '1' OR E.montant_verse >= :min_versement)");
        params.insert(QStringLiteral("min_versement"), VersementMin);
    } else if (EnRegleSeulement) {
        sql << QStringLiteral("AND (E.en_regle = '1')");
    }
    // The matricule as last key settles the order of students with the same names, so that a
    // numbered range picks the same students on each run.
    sql << QStringLiteral("ORDER BY nom ASC, pnom ASC, E.mat ASC");
    // Debut counts from 1 while the SQL offset counts from 0: Debut 11 with Nombre 10 gives "LIMIT
    // 10, 10", the students 11 to 20. Debut must therefore be at least 1.
    if (Limite) sql << QStringLiteral("LIMIT %1, %2").arg(Debut - 1).arg(Nombre);
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees2, TQDataModule->ClientDataSetDonnees2, sql.join(QLatin1Char('\n')),
                             params);
    QVector<TEleveCarteBulletin> eleves;
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees2;
    for (d->First(); !d->Eof(); d->Next()) {
        // A NULL series becomes 0 with aSerie false, so readers must test aSerie before using the
        // number.
        const TField s = d->FieldByName(QStringLiteral("num_serie_orientation"));
        eleves.append({d->FieldByName(QStringLiteral("mat")).AsString(), d->FieldByName(QStringLiteral("nom")).AsString(),
                       d->FieldByName(QStringLiteral("pnom")).AsString(), !s.IsNull(), s.IsNull() ? 0 : s.AsInteger()});
    }
    return eleves;
}

std::unique_ptr<TClientDataSet> LireElevesBulletin(const TFiltreElevesBulletin& Filtre)
{
    // C.effectif is the figure stored in the class row, not the count that LireClassesBulletins
    // works out.
    QStringList sql{QStringLiteral("SELECT E.mat, lnais, dnais, P.nom, pnom, E.idclasse, C.effectif, "
                                   "E.orientation_serie AS num_serie_orientation"),
                    QStringLiteral("FROM eleve E, personne P, classe C, niveau N"),
                    QStringLiteral("WHERE E.mat = P.mat AND E.idclasse = C.code AND C.niv = N.code AND E.exclu = '0'")};
    QMap<QString, QVariant> params;
    if (Filtre.ParClasse) {
        sql << QStringLiteral("AND E.idclasse = :classe");
        params.insert(QStringLiteral("classe"), Filtre.Classe);
    }
    // Here the conditions add up: with both EnRegle and VersementMin given, a student must meet
    // the two, unlike in LireElevesCartesBulletin where either is enough.
    if (Filtre.EnRegle) sql << QStringLiteral("AND E.en_regle = '1'");
    if (Filtre.VersementMin > 0) {
        sql << QStringLiteral("AND E.montant_verse >= :montant_verse");
        params.insert(QStringLiteral("montant_verse"), Filtre.VersementMin);
    }
    if (!Filtre.Texte.isEmpty()) {
        // The family name is compared in upper case, the matricule as it is stored.
        sql << (Filtre.ParNom ? QStringLiteral("AND UPPER(P.nom) LIKE :texte") : QStringLiteral("AND E.mat LIKE :texte"));
        params.insert(QStringLiteral("texte"), MotifDebut(Filtre.Texte));
    }
    // The sort column is one of the grid's fields, never a typed text.
    if (Filtre.Trich == QLatin1String("mat"))
        sql << ClauseTri(QStringLiteral("E.mat"), Filtre.Trisens, QStringLiteral(", P.nom ASC, pnom ASC"), QStringLiteral("asc"),
                        QStringLiteral("desc"));
    else if (Filtre.Trich == QLatin1String("pnom"))
        sql << ClauseTri(QStringLiteral("pnom"), Filtre.Trisens, QStringLiteral(", P.nom ASC, E.mat ASC"), QStringLiteral("asc"),
                        QStringLiteral("desc"));
    else
        sql << ClauseTri(QStringLiteral("P.nom"), Filtre.Trisens, QStringLiteral(", pnom ASC, E.mat ASC"), QStringLiteral("asc"),
                        QStringLiteral("desc"));
    return LireLignes(QStringLiteral("ProviderElevesBulletin"), sql, params);
}

// Only the existence of a row counts; the value of the average is not looked at.
bool ElevePresentAuRattrapage(const QString& Matricule)
{
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                             QStringLiteral("SELECT E.mat FROM eleve E INNER JOIN moyenne_seq M ON (M.eleve = E.mat AND "
                                            "M.`sequence` = '7' AND E.mat = :matricule)"),
                             {{QStringLiteral("matricule"), Matricule}});
    return !TQDataModule->ClientDataSetDonnees1->IsEmpty();
}
