/*
 * Runs one grouped or joined SELECT per printout and turns its rows into plain structures, so that
 * the callers handle no dataset. A class without matching rows gives an empty vector.
 */
#include "DonneesImpressionsClasse.h"

#include "TALVENFonctionsU.h"

QVector<TAbsencesEleve> LireResumeAbsences(const QString& CodeClasse)
{
    // Builds a pair of columns per sequence, j1 and nj1 to j6 and nj6. SUM skips the NULL given
    // for the other sequences, so a sequence without a row stays NULL while one with zero hours
    // gives 0. Two rows of sequence 2, with 5 hours of which 2 justified and 3 hours with justifie
    // NULL, give j2 = 2 and nj2 = 3 + 3 = 6.
    QStringList colonnes;
    for (int s = 1; s <= 6; ++s)
        colonnes << QStringLiteral("SUM(IF(A.`sequence` = '%1', IFNULL(A.justifie, 0), NULL)) AS j%1,"
                                   " SUM(IF(A.`sequence` = '%1', IFNULL(A.heures, 0) - IFNULL(A.justifie, 0), NULL)) AS nj%1")
                        .arg(s);
    TEntityQuery q(QStringLiteral("ProviderDonneeResumeAbsences"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT E.mat, P.nom, P.pnom, IFNULL(SUM(A.justifie), 0) AS jt,"),
         QStringLiteral("IFNULL(SUM(A.heures), 0) - IFNULL(SUM(A.justifie), 0) AS njt,"), colonnes.join(QStringLiteral(",\n")),
         QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat INNER JOIN absenceelv A ON A.eleve = E.mat"),
         QStringLiteral("WHERE E.idclasse = :classe GROUP BY E.mat, P.nom, P.pnom ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC")},
        {{QStringLiteral("classe"), CodeClasse}});
    QVector<TAbsencesEleve> r;
    for (d.First(); !d.Eof(); d.Next()) {
        TAbsencesEleve e;
        e.Matricule = d.FieldByName(QStringLiteral("mat")).AsString();
        e.Nom = d.FieldByName(QStringLiteral("nom")).AsString();
        e.Prenom = d.FieldByName(QStringLiteral("pnom")).AsString();
        e.Justifiees = d.FieldByName(QStringLiteral("jt")).AsInteger();
        e.NonJustifiees = d.FieldByName(QStringLiteral("njt")).AsInteger();
        for (int s = 0; s < 6; ++s) {
            // The arrays start at 0 and the columns at 1: j1 goes to J[0]. A NULL leaves the
            // optional empty, which keeps "no row" distinct from 0 hours.
            const TField j = d.FieldByName(QStringLiteral("j%1").arg(s + 1));
            const TField nj = d.FieldByName(QStringLiteral("nj%1").arg(s + 1));
            if (!j.IsNull()) e.J[size_t(s)] = j.AsInteger();
            if (!nj.IsNull()) e.NJ[size_t(s)] = nj.AsInteger();
        }
        r.append(e);
    }
    return r;
}

QVector<TMatiereEnseignee> LireMatieresEnseignees(const QString& CodeClasse)
{
    // The inner joins on personnel and personne drop a subject whose teacher is missing from
    // either table. TRIM removes the blanks left at the ends by an absent civility or first name.
    TEntityQuery q(QStringLiteral("ProviderDonneeMatieresEnseignees"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT M.lib AS matiere, CM.coefficient, CM.groupe,"),
         QStringLiteral("TRIM(CONCAT(IFNULL(PL.civilite, ' '), ' ', IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) AS enseignant"),
         QStringLiteral("FROM classe_matiere CM INNER JOIN matiere M ON M.code = CM.matiere"),
         QStringLiteral("INNER JOIN personnel PL ON PL.mat = CM.enseignant INNER JOIN personne P ON P.mat = CM.enseignant"),
         QStringLiteral("WHERE CM.classe = :classe ORDER BY M.lib ASC, CM.num ASC")},
        {{QStringLiteral("classe"), CodeClasse}});
    QVector<TMatiereEnseignee> r;
    for (d.First(); !d.Eof(); d.Next())
        r.append({d.FieldByName(QStringLiteral("matiere")).AsString(), d.FieldByName(QStringLiteral("coefficient")).AsFloat(),
                  d.FieldByName(QStringLiteral("groupe")).AsInteger(), d.FieldByName(QStringLiteral("enseignant")).AsString()});
    return r;
}
