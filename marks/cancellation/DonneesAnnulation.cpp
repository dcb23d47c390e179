/*
 * Holds the rules and the SQL of the two cancellations, with the texts shown before and after.
 * AnnulerSaisieNotes erases the marks of an assignment and what was computed from them for the
 * class; SupprimerDevoir erases the assignment too and settles the weights of the others. Both
 * lock the subject's set-up first, read the assignments again under that lock and throw before the
 * first deletion if the window's choice no longer holds. Change log rows are found through the
 * marks, so they are deleted before them. The counts of deleted rows go back to the window in a
 * record.
 */
#include "DonneesAnnulation.h"

#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "DonneesProportions.h"

#include <QLocale>
#include <QSet>
#include <QStringList>
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

namespace {

using Params = QMap<QString, QVariant>;

// The callers use the result as the number of rows deleted. It runs on the shared query SQLQuery1,
// so TQDataModule must exist.
qint64 Exec(const QString& sql, const Params& p)
{
    return TTQDataModule::Exec(TQDataModule->SQLQuery1, sql, p);
}

// The change log of the assignment's marks (:id_proportion), reached through the marks.
void SupprimerModificationsDevoir(const Params& devoir)
{
    // Must run while the marks are still there: once the rows of note are gone the join finds
    // nothing and the log rows would stay behind. STRAIGHT_JOIN makes MySQL read the marks of the
    // assignment first, and DELETE M removes log rows only.
    Exec(QStringLiteral("DELETE M FROM note N STRAIGHT_JOIN modifications_notes M ON M.id_note = N.id "
                        "WHERE N.id_proportion = :id_proportion"),
         devoir);
}

// Deletes the rows of the table whose column holds a student of the class (:classe), and that meet
// the condition on X when given: the students by their class, then their rows by key.
qint64 SupprimerLignesClasse(const char* table, const char* colonne, const Params& p, const QString& condition = QString())
{
    // SQL parameters cannot stand for a table or column name, so these two are put into the text
    // and must be literals from this code. With "decision" and "mat" and no condition, the text
    // ends in "STRAIGHT_JOIN decision X ON X.mat = E.mat WHERE E.idclasse = :classe". A condition
    // is appended after AND, and its parameters must be in p.
    return Exec(QStringLiteral("DELETE X FROM eleve E STRAIGHT_JOIN %1 X ON X.%2 = E.mat%3 WHERE E.idclasse = :classe")
                    .arg(QLatin1String(table), QLatin1String(colonne), condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition),
                p);
}

// Called first by both operations, since they read D.Devoir afterwards without testing it.
void VerifierDevoir(const TDevoirAnnule& D)
{
    if (!D.Devoir) throw Exception(QStringLiteral("Vous devez sélectionner un devoir."));
}

// The assignment as the window names it: title, subject, class, sequence.
QString NomDevoir(const TDevoirAnnule& D)
{
    // One call of arg with all four values replaces them in a single pass, so a title that itself
    // contains "%2" is kept as typed.
    return QStringLiteral("Le devoir « %1 » (matière %2, classe %3, séquence %4)")
        .arg(D.Devoir->GetIntitule(), D.LibelleMatiere, D.Classe, D.Sequence);
}

// Titles, each « quoted », joined by commas.
QString Titres(const QStringList& Intitules)
{
    // The titles A and B give "« A », « B »"; an empty list gives an empty text.
    QStringList t;
    for (const QString& i : Intitules) t << QStringLiteral("« ") + i + QStringLiteral(" »");
    return t.join(QStringLiteral(", "));
}

// Inside the transaction, once the subject's set-up is locked: the assignments of the subject as
// they are now. The window's assignment gone since it listed it is refused (Suite: what was kept).
QList<TDevoirConfigure> DevoirsActuels(const TDevoirAnnule& D, const QString& Suite)
{
    const QList<TDevoirConfigure> actuels = LireDevoirsConfiguration(D.Classe, D.Matiere, D.Sequence, true);
    // The search is by identifier, so an assignment renamed since the window listed it is still
    // found.
    for (const TDevoirConfigure& a : actuels)
        if (a.Id == D.Devoir->GetId()) return actuels;
    // Both callers reach this point before their first DELETE, which is what lets Suite say that
    // nothing was erased.
    throw EEcritureAbandonnee(NomDevoir(D) + QStringLiteral(" n'existe plus : il a été supprimé, sur ce poste ou sur un autre, depuis "
                                                            "l'ouverture de cette fenêtre. ") +
                              Suite);
}

// The rules of a deletion, on the assignments as they are now (read under the lock of the set-up)
// against those the window listed, which the weights of what remains were decided from: at least
// two, the same as listed, no sequence mark computed. Each refusal names what changed.
void RefuserSuppressionPerimee(const TDevoirAnnule& D, const QList<TDevoirConfigure>& Actuels)
{
    // The two sets are compared by identifier. If the window listed 4, 5 and 6 and the table now
    // holds 4, 5 and 7, then 6 goes to partis and 7 to ajoutes, each by its title; a new title or
    // weight alone is not seen as a change here.
    QSet<int> actuels, listes;
    for (const TDevoirConfigure& a : Actuels) actuels.insert(a.Id);
    QStringList partis, ajoutes;
    for (const TCDevoir* d : D.Devoirs) {
        if (!d) continue;
        listes.insert(d->GetId());
        if (!actuels.contains(d->GetId())) partis << d->GetIntitule();
    }
    for (const TDevoirConfigure& a : Actuels)
        if (!listes.contains(a.Id)) ajoutes << a.Intitule;
    const QString debut = QStringLiteral("Le devoir « %1 » n'a pas été supprimé : ").arg(D.Devoir->GetIntitule());
    const QString ouvert = QStringLiteral(", sur ce poste ou sur un autre, depuis l'ouverture de cette fenêtre");
    // Tested before the comparison of the lists, to give the more precise message. With A and B
    // listed and B deleted elsewhere, partis holds B and one assignment is left: the text says
    // that B was deleted and that the subject has just this one. If nothing has gone, the first
    // part is left out.
    if (Actuels.size() < 2)
        throw EEcritureAbandonnee(
            debut +
            (partis.isEmpty() ? QString()
                              : Titres(partis) + (partis.size() == 1 ? QStringLiteral(" a été supprimé") : QStringLiteral(" ont été supprimés")) +
                                    ouvert + QStringLiteral(", et ")) +
            QStringLiteral("la matière %1 (classe %2, séquence %3) n'a plus que ce devoir. Vous ne pouvez annuler un devoir que s'il y en a "
                           "au moins 2.")
                .arg(D.LibelleMatiere, D.Classe, D.Sequence));
    // Two or more assignments remain but not the same ones as listed. An addition matters as much
    // as a removal, because the new assignment has a weight that the user did not see.
    if (!partis.isEmpty() || !ajoutes.isEmpty()) {
        QStringList changes;
        if (!partis.isEmpty())
            changes << Titres(partis) + (partis.size() == 1 ? QStringLiteral(" supprimé") : QStringLiteral(" supprimés"));
        if (!ajoutes.isEmpty())
            changes << Titres(ajoutes) + (ajoutes.size() == 1 ? QStringLiteral(" ajouté") : QStringLiteral(" ajoutés"));
        throw EEcritureAbandonnee(debut + QStringLiteral("les devoirs de la matière %1 (classe %2, séquence %3) ont changé")
                                              .arg(D.LibelleMatiere, D.Classe, D.Sequence) +
                                  ouvert + QStringLiteral(" (") + changes.join(QStringLiteral(", ")) +
                                  QStringLiteral("), et le poids des devoirs restants en dépend. La liste des devoirs a été relue : "
                                                 "recommencez si vous le souhaitez."));
    }
    // The window asked the same thing before its confirmation, but the marks may have been
    // computed while the question was open.
    if (NotesSequentiellesCalculees(D.Classe, D.Matiere, D.Sequence))
        throw EEcritureAbandonnee(debut + QStringLiteral("les notes séquentielles de la matière %1 (classe %2, séquence %3) ont été "
                                                         "calculées")
                                              .arg(D.LibelleMatiere, D.Classe, D.Sequence) +
                                  ouvert + QStringLiteral(". Vous ne pouvez plus annuler ce devoir."));
}

} // namespace

// One row is enough: the subject counts as computed for the sequence as soon as a single student
// now in the class has a sequence mark, hence LIMIT 1.
bool NotesSequentiellesCalculees(const QString& CodeClasse, const QString& CodeMatiere, const QString& Sequence)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeNotesSequentiellesCalculees"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT eleve FROM notes_sequentielles NS WHERE NS.`sequence` = :sequence "
                                               "AND NS.matiere = :matiere AND NS.eleve IN (SELECT mat FROM eleve E WHERE E.idclasse = :classe) "
                                               "LIMIT 1")},
                               {{QStringLiteral("sequence"), Sequence}, {QStringLiteral("matiere"), CodeMatiere},
                                {QStringLiteral("classe"), CodeClasse}});
    return !d.IsEmpty();
}

// The list in this text must match what AnnulerSaisieNotes deletes; a table added there needs a
// word here and a count in MessageAnnulationSaisie.
QString QuestionAnnulationSaisie(const TDevoirAnnule& D)
{
    return QStringLiteral("Les notes saisies pour ce devoir vont être annulées et devront être saisies à nouveau.\r\n") +
           QStringLiteral("Seront aussi effacés : le suivi des modifications de ces notes et, pour toute la classe ") + D.Classe +
           QStringLiteral(", les notes séquentielles de ") +
           D.LibelleMatiere + QStringLiteral(" en séquence ") + D.Sequence +
           QStringLiteral(", toutes les moyennes des élèves (de chaque séquence, de chaque trimestre et de l'année) "
                          "et leurs décisions de fin d'année, qu'il faudra calculer à nouveau.\r\n"
                          "Voulez-vous continuer ?");
}

QString MessageAnnulationSaisie(const TDevoirAnnule& D, const TBilanAnnulationSaisie& B)
{
    const auto n = [](int v) { return QString::number(v); };
    return QStringLiteral("Saisie annulée en classe ") + D.Classe + QStringLiteral(", ") + D.LibelleMatiere +
           QStringLiteral(", séquence ") + D.Sequence + QStringLiteral(", devoir « ") + (D.Devoir ? D.Devoir->GetIntitule() : QString()) +
           QStringLiteral(" ».\r\nEffacé(e)s : ") + n(B.Notes) + QStringLiteral(" note(s) du devoir, ") + n(B.NotesSequentielles) +
           QStringLiteral(" note(s) séquentielle(s) de la matière, ") + n(B.MoyennesSequentielles) +
           QStringLiteral(" moyenne(s) séquentielle(s), ") + n(B.MoyennesTrimestrielles) + QStringLiteral(" moyenne(s) trimestrielle(s), ") +
           n(B.MoyennesAnnuelles) + QStringLiteral(" moyenne(s) annuelle(s) et ") + n(B.Decisions) +
           QStringLiteral(" décision(s) de fin d'année de la classe.\r\n"
                          "Saisissez à nouveau les notes du devoir, puis calculez à nouveau les notes séquentielles, les moyennes et "
                          "les décisions.");
}

TBilanAnnulationSaisie AnnulerSaisieNotes(const TDevoirAnnule& D)
{
    // Comes before the journal line, which reads the title through D.Devoir.
    VerifierDevoir(D);
    const TLigneJournal ligne{Session().Login,
                              QStringLiteral("Annulation d'une saisie de notes : \r\nClasse : ") + D.Classe + QStringLiteral("\r\n") +
                                  QStringLiteral("Matière : ") + D.Matiere + QStringLiteral(" - ") + D.LibelleMatiere +
                                  QStringLiteral("\r\n") + QStringLiteral("Séquence : ") + D.Sequence + QStringLiteral("\r\n") +
                                  QStringLiteral("Devoir : ") + D.Devoir->GetIntitule(),
                              QStringLiteral("Modification"), QStringLiteral("Gestion des notes")};
    TBilanAnnulationSaisie bilan;
    ExecuterEnTransaction(
        [&] {
            // Cleared at the start of the block, so the counts come from this run of it alone.
            bilan = {};
            // The subject's set-up first: a save of its marks elsewhere waits for this one. An
            // assignment deleted since the window listed it erases nothing.
            VerrouillerMatiereSequence(D.Sequence, D.Classe, D.Matiere);
            // A teacher cancels the marks of a subject of his own only, as it is now.
            RefuserMatieresNonConfiees(D.Classe, {D.Matiere},
                                       QStringLiteral("Rien n'a été effacé : les moyennes et les décisions de la classe sont conservées."));
            // The returned list is not needed; the call is there for the exception it throws when
            // the assignment has gone.
            DevoirsActuels(D, QStringLiteral("Rien n'a été effacé : les moyennes et les décisions de la classe sont conservées."));
            const Params devoir{{QStringLiteral("id_proportion"), D.Devoir->GetId()}};
            const Params classe{{QStringLiteral("classe"), D.Classe}};
            SupprimerModificationsDevoir(devoir);
            // Everything computed from the class's marks: decisions and the averages of every period.
            bilan.Decisions = int(SupprimerLignesClasse("decision", "mat", classe));
            // Each table is paired with the counter that receives its number of deleted rows. No
            // condition is given, so the averages of the class go for all periods, not just for
            // the sequence of the assignment.
            const std::pair<const char*, int*> moyennes[] = {{"moyenne_an", &bilan.MoyennesAnnuelles},
                                                             {"moyenne_trim", &bilan.MoyennesTrimestrielles},
                                                             {"moyenne_seq", &bilan.MoyennesSequentielles}};
            for (const auto& [table, nombre] : moyennes) *nombre = int(SupprimerLignesClasse(table, "eleve", classe));
            // Here the condition narrows the deletion to the subject and sequence of the
            // assignment; the sequence marks of the other subjects are kept, as they do not depend
            // on its marks.
            bilan.NotesSequentielles = int(SupprimerLignesClasse(
                "notes_sequentielles", "eleve",
                {{QStringLiteral("classe"), D.Classe}, {QStringLiteral("matiere"), D.Matiere}, {QStringLiteral("sequence"), D.Sequence}},
                QStringLiteral("X.matiere = :matiere AND X.`sequence` = :sequence")));
            // The row in proportion_devoirs is left in place with its weight, so the marks can be
            // entered again for the same assignment.
            bilan.Notes = int(Exec(QStringLiteral("DELETE FROM note WHERE id_proportion = :id_proportion"), devoir));
        },
        ligne);
    return bilan;
}

// Returns false when the adjustment was given up, with nothing written, and true once the
// transaction has gone through; a refusal or an error leaves as an exception. D.Devoirs must be
// the list the user saw, because the current state is compared with it.
bool SupprimerDevoir(const TDevoirAnnule& D, const TAjustementRestants& Ajustement, TBilanSuppressionDevoir* Bilan)
{
    TBilanSuppressionDevoir bilan;
    VerifierDevoir(D);
    // With three assignments, the weights of the two left are asked first, from the assignments as
    // they are now: nothing is locked while the user answers.
    TAjustementPrepare prepare;
    if (!PreparerAjustement(D.Classe, D.Matiere, D.Sequence, D.Devoirs, *D.Devoir, Ajustement, prepare)) return false;
    // A reference into prepare, which outlives the block below; its items are assignments of the
    // window.
    const QList<const TCDevoir*>& autres = prepare.Autres;
    ExecuterEnTransaction([&] {
        // The subject's set-up first, then its assignments as they are now: the rules are checked on
        // them, never on the window's list.
        VerrouillerMatiereSequence(D.Sequence, D.Classe, D.Matiere);
        const QList<TDevoirConfigure> actuels = DevoirsActuels(D, QStringLiteral("Rien n'a été supprimé."));
        // Comes after DevoirsActuels, which has already refused the case where the chosen
        // assignment itself is gone; what can differ here is its neighbours.
        RefuserSuppressionPerimee(D, actuels);
        // The check above compares identifiers alone, so this one also sets the current state
        // against prepare.Lus when the user was asked for weights.
        if (prepare.Ajuster) VerifierDevoirsInchanges(D.Classe, D.Matiere, D.Sequence, prepare.Lus);
        // The titles as they are now.
        const auto titre = [&](const TCDevoir* d) {
            for (const TDevoirConfigure& a : actuels)
                if (a.Id == d->GetId()) return a.Intitule;
            return d->GetIntitule();
        };
        const Params devoir{{QStringLiteral("id_proportion"), D.Devoir->GetId()}};
        SupprimerModificationsDevoir(devoir);
        bilan = {};
        // The order is log, marks, assignment: the log is reached through the marks, and the marks
        // through the identifier of the assignment.
        bilan.Notes = int(Exec(QStringLiteral("DELETE FROM note WHERE id_proportion = :id_proportion"), devoir));
        Exec(QStringLiteral("DELETE FROM proportion_devoirs WHERE id = :id_proportion"), devoir);
        // The number is counted again rather than lowered by one, so it matches the rows whatever
        // it held before. This must follow the DELETE: with three assignments the count then gives
        // 2.
        Exec(QStringLiteral("UPDATE config_nb_devoir_seq C SET nb_devoirs = (SELECT COUNT(*) FROM proportion_devoirs P "
                            "WHERE P.idconfig = C.id) WHERE classe = :classe AND `sequence` = :sequence AND matiere = :matiere"),
             {{QStringLiteral("classe"), D.Classe}, {QStringLiteral("sequence"), D.Sequence}, {QStringLiteral("matiere"), D.Matiere}});
        // The window's size can be relied on here, since RefuserSuppressionPerimee has just
        // checked that the same assignments are still there. The one left takes the full weight:
        // of 40 and 60, deleting the 60 turns the 40 into 100.
        if (D.Devoirs.size() == 2 && autres.size() == 1) {
            const Params autre{{QStringLiteral("id_proportion"), autres[0]->GetId()}};
            Exec(QStringLiteral("UPDATE proportion_devoirs SET proportion = 100.0 WHERE id = :id_proportion"), autre);
            // Each mark carries its own copy of the weight, so it is changed along with the
            // assignment. Marks whose weight is 0 keep it.
            Exec(QStringLiteral("UPDATE note SET proportion = 100.0 WHERE id_proportion = :id_proportion AND proportion > 0.0"), autre);
            bilan.Restants = {{titre(autres[0]), 100.0}};
        } else if (prepare.Ajuster) {
            // The weights are those the user gave before the lock was taken; an answer of 30 and
            // 70 is written and then reported as such.
            AjusterProportions(*prepare.Devoir1(), *prepare.Devoir2(), prepare.W1, prepare.W2, 0);
            bilan.Restants = {{titre(prepare.Devoir1()), prepare.W1}, {titre(prepare.Devoir2()), prepare.W2}};
        } else {
            // No weight is written in this branch. The others are reported with the weight read
            // under the lock; actuels was read before the DELETE, so the deleted assignment is
            // still in it and must be skipped.
            for (const TDevoirConfigure& a : actuels)
                if (a.Id != D.Devoir->GetId()) bilan.Restants.append({a.Intitule, a.Proportion});
        }
    });
    // Copied after the transaction has returned, so an exception leaves the caller's record as it
    // was. Bilan may be null.
    if (Bilan) *Bilan = bilan;
    return true;
}

QString MessageSuppressionDevoir(const TDevoirAnnule& D, const TBilanSuppressionDevoir& B)
{
    QStringList restants;
    // The format 'g' with 15 digits drops useless zeros: 100.0 shows as "100", and 33.5 as "33,5"
    // under a French locale.
    for (const auto& [intitule, poids] : B.Restants)
        restants << QStringLiteral("« %1 » : %2 %").arg(intitule, QLocale().toString(poids, 'g', 15));
    // With no assignment left to report, the sentence on the weights is left out. The title comes
    // from the window's object, so this must be called before the list is reloaded.
    return QStringLiteral("Le devoir « %1 » (matière %2, classe %3, séquence %4) a été supprimé avec ses %5 note(s).")
               .arg(D.Devoir ? D.Devoir->GetIntitule() : QString(), D.LibelleMatiere, D.Classe, D.Sequence, QString::number(B.Notes)) +
           (restants.isEmpty() ? QString() : QStringLiteral("\r\nPoids des devoirs restants : ") + restants.join(QStringLiteral(", ")) +
                                                  QLatin1Char('.'));
}
