/*
 * Reads the marks of one assignment for consultation, explains in text how a student's sequence
 * mark comes about, and records dispensations. A dispensation sets a mark's weight to 0, so that
 * it stays in the table without counting. For one student or for the class the course is the same:
 * the assignments are read again, any weights to share are asked while nothing is locked, then one
 * transaction locks the subject, checks that what was read still holds, writes the marks, shares
 * the weights again and recomputes the sequence marks. The summary filled on the way is what the
 * closing message is worded from.
 */
#include "DonneesConsultationNotes.h"

#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LignesNommees.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"
#include "DonneesProportions.h"
#include "VerrouLignes.h"

#include <QLocale>

#include <memory>
#include <vector>

namespace {

using Params = QMap<QString, QVariant>;

// The direct writes of both dispensations pass through here, on the data module's SQLQuery1; the
// reads each open a TEntityQuery of their own. The returned count is not used by the callers
// below.
qint64 Exec(const QString& sql, const Params& p)
{
    return TTQDataModule::Exec(TQDataModule->SQLQuery1, sql, p);
}

// Binds the four names the listing's SQL uses. The id is 0 when no assignment is given, so
// building the map never dereferences a null pointer.
Params ParamsDevoir(const TDevoirConsulte& D)
{
    return {{QStringLiteral("classe"), D.Classe},
            {QStringLiteral("matiere"), D.Matiere},
            {QStringLiteral("sequence"), D.Sequence},
            {QStringLiteral("id_proportion"), D.Devoir ? D.Devoir->GetId() : 0}};
}

// To be called before anything that follows D.Devoir: Actuel and NotesSequentiellesRecalculees
// dereference it without a test of their own.
void VerifierDevoir(const TDevoirConsulte& D)
{
    if (!D.Devoir) throw Exception(QStringLiteral("Aucun devoir sélectionné."));
}

// The assignment as the user acts on it: its subject's assignments as they are now (Lus), not as
// the consultation listed them; the one chosen kept as listed when it is gone (the dispensation
// then refuses it by its title).
TDevoirConsulte Actuel(const TDevoirConsulte& Affiche, const TDevoirsLus& Lus)
{
    // The result carries raw pointers, so both callers keep Lus as a local declared before it,
    // alive until they return.
    TDevoirConsulte d = Affiche;
    d.Devoirs = Lus.Liste();
    // The assignment is found again by its id, since its title or weight may have changed since
    // the listing. When the id is gone, d.Devoir still points at the listed object, which is then
    // absent from d.Devoirs.
    if (const TCDevoir* x = Lus.Devoir(Affiche.Devoir->GetId())) d.Devoir = x;
    return d;
}

// What a dispensation refused says last.
const QString SuiteDispense = QStringLiteral("Aucune dispense n'a été enregistrée.");

// A dispensation that cannot be made without asking the user: rolled back without a message.
struct TAbandon : EEcritureAbandonnee {
    TAbandon() : EEcritureAbandonnee(QStringLiteral("Dispense abandonnée.")) {}
};

// The students a read gives (mat, noms), as the message of a dispensation names them.
QStringList ElevesNommes(const QString& ProviderName, const QStringList& sql, const Params& p)
{
    // The lines keep the order of the rows, so the sorting is up to the SQL given. No row gives an
    // empty list.
    TEntityQuery q(ProviderName, true);
    TClientDataSet& d = q.Open(sql, p);
    QStringList eleves;
    for (d.First(); !d.Eof(); d.Next())
        eleves << QStringLiteral(" --> ") + d.FieldByName(QStringLiteral("mat")).AsString() + QStringLiteral(" - ") +
                      d.FieldByName(QStringLiteral("noms")).AsString();
    return eleves;
}

// Whether a student dispensed from the assignment (of Matricules; none given: any student with a
// mark of it) has his sequence mark of the subject, the one the recomputation updates (only
// existing rows of attending students are recomputed).
bool NotesSequentiellesRecalculees(const TDevoirConsulte& D, const QStringList& Matricules)
{
    // The matricules are not here yet: InListe adds them to p below, one parameter each.
    Params p{{QStringLiteral("id_proportion"), D.Devoir->GetId()},
             {QStringLiteral("matiere"), D.Matiere},
             {QStringLiteral("sequence"), D.Sequence}};
    // Built before Open receives p, because InListe both returns the placeholders and binds their
    // values in p. Without matricules the condition disappears altogether, as an empty IN () is
    // not valid SQL.
    const QString parmi =
        Matricules.isEmpty() ? QString() : QStringLiteral(" AND N.eleve IN (") + InListe(Matricules, p, QStringLiteral("e")) + QLatin1Char(')');
    TEntityQuery q(QStringLiteral("ProviderDonneeConsultationNotesSeqRecalculees"), true);
    // SELECT EXISTS gives exactly one row, 0 or 1, so the field is read without testing for the
    // end of the data.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT EXISTS(SELECT 1 FROM note N INNER JOIN eleve E ON E.mat = N.eleve"),
                                QStringLiteral("INNER JOIN notes_sequentielles NS ON NS.eleve = N.eleve AND NS.matiere = :matiere "
                                               "AND NS.`sequence` = :sequence"),
                                QStringLiteral("WHERE N.id_proportion = :id_proportion AND E.exclu = '0'") + parmi +
                                    QStringLiteral(") AS recalculees")},
                               p);
    return d.FieldByName(QStringLiteral("recalculees")).AsInteger() != 0;
}

} // namespace

// The join on proportion_devoirs leaves out a sequence whose set-up has no assignment yet: with
// sequences 1 and 2 set up but assignments in 1 only, the list holds 1. DISTINCT is needed because
// the join gives a row for each assignment of each subject.
QStringList SequencesConfigurees(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeConsultationSequences"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT CN.`sequence` FROM config_nb_devoir_seq CN"),
                                QStringLiteral("INNER JOIN proportion_devoirs PD ON PD.idconfig = CN.id"),
                                QStringLiteral("WHERE CN.classe = :code_classe ORDER BY CN.`sequence` ASC")},
                               {{QStringLiteral("code_classe"), CodeClasse}});
    QStringList sequences;
    for (d.First(); !d.Eof(); d.Next()) sequences << d.FieldByName(QStringLiteral("sequence")).AsString();
    return sequences;
}

// Joins two lists by UNION: the students of the class with a mark of the assignment, showing the
// weight kept on that mark, and those without one, shown with the note -1 and the assignment's own
// weight. NOT IN keeps a student out of the second list when he is in the first, so he appears
// once. Throws when no assignment is chosen.
QList<TLigneConsultation> LireNotesDevoir(const TDevoirConsulte& Devoir, const TFiltreConsultation& Filtre)
{
    VerifierDevoir(Devoir);
    Params p = ParamsDevoir(Devoir);
    QString recherche;
    // The text searched is bound as :motif and not pasted into the SQL; only the column compared
    // depends on the filter. The parameter is added only when the clause that uses it is.
    if (!Filtre.Recherche.isEmpty()) {
        recherche = Filtre.ParMatricule ? QStringLiteral("AND E.mat LIKE :motif") : QStringLiteral("AND UPPER(E.nom) LIKE :motif");
        p.insert(QStringLiteral("motif"), MotifContient(Filtre.Recherche));
    }
    QString dispense;
    // Dispensed is not a column of the table: it is read from the weight of the mark, 0 meaning
    // dispensed. A filter other than 1 or 2 adds no condition.
    if (Filtre.Dispense == 1) dispense = QStringLiteral("AND N.proportion = 0.0");
    else if (Filtre.Dispense == 2) dispense = QStringLiteral("AND N.proportion != 0.0");

    QString ordre;
    // A column other than noms or mat falls back to the note. The further columns settle ties, so
    // that equal marks always come in the same order. The clause stands after the UNION and so
    // names the result's columns, without a table alias. Sorted by falling note, the students at
    // -1 come last.
    if (Filtre.Trich == QLatin1String("noms"))
        ordre = ClauseTri(QStringLiteral("noms"), Filtre.Trisens.toUpper(), QStringLiteral(", mat ASC, note ASC"));
    else if (Filtre.Trich == QLatin1String("mat"))
        ordre = ClauseTri(QStringLiteral("mat"), Filtre.Trisens.toUpper(), QStringLiteral(", noms ASC, note ASC"));
    else
        ordre = ClauseTri(QStringLiteral("note"), Filtre.Trisens.toUpper(), QStringLiteral(", noms ASC, mat ASC"));

    // The weight comes from N.proportion in the first half, since a dispensation or a re-weighting
    // may have changed it for one student, and from P.proportion in the second, where there is no
    // mark to carry one. The two SELECTs must keep the same columns in the same order.
    const QStringList sql{
        QStringLiteral("(SELECT E.mat, N.proportion, CONCAT(E.nom, ' ', IF(E.pnom IS NULL, '', E.pnom)) AS noms, N.id_proportion, "
                       "N.note, C.matiere, IF(N.proportion = 0, '1', '0') AS dispense"),
        QStringLiteral("FROM note N INNER JOIN proportion_devoirs P ON N.id_proportion = P.id"),
        QStringLiteral("INNER JOIN config_nb_devoir_seq C ON P.idconfig = C.id INNER JOIN eleve L ON N.eleve = L.mat"),
        QStringLiteral("INNER JOIN personne E ON L.mat = E.mat"),
        QStringLiteral("WHERE C.classe = L.idclasse AND C.classe = :classe AND C.matiere = :matiere AND C.`sequence` = :sequence"),
        recherche,
        dispense,
        QStringLiteral("AND P.id = :id_proportion)"),
        QStringLiteral("UNION"),
        QStringLiteral("(SELECT E.mat, P.proportion, CONCAT(E.nom, ' ', IF(E.pnom IS NULL, '', E.pnom)) AS noms, P.id, "
                       "(-1) AS note, C.matiere, ('0') AS dispense"),
        QStringLiteral("FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON P.idconfig = C.id"),
        QStringLiteral("INNER JOIN eleve L ON C.classe = L.idclasse INNER JOIN personne E ON L.mat = E.mat"),
        QStringLiteral("WHERE C.classe = :classe AND C.matiere = :matiere AND C.`sequence` = :sequence"),
        recherche,
        QStringLiteral("AND P.id = :id_proportion"),
        QStringLiteral("AND L.mat NOT IN (SELECT eleve FROM note WHERE id_proportion = :id_proportion))"),
        ordre};
    TEntityQuery q(QStringLiteral("ProviderDonneeConsultationNotes"), true);
    TClientDataSet& d = q.Open(sql, p);
    QList<TLigneConsultation> lignes;
    for (d.First(); !d.Eof(); d.Next())
        lignes.append({d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("noms")).AsString(),
                       d.FieldByName(QStringLiteral("note")).AsFloat(), d.FieldByName(QStringLiteral("proportion")).AsFloat(),
                       d.FieldByName(QStringLiteral("dispense")).AsString() == QLatin1String("1")});
    return lignes;
}

// One line for each assignment of the subject in the sequence, in the order of their ids. Where
// the student has no mark, the note is -1 and saisie is 0. That flag is needed because a
// class-wide dispensation also stores -1: such a mark exists and weighs 0, whereas a missing one
// leaves the sequence mark incomplete.
QList<TLigneExplication> LireExplication(const TDevoirConsulte& Devoir, const QString& Matricule)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeConsultationExplication"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("(SELECT P.id, P.intitule, N.note, N.proportion, 1 AS saisie"),
         QStringLiteral("FROM note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion"),
         QStringLiteral("INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig"),
         QStringLiteral("AND C.classe = :classe AND C.`sequence` = :sequence AND C.matiere = :matiere AND N.eleve = :eleve)"),
         QStringLiteral("UNION"),
         QStringLiteral("(SELECT P.id, P.intitule, (-1) AS note, P.proportion, 0 AS saisie"),
         QStringLiteral("FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id"),
         QStringLiteral("AND C.classe = :classe AND C.`sequence` = :sequence AND C.matiere = :matiere"),
         QStringLiteral("AND P.id NOT IN (SELECT id_proportion FROM note WHERE eleve = :eleve))"),
         QStringLiteral("ORDER BY id")},
        {{QStringLiteral("classe"), Devoir.Classe},
         {QStringLiteral("sequence"), Devoir.Sequence},
         {QStringLiteral("matiere"), Devoir.Matiere},
         {QStringLiteral("eleve"), Matricule}});
    QList<TLigneExplication> lignes;
    for (d.First(); !d.Eof(); d.Next())
        lignes.append({d.FieldByName(QStringLiteral("intitule")).AsString(), d.FieldByName(QStringLiteral("note")).AsFloat(),
                       d.FieldByName(QStringLiteral("proportion")).AsFloat(), d.FieldByName(QStringLiteral("saisie")).AsInteger() == 1});
    return lignes;
}

// Writes each assignment with its weight and mark, then the weighted mean. With 12 at 40 % and 15
// at 60 %, points is 480 + 900 = 1380 and poids 100, which gives 13.8. If the 12 is dispensed, its
// weight is 0 and the mean is 900 / 60 = 15.
QStringList TexteExplication(const QList<TLigneExplication>& Lignes)
{
    QStringList texte;
    bool complet = true;
    double points = 0, poids = 0;
    for (const TLigneExplication& l : Lignes) {
        texte << l.Intitule + QLatin1Char('(') + FormatNote(l.Proportion) + QStringLiteral("%) : ") +
                     (l.Note < 0 ? QStringLiteral("--") : FormatNote(l.Note)) + QStringLiteral("/20");
        // One assignment without a mark is enough to leave the sequence mark as "--"; a dispensed
        // one does not, since its row exists.
        if (!l.Saisie) complet = false;
        // Dividing by the weights really counted, not by 100, keeps the mean right when some marks
        // are dispensed. A negative note is a marker and must not enter the sum.
        if (l.Note >= 0 && l.Proportion > 0) {
            points += l.Note * l.Proportion;
            poids += l.Proportion;
        }
    }
    // The test on poids avoids a division by zero when all the marks are dispensed or when the
    // subject has no assignment.
    texte << QStringLiteral("Note séquentielle : ") +
                 (complet && poids > 0 ? FormatNote(points / poids) : QStringLiteral("--")) + QStringLiteral("/20");
    return texte;
}

namespace {

// The students of the list who have a mark in each of the three assignments of the subject, in the
// order given (under the save's locks when it runs inside it).
QStringList TroisNotes(const TDevoirConsulte& Devoir, const QStringList& Matricules)
{
    // Called twice in a dispensation: before the transaction to prepare the question, then inside
    // it to apply the answer. The matricules must not be empty, as they fill an IN list;
    // DispenserEleves returns before that.
    Params c{{QStringLiteral("matiere"), Devoir.Matiere}, {QStringLiteral("sequence"), Devoir.Sequence},
             {QStringLiteral("classe"), Devoir.Classe}};
    const QString in = InListe(Matricules, c, QStringLiteral("e"));
    TEntityQuery q(QStringLiteral("ProviderDonneeConsultationTroisNotes"), true);
    // COUNT counts the marks whatever their weight, so a student already dispensed from one
    // assignment still has three.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT N.eleve, COUNT(*) AS nombre FROM config_nb_devoir_seq CN"),
         QStringLiteral("INNER JOIN proportion_devoirs P ON CN.id = P.idconfig INNER JOIN note N ON P.id = N.id_proportion"),
         QStringLiteral("WHERE CN.classe = :classe AND CN.matiere = :matiere AND CN.`sequence` = :sequence AND N.eleve IN (") + in +
             QStringLiteral(")"),
         QStringLiteral("GROUP BY N.eleve HAVING COUNT(*) = 3 ORDER BY N.eleve")},
        c);
    // Compared in upper case, because the database may hold a matricule in another case than the
    // list. The result keeps the caller's spelling and order, not those of the query.
    QSet<QString> trois;
    for (d.First(); !d.Eof(); d.Next()) trois.insert(d.FieldByName(QStringLiteral("eleve")).AsString().toUpper());
    QStringList ordre;
    for (const QString& m : Matricules)
        if (trois.contains(m.toUpper())) ordre << m;
    return ordre;
}

// The names of the students ("nom pnom"), by upper-case matricule.
QMap<QString, QString> NomsEleves(const QStringList& Matricules)
{
    QMap<QString, QString> noms;
    // An empty list would give IN (), which the database refuses.
    if (Matricules.isEmpty()) return noms;
    Params p;
    const QString in = InListe(Matricules, p, QStringLiteral("e"));
    TEntityQuery q(QStringLiteral("ProviderDonneeConsultationNomsEleves"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT mat, TRIM(CONCAT(nom, ' ', IF(pnom IS NULL, '', pnom))) AS noms FROM personne "
                                               "WHERE mat IN (") + in + QLatin1Char(')')},
                               p);
    for (d.First(); !d.Eof(); d.Next())
        noms.insert(d.FieldByName(QStringLiteral("mat")).AsString().toUpper(), d.FieldByName(QStringLiteral("noms")).AsString());
    return noms;
}

// The question of a dispensation from one of three assignments, before its transaction: the marks
// of the students with three marks once their mark of the assignment weighs 0, each student named
// as the consultation's grid names him.
TPartageProportions PrevoirPartageDispense(const TDevoirConsulte& Devoir, const QStringList& Matricules)
{
    // Nothing is written here: the marks are loaded and the dispensation is played on the copies
    // in memory, so the question shows the state the save will start from. notes and noms are
    // keyed by upper-case matricule, hence toUpper at each access, while eleves keeps the
    // matricules as given.
    const QStringList trois = TroisNotes(Devoir, Matricules);
    QMap<QString, QVector<TElement>> notes = NotesApres(trois, Devoir.Matiere, Devoir.Sequence, {});
    const QMap<QString, QString> noms = NomsEleves(trois);
    QList<QPair<QString, QString>> eleves;
    for (const QString& m : trois) {
        eleves.append({m, noms.value(m.toUpper())});
        for (TElement& e : notes[m.toUpper()])
            if (e.GetIdProportion() == Devoir.Devoir->GetId()) {
                // Mirrors the UPDATE that DispenserEleves runs later: this mark weighs 0, and it
                // is flagged as not open to change, the sharing being between the two others.
                e.SetProportion(0);
                e.SetModifiable(false);
            }
    }
    return PrevoirPartage(Devoir.Classe, Devoir.Matiere, Devoir.Sequence, eleves, notes);
}

} // namespace

// What follows the setting of the weight to 0 depends on the number of assignments: with one there
// is nothing to share, with two the other is corrected without a question, with three the user
// shares the weights of the two others. False means that he gave no answer and that nothing was
// saved; a refusal by one of the checks leaves as an exception.
bool DispenserEleves(const TDevoirConsulte& Affiche, const QStringList& Matricules, const TDemandePartage& Correction,
                     TBilanDispense* Bilan, const QMap<QString, QString>& Noms)
{
    VerifierDevoir(Affiche);
    // Nobody to dispense counts as done: no question, no transaction, and Bilan is left as the
    // caller passed it.
    if (Matricules.isEmpty()) return true;
    // Read without locks, so it may be out of date by the time of the save; that is why it is
    // handed to RefuserDevoirsChanges inside the transaction.
    const TDevoirsLus lus(Affiche.Classe, Affiche.Matiere, Affiche.Sequence);
    const TDevoirConsulte Devoir = Actuel(Affiche, lus);
    const int nombre = int(Devoir.Devoirs.size());
    // The weights to share by hand are asked first: nothing is locked while the user answers.
    TPartageProportions partage;
    // An empty partage means that there is nothing to ask, and the save goes on even without a
    // Correction. When there is something to share, a missing Correction counts as a refusal.
    if (nombre == 3) {
        partage = PrevoirPartageDispense(Devoir, Matricules);
        if (!partage.Vide() && (!Correction || !Correction(partage))) return false;
    }
    TBilanDispense bilan;
    try {
        ExecuterEnTransaction([&] {
            // Starts from an empty summary at each run of the block, so that names are never
            // listed twice if it runs again.
            bilan = {};
            // The subject's set-up first, as every save that recomputes its sequence marks; then the
            // assignment and the weights the repair counts on, as every change of them leaves them.
            VerrouillerMatiereSequence(Devoir.Sequence, Devoir.Classe, Devoir.Matiere);
            // A teacher's subject, or one of the class he heads, as the consultation lists them.
            RefuserMatieresNonConfiees(Devoir.Classe, {Devoir.Matiere}, SuiteDispense, true);
            // (The weights a question showed are checked by the answer's own check, in its words.)
            RefuserDevoirsChanges(Devoir.Classe, Devoir.Matiere, Devoir.Sequence, Devoir.Devoir->GetId(), Devoir.Devoir->GetIntitule(),
                                  partage.Vide() ? lus.Lus() : QList<TDevoirConfigure>(), SuiteDispense);
            // The students chosen in the grid may have changed class since it was loaded.
            VerifierElevesDeLaClasse(Devoir.Classe, Matricules,
                                     QStringLiteral("Aucune dispense n'a été enregistrée. La liste a été rechargée sans eux."), Noms);
            // The same parameters serve the read of the names and the UPDATE: both use the
            // assignment's id and the IN list held in eleves.
            Params p{{QStringLiteral("id_proportion"), Devoir.Devoir->GetId()}};
            const QString eleves = InListe(Matricules, p, QStringLiteral("e"));
            {
                // Who has a mark to dispense, by name.
                TEntityQuery q(QStringLiteral("ProviderDonneeConsultationDispenses"), true);
                // The LEFT JOIN keeps the students without a mark, for whom N.id is NULL and note
                // is 0. They go to SansNote, as the UPDATE finds no row of theirs to change. A
                // student dispensed earlier still has his mark and is listed among the Dispenses.
                TClientDataSet& d = q.Open(
                    {QStringLiteral("SELECT P.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS noms, N.id IS NOT NULL AS note"),
                     QStringLiteral("FROM personne P LEFT JOIN note N ON N.eleve = P.mat AND N.id_proportion = :id_proportion"),
                     QStringLiteral("WHERE P.mat IN (") + eleves + QStringLiteral(") ORDER BY P.nom, P.pnom, P.mat")},
                    p);
                for (d.First(); !d.Eof(); d.Next())
                    (d.FieldByName(QStringLiteral("note")).AsInteger() == 1 ? bilan.Dispenses : bilan.SansNote)
                        << QStringLiteral(" --> ") + d.FieldByName(QStringLiteral("mat")).AsString() + QStringLiteral(" - ") +
                               d.FieldByName(QStringLiteral("noms")).AsString();
            }
            // The mark itself stays: only its weight says that it no longer counts.
            Exec(QStringLiteral("UPDATE note SET proportion = 0.0 WHERE id_proportion = :id_proportion AND eleve IN (") + eleves +
                     QLatin1Char(')'),
                 p);
            // Runs after the UPDATE, so that the mark just dispensed already weighs 0 when the
            // others are corrected. With three assignments TroisNotes is read again under the
            // locks, since marks may have been entered or removed while the user was answering.
            if (nombre == 2) {
                CorrigeProportionsClasse(Matricules, Devoir.Matiere, Devoir.Sequence, 2, Devoir.Devoirs);
            } else if (nombre == 3) {
                // The students who have a mark in each of the three assignments, with the answer.
                if (!AppliquerPartage(Devoir.Classe, Devoir.Matiere, Devoir.Sequence, TroisNotes(Devoir, Matricules), Devoir.Devoirs,
                                      Correction ? &partage : nullptr))
                    throw TAbandon();
            }
            // Comes last of the writes, because the sequence marks rest on the weights set above.
            CalculNotesSequentiellesMatiere(Devoir.Sequence, Devoir.Classe, Devoir.Matiere);
            // When nobody had a mark to dispense, the message must not announce a recomputation,
            // so the query is skipped.
            bilan.NotesSequentielles = !bilan.Dispenses.isEmpty() && NotesSequentiellesRecalculees(Devoir, Matricules);
        });
    } catch (const TAbandon&) {
        // The weights were already set to 0 when the sharing was refused: leaving the block by an
        // exception is what undoes them, where a plain return would let them be saved. Bilan is
        // not touched.
        return false;
    }
    // Copied only once the transaction has ended, so the caller never receives the summary of a
    // save that was rolled back.
    if (Bilan) *Bilan = bilan;
    return true;
}

// Builds the text from the parts of the summary that are filled. DispenserEleves leaves Repondere
// and Poids empty, so the sentences about new weights come only with a class-wide dispensation.
QString MessageDispense(const TDevoirConsulte& Devoir, const TBilanDispense& Bilan)
{
    // A long list stops after a screenful of names.
    const auto liste = [](const QStringList& l) { return LignesNommees(l).join(QStringLiteral("\r\n")); };
    // Follows both openings, with or without dispensed students. The title stays empty when there
    // is no assignment, instead of following a null pointer.
    const QString devoir = QStringLiteral("en classe ") + Devoir.Classe + QStringLiteral(", ") + Devoir.LibelleMatiere +
                           QStringLiteral(", séquence ") + Devoir.Sequence + QStringLiteral(", devoir « ") +
                           (Devoir.Devoir ? Devoir.Devoir->GetIntitule() : QString()) + QStringLiteral(" »");
    QString t;
    if (Bilan.Dispenses.isEmpty()) {
        t = QStringLiteral("Aucune dispense enregistrée ") + devoir + QStringLiteral(".");
    } else {
        t = QString::number(Bilan.Dispenses.size()) + QStringLiteral(" élève(s) dispensé(s) ") + devoir +
            (Bilan.ToutLeMonde ? QStringLiteral(", toute la classe") : QString()) + QStringLiteral(" :\r\n") + liste(Bilan.Dispenses);
        // A single title means that two assignments were set up and the other now weighs 100; two
        // titles come with the weights the user gave, in the same order.
        if (Bilan.Repondere.size() == 1)
            t += QStringLiteral("\r\nLes notes du devoir « %1 » comptent désormais pour 100 %.").arg(Bilan.Repondere[0]);
        else if (Bilan.Repondere.size() > 1) {
            QStringList poids;
            // Fifteen significant digits hide the rounding noise of a double, and the 'g' format
            // drops needless zeros: 60.0 is written 60, and 33.3 does not become 33.299999.
            for (double p : Bilan.Poids) poids << QLocale().toString(p, 'g', 15) + QStringLiteral(" %");
            t += QStringLiteral("\r\nLes notes des devoirs « %1 » ont reçu les nouvelles proportions")
                     .arg(Bilan.Repondere.join(QStringLiteral(" » et « "))) +
                 (poids.isEmpty() ? QString() : QStringLiteral(" : ") + poids.join(QStringLiteral(" et "))) + QLatin1Char('.');
        }
        if (Bilan.NotesSequentielles)
            t += QStringLiteral("\r\nLeurs notes séquentielles de ") + Devoir.LibelleMatiere + QStringLiteral(" en séquence ") +
                 Devoir.Sequence + QStringLiteral(" ont été recalculées.");
    }
    // Written even when nobody was dispensed, since it then tells why. For a whole class the
    // students left without a mark are those the "en règle" restriction kept out, hence the other
    // wording.
    if (!Bilan.SansNote.isEmpty())
        t += (Bilan.ToutLeMonde ? QStringLiteral("\r\nNon en règle et sans note pour ce devoir, donc non dispensé(s) :\r\n")
                                : QStringLiteral("\r\nSans note pour ce devoir, donc non dispensé(s) :\r\n")) +
             liste(Bilan.SansNote);
    return t;
}

// Unlike DispenserEleves, gives a mark to the students who have none, replaces the marks entered
// by -1 and writes a journal row. EnRegleUniquement restricts only the creation of marks: a
// student who already has one is dispensed in either case. False when the weights asked were not
// given, with nothing written.
bool DispenserToutLeMonde(const TDevoirConsulte& Affiche, bool EnRegleUniquement, const TAjustementDevoirs& Ajustement,
                          TBilanDispense* Bilan)
{
    VerifierDevoir(Affiche);
    const TDevoirsLus lus(Affiche.Classe, Affiche.Matiere, Affiche.Sequence);
    const TDevoirConsulte Devoir = Actuel(Affiche, lus);
    TBilanDispense bilan;
    // Prepared here but handed to ExecuterEnTransaction along with the block, so the journal row
    // belongs to the same save.
    const TLigneJournal ligne{Session().Login,
                              QStringLiteral("Dispense pour tout les éléves de la classe de ") + Devoir.Classe +
                                  QStringLiteral(" à la séquence ") + Devoir.Sequence + QStringLiteral(" pour la matière ") +
                                  Devoir.LibelleMatiere,
                              QStringLiteral("Modification"), QStringLiteral("Gestion des notes")};
    // With three assignments, the weights of the two others are asked first, from the assignments
    // as they are now: nothing is locked while the user answers.
    TAjustementPrepare prepare;
    // Fills prepare with the other assignments and, when weights were asked, with the answer and
    // the assignments it was based on.
    if (!PreparerAjustement(Devoir.Classe, Devoir.Matiere, Devoir.Sequence, Devoir.Devoirs, *Devoir.Devoir, Ajustement, prepare))
        return false;
    // A reference into prepare, read inside the block below: prepare must outlive the transaction
    // and keep its list unchanged.
    const QList<const TCDevoir*>& autres = prepare.Autres;
    ExecuterEnTransaction(
        [&] {
            bilan = {};
            // Set after the reset above, which would otherwise clear it.
            bilan.ToutLeMonde = true;
            VerrouillerMatiereSequence(Devoir.Sequence, Devoir.Classe, Devoir.Matiere);
            // A teacher's subject, or one of the class he heads, as the consultation lists them.
            RefuserMatieresNonConfiees(Devoir.Classe, {Devoir.Matiere}, SuiteDispense, true);
            // The weights are compared once only: with lus here when no question was asked,
            // otherwise by VerifierDevoirsInchanges with the ones the question showed.
            RefuserDevoirsChanges(Devoir.Classe, Devoir.Matiere, Devoir.Sequence, Devoir.Devoir->GetId(), Devoir.Devoir->GetIntitule(),
                                  prepare.Ajuster ? QList<TDevoirConfigure>() : lus.Lus(), SuiteDispense);
            if (prepare.Ajuster) VerifierDevoirsInchanges(Devoir.Classe, Devoir.Matiere, Devoir.Sequence, prepare.Lus);
            const Params p{{QStringLiteral("classe"), Devoir.Classe}, {QStringLiteral("id_proportion"), Devoir.Devoir->GetId()}};
            // The students of the class, locked by one statement (on a node of a cluster, with their
            // guard rows): a student deleted meanwhile, here or on another node, gets no mark; one
            // deleted after waits for the dispensation, his mark deleted with him.
            VerrouillerElevesSelectionnes(QString(), QStringLiteral("E.idclasse = :classe"), {{QStringLiteral("classe"), Devoir.Classe}});
            // The students without a mark get one, dispensed.
            Exec(QStringLiteral("INSERT INTO note (eleve, note, id_proportion, proportion) "
                                "SELECT mat, -1, :id_proportion, 0.0 FROM eleve WHERE idclasse = :classe AND mat NOT IN "
                                "(SELECT eleve FROM note WHERE id_proportion = :id_proportion)") +
                     (EnRegleUniquement ? QStringLiteral(" AND en_regle = '1'") : QString()),
                 p);
            // Brings the marks entered earlier to the same state as the rows just inserted, -1
            // with weight 0. Their former values are lost, unlike in DispenserEleves, which
            // changes only the weight.
            Exec(QStringLiteral("UPDATE note SET proportion = 0.0, note = -1 WHERE id_proportion = :id_proportion"),
                 {{QStringLiteral("id_proportion"), Devoir.Devoir->GetId()}});
            // The only assignment left takes the whole weight: a mark at 40 goes to 100. The
            // condition on the weight leaves at 0 the students already dispensed from that one,
            // who would otherwise have it count again.
            if (Devoir.Devoirs.size() == 2 && autres.size() == 1) {
                Exec(QStringLiteral("UPDATE note SET proportion = 100.0 WHERE id_proportion = :id_proportion AND proportion > 0.0"),
                     {{QStringLiteral("id_proportion"), autres[0]->GetId()}});
                bilan.Repondere << autres[0]->GetIntitule();
            } else if (prepare.Ajuster) {
                AjusterProportions(*prepare.Devoir1(), *prepare.Devoir2(), prepare.W1, prepare.W2, 1);
                // Titles and weights are added in the same order, as the message matches them by
                // position.
                bilan.Repondere << prepare.Devoir1()->GetIntitule() << prepare.Devoir2()->GetIntitule();
                bilan.Poids << prepare.W1 << prepare.W2;
            }
            // Must follow the INSERT and the changes of weight, on which the sequence marks
            // depend.
            CalculNotesSequentiellesMatiere(Devoir.Sequence, Devoir.Classe, Devoir.Matiere);
            // No matricule is passed: any student with a mark of the assignment counts, those
            // inserted above included.
            bilan.NotesSequentielles = NotesSequentiellesRecalculees(Devoir, {});
            // Who is dispensed now, and who of the class was left without a mark, by name.
            const QString noms = QStringLiteral("SELECT P.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS noms");
            const QString ordre = QStringLiteral("ORDER BY P.nom, P.pnom, P.mat");
            // Needs no test on the weight: after the UPDATE every mark of the assignment is a
            // dispensed one. Read before the INSERT, it would miss the students who had no mark.
            bilan.Dispenses = ElevesNommes(
                QStringLiteral("ProviderDonneeConsultationDispenses"),
                {noms, QStringLiteral("FROM note N INNER JOIN personne P ON P.mat = N.eleve WHERE N.id_proportion = :id_proportion"),
                 ordre},
                p);
            // Empty unless EnRegleUniquement held some students back, since the INSERT otherwise
            // gives a mark to each student of the class who had none.
            bilan.SansNote = ElevesNommes(QStringLiteral("ProviderDonneeConsultationSansNote"),
                                          {noms, QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                                           QStringLiteral("WHERE E.idclasse = :classe AND NOT EXISTS (SELECT 1 FROM note N "
                                                          "WHERE N.eleve = E.mat AND N.id_proportion = :id_proportion)"),
                                           ordre},
                                          p);
        },
        ligne);
    if (Bilan) *Bilan = bilan;
    return true;
}

// Recomputes the averages of the class in a transaction of its own, for the school year of the
// session. Neither dispensation above calls it, so the caller decides when the averages follow the
// new sequence marks.
void MettreAJourMoyennesClasse(const QString& CodeClasse, const QString& Sequence)
{
    ExecuterEnTransaction([&] { UpdateMoyenneStudentsInClass(Session().Annee, CodeClasse, QString(), Sequence, false); });
}
