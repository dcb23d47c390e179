// Class statistics of a card, the summary band and the re-arranged discipline blocks.

#include "UniteFunctionsBulletin.h"

#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "QuickRep.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"
#include "UniteLibellesBulletin.h"
#include "UnitParametres.h"

#include <QLocale>

namespace {

// One statement. The head count printed beside a rank counts the students the rank counts: every
// student of the class with an average. The class figures (head count, passes, lowest, highest,
// mean, deviation) count the same rows, those of students in good standing when EnRegle; a pass
// is an average that, as printed, reaches the pass mark as printed.
TStatBulletin Statistiques(const QString& source, QMap<QString, QVariant> params, bool EnRegle, double MoyenneAdmission)
{
    // The map is taken by value, so adding the pass mark here leaves the caller's copy alone. The
    // statement text below names it as :admission.
    params.insert(QStringLiteral("admission"), MoyenneAdmission);
    // Both conditions only feed the IF below and never filter rows, so a student not in good
    // standing still counts for the rank. They name the aliases E and M, which any source passed
    // in must therefore define.
    const QString compte = EnRegle ? QStringLiteral("E.en_regle = '1'") : QStringLiteral("TRUE");
    // SQL aggregates skip NULL, so turning excluded averages into NULL drops them from COUNT, MIN,
    // MAX, AVG and STDDEV_POP in one pass.
    const QString m = QStringLiteral("IF(%1, M.moyenne, NULL)").arg(compte);
    TEntityQuery q(QStringLiteral("providerdonneecalc_stat_bulletin"), true);
    // Comparing NULL with the pass mark gives NULL, which IF treats as false, so an excluded
    // student adds 0 to nb_moy. With averages 12, 9 and 15, the 15 not in good standing and a mark
    // of 10, the row holds effectif_rang 3, effectif 2, nb_moy 1, mmin 9, mmax 12, moyenne 10.5
    // and ecar_type 1.5.
    TClientDataSet& d =
        q.Open({QStringLiteral("SELECT COUNT(*) AS effectif_rang, COUNT(%1) AS effectif,").arg(m),
                QStringLiteral("SUM(IF(%1 >= %2, 1, 0)) AS nb_moy,")
                    .arg(SqlMoyenneImprimee(m), SqlMoyenneImprimee(QStringLiteral(":admission"))),
                QStringLiteral("MIN(%1) AS mmin,").arg(m),
                QStringLiteral("MAX(%1) AS mmax, AVG(%1) AS moyenne, STDDEV_POP(%1) AS ecar_type").arg(m), source},
               params);
    TStatBulletin s;
    if (d.IsEmpty()) return s;
    d.First();
    s.EffectifRang = d.FieldByName(QStringLiteral("effectif_rang")).AsInteger();
    s.Effectif = d.FieldByName(QStringLiteral("effectif")).AsInteger();
    // With no counted average, MIN, MAX, AVG and STDDEV_POP are NULL, so their fields are not read
    // and keep the defaults of TStatBulletin. EffectifRang is already set, since the rank may
    // count students even when this figure is 0.
    if (s.Effectif == 0) return s;
    s.NbMoyennes = d.FieldByName(QStringLiteral("nb_moy")).AsInteger();
    s.MoyenneMin = d.FieldByName(QStringLiteral("mmin")).AsFloat();
    s.MoyenneMax = d.FieldByName(QStringLiteral("mmax")).AsFloat();
    s.MoyenneClasse = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
    s.EcartType = d.FieldByName(QStringLiteral("ecar_type")).AsFloat();
    return s;
}

// Fifteen significant digits hide binary noise in a sum (0.1 + 0.2 gives 0.3), and the 'g' format
// drops trailing zeros, so 4.0 prints as 4. The decimal sign follows the default locale.
QString Court(double v)
{
    return QLocale().toString(v, 'g', 15);
}

// The component if present, else nothing; moves in pixels.
TQRComponent* C(TQuickRep* f, const char* nom)
{
    return FindReportComponent(f, QString::fromLatin1(nom));
}

// Names absent from the layout are skipped, so one list can serve templates that carry different
// components.
void Largeur(TQuickRep* f, std::initializer_list<const char*> noms, double w)
{
    for (const char* n : noms)
        if (auto* c = C(f, n)) c->SetWidthPx(w);
}

void Gauche(TQuickRep* f, std::initializer_list<const char*> noms, double l)
{
    for (const char* n : noms)
        if (auto* c = C(f, n)) c->SetLeftPx(l);
}

// The move is relative to the current position, so running an adjustment twice on the same form
// would shift the components twice. A negative dx goes left and a negative dy goes up.
void Decaler(TQuickRep* f, std::initializer_list<const char*> noms, double dx, double dy)
{
    for (const char* n : noms)
        if (auto* c = C(f, n)) {
            c->SetLeftPx(c->LeftPx() + dx);
            c->SetTopPx(c->TopPx() + dy);
        }
}

// Hides what is present (HideReportLabel / HideReportShape by kind).
void Cacher(TQuickRep* f, const QStringList& noms)
{
    for (const QString& n : noms) {
        TQRComponent* c = FindReportComponent(f, n);
        // The cast of a null pointer is null, so a missing component falls through both branches
        // and is ignored.
        if (auto* s = qobject_cast<TQRShape*>(c)) HideReportShape(s);
        else if (c) HideReportLabel(c);
    }
}

// Hides components the layout must carry: the first one missing ends the adjustment.
struct TManquant {};
void CacherRequis(TQuickRep* f, const QStringList& noms)
{
    // Names are handled in list order and nothing is undone: components hidden before the missing
    // one stay hidden when the exception leaves.
    for (const QString& n : noms) {
        TQRComponent* c = FindReportComponent(f, n);
        if (!c) throw TManquant{};
        if (auto* s = qobject_cast<TQRShape*>(c)) HideReportShape(s);
        else HideReportLabel(c);
    }
}

const char* const LabelsDiscipline[] = {"CD", "ExclusionTemporaire", "AbsenceNJ", "AbsenceJ", "Consigne", "Avertissement", "Blame", "Retard"};

// The period number goes between the stem and the suffix: period 2 gives Retard2QRLabel, and
// period 0 gives RetardQRLabel, the label of the total column. A stem added to LabelsDiscipline is
// picked up by each caller.
QStringList LabelsDePeriode(int periode)
{
    QStringList l;
    for (const char* n : LabelsDiscipline)
        l << QString::fromLatin1(n) + (periode > 0 ? QString::number(periode) : QString()) + QStringLiteral("QRLabel");
    return l;
}

const std::initializer_list<const char*> CellulesDiscipline = {
    "QRShapeDisciplineAI", "QRShapeDisciplineAJ", "QRShapeDisciplineRetard", "QRShapeDisciplineConsigne",
    "QRShapeDisciplineAvert", "QRShapeDisciplineBlame", "QRShapeDisciplineExclusionT", "QRShapeDisciplineCD"};

// Period 0 selects the labels without a number, so only the total column moves and the period
// columns stay.
void GaucheTotaux(TQuickRep* f, double l)
{
    for (const QString& n : LabelsDePeriode(0))
        if (auto* c = FindReportComponent(f, n)) c->SetLeftPx(l);
}

} // namespace

TStatBulletin CalcStatBulletin(const QString& CodeClasse, int Type, int Periode, bool EnRegle, double MoyenneAdmission)
{
    // Only the literals chosen in the switch enter the statement text; the class and the period
    // are bound as parameters. The yearly table gets no period condition, so Periode has no effect
    // on its figures.
    QString table, condition;
    switch (Type) {
    case 0: table = QStringLiteral("moyenne_seq"); condition = QStringLiteral(" AND M.`sequence` = :periode"); break;
    case 1: table = QStringLiteral("moyenne_trim"); condition = QStringLiteral(" AND M.trimestre = :periode"); break;
    case 2: table = QStringLiteral("moyenne_an"); break;
    default: throw Exception(QStringLiteral("Type de bulletin inconnu."));
    }
    // The test on M.moyenne drops negative and NULL averages before any counting, which is what
    // lets COUNT(*) stand for students with an average.
    return Statistiques(QStringLiteral("FROM ") + table +
                            QStringLiteral(" M INNER JOIN eleve E ON M.eleve = E.mat WHERE M.moyenne >= 0 AND E.idclasse = :classe") +
                            condition,
                        {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("periode"), QString::number(Periode)}}, EnRegle,
                        MoyenneAdmission);
}

TStatBulletin CalcStatBulletinEvaluation(const QString& CodeClasse, const QString& Evaluation, const QString& Sequence,
                                         bool EnRegle, double MoyenneAdmission)
{
    // Same aliases and same filter on the average as the statement of CalcStatBulletin, because
    // Statistiques builds its expressions on M and E.
    return Statistiques(QStringLiteral("FROM moyennes_evaluation M INNER JOIN eleve E ON M.matricule_eleve = E.mat "
                                       "WHERE M.moyenne >= 0 AND E.idclasse = :classe AND M.`sequence` = :sequence "
                                       "AND M.evaluation = :evaluation"),
                        {{QStringLiteral("classe"), CodeClasse},
                         {QStringLiteral("sequence"), Sequence},
                         {QStringLiteral("evaluation"), Evaluation}},
                        EnRegle, MoyenneAdmission);
}

void InitSummaryBand(TQuickRep* Form, int Type, int Periode, const QString& Template, const QString& Annee,
                     const QString& AlgoMoyenne, double TotalPoints, double TotalCoef, const TCClasse* Classe)
{
    const QString l = LangueClasse(Classe);
    const auto set = [Form](const char* nom, const QString& texte) { SetLabelCaption(Form, QString::fromLatin1(nom), texte); };
    if (Type == 0 || Type == 1 || Type == -1) {
        set("QRLabelPoints", GetLibPoints(l));
        set("QRLabelCoefficient", GetLibCoef(l));
        set("TotalPointQRLabel", FormatNote(TotalPoints));
        set("TotalCoefQRLabel", Court(TotalCoef));
    }
    set("QRLabelDiscipline", GetLibDiscipline(l));
    set("QRLabelStudentWork", GetLibTravailEleve(l));
    set("QRLabelAppreciationTravail", GetLibAppreciationsTravail(l));
    set("QRLabelObservations", GetLibObservations(l));
    set("QRLabelVisaHeadmaster", GetLibVisaChef(l));
    set("QRLabelVisaParent", GetLibVisaParent(l));
    set("QRLabelVisaHeadTeacher", GetLibVisaProfPrincipal(l));
    for (const auto& [nom, libelle] : GetLibsLignesDiscipline(l)) set(nom, libelle);
    const QString s = GetLibSequenceAbrege(l, Annee);
    // Plain text comparison orders the years correctly as long as they are written as four digits,
    // a slash and four digits: "2018/2019" sorts before "2019/2020".
    const bool ancien = Annee < QStringLiteral("2019/2020");
    // Each term covers two sequences, so term 2 is captioned with 2 * 2 - 1 = 3 and 2 * 2 = 4.
    if (Type == 1) {
        set("LibMoy1QRLabel", s + QString::number(2 * Periode - 1) + QStringLiteral(" : "));
        set("LibMoy2QRLabel", s + QString::number(2 * Periode) + QStringLiteral(" : "));
        // The default of "1" keeps the period details when the parameter is not set; only an
        // explicit "0" narrows the block. The two captions just written are then hidden for the
        // templates the adjustment knows.
        if (!ancien &&
            TParametre::GetParamValueText(Annee, QStringLiteral("REPORT_DISPLAY_PERIOD_DETAILS_ON_SUMMARY_TERM_REPORT"), QStringLiteral("1")) ==
                QStringLiteral("0"))
            AdjustDisciplineHeaderLayout(Form, Template);
    } else if (Type == 2) {
        // Years before 2019/2020 take the six-sequence captions whatever the averaging method, and
        // the layout is left as designed.
        if (ancien || AlgoMoyenne == METHODE_MOYENNE_PAR_PERIODE) {
            for (int i = 1; i <= 6; ++i)
                SetLabelCaption(Form, QStringLiteral("LibMoy%1QRLabel").arg(i), s + QString::number(i) + QStringLiteral(" : "));
        } else if (AlgoMoyenne == METHODE_MOYENNE_TRIM) {
            for (int i = 1; i <= 3; ++i)
                SetLabelCaption(Form, QStringLiteral("LibMoy%1QRLabel").arg(i),
                                (l == QStringLiteral("EN") ? QStringLiteral("Term %1: ") : QStringLiteral("Trim. %1 : ")).arg(i));
            AdjustAnnualDisciplineLayout(Form, Template, AlgoMoyenne);
        } else if (AlgoMoyenne == METHODE_NOTE_ANN_COEF) {
            set("LibMoy1QRLabel", GetLibPoints(l));
            set("LibMoy2QRLabel", GetLibCoef(l));
            set("Moyenne1QRLabel", FormatNote(TotalPoints));
            set("Moyenne2QRLabel", Court(TotalCoef));
            AdjustAnnualDisciplineLayout(Form, Template, AlgoMoyenne);
        }
    }
}

void AdjustDisciplineHeaderLayout(TQuickRep* Form, const QString& Template)
{
    // W is the new width of the discipline block and L the left position of its total labels, both
    // in pixels and tied to the template's design.
    double W = 0, L = 0;
    if (Template == QStringLiteral("Golden") || Template == QStringLiteral("A4")) {
        W = 182;
        L = 159;
    } else if (Template == QStringLiteral("Standard")) {
        W = 110;
        L = 92;
    } else {
        return;  // no sizes for another family: the layout stays as it is
    }
    const double D = 38;
    TQRComponent* moyenne1 = C(Form, "QRShapeMoyenne1");
    TQRComponent* entete = C(Form, "QRShapeDisciplineHeader");
    // X is the shift to the left that leaves 8 pixels between the narrowed block and the
    // student-work block. With the header at 10, W at 182 and the first cell at 400, X is 200 and
    // the cell lands at 200, which is 10 + 182 + 8. It must be computed before the cells move; if
    // either component is missing there is no sideways shift.
    const double X = moyenne1 && entete ? moyenne1->LeftPx() - W - entete->LeftPx() - 8 : 0;
    if (entete) {
        entete->SetWidthPx(W);
        // The vertical line now starts under the header and loses the header's height, so its
        // lower end stays put if it used to start at the header's top.
        if (auto* vl = C(Form, "QRShapeDisciplineVL")) {
            vl->SetTopPx(entete->TopPx() + entete->HeightPx());
            vl->SetHeightPx(vl->HeightPx() - entete->HeightPx());
        }
    }
    Cacher(Form, {QStringLiteral("TitreDiscipline1QRLabel"), QStringLiteral("TitreDiscipline2QRLabel"), QStringLiteral("TitreDisciplineQRLabel")});
    Largeur(Form, CellulesDiscipline, W);
    Cacher(Form, {QStringLiteral("QRShapeDisciplineVL1"), QStringLiteral("QRShapeDisciplineVL2")});
    // Only the detail of the two periods goes; the total labels stay and are placed at L by the
    // next step.
    Cacher(Form, LabelsDePeriode(1) + LabelsDePeriode(2));
    GaucheTotaux(Form, L);
    Cacher(Form, {QStringLiteral("QRShapeTotalPoints"), QStringLiteral("QRShapeTotalCoef"), QStringLiteral("LibMoy1QRLabel"),
                  QStringLiteral("LibMoy2QRLabel"), QStringLiteral("Moyenne1QRLabel"), QStringLiteral("Moyenne2QRLabel")});
    if (auto* vl = C(Form, "QRShapeTravailEleveVL")) vl->SetHeightPx(vl->HeightPx() - (D + 1));
    // The remaining lines move up by D to take the room of the two cells hidden above. The shapes
    // are not in this list because they only move sideways, in the next call.
    Decaler(Form, {"QRLabelPoints", "TotalPointQRLabel", "QRLabelCoefficient", "TotalCoefQRLabel", "MoyenneQRLabel", "RangQRLabel",
                   "QRLabelSubjectsPassed"},
            0, -D);
    Decaler(Form, {"QRShapeMoyenne1", "QRShapeMoyenne2", "QRShapeTravailEleveVL", "QRShapeTravailHeader", "QRLabelPoints",
                   "QRLabelCoefficient", "TotalPointQRLabel", "TotalCoefQRLabel", "MoyenneQRLabel", "RangQRLabel", "QRLabelSubjectsPassed",
                   "QRLabelStudentWork"},
            -X, 0);
}

void AdjustAnnualDisciplineLayout(TQuickRep* Form, const QString& Template, const QString& AlgoMoyenne)
{
    // The sizes below fit the Golden layout only, so other templates are left untouched, as are
    // averaging methods other than the two tested next.
    if (Template != QStringLiteral("Golden")) return;
    const bool parTrimestre = AlgoMoyenne == METHODE_MOYENNE_TRIM;
    if (!parTrimestre && AlgoMoyenne != METHODE_NOTE_ANN_COEF) return;
    const double W = parTrimestre ? 315 : 186;
    const double L = parTrimestre ? 286 : 160;
    // Widths and total positions are applied before the first required component is checked, so
    // they remain in place even when the adjustment stops early.
    try {
        Largeur(Form, CellulesDiscipline, W);
        Largeur(Form, {"QRShapeDisciplineHeader"}, W);
        Largeur(Form, {"QRShapeDisciplineHeader1"}, W - 144);
        Largeur(Form, {"QRLabelDiscipline"}, W - 15);
        Gauche(Form, {"TitreDisciplineQRLabel"}, L);
        GaucheTotaux(Form, L);
        QStringList p456{QStringLiteral("QRShapeDisciplineVL4"), QStringLiteral("QRShapeDisciplineVL5"), QStringLiteral("QRShapeDisciplineVL6")};
        for (int p = 4; p <= 6; ++p) p456 << QStringLiteral("TitreDiscipline%1QRLabel").arg(p) << LabelsDePeriode(p);
        // Periods 4 to 6 must all be present, rule, title and labels alike. If one is missing,
        // control leaves for the catch below and the student-work block is not moved.
        CacherRequis(Form, p456);
        TQRComponent* eval1 = C(Form, "QRShapeEvaluation1");
        if (!eval1) throw TManquant{};
        // After the shift the first cell sits at W + 30 wherever it was before: 345 by term, 216
        // with points and coefficients.
        const double X = eval1->LeftPx() - W - 30;
        Decaler(Form, {"QRShapeEvaluation1", "QRShapeEvaluation2", "QRShapeTravailEleveVL", "QRShapeTravailHeader", "QRLabelStudentWork",
                       "LibMoy1QRLabel", "LibMoy2QRLabel", "Moyenne1QRLabel", "Moyenne2QRLabel", "MoyenneAnnuelleQRLabel",
                       "RangAnnuelQRLabel", "QRLabelSubjectsPassed"},
                -X, 0);
        // Closes the student-work block under its last cell and moves the annual lines under it.
        const auto fermer = [Form](const char* derniere) {
            TQRComponent* vl = C(Form, "QRShapeTravailEleveVL");
            TQRComponent* cellule = C(Form, derniere);
            if (!vl || !cellule) return;
            vl->SetHeightPx(cellule->TopPx());
            if (auto* m = C(Form, "MoyenneAnnuelleQRLabel")) {
                // The old top is kept so the rank and subjects lines move by the same amount as
                // the average and keep their spacing. If the average goes from 120 to 89, they
                // move by -31.
                const double avant = m->TopPx();
                m->SetTopPx(cellule->TopPx() + cellule->HeightPx() + 10);
                Decaler(Form, {"RangAnnuelQRLabel", "QRLabelSubjectsPassed"}, 0, m->TopPx() - avant);
            }
        };
        if (parTrimestre) {
            // These components stay visible in the term layout only, so they follow the common
            // shift here; the other branch hides them instead.
            Decaler(Form, {"QRLabelMoyenneSurVingt", "LibMoy3QRLabel", "Moyenne3QRLabel", "QRShapeEvaluation3", "QRShapeTravailHeader1"}, -X, 0);
            CacherRequis(Form, {QStringLiteral("QRShapeEvaluation4"), QStringLiteral("QRShapeEvaluation5"), QStringLiteral("QRShapeEvaluation6"),
                                QStringLiteral("LibMoy4QRLabel"), QStringLiteral("LibMoy5QRLabel"), QStringLiteral("LibMoy6QRLabel"),
                                QStringLiteral("Moyenne4QRLabel"), QStringLiteral("Moyenne5QRLabel"), QStringLiteral("Moyenne6QRLabel")});
            fermer("QRShapeEvaluation3");
            // Spreads the three term columns.
            const struct { const char* regle; double dx; int periode; } colonnes[] = {
                {"QRShapeDisciplineVL1", 7, 2}, {"QRShapeDisciplineVL2", 14, 3}, {"QRShapeDisciplineVL3", 21, 0}};
            // Each rule moves 7 pixels more than the one before, so rules at 100, 150 and 200 go
            // to 107, 164 and 221 and the gaps grow from 50 to 57. The title and labels to the
            // right of a rule are then set from its new position. Period 0 is the total column, so
            // this replaces the position L given earlier; the first term's column does not move.
            for (const auto& c : colonnes) {
                TQRComponent* regle = C(Form, c.regle);
                if (!regle) continue;
                regle->SetLeftPx(regle->LeftPx() + c.dx);
                const QString titre = c.periode ? QStringLiteral("TitreDiscipline%1QRLabel").arg(c.periode) : QStringLiteral("TitreDisciplineQRLabel");
                if (auto* t = FindReportComponent(Form, titre)) t->SetLeftPx(regle->LeftPx() + 2);
                for (const QString& n : LabelsDePeriode(c.periode))
                    if (auto* lab = FindReportComponent(Form, n)) lab->SetLeftPx(regle->LeftPx() + 7);
            }
        } else {
            CacherRequis(Form, {QStringLiteral("QRLabelMoyenneSurVingt"), QStringLiteral("QRShapeTravailHeader1"),
                                QStringLiteral("QRShapeEvaluation3"), QStringLiteral("QRShapeEvaluation4"), QStringLiteral("QRShapeEvaluation5"),
                                QStringLiteral("QRShapeEvaluation6"), QStringLiteral("LibMoy3QRLabel"), QStringLiteral("LibMoy4QRLabel"),
                                QStringLiteral("LibMoy5QRLabel"), QStringLiteral("LibMoy6QRLabel"), QStringLiteral("Moyenne3QRLabel"),
                                QStringLiteral("Moyenne4QRLabel"), QStringLiteral("Moyenne5QRLabel"), QStringLiteral("Moyenne6QRLabel")});
            Decaler(Form, {"QRShapeEvaluation1", "QRShapeEvaluation2"}, 0, -19);
            Decaler(Form, {"Moyenne1QRLabel", "Moyenne2QRLabel", "LibMoy1QRLabel", "LibMoy2QRLabel"}, 0, -18);
            // This must follow the upward moves, since it reads the position of the second cell to
            // place the annual lines under it.
            fermer("QRShapeEvaluation2");
            QStringList p123{QStringLiteral("QRShapeDisciplineVL1"), QStringLiteral("QRShapeDisciplineVL2"), QStringLiteral("QRShapeDisciplineVL3")};
            for (int p = 1; p <= 3; ++p) p123 << QStringLiteral("TitreDiscipline%1QRLabel").arg(p) << LabelsDePeriode(p);
            // With periods 1 to 3 hidden as well, only the total column remains in the narrow
            // 186-pixel block. Being the last step, a component missing here leaves all the
            // earlier moves in effect.
            CacherRequis(Form, p123);
        }
    } catch (const TManquant&) {
        // A layout without the six period columns: the adjustment stops where the layout ends.
    }
}

QString MasqueCoefficient()
{
    // Up to 14 decimals, none when there are none: the shortest form of a coefficient as stored.
    return QStringLiteral("0.##############");
}
