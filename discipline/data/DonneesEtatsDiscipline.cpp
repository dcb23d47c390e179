/*
 * Builds the SQL behind the printed discipline lists and runs each statement into one shared data
 * set. Readings over a period let ClausePeriode add the sequences and their bound values, then
 * pass the lines to Ouvrir. As the data set is shared, a caller must finish with one result before
 * asking for the next. The council and temporary-exclusion lists come from the same UNION with
 * different hour bounds, and the text functions turn its decision and heure columns into what is
 * printed.
 */
#include "DonneesEtatsDiscipline.h"

#include "DonneesSanctions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

namespace {

// " AND <colonne> IN (:s0, ...)" for the sequences of the period, nothing for the year.
QString ClausePeriode(const QString& colonne, const TPeriodeDiscipline& Periode, QMap<QString, QVariant>& p)
{
    // For the second term the values bound are "3" and "4". Called more than once on one map, this
    // binds the same names to the same values, so the parts of a statement can share them.
    const QStringList sequences = Periode.Sequences();
    if (sequences.isEmpty()) return QString();
    return QStringLiteral(" AND ") + colonne + QStringLiteral(" IN (") + InListe(sequences, p, QStringLiteral("s")) +
           QLatin1Char(')');
}

TDataSet* Ouvrir(const QStringList& lignes, const QMap<QString, QVariant>& p)
{
    // The data set returned stays with the data module: the caller must not delete it, and the
    // next reading replaces its rows.
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, lignes.join(QLatin1Char('\n')), p);
    return TQDataModule->ClientDataSetDonnees1;
}

// The student, his class and its level, for the lines of the council and exclusion lists.
const QString kEleveClasseNiveau = QStringLiteral(
    "INNER JOIN personne P ON P.mat = E.mat INNER JOIN classe C ON C.code = E.idclasse INNER JOIN niveau N ON N.code = C.niv");
const QString kColonnesEleve = QStringLiteral("N.ordre, N.code, E.idclasse AS idClasse, CONCAT_WS(' ', P.nom, P.pnom) AS nom, E.mat");
const QString kGroupeEleve = QStringLiteral("GROUP BY N.ordre, N.code, E.idclasse, P.nom, P.pnom, E.mat");

// The council decisions of the period and the students whose detention or unjustified absence
// hours lie in [min, max) (max 0: no upper bound).
QStringList LignesConseilEtHeures(const TPeriodeDiscipline& Periode, int min, int max, QMap<QString, QVariant>& p)
{
    p.insert(QStringLiteral("conseil"), SanctionConseil);
    p.insert(QStringLiteral("consigne"), SanctionConsigne);
    p.insert(QStringLiteral("min"), min);
    // The bounds are whole hours and the upper one is left out: with 15 and 30, a sum of 29 is
    // kept and 30 is not.
    QString seuil = QStringLiteral(" >= :min");
    if (max > 0) {
        p.insert(QStringLiteral("max"), max);
        seuil = QStringLiteral(" BETWEEN :min AND :max - 1");
    }
    // The SELECTs must give the same columns in the same order; the first one names them for the
    // whole UNION. Council rows carry their days as decision, hour rows carry 'N', which is how
    // the text functions tell them apart. The bounds apply only to summed hours, so every council
    // referral of the period is listed whatever min and max are. UNION drops equal lines: two
    // referrals of one student with the same reason and days print once.
    return {QStringLiteral("SELECT ") + kColonnesEleve +
                QStringLiteral(", S.motif, CAST(0 AS SIGNED) AS heure, CAST(COALESCE(S.nbjours, 0) AS CHAR) AS decision"),
            QStringLiteral("FROM sanction S INNER JOIN eleve E ON E.mat = S.eleve ") + kEleveClasseNiveau,
            QStringLiteral("WHERE S.typ = :conseil") + ClausePeriode(QStringLiteral("S.`sequence`"), Periode, p),
            QStringLiteral("UNION"),
            QStringLiteral("SELECT ") + kColonnesEleve + QStringLiteral(", 'Consigne', CAST(SUM(S.nbjours) AS SIGNED), 'N'"),
            QStringLiteral("FROM sanction S INNER JOIN eleve E ON E.mat = S.eleve ") + kEleveClasseNiveau,
            QStringLiteral("WHERE S.typ = :consigne") + ClausePeriode(QStringLiteral("S.`sequence`"), Periode, p),
            kGroupeEleve + QStringLiteral(" HAVING SUM(S.nbjours)") + seuil,
            QStringLiteral("UNION"),
            QStringLiteral("SELECT ") + kColonnesEleve + QStringLiteral(", 'Absentéisme', CAST(SUM(A.heures - A.justifie) AS SIGNED), 'N'"),
            QStringLiteral("FROM absenceelv A INNER JOIN eleve E ON E.mat = A.eleve ") + kEleveClasseNiveau,
            QStringLiteral("WHERE 1 = 1") + ClausePeriode(QStringLiteral("A.`sequence`"), Periode, p),
            kGroupeEleve + QStringLiteral(" HAVING SUM(A.heures - A.justifie)") + seuil};
}

} // namespace

QStringList TPeriodeDiscipline::Sequences() const
{
    switch (Type) {
    case TTypePeriode::Sequence: return {QString::number(Numero)};
    case TTypePeriode::Trimestre: return {QString::number(2 * Numero - 1), QString::number(2 * Numero)};
    case TTypePeriode::Annee: break;
    }
    // An empty list means no restriction, not an empty result: ClausePeriode then adds no
    // condition.
    return {};
}

TDataSet* OuvrirBilanDisciplinaire(const TPeriodeDiscipline& Periode, bool EnRegleSeulement)
{
    QMap<QString, QVariant> p{{QStringLiteral("consigne"), SanctionConsigne},
                              {QStringLiteral("retard"), SanctionRetard},
                              {QStringLiteral("conseil"), SanctionConseil},
                              {QStringLiteral("exclusion"), SanctionExclusion}};
    const QString enRegle = EnRegleSeulement ? QStringLiteral(" AND E.en_regle = '1'") : QString();
    // Head count, absences and sanctions are each summed by class in their own subquery before the
    // join. Joined directly, a student with 2 absence rows and 3 sanction rows would give 6 rows
    // and swell the sums. The left joins keep a class that has none of them, and COALESCE turns
    // its nulls into 0. Building this list also adds the sequences to p, which Ouvrir takes by
    // reference and so sees complete.
    return Ouvrir(
        {QStringLiteral("SELECT N.ordre, N.nom AS niveau, C.code AS classe,"),
         QStringLiteral("CAST(COALESCE(F.effectif, 0) AS SIGNED) AS effectif,"),
         QStringLiteral("CAST(COALESCE(A.injustifie, 0) AS SIGNED) AS injustifie, CAST(COALESCE(A.justifie, 0) AS SIGNED) AS justifie,"),
         QStringLiteral("CAST(COALESCE(S.consigne, 0) AS SIGNED) AS consigne, CAST(COALESCE(S.retard, 0) AS SIGNED) AS retard,"),
         QStringLiteral("CAST(COALESCE(S.exclusion_temporaire, 0) AS SIGNED) AS exclusion_temporaire,"),
         QStringLiteral("CAST(COALESCE(S.exclusion_definitive, 0) AS SIGNED) AS exclusion_definitive"),
         QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv"),
         QStringLiteral("LEFT JOIN (SELECT E.idclasse, COUNT(*) AS effectif FROM eleve E WHERE 1 = 1") + enRegle +
             QStringLiteral(" GROUP BY E.idclasse) F ON F.idclasse = C.code"),
         QStringLiteral("LEFT JOIN (SELECT E.idclasse, SUM(A.heures - A.justifie) AS injustifie, SUM(A.justifie) AS justifie"),
         QStringLiteral("  FROM absenceelv A INNER JOIN eleve E ON E.mat = A.eleve WHERE 1 = 1") +
             ClausePeriode(QStringLiteral("A.`sequence`"), Periode, p) + enRegle,
         QStringLiteral("  GROUP BY E.idclasse) A ON A.idclasse = C.code"),
         QStringLiteral("LEFT JOIN (SELECT E.idclasse,"),
         QStringLiteral("  SUM(CASE WHEN S.typ = :consigne THEN S.nbjours ELSE 0 END) AS consigne,"),
         QStringLiteral("  SUM(CASE WHEN S.typ = :retard THEN S.nbjours ELSE 0 END) AS retard,"),
         QStringLiteral("  SUM(CASE WHEN S.typ = :conseil AND S.nbjours > 0 THEN 1 ELSE 0 END) AS exclusion_temporaire,"),
         QStringLiteral("  SUM(CASE WHEN S.typ = :exclusion THEN 1 ELSE 0 END) AS exclusion_definitive"),
         QStringLiteral("  FROM sanction S INNER JOIN eleve E ON E.mat = S.eleve WHERE 1 = 1") +
             ClausePeriode(QStringLiteral("S.`sequence`"), Periode, p) + enRegle,
         QStringLiteral("  GROUP BY E.idclasse) S ON S.idclasse = C.code"),
         QStringLiteral("ORDER BY N.ordre ASC, N.nom ASC, C.code ASC")},
        p);
}

TDataSet* OuvrirReleveConduite(const QString& CodeClasse, const QString& Sequence)
{
    const QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse},
                                    {QStringLiteral("sequence"), Sequence},
                                    {QStringLiteral("consigne"), SanctionConsigne},
                                    {QStringLiteral("retard"), SanctionRetard},
                                    {QStringLiteral("retenue"), SanctionRetenue},
                                    {QStringLiteral("avertissement"), SanctionAvertissement},
                                    {QStringLiteral("blame"), SanctionBlameConduite},
                                    {QStringLiteral("conseil"), SanctionConseil},
                                    {QStringLiteral("exclusion"), SanctionExclusionTemporaire}};
    // COUNT skips nulls, and the CASE yields null for another type, so compte("retard", "rtr")
    // gives the number of late-arrival rows, not their hours.
    auto compte = [](const char* type, const char* colonne) {
        return QStringLiteral("CAST(COUNT(CASE WHEN S.typ = :%1 THEN 1 END) AS SIGNED) AS %2")
            .arg(QLatin1String(type), QLatin1String(colonne));
    };
    // The sequence is tested in the join, not in WHERE, where it would drop the students with no
    // sanction in that sequence; they come out with zeros.
    return Ouvrir({QStringLiteral("SELECT E.mat, CONCAT_WS(' ', P.nom, P.pnom) AS nom,"),
                   compte("consigne", "csg") + QLatin1Char(',') + compte("retard", "rtr") + QLatin1Char(','),
                   compte("retenue", "ret") + QLatin1Char(',') + compte("avertissement", "avt") + QLatin1Char(','),
                   compte("blame", "blc") + QLatin1Char(',') + compte("conseil", "cd") + QLatin1Char(','),
                   compte("exclusion", "exc"),
                   QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                   QStringLiteral("LEFT JOIN sanction S ON S.eleve = E.mat AND S.`sequence` = :sequence"),
                   QStringLiteral("WHERE E.idclasse = :classe"),
                   QStringLiteral("GROUP BY E.mat, P.nom, P.pnom"),
                   QStringLiteral("ORDER BY nom ASC, mat ASC")},
                  p);
}

TDataSet* OuvrirListeConseil(const TPeriodeDiscipline& Periode)
{
    QMap<QString, QVariant> p;
    // An upper bound of 0 means none, so 30 hours and more are kept. The ORDER BY added next sorts
    // the whole UNION, which is why it uses result names such as idClasse.
    QStringList sql = LignesConseilEtHeures(Periode, HeuresConseil, 0, p);
    sql << QStringLiteral("ORDER BY idClasse ASC, nom ASC");
    return Ouvrir(sql, p);
}

TDataSet* OuvrirExclusionsTemporaires(const TPeriodeDiscipline& Periode)
{
    QMap<QString, QVariant> p;
    // Passing HeuresConseil as the excluded upper bound keeps a line of hours from being in both
    // lists: 29 comes here, 30 goes to the council list.
    QStringList sql = LignesConseilEtHeures(Periode, HeuresExclusionTemporaire, HeuresConseil, p);
    sql << QStringLiteral("ORDER BY ordre ASC, idClasse ASC, nom ASC");
    return Ouvrir(sql, p);
}

TDataSet* OuvrirExclusionsDefinitives(const TPeriodeDiscipline& Periode)
{
    QMap<QString, QVariant> p{{QStringLiteral("exclusion"), SanctionExclusion}};
    // COALESCE keeps the name when pnom is null, since CONCAT would otherwise return null, and
    // TRIM removes the space left over. Rows are not grouped, so each exclusion gives its own
    // line.
    return Ouvrir({QStringLiteral("SELECT E.idclasse, TRIM(CONCAT(P.nom, ' ', COALESCE(P.pnom, ''))) AS nom, E.mat, S.motif"),
                   QStringLiteral("FROM sanction S INNER JOIN eleve E ON E.mat = S.eleve INNER JOIN personne P ON P.mat = E.mat"),
                   QStringLiteral("WHERE S.typ = :exclusion") + ClausePeriode(QStringLiteral("S.`sequence`"), Periode, p),
                   QStringLiteral("ORDER BY E.idclasse ASC, nom ASC")},
                  p);
}

QString TexteDecisionConseil(const QString& Decision, int Heures)
{
    // For example "N" with 32 gives "32 H", and "5" gives "5 J", the hours being ignored.
    return Decision == QLatin1String("N") ? QString::number(Heures) + QStringLiteral(" H") : Decision + QStringLiteral(" J");
}

QString TexteJoursExclusion(const QString& Decision, int Heures)
{
    if (Decision != QLatin1String("N")) return Decision + QStringLiteral(" J");
    // Tested from the highest step down: 26 gives 8, 25 gives 5, 18 gives 3. The lower bound of 15
    // is not checked here; the query has already applied it.
    const int jours = Heures >= 26 ? 8 : Heures >= 19 ? 5 : 3;
    return QStringLiteral("%1 J (%2 H)").arg(jours).arg(Heures);
}
