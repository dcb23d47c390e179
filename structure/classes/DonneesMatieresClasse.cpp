/*
 * Manages the subjects taught in a class (rows of classe_matiere): adding, changing, removing,
 * copying them from one class to another, and reading them with their possible teachers for
 * display. Each write runs as one body given to EcrireEnTransaction, locks the class or classes
 * concerned first, checks the entry and the rows it refers to again, and throws ERefus to give up.
 * A subject hangs on a chain of rows: classe_matiere, then one config_nb_devoir_seq per sequence,
 * then proportion_devoirs, then note. Additions and copies build that chain downwards through
 * CreerConfigurationMatieres, and a removal takes it down from the bottom.
 */
#include "DonneesMatieresClasse.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"
#include "VerrouLignes.h"

#include <QLocale>

namespace {
// The six sequences of the year that have assignments (the make-up session has none).
const QString kSequences = QStringLiteral("(SELECT '1' AS s UNION ALL SELECT '2' UNION ALL SELECT '3' "
                                          "UNION ALL SELECT '4' UNION ALL SELECT '5' UNION ALL SELECT '6')");

// Inside a save of the class's subjects: the class, locked (its deletion waits for the save or the
// save for it; on two nodes of a cluster they collide, VerrouLignes.h); gone, the save is refused.
void RefuserClasseSupprimee(const QString& Classe)
{
    if (!VerrouillerParent(TParentGarde::Classe, Classe))
        throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                    "Rien n'a été enregistré.")
                         .arg(Classe));
}

// Inside a save of a class's subject, once the class is locked: the entry's rules, then the
// subject, the teacher and the language it names, each under the guard row its deletion takes
// (GarderReference): one deleted meanwhile is refused, named as the dialog showed it.
void ExigerReferencesMatiere(const TSaisieMatiereClasse& s)
{
    // The entry's rules come first, so that a missing subject or a group out of range is refused
    // before any guard row is taken. The three references then follow in the order subject,
    // teacher, language, which RefuserReferencesCopiees keeps too: keep both alike, since writes
    // that take the same locks in different orders can block each other.
    if (const QString r = RefusMatiereClasse(s); !r.isEmpty()) throw ERefus(r);
    ExigerReference(TReference::Matiere, s.CodeMatiere, s.NomMatiere);
    ExigerReference(TReference::Personnel, s.Enseignant, s.NomEnseignant);
    ExigerReference(TReference::Langue, s.IdLangue, s.NomLangue);
}

// The refusal shared by a change and a removal when the row they were opened on no longer matches
// its number, class and subject.
QString MatiereRetiree(const QString& Matiere, const QString& Classe)
{
    return QStringLiteral("La matière « %1 » n'est plus enseignée dans la classe %2 : elle en a été retirée, sur ce poste ou sur un "
                          "autre. Rien n'a été enregistré.")
        .arg(Matiere, Classe);
}
} // namespace

const QString MessageGroupeMatiereClasse = QStringLiteral("Le groupe doit être compris entre 1 et 3");
const QString MessageCoefficientMatiereClasse = QStringLiteral("Le coefficient doit être supérieur à zéro (0)");

// Returns the first reason to refuse, in the order of the tests, or an empty text when the entry
// is acceptable. It looks only at the values given, without reading the database, so that
// ExigerReferencesMatiere can run it again inside the transaction; whether the subject, teacher
// and language still exist is checked there.
QString RefusMatiereClasse(const TSaisieMatiereClasse& s)
{
    if (s.CodeMatiere.isEmpty()) return QStringLiteral("Veuillez sélectionner une matière.");
    if (s.Enseignant.isEmpty()) return QStringLiteral("Veuillez sélectionner un enseignant.");
    if (s.Groupe < 1 || s.Groupe > 3) return MessageGroupeMatiereClasse;
    // Written as a negated comparison so that a coefficient that is not a number is refused as
    // well: NaN > 0 is false, but NaN <= 0 would be false too and would let it through.
    if (!(s.Coefficient > 0)) return MessageCoefficientMatiereClasse;
    if (s.IdLangue <= 0) return QStringLiteral("Veuillez sélectionner la langue de cette matière.");
    return {};
}

// Gives the listed subjects of a class what they need to receive marks: one set-up for each of the
// sequences 1 to 6, and in each set-up one assignment. It starts from the rows of classe_matiere,
// so these must be inserted beforehand, and a listed subject the class does not have gets nothing.
// For two newly added subjects it writes 12 set-ups and 12 assignments. It opens no transaction of
// its own: its callers run it inside theirs.
void CreerConfigurationMatieres(const QString& CodeClasse, const QStringList& Matieres)
{
    // An empty list would produce "IN ()", which MySQL rejects as a syntax error. A copy that
    // finds no subject to bring over reaches this case.
    if (Matieres.isEmpty()) return;
    QMap<QString, QVariant> params{{QStringLiteral("classe"), CodeClasse},
                                   {QStringLiteral("intitule"), IntituleEvaluationSequentielle}};
    // InListe also receives the parameter map, so it has to run before the two statements below,
    // which share both the list text and the map.
    const QString liste = QLatin1Char('(') + InListe(Matieres, params, QStringLiteral("m")) + QLatin1Char(')');
    TSQLQuery* q = TQDataModule->SQLQuery1;
    // The cross join pairs each subject with the six sequences, and NOT EXISTS drops the pairs
    // already set up. A subject that has set-ups for sequences 1 and 2 gets four more, for 3 to 6,
    // and the existing ones keep their nb_devoirs.
    TTQDataModule::Exec(q,
                        QStringLiteral("INSERT INTO config_nb_devoir_seq (classe, matiere, `sequence`, nb_devoirs) "
                                       "SELECT CM.classe, CM.matiere, S.s, 1 FROM classe_matiere CM CROSS JOIN ") +
                            kSequences +
                            QStringLiteral(" S WHERE CM.classe = :classe AND CM.matiere IN ") + liste +
                            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM config_nb_devoir_seq C WHERE C.classe = CM.classe "
                                           "AND C.matiere = CM.matiere AND C.`sequence` = S.s) ORDER BY CM.matiere, S.s"),
                        params);
    // The single assignment carries the whole weight of its sequence, hence 100.0. This reads the
    // set-ups back from the table, so it also completes an older set-up of these subjects left
    // without any assignment. One that already has an assignment is passed over, as another at 100
    // would upset its proportions. The sequence list keeps set-ups of other sessions out.
    TTQDataModule::Exec(q,
                        QStringLiteral("INSERT INTO proportion_devoirs (intitule, proportion, idconfig) "
                                       "SELECT :intitule, 100.0, C.id FROM config_nb_devoir_seq C "
                                       "WHERE C.classe = :classe AND C.matiere IN ") +
                            liste +
                            QStringLiteral(" AND C.`sequence` IN ('1', '2', '3', '4', '5', '6') AND NOT EXISTS "
                                           "(SELECT 1 FROM proportion_devoirs P WHERE P.idconfig = C.id) ORDER BY C.id"),
                        params);
}

// Adds the subject, its set-ups and assignments, then dispenses the students who already have
// averages. The order matters: the set-ups are built from the classe_matiere row, and the marks of
// the dispensed students need the ids of the new assignments. Bilan, when given, receives how many
// students were dispensed and in which sequences.
bool AjouterMatiereClasse(const TSaisieMatiereClasse& s, TBilanMatiereClasse* Bilan)
{
    // Filled inside the transaction but handed to the caller only once the write has succeeded, so
    // a refused or failed addition leaves Bilan as it was. The body empties it on entry, so that
    // running it again would not list the sequences twice.
    TBilanMatiereClasse bilan;
    const bool ok = EcrireEnTransaction([&] {
        TSQLQuery* q = TQDataModule->SQLQuery1;
        const QMap<QString, QVariant> p{{QStringLiteral("classe"), s.CodeClasse}, {QStringLiteral("matiere"), s.CodeMatiere}};
        // The students who get the subject as dispensed below, and in which sequences.
        bilan = {};
        // The common part of the two reads below, so that the sequences listed and the students
        // counted come from the same rows: students of the class with an average in one of the
        // sequences 1 to 6.
        const QString moyennes = QStringLiteral("FROM eleve E INNER JOIN moyenne_seq MS ON MS.eleve = E.mat "
                                                "WHERE E.idclasse = :classe AND MS.`sequence` IN ('1', '2', '3', '4', '5', '6')");
        const QMap<QString, QVariant> pc{{QStringLiteral("classe"), s.CodeClasse}};
        // The class is locked before anything is read about it, which also makes two additions to
        // the same class follow one another: the duplicate test below then sees the row the first
        // one wrote.
        RefuserClasseSupprimee(s.CodeClasse);
        ExigerReferencesMatiere(s);
        // One row per subject of a class: added meanwhile on another workstation, it is not added twice.
        if (ExisteLigne(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = :classe AND matiere = :matiere"), p))
            throw ERefus(QStringLiteral("La matière « %1 » a déjà été ajoutée à la classe %2, sur ce poste ou sur un autre. "
                                        "Rien n'a été enregistré.")
                             .arg(s.CodeMatiere, s.CodeClasse));
        for (const QVariantList& l : LireLignes(QStringLiteral("SELECT DISTINCT MS.`sequence` ") + moyennes +
                                                    QStringLiteral(" ORDER BY MS.`sequence`"),
                                                pc))
            bilan.Sequences << l.value(0).toString();
        // DISTINCT counts a student once however many averages he has. With 30 students who have
        // averages for sequences 1 and 2, there are 60 rows of moyenne_seq, but Eleves is 30 and
        // Sequences holds "1" and "2".
        bilan.Eleves = LireValeur(QStringLiteral("SELECT COUNT(DISTINCT E.mat) ") + moyennes, pc).toInt();
        TTQDataModule::Exec(q,
                            QStringLiteral("INSERT INTO classe_matiere (classe, matiere, enseignant, coefficient, groupe, id_langue) "
                                           "VALUES (:classe, :matiere, :enseignant, :coefficient, :groupe, :langue)"),
                            {{QStringLiteral("classe"), s.CodeClasse},
                             {QStringLiteral("matiere"), s.CodeMatiere},
                             {QStringLiteral("enseignant"), s.Enseignant},
                             {QStringLiteral("coefficient"), s.Coefficient},
                             {QStringLiteral("groupe"), s.Groupe},
                             {QStringLiteral("langue"), s.IdLangue}});
        // Must stand between the insertion above, whose row it reads, and the insertion of marks
        // below, which joins the set-ups and assignments it creates. Moved after the marks, it
        // would leave the join empty and no student would get one.
        CreerConfigurationMatieres(s.CodeClasse, {s.CodeMatiere});
        // Students whose averages of a sequence are already computed get the subject as dispensed
        // in that sequence, so that their averages stay as they are.
        TTQDataModule::Exec(q,
                            QStringLiteral("INSERT INTO note (note, eleve, id_proportion, proportion) "
                                           "SELECT 0.0, E.mat, P.id, 0.0 FROM eleve E "
                                           "INNER JOIN moyenne_seq MS ON MS.eleve = E.mat "
                                           "INNER JOIN config_nb_devoir_seq C ON C.classe = E.idclasse AND C.matiere = :matiere "
                                           "AND C.`sequence` = MS.`sequence` "
                                           "INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                                           "WHERE E.idclasse = :classe AND NOT EXISTS "
                                           "(SELECT 1 FROM note N WHERE N.eleve = E.mat AND N.id_proportion = P.id) "
                                           "ORDER BY E.mat, MS.`sequence`"),
                            p);
        // The sequence-level counterpart of the marks above: one row per student and sequence
        // already averaged, marked as dispensed (dispense '1') with a note of 0. For 30 students
        // averaged in two sequences that makes 60 rows. A row the student already has for the
        // subject and sequence is kept as it is.
        TTQDataModule::Exec(q,
                            QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) "
                                           "SELECT :matiere, E.mat, MS.`sequence`, 0.0, '1', '0' FROM eleve E "
                                           "INNER JOIN moyenne_seq MS ON MS.eleve = E.mat "
                                           "WHERE E.idclasse = :classe AND MS.`sequence` IN ('1', '2', '3', '4', '5', '6') "
                                           "AND NOT EXISTS (SELECT 1 FROM notes_sequentielles NS WHERE NS.eleve = E.mat "
                                           "AND NS.matiere = :matiere AND NS.`sequence` = MS.`sequence`)"),
                            p);
    });
    if (ok && Bilan) *Bilan = bilan;
    return ok;
}

// Builds the text shown after a save. A null Ajout means a change; otherwise it is the report
// filled by AjouterMatiereClasse, and the text adds the assignments created and the students
// dispensed.
QString MessageMatiereClasse(const TSaisieMatiereClasse& s, const QString& Matiere, const QString& Enseignant, const QString& Langue,
                             const TBilanMatiereClasse* Ajout)
{
    // With 'g' and 15 significant digits the coefficient is shown as typed, without padding zeros:
    // 2 gives "2", and 2.5 gives "2,5" in a French locale. The four texts are passed to a single
    // arg call, so a "%1" inside a name is not replaced in its turn.
    const QString details = QStringLiteral("enseignant %1, groupe %2, coefficient %3, langue %4.")
                                .arg(Enseignant, QString::number(s.Groupe), QLocale().toString(s.Coefficient, 'g', 15), Langue);
    if (!Ajout)
        return QStringLiteral("La matière « %1 » de la classe %2 a été modifiée : ").arg(Matiere, s.CodeClasse) + details;
    QString t = QStringLiteral("La matière « %1 » a été ajoutée à la classe %2 : ").arg(Matiere, s.CodeClasse) + details +
                QStringLiteral("\r\nUn devoir « %1 » a été créé pour chacune des séquences 1 à 6.").arg(IntituleEvaluationSequentielle);
    // With no student dispensed, Sequences is empty too and the sentence would have nothing to
    // say.
    if (Ajout->Eleves > 0)
        t += QStringLiteral("\r\nLes %1 élève(s) de la classe qui ont déjà une moyenne (séquence(s) %2) y sont dispensé(s) : note 0, "
                            "non comptée.")
                 .arg(QString::number(Ajout->Eleves), Ajout->Sequences.join(QStringLiteral(", ")));
    return t;
}

// Changes the teacher, coefficient, group and language of the row Num. The row cannot be moved to
// another subject or class this way: it must still hold the class and subject of the entry, or the
// change is refused.
bool ModifierMatiereClasse(int Num, const TSaisieMatiereClasse& s)
{
    return EcrireEnTransaction([&] {
        RefuserClasseSupprimee(s.CodeClasse);
        // Matching on class and subject as well as on the number refuses a row that was removed,
        // or that no longer stands for what the user was shown. FOR UPDATE keeps it locked until
        // the transaction ends, so it cannot be removed before the update below.
        if (!ExisteLigne(QStringLiteral("SELECT num FROM classe_matiere WHERE num = :num AND classe = :classe AND matiere = :matiere "
                                        "FOR UPDATE"),
                         {{QStringLiteral("num"), Num}, {QStringLiteral("classe"), s.CodeClasse}, {QStringLiteral("matiere"), s.CodeMatiere}}))
            throw ERefus(MatiereRetiree(s.CodeMatiere, s.CodeClasse));
        ExigerReferencesMatiere(s);
        // classe and matiere are set to the values the check above has just matched. Set-ups are
        // tied to a subject by these two codes and not by num, so letting this statement change
        // them would leave the set-ups and their marks behind under the old codes.
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE classe_matiere SET classe = :classe, matiere = :matiere, enseignant = :enseignant, "
                                           "coefficient = :coefficient, groupe = :groupe, id_langue = :langue WHERE num = :num"),
                            {{QStringLiteral("classe"), s.CodeClasse},
                             {QStringLiteral("matiere"), s.CodeMatiere},
                             {QStringLiteral("enseignant"), s.Enseignant},
                             {QStringLiteral("coefficient"), s.Coefficient},
                             {QStringLiteral("groupe"), s.Groupe},
                             {QStringLiteral("langue"), s.IdLangue},
                             {QStringLiteral("num"), Num}});
    });
}

// Follows the chain from a mark to its assignment, then to the set-up that bears the class and
// subject. The presence of a row in note is what counts, whatever its value: the zeros
// AjouterMatiereClasse writes for dispensed students are rows like the others.
bool MatiereClasseANotes(const QString& CodeClasse, const QString& CodeMatiere)
{
    return ExisteLigne(QStringLiteral("SELECT N.id FROM note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                                      "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                                      "WHERE C.classe = :classe AND C.matiere = :matiere LIMIT 1"),
                       {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}});
}

// Empty when the subject can be removed. Called on its own, the answer can be outdated a moment
// later; RetirerMatiereClasse therefore asks again once the set-ups are locked, and that second
// answer decides.
QString RefusRetraitMatiere(const QString& CodeClasse, const QString& CodeMatiere)
{
    if (MatiereClasseANotes(CodeClasse, CodeMatiere))
        return QStringLiteral("Impossible de retirer cette matière de la classe : des notes y ont déjà été saisies.");
    return {};
}

// Removes the subject from the class with its set-ups, assignments and competences. Locks are
// taken from the widest to the narrowest (class, subject of the class, its row, its set-ups), then
// the marks are checked, and only then is anything deleted.
bool RetirerMatiereClasse(int Num, const QString& CodeClasse, const QString& CodeMatiere)
{
    return EcrireEnTransaction(
        [&] {
            const QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}};
            TSQLQuery* q = TQDataModule->SQLQuery1;
            RefuserClasseSupprimee(CodeClasse);
            // The subject's guard row first, which every write that makes a row depend on the
            // subject of the class writes too (an evaluation's set-up, a make-up set-up, a
            // competence): such a write waits for the removal, or the removal for it; on two nodes
            // of a cluster the two collide.
            GarderMatieresClasse(CodeClasse, {CodeMatiere});
            if (!ExisteLigne(QStringLiteral("SELECT num FROM classe_matiere WHERE num = :num AND classe = :classe AND matiere = :matiere "
                                            "FOR UPDATE"),
                             {{QStringLiteral("num"), Num}, {QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}}))
                throw ERefus(MatiereRetiree(CodeMatiere, CodeClasse));
            // Locks the set-ups first, so that no mark can be entered between the check and the
            // removal; on a node of a cluster with the guard rows a save of marks writes
            // (VerrouillerMatiereSequence), so that the two collide there too.
            QStringList setups;
            for (const QVariantList& r :
                 LireLignes(QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND matiere = :matiere "
                                           "ORDER BY id FOR UPDATE"),
                            p))
                setups << r.value(0).toString();
            if (ServeurReplique()) VerrouillerLignes(QStringLiteral("config_nb_devoir_seq"), setups);
            // Has to come after the set-ups are locked: checked earlier, a mark entered in between
            // would lose its assignment in the deletions below.
            if (const QString r = RefusRetraitMatiere(CodeClasse, CodeMatiere); !r.isEmpty()) throw ERefus(r);
            // Assignments go before their set-ups because they are found only through them: once
            // the set-ups are deleted, the join would match nothing and the assignments would stay
            // without a parent. STRAIGHT_JOIN makes MySQL read the set-ups of the subject first
            // and go from them to the assignments.
            TTQDataModule::Exec(q,
                                QStringLiteral("DELETE PD FROM config_nb_devoir_seq C STRAIGHT_JOIN proportion_devoirs PD "
                                               "ON PD.idconfig = C.id WHERE C.classe = :classe AND C.matiere = :matiere"),
                                p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE classe = :classe AND matiere = :matiere"), p);
            // Its competences go with it: a subject given back to the class starts without them.
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM competences WHERE id_classe_matiere = :num"), {{QStringLiteral("num"), Num}});
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe_matiere WHERE num = :num"), {{QStringLiteral("num"), Num}});
        },
        {}, false, MessageOperationAnnulee, true);
}

namespace {
// Inside the copy of Source's subjects, their rows locked: the subjects, teachers and languages the
// rows copied name, under the guard rows their deletions take (GarderReference, all of a kind at
// once), must all exist; the first one gone is refused, naming it and the subject of Source that
// still names it.
void RefuserReferencesCopiees(const QString& Source, const QStringList& Matieres, const QStringList& Enseignants,
                              const QStringList& Langues)
{
    // Nothing to copy means nothing to guard, and the IN list of the query below cannot be empty.
    if (Matieres.isEmpty()) return;
    // The guard rows are taken before the existence check, so that what the check finds present
    // cannot be deleted before the copy is done.
    GarderReferences(TReference::Matiere, Matieres);
    GarderReferences(TReference::Personnel, Enseignants);
    GarderReferences(TReference::Langue, Langues);
    QMap<QString, QVariant> p{{QStringLiteral("source"), Source}};
    const QString liste = InListe(Matieres, p, QStringLiteral("m"));
    // Returns at most one row, the first by num with a missing reference: subject, 1 if it is
    // missing, teacher, 1 if he is missing, language. A null teacher or language is not a missing
    // one, and such a row can be copied. If the teacher T7 has left the staff, the row reads 0 in
    // the second column, T7 in the third and 1 in the fourth, and the second refusal below
    // applies.
    const QList<QVariantList> absentes = LireLignes(
        QStringLiteral("SELECT CM.matiere, M.code IS NULL, CM.enseignant, CM.enseignant IS NOT NULL AND PL.mat IS NULL, CM.id_langue "
                       "FROM classe_matiere CM LEFT JOIN matiere M ON M.code = CM.matiere "
                       "LEFT JOIN personnel PL ON PL.mat = CM.enseignant LEFT JOIN langue L ON L.id = CM.id_langue "
                       "WHERE CM.classe = :source AND CM.matiere IN (") +
            liste +
            QStringLiteral(") AND (M.code IS NULL OR (CM.enseignant IS NOT NULL AND PL.mat IS NULL) "
                           "OR (CM.id_langue IS NOT NULL AND L.id IS NULL)) ORDER BY CM.num LIMIT 1"),
        p);
    if (absentes.isEmpty()) return;
    const QVariantList& r = absentes[0];
    const QString matiere = r.value(0).toString();
    // When a row lacks several references, only the first is reported, in the order subject,
    // teacher, language; the others come up at the next attempt.
    if (r.value(1).toInt() != 0)
        throw ERefus(ReferenceSupprimee(TReference::Matiere, matiere) +
                     QStringLiteral("\r\nLa classe %1 l'a encore parmi ses matières : retirez-la, puis reconduisez.").arg(Source));
    if (r.value(3).toInt() != 0)
        throw ERefus(ReferenceSupprimee(TReference::Personnel, r.value(2).toString()) +
                     QStringLiteral("\r\nIl enseigne encore la matière « %1 » de la classe %2 : donnez-lui un autre enseignant, "
                                    "puis reconduisez.")
                         .arg(matiere, Source));
    // No test is needed here: the query keeps only rows that lack one of the three, and the
    // subject and the teacher have just been ruled out.
    throw ERefus(ReferenceSupprimee(TReference::Langue, r.value(4).toString()) +
                 QStringLiteral("\r\nLa matière « %1 » de la classe %2 est encore enseignée dans cette langue : choisissez-lui-en une "
                                "autre, puis reconduisez.")
                     .arg(matiere, Source));
}
} // namespace

// The first reason to refuse the pair of classes, or an empty text. ReconduireParametrage applies
// it again inside the transaction, as copying a class onto itself makes no sense.
QString RefusReconduction(const QString& Source, const QString& Destination)
{
    if (Source.isEmpty()) return QStringLiteral("Veuillez sélectionner la classe source.");
    if (Destination.isEmpty()) return QStringLiteral("Veuillez sélectionner la classe destination.");
    if (Source == Destination) return QStringLiteral("Vous devez sélectionner des classes différentes.");
    return {};
}

// Copies into Destination the subjects of Source it does not have yet, with teacher, coefficient,
// group and language; subjects it already has keep their own settings. If Source has MATH, FR and
// ANG and Destination has FR, MATH and ANG are copied, with 12 set-ups. Marks, competences and the
// set-ups of Source are not copied: each new subject starts with the default ones. Copiees is
// filled only on success.
bool ReconduireParametrage(const QString& Source, const QString& Destination, QStringList* Copiees)
{
    const QString login = Session().Login;
    QStringList copiees;
    const bool ok = EcrireEnTransaction(
        [&] {
            const QMap<QString, QVariant> p{{QStringLiteral("source"), Source}, {QStringLiteral("destination"), Destination}};
            copiees.clear();
            if (const QString r = RefusReconduction(Source, Destination); !r.isEmpty()) throw ERefus(r);
            // Both classes, locked (see RefuserClasseSupprimee).
            const QStringList classes = VerrouillerParents(TParentGarde::Classe, {Source, Destination});
            // A class missing from the locked ones goes through RefuserClasseSupprimee, which
            // words the refusal with its code. Source is looked at first, so it is the one named
            // when both are gone.
            for (const QString& c : {Source, Destination})
                if (!classes.contains(c)) RefuserClasseSupprimee(c);
            QStringList enseignants, langues;
            // Locks the rows to be copied while listing them, so that their teacher or language
            // cannot change between the check of the references and the insertion. The order by
            // num is also the order in which the final message names the subjects.
            for (const QVariantList& r :
                 LireLignes(QStringLiteral("SELECT matiere, enseignant, id_langue FROM classe_matiere WHERE classe = :source AND "
                                           "matiere NOT IN (SELECT matiere FROM classe_matiere WHERE classe = :destination) "
                                           "ORDER BY num FOR UPDATE"),
                            p)) {
                copiees << r.value(0).toString();
                // A null teacher or language refers to nothing, so there is no guard row to take
                // for it; the row is still copied, with its null.
                if (!r.value(1).isNull()) enseignants << r.value(1).toString();
                if (!r.value(2).isNull()) langues << r.value(2).toString();
            }
            RefuserReferencesCopiees(Source, copiees, enseignants, langues);
            // Uses the same condition as the read above, on rows locked since, so that what is
            // inserted is what copiees lists and what the references were checked for. A change to
            // one condition must be made to the other.
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO classe_matiere (classe, matiere, enseignant, coefficient, groupe, id_langue) "
                                               "SELECT :destination, matiere, enseignant, coefficient, groupe, id_langue "
                                               "FROM classe_matiere WHERE classe = :source AND matiere NOT IN "
                                               "(SELECT M.matiere FROM (SELECT matiere FROM classe_matiere "
                                               "WHERE classe = :destination) M) ORDER BY num"),
                                p);
            // Without their set-ups the copied subjects could never receive marks.
            CreerConfigurationMatieres(Destination, copiees);
        },
        {login,
         QStringLiteral("[") + login + QStringLiteral("] ") +
             QStringLiteral("Reconducion de la configuration des matières du bulletin par enseignant de la classe ") + Source +
             QStringLiteral(" vers la classe ") + Destination,
         QStringLiteral("Ajout"), QStringLiteral("Gestion des elements de base")});
    if (ok && Copiees) *Copiees = copiees;
    return ok;
}

QString MessageReconductionParametrage(const QString& Source, const QString& Destination, const QStringList& Copiees)
{
    // An empty list is a success with nothing to do, not a failure. The placeholders are filled in
    // reverse here: the destination comes first in this sentence, then the source.
    if (Copiees.isEmpty())
        return QStringLiteral("Aucune matière n'a été reconduite : la classe %1 a déjà toutes les matières de la classe %2.")
            .arg(Destination, Source);
    return QStringLiteral("%1 matière(s) de la classe %2 reconduite(s) vers la classe %3, avec leur enseignant, leur groupe, leur "
                          "coefficient et un devoir par séquence : %4.")
        .arg(QString::number(Copiees.size()), Source, Destination, Copiees.join(QStringLiteral(", ")));
}

// Without Matiere, offers the subjects the class does not have yet, by label. With Matiere,
// returns that subject alone, even though the class already has it, or an empty list when its code
// no longer exists.
QList<QPair<QString, QString>> LireMatieresProposees(const QString& CodeClasse, const QString& Matiere)
{
    const QList<QVariantList> rows =
        Matiere.isEmpty()
            ? LireLignes(QStringLiteral("SELECT code, lib FROM matiere WHERE code NOT IN "
                                        "(SELECT matiere FROM classe_matiere WHERE classe = :classe) ORDER BY lib, code"),
                         {{QStringLiteral("classe"), CodeClasse}})
            : LireLignes(QStringLiteral("SELECT code, lib FROM matiere WHERE code = :code"), {{QStringLiteral("code"), Matiere}});
    QList<QPair<QString, QString>> out;
    for (const QVariantList& r : rows) out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

std::unique_ptr<TClientDataSet> LireEnseignantsMatiere(const TFiltreEnseignantsMatiere& Filtre)
{
    // DISTINCT and the inner join give each member of staff who has a row in personne once. "WHERE
    // 1 = 1" lets each filter below be added with AND, whether or not another comes before it.
    QStringList sql{QStringLiteral("SELECT DISTINCT P.mat, CONCAT(IFNULL(PL.civilite, ''), ' ', IFNULL(P.nom, ''), ' ', "
                                   "IFNULL(P.pnom, '')) AS noms"),
                    QStringLiteral("FROM personnel PL INNER JOIN personne P ON P.mat = PL.mat WHERE 1 = 1")};
    QMap<QString, QVariant> params;
    const QString& texte = Filtre.Texte;
    if (!texte.isEmpty()) {
        // From five characters on, a matricule is taken as complete and must match exactly;
        // shorter, it goes through a LIKE pattern. So "1234" searches and "12345" designates. A
        // name goes through the pattern whatever its length.
        if (Filtre.ParMatricule && texte.size() >= 5) {
            sql << QStringLiteral("AND P.mat = :texte");
            params.insert(QStringLiteral("texte"), texte);
        } else {
            sql << (Filtre.ParMatricule ? QStringLiteral("AND P.mat LIKE :texte") : QStringLiteral("AND P.nom LIKE :texte"));
            params.insert(QStringLiteral("texte"), MotifContient(texte));
        }
    }
    // Zero or less means no department chosen, and the staff of all departments is listed.
    if (Filtre.NumDepartement > 0) {
        sql << QStringLiteral("AND PL.dept = :dept");
        params.insert(QStringLiteral("dept"), Filtre.NumDepartement);
    }
    // The sort column is one of the list's fields, never text from elsewhere.
    const QString tri = Filtre.Tri == QLatin1String("mat") ? QStringLiteral("mat") : QStringLiteral("noms");
    // Two teachers can bear the same name: the matricule as second key keeps their order the same
    // from one reading to the next.
    sql << ClauseTri(tri, Filtre.Sens, QStringLiteral(", mat ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    return LireDonnees(sql.join(QLatin1Char('\n')), params);
}

TTitulaireClasse LireTitulaireClasse(const QString& CodeClasse)
{
    // The left joins keep the row of a class without head teacher, so that its min_coefficient is
    // still read. The matricule is taken from personnel, not from classe: a head teacher no longer
    // in the staff comes out empty instead of as a bare code.
    const QList<QVariantList> rows =
        LireLignes(QStringLiteral("SELECT C.min_coefficient, PL.mat, P.nom, P.pnom FROM classe C "
                                  "LEFT JOIN personnel PL ON PL.mat = C.prof_titulaire LEFT JOIN personne P ON P.mat = PL.mat "
                                  "WHERE C.code = :classe"),
                   {{QStringLiteral("classe"), CodeClasse}});
    // QList::value gives an empty row when the class does not exist, and its missing cells become
    // empty texts, so no test is needed. The minimum coefficient is passed on unconverted, which
    // keeps a null distinct from 0.
    const QVariantList r = rows.value(0);
    return {r.value(0), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
}

std::unique_ptr<TClientDataSet> LireMatieresEnseigneesClasse(const QString& CodeClasse)
{
    // Every row of the class is listed: a teacher no longer (or not yet) in the staff leaves his
    // cell empty rather than hiding the subject.
    const QStringList sql{
        QStringLiteral("SELECT CM.num AS num_classe_matiere, CM.groupe, CM.coefficient, CM.classe,"),
        QStringLiteral("CONCAT(CM.matiere, ' -- ', IFNULL(M.lib, '')) AS matiere, CM.matiere AS codeMatiere,"),
        QStringLiteral("IF(PL.mat IS NULL, '', CONCAT(PL.mat, ' -- ', IFNULL(PL.civilite, ''), ' ', IFNULL(P.nom, ''), ' ', "
                       "IFNULL(P.pnom, ''))) AS enseignant,"),
        QStringLiteral("PL.mat, CM.id_langue"),
        QStringLiteral("FROM classe_matiere CM LEFT JOIN matiere M ON M.code = CM.matiere"),
        QStringLiteral("LEFT JOIN (personnel PL INNER JOIN personne P ON P.mat = PL.mat) ON PL.mat = CM.enseignant"),
        QStringLiteral("WHERE CM.classe = :classe ORDER BY matiere ASC, CM.num ASC")};
    // In the ORDER BY, matiere is the displayed "code -- label" text, as MySQL looks for an alias
    // of the SELECT before a column; num settles equal ones. The join in parentheses treats
    // personnel and personne as one: without either row, both the teacher's text and PL.mat are
    // blank.
    return LireDonnees(sql.join(QLatin1Char('\n')), {{QStringLiteral("classe"), CodeClasse}});
}

// Tells whether the school has defined any subject at all; one row is enough to answer, hence the
// LIMIT.
bool ExisteMatiereEnregistree()
{
    return ExisteLigne(QStringLiteral("SELECT code FROM matiere LIMIT 1"));
}
