// Sequence marks: recomputation of one subject, of one student, of a whole class, the rows of a
// late-arriving student, and the check that every mark of a class is entered.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "Dialogs.h"
#include "JournalU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QSet>

using MarksSql::Exec;
using MarksSql::Flag;

namespace {

// Per student (or per subject) of one set-up: the weight of the counted marks and their points
// (sum of mark x weight). A mark counts when it is at least 0 and its weight above 0.
const QString SOMMES_NOTES = QStringLiteral(
    "SUM(IF(N.note >= 0 AND N.proportion > 0, N.proportion, NULL)) AS somme_proportion, "
    "SUM(IF(N.note >= 0 AND N.proportion > 0, N.note * N.proportion, NULL)) AS points");
const QString FROM_NOTES = QStringLiteral(
    "FROM note N INNER JOIN eleve E ON E.mat = N.eleve "
    "INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
    "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
    "WHERE C.classe = E.idclasse AND C.classe = :classe AND C.`sequence` = :sequence");

// The sums of the class's marks in the sequence per student (not excluded) for one subject.
TClientDataSet& OpenSommesParEleve(TEntityQuery& q, const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere)
{
    return q.Open({QStringLiteral("SELECT E.mat, ") + SOMMES_NOTES, FROM_NOTES,
                   QStringLiteral("AND C.matiere = :matiere AND E.exclu = '0' GROUP BY E.mat")},
                  {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("matiere"), CodeMatiere}});
}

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

// The rows of a multi-row insert, every value bound: "(matiere, eleve, sequence, note, dispense,
// valide)" groups and their parameters. The mark travels as the text FloatToSql writes, which the
// server reads exactly as it reads that literal.
struct TLignesNotes {
    QStringList groups;
    MarksSql::Params params;
    void Add(const QString& matiere, const QString& eleve, const QString& sequence, const TNoteSequence& n, const QString& valide)
    {
        const QString k = QString::number(groups.size());
        QStringList noms;
        const QVariant valeurs[] = {matiere, eleve, sequence, FloatToSql(n.note), n.dispense, valide};
        for (int i = 0; i < 6; ++i) {
            const QString nom = QStringLiteral("v%1_%2").arg(k).arg(i);
            noms << QLatin1Char(':') + nom;
            params.insert(nom, valeurs[i]);
        }
        groups << QLatin1Char('(') + noms.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
};

// Inserts the rows, or updates mark and dispense of the rows that exist (their valide untouched).
void UpsertNotesSequentielles(const TLignesNotes& lignes)
{
    if (lignes.groups.isEmpty()) return;
    Exec(QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) VALUES ") +
             lignes.groups.join(QLatin1Char(',')) +
             QStringLiteral(" ON DUPLICATE KEY UPDATE note = VALUES(note), dispense = VALUES(dispense)"),
         lignes.params);
}

} // namespace

void CalculNotesSequentiellesMatiere(const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere)
{
    TEntityQuery q(QStringLiteral("providerdonneeCalculNotesSequentiellesMatiere"), true);
    TClientDataSet& d = OpenSommesParEleve(q, Sequence, CodeClasse, CodeMatiere);
    bool compte = false;
    for (d.First(); !d.Eof(); d.Next()) {
        const TNoteSequence n = NoteOf(d);
        if (n.dispense == QLatin1String("0")) compte = true;
        UpdateNoteSequence(Sequence, CodeMatiere, d.FieldByName(QStringLiteral("mat")).AsString(), n);
    }
    SetValideClasse(Sequence, CodeClasse, CodeMatiere, compte);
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

// Per set-up subject of the class and student (not excluded) with marks in it, the sums of the
// counted marks; a subject nobody has a mark in comes once with no student.
const QString SOMMES_CLASSE = QStringLiteral(
    "SELECT C.matiere, E.mat, "
    "SUM(IF(N.note >= 0 AND N.proportion > 0, N.proportion, NULL)) AS somme_proportion, "
    "SUM(IF(N.note >= 0 AND N.proportion > 0, N.note * N.proportion, NULL)) AS points "
    "FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
    "INNER JOIN note N ON N.id_proportion = P.id INNER JOIN eleve E ON E.mat = N.eleve AND E.idclasse = C.classe "
    "WHERE C.classe = :classe AND C.`sequence` = :sequence AND E.exclu = '0' GROUP BY C.matiere, E.mat "
    "UNION ALL SELECT DISTINCT matiere, NULL, NULL, NULL FROM config_nb_devoir_seq WHERE classe = :classe AND `sequence` = :sequence "
    "ORDER BY matiere, mat");

// The mark as it has always been stored: written with 15 significant digits.
double Stockee(double note) { return QString::number(note, 'g', 15).toDouble(); }

} // namespace

bool CalculNotesSequentiellesClasse(const QString& Sequence, const QString& CodeClasse, [[maybe_unused]] int Mode,
                                    const TProgressionCalcul& Progression, int* NombreEleves)
{
    QSet<QString> eleves;
    const MarksSql::Params params{{QStringLiteral("sequence"), Sequence}, {QStringLiteral("classe"), CodeClasse}};
    try {
        ExecuterEnTransaction([&] {
            eleves.clear();
            // The marks of the whole class, then the subjects where a student counts: one read,
            // one write of the marks, one of the valide flags.
            TEntityQuery q(QStringLiteral("providerdonneeCalculNotesSequentiellesClasse"), true);
            TClientDataSet& d = q.Open({SOMMES_CLASSE}, params);
            QStringList matieres, comptees, groupes;
            MarksSql::Params valeurs{{QStringLiteral("sequence"), Sequence}};
            for (d.First(); !d.Eof(); d.Next()) {
                const QString matiere = d.FieldByName(QStringLiteral("matiere")).AsString();
                if (matieres.isEmpty() || matieres.last() != matiere) matieres << matiere;
                if (d.FieldByName(QStringLiteral("mat")).IsNull()) continue;
                const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
                eleves.insert(mat);
                const TNoteSequence n = NoteOf(d);
                if (n.dispense == QLatin1String("0") && (comptees.isEmpty() || comptees.last() != matiere)) comptees << matiere;
                const QString k = QString::number(groupes.size());
                valeurs.insert(QStringLiteral("m") + k, matiere);
                valeurs.insert(QStringLiteral("e") + k, mat);
                valeurs.insert(QStringLiteral("n") + k, Stockee(n.note));
                valeurs.insert(QStringLiteral("d") + k, n.dispense);
                groupes << QStringLiteral("(:m%1, :e%1, :sequence, :n%1, :d%1, '1')").arg(k);
            }
            if (!groupes.isEmpty())
                Exec(QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) VALUES ") +
                         groupes.join(QLatin1Char(',')) +
                         QStringLiteral(" ON DUPLICATE KEY UPDATE note = VALUES(note), dispense = VALUES(dispense)"),
                     valeurs);
            if (!matieres.isEmpty()) {
                // valide of every row of the class's students in the set-up subjects, read from the
                // students of the class (never from every student of the school taking a subject).
                MarksSql::Params p = params;
                QStringList marques, toutes;
                for (int i = 0; i < comptees.size(); ++i) {
                    p.insert(QStringLiteral("c") + QString::number(i), comptees[i]);
                    marques << QStringLiteral(":c") + QString::number(i);
                }
                for (int i = 0; i < matieres.size(); ++i) {
                    p.insert(QStringLiteral("s") + QString::number(i), matieres[i]);
                    toutes << QStringLiteral(":s") + QString::number(i);
                }
                Exec(QStringLiteral("UPDATE eleve E STRAIGHT_JOIN notes_sequentielles NS ON NS.eleve = E.mat SET NS.valide = %1 "
                                    "WHERE E.idclasse = :classe AND NS.`sequence` = :sequence AND NS.matiere IN (%2)")
                         .arg(marques.isEmpty() ? QStringLiteral("'0'")
                                                : QStringLiteral("IF(NS.matiere IN (%1), '1', '0')").arg(marques.join(QStringLiteral(", "))),
                              toutes.join(QStringLiteral(", "))),
                     p);
            }
            if (Progression)
                for (int faites = 1; faites <= matieres.size(); ++faites) Progression(faites, int(matieres.size()));
        });
        if (NombreEleves) *NombreEleves = int(eleves.size());
        return true;
    } catch (const std::exception& e) {
        PlayFailureSound();
        MessageDlg(MessageErreurCalcul + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

void InsertNotesSequentiellesNouvelEleve(const QString& Sequence, const QString& CodeClasse, const QString& Matricule)
{
    TEntityQuery q(QStringLiteral("providerdonneeNotesNouvelEleve"), true);
    TClientDataSet& d = OpenSommesParMatiere(q, Sequence, CodeClasse, Matricule);
    TLignesNotes lignes;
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
        lignes.Add(matiere, Matricule, Sequence, n, valide);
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
