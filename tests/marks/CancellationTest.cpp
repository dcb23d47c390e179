// Cancelling a marks entry and deleting an assignment, driven offscreen: what each removes and
// keeps (other subjects, sequences and classes untouched), the questions and refusals, the weights
// of what remains, the journal, and a failure halfway that leaves everything as before.

#include "MarksEntryFixture.h"
#include "DernierMessage.h"

#include "AjustementProportions.h"
#include "AnnulationDevoir.h"
#include "AnnulationSaisie.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "UniteCDevoir.h"
#include "UniteCMatiere.h"

#include <QLineEdit>
#include <QPushButton>

// Drives the two dialogs against a real database and a scripted user. A test seeds rows on top of
// the inherited fixture, fills a form with Preparer and Choisir, queues the replies with
// DialogTest::Answer, then calls Button1Click, which asks its questions and does its work before
// returning. What was erased or kept is then read back from the tables, and what the user saw from
// DialogTest. Replies must therefore be queued before the click, and DialogTest::Reset separates
// the messages of one run from those of the run before.
class Cancellation : public MarksEntryTest {
protected:
    // The base SetUp runs first; the session flags and K's rows are laid over what it prepares.
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        // K of 6C, whose computed rows no cancellation in 6B may touch.
        AddStudent("K", "6C");
        // K gets one row in each of the five computed tables, so a deletion that forgot to filter
        // on the class would show up in whichever table it hit.
        for (const char* sql : {"INSERT INTO notes_sequentielles VALUES ('K', 'MATH', '1', 13, '0', '1')",
                                "INSERT INTO moyenne_seq VALUES ('K', '1', 13, '1')", "INSERT INTO moyenne_trim VALUES ('K', '1', 13, '1')",
                                "INSERT INTO moyenne_an VALUES ('K', 13, '1')", "INSERT INTO decision (mat, decision) VALUES ('K', 'Admis')"})
            Exec(QLatin1String(sql));
    }

    // Every computed row of the class's students, and the marks' log, as one text per table.
    QStringList Calcules()
    {
        // One entry per query, in the order of the list below. An empty table gives an empty
        // string rather than no entry, so two snapshots can be compared position by position.
        QStringList l;
        // Only the keys are read, not the averages or marks, so a snapshot tells which rows exist
        // and not what they contain.
        for (const char* sql : {"SELECT CONCAT(eleve, ':', matiere, ':', `sequence`) FROM notes_sequentielles",
                                "SELECT CONCAT(eleve, ':', `sequence`) FROM moyenne_seq", "SELECT CONCAT(eleve, ':', trimestre) FROM moyenne_trim",
                                "SELECT eleve FROM moyenne_an", "SELECT mat FROM decision", "SELECT CAST(id_note AS CHAR) FROM modifications_notes"}) {
            QStringList valeurs;
            // Sorting on the first column makes the text independent of the order in which the
            // server returns rows. The log's ids are cast to text, so they sort as text too.
            for (const auto& r : Rows(QLatin1String(sql) + QStringLiteral(" ORDER BY 1"))) valeurs << r[0].toString();
            l << valeurs.join(' ');
        }
        return l;
    }
    // The mark's id.
    QString IdNote(const QString& eleve, const QString& devoir)
    {
        // The mark must already have been entered, since its id is looked up by student and
        // assignment.
        return Id(QStringLiteral("SELECT id FROM note WHERE eleve = '%1' AND id_proportion = %2").arg(eleve, devoir));
    }
    // The old and new values 1 and 2 are arbitrary: the tests only follow whether the log row
    // survives its mark.
    void Log(const QString& idNote) { Exec(QStringLiteral("INSERT INTO modifications_notes (id_note, ancienne_note, nouvelle_note) VALUES (%1, 1, 2)").arg(idNote)); }

    // Marks of MATH and FRAN with their log, sequence marks of two sequences, averages of every
    // period and decisions for A and B.
    void SeedCalculs()
    {
        // Marks come before their log, because Log needs the ids that IdNote finds in the note
        // table.
        Mark("A", math, 12); Mark("B", math, 9);
        Mark("A", fran[0], 10);
        Log(IdNote("A", math));
        Log(IdNote("A", fran[0]));
        // MATH is given sequence 2 rows here; its sequence 1 rows come from the inherited fixture.
        // That lets a test see that only the cancelled sequence goes.
        for (const char* e : {"A", "B"}) {
            const QString m = QLatin1String(e);
            Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES ('%1', 'MATH', '2', 11, '0', '1')").arg(m));
            // Two averages per student, for sequences 1 and 2: with A and B that makes the 4
            // sequence averages counted in the end box.
            Exec(QStringLiteral("INSERT INTO moyenne_seq VALUES ('%1', '1', 11, '1'), ('%1', '2', 11, '1')").arg(m));
            Exec(QStringLiteral("INSERT INTO moyenne_trim VALUES ('%1', '1', 11, '1')").arg(m));
            Exec(QStringLiteral("INSERT INTO moyenne_an VALUES ('%1', 11, '1')").arg(m));
            Exec(QStringLiteral("INSERT INTO decision (mat, decision) VALUES ('%1', 'Admis')").arg(m));
        }
    }
};

TEST_F(Cancellation, CancellingAnEntryRemovesItsMarksAndEverythingComputedFromTheClass)
{
    SeedCalculs();
    // The log row of A's FRAN mark is the one expected to survive, as the last entry of the final
    // snapshot.
    const QString logFran = IdNote("A", fran[0]);
    TFormAnnulationSaisie f;
    f.Preparer();
    // Neither class nor sequence is preselected here, whereas the dialog that deletes an
    // assignment opens on its first class and on sequence 1.
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), -1);
    EXPECT_EQ(f.ComboBoxSequence->currentIndex(), -1);
    EXPECT_EQ(f.ComboBoxSequence->count(), 6);
    EXPECT_EQ(f.windowTitle(), "Annulation d'une saisie de notes");
    Choisir(f, "6B", "1", "MATH");
    ASSERT_EQ(f.ComboBoxDevoir->count(), 1);

    // Two questions: sequence marks exist; answering No to either stops.
    const QStringList avant = Calcules();
    // The first click meets No at the first question. The second click gets past it with Yes and
    // meets No at the other one. Both must leave the snapshot and the marks as they were.
    DialogTest::Answer(mrNo);
    f.Button1Click();
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrNo);
    f.Button1Click();
    EXPECT_EQ(Calcules(), avant);
    EXPECT_EQ(Notes(math).size(), 2);

    // Clears the texts of the two refused clicks, so that indices 0 to 2 below are the two
    // questions and the end box of this run.
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrYes);
    f.Button1Click();
    const QStringList textes = DialogTest::Texts();
    ASSERT_EQ(textes.size(), 3);
    EXPECT_EQ(textes[0], "Les notes séquentielles ont déjà été calculées.\r\nVoulez-vous quand même annuler cette saisie ?");
    // No is the default button, so pressing Enter by reflex erases nothing.
    EXPECT_EQ(DialogTest::Defaut(textes[0]), mrNo);
    // The question names everything the cancellation erases besides the marks.
    EXPECT_EQ(textes[1], "Les notes saisies pour ce devoir vont être annulées et devront être saisies à nouveau.\r\n"
                         "Seront aussi effacés : le suivi des modifications de ces notes et, pour toute la classe 6B, les notes "
                         "séquentielles de Libellé MATH en séquence 1, toutes les moyennes des élèves (de chaque séquence, de chaque "
                         "trimestre et de l'année) et leurs décisions de fin d'année, qu'il faudra calculer à nouveau.\r\n"
                         "Voulez-vous continuer ?");
    EXPECT_EQ(DialogTest::Defaut(textes[1]), mrNo);
    // The end box counts what went: A's and B's marks, the MATH sequence marks of A, B, C and N,
    // A's and B's averages of sequences 1 and 2, of term 1 and of the year, and their decisions.
    EXPECT_EQ(textes[2], "Saisie annulée en classe 6B, Libellé MATH, séquence 1, devoir « Devoir 1 ».\r\n"
                         "Effacé(e)s : 2 note(s) du devoir, 4 note(s) séquentielle(s) de la matière, 4 moyenne(s) séquentielle(s), "
                         "2 moyenne(s) trimestrielle(s), 2 moyenne(s) annuelle(s) et 2 décision(s) de fin d'année de la classe.\r\n"
                         "Saisissez à nouveau les notes du devoir, puis calculez à nouveau les notes séquentielles, les moyennes et "
                         "les décisions.");
    EXPECT_EQ(DialogTest::Messages()[2].type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(Notes(math).isEmpty());
    // Notes gives student, mark and weight: A keeps 10 with weight 40 in the FRAN assignment.
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 10 40"});
    // The subject's sequence marks of sequence 1 go, every average and decision of the class too;
    // the other subjects, the other sequences and the other class stay.
    EXPECT_EQ(Calcules(), (QStringList{"A:ANG:1 A:FRAN:1 A:MATH:2 B:ANG:1 B:FRAN:1 B:MATH:2 C:ANG:1 C:FRAN:1 K:MATH:1 N:ANG:1 N:FRAN:1",
                                       "K:1", "K:1", "K", "K", logFran}));
    // The assignment stays with its weight.
    EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1 AND proportion = 100").arg(math)), 1);
    // Three clicks were made but one row is expected: the two runs stopped by a No must leave no
    // trace in the journal.
    const auto j = Rows("SELECT utilisateur, libelle, operation, domaine FROM journal");
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(j[0][1].toString(),
              "Annulation d'une saisie de notes : \r\nClasse : 6B\r\nMatière : MATH - Libellé MATH\r\nSéquence : 1\r\nDevoir : Devoir 1");
    EXPECT_EQ(j[0][2].toString(), "Modification");
    EXPECT_EQ(j[0][3].toString(), "Gestion des notes");

    // Without sequence marks only the second question is asked.
    Exec("DELETE FROM notes_sequentielles WHERE matiere = 'FRAN'");
    // A single Yes is queued, since the question about existing sequence marks is not expected
    // this time.
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    Choisir(f, "6B", "1", "FRAN");
    f.Button1Click();
    ASSERT_EQ(DialogTest::Texts().size(), 2u);
    // The zeros follow from what came before: the FRAN sequence marks were just deleted by hand,
    // and the MATH cancellation already took the class's averages. Only A's FRAN mark is left to
    // erase.
    EXPECT_TRUE(DialogTest::Texts()[1].startsWith("Saisie annulée en classe 6B, Libellé FRAN, séquence 1, devoir « Devoir 1 ».\r\n"
                                                  "Effacé(e)s : 1 note(s) du devoir, 0 note(s) séquentielle(s) de la matière, 0 moyenne(s)"));
    EXPECT_TRUE(Notes(fran[0]).isEmpty());
}

// The class's computed rows are reached through its students: a cancellation reads none of the
// rows kept for other students, however many (the rows the server reads in sequence do not grow).
TEST_F(Cancellation, ACancellationReadsNoComputedRowOfOtherStudents)
{
    SeedCalculs();
    TFormAnnulationSaisie f;
    f.Preparer();
    Choisir(f, "6B", "1", "MATH");
    // Runs one cancellation and returns how many rows the server read by scanning during it. The
    // counter is cumulative, so it is read before and after and subtracted.
    const auto lecturesSequentielles = [&] {
        const auto lues = [] {
            // The status is per session, so it has to be read through the application's own
            // connection; another connection would show its own counter.
            TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
            q.SQL << QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_read_rnd_next'");
            q.Open();
            return q.Rows().value(0).value(1).toLongLong();
        };
        DialogTest::Reset();
        // Two replies cover a run that asks both questions.
        for (int i = 0; i < 2; ++i) DialogTest::Answer(mrYes);
        // Whatever reading the counter adds to it is the same in both measurements, so it drops
        // out when they are compared.
        const qint64 avant = lues();
        f.Button1Click();
        return lues() - avant;
    };
    // The baseline, taken while the tables hold only the few rows of the fixture and of
    // SeedCalculs.
    const qint64 peu = lecturesSequentielles();
    // Makes sure the cancellation really went through: a run that stopped early would also read
    // few rows and make the comparison meaningless.
    ASSERT_TRUE(DialogTest::Texts().last().startsWith("Saisie annulée en classe 6B")) << DialogTest::Texts().last().toStdString();
    // State after the first cancellation, compared again at the end once the added rows are
    // removed.
    const QStringList apres = Calcules();

    // A thousand students who left the school, with their computed rows and their marks' log.
    QStringList decisions, moyennes, seq, trim, notesSeq, log;
    // ANC0 to ANC999 get computed rows but no AddStudent call, so they belong to no class that
    // could be cancelled.
    for (int i = 0; i < 1000; ++i) {
        const QString m = QStringLiteral("'ANC%1'").arg(i);
        decisions << QStringLiteral("(%1, 'Admis')").arg(m);
        moyennes << QStringLiteral("(%1, 11, '1')").arg(m);
        seq << QStringLiteral("(%1, '1', 11, '1')").arg(m);
        trim << QStringLiteral("(%1, '1', 11, '1')").arg(m);
        notesSeq << QStringLiteral("(%1, 'MATH', '1', 11, '0', '1')").arg(m);
        // Ids 900000 to 900999 keep these log rows apart from those of the test's own marks, so
        // they can be counted and removed by range.
        log << QStringLiteral("(%1, 1, 2)").arg(900000 + i);
    }
    // One insert of a thousand rows per table, instead of a thousand statements.
    Exec(QStringLiteral("INSERT INTO decision (mat, decision) VALUES ") + decisions.join(','));
    Exec(QStringLiteral("INSERT INTO moyenne_an VALUES ") + moyennes.join(','));
    Exec(QStringLiteral("INSERT INTO moyenne_seq VALUES ") + seq.join(','));
    Exec(QStringLiteral("INSERT INTO moyenne_trim VALUES ") + trim.join(','));
    Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES ") + notesSeq.join(','));
    Exec(QStringLiteral("INSERT INTO modifications_notes (id_note, ancienne_note, nouvelle_note) VALUES ") + log.join(','));
    const qint64 beaucoup = lecturesSequentielles();
    ASSERT_TRUE(DialogTest::Texts().last().startsWith("Saisie annulée en classe 6B")) << DialogTest::Texts().last().toStdString();
    // Scanning just one of the six enlarged tables would add about 1000 reads, so staying under
    // that shows that none of them is read from end to end.
    EXPECT_LT(beaucoup - peu, 1000) << "the cancellation reads other students' rows: " << peu << " rows, then " << beaucoup;
    // Nothing of theirs went, and the second cancellation found nothing more of the class to erase.
    const std::pair<const char*, const char*> tables[] = {{"decision", "mat LIKE 'ANC%'"},
                                                          {"moyenne_an", "eleve LIKE 'ANC%'"},
                                                          {"moyenne_seq", "eleve LIKE 'ANC%'"},
                                                          {"moyenne_trim", "eleve LIKE 'ANC%'"},
                                                          {"notes_sequentielles", "eleve LIKE 'ANC%'"},
                                                          {"modifications_notes", "id_note >= 900000"}};
    // Each table must still hold its thousand added rows. They are then deleted, so that the last
    // snapshot can equal the one taken before they were inserted.
    for (const auto& [table, anciens] : tables) {
        EXPECT_EQ(Count(QLatin1String(table), QLatin1String(anciens)), 1000) << table;
        Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(anciens)));
    }
    EXPECT_EQ(Calcules(), apres);
}

TEST_F(Cancellation, MissingChoicesAreRefusedInOrderAndAFailureHalfwayLeavesEverything)
{
    SeedCalculs();
    TFormAnnulationSaisie f;
    f.Preparer();
    const QStringList refus{"Vous devez sélectionner une classe.", "Vous devez sélectionner une séquence.",
                            "Vous devez sélectionner une matière."};
    // Each click follows one more choice: nothing chosen, then the class, then the sequence. The
    // refusals must come in that order, one per click.
    f.Button1Click();
    f.ComboBoxClasse->setCurrentIndex(Index(f.ComboBoxClasse, "6B"));
    f.Button1Click();
    f.ComboBoxSequence->setCurrentIndex(0);
    EXPECT_EQ(f.ComboBoxMatiere->currentIndex(), -1);  // no subject preselected
    EXPECT_EQ(f.ComboBoxMatiere->count(), 3);
    f.Button1Click();
    // The subject list depends on the class and sequence: it goes from 3 entries to none because
    // sequence 2 has no assignment.
    f.ComboBoxSequence->setCurrentIndex(1);  // no assignment in sequence 2
    EXPECT_EQ(f.ComboBoxMatiere->count(), 0);
    EXPECT_EQ(DialogTest::Texts(), refus);
    for (const auto& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtError);

    const QStringList avant = Calcules();
    // The server raises this error for each mark it is asked to delete, so the test needs the two
    // MATH marks to be present. Rows already erased by then must come back with the rollback.
    Exec("CREATE TRIGGER refus_note BEFORE DELETE ON note FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'notes verrouillées'");
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrYes);
    Choisir(f, "6B", "1", "MATH");
    f.Button1Click();
    // Dropped before the checks, because a failed ASSERT leaves the test at once and would leave
    // the trigger in place.
    Exec("DROP TRIGGER refus_note");
    EXPECT_EQ(Calcules(), avant);
    EXPECT_EQ(Notes(math).size(), 2);
    EXPECT_EQ(Count("journal"), 0);
    // Both questions, then the error box in place of the end box.
    ASSERT_EQ(DialogTest::Texts().size(), 3u);
    EXPECT_TRUE(DialogTest::Texts()[2].startsWith("Opération annulée, une erreur est survenue : \r\n"));
    EXPECT_TRUE(DialogTest::Texts()[2].contains("notes verrouillées"));
}

TEST_F(Cancellation, ATeacherCancelsOnlyInHisClassesAndSubjects)
{
    // The session is switched to the teacher before Preparer, which fills the class list from it.
    Session().IsEnseignant = true;
    Session().Login = QStringLiteral("PFRAN");
    TFormAnnulationSaisie f;
    f.Preparer();
    EXPECT_EQ(f.ComboBoxClasse->count(), 2);  // 6B and 6C
    Choisir(f, "6B", "1", "FRAN");
    // Other users see three subjects for this class and sequence; he sees only his own.
    ASSERT_EQ(f.ComboBoxMatiere->count(), 1);
    EXPECT_EQ(f.ComboBoxDevoir->count(), 2);
    f.ComboBoxClasse->setCurrentIndex(Index(f.ComboBoxClasse, "6C"));
    EXPECT_EQ(f.ComboBoxMatiere->count(), 0);  // FRAN has no assignment there
}

TEST_F(Cancellation, DeletingOneOfTwoAssignmentsGivesTheOtherTheWholeWeight)
{
    // The dialog refuses to delete once sequence marks exist, so those the fixture puts on FRAN
    // are removed first.
    Exec("DELETE FROM notes_sequentielles WHERE matiere = 'FRAN'");
    // Covers three cases: A has a mark in both assignments, B is dispensed (-1) from the one to be
    // deleted, and C has only a dispensed mark in the one that stays.
    Mark("A", fran[0], 10); Mark("A", fran[1], 14);
    Mark("B", fran[0], -1); Mark("B", fran[1], 12);
    Mark("C", fran[1], -1);
    Log(IdNote("A", fran[0]));
    Log(IdNote("A", fran[1]));
    TFormAnnulationDevoir f;
    f.Preparer();
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), 0);
    EXPECT_EQ(f.ComboBoxSequence->currentText(), "1");
    EXPECT_EQ(f.ComboBoxMatiere->currentIndex(), -1);
    EXPECT_EQ(f.windowTitle(), "Annulation d'un devoir");
    Choisir(f, "6B", "1", "FRAN");
    DialogTest::Answer(mrNo);
    f.Button1Click();
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Cette opération annulera les notes saisies pour ce devoir et \r\nvous n'aurez plus la "
                                                "possibilité de les saisir à nouveau.\r\nVoulez-vous continuer ?")),
              mrNo);
    // A's mark and B's dispensed one are both still there after the No.
    EXPECT_EQ(Notes(fran[0]).size(), 2);

    DialogTest::Answer(mrYes);
    f.Button1Click();
    EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1").arg(fran[0])), 0);
    EXPECT_TRUE(Notes(fran[0]).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT proportion FROM proportion_devoirs WHERE id = %1").arg(fran[1])).toDouble(), 100);
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 100", "B 12 100", "C -1 0"}));  // a dispensed mark keeps 0
    // The number of assignments configured for the class and subject must follow the deletion,
    // from 2 to 1.
    EXPECT_EQ(Scalar("SELECT nb_devoirs FROM config_nb_devoir_seq WHERE classe = '6B' AND matiere = 'FRAN'").toInt(), 1);
    EXPECT_EQ(Count("modifications_notes"), 1);  // the log of the mark that stays
    // Unlike the cancellation of an entry, this deletion writes nothing to the journal.
    EXPECT_EQ(Count("journal"), 0);
    // The list is refreshed after the deletion, so the next click works on the assignment that
    // remains.
    EXPECT_EQ(f.ComboBoxDevoir->count(), 1);
    // The box names the assignment, its marks deleted and the weight of the one left.
    EXPECT_EQ(DernierMessage().text, "Le devoir « Devoir 1 » (matière Libellé FRAN, classe 6B, séquence 1) a été supprimé avec ses "
                                          "2 note(s).\r\nPoids des devoirs restants : « Devoir 2 » : 100 %.");

    // One assignment left: it cannot go.
    DialogTest::Reset();
    // No reply is queued: the refusal must come before any question.
    f.Button1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Vous ne pouvez annuler un devoir que s'il y en a au moins 2."});
}

TEST_F(Cancellation, DeletionIsRefusedOnceSequenceMarksExistOrWithoutAChoice)
{
    TFormAnnulationDevoir f;
    f.Preparer();
    Choisir(f, "6B", "1", "FRAN");
    f.Button1Click();  // the fixture's sequence marks of FRAN
    // Sequence 2 has no assignment, so there is nothing to select and the other refusal appears.
    f.ComboBoxSequence->setCurrentIndex(1);
    f.Button1Click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Vous ne pouvez pas annuler ce devoir car les notes séquentielles ont déjà été "
                                                "calculées pour cette séquence.",
                                                "Vous devez sélectionner un devoir."}));
    for (const auto& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
    // All the assignments are still there: one in MATH, two in FRAN and three in ANG.
    EXPECT_EQ(Count("proportion_devoirs"), 6);
}

TEST_F(Cancellation, DeletingOneOfThreeReweightsTheOthersOrDeletesNothingAndAFailureHalfwayLeavesAll)
{
    Exec("DELETE FROM notes_sequentielles WHERE matiere = 'ANG'");
    // B has no mark in the first assignment, is dispensed from the second and has 16 in the third,
    // so his weights will differ from A's.
    Mark("A", ang[0], 10); Mark("A", ang[1], 12); Mark("A", ang[2], 14);
    Mark("B", ang[1], -1); Mark("B", ang[2], 16);
    TFormAnnulationDevoir f;
    f.Preparer();
    Choisir(f, "6B", "1", "ANG");
    QStringList vus;
    // With two assignments left the weights cannot be deduced, so the user is asked for them. This
    // handler plays a user who closes the form without saving.
    DialogTest::OnForm("TFormAjustementProportions", [&](QDialog* d) {
        auto* a = qobject_cast<TFormAjustementProportions*>(d);
        vus << a->LabelDevoir1->text() + '=' + a->JvValidateEditDevoir1->text() + ' ' + a->LabelDevoir2->text() + '=' +
                   a->JvValidateEditDevoir2->text();
        return int(mrClose);
    });
    DialogTest::Answer(mrYes);
    f.Button1Click();
    // The form proposes the present weights of the two that stay, 30 and 50. They total 80, the
    // deleted one having carried 20.
    EXPECT_EQ(vus, QStringList{"Devoir 2=30,00 Devoir 3=50,00"});
    EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1").arg(ang[0])), 1);
    EXPECT_EQ(Notes(ang[0]), QStringList{"A 10 20"});

    // A failure halfway, once the weights were given (they are asked before anything is written):
    // nothing is deleted.
    const auto donner = [&] {
        DialogTest::OnForm("TFormAjustementProportions", [&](QDialog* d) {
            auto* a = qobject_cast<TFormAjustementProportions*>(d);
            // No transaction may be open while the form waits for the user, or its locks could
            // block other users for as long as he takes.
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
            // 40 and 60 make up the full 100 and differ from the proposed 30 and 50, so the check
            // on the table shows that the typed values were used.
            a->JvValidateEditDevoir1->setText("40");
            a->JvValidateEditDevoir2->setText("60");
            a->ButtonEnregistrerClick();
            return int(mrOk);
        });
    };
    // Makes the update of the number of assignments fail, which must undo the whole deletion.
    Exec("CREATE TRIGGER refus_config BEFORE UPDATE ON config_nb_devoir_seq FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'configuration verrouillée'");
    DialogTest::Reset();
    donner();
    DialogTest::Answer(mrYes);
    f.Button1Click();
    Exec("DROP TRIGGER refus_config");
    EXPECT_EQ(Notes(ang[0]), QStringList{"A 10 20"});
    EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1").arg(ang[0])), 1);
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TFormAjustementProportions"});
    // The confirmation and the error box. The weights form is recorded apart, in FormsShown.
    ASSERT_EQ(DialogTest::Texts().size(), 2u);
    EXPECT_TRUE(DialogTest::Texts()[1].startsWith("Opération annulée, une erreur est survenue : \r\n"));

    DialogTest::Reset();
    donner();
    DialogTest::Answer(mrYes);
    f.Button1Click();
    EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1").arg(ang[0])), 0);
    EXPECT_TRUE(Notes(ang[0]).isEmpty());
    // Ordered by id, the two weights come back as a single text, the second assignment first.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(proportion ORDER BY id) FROM proportion_devoirs WHERE id IN (%1, %2)")
                         .arg(ang[1], ang[2]))
                  .toString(),
              "40,60");
    // A gets the new weights as they are. B, dispensed here, keeps 0, and his only counted mark,
    // in the third assignment, takes the whole 100 instead of 60.
    EXPECT_EQ(Notes(ang[1]), (QStringList{"A 12 40", "B -1 0"}));
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 14 60", "B 16 100"}));
    EXPECT_EQ(Scalar("SELECT nb_devoirs FROM config_nb_devoir_seq WHERE classe = '6B' AND matiere = 'ANG'").toInt(), 2);
    EXPECT_EQ(f.ComboBoxDevoir->count(), 2);
    // The box names the assignment, its marks deleted and the weights given to the two left.
    EXPECT_EQ(DernierMessage().text, "Le devoir « Devoir 1 » (matière Libellé ANG, classe 6B, séquence 1) a été supprimé avec ses "
                                          "1 note(s).\r\nPoids des devoirs restants : « Devoir 2 » : 40 %, « Devoir 3 » : 60 %.");
}

TEST_F(Cancellation, TheNotesMenuOpensBothDialogs)
{
    DonnerTousLesDroits();  // the menu item that opens the form
    // The forms must be registered before the menu items are opened through MenuRegistry.
    RegisterMarksForms();
    // Each form gets a handler that closes it at once; the test only checks that the right one
    // opens.
    for (const char* f : {"TFormAnnulationSaisie", "TFormAnnulationDevoir"})
        DialogTest::OnForm(QLatin1String(f), [](QDialog*) { return int(mrClose); });
    TMenuContext context;
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("NotesAnnulerUneSaisieMenuItem"), context));
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("NotesAnnulerDevoirMenuItem"), context));
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{"TFormAnnulationSaisie", "TFormAnnulationDevoir"}));
}
