/*
 * Reads from the database what one set of class-council minutes prints and returns it as a filled
 * TDonneesPV. ChargerDonneesPV drives the work: it first gives the subjects their columns, then
 * the title, the statistics, the class summary, the discipline totals, the head teacher and the
 * student rows each fill their own part of that one structure. SourceNotes and SourceMoyennes hide
 * the differences between the four kinds of minutes behind subqueries with the same column names,
 * so the statements built on them are written once. The column map has to be filled before
 * Statistiques and Lignes run, because both use it to place a subject's figures and drop a subject
 * that has no column.
 */
#include "DonneesPV.h"

#include "ChoixBulletin.h"
#include "MoyenneImprimee.h"
#include "ReglesParametres.h"
#include "TALVENFonctionsU.h"
#include "UnitParametres.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "UniteStatistiquesBulletin.h"

#include <QDate>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Compared with sanction.typ in Lignes, so it has to keep the exact spelling stored in the table,
// accent included.
const QString TypeExclusionDefinitive = QStringLiteral("Exclusion définitive");

// The text starts with AND, so it can only follow a WHERE that already holds a condition, in a
// statement where the table eleve bears the alias E. Without the filter it is empty and the
// statement stays as it was.
QString EnRegle(const TParamsPV& P) { return P.EnRegle ? QStringLiteral(" AND E.en_regle = '1'") : QString(); }

// Session is 0-based while the period columns are compared with a 1-based number sent as text:
// Session 0 binds "1". The same map serves statements that name only some of its entries; the
// ranks query, for one, does not mention admis.
QMap<QString, QVariant> Params(const TParamsPV& P)
{
    QMap<QString, QVariant> p{{QStringLiteral("classe"), P.CodeClasse},
                              {QStringLiteral("periode"), QString::number(P.Session + 1)},
                              {QStringLiteral("admis"), P.MoyenneAdmission}};
    // Only the evaluation subqueries name :sequence and :evaluation. The sequence there is the
    // text of the entry, not the number derived from Session.
    if (P.Type == PV_EVALUATION) {
        p.insert(QStringLiteral("sequence"), P.PeriodeTexte);
        p.insert(QStringLiteral("evaluation"), P.Evaluation);
    }
    return p;
}

// The marks of the period as rows (eleve, matiere, note, dispense) of the class's students.
QString SourceNotes(const TParamsPV& P)
{
    // Each branch gives a parenthesised subquery that the caller must alias, as N in Statistiques
    // and Lignes. A new kind of minutes has to supply the same four columns, with dispense equal
    // to '1' for a mark that must not print as a number.
    switch (P.Type) {
    case PV_SEQUENCE:
        return QStringLiteral("(SELECT eleve, matiere, note, dispense FROM notes_sequentielles WHERE `sequence` = :periode)");
    case PV_TRIMESTRE:
        // The term marks come from a statement built elsewhere, which receives the 0-based
        // position as text instead of the bound :periode. The outer SELECT reduces its result to
        // the four shared columns.
        return QStringLiteral("(SELECT T.eleve, T.matiere, T.note, T.dispense FROM (") +
               SelectNotesTrimestrielles(P.Annee, QString::number(P.Session), P.CodeClasse, QString(), QString()) +
               QStringLiteral(") T)");
    case PV_ANNUEL:
        // No period condition is needed here, so :periode goes unused for the annual marks.
        return QStringLiteral("(SELECT eleve, matiere, note, dispense FROM notes_annuelles)");
    case PV_EVALUATION:
        // A mark of -1 or of weight 0 is no mark of the evaluation.
        return QStringLiteral("(SELECT N.eleve, CF.matiere, N.note, IF(N.note < 0 OR N.proportion = 0, '1', '0') AS dispense "
                              "FROM note N INNER JOIN proportion_devoirs PD ON PD.id = N.id_proportion "
                              "INNER JOIN config_nb_devoir_seq CF ON CF.id = PD.idconfig "
                              "WHERE CF.classe = :classe AND CF.`sequence` = :sequence AND PD.intitule = :evaluation)");
    }
    return QString();
}

// The averages of the period as rows (eleve, moyenne, classe).
QString SourceMoyennes(const TParamsPV& P)
{
    // Same arrangement as SourceNotes: the callers alias the subquery M and rely on classe being
    // '1' for a student who gets a rank and '0' or something else for one shown as NC.
    switch (P.Type) {
    case PV_SEQUENCE: return QStringLiteral("(SELECT eleve, moyenne, classe FROM moyenne_seq WHERE `sequence` = :periode)");
    case PV_TRIMESTRE: return QStringLiteral("(SELECT eleve, moyenne, classe FROM moyenne_trim WHERE trimestre = :periode)");
    case PV_ANNUEL: return QStringLiteral("(SELECT eleve, moyenne, classe FROM moyenne_an)");
    case PV_EVALUATION:
        // The ranked flag is derived from the average here: 12.5 gives '1', while 0 or a negative
        // average gives '0' and prints as NC in Lignes. The student's key is renamed so that the
        // joins on M.eleve work for evaluations too.
        return QStringLiteral("(SELECT matricule_eleve AS eleve, moyenne, IF(moyenne > 0, '1', '0') AS classe FROM moyennes_evaluation "
                              "WHERE `sequence` = :sequence AND evaluation = :evaluation)");
    }
    return QString();
}

QString Pct(int x, int effectif) { return FormatPV(double(x) * 100.0 / effectif); }

// Inf belongs to the band in all cases, Sup only when IncSup is set. Neighbouring bands can
// therefore share a limit: with 10 to 12 excluding its top and 12 to 14 above it, an average of 12
// falls in the second.
struct TBande {
    double Inf, Sup;
    bool IncSup;
    QString Libelle, Code;
};

// The appreciation bands of a language, read once.
QVector<TBande> Bandes(const QString& Langue)
{
    // The rows come in no stated order and Appreciation takes the first band that fits, so the
    // bands of one language must not overlap if the result is to be determined.
    QVector<TBande> r;
    TEntityQuery q(QStringLiteral("ProviderDonneeBandesPV"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT A.libelle, A.code, A.inf, A.sup, A.inc_sup FROM appreciations A"),
                                QStringLiteral("INNER JOIN langue L ON L.id = A.id_langue WHERE L.code = :langue")},
                               {{QStringLiteral("langue"), Langue}});
    for (d.First(); !d.Eof(); d.Next())
        r.push_back({d.FieldByName(QStringLiteral("inf")).AsFloat(), d.FieldByName(QStringLiteral("sup")).AsFloat(),
                     d.FieldByName(QStringLiteral("inc_sup")).AsString() == QStringLiteral("1"),
                     d.FieldByName(QStringLiteral("libelle")).AsString(), d.FieldByName(QStringLiteral("code")).AsString()});
    return r;
}

// The band of the average as it prints: its label, and its code for a cell too narrow for the
// label (the fixed code of the average when no band holds it).
TBande Appreciation(const QVector<TBande>& bandes, const QString& Langue, double MoyenneLue)
{
    // The average is brought to its printed value before the comparison, so that the label agrees
    // with the number beside it: an average of 11.996 that prints as 12.00 is judged as 12.
    const double Moyenne = MoyenneImprimee(MoyenneLue);
    for (const TBande& b : bandes)
        if (b.Inf <= Moyenne && (b.IncSup ? b.Sup >= Moyenne : b.Sup > Moyenne)) return b;
    // Label and code both receive the fixed code, so the caller reads either one without testing
    // whether a band was found.
    const QString code = GetCodeAppreciation(Langue, Moyenne);
    return {Moyenne, Moyenne, true, code, code};
}

// A zero leaves the cell blank, which keeps the discipline columns readable when few students have
// anything to show.
QString Nombre(int v) { return v == 0 ? QString() : QString::number(v); }
// Reduces a count to a yes mark: 1 and 3 both print "O", and 0 prints nothing. Lignes uses it for
// sequence minutes, where the fact matters and not the number.
QString Oui(int v) { return v == 0 ? QString() : QStringLiteral("O"); }

// One grouped statement returns a row per subject that has marks in the class, and each row is
// stored at the index of the subject's column. A subject that returns no row keeps its default
// entry, with Vide still true.
void Statistiques(const TParamsPV& P, TDonneesPV& D)
{
    // Sized for all the columns at once, because the entries are then reached by column index, 0
    // to 19, and not appended.
    D.Stats = QVector<TStatMatierePV>(PV_NB_COLONNES);
    // The condition goes into the AVG alone, so in sequence and annual minutes an exempted mark
    // stays out of the subject's average.
    const QString dispense = (P.Type == PV_SEQUENCE || P.Type == PV_ANNUEL) ? QStringLiteral(" AND N.dispense = '0'") : QString();
    TEntityQuery q(QStringLiteral("ProviderDonneeStatsPV"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT N.matiere,"),
         QStringLiteral("AVG(IF(N.note >= 0") + dispense + QStringLiteral(", N.note, NULL)) AS moyClasse,"),
         QStringLiteral("COUNT(IF(N.note >= 0, 1, NULL)) AS effectif,"),
         QStringLiteral("SUM(IF(") + SqlMoyenneImprimee(QStringLiteral("N.note")) + QStringLiteral(" >= ") +
             SqlMoyenneImprimee(QStringLiteral(":admis")) + QStringLiteral(", 1, 0)) AS nb_moy,"),
         QStringLiteral("MIN(IF(N.note >= 0, N.note, NULL)) AS MinNote, MAX(IF(N.note >= 0, N.note, NULL)) AS MaxNote,"),
         QStringLiteral("SUM(IF(N.note >= 0, N.note, NULL)) AS s1, SUM(IF(N.note >= 0, N.note * N.note, NULL)) AS s2"),
         QStringLiteral("FROM ") + SourceNotes(P) + QStringLiteral(" N INNER JOIN eleve E ON E.mat = N.eleve"),
         QStringLiteral("INNER JOIN classe_matiere C ON C.classe = E.idclasse AND C.matiere = N.matiere"),
         QStringLiteral("WHERE E.idclasse = :classe") + EnRegle(P),
         QStringLiteral("GROUP BY N.matiere")},
        Params(P));
    for (d.First(); !d.Eof(); d.Next()) {
        const auto it = D.NumColonneMatieres.constFind(d.FieldByName(QStringLiteral("matiere")).AsString());
        // Skips a subject past the last column, and one whose average is NULL because no mark was
        // counted in it. The latter keeps Vide true, which tells an empty column from one whose
        // figures are really 0.
        if (it == D.NumColonneMatieres.cend() || d.FieldByName(QStringLiteral("moyClasse")).IsNull()) continue;
        TStatMatierePV& s = D.Stats[it.value()];
        s.Vide = false;
        const int n = d.FieldByName(QStringLiteral("effectif")).AsInteger();
        const double a = d.FieldByName(QStringLiteral("moyClasse")).AsFloat();
        s.Moyenne = a;
        s.Min = d.FieldByName(QStringLiteral("MinNote")).AsFloat();
        s.Max = d.FieldByName(QStringLiteral("MaxNote")).AsFloat();
        // A pass is judged on the mark and the admission mark as both print. With 12 passes among
        // 30 marks the rate is 40.
        s.Taux = n > 0 ? d.FieldByName(QStringLiteral("nb_moy")).AsInteger() * 100.0 / n : 0;
        // The deviation of the marks of at least 0 from the subject's average, over their number.
        if (n > 0) {
            // The sum is read from the database instead of being taken as n times a, since the
            // average may leave out exempted marks that the sum contains.
            const double s1 = d.FieldByName(QStringLiteral("s1")).AsFloat(), s2 = d.FieldByName(QStringLiteral("s2")).AsFloat();
            // Expands the sum of (mark - a) squared, so that no second pass over the marks is
            // needed. For 8, 12 and 16, a is 12, s1 is 36 and s2 is 464: 464 - 864 + 432 is 32,
            // over 3 it is 10.67, and the root is 3.27. The floor at 0 absorbs a tiny negative
            // result of floating-point rounding, for which the root would be NaN.
            s.EcartType = std::sqrt(std::max(0.0, (s2 - 2 * a * s1 + n * a * a) / n));
        }
    }
}

// A single row of aggregates over the class's averages of at least 0 feeds all the captions,
// stored under the names of the report components that show them. Renaming a component therefore
// means changing its key here.
void Resume(const TParamsPV& P, TDonneesPV& D)
{
    const QString L = P.LangueLibelles;
    const bool eval = P.Type == PV_EVALUATION;
    TEntityQuery q(QStringLiteral("ProviderDonneeResumePV"), true);
    // The pass mark and the bands are judged on the averages as they print.
    const QString m = SqlMoyenneImprimee(QStringLiteral("M.moyenne"));
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT COUNT(*) AS effectif, SUM(IF(%1 >= %2, 1, 0)) AS nb_moy,").arg(m, SqlMoyenneImprimee(QStringLiteral(":admis"))),
         QStringLiteral("SUM(IF(%1 >= 10, 1, 0)) AS nb_moy_sup_dix,").arg(m),
         QStringLiteral("SUM(IF(%1 >= 12 AND %1 < 13, 1, 0)) AS nb_tbh,").arg(m),
         QStringLiteral("SUM(IF(%1 >= 13 AND %1 < 14, 1, 0)) AS nb_encouragement,").arg(m),
         QStringLiteral("SUM(IF(%1 >= 14, 1, 0)) AS nb_felicitation,").arg(m),
         QStringLiteral("AVG(M.moyenne) AS moyClasse, MIN(M.moyenne) AS MinMoy, MAX(M.moyenne) AS MaxMoy,"),
         QStringLiteral("SUM(M.moyenne * M.moyenne) AS s2"),
         QStringLiteral("FROM ") + SourceMoyennes(P) + QStringLiteral(" M INNER JOIN eleve E ON E.mat = M.eleve"),
         QStringLiteral("WHERE M.moyenne >= 0 AND E.idclasse = :classe") + EnRegle(P)},
        Params(P));
    d.First();
    // An aggregate without GROUP BY returns a row even when nothing matches, so a class without
    // averages shows as a count of 0 and not as an empty result. The other aggregates are NULL in
    // that case, and for this reason the figures are read only when n is not 0.
    const int n = d.IsEmpty() ? 0 : d.FieldByName(QStringLiteral("effectif")).AsInteger();
    auto& lib = D.Libelles;
    if (n != 0) {
        auto i = [&d](const char* f) { return d.FieldByName(QLatin1String(f)).AsInteger(); };
        auto f = [&d](const char* c) { return d.FieldByName(QLatin1String(c)).AsFloat(); };
        const double moy = f("moyClasse"), mn = f("MinMoy"), mx = f("MaxMoy");
        // Mean of the squares less the square of the mean, which holds because the three values
        // cover the same rows. Averages of 10 and 14 give 296 / 2 - 144 = 4, hence a deviation of
        // 2. As for the subjects, the floor at 0 guards the root against rounding.
        const double et = std::sqrt(std::max(0.0, f("s2") / n - moy * moy));
        // Holds the pass rate as a formatted percentage, not a number of students. It is used in
        // the rate caption and again alone in TauxRMoyenneQRLabel.
        const QString nbMoy = Pct(i("nb_moy"), n);
        // Both branches fill the same seven keys with the same figures. The wording is fixed
        // French text for an evaluation and is looked up in the caption language for the other
        // kinds, so a change to one branch usually has to be made in the other.
        if (eval) {
            lib[QStringLiteral("TauxQRLabel")] = QStringLiteral(" Taux de réussite : ") + nbMoy + QStringLiteral("% -- (Moyenne Min = ") +
                                                 FormatPV(P.MoyenneAdmission) + QLatin1Char(')');
            lib[QStringLiteral("TauxReussiteQRLabel")] = QStringLiteral("Nbr. Moyenne >=10 :") + QString::number(i("nb_moy_sup_dix")) +
                                                         QStringLiteral(" soit ") + Pct(i("nb_moy_sup_dix"), n) + QLatin1Char('%');
            // The three brackets from 12 upward do not overlap: a printed average of 13 counts in
            // the next one and not here, and 14 counts in the last.
            lib[QStringLiteral("TableauHQRLabel")] = QStringLiteral(" Nbr. Moyenne (>=12 et < 13) : ") + QString::number(i("nb_tbh")) +
                                                     QStringLiteral(" soit ") + Pct(i("nb_tbh"), n) + QLatin1Char('%');
            lib[QStringLiteral("EncouragementQRLabel")] = QStringLiteral(" Nbr. Moyenne (>=13 et < 14) : ") +
                                                          QString::number(i("nb_encouragement")) + QStringLiteral(" soit ") +
                                                          Pct(i("nb_encouragement"), n) + QLatin1Char('%');
            lib[QStringLiteral("FelicitationQRLabel")] = QStringLiteral(" Nbr. Moyenne (>= 14) : ") + QString::number(i("nb_felicitation")) +
                                                         QStringLiteral(" soit ") + Pct(i("nb_felicitation"), n) + QLatin1Char('%');
            lib[QStringLiteral("MoyClasseEcartTypeQRLabel")] =
                QStringLiteral(" Moyenne de la classe : ") + FormatPV(moy) + QStringLiteral(" --> Ecart type : ") + FormatPV(et);
            lib[QStringLiteral("MoyPremierDernierQRLabel")] = QStringLiteral(" Moyenne du premier : ") + FormatPV(mx) +
                                                              QStringLiteral("/20 --> Moyenne du dernier : ") + FormatPV(mn) +
                                                              QStringLiteral("/20");
        } else {
            lib[QStringLiteral("TauxQRLabel")] = GetLibTauxReussite(L) + nbMoy + QStringLiteral("% -- (Moyenne Min = ") +
                                                 FormatPV(P.MoyenneAdmission) + QLatin1Char(')');
            lib[QStringLiteral("TauxReussiteQRLabel")] = GetLibNombreMoyennes(L) + QStringLiteral(">=10 :") +
                                                         QString::number(i("nb_moy_sup_dix")) + QStringLiteral(" soit ") +
                                                         Pct(i("nb_moy_sup_dix"), n) + QLatin1Char('%');
            lib[QStringLiteral("TableauHQRLabel")] = GetLibNombreMoyennes(L) + QStringLiteral(" (>=12 et < 13) : ") +
                                                     QString::number(i("nb_tbh")) + QStringLiteral(" soit ") + Pct(i("nb_tbh"), n) +
                                                     QLatin1Char('%');
            lib[QStringLiteral("EncouragementQRLabel")] = GetLibNombreMoyennes(L) + QStringLiteral(" (>=13 et < 14) : ") +
                                                          QString::number(i("nb_encouragement")) + QStringLiteral(" soit ") +
                                                          Pct(i("nb_encouragement"), n) + QLatin1Char('%');
            lib[QStringLiteral("FelicitationQRLabel")] = GetLibNombreMoyennes(L) + QStringLiteral(" (>= 14) : ") +
                                                         QString::number(i("nb_felicitation")) + QStringLiteral(" soit ") +
                                                         Pct(i("nb_felicitation"), n) + QLatin1Char('%');
            lib[QStringLiteral("MoyClasseEcartTypeQRLabel")] =
                GetLibMoyenneClasse(L) + FormatPV(moy) + QStringLiteral(" --> ") + GetLibEcartType(L) + FormatPV(et);
            lib[QStringLiteral("MoyPremierDernierQRLabel")] = GetLibMoyennePremier(L) + FormatPV(mx) + QStringLiteral("/20 --> ") +
                                                              GetLibMoyenneDernier(L) + FormatPV(mn) + QStringLiteral("/20");
        }
        lib[QStringLiteral("MinMoyenneQRLabel")] = FormatPV(mn);
        lib[QStringLiteral("MaxMoyenneQRLabel")] = FormatPV(mx);
        lib[QStringLiteral("AvgMoyenneQRLabel")] = FormatPV(moy);
        lib[QStringLiteral("ETMoyenneQRLabel")] = FormatPV(et);
        lib[QStringLiteral("TauxRMoyenneQRLabel")] = nbMoy;
    } else {
        // With no average in the class the captions keep their wording but carry no figures, which
        // also avoids the division by n in Pct.
        if (eval) {
            lib[QStringLiteral("TauxQRLabel")] = QStringLiteral("Taux de réussite : ");
            lib[QStringLiteral("TableauHQRLabel")] = QStringLiteral(" Nbr. Moyenne (>=12 et < 13) : ");
            lib[QStringLiteral("EncouragementQRLabel")] = QStringLiteral(" Nbr. Moyenne (>=13 et < 14) : ");
            lib[QStringLiteral("FelicitationQRLabel")] = QStringLiteral(" Nbr. Moyenne (>= 14) : ");
            lib[QStringLiteral("MoyClasseEcartTypeQRLabel")] = QStringLiteral(" Moyenne de la classe : Ecart type : ");
            lib[QStringLiteral("MoyPremierDernierQRLabel")] = QStringLiteral(" Moyenne du premier : Moyenne dernier : ");
        } else {
            lib[QStringLiteral("TauxQRLabel")] = GetLibTauxReussite(L);
            lib[QStringLiteral("TableauHQRLabel")] = GetLibNombreMoyennes(L) + QStringLiteral("(>=12 et < 13) : ");
            lib[QStringLiteral("EncouragementQRLabel")] = GetLibNombreMoyennes(L) + QStringLiteral("(>=13 et < 14) : ");
            lib[QStringLiteral("FelicitationQRLabel")] = GetLibNombreMoyennes(L) + QStringLiteral("(>= 14) : ");
            lib[QStringLiteral("MoyClasseEcartTypeQRLabel")] = GetLibMoyenneClasse(L) + QLatin1Char(' ') + GetLibEcartType(L);
            lib[QStringLiteral("MoyPremierDernierQRLabel")] = GetLibMoyennePremier(L) + GetLibMoyenneDernier(L);
        }
        // The cells that hold a bare figure get a text of zeros instead of staying blank.
        for (const char* c : {"MinMoyenneQRLabel", "MaxMoyenneQRLabel", "AvgMoyenneQRLabel", "ETMoyenneQRLabel", "TauxRMoyenneQRLabel"})
            lib[QLatin1String(c)] = QStringLiteral("00.00");
    }
}

// Builds one caption from the person that the class names as prof_titulaire. The wording in front
// follows the same split as in Resume, fixed for an evaluation and looked up otherwise.
void TeteDeClasse(const TParamsPV& P, TDonneesPV& D)
{
    const QString prefixe = P.Type == PV_EVALUATION ? QStringLiteral("Professeur Titulaire : ") : GetLibProfTitulaire(P.LangueLibelles);
    TEntityQuery q(QStringLiteral("ProviderDonneeTitulairePV"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT P.tel, P.nom, P.pnom, P.mat"),
                                QStringLiteral("FROM personne P INNER JOIN personnel PP ON PP.mat = P.mat INNER JOIN classe C ON C.prof_titulaire = PP.mat"),
                                QStringLiteral("WHERE C.code = :classe")},
                               {{QStringLiteral("classe"), P.CodeClasse}});
    // The inner joins return nothing when the class has no head teacher or names one without a
    // personnel or personne record. The caption is then printed alone, leaving the name blank.
    if (d.IsEmpty()) {
        D.Libelles[QStringLiteral("ProfPrincipalQRLabel")] = prefixe;
        return;
    }
    d.First();
    D.Libelles[QStringLiteral("ProfPrincipalQRLabel")] = prefixe + d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') +
                                                         d.FieldByName(QStringLiteral("pnom")).AsString() + QStringLiteral(" / Tel : ") +
                                                         d.FieldByName(QStringLiteral("tel")).AsString();
}

// The result is keyed by the student's mat, and it is read for the whole class so that neither the
// totals nor the rows need a query per student.
QMap<QString, TDiscipline> DisciplineClasse(const TParamsPV& P)
{
    switch (P.Type) {
    case PV_SEQUENCE: return GetDisciplinePeriodeClasse(P.CodeClasse, {P.PeriodeTexte.trimmed()});
    case PV_TRIMESTRE:
        // A term is made of two consecutive sequences: Session 0 covers "1" and "2", and Session 2
        // covers "5" and "6".
        return GetDisciplinePeriodeClasse(P.CodeClasse, {QString::number(2 * P.Session + 1), QString::number(2 * P.Session + 2)});
    case PV_ANNUEL: return GetDisciplineAnnuelleClasse(P.CodeClasse);
    // Evaluation minutes carry no discipline, so they get an empty map that the callers do not
    // consult.
    default: return {};
    }
}

void TotauxDiscipline(const TParamsPV& P, const QMap<QString, TDiscipline>& disc, TDonneesPV& D)
{
    // Every student of the class (in good standing when asked), with or without an average.
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesPV"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat FROM eleve E WHERE E.idclasse = :classe") + EnRegle(P)},
                               {{QStringLiteral("classe"), P.CodeClasse}});
    int nj = 0, j = 0, csg = 0, avt = 0, blc = 0, cd = 0;
    for (d.First(); !d.Eof(); d.Next()) {
        // A student without an entry yields a default TDiscipline, so its counters have to start
        // at zero for the totals to hold.
        const TDiscipline x = disc.value(d.FieldByName(QStringLiteral("mat")).AsString());
        nj += x.AbsencesNonJustifiees;
        j += x.AbsencesJustifiees;
        csg += x.Consignes;
        // Warnings, reprimands and council referrals count students, whereas the absences and
        // detentions above add up hours. The comparison adds 0 or 1, so a student with three
        // warnings raises avt by 1.
        avt += x.Avertissements != 0;
        blc += x.Blames != 0;
        cd += x.ConseilsDiscipline != 0;
    }
    const QString L = P.LangueLibelles;
    D.Libelles[QStringLiteral("TotalAbsenceJQRLabel")] = GetLibAbsencesJustifiees(L) + QString::number(j) + QLatin1Char('H');
    D.Libelles[QStringLiteral("TotalAbsenceNJQRLabel")] = GetLibAbsencesNonJustifiees(L) + QString::number(nj) + QLatin1Char('H');
    D.Libelles[QStringLiteral("TotalCDQRLabel")] = GetLibElevesTraduitsCD(L) + QString::number(cd);
    D.Libelles[QStringLiteral("TotalAvertissementsQRLabel")] = QString::number(avt) + GetLibAvertissements(L);
    D.Libelles[QStringLiteral("TotalBlamesQRLabel")] = QString::number(blc) + GetLibBlames(L);
    D.Libelles[QStringLiteral("TotalConsignesQRLabel")] = QString::number(csg) + QLatin1Char('H') + GetLibConsignes(L);
}

// The wording comes from the caption language, except for an evaluation, whose title is composed
// here in French from the evaluation's own name and its sequence.
QString Titre(const TParamsPV& P)
{
    switch (P.Type) {
    case PV_SEQUENCE: return GetTitrePVSequentiel(P.LangueLibelles, P.PeriodeTexte.trimmed(), P.LibelleClasse);
    case PV_TRIMESTRE: return GetTitrePVTrimestriel(P.LangueLibelles, P.PeriodeTexte.trimmed(), P.LibelleClasse);
    case PV_ANNUEL: return GetTitrePVAnnuel(P.LangueLibelles, P.LibelleClasse);
    case PV_EVALUATION:
        return QStringLiteral("Procès verbal ") + P.Evaluation + QStringLiteral(", Séquence ") + P.PeriodeTexte +
               QStringLiteral(" classe de ") + P.LibelleClasse;
    }
    return QString();
}

// Collects the averages, marks and exclusions of the class in memory first, then walks through the
// listed students once to build their rows. The database work thus stays at a few statements
// whatever the class size. The inner braces end each preparatory query before the next one opens.
void Lignes(const TParamsPV& P, const QMap<QString, TDiscipline>& disc, TDonneesPV& D)
{
    const QMap<QString, QVariant> params = Params(P);
    // Every average of at least 0 of the class ranks, whatever the filters.
    QVector<double> classees;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeRangsPV"), true);
        // The good-standing filter is left out on purpose of the rank: a student who is fifth in
        // the class still prints 5 when only three of those ahead of him are listed.
        TClientDataSet& d = q.Open({QStringLiteral("SELECT M.moyenne FROM ") + SourceMoyennes(P) +
                                        QStringLiteral(" M INNER JOIN eleve E ON E.mat = M.eleve WHERE M.moyenne >= 0 AND E.idclasse = :classe")},
                                   params);
        for (d.First(); !d.Eof(); d.Next()) classees << d.FieldByName(QStringLiteral("moyenne")).AsFloat();
    }
    // Every mark of the class's students in the class's subjects.
    QMap<QString, QMap<int, QString>> notes;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeNotesPV"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT N.eleve, N.matiere, N.note, N.dispense FROM ") + SourceNotes(P) +
                                        QStringLiteral(" N INNER JOIN eleve E ON E.mat = N.eleve"),
                                    QStringLiteral("INNER JOIN classe_matiere C ON C.classe = E.idclasse AND C.matiere = N.matiere"),
                                    QStringLiteral("WHERE E.idclasse = :classe") + EnRegle(P)},
                                   params);
        for (d.First(); !d.Eof(); d.Next()) {
            const auto it = D.NumColonneMatieres.constFind(d.FieldByName(QStringLiteral("matiere")).AsString());
            // Marks of subjects beyond the last column have no cell to go to and are dropped.
            if (it == D.NumColonneMatieres.cend()) continue;
            // An exemption prints as dashes instead of its stored value. For evaluations,
            // SourceNotes sets that flag itself on a negative mark or one of weight 0.
            const QString cell = d.FieldByName(QStringLiteral("dispense")).AsString() == QStringLiteral("1")
                                     ? QStringLiteral("---")
                                     : FormatPV(d.FieldByName(QStringLiteral("note")).AsFloat());
            // Keyed by student, then by 0-based column. If the join returns the same subject twice
            // for a student, the later row replaces the earlier one.
            notes[d.FieldByName(QStringLiteral("eleve")).AsString()][it.value()] = cell;
        }
    }
    // Students permanently excluded (grey row number outside the annual minutes).
    QSet<QString> exclus;
    // Annual minutes take their grey rows from the end-of-year decisions below, and evaluation
    // minutes leave the set empty, so none of their rows is grey.
    if (P.Type != PV_ANNUEL && P.Type != PV_EVALUATION) {
        TEntityQuery q(QStringLiteral("ProviderDonneeExclusPV"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT S.eleve FROM sanction S INNER JOIN eleve E ON E.mat = S.eleve"),
                                    QStringLiteral("WHERE E.idclasse = :classe AND S.typ = :typ")},
                                   {{QStringLiteral("classe"), P.CodeClasse}, {QStringLiteral("typ"), TypeExclusionDefinitive}});
        for (d.First(); !d.Eof(); d.Next()) exclus.insert(d.FieldByName(QStringLiteral("eleve")).AsString());
    }
    // The appreciations follow the language of the class, which can differ from the caption
    // language used elsewhere. They are loaded before the loop to avoid a query per student.
    const QVector<TBande> bandes = Bandes(P.LangueClasse);
    const int anneeServeur = GetServerDateTime().date().year();

    // By name, or by average as printed, then, among equal printed averages, by rank (two averages
    // closer than EcartExAequo being equal), then by name: tied students follow by name and a
    // student never comes before one who ranks ahead of him.
    const QString parNom = QStringLiteral("P.nom ASC, P.pnom ASC, E.mat ASC");
    // The position in this array is the value of Tri: 0 by name, 1 by decreasing average, 2 by
    // increasing average. The clamp below maps a value outside that range to the nearest entry
    // instead of reading past the array.
    const QString ordres[] = {
        QStringLiteral("ORDER BY ") + parNom,
        QStringLiteral("ORDER BY ") + SqlOrdreImprime(QStringLiteral("M.moyenne"), true) + QStringLiteral(", ") + parNom,
        QStringLiteral("ORDER BY ") + SqlOrdreImprime(QStringLiteral("M.moyenne"), false) + QStringLiteral(", ") + parNom,
    };
    TEntityQuery q(QStringLiteral("ProviderDonneeLignesPV"), true);
    // The averages are joined with an inner join, so a student without an average row for the
    // period is not listed at all. One who has a row that is not flagged as ranked is listed, with
    // NC in his cells.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT P.nom, P.pnom, E.mat, E.dnais, M.moyenne, M.classe FROM eleve E"),
                                QStringLiteral("INNER JOIN personne P ON P.mat = E.mat INNER JOIN ") + SourceMoyennes(P) +
                                    QStringLiteral(" M ON M.eleve = E.mat"),
                                QStringLiteral("WHERE E.idclasse = :classe") + EnRegle(P),
                                ordres[std::clamp(P.Tri, 0, 2)]},
                               params);
    // Annual minutes: the end-of-year decisions of the listed students, judged on their stored
    // averages (negative when they have none), for the whole class at once.
    QSet<QString> exclusDecision;
    // The decisions need the complete list of candidates, so the result is read through once here
    // and rewound with First for the rows.
    if (P.Type == PV_ANNUEL) {
        QList<TCandidatDecision> candidats;
        for (d.First(); !d.Eof(); d.Next())
            candidats << TCandidatDecision{d.FieldByName(QStringLiteral("mat")).AsString(), P.CodeClasse,
                                           d.FieldByName(QStringLiteral("moyenne")).AsFloat()};
        exclusDecision = ElevesExclusParDecision(candidats);
    }
    // The names must stay in the same order as the values put into r below, because SetData
    // receives them as two parallel lists: fourteen fixed fields, then the mark cells.
    QStringList champs{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("moyenne"), QStringLiteral("rang"),
                       QStringLiteral("apr"), QStringLiteral("abs"), QStringLiteral("csg"), QStringLiteral("exc"),
                       QStringLiteral("avt"), QStringLiteral("blc"), QStringLiteral("cd"), QStringLiteral("age"),
                       QStringLiteral("gris"), QStringLiteral("apr_court")};
    // Field names count from 1 while columns count from 0, so the mark of column 0 goes to n1 and
    // that of column 19 to n20.
    for (int k = 1; k <= PV_NB_COLONNES; ++k) champs << QStringLiteral("n%1").arg(k);
    QVector<QVector<QVariant>> rows;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
        const double moyenne = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
        const bool classe = d.FieldByName(QStringLiteral("classe")).AsString() == QStringLiteral("1");
        QString moy, rang, apr, aprCourt;
        if (!classe) {
            moy = rang = apr = aprCourt = QStringLiteral("NC");
        } else {
            // The rank is one more than the number of averages ahead, and egaux includes the
            // student himself, so a tie needs at least 2. With 15, 14, 14 and 12, both students at
            // 14 get "2ex" and the one at 12 gets "4".
            int plus = 0, egaux = 0;
            for (double m : classees) {
                // Ties are decided by RangeAvant and ExAequo, not by comparing the doubles
                // directly, so averages that differ by a negligible amount share a rank.
                if (RangeAvant(m, moyenne)) ++plus;
                else if (ExAequo(m, moyenne)) ++egaux;
            }
            moy = FormatPV(moyenne);
            rang = QString::number(plus + 1) + (egaux >= 2 ? QStringLiteral("ex") : QString());
            const TBande bande = Appreciation(bandes, P.LangueClasse, moyenne);
            apr = bande.Libelle;
            aprCourt = bande.Code;
        }
        QString abs, csg, exc, avt, blc, cd;
        // The discipline cells stay blank in evaluation minutes.
        if (P.Type != PV_EVALUATION) {
            const TDiscipline x = disc.value(mat);
            abs = Nombre(x.AbsencesNonJustifiees);
            csg = Nombre(x.Consignes);
            exc = Nombre(x.JoursExclusion);
            // A sequence shows whether a sanction was given; a term or a year, which gather
            // several sequences, show how many.
            if (P.Type == PV_SEQUENCE) {
                avt = Oui(x.Avertissements);
                blc = Oui(x.Blames);
                cd = Oui(x.ConseilsDiscipline);
            } else {
                avt = Nombre(x.Avertissements);
                blc = Nombre(x.Blames);
                cd = Nombre(x.ConseilsDiscipline);
            }
        }
        const QDate naissance = d.FieldByName(QStringLiteral("dnais")).AsDate();
        // Only calendar years are compared, so a birth year twelve below the server's gives 12
        // whatever the month. An invalid birth date gives 0, which prints as a blank cell.
        const int age = naissance.isValid() ? anneeServeur - naissance.year() : 0;
        const bool gris = P.Type == PV_ANNUEL ? exclusDecision.contains(mat) : exclus.contains(mat);
        QVector<QVariant> r{mat,
                            d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d.FieldByName(QStringLiteral("pnom")).AsString(),
                            moy, rang, apr, abs, csg, exc, avt, blc, cd, age == 0 ? QString() : QString::number(age),
                            gris ? QStringLiteral("1") : QStringLiteral("0"), aprCourt};
        const QMap<int, QString> n = notes.value(mat);
        // All the mark fields are appended even when the student has no mark, since a row shorter
        // than the field list would no longer match it. A missing mark gives an empty cell.
        for (int k = 0; k < PV_NB_COLONNES; ++k) r << n.value(k);
        rows << r;
    }
    // The finished rows go into a data set owned by D, because the query they were read from ends
    // with this function while the report still needs them.
    D.Lignes = std::make_unique<TClientDataSet>();
    D.Lignes->setObjectName(QStringLiteral("ClientDataSetLignesPV"));
    D.Lignes->SetData(champs, rows);
}

} // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what makes this one visible to the reports.
const QString LIBELLE_PRODUIT_PV = QStringLiteral("TALVEN Duruzi - Gestion des notes et bulletins");

double LireMoyenneAdmission(const QString& Annee)
{
    return LireMoyenneParametre(Annee, CleMoyenneAdmission, 10);
}

// Goes through the shared note format, so the minutes show a number the same way as the other
// callers of FormatNote.
QString FormatPV(double Valeur) { return FormatNote(Valeur); }

QVector<TMatierePV> MatieresClassePV(const QString& CodeClasse)
{
    QVector<TMatierePV> r;
    TEntityQuery q(QStringLiteral("ProviderDonneeMatieresPV"), true);
    // This order decides which column a subject prints in and which subjects fall past the last
    // one, so changing it rearranges the minutes.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT CM.matiere, CM.coefficient FROM classe_matiere CM"),
                                QStringLiteral("WHERE CM.classe = :classe ORDER BY CM.matiere ASC, CM.coefficient ASC")},
                               {{QStringLiteral("classe"), CodeClasse}});
    for (d.First(); !d.Eof(); d.Next())
        r.push_back({d.FieldByName(QStringLiteral("matiere")).AsString(), d.FieldByName(QStringLiteral("coefficient")).AsFloat()});
    return r;
}

QStringList EvaluationsClassePV(const QString& CodeClasse, const QString& Sequence)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeEvaluationsPV"), true);
    // Several subjects can have an assignment with the same title, and DISTINCT lists it once. The
    // class and sequence conditions extend the ON clause of the inner join, where they filter just
    // as a WHERE would.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT PD.intitule"),
                                QStringLiteral("FROM proportion_devoirs PD INNER JOIN config_nb_devoir_seq CF ON PD.idconfig = CF.id"),
                                QStringLiteral(" AND CF.classe = :classe AND CF.`sequence` = :sequence"), QStringLiteral("ORDER BY intitule")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}});
    QStringList r;
    for (d.First(); !d.Eof(); d.Next()) r << d.FieldByName(QStringLiteral("intitule")).AsString();
    return r;
}

// The result holds a unique_ptr, so it can be moved to the caller but not copied.
TDonneesPV ChargerDonneesPV(const TParamsPV& P)
{
    TDonneesPV D;
    D.Matieres = MatieresClassePV(P.CodeClasse);
    for (int i = 0; i < D.Matieres.size(); ++i) {
        // With 23 subjects, the first twenty take columns 0 to 19 and the codes of the other three
        // go to MatieresOmises, so the caller can tell which ones are not printed.
        if (i < PV_NB_COLONNES) D.NumColonneMatieres.insert(D.Matieres[i].Code, i);
        else D.MatieresOmises << D.Matieres[i].Code;
    }
    D.Libelles[QStringLiteral("TitreQRLabel")] = Titre(P);
    Statistiques(P, D);
    Resume(P, D);
    // Read once and shared by the totals and the student rows, so both rest on the same figures.
    const QMap<QString, TDiscipline> disc = DisciplineClasse(P);
    if (P.Type != PV_EVALUATION) TotauxDiscipline(P, disc, D);
    TeteDeClasse(P, D);
    Lignes(P, disc, D);
    return D;
}

QString ResumePV(const TParamsPV& P, int Eleves)
{
    const QString periode = P.PeriodeTexte.trimmed();
    QString quoi;
    switch (P.Type) {
    case PV_SEQUENCE:
        // Sequence 7 is the resit session and is named as such instead of being numbered.
        quoi = periode == QLatin1String("7") ? QStringLiteral("Procès-verbal de la session de rattrapage")
                                             : QStringLiteral("Procès-verbal séquentiel n° %1").arg(periode);
        break;
    case PV_TRIMESTRE: quoi = QStringLiteral("Procès-verbal trimestriel n° %1").arg(periode); break;
    case PV_ANNUEL: quoi = QStringLiteral("Procès-verbal annuel"); break;
    case PV_EVALUATION: quoi = QStringLiteral("Procès-verbal de l'évaluation « %1 », séquence %2").arg(P.Evaluation, periode); break;
    }
    // The call to arg applies to the literal alone, not to quoi, so a percent sign in an
    // evaluation title is not mistaken for a placeholder. The texts are passed in one call, which
    // replaces them in a single pass and protects a class name in the same way; the number is
    // converted first because that form takes strings.
    return quoi + QStringLiteral(" de la classe %1 (%2) : %3 élève(s)%4.")
                      .arg(P.LibelleClasse, P.CodeClasse, QString::number(Eleves),
                           P.EnRegle ? QStringLiteral(" en règle") : QString());
}
