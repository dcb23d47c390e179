// Sequence marks: recomputation of one subject, of one student, of a whole class, the rows of a
// late-arriving student, and the check that every mark of a class is entered.

#include "UniteFonctionReport.h"
#include "VerrouLignes.h"
#include "UniteFonctionReport_internal.h"
#include "UniteFonctionReport_seq.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

using MarksSql::Exec;
using MarksSql::Flag;

namespace {

// The classes computed together by the one-call sequence marks: the server groups the marks of a
// group's students by subject in a work table that stays in memory at this size (12 subjects of
// 50 students a class); the marks of a whole large school at once would outgrow it and go to disk,
// at several times the cost.
constexpr int ClassesParGroupeDeCalcul = 20;

// A mark N counts when it is at least 0 and its weight above 0.
const QString MARQUE_COMPTEE = QStringLiteral("N.note >= 0 AND N.proportion > 0");
// Per student (or per subject) of one set-up: the weight of the counted marks and their points
// (sum of mark x weight).
const QString SOMMES_NOTES = QStringLiteral("SUM(IF(%1, N.proportion, NULL)) AS somme_proportion, "
                                            "SUM(IF(%1, N.note * N.proportion, NULL)) AS points")
                                 .arg(MARQUE_COMPTEE);
const QString FROM_NOTES = QStringLiteral(
    "FROM note N INNER JOIN eleve E ON E.mat = N.eleve "
    "INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
    "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
    "WHERE C.classe = E.idclasse AND C.classe = :classe AND C.`sequence` = :sequence");

// The sums of one student's marks in the sequence per subject.
TClientDataSet& OpenSommesParMatiere(TEntityQuery& q, const QString& Sequence, const QString& CodeClasse, const QString& Matricule)
{
    return q.Open({QStringLiteral("SELECT C.matiere, ") + SOMMES_NOTES, FROM_NOTES, QStringLiteral("AND E.mat = :eleve GROUP BY C.matiere")},
                  {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("eleve"), Matricule}});
}

struct TNoteSequence {
    QString dispense;  // "1" no counted mark
    double note;       // -1 when dispensed
};

// The sequence mark of a row read with SOMMES_NOTES.
TNoteSequence NoteOf(TDataSet& d)
{
    const TField somme = d.FieldByName(QStringLiteral("somme_proportion"));
    if (somme.IsNull() || somme.AsFloat() <= 0) return {QStringLiteral("1"), -1};
    return {QStringLiteral("0"), d.FieldByName(QStringLiteral("points")).AsFloat() / somme.AsFloat()};
}

// Sets valide of every row of the class's students for the subject and sequence.
void SetValideClasse(const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere, bool valide)
{
    Exec(QStringLiteral("UPDATE notes_sequentielles NS INNER JOIN eleve E ON E.mat = NS.eleve SET NS.valide = :valide "
                        "WHERE E.idclasse = :classe AND NS.matiere = :matiere AND NS.`sequence` = :sequence"),
         {{QStringLiteral("valide"), Flag(valide)},
          {QStringLiteral("matiere"), CodeMatiere},
          {QStringLiteral("sequence"), Sequence},
          {QStringLiteral("classe"), CodeClasse}});
}

void UpdateNoteSequence(const QString& Sequence, const QString& CodeMatiere, const QString& Matricule, const TNoteSequence& n)
{
    Exec(QStringLiteral("UPDATE NOTES_SEQUENTIELLES SET note = :note, dispense = :dispense "
                        "WHERE eleve = :eleve and matiere = :matiere and `sequence` = :sequence"),
         {{QStringLiteral("note"), n.note},
          {QStringLiteral("dispense"), n.dispense},
          {QStringLiteral("eleve"), Matricule},
          {QStringLiteral("matiere"), CodeMatiere},
          {QStringLiteral("sequence"), Sequence}});
}

// Inserts the rows (matiere, eleve, sequence, note, dispense, valide), or updates mark and dispense
// of the rows that exist (their valide untouched). The mark travels as the text FloatToSql writes,
// which the server reads exactly as it reads that literal.
void UpsertNotesSequentielles(const MarksSql::TLignesInsert& lignes)
{
    if (lignes.groupes.isEmpty()) return;
    Exec(QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) VALUES ") +
             lignes.Valeurs() + QStringLiteral(" ON DUPLICATE KEY UPDATE note = VALUES(note), dispense = VALUES(dispense)"),
         lignes.params);
}

// Per set-up subject of the classes and student (not excluded) with marks in it: the weight of the
// counted marks and their points.
const QString SOMMES_CLASSES = QStringLiteral("SELECT C.matiere, E.mat, ") + SOMMES_NOTES + QStringLiteral(
    " FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
    "INNER JOIN note N ON N.id_proportion = P.id INNER JOIN eleve E ON E.mat = N.eleve AND E.idclasse = C.classe "
    "WHERE C.classe IN (%1) AND C.`sequence` = :sequence AND E.exclu = '0' GROUP BY C.matiere, E.mat");

// The sequence marks (matiere, mat, dispense, note) of SOMMES_CLASSES, the quotient rounded as
// MarksSql::ValeurStockee rounds it.
const QString NOTES_CLASSES = MarksSql::ValeurStockee(
    QStringLiteral("matiere, mat, dispense"),
    QStringLiteral("SELECT matiere, mat, IF(somme_proportion > 0, '0', '1') AS dispense, "
                   "IF(somme_proportion > 0, points / somme_proportion, -1e0) AS x FROM (%1) S"),
    QStringLiteral("note"));

// Per set-up subject of the classes: whether an attending student of the class has a counted mark.
const QString COMPTEES_CLASSES = QStringLiteral(
    "SELECT C.classe, C.matiere, MAX(EXISTS(SELECT 1 FROM proportion_devoirs P INNER JOIN note N ON N.id_proportion = P.id "
    "INNER JOIN eleve X ON X.mat = N.eleve WHERE P.idconfig = C.id AND X.idclasse = C.classe AND X.exclu = '0' "
    "AND %2)) AS compte "
    "FROM config_nb_devoir_seq C WHERE C.classe IN (%1) AND C.`sequence` = :sequence GROUP BY C.classe, C.matiere");

// The sequence marks (matiere, mat, dispense, note) of per-student sums read as SOMMES_CLASSES reads them.
QString NotesDeSommes(const QString& sommes)
{
    return NOTES_CLASSES.arg(sommes);
}

} // namespace

QString MarksSql::ValeurStockee(const QString& colonnes, const QString& source, const QString& nom)
{
    // x * s, s = 10^d with d the place of x's 15th significant digit, rounded to an integer (a half
    // decided on the exact product, split without loss into the product and its rounding error,
    // Dekker), divided by s. A value <= 0 is kept as it is.
    return QStringLiteral(
               "SELECT %1, IF(x <= 0e0, x, (FLOOR(p) + CASE WHEN p - FLOOR(p) > 0.5e0 THEN 1e0 "
               "WHEN p - FLOOR(p) < 0.5e0 THEN 0e0 "
               "WHEN (((x * 134217729e0 - (x * 134217729e0 - x)) * (s * 134217729e0 - (s * 134217729e0 - s)) - p) "
               "+ (x * 134217729e0 - (x * 134217729e0 - x)) * (s - (s * 134217729e0 - (s * 134217729e0 - s))) "
               "+ (x - (x * 134217729e0 - (x * 134217729e0 - x))) * (s * 134217729e0 - (s * 134217729e0 - s))) "
               "+ (x - (x * 134217729e0 - (x * 134217729e0 - x))) * (s - (s * 134217729e0 - (s * 134217729e0 - s))) >= 0e0 THEN 1e0 "
               "ELSE 0e0 END) / s) AS %3 FROM "
               "(SELECT %1, x, s, x * s AS p FROM "
               "(SELECT %1, x, CASE WHEN x >= 10e0 AND x < 100e0 THEN 1e13 WHEN x >= 1e0 AND x < 10e0 THEN 1e14 "
               "WHEN x >= 0.1e0 AND x < 1e0 THEN 1e15 WHEN x > 0e0 THEN POW(10e0, 14e0 - FLOOR(LOG10(x)) "
               "- (x * POW(10e0, 14e0 - FLOOR(LOG10(x))) >= 1e15) + (x * POW(10e0, 14e0 - FLOOR(LOG10(x))) < 1e14)) ELSE 1e0 END AS s FROM "
               "(%2) A) B) C")
        .arg(colonnes, source, nom);
}

void VerrouillerMatiereSequence(const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere)
{
    VerrouillerMatieresSequence(Sequence, CodeClasse, {CodeMatiere});
}

void VerrouillerMatieresSequence(const QString& Sequence, const QString& CodeClasse, const QStringList& CodesMatieres)
{
    if (CodesMatieres.isEmpty()) return;
    QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}};
    const QString in = InListe(CodesMatieres, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("providerdonneeVerrouMatiereSequence"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND matiere IN (") + in +
                                QStringLiteral(") AND `sequence` = :sequence FOR UPDATE")},
                               p);
    QStringList ids;
    for (d.First(); !d.Eof(); d.Next()) ids << d.FieldByName(QStringLiteral("id")).AsString();
    GarderConfigurations(ids);
}

void GarderConfigurations(const QStringList& Ids)
{
    // On a node of a cluster the guard rows of the set-ups, so that a save of marks and the removal
    // of an assignment on two nodes collide (VerrouLignes.h); on one server the row locks serialise
    // them.
    if (ServeurReplique()) VerrouillerLignes(QStringLiteral("config_nb_devoir_seq"), Ids);
}

void GarderMatieresClasse(const QString& CodeClasse, const QStringList& CodesMatieres)
{
    QStringList cles;
    for (const QString& m : CodesMatieres) cles << CodeClasse + QLatin1Char('/') + m;
    VerrouillerLignes(QStringLiteral("classe_matiere"), cles);
}

QStringList VerrouillerConfigurations(const QStringList& Ids)
{
    if (Ids.isEmpty()) return {};
    QMap<QString, QVariant> p;
    const QString in = InListe(Ids, p, QStringLiteral("c"));
    TEntityQuery q(QStringLiteral("providerdonneeVerrouConfigurations"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE id IN (") + in + QStringLiteral(") FOR UPDATE")}, p);
    QStringList trouves;
    for (d.First(); !d.Eof(); d.Next()) trouves << d.FieldByName(QStringLiteral("id")).AsString();
    GarderConfigurations(trouves);
    return trouves;
}

QStringList VerrouillerConfigurationsClasses(const QStringList& Sequences, const QStringList& CodesClasses, bool Exclusif,
                                             const QString& Annee)
{
    if (Sequences.isEmpty() || CodesClasses.isEmpty()) return {};
    QMap<QString, QVariant> p;
    const QString classes = InListe(CodesClasses, p, QStringLiteral("k"));
    const QString sequences = InListe(Sequences, p, QStringLiteral("s"));
    // Read by the key (class, subject, sequence), so locked in that order: by subject within a class,
    // as a save of several subjects of a class locks theirs.
    TEntityQuery q(QStringLiteral("providerdonneeVerrouConfigurationsClasses"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT id FROM %1 WHERE classe IN (%2) AND `sequence` IN (%3)")
                                        .arg(YearTable(Annee, QStringLiteral("config_nb_devoir_seq")), classes, sequences) +
                                    (Exclusif ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" LOCK IN SHARE MODE"))},
                               p);
    QStringList ids;
    for (d.First(); !d.Eof(); d.Next()) ids << d.FieldByName(QStringLiteral("id")).AsString();
    GarderConfigurations(ids);
    return ids;
}

void CalculNotesSequentiellesMatiere(const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere)
{
    VerrouillerMatiereSequence(Sequence, CodeClasse, CodeMatiere);
    const MarksSql::Params params{{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence},
                                  {QStringLiteral("matiere"), CodeMatiere}};
    // Every mark of the subject in the class's set-up, locked: a save that has not committed its
    // marks yet is waited for, and none changes them before this save ends.
    {
        TEntityQuery q(QStringLiteral("providerdonneeVerrouNotesMatiere"), true);
        q.Open({QStringLiteral("SELECT N.id FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                               "INNER JOIN note N ON N.id_proportion = P.id "
                               "WHERE C.classe = :classe AND C.`sequence` = :sequence AND C.matiere = :matiere LOCK IN SHARE MODE")},
               params);
    }
    // The students' rows from those marks, then the class's valide flag.
    const QString sommes = QStringLiteral("SELECT C.matiere, E.mat, ") + SOMMES_NOTES + QLatin1Char(' ') + FROM_NOTES +
                           QStringLiteral(" AND C.matiere = :matiere AND E.exclu = '0' GROUP BY C.matiere, E.mat");
    Exec(QStringLiteral("UPDATE notes_sequentielles NS INNER JOIN (%1) R ON R.mat = NS.eleve AND R.matiere = NS.matiere "
                        "SET NS.note = R.note, NS.dispense = R.dispense WHERE NS.`sequence` = :sequence")
             .arg(NotesDeSommes(sommes)),
         params);
    TEntityQuery q(QStringLiteral("providerdonneeCalculNotesSequentiellesMatiere"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT EXISTS(SELECT 1 ") + FROM_NOTES + QStringLiteral(" AND C.matiere = :matiere AND E.exclu = '0' AND ") +
                                MARQUE_COMPTEE + QStringLiteral(") AS compte")},
                               params);
    SetValideClasse(Sequence, CodeClasse, CodeMatiere, !d.IsEmpty() && d.FieldByName(QStringLiteral("compte")).AsInteger() != 0);
}

void CalculNotesSequentiellesEleve(const QString& Sequence, const QString& CodeClasse, const QString& Matricule)
{
    TEntityQuery q(QStringLiteral("providerdonneeCalculNotesSequentiellesEleve"), true);
    TClientDataSet& d = OpenSommesParMatiere(q, Sequence, CodeClasse, Matricule);
    for (d.First(); !d.Eof(); d.Next()) {
        const QString matiere = d.FieldByName(QStringLiteral("matiere")).AsString();
        const TNoteSequence n = NoteOf(d);
        if (n.dispense == QLatin1String("0")) {
            TEntityQuery v(QStringLiteral("providerdonneeValideEleve"), true);
            TClientDataSet& r = v.Open({QStringLiteral("SELECT valide FROM notes_sequentielles NS WHERE NS.matiere = :matiere "
                                                       "AND NS.`sequence` = :sequence AND NS.eleve = :eleve")},
                                       {{QStringLiteral("matiere"), matiere},
                                        {QStringLiteral("sequence"), Sequence},
                                        {QStringLiteral("eleve"), Matricule}});
            if (!r.IsEmpty() && r.FieldByName(QStringLiteral("valide")).AsString() == QLatin1String("0"))
                SetValideClasse(Sequence, CodeClasse, matiere, true);
        }
        UpdateNoteSequence(Sequence, matiere, Matricule, n);
    }
}

namespace {

// CalculNotesSequentiellesClasses, the marks Exigees names checked class by class under its locks.
bool CalculerEnTransaction(const QString& Sequence, const QStringList& CodesClasses, const TProgressionCalcul& Progression,
                           int* NombreEleves, TNotesExigees Exigees)
{
    if (NombreEleves) *NombreEleves = 0;
    if (CodesClasses.isEmpty()) return true;
    int eleves = 0, matieres = 0;
    try {
        ExecuterEnTransaction([&] { CalculerNotesSequentiellesClasses(Sequence, CodesClasses, &eleves, &matieres, Exigees); });
        if (Progression)
            for (int faites = 1; faites <= matieres; ++faites) Progression(faites, matieres);
        if (NombreEleves) *NombreEleves = eleves;
        return true;
    } catch (const std::exception& e) {
        PlayFailureSound();
        MontrerEchecEcriture(e, MessageErreurCalcul);
        return false;
    }
}

} // namespace

bool CalculNotesSequentiellesClasse(const QString& Sequence, const QString& CodeClasse, [[maybe_unused]] int Mode,
                                    const TProgressionCalcul& Progression, int* NombreEleves, TNotesExigees Exigees)
{
    return CalculerEnTransaction(Sequence, QStringList{CodeClasse}, Progression, NombreEleves, Exigees);
}

void CalculerNotesSequentiellesClasses(const QString& Sequence, const QStringList& CodesClasses, int* NombreEleves, int* NombreMatieres,
                                       TNotesExigees Exigees)
{
    int eleves = 0, matieres = 0;
    // The classes by groups (see ClassesParGroupeDeCalcul).
    for (qsizetype debut = 0; debut < CodesClasses.size(); debut += ClassesParGroupeDeCalcul) {
        MarksSql::Params params{{QStringLiteral("sequence"), Sequence}};
        const QStringList groupe = CodesClasses.mid(debut, ClassesParGroupeDeCalcul);
        const QString classes = InListe(groupe, params, QStringLiteral("k"));
        // The set-ups of the group's classes in the sequence first, as a save of marks and the
        // deletion of an assignment lock theirs: each of them waits for the computation, or the
        // computation for it, whose marks it then reads as committed; none changes them before
        // the computation ends.
        VerrouillerConfigurationsClasses({Sequence}, groupe, true);
        // Then the students whose rows are stored, by one statement (on a node of a cluster, with
        // their guard rows): a student deleted meanwhile, here or on another node, keeps no row.
        VerrouillerElevesSelectionnes(QString(), QStringLiteral("E.idclasse IN (%1) AND E.exclu = '0'").arg(classes), params);
        // Every mark asked for entered, as the marks are now: an assignment added, or a marks entry
        // cancelled, since the form checked them (on this workstation or another) stops the class
        // here, before anything is written.
        if (Exigees != TNotesExigees::Aucune)
            for (const QString& classe : groupe)
                if (const QString refus = RefusNotesNonSaisies(Sequence, classe, Exigees == TNotesExigees::ElevesEnRegle); !refus.isEmpty())
                    throw ERefus(refus);
        // The marks of the classes computed and stored on the server, then the valide flags
        // of every row of the classes' students in the set-up subjects, then (when asked) what
        // the user is told.
        Exec(QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) "
                            "SELECT matiere, mat, :sequence, note, dispense, '1' FROM (%1) R "
                            "ON DUPLICATE KEY UPDATE note = VALUES(note), dispense = VALUES(dispense)")
                 .arg(NOTES_CLASSES.arg(SOMMES_CLASSES.arg(classes))),
             params);
        Exec(QStringLiteral("UPDATE eleve E STRAIGHT_JOIN notes_sequentielles NS ON NS.eleve = E.mat "
                            "INNER JOIN (%1) K ON K.classe = E.idclasse AND K.matiere = NS.matiere "
                            "SET NS.valide = IF(K.compte, '1', '0') WHERE E.idclasse IN (%2) AND NS.`sequence` = :sequence")
                 .arg(COMPTEES_CLASSES.arg(classes, MARQUE_COMPTEE), classes),
             params);
        if (!NombreEleves && !NombreMatieres) continue;
        TEntityQuery q(QStringLiteral("providerdonneeCalculNotesSequentiellesClasse"), true);
        // A student counts when he has a mark in a set-up of his class (one lookup of his
        // marks each, stopped at the first).
        TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS eleves, (SELECT COUNT(*) FROM (SELECT DISTINCT classe, matiere "
                                                   "FROM config_nb_devoir_seq WHERE classe IN (%1) AND `sequence` = :sequence) M) AS matieres "
                                                   "FROM eleve E WHERE E.idclasse IN (%1) AND E.exclu = '0' AND (SELECT 1 FROM note N "
                                                   "INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                                                   "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE N.eleve = E.mat "
                                                   "AND C.classe = E.idclasse AND C.`sequence` = :sequence LIMIT 1) IS NOT NULL")
                                        .arg(classes)},
                                   params);
        eleves += d.FieldByName(QStringLiteral("eleves")).AsInteger();
        matieres += d.FieldByName(QStringLiteral("matieres")).AsInteger();
    }
    if (NombreEleves) *NombreEleves = eleves;
    if (NombreMatieres) *NombreMatieres = matieres;
}

bool CalculNotesSequentiellesClasses(const QString& Sequence, const QStringList& CodesClasses, const TProgressionCalcul& Progression,
                                     int* NombreEleves)
{
    return CalculerEnTransaction(Sequence, CodesClasses, Progression, NombreEleves, TNotesExigees::Aucune);
}

void InsertNotesSequentiellesNouvelEleve(const QString& Sequence, const QString& CodeClasse, const QString& Matricule)
{
    TEntityQuery q(QStringLiteral("providerdonneeNotesNouvelEleve"), true);
    TClientDataSet& d = OpenSommesParMatiere(q, Sequence, CodeClasse, Matricule);
    MarksSql::TLignesInsert lignes;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString matiere = d.FieldByName(QStringLiteral("matiere")).AsString();
        const TNoteSequence n = NoteOf(d);
        const bool compte = n.dispense == QLatin1String("0");
        TEntityQuery v(QStringLiteral("providerdonneeValideClasse"), true);
        TClientDataSet& r = v.Open({QStringLiteral("SELECT valide FROM notes_sequentielles NS INNER JOIN eleve E ON NS.eleve = E.mat"),
                                    QStringLiteral("WHERE NS.matiere = :matiere AND NS.`sequence` = :sequence AND E.idclasse = :classe LIMIT 1")},
                                   {{QStringLiteral("matiere"), matiere},
                                    {QStringLiteral("sequence"), Sequence},
                                    {QStringLiteral("classe"), CodeClasse}});
        // A subject no classmate has a row for: the student's own mark decides.
        QString valide = r.IsEmpty() ? Flag(compte) : r.FieldByName(QStringLiteral("valide")).AsString();
        if (compte && valide == QLatin1String("0")) {
            valide = QStringLiteral("1");
            SetValideClasse(Sequence, CodeClasse, matiere, true);
        }
        lignes.Ajouter({matiere, Matricule, Sequence, FloatToSql(n.note), n.dispense, valide});
    }
    UpsertNotesSequentielles(lignes);
}

bool ToutesLesNotesSontSaisies(const QString& Sequence, const QString& CodeClasse, QStringList* Messages,
                               bool ElevesEnRegleUniquement)
{
    // An error is raised as it is: the form that asked adds the prefix of its messages.
    // Per attending student and subject of the class: the assignments of the sequence and the
    // student's marks among them. A subject nobody has a mark in is reported once; otherwise
    // every student short of one mark is.
    TEntityQuery q(QStringLiteral("providerdonneeToutesLesNotesSontSaisies"), true);
    QStringList sql{
        QStringLiteral("SELECT E.mat, P.nom, P.pnom, M.code, M.lib, COUNT(DISTINCT PD.id) AS devoirs, "
                       "COUNT(DISTINCT N.id_proportion) AS notes"),
        QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
        QStringLiteral("INNER JOIN classe_matiere CM ON CM.classe = E.idclasse INNER JOIN matiere M ON M.code = CM.matiere"),
        QStringLiteral("LEFT JOIN config_nb_devoir_seq C ON C.classe = CM.classe AND C.matiere = CM.matiere "
                       "AND C.`sequence` = :sequence"),
        QStringLiteral("LEFT JOIN proportion_devoirs PD ON PD.idconfig = C.id"),
        QStringLiteral("LEFT JOIN note N ON N.id_proportion = PD.id AND N.eleve = E.mat"),
        QStringLiteral("WHERE E.idclasse = :classe AND E.exclu = '0'")};
    if (ElevesEnRegleUniquement) sql << QStringLiteral("AND E.en_regle = '1'");
    sql << QStringLiteral("GROUP BY M.code, M.lib, E.mat, P.nom, P.pnom ORDER BY M.code, P.nom, P.pnom, E.mat");
    TClientDataSet& d = q.Open(sql, {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}});

    bool complet = true;
    d.First();
    while (!d.Eof()) {
        const QString code = d.FieldByName(QStringLiteral("code")).AsString();
        const QString lib = d.FieldByName(QStringLiteral("lib")).AsString();
        int notes = 0;
        QStringList manquants;
        for (; !d.Eof() && d.FieldByName(QStringLiteral("code")).AsString() == code; d.Next()) {
            const int n = d.FieldByName(QStringLiteral("notes")).AsInteger();
            notes += n;
            if (n < d.FieldByName(QStringLiteral("devoirs")).AsInteger() || d.FieldByName(QStringLiteral("devoirs")).AsInteger() == 0)
                manquants << d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') +
                                 d.FieldByName(QStringLiteral("pnom")).AsString() + QStringLiteral(", Classe de : ") +
                                 CodeClasse + QStringLiteral(", Séquence ") + Sequence + QStringLiteral(", Note de : ") +
                                 lib + QStringLiteral(" non saisie");
        }
        if (manquants.isEmpty()) continue;
        complet = false;
        if (notes == 0)
            *Messages << QStringLiteral("Classe de ") + CodeClasse + QStringLiteral(", Séquence ") + Sequence +
                             QStringLiteral(", Notes de : ") + lib + QStringLiteral(" non saisies");
        else
            *Messages << manquants;
    }
    return complet;
}

QString RefusNotesNonSaisies(const QString& Sequence, const QString& CodeClasse, bool ElevesEnRegleUniquement)
{
    if (Sequence == QLatin1String("7")) return QString();
    QStringList lignes;
    if (ToutesLesNotesSontSaisies(Sequence, CodeClasse, &lignes, ElevesEnRegleUniquement)) return QString();
    return QStringLiteral("Veuillez saisir toutes les notes dans cette classe pour cette séquence\r\n") + lignes.join(QStringLiteral("\r\n"));
}
