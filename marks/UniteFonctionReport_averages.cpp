// General averages and ranked flags of a student for a sequence, a term or the year, for one
// student or a whole class, and their refresh after marks of a sequence changed.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "CheminsMenu.h"
#include "LoginState.h"
#include "ReglesParametres.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"
#include "VerrouLignes.h"

#include <cmath>
#include <tuple>
#include <utility>

using MarksSql::Exec;

namespace {

const QString MIN_SESSION_KEY = QStringLiteral("REPORT_MIN_SESSION_TO_BE_CLASSIFIED");
const QString TERM_METHOD_KEY = QStringLiteral("REPORT_TERM_AVERAGE_COMPUTE_METHOD");
const QString ANNUAL_METHOD_KEY = QStringLiteral("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD");

// Totals over the subject rows (note, coefficient, dispense, valide) of one student and period.
struct TCumul {
    double coefficients = 0;  // valid subjects that count
    double points = 0;        // their mark x coefficient
    double dispenses = 0;     // coefficients of the valid subjects the student is dispensed from
    int lignes = 0;
    int invalides = 0;        // subjects that do not count for the class

    explicit TCumul(TDataSet& d)
    {
        for (d.First(); !d.Eof(); d.Next()) {
            ++lignes;
            const double coefficient = d.FieldByName(QStringLiteral("coefficient")).AsFloat();
            if (d.FieldByName(QStringLiteral("valide")).AsString() != QLatin1String("1")) {
                ++invalides;
            } else if (d.FieldByName(QStringLiteral("dispense")).AsString() == QLatin1String("1")) {
                dispenses += coefficient;
            } else {
                coefficients += coefficient;
                points += d.FieldByName(QStringLiteral("note")).AsFloat() * coefficient;
            }
        }
    }
    // The student is left out by the class's minimum coefficient of dispensed subjects.
    bool TropDeDispenses(double minCoefficient) const { return minCoefficient > 0 && dispenses >= minCoefficient; }
    double Moyenne() const { return coefficients > 0 ? points / coefficients : 0; }
};

QString Table(const QString& annee, const char* table) { return YearTable(annee, QString::fromLatin1(table)); }

// Inserts the average of the period, or updates the row the student already has.
void Stocker(const QString& annee, int type, const QString& matricule, int periode, double moyenne)
{
    const QString classe = MarksSql::Flag(moyenne >= 0);
    MarksSql::Params p{{QStringLiteral("eleve"), matricule},
                       {QStringLiteral("periode"), QString::number(periode)},
                       {QStringLiteral("moyenne"), moyenne},
                       {QStringLiteral("classe"), classe}};
    const QString update = QStringLiteral(" ON DUPLICATE KEY UPDATE moyenne = VALUES(moyenne), classe = VALUES(classe)");
    if (type == MOYENNE_SEQUENTIELLE)
        Exec(QStringLiteral("INSERT INTO %1 (eleve, `sequence`, moyenne, classe) VALUES (:eleve, :periode, :moyenne, :classe)")
                     .arg(Table(annee, "moyenne_seq")) + update, p);
    else if (type == MOYENNE_TRIMESTRIELLE)
        Exec(QStringLiteral("INSERT INTO %1 (eleve, trimestre, moyenne, classe) VALUES (:eleve, :periode, :moyenne, :classe)")
                     .arg(Table(annee, "moyenne_trim")) + update, p);
    else
        Exec(QStringLiteral("INSERT INTO %1 (eleve, moyenne, classe) VALUES (:eleve, :moyenne, :classe)")
                     .arg(Table(annee, "moyenne_an")) + update, p);
}

// What the message says of a student whose average of the kind (and method, for a term or the
// year) cannot be made yet: the text before and after his matricule.
std::pair<QString, QString> NonCalculee(int type, const QString& methode)
{
    const QString notes = QStringLiteral("Toutes les notes séquentielles de l'élève ayant pour matricule ");
    const QString moyennes = QStringLiteral("Les moyennes séquentielles de l'élève ayant pour matricule ");
    const QString fin = QStringLiteral(" n'ont pas encore été calculées");
    const QString finLarge = QStringLiteral("  n'ont pas encore été calculées");
    if (type == MOYENNE_SEQUENTIELLE) return {QStringLiteral("Les notes séquentielles de l'élève ayant pour matricule "), fin};
    if (type == MOYENNE_TRIMESTRIELLE)
        return methode == METHODE_NOTE_TRIM_COEF ? std::pair{notes, QStringLiteral(" pour le compte de ce trimestre n'ont pas encore été calculées")}
                                                 : std::pair{moyennes, fin};
    if (methode == METHODE_NOTE_ANN_COEF) return {notes, finLarge};
    if (methode == METHODE_MOYENNE_TRIM) return {QStringLiteral("Toutes les moyennes trimestrielles de l'élève ayant pour matricule "), fin};
    return {moyennes, finLarge};
}
// The ranked periods a student needs for his annual average: the key counts sequences; a term
// holds two.
int MinimumAnnuel(const QString& methode, int nbMinSessions)
{
    return methode == METHODE_MOYENNE_TRIM ? (nbMinSessions + 1) / 2 : nbMinSessions;
}

QString NonCalculee(int type, const QString& methode, const QString& matricule)
{
    const auto [debut, fin] = NonCalculee(type, methode);
    return debut + matricule + fin;
}

double MoyenneSequence(const QString& annee, const QString& classe, const QString& matricule, int sequence,
                       double minCoefficient, QString& message)
{
    TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT NS.note, CM.coefficient, NS.dispense, NS.valide FROM %1 NS "
                                               "INNER JOIN %2 CM ON CM.matiere = NS.matiere")
                                    .arg(Table(annee, "notes_sequentielles"), Table(annee, "classe_matiere")),
                                QStringLiteral("WHERE CM.classe = :classe AND NS.eleve = :eleve AND NS.`sequence` = :sequence")},
                               {{QStringLiteral("classe"), classe},
                                {QStringLiteral("eleve"), matricule},
                                {QStringLiteral("sequence"), QString::number(sequence)}});
    if (d.IsEmpty()) {
        message = NonCalculee(MOYENNE_SEQUENTIELLE, QString(), matricule);
        return NAN;
    }
    const TCumul c(d);
    if (c.invalides == c.lignes) return -1;
    if (c.TropDeDispenses(minCoefficient) &&
        !BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_SEQUENTIEL, QString::number(sequence)))
        return -1;
    return c.Moyenne();
}

// The sum, count and ranked count of the student's averages of the periods in the list.
struct TPeriodes {
    int nb = 0;
    int classees = 0;
    double total = 0;
    double a = NAN, b = NAN;  // the ranked averages, first two (for a term)
};

TPeriodes LirePeriodes(const QString& annee, const char* table, const char* colonne, const QString& classe,
                       const QString& matricule, const QStringList& periodes)
{
    QStringList quoted;
    for (const QString& p : periodes) quoted << QuotedStr(p);
    TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT M.moyenne, M.classe FROM %1 M INNER JOIN %2 E ON E.mat = M.eleve")
                                    .arg(Table(annee, table), Table(annee, "eleve")),
                                QStringLiteral("WHERE M.eleve = :eleve AND E.idclasse = :classe AND M.`%1` IN (%2)")
                                    .arg(QString::fromLatin1(colonne), quoted.join(QLatin1Char(',')))},
                               {{QStringLiteral("eleve"), matricule}, {QStringLiteral("classe"), classe}});
    TPeriodes r;
    for (d.First(); !d.Eof(); d.Next()) {
        ++r.nb;
        if (d.FieldByName(QStringLiteral("classe")).AsString() != QLatin1String("1")) continue;
        const double m = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
        (r.classees == 0 ? r.a : r.b) = m;
        ++r.classees;
        r.total += m;
    }
    return r;
}

double MoyenneTrimestre(const QString& annee, const QString& classe, const QString& matricule, const QString& methode,
                        int trimestre, double minCoefficient, QString& message)
{
    if (methode == METHODE_NOTE_TRIM_COEF) {
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
        TClientDataSet& d =
            q.Open({SelectNotesTrimestrielles(annee, QString::number(trimestre - 1), classe, QString(), QString(), matricule)});
        if (d.IsEmpty()) {
            message = NonCalculee(MOYENNE_TRIMESTRIELLE, methode, matricule);
            return NAN;
        }
        const TCumul c(d);
        return c.TropDeDispenses(minCoefficient) ? -1 : c.Moyenne();
    }
    const TPeriodes p = LirePeriodes(annee, "moyenne_seq", "sequence", classe, matricule,
                                     {MarksSql::FirstSequence(trimestre), MarksSql::SecondSequence(trimestre)});
    if (p.nb != 2) {
        message = NonCalculee(MOYENNE_TRIMESTRIELLE, methode, matricule);
        return NAN;
    }
    if (p.classees == 0) return -1;
    return p.classees == 1 ? p.a : (p.a + p.b) / 2;
}

double MoyenneAnnee(const QString& annee, const QString& classe, const QString& matricule, const QString& methode,
                    int nbMinSessions, double minCoefficient, QString& message)
{
    if (methode == METHODE_NOTE_ANN_COEF) {
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT note, coefficient, dispense, valide FROM %1 WHERE eleve = :eleve")
                                        .arg(Table(annee, "notes_annuelles"))},
                                   {{QStringLiteral("eleve"), matricule}});
        if (d.IsEmpty()) {
            message = NonCalculee(MOYENNE_ANNUELLE, methode, matricule);
            return NAN;
        }
        const TCumul c(d);
        if (c.TropDeDispenses(minCoefficient) && !BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_ANNUEL, QStringLiteral("7")))
            return -1;
        return c.Moyenne();
    }
    TPeriodes p;
    const int minimum = MinimumAnnuel(methode, nbMinSessions);
    if (methode == METHODE_MOYENNE_TRIM) {
        p = LirePeriodes(annee, "moyenne_trim", "trimestre", classe, matricule, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        if (p.nb != 3) {
            message = NonCalculee(MOYENNE_ANNUELLE, methode, matricule);
            return NAN;
        }
    } else {
        p = LirePeriodes(annee, "moyenne_seq", "sequence", classe, matricule,
                         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                          QStringLiteral("6")});
        if (p.nb != 6) {
            message = NonCalculee(MOYENNE_ANNUELLE, methode, matricule);
            return NAN;
        }
    }
    if (p.classees >= minimum || BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_ANNUEL, QStringLiteral("7")))
        return p.classees > 0 ? p.total / p.classees : 0;
    return -1;
}

// True when a student of the class in good standing already has an average of the period.
bool MoyennesExistent(const QString& annee, int type, const QString& classe, const QString& periode)
{
    QString table = QStringLiteral("moyenne_an"), condition;
    if (type == MOYENNE_SEQUENTIELLE) {
        table = QStringLiteral("moyenne_seq");
        condition = QStringLiteral(" AND M.`sequence` = :periode");
    } else if (type == MOYENNE_TRIMESTRIELLE) {
        table = QStringLiteral("moyenne_trim");
        condition = QStringLiteral(" AND M.trimestre = :periode");
    }
    TEntityQuery q(QStringLiteral("providerdonneeUpdateMoyenneStudentsInClass"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT M.eleve FROM %1 M INNER JOIN %2 E ON E.mat = M.eleve")
                                    .arg(YearTable(annee, table), Table(annee, "eleve")),
                                QStringLiteral("WHERE E.idclasse = :classe AND E.en_regle = '1' AND E.exclu = '0'") + condition +
                                    QStringLiteral(" LIMIT 1")},
                               {{QStringLiteral("classe"), classe}, {QStringLiteral("periode"), periode}});
    return !d.IsEmpty();
}

} // namespace

int NbMinSessions(const QString& annee)
{
    // The parameter's own rule: a minimum its write would refuse (kept from before the rule, or
    // written by another program) ranks nobody, or everybody, without a word; it stops the
    // computation, naming what is asked and where to mend it.
    return LireParametreRegle(annee, MIN_SESSION_KEY, QStringLiteral("E"), QStringLiteral("4")).toInt();
}

void GetMethodeCalculMoyenne(const QString& Annee, const QString& NomParametre, QString& Methode)
{
    if (Annee.mid(0, 4).toInt() + Annee.mid(5, 4).toInt() < 4039) {
        Methode = METHODE_MOYENNE_PAR_PERIODE;
        return;
    }
    // The parameter of the login's school year, read without its surrounding blanks. A value the
    // key does not offer stops the computation: no average is made by another method.
    Methode = LireMethodeMoyenne(Session().Annee, NomParametre);
}

QString LireMethodeMoyenne(const QString& Annee, const QString& NomParametre)
{
    const QStringList valides = NomParametre == TERM_METHOD_KEY
        ? QStringList{METHODE_MOYENNE_PAR_PERIODE, METHODE_NOTE_TRIM_COEF}
        : QStringList{METHODE_MOYENNE_PAR_PERIODE, METHODE_MOYENNE_TRIM, METHODE_NOTE_ANN_COEF};
    return LireParametreRegle(Annee, NomParametre, QStringLiteral("LOV"), METHODE_MOYENNE_PAR_PERIODE, valides);
}

QStringList SequencesDeLaPeriode(int TypeMoyenne, int Periode)
{
    if (TypeMoyenne == MOYENNE_SEQUENTIELLE) return {QString::number(Periode)};
    if (TypeMoyenne == MOYENNE_TRIMESTRIELLE) return {MarksSql::FirstSequence(Periode), MarksSql::SecondSequence(Periode)};
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
}

double MinCoefficientClasse(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("providerdonneeMinCoefficient"), true);
    return MarksSql::FirstFloatOrZero(q.Open({QStringLiteral("SELECT min_coefficient FROM classe WHERE code = :classe")},
                                             {{QStringLiteral("classe"), CodeClasse}}),
                                      QStringLiteral("min_coefficient"));
}

bool CalculMoyenneEleve(const QString& Annee, const QString& CodeClasse, const QString& Matricule, const QString& Methode,
                        int TypeMoyenne, int Periode, int NbMinSessions, double MinCoefficient, QString& Message)
{
    Message.clear();
    double moyenne = NAN;
    if (TypeMoyenne == MOYENNE_SEQUENTIELLE)
        moyenne = MoyenneSequence(Annee, CodeClasse, Matricule, Periode, MinCoefficient, Message);
    else if (TypeMoyenne == MOYENNE_TRIMESTRIELLE)
        moyenne = MoyenneTrimestre(Annee, CodeClasse, Matricule, Methode, Periode, MinCoefficient, Message);
    else
        moyenne = MoyenneAnnee(Annee, CodeClasse, Matricule, Methode, NbMinSessions, MinCoefficient, Message);
    if (std::isnan(moyenne)) return false;
    Stocker(Annee, TypeMoyenne, Matricule, Periode, moyenne);
    Message.clear();
    return true;
}

namespace {

bool ParNotes(int type, const QString& methode)
{
    return type == MOYENNE_SEQUENTIELLE || (type == MOYENNE_TRIMESTRIELLE && methode == METHODE_NOTE_TRIM_COEF) ||
           (type == MOYENNE_ANNUELLE && methode == METHODE_NOTE_ANN_COEF);
}

// The statements of a class computation (one or several classes at once): the check that lists the
// students whose average cannot be made yet, and the write that computes the others' averages on
// the server and stores them. Each student's average is made as CalculMoyenneEleve makes it: the
// same sums over the same rows, added up in the same order (subjects, then periods, in key order).
struct TCalculClasse {
    QString eleves;          // condition on E (eleve): the students of the computation
    QString manque;          // condition on E: his average cannot be made yet
    QString debut, fin;      // what the message says of such a student, before and after his matricule
    QString ecriture;        // the write
    QString lues;            // for an average made of stored averages: a locking read of those rows
};


// classes: the codes; inClasses: their bound markers.
TCalculClasse CalculClasse(const QString& annee, const QStringList& classes, const QString& inClasses, int type, const QString& methode,
                           int periode, bool enRegle, int minimum)
{
    auto t = [&](const char* table) { return Table(annee, table); };
    TCalculClasse c;
    c.eleves = QStringLiteral("E.idclasse IN (%1) AND E.exclu = '0'").arg(inClasses) +
               (enRegle ? QStringLiteral(" AND E.en_regle = '1'") : QString());
    // The derogations and the class's minimum as the one-student computation reads them: on the
    // school-year connection.
    auto derogationDe = [](const QString& eleve) {
        return QStringLiteral("EXISTS(SELECT 1 FROM derogation D WHERE D.eleve = %1.mat AND D.session = :session AND D.type = :type)").arg(eleve);
    };
    const QString derogation = derogationDe(QStringLiteral("E"));
    QString source, valeur;
    if (ParNotes(type, methode)) {
        // Subject rows V (note, coefficient, dispense, valide) of each student: the valid ones count,
        // those he is dispensed from add their coefficient to his dispensed total.
        QString lignes, coefficient = QStringLiteral("V.coefficient");
        bool courantes = false;  // running sums
        if (type == MOYENNE_SEQUENTIELLE) {
            lignes = QStringLiteral("(%1 V INNER JOIN %2 CM ON CM.matiere = V.matiere) "
                                    "ON V.eleve = E.mat AND V.`sequence` = :periode AND CM.classe = E.idclasse")
                         .arg(t("notes_sequentielles"), t("classe_matiere"));
            coefficient = QStringLiteral("CM.coefficient");
            valeur = QStringLiteral("CASE WHEN X.invalides = X.lignes THEN -1 WHEN %1 AND NOT X.derogation THEN -1 ELSE %2 END");
            // A subquery of one row per student rather than NOT EXISTS, which the server turns into a
            // read of every student of the school.
            c.manque = QStringLiteral("(SELECT 1 FROM %1 V INNER JOIN %2 CM ON CM.matiere = V.matiere "
                                      "WHERE V.eleve = E.mat AND V.`sequence` = :periode AND CM.classe = E.idclasse LIMIT 1) IS NULL")
                           .arg(t("notes_sequentielles"), t("classe_matiere"));
        } else if (type == MOYENNE_TRIMESTRIELLE) {
            const QString trimestre = QString::number(periode - 1);
            const QString notes = MethodeNoteTrimestrielle(annee);
            const QString select =
                SelectNotesTrimestriellesSelon(notes, annee, trimestre, classes.size() == 1 ? classes[0] : QString(), QString(), QString());
            lignes = QStringLiteral("(%1) V ON V.eleve = E.mat").arg(select);
            courantes = notes != METHODE_NOTE_TRIM_SEQUENCES;
            valeur = QStringLiteral("IF(%1, -1, %2)");
            c.manque = QStringLiteral("NOT ") + ExistentNotesTrimestrielles(annee, trimestre, notes, QStringLiteral("E.mat"));
        } else {
            lignes = QStringLiteral("%1 V ON V.eleve = E.mat").arg(t("notes_annuelles"));
            valeur = QStringLiteral("IF(%1 AND NOT X.derogation, -1, %2)");
            c.manque = QStringLiteral("(SELECT 1 FROM %1 V WHERE V.eleve = E.mat LIMIT 1) IS NULL").arg(t("notes_annuelles"));
        }
        valeur = valeur.arg(QStringLiteral("X.minimum > 0 AND X.dispenses >= X.minimum"),
                            QStringLiteral("IF(X.coefficients > 0, X.points / X.coefficients, 0)"));
        // The sums run over each student's subjects in order, as the one-student computation adds
        // them: a different order can change the last bit, enough to tip a rounding or split a
        // tie. The rows reach the sums in the order the join makes them: the student leads, his
        // sequence marks (the first ones of his annual or term marks) come by their key (student,
        // subject), so in subject order. Grouped term marks are stored apart as they are made and
        // read in no set order: there, running sums in subject order, kept on the last subject.
        const QString retenue = QStringLiteral("V.valide <=> '1' AND NOT (V.dispense <=> '1')");
        const QString sur = courantes ? QStringLiteral(" OVER c") : QString();
        QString sommes = QStringLiteral("SUM(IF(V.valide <=> '1', 0, 1))%5 AS invalides, "
                                        "COALESCE(SUM(IF(V.valide <=> '1' AND V.dispense <=> '1', %1, NULL))%5, 0) AS dispenses, "
                                        "COALESCE(SUM(IF(%2, %1, NULL))%5, 0) AS coefficients, "
                                        "COALESCE(SUM(IF(%2, V.note * %1, NULL))%5, 0) AS points FROM %3 E %4 WHERE ")
                             .arg(coefficient, retenue, t("eleve"),
                                  (courantes ? QStringLiteral("INNER JOIN ") : QStringLiteral("STRAIGHT_JOIN ")) + lignes, sur) +
                         c.eleves;
        if (courantes)
            sommes = QStringLiteral("SELECT * FROM (SELECT E.mat, E.idclasse, COUNT(*) OVER (PARTITION BY E.mat) AS lignes, "
                                    "ROW_NUMBER() OVER (PARTITION BY E.mat ORDER BY V.matiere) AS rang, ") +
                     sommes +
                     QStringLiteral(" WINDOW c AS (PARTITION BY E.mat ORDER BY V.matiere ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) W "
                                    "WHERE W.rang = W.lignes");
        else
            sommes = QStringLiteral("SELECT E.mat, E.idclasse, COUNT(*) AS lignes, ") + sommes + QStringLiteral(" GROUP BY E.mat, E.idclasse");
        source = QStringLiteral("SELECT S.*, COALESCE((SELECT min_coefficient FROM classe WHERE code = S.idclasse LIMIT 1), 0) AS minimum, "
                                "%1 AS derogation FROM (%2) S")
                     .arg(derogationDe(QStringLiteral("S")), sommes);
    } else {
        // Period averages M (moyenne, classe) of each student: the ranked ones count; he needs all
        // the periods.
        QString table, colonne, periodes;
        int nb = 0;
        if (type == MOYENNE_TRIMESTRIELLE) {
            table = t("moyenne_seq"), colonne = QStringLiteral("`sequence`"), periodes = QStringLiteral(":s1, :s2"), nb = 2;
            valeur = QStringLiteral("IF(X.classees = 0, -1, X.total / X.classees)");
        } else {
            if (methode == METHODE_MOYENNE_TRIM) {
                table = t("moyenne_trim"), colonne = QStringLiteral("trimestre"), periodes = QStringLiteral("'1', '2', '3'"), nb = 3;
            } else {
                table = t("moyenne_seq"), colonne = QStringLiteral("`sequence`"), periodes = QStringLiteral("'1', '2', '3', '4', '5', '6'"), nb = 6;
            }
            valeur = QStringLiteral("IF(X.classees >= %1 OR X.derogation, IF(X.classees > 0, X.total / X.classees, 0), -1)").arg(minimum);
        }
        source = QStringLiteral("SELECT E.mat, COUNT(IF(M.classe = '1', 1, NULL)) AS classees, "
                                "COALESCE(SUM(IF(M.classe = '1', M.moyenne, NULL)), 0) AS total, %1 AS derogation "
                                "FROM %2 E INNER JOIN %3 M ON M.eleve = E.mat AND M.%4 IN (%5) WHERE %6 GROUP BY E.mat HAVING COUNT(*) = %7")
                     .arg(type == MOYENNE_TRIMESTRIELLE ? QStringLiteral("0") : derogation, t("eleve"), table, colonne, periodes, c.eleves)
                     .arg(nb);
        c.manque = QStringLiteral("(SELECT COUNT(*) FROM %1 M WHERE M.eleve = E.mat AND M.%2 IN (%3)) <> %4").arg(table, colonne, periodes).arg(nb);
        c.lues = QStringLiteral("SELECT COUNT(*) AS n FROM %1 E INNER JOIN %2 M ON M.eleve = E.mat AND M.%3 IN (%4) WHERE %5 LOCK IN SHARE MODE")
                     .arg(t("eleve"), table, colonne, periodes, c.eleves);
    }
    std::tie(c.debut, c.fin) = NonCalculee(type, methode);
    const QString colonnes = type == MOYENNE_SEQUENTIELLE
        ? QStringLiteral("%1 (eleve, `sequence`, moyenne, classe) SELECT Y.mat, :periode, ").arg(t("moyenne_seq"))
        : type == MOYENNE_TRIMESTRIELLE ? QStringLiteral("%1 (eleve, trimestre, moyenne, classe) SELECT Y.mat, :periode, ").arg(t("moyenne_trim"))
                                        : QStringLiteral("%1 (eleve, moyenne, classe) SELECT Y.mat, ").arg(t("moyenne_an"));
    c.ecriture = QStringLiteral("INSERT INTO ") + colonnes +
                 QStringLiteral("Y.m, IF(Y.m >= 0, '1', '0') FROM (SELECT X.mat, %1 AS m FROM (%2) X) Y "
                                "ON DUPLICATE KEY UPDATE moyenne = VALUES(moyenne), classe = VALUES(classe)")
                     .arg(valeur, source);
    return c;
}

} // namespace

bool CalculMoyenneAllStudentsInClasse(const QString& Annee, int TypeMoyenne, int Periode, const QString& CodeClasse,
                                      bool EnRegleUniquement, QString& Message, const TProgressionCalcul& Progression,
                                      int* NombreEleves)
{
    return CalculMoyenneAllStudentsInClasses(Annee, TypeMoyenne, Periode, QStringList{CodeClasse}, EnRegleUniquement, Message,
                                             Progression, NombreEleves);
}

bool CalculMoyenneAllStudentsInClasses(const QString& Annee, int TypeMoyenne, int Periode, const QStringList& CodesClasses,
                                       bool EnRegleUniquement, QString& Message, const TProgressionCalcul& Progression,
                                       int* NombreEleves)
{
    if (Annee.isEmpty()) throw Exception(QStringLiteral("Vous devez passer l'année scolaire."));
    Message.clear();
    if (NombreEleves) *NombreEleves = 0;
    if (CodesClasses.isEmpty()) return true;
    try {
        QString methode;
        int minimum = 0;
        if (TypeMoyenne == MOYENNE_TRIMESTRIELLE) {
            GetMethodeCalculMoyenne(Annee, TERM_METHOD_KEY, methode);
        } else if (TypeMoyenne == MOYENNE_ANNUELLE) {
            const int nbMin = NbMinSessions(Annee);
            GetMethodeCalculMoyenne(Annee, ANNUAL_METHOD_KEY, methode);
            minimum = MinimumAnnuel(methode, nbMin);
            Periode = -1;
        }
        MarksSql::Params params;
        const QString inClasses = InListe(CodesClasses, params, QStringLiteral("k"));
        if (TypeMoyenne == MOYENNE_SEQUENTIELLE) {
            params.insert(QStringLiteral("session"), QString::number(Periode));
            params.insert(QStringLiteral("type"), DEROGATION_CLASSEMENT_SEQUENTIEL);
        } else {
            params.insert(QStringLiteral("session"), QStringLiteral("7"));
            params.insert(QStringLiteral("type"), DEROGATION_CLASSEMENT_ANNUEL);
            if (TypeMoyenne == MOYENNE_TRIMESTRIELLE) {
                params.insert(QStringLiteral("s1"), MarksSql::FirstSequence(Periode));
                params.insert(QStringLiteral("s2"), MarksSql::SecondSequence(Periode));
            }
        }
        if (TypeMoyenne != MOYENNE_ANNUELLE) params.insert(QStringLiteral("periode"), QString::number(Periode));
        const TCalculClasse calcul = CalculClasse(Annee, CodesClasses, inClasses, TypeMoyenne, methode, Periode, EnRegleUniquement, minimum);

        // The students of the computation, counted as they are locked (on a node of a cluster,
        // with their guard rows: a student deleted meanwhile, here or on another node, keeps no
        // average), then the write, which computes the average of every student whose average can
        // be made; only when it made fewer than there are students, those left out, in matricule
        // order, for the message.
        // First the set-ups of the classes in the sequences the period rests on, in share mode: a
        // save of their marks, the deletion of an assignment and a computation of sequence marks
        // (which lock them exclusively) wait for this computation, or it for them, and it then
        // reads what they committed. On a node of a cluster their guard rows, which those writes,
        // and the computations of the other periods of these sequences, write too.
        VerrouillerConfigurationsClasses(SequencesDeLaPeriode(TypeMoyenne, Periode), CodesClasses, false, Annee);
        const int total = VerrouillerElevesSelectionnes(Annee, calcul.eleves, params);
        // An average of stored averages: those rows locked in share mode, so that a computation of
        // them under way is waited for, and none changes them before this one ends.
        if (total > 0 && !calcul.lues.isEmpty()) {
            TEntityQuery l(QStringLiteral("providerdonneeMoyennesLues"), true);
            l.Open({calcul.lues}, params);
        }
        const qint64 faites = total > 0 ? MarksSql::InsertSelect(calcul.ecriture, params) : 0;
        QStringList echecs;
        if (faites < total) {
            TEntityQuery m(QStringLiteral("providerdonneeCalculMoyenneAllStudentsInClasse"), true);
            TClientDataSet& d = m.Open({QStringLiteral("SELECT E.mat, P.nom, P.pnom FROM %1 E LEFT JOIN %2 P ON P.mat = E.mat "
                                                       "WHERE %3 AND %4 ORDER BY E.mat")
                                            .arg(Table(Annee, "eleve"), Table(Annee, "personne"), calcul.eleves, calcul.manque)},
                                       params);
            for (d.First(); !d.Eof(); d.Next()) {
                const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
                echecs << mat + QStringLiteral("-- ") + d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') +
                              d.FieldByName(QStringLiteral("pnom")).AsString() + calcul.debut + mat + calcul.fin;
            }
        }
        if (NombreEleves) *NombreEleves = total;
        if (Progression)
            for (int i = 1; i <= total; ++i) Progression(i, total);
        Message = echecs.join(QStringLiteral("\r\n"));
        return Message.isEmpty();
    } catch (const std::exception& e) {
        Relancer(e);
    }
}

void UpdateMoyenneStudentsInClass(const QString& Annee, const QString& CodeClasse, const QString& Matricule,
                                  const QString& Sequence, bool EnRegleUniquement)
{
    if (Annee.isEmpty()) {
        TQDataModule->RollbackTransaction();
        throw Exception(QStringLiteral("Vous devez passer l'année scolaire."));
    }
    try {
        if (!MoyennesExistent(Annee, MOYENNE_SEQUENTIELLE, CodeClasse, Sequence)) return;
        const double minCoefficient = MinCoefficientClasse(CodeClasse);
        QString ignore;
        const int sequence = Sequence.toInt();
        if (!Matricule.isEmpty())
            CalculMoyenneEleve(Annee, CodeClasse, Matricule, QString(), MOYENNE_SEQUENTIELLE, sequence, -1, minCoefficient, ignore);
        else
            CalculMoyenneAllStudentsInClasse(Annee, MOYENNE_SEQUENTIELLE, sequence, CodeClasse, EnRegleUniquement, ignore);

        const int trimestre = sequence >= 1 && sequence <= 6 ? (sequence + 1) / 2 : 0;
        if (trimestre > 0 && MoyennesExistent(Annee, MOYENNE_TRIMESTRIELLE, CodeClasse, QString::number(trimestre))) {
            if (!Matricule.isEmpty()) {
                QString methode;
                GetMethodeCalculMoyenne(Annee, TERM_METHOD_KEY, methode);
                CalculMoyenneEleve(Annee, CodeClasse, Matricule, methode, MOYENNE_TRIMESTRIELLE, trimestre, -1, minCoefficient, ignore);
            } else {
                CalculMoyenneAllStudentsInClasse(Annee, MOYENNE_TRIMESTRIELLE, trimestre, CodeClasse, EnRegleUniquement, ignore);
            }
        }
        if (MoyennesExistent(Annee, MOYENNE_ANNUELLE, CodeClasse, QString())) {
            if (!Matricule.isEmpty()) {
                QString methode;
                GetMethodeCalculMoyenne(Annee, ANNUAL_METHOD_KEY, methode);
                CalculMoyenneEleve(Annee, CodeClasse, Matricule, methode, MOYENNE_ANNUELLE, -1, NbMinSessions(Annee),
                                   minCoefficient, ignore);
            } else {
                CalculMoyenneAllStudentsInClasse(Annee, MOYENNE_ANNUELLE, -1, CodeClasse, EnRegleUniquement, ignore);
            }
        }
    } catch (const std::exception& e) {
        Relancer(e);
    }
}
