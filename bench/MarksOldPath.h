/*
 * Marks go through the database in stages: entered marks are summed by weight into one mark per
 * student, subject and sequence, and those marks, or the averages already stored for shorter
 * periods, give the averages of a sequence, a term or the year. A stage reads what an earlier one
 * wrote, so sequence marks come first, then sequence, term and annual averages. The averaging
 * functions hand back a double: NAN when the input is not there yet, -1 for a student who is not
 * ranked, else the average. The marks computation opens its own transaction; the averages leave
 * that to their caller.
 */
#pragma once
// The computation of sequence marks and averages of a class as it was before it became set-based:
// one or two statements per student; and the weight correction of a marks-entry grid's save as it
// was before it read the grid's marks once. Kept here only to compare stored rows and to time the
// program's paths against them; the program never runs them.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"
#include "UniteFonctionReport_notes.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitParametres.h"

#include <QSet>
#include <cmath>

namespace MarksOldPath {

using MarksSql::Exec;
using MarksSql::Flag;

// Inline, so the rest of MarksOldPath uses these names without a qualifier.
inline namespace seq {

// Per student (or per subject) of one set-up: the weight of the counted marks and their points
// (sum of mark x weight). A mark counts when it is at least 0 and its weight above 0.
inline const QString SOMMES_NOTES = QStringLiteral(
    "SUM(IF(N.note >= 0 AND N.proportion > 0, N.proportion, NULL)) AS somme_proportion, "
    "SUM(IF(N.note >= 0 AND N.proportion > 0, N.note * N.proportion, NULL)) AS points");
// C.classe must equal both the student's present class and the class asked for, so marks entered
// under another class's set-up are left out: a student moved from A to B keeps no mark of A in
// either class's sums. The text ends inside its WHERE, so what follows it must begin with AND.
inline const QString FROM_NOTES = QStringLiteral(
    "FROM note N INNER JOIN eleve E ON E.mat = N.eleve "
    "INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
    "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
    "WHERE C.classe = E.idclasse AND C.classe = :classe AND C.`sequence` = :sequence");

// The sums of the class's marks in the sequence per student (not excluded) for one subject.
inline TClientDataSet& OpenSommesParEleve(TEntityQuery& q, const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere)
{
    // The inner joins leave out a student who has no mark row at all in the subject, so nothing is
    // stored for him. One whose rows are all below 0 or without weight still gives a row, with
    // both sums NULL.
    return q.Open({QStringLiteral("SELECT E.mat, ") + SOMMES_NOTES, FROM_NOTES,
                   QStringLiteral("AND C.matiere = :matiere AND E.exclu = '0' GROUP BY E.mat")},
                  {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("matiere"), CodeMatiere}});
}

// The sums of one student's marks in the sequence per subject.
inline TClientDataSet& OpenSommesParMatiere(TEntityQuery& q, const QString& Sequence, const QString& CodeClasse, const QString& Matricule)
{
    return q.Open({QStringLiteral("SELECT C.matiere, ") + SOMMES_NOTES, FROM_NOTES, QStringLiteral("AND E.mat = :eleve GROUP BY C.matiere")},
                  {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("eleve"), Matricule}});
}

// NoteOf gives one of two forms: "1" with -1, or "0" with the weighted mean. The -1 must never
// enter an average, which is why TCumul tests dispense before it reads the mark.
struct TNoteSequence {
    QString dispense;  // "1" no counted mark
    double note;       // -1 when dispensed
};

// The sequence mark of a row read with SOMMES_NOTES.
inline TNoteSequence NoteOf(TDataSet& d)
{
    // Only the weights of counted marks divide the points. With 12 at weight 40 and 15 at weight
    // 60, points are 480 + 900 = 1380 over 100, so 13.8; if the second mark is -1, points are 480
    // over 40, so 12. With no counted mark SUM gives NULL, which has to be caught before the
    // division.
    const TField somme = d.FieldByName(QStringLiteral("somme_proportion"));
    if (somme.IsNull() || somme.AsFloat() <= 0) return {QStringLiteral("1"), -1};
    return {QStringLiteral("0"), d.FieldByName(QStringLiteral("points")).AsFloat() / somme.AsFloat()};
}

// Sets valide of every row of the class's students for the subject and sequence.
inline void SetValideClasse(const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere, bool valide)
{
    // The class is reached through eleve, so the flag also lands on rows kept from an earlier run
    // and on those of excluded students, which the sums of the present run do not return.
    Exec(QStringLiteral("UPDATE notes_sequentielles NS INNER JOIN eleve E ON E.mat = NS.eleve SET NS.valide = :valide "
                        "WHERE E.idclasse = :classe AND NS.matiere = :matiere AND NS.`sequence` = :sequence"),
         {{QStringLiteral("valide"), Flag(valide)},
          {QStringLiteral("matiere"), CodeMatiere},
          {QStringLiteral("sequence"), Sequence},
          {QStringLiteral("classe"), CodeClasse}});
}

inline void UpdateNoteSequence(const QString& Sequence, const QString& CodeMatiere, const QString& Matricule, const TNoteSequence& n)
{
    Exec(QStringLiteral("UPDATE NOTES_SEQUENTIELLES SET note = :note, dispense = :dispense "
                        "WHERE eleve = :eleve and matiere = :matiere and `sequence` = :sequence"),
         {{QStringLiteral("note"), n.note},
          {QStringLiteral("dispense"), n.dispense},
          {QStringLiteral("eleve"), Matricule},
          {QStringLiteral("matiere"), CodeMatiere},
          {QStringLiteral("sequence"), Sequence}});
}

// One "(matiere, eleve, sequence, note, dispense, valide)" group of a multi-row insert.
inline QString RowValues(const QString& matiere, const QString& eleve, const QString& sequence, const TNoteSequence& n,
                  const QString& valide)
{
    // The order of the values must follow the column list in UpsertNotesSequentielles. The values
    // are written into the statement rather than bound, hence the quoting; a single arg call with
    // several strings fills all the places in one pass, so a "%1" inside a value is not replaced
    // in turn.
    return QStringLiteral("(%1, %2, %3, %4, %5, %6)")
        .arg(QuotedStr(matiere), QuotedStr(eleve), QuotedStr(sequence), FloatToSql(n.note), QuotedStr(n.dispense),
             QuotedStr(valide));
}

// Inserts the rows, or updates mark and dispense of the rows that exist (their valide untouched).
inline void UpsertNotesSequentielles(const QStringList& groups)
{
    // A subject without any mark row gives no group, and VALUES with nothing after it would be a
    // syntax error.
    if (groups.isEmpty()) return;
    // One statement serves all the students of a subject. An existing row is recognised by the
    // table's unique key, and its valide is left for SetValideClasse to write.
    Exec(QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) VALUES ") +
         groups.join(QLatin1Char(',')) +
         QStringLiteral(" ON DUPLICATE KEY UPDATE note = VALUES(note), dispense = VALUES(dispense)"));
}

} // namespace seq

// Takes the class's set-ups of the sequence one by one; for each subject it reads the sums of all
// students, stores their marks in one insert, then sets valide. All subjects share one
// transaction, so a failure on the last one also undoes the first. Errors are shown in a dialog
// and reported as false, not thrown.
inline bool CalculNotesSequentiellesClasse(const QString& Sequence, const QString& CodeClasse, int Mode,
                                    const TProgressionCalcul& Progression, int* NombreEleves)
{
    // Declared outside the try so that the error message can tell how far the current subject had
    // got; both start afresh at each subject.
    int traites = 0;
    QString matricules;
    QSet<QString> eleves;
    try {
        TEntityQuery configs(QStringLiteral("providerdonneeCalculNotesSequentiellesClasse"), true);
        TClientDataSet& c = configs.Open({QStringLiteral("SELECT id, `sequence`, nb_devoirs, classe, matiere"),
                                          QStringLiteral("FROM config_nb_devoir_seq"),
                                          QStringLiteral("WHERE `sequence` = :sequence AND classe = :classe")},
                                         {{QStringLiteral("sequence"), Sequence}, {QStringLiteral("classe"), CodeClasse}});
        try {
            TQDataModule->StartTransaction();  // a failure here leaves the caller's transaction alone
        } catch (const std::exception& e) {
            PlayFailureSound();
            MessageDlg(QStringLiteral("Une erreur est survenue : ") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
            return false;
        }
        // Progress is counted in subjects here, not in students.
        const int matieres = c.RecordCount();
        int faites = 0;
        for (c.First(); !c.Eof(); c.Next()) {
            const QString matiere = c.FieldByName(QStringLiteral("matiere")).AsString();
            traites = 0;
            matricules.clear();
            TEntityQuery q(QStringLiteral("providerdonneeNotesClasseMatiere"), true);
            TClientDataSet& d = OpenSommesParEleve(q, Sequence, CodeClasse, matiere);
            QStringList groups;
            // Turns true with the first student who has a counted mark. If it stays false the
            // subject does not count for the class, and the averages leave it out for everyone
            // instead of treating each student as dispensed.
            bool compte = false;
            for (d.First(); !d.Eof(); d.Next()) {
                const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
                // A set, because the same student comes back in each subject where he has marks.
                // Its size is the number of distinct students met, not the number of rows written.
                eleves.insert(mat);
                const TNoteSequence n = NoteOf(d);
                if (n.dispense == QLatin1String("0")) compte = true;
                groups << RowValues(matiere, mat, Sequence, n, QStringLiteral("1"));
                if (Mode != 1) {
                    ++traites;
                    matricules += QStringLiteral(" --- ") + mat;
                }
            }
            UpsertNotesSequentielles(groups);
            // Has to follow the insert: new rows are written with valide "1" and existing ones
            // keep their old flag, so this update is what brings both to the value found for the
            // subject. Run before the insert, it would leave new rows at "1" even when no mark
            // counts.
            SetValideClasse(Sequence, CodeClasse, matiere, compte);
            if (Progression) Progression(++faites, matieres);
        }
        TQDataModule->CommitTransaction();
        // Set only after the commit; on a failure the caller's variable keeps the value it had.
        if (NombreEleves) *NombreEleves = int(eleves.size());
        return true;
    } catch (const std::exception& e) {
        TQDataModule->RollbackTransaction();
        PlayFailureSound();
        MessageDlg(QStringLiteral("Une erreur est survenue : ") + QString::number(traites) + QStringLiteral(" --- ") +
                       matricules + ExceptionMessage(e),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
}


inline namespace avg {

inline const QString MIN_SESSION_KEY = QStringLiteral("REPORT_MIN_SESSION_TO_BE_CLASSIFIED");
// MarksComparison::Run sets the parameter of this name before each round of term averages, so the
// two spellings must stay the same.
inline const QString TERM_METHOD_KEY = QStringLiteral("REPORT_TERM_AVERAGE_COMPUTE_METHOD");
inline const QString ANNUAL_METHOD_KEY = QStringLiteral("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD");

// Totals over the subject rows (note, coefficient, dispense, valide) of one student and period.
struct TCumul {
    double coefficients = 0;  // valid subjects that count
    double points = 0;        // their mark x coefficient
    double dispenses = 0;     // coefficients of the valid subjects the student is dispensed from
    int lignes = 0;
    int invalides = 0;        // subjects that do not count for the class

    // The order of the tests matters: a subject not valid for the class is neither counted nor
    // added to the dispensed coefficients, whatever its dispense says. Rows of 14 with coefficient
    // 4, 8 with coefficient 2, a dispensed one of 3 and an invalid one of 5 give points 72,
    // coefficients 6, dispenses 3, lignes 4 and invalides 1, so an average of 12.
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
    // The 0 given when no subject counts avoids a division by zero, and it is an average like
    // another: only a negative value means not ranked.
    double Moyenne() const { return coefficients > 0 ? points / coefficients : 0; }
};

inline QString Table(const QString& annee, const char* table) { return YearTable(annee, QString::fromLatin1(table)); }

// Inserts the average of the period, or updates the row the student already has.
inline void Stocker(const QString& annee, int type, const QString& matricule, int periode, double moyenne)
{
    // A student who is not ranked still gets a row, with -1 and the flag off. Later stages count
    // rows to know whether a period was computed, so leaving the row out would make them report
    // missing averages. An average of 0 is ranked.
    const QString classe = MarksSql::Flag(moyenne >= 0);
    MarksSql::Params p{{QStringLiteral("eleve"), matricule},
                       {QStringLiteral("periode"), QString::number(periode)},
                       {QStringLiteral("moyenne"), moyenne},
                       {QStringLiteral("classe"), classe}};
    // Running the computation again replaces the average and its flag, so a student can go from
    // ranked to not ranked and back.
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

inline double MoyenneSequence(const QString& annee, const QString& classe, const QString& matricule, int sequence,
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
    // No row means that the sequence marks were not computed for this student, which is a failure
    // to report and not a rank to refuse.
    if (d.IsEmpty()) {
        message = QStringLiteral("Les notes séquentielles de l'élève ayant pour matricule ") + matricule +
                  QStringLiteral(" n'ont pas encore été calculées");
        return NAN;
    }
    const TCumul c(d);
    // There is at least one row here, so the equality means that no subject of the student counts
    // for the class.
    if (c.invalides == c.lignes) return -1;
    // The exemption is looked up only once the threshold is reached, which spares the call for
    // most other cases. With a minimum of 6, dispensed coefficients of 4 and 2 already reach it.
    if (c.TropDeDispenses(minCoefficient) &&
        !BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_SEQUENTIEL, QString::number(sequence)))
        return -1;
    return c.Moyenne();
}

// The sum, count and ranked count of the student's averages of the periods in the list.
struct TPeriodes {
    // Counts the rows found, ranked or not, while classees counts the ranked ones. The first tells
    // whether the periods were computed, the second whether there is something to average.
    int nb = 0;
    int classees = 0;
    double total = 0;
    double a = NAN, b = NAN;  // the ranked averages, first two (for a term)
};

// The join on eleve makes the result empty when the student is not in the class given, which the
// callers then report as averages not computed.
inline TPeriodes LirePeriodes(const QString& annee, const char* table, const char* colonne, const QString& classe,
                       const QString& matricule, const QStringList& periodes)
{
    // The periods are written into the IN list as quoted literals, since their number varies from
    // two to six.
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
        // The first ranked average goes to a and a later one to b, so classees must be raised
        // after the choice. With 12 ranked and the other sequence not ranked, nb is 2, classees 1,
        // a and total 12, and b stays NAN. Over more than two periods b is overwritten, and only
        // total and classees are of use.
        const double m = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
        (r.classees == 0 ? r.a : r.b) = m;
        ++r.classees;
        r.total += m;
    }
    return r;
}

inline double MoyenneTrimestre(const QString& annee, const QString& classe, const QString& matricule, const QString& methode,
                        int trimestre, double minCoefficient, QString& message)
{
    // This method starts from the subject marks of the term and their coefficients; any other
    // value falls through to the mean of the two stored sequence averages.
    if (methode == METHODE_NOTE_TRIM_COEF) {
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
        // The term is passed counted from 0, so term 1 goes as "0".
        TClientDataSet& d =
            q.Open({SelectNotesTrimestrielles(annee, QString::number(trimestre - 1), classe, QString(), QString(), matricule)});
        if (d.IsEmpty()) {
            message = QStringLiteral("Toutes les notes séquentielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral(" pour le compte de ce trimestre n'ont pas encore été calculées");
            return NAN;
        }
        const TCumul c(d);
        // Unlike the sequence and the year, a term looks up no exemption when the dispensed
        // coefficients reach the minimum.
        return c.TropDeDispenses(minCoefficient) ? -1 : c.Moyenne();
    }
    const TPeriodes p = LirePeriodes(annee, "moyenne_seq", "sequence", classe, matricule,
                                     {MarksSql::FirstSequence(trimestre), MarksSql::SecondSequence(trimestre)});
    // Both rows must exist, even if not ranked; a single one means that a sequence average is
    // still to be computed.
    if (p.nb != 2) {
        message = QStringLiteral("Les moyennes séquentielles de l'élève ayant pour matricule ") + matricule +
                  QStringLiteral(" n'ont pas encore été calculées");
        return NAN;
    }
    if (p.classees == 0) return -1;
    // With one ranked sequence its average stands alone, as b is still NAN and would spoil the
    // mean. Averages of 12 and 15 give 13.5.
    return p.classees == 1 ? p.a : (p.a + p.b) / 2;
}

inline double MoyenneAnnee(const QString& annee, const QString& classe, const QString& matricule, const QString& methode,
                    int nbMinSessions, double minCoefficient, QString& message)
{
    // Three ways to the year's average: from the subject marks of the year, from the three term
    // averages, or, for any other method, from the six sequence averages. Only the last two apply
    // the minimum number of ranked periods.
    if (methode == METHODE_NOTE_ANN_COEF) {
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneEleve"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT note, coefficient, dispense, valide FROM %1 WHERE eleve = :eleve")
                                        .arg(Table(annee, "notes_annuelles"))},
                                   {{QStringLiteral("eleve"), matricule}});
        if (d.IsEmpty()) {
            message = QStringLiteral("Toutes les notes séquentielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral("  n'ont pas encore été calculées");
            return NAN;
        }
        const TCumul c(d);
        // The year's exemption is asked for with "7" here and again at the end of the function;
        // the two calls must keep the same arguments.
        if (c.TropDeDispenses(minCoefficient) && !BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_ANNUEL, QStringLiteral("7")))
            return -1;
        return c.Moyenne();
    }
    TPeriodes p;
    // Counted in sequences, and turned into terms, rounded up, when the term averages are used: 3
    // or 4 sequences ask for 2 ranked terms, 5 ask for 3.
    int minimum = nbMinSessions;
    if (methode == METHODE_MOYENNE_TRIM) {
        p = LirePeriodes(annee, "moyenne_trim", "trimestre", classe, matricule, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        if (p.nb != 3) {
            message = QStringLiteral("Toutes les moyennes trimestrielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral(" n'ont pas encore été calculées");
            return NAN;
        }
        // The key counts sequences; a term holds two.
        minimum = (nbMinSessions + 1) / 2;
    } else {
        p = LirePeriodes(annee, "moyenne_seq", "sequence", classe, matricule,
                         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                          QStringLiteral("6")});
        if (p.nb != 6) {
            message = QStringLiteral("Les moyennes séquentielles de l'élève ayant pour matricule ") + matricule +
                      QStringLiteral("  n'ont pas encore été calculées");
            return NAN;
        }
    }
    // The total is divided by the ranked periods only: five ranked sequences adding up to 60 give
    // 12, the sixth having no effect. An exempted student may have no ranked period, hence the
    // test before the division.
    if (p.classees >= minimum || BeneficieDerogation(matricule, DEROGATION_CLASSEMENT_ANNUEL, QStringLiteral("7")))
        return p.classees > 0 ? p.total / p.classees : 0;
    return -1;
}

// True when a student of the class in good standing already has an average of the period.
inline bool MoyennesExistent(const QString& annee, int type, const QString& classe, const QString& periode)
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

} // namespace avg

// Turns the outcome of one student into a stored row. On NAN it returns false with the reason in
// Message and writes nothing, so a row from an earlier run stays as it was; -1 is stored like an
// average.
inline bool CalculMoyenneEleveAncien(const QString& Annee, const QString& CodeClasse, const QString& Matricule, const QString& Methode,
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

// Works through the class student by student; one who cannot be computed is noted and the others
// go on. Returns true when nobody failed, which includes a class without students. It opens no
// transaction, so what was stored before an exception is the caller's to commit or roll back.
inline bool CalculMoyenneAllStudentsInClasse(const QString& Annee, int TypeMoyenne, int Periode, const QString& CodeClasse,
                                      bool EnRegleUniquement, QString& Message, const TProgressionCalcul& Progression,
                                      int* NombreEleves)
{
    if (Annee.isEmpty()) throw Exception(QStringLiteral("Vous devez passer l'année scolaire."));
    try {
        const double minCoefficient = MinCoefficientClasse(CodeClasse);
        QString methode;
        // Stays at -1 for sequences and terms, whose functions do not take it.
        int nbMin = -1;
        if (TypeMoyenne == MOYENNE_TRIMESTRIELLE) {
            GetMethodeCalculMoyenne(Annee, TERM_METHOD_KEY, methode);
        } else if (TypeMoyenne == MOYENNE_ANNUELLE) {
            nbMin = NbMinSessions(Annee);
            GetMethodeCalculMoyenne(Annee, ANNUAL_METHOD_KEY, methode);
            // The year has a single average per student and its insert has no period column, so
            // the value passed in is dropped.
            Periode = -1;
        }
        TEntityQuery q(QStringLiteral("providerdonneeCalculMoyenneAllStudentsInClasse"), true);
        QStringList sql{QStringLiteral("SELECT E.mat, P.nom, P.pnom FROM eleve E LEFT JOIN personne P ON P.mat = E.mat"),
                        QStringLiteral("WHERE E.idclasse = :classe AND E.exclu = '0'")};
        if (EnRegleUniquement) sql << QStringLiteral("AND E.en_regle = '1'");
        TClientDataSet& d = q.Open(sql, {{QStringLiteral("classe"), CodeClasse}});
        QStringList echecs;
        const int total = d.RecordCount();
        int faits = 0;
        // Set before the computation, so it also counts the students who then fail, unlike the
        // count of CalculNotesSequentiellesClasse.
        if (NombreEleves) *NombreEleves = total;
        for (d.First(); !d.Eof(); d.Next()) {
            const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
            QString raison;
            if (!CalculMoyenneEleveAncien(Annee, CodeClasse, mat, methode, TypeMoyenne, Periode, nbMin, minCoefficient, raison))
                echecs << mat + QStringLiteral("-- ") + d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') +
                              d.FieldByName(QStringLiteral("pnom")).AsString() + raison;
            if (Progression) Progression(++faits, total);
        }
        Message = echecs.join(QStringLiteral("\r\n"));
        // The message decides the result: each failure adds at least the student's number and "--
        // ", so it is empty only when all succeeded.
        return Message.isEmpty();
    } catch (const std::exception& e) {
        throw Exception(ExceptionMessage(e));
    }
}

// The weight correction of a marks-entry grid's save as it was before it read the marks of the
// grid's students once: read to find who holds every mark, then read again, for those, by the
// correction itself (CorrigeProportionsClasse, AppliquerPartage).
inline void CorrigerProportionsSaisie(const TSaisieNotesDevoir& S, int NombreDeDevoirs, const QList<const TCDevoir*>& Devoirs,
                                      const TPartageProportions& Partage)
{
    QStringList matricules;
    // With one assignment there is nothing to share the weight with, so the list stays empty.
    if (!S.Notes.isEmpty() && NombreDeDevoirs > 1) {
        QStringList grille;
        for (const TNoteGrille& n : S.Notes) grille << n.Matricule;
        const TNotesEleves lus = LireNotesEleves(grille, S.Matiere, S.Sequence);
        // Numbers are compared in upper case on both sides, so a difference of case between the
        // grid and the rows read does not hide a student's marks. Elements whose mark id is 0 are
        // not counted.
        QMap<QString, int> nombres;
        for (auto it = lus.constBegin(); it != lus.constEnd(); ++it)
            for (const TElement& e : it.value())
                if (e.GetIdNote() != 0) ++nombres[it.key().toUpper()];
        // A student missing from the map counts as 0. With three assignments, one who holds two
        // marks is left out of the correction.
        for (const QString& m : grille)
            if (nombres.value(m.toUpper()) >= NombreDeDevoirs) matricules << m;
    }
    // Partage is used for three assignments only; for other numbers than two and three no weight
    // is changed.
    if (NombreDeDevoirs == 2) {
        CorrigeProportionsClasse(matricules, S.Matiere, S.Sequence, 2, Devoirs);
    } else if (NombreDeDevoirs == 3) {
        AppliquerPartage(S.Classe, S.Matiere, S.Sequence, matricules, Devoirs, &Partage);
    }
}

} // namespace MarksOldPath
