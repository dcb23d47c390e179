/*
 * Opens one student's record, or lists the students who share a name, both through
 * SQLQueryDonnees1 and the shared ClientDataSetDonnees1. OuvrirFicheEleve leaves that data set
 * open for its caller, whereas LireHomonymes copies its rows and closes it, so a record still in
 * use must be read before looking for namesakes.
 */
#include "DonneesFicheEleve.h"

#include "Database.h"
#include "TQDataModuleU.h"

TClientDataSet* OuvrirFicheEleve(const QString& Sql, const QString& Matricule)
{
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, Sql, {{QStringLiteral("mat"), Matricule}});
    if (d->IsEmpty()) {
        d->Close();
        return nullptr;
    }
    d->First();
    return d;
}

QList<THomonyme> LireHomonymes(const QString& Nom, const QString& Prenom, const QString& Exclu)
{
    QString sql = QStringLiteral(
        "SELECT P.mat, P.nom, P.pnom, E.idclasse FROM personne P, eleve E WHERE REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', "
        "P.pnom)), ' ', '') = :param AND P.mat = E.mat");
    // Blanks are removed here as in the SQL: "AB" and "C D" give "ABCD", which also matches a
    // student stored as "ABC" and "D". The IF in the query is needed because CONCAT returns NULL
    // as soon as one part is NULL.
    QMap<QString, QVariant> params{{QStringLiteral("param"), QString(Nom + Prenom).remove(QLatin1Char(' '))}};
    if (!Exclu.isEmpty()) {
        sql += QStringLiteral(" AND E.mat <> :param2");
        params.insert(QStringLiteral("param2"), Exclu);
    }
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, sql, params);
    QList<THomonyme> r;
    for (d->First(); !d->Eof(); d->Next())
        r.append({d->FieldByName(QStringLiteral("mat")).AsString(), d->FieldByName(QStringLiteral("nom")).AsString(),
                  d->FieldByName(QStringLiteral("pnom")).AsString(), d->FieldByName(QStringLiteral("idclasse")).AsString()});
    d->Close();
    return r;
}
