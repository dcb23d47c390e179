#include "DonneesResultats.h"

#include "MoyenneImprimee.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"

#include <QStringList>

namespace {

using Params = QMap<QString, QVariant>;

// The average table of the kind and its period condition on M.
QString Table(const TParamsResultats& P)
{
    switch (P.Type) {
    case RESULTATS_TRIMESTRIELS: return QStringLiteral("moyenne_trim");
    case RESULTATS_ANNUELS: return QStringLiteral("moyenne_an");
    default: return QStringLiteral("moyenne_seq");
    }
}

// The conditions shared by the counts and the list: class, period, good standing.
QStringList Conditions(const TParamsResultats& P, Params& p)
{
    QStringList c{QStringLiteral("E.idclasse = :classe")};
    p.insert(QStringLiteral("classe"), P.CodeClasse);
    if (P.Type == RESULTATS_SEQUENTIELS) c << QStringLiteral("M.`sequence` = :periode");
    else if (P.Type == RESULTATS_TRIMESTRIELS) c << QStringLiteral("M.trimestre = :periode");
    if (P.Type != RESULTATS_ANNUELS) p.insert(QStringLiteral("periode"), P.Periode);
    if (P.EnRegle) c << QStringLiteral("E.en_regle = '1'");
    return c;
}

} // namespace

TReussiteResultats LireReussiteResultats(const TParamsResultats& P)
{
    Params p{{QStringLiteral("reussite"), MOYENNE_REUSSITE_RESULTATS}};
    const QStringList c = Conditions(P, p);
    TEntityQuery q(QStringLiteral("ProviderDonneeReussiteResultats"), true);
    // A pass is an average that, as printed, reaches the pass mark.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(CASE WHEN ") + SqlMoyenneImprimee(QStringLiteral("M.moyenne")) +
                                    QStringLiteral(" >= ") + SqlMoyenneImprimee(QStringLiteral(":reussite")) +
                                    QStringLiteral(" THEN 1 END) AS admis,"),
                                QStringLiteral("COUNT(CASE WHEN M.moyenne >= 0 THEN 1 END) AS classes"),
                                QStringLiteral("FROM ") + Table(P) + QStringLiteral(" M INNER JOIN eleve E ON E.mat = M.eleve"),
                                QStringLiteral("WHERE ") + c.join(QStringLiteral(" AND ")) + QStringLiteral(" AND M.classe = '1'")},
                               p);
    TReussiteResultats r;
    d.First();
    if (!d.Eof()) {
        r.Admis = d.FieldByName(QStringLiteral("admis")).AsInteger();
        r.Classes = d.FieldByName(QStringLiteral("classes")).AsInteger();
    }
    return r;
}

QString LibelleReussiteResultats(double Taux)
{
    return QStringLiteral("Pourcentage de Réussite : ") + FormatMask(QStringLiteral("00.00"), Taux) + QStringLiteral("%");
}

QString TitreResultats(const TParamsResultats& P)
{
    const QString classe = QStringLiteral(" classe de ") + P.CodeClasse;
    switch (P.Type) {
    case RESULTATS_TRIMESTRIELS: return QStringLiteral("Moyennes des élèves pour le trimestre ") + P.Periode + classe;
    case RESULTATS_ANNUELS: return QStringLiteral("Moyennes annuelles des élèves") + classe;
    default:
        if (P.Periode.trimmed() == QLatin1String("7"))
            return QStringLiteral("Moyennes des élèves pour la session de rattrapage ") + P.Periode + classe;
        return QStringLiteral("Moyennes des élèves pour la séquence ") + P.Periode + classe;
    }
}

std::unique_ptr<TClientDataSet> LireResultats(const TParamsResultats& P)
{
    Params p;
    QStringList c = Conditions(P, p);
    if (P.Intervalle) {
        // The bounds hold the averages as printed.
        const QString m = SqlMoyenneImprimee(QStringLiteral("M.moyenne"));
        c << QStringLiteral("M.classe = '1'") << m + QStringLiteral(" >= ") + SqlMoyenneImprimee(QStringLiteral(":min"))
          << m + QStringLiteral(" <= ") + SqlMoyenneImprimee(QStringLiteral(":max"));
        p.insert(QStringLiteral("min"), P.MoyenneMin);
        p.insert(QStringLiteral("max"), P.MoyenneMax);
    }
    // By average as printed, then, among equal printed averages, by rank (two averages closer than
    // EcartExAequo being equal), then by name: the printed column never goes back, a student never
    // comes before one who ranks ahead of him, and tied students follow by name. A missing average
    // comes first in increasing order, last in decreasing order.
    QString ordre;
    switch (P.Ordre) {
    case ORDRE_CROISSANT:
        ordre = QStringLiteral("M.moyenne IS NULL DESC, ") + SqlOrdreImprime(QStringLiteral("M.moyenne"), false) +
                QStringLiteral(", P.nom ASC, P.pnom ASC");
        break;
    case ORDRE_DECROISSANT:
        ordre = QStringLiteral("M.moyenne IS NULL ASC, ") + SqlOrdreImprime(QStringLiteral("M.moyenne"), true) +
                QStringLiteral(", P.nom ASC, P.pnom ASC");
        break;
    default: ordre = QStringLiteral("P.nom ASC, P.pnom ASC, M.moyenne ASC"); break;
    }
    TEntityQuery q(QStringLiteral("ProviderDonneeResultats"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, P.nom, P.pnom, M.moyenne, M.classe"),
                                QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                                QStringLiteral("INNER JOIN ") + Table(P) + QStringLiteral(" M ON M.eleve = E.mat"),
                                QStringLiteral("WHERE ") + c.join(QStringLiteral(" AND ")),
                                QStringLiteral("ORDER BY ") + ordre + QStringLiteral(", E.mat ASC")},
                               p);
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

QString TexteMoyenneResultat(double Moyenne)
{
    return Moyenne < 0 ? QStringLiteral("NC") : FormatMask(QStringLiteral("00.00"), Moyenne);
}
