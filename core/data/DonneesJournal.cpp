/*
 * Reads the journal rows chosen by a filter, for the grid and for the printout. Requete builds the
 * SQL with named placeholders and Parametres the values for them; both test the same optional
 * fields, so a condition added to one needs its value in the other. Lire and LireImpression pass
 * that pair to the same OpenChain and differ in the dataset they fill, which gives screen and
 * paper the same selection and order. Lire needs a dataset that already has its provider and
 * query, as CreerLecture makes it.
 */
#include "DonneesJournal.h"

#include "Database.h"
#include "GridList.h"
#include "TQDataModuleU.h"

#include <QMap>
#include <QVariant>

namespace DonneesJournal {

namespace {
QString Requete(const TFiltre& f)
{
    QString sql = QStringLiteral("SELECT numero, poste, utilisateur, date, heure, ADDTIME(`date`, `heure`) AS date_heure, "
                                 "operation, domaine, libelle FROM journal WHERE 1 ");
    if (f.Utilisateur) sql += QStringLiteral("AND LOWER(utilisateur) = :utilisateur");
    if (f.Operation) sql += QStringLiteral(" AND LOWER(operation) = :operation");
    if (f.Domaine) sql += QStringLiteral(" AND LOWER(domaine) = :domaine");
    sql += QStringLiteral(" AND (date BETWEEN :debut AND :fin)");
    if (f.ParHeure) sql += QStringLiteral(" AND (heure BETWEEN :hdebut AND :hfin)");
    // Either form may match: typing "Note" binds "%note%" against the lowered text and "%Note%"
    // against the text as stored.
    sql += QStringLiteral(" AND (LOWER(libelle) LIKE :contenant_bas OR libelle LIKE :contenant)");

    // Rows of one minute keep the order they were written in (their number): newest first in the
    // default order, oldest first under a column's order.
    static const QMap<QString, QString> tieBreaks{
        {QStringLiteral("utilisateur"), QStringLiteral(", date ASC, heure ASC, numero ASC")},
        {QStringLiteral("date"), QStringLiteral(", heure ASC, numero ASC")},
        {QStringLiteral("heure"), QStringLiteral(", date ASC, numero ASC")},
        {QStringLiteral("poste"), QStringLiteral(", date ASC, heure ASC, numero ASC")},
        {QStringLiteral("domaine"), QStringLiteral(", date ASC, heure ASC, numero ASC")},
        {QStringLiteral("operation"), QStringLiteral(", date ASC, heure ASC, numero ASC")},
    };
    // The map doubles as the list of accepted sort fields. "libelle" or "date_heure", or a
    // direction not written exactly "ASC" or "DESC", falls back to the default order, so no other
    // text reaches the ORDER BY.
    const auto tie = tieBreaks.constFind(f.Trich);
    if (tie != tieBreaks.cend() && (f.Trisens == QLatin1String("ASC") || f.Trisens == QLatin1String("DESC")))
        sql += QLatin1Char(' ') + ClauseTri(f.Trich, f.Trisens, tie.value());
    else
        sql += QStringLiteral(" ORDER BY date DESC, heure DESC, numero DESC");
    return sql;
}

QMap<QString, QVariant> Parametres(const TFiltre& f)
{
    QMap<QString, QVariant> p;
    if (f.Utilisateur) p[QStringLiteral("utilisateur")] = *f.Utilisateur;
    if (f.Operation) p[QStringLiteral("operation")] = *f.Operation;
    if (f.Domaine) p[QStringLiteral("domaine")] = *f.Domaine;
    p[QStringLiteral("debut")] = f.Debut.toString(QStringLiteral("yyyy/MM/dd"));
    p[QStringLiteral("fin")] = f.Fin.toString(QStringLiteral("yyyy/MM/dd"));
    if (f.ParHeure) {
        // The bounds carry no seconds, like the times EcrireLignesJournal stores: a range of 08:00
        // to 09:30 keeps a row written at 09:30:45, since it was stored as 09:30.
        p[QStringLiteral("hdebut")] = f.HeureDebut.toString(QStringLiteral("HH:mm"));
        p[QStringLiteral("hfin")] = f.HeureFin.toString(QStringLiteral("HH:mm"));
    }
    // "%" and "_" typed by the user stay wildcards.
    p[QStringLiteral("contenant_bas")] = QLatin1Char('%') + f.Contenant.toLower() + QLatin1Char('%');
    p[QStringLiteral("contenant")] = QLatin1Char('%') + f.Contenant + QLatin1Char('%');
    return p;
}
} // namespace

TClientDataSet* CreerLecture(QObject* owner, TDataSetProvider*& provider)
{
    return CreerLectureGrille(owner, provider);
}

void Lire(TClientDataSet* data, const TFiltre& filtre)
{
    TSQLQuery* query = data->Provider->DataSet;
    query->SQLConnection = TQDataModule->TQSQLConnection;
    TTQDataModule::OpenChain(query, data, Requete(filtre), Parametres(filtre));
}

TClientDataSet* LireImpression(const TFiltre& filtre)
{
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, Requete(filtre),
                             Parametres(filtre));
    return TQDataModule->ClientDataSetDonnees1;
}

} // namespace DonneesJournal
