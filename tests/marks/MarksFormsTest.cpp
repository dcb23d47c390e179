// The sequence-marks and averages forms driven headless, and the shared marks lookups.

#include "MarksFixture.h"

#include "ApplicationConstants.h"
#include "CalCulNoteSeqU.h"
#include "CalculMoyenneU.h"
#include "LoginState.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "listinscU.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {
// Matches on part of the item text, so an entry may hold more than the bare code. ASSERT_GE needs
// a void function and returns only from this helper: when the class is missing the calling test
// goes on with the combo's previous selection.
void SelectClass(QComboBox* combo, const QString& code)
{
    const int i = combo->findText(code, Qt::MatchContains);
    ASSERT_GE(i, 0) << code.toStdString();
    combo->setCurrentIndex(i);
}
} // namespace

// Gives each test class 6A with its raw marks only. Sequence marks and averages are not computed
// here, so a test that needs them calls ComputeSequence first and ComputeAverages after it, the
// averages being built on the sequence marks.
class MarksForms : public MarksTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the seeding below runs SQL through it.
        MarksTest::SetUp();
        SeedClass6A();
    }
};

// Sequence 2 has a SPORT assignment but no mark for it, so the form must refuse; sequence 1 is
// complete, dispensations and D's zero-weight placeholders counting as entered.
TEST_F(MarksForms, SequenceFormComputesAClassOnlyWhenEveryMarkIsEntered)
{
    TCalCulNoteSeq form;
    form.PrepareClasse();
    EXPECT_EQ(form.ComboBoxSequence->count(), 7);
    SelectClass(form.ComboBoxClasse, "6A");
    form.CheckBoxElevesEnRegle->setChecked(false);

    form.ComboBoxSequence->setCurrentIndex(1);  // sequence 2: SPORT has no mark
    form.BitBtn1Click();
    ASSERT_EQ(DialogTest::Texts(),
              QStringList{"Veuillez saisir toutes les notes dans cette classe pour cette séquence\r\n"
                          "Classe de 6A, Séquence 2, Notes de : Libellé SPORT non saisies"});
    // The SPORT rows seeded for sequence 2 carry dispense '1' and are filtered out here, so a
    // count of 0 shows that the refusal came before any computed mark was stored, even for the
    // subjects that are complete.
    EXPECT_EQ(Count("notes_sequentielles", "`sequence` = '2' AND dispense = '0'"), 0);

    DialogTest::Reset();
    form.ComboBoxSequence->setCurrentIndex(0);
    form.BitBtn1Click();
    // The second run finds rows already stored for the class, so it must replace them and not add
    // to them.
    form.BitBtn1Click();  // twice: same rows
    // A progress window per run, moved on subject by subject and closed, then the end word.
    const QString fin = "Calcul des notes de la séquence 1 de la classe 6A terminé : 4 élèves traités.";
    EXPECT_EQ(DialogTest::Texts(), (QStringList{fin, fin}));
    ASSERT_EQ(DialogTest::Progressions().size(), 2u);
    for (const DialogTest::Progress& p : DialogTest::Progressions()) {
        // The progress steps are subjects, not students: MATH, FRAN, ANG and SPORT. That there are
        // also four attending students is a coincidence of the seed.
        EXPECT_EQ(p.total, 4);
        EXPECT_EQ(p.done, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(p.texts.last(), "Calcul des notes de la séquence 1 de la classe 6A : matière 4 sur 4");
        EXPECT_TRUE(p.closed);
    }
    // 4 attending students times 4 subjects, dispensed ones included. X is excluded and gets no
    // row, though marks were entered for X; two runs without replacement would give 32.
    EXPECT_EQ(Count("notes_sequentielles", "`sequence` = '1'"), 16);
    // D has 6 at weight 30 and 12 at weight 50: (180 + 600) / 80 = 9.75. Dividing by 100 instead
    // of the weights actually entered would give 7.8.
    EXPECT_EQ(Scalar("SELECT note FROM notes_sequentielles WHERE eleve = 'D' AND matiere = 'FRAN' AND `sequence` = '1'").toDouble(), 9.75);
}

// Makes the check of entered marks fail with a database error, to see that the error reaches the
// user once, with a single prefix, even if it passes through several handlers.
TEST_F(MarksForms, SequenceFormShowsAFailedMarksCheckWithOnePrefix)
{
    TCalCulNoteSeq form;
    form.PrepareClasse();
    SelectClass(form.ComboBoxClasse, "6A");
    form.CheckBoxElevesEnRegle->setChecked(false);
    // With the table renamed away, any statement that reads the assignments fails.
    Exec("RENAME TABLE proportion_devoirs TO proportion_devoirs_hors");
    form.BitBtn1Click();
    // The name is restored before the first assertion, because a failed ASSERT leaves the test at
    // once and the table would stay missing.
    Exec("RENAME TABLE proportion_devoirs_hors TO proportion_devoirs");
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    const QString text = DialogTest::Messages()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Une erreur est survenue : "))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Une erreur est survenue")), 1) << text.toStdString();
    // The table name can only come from the database's own message, so this checks that the cause
    // is not swallowed.
    EXPECT_TRUE(text.contains(QStringLiteral("proportion_devoirs"))) << text.toStdString();
}

TEST_F(MarksForms, SequenceFormRefusesAnEmptyClass)
{
    // AddClass puts the coefficient into the SQL unquoted, so the text "NULL" becomes a real NULL.
    // No student is added to this class.
    AddClass("6C", "NULL");
    TCalCulNoteSeq form;
    form.PrepareClasse();
    SelectClass(form.ComboBoxClasse, "6C");
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Il n'y a aucun élève dans cette classe."});
}

// One student can be computed only once the class has stored marks for the sequence. The same form
// is used before and after that condition is met.
TEST_F(MarksForms, SequenceFormForOneStudent)
{
    TCalCulNoteSeq form;
    form.PrepareEleve("6A", "B");
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les notes de cette classe n'ont pas encore été calculées pour la séquence 1"});
    // isVisibleTo tells whether the combo would show if the form did; isVisible would be false
    // anyway, as the form is never shown in this test.
    EXPECT_FALSE(form.ComboBoxClasse->isVisibleTo(&form));

    ComputeSequence("1");
    DialogTest::Reset();
    // B was dispensed from ANG (note -1, weight 0). Both columns must change: with the weight left
    // at 0 the new mark would count for nothing. The recomputation must then turn the stored row
    // into 18, no longer dispensed.
    Exec("UPDATE note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
         "SET N.note = 18, N.proportion = 100 WHERE N.eleve = 'B' AND C.matiere = 'ANG' AND C.`sequence` = '1'");
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Calcul des notes de la séquence 1 de l'élève B terminé : 1 élève traité."});
    EXPECT_EQ(Scalar("SELECT CONCAT(note, '/', dispense) FROM notes_sequentielles WHERE eleve = 'B' AND matiere = 'ANG' AND `sequence` = '1'")
                  .toString(), "18/0");
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// The computations of one student (sequence marks, averages) opened through the student picker's
// keys with no student, or with a matricule that is no student's of the class to the letter:
// refused in French, nothing computed.
TEST_F(MarksForms, OneStudentsComputationsRefuseNoStudentOrAnUnknownOne)
{
    ComputeSequence("1");
    ComputeAverages(MOYENNE_SEQUENTIELLE, 1);
    AddClass("6C", "NULL");
    AddStudent("E", "6C");
    Exec("UPDATE note SET note = 18 WHERE eleve = 'B'");  // what a computation would change
    RegisterMarksForms();
    DonnerTousLesDroits();
    TListInsc::RattacherAuMenu();
    const QString aucun = "Aucun élève n'est choisi : ouvrez ce formulaire en choisissant l'élève dans la liste des élèves inscrits.";
    const struct {
        QString matricule, refus;
    } cas[] = {
        {"", aucun},
        {"  ", aucun},
        {"INCONNU", "Aucun élève n'a le matricule « INCONNU » : aucune note n'est calculée."},
        {"b", "Aucun élève n'a le matricule « b » : aucune note n'est calculée."},
        {"B ", "Aucun élève n'a le matricule « B  » : aucune note n'est calculée."},
        {"E", "L'élève de matricule « E » n'est pas inscrit en classe de 6A : aucune note n'est calculée."},
    };
    // One checksum per table, compared before and after each attempt. The journal is included, so
    // a refused computation must not leave a log entry either.
    const QString sommes = "CHECKSUM TABLE notes_sequentielles, moyenne_seq, moyenne_trim, moyenne_an, journal";
    const QList<QVariantList> avant = Rows(sommes);
    for (int mode : {7, 6})
        for (const auto& c : cas) {
            SCOPED_TRACE(QString("mode %1 « %2 »").arg(mode).arg(c.matricule).toStdString());
            DialogTest::Reset();
            // Handlers are set for both forms, so whichever one the mode opens has its compute
            // button pressed and is then closed.
            DialogTest::OnForm("TCalCulNoteSeq", [](QDialog* d) {
                static_cast<TCalCulNoteSeq*>(d)->BitBtn1Click();
                return int(mrClose);
            });
            DialogTest::OnForm("TCalculMoyenne", [](QDialog* d) {
                static_cast<TCalculMoyenne*>(d)->BitBtn1Click();
                return int(mrClose);
            });
            TMenuContext context;
            context.Params = {{"Matricule", c.matricule}, {"CodeClasse", "6A"}};
            ASSERT_TRUE(MenuRegistry::Open(TListInsc::CleAction(mode), context));
            EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
            for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
            // B's marks were changed after the class was computed, so a computation that slipped
            // through for B would alter these sums.
            EXPECT_EQ(Rows(sommes), avant);
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        }
    MenuRegistry::Clear();
}

// One student who cannot be averaged must undo the whole class. Tried with both term methods, then
// repeated without that student to show that the same class goes through.
TEST_F(MarksForms, AveragesFormRollsTheWholeClassBackAndListsFailures)
{
    ComputeSequence("1");
    ComputeSequence("2");
    ComputeAverages(MOYENNE_SEQUENTIELLE, 1);
    ComputeAverages(MOYENNE_SEQUENTIELLE, 2);
    AddStudent("L", "6A");  // joined after the averages: no sequence average

    for (const char* method : {"Somme(Moyenne par period)/NB_Period", "Somme(Note_Trim*Coef)/Somme(Coef)"}) {
        SCOPED_TRACE(method);
        SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", QString::fromUtf8(method));
        DialogTest::Reset();
        TCalculMoyenne form;
        form.PrepareClasse();
        SelectClass(form.ComboBoxClasse, "6A");
        // Switching to the term average relabels the period row and refills its combo with the 3
        // terms, the first one being used below.
        form.SetItemIndex(MOYENNE_TRIMESTRIELLE);
        EXPECT_EQ(form.Label2->text(), "Trimestre :");
        EXPECT_EQ(form.ComboBoxSequence->count(), 3);
        form.BitBtn1Click();
        ASSERT_EQ(DialogTest::Texts().size(), 1);
        EXPECT_TRUE(DialogTest::Texts()[0].startsWith("Il y a eu des erreurs lors du calcul de la moyenne des élèves dans cette classe\r\n"
                                                      "L-- NomL PrenomL"))
            << DialogTest::Texts()[0].toStdString();
        // A to D have the sequence averages a term needs, so any rows written for them must have
        // been undone along with L's failure.
        EXPECT_EQ(Count("moyenne_trim"), 0) << "the class was not rolled back whole";
        ASSERT_EQ(DialogTest::Progressions().size(), 1u);
        EXPECT_TRUE(DialogTest::Progressions()[0].closed);  // closed on a failure too
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }

    // With L gone nothing blocks the class. The parameter still holds the second method from the
    // loop.
    Exec("DELETE FROM eleve WHERE mat = 'L'");
    DialogTest::Reset();
    TCalculMoyenne form;
    form.PrepareClasse();
    SelectClass(form.ComboBoxClasse, "6A");
    form.SetItemIndex(MOYENNE_TRIMESTRIELLE);
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Calcul des moyennes du trimestre 1 de la classe 6A terminé : 4 élèves traités."});
    ASSERT_EQ(DialogTest::Progressions().size(), 1u);
    // Here the progress steps are students, unlike the sequence form, which moves on by subject.
    EXPECT_EQ(DialogTest::Progressions()[0].done, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(DialogTest::Progressions()[0].total, 4);
    EXPECT_TRUE(DialogTest::Progressions()[0].closed);
    EXPECT_EQ(Count("moyenne_trim", "trimestre = '1'"), 4);
    form.SetItemIndex(MOYENNE_ANNUELLE);
    EXPECT_FALSE(form.ComboBoxSequence->isVisibleTo(&form));
}

// Choosing the kind of average leaves the rows where they were: the year hides the period row but
// keeps its room, so the class row and the buttons stay under the user's mouse.
TEST_F(MarksForms, TheAveragesFormKeepsItsRowsInPlaceWhateverTheKind)
{
    TCalculMoyenne form;
    form.PrepareClasse();
    form.show();
    // Applies the pending layout and handles queued events before measuring, otherwise the
    // positions could be those from before the last change. They are taken relative to the form,
    // so moving the window does not matter.
    const auto places = [&form] {
        form.layout()->activate();
        QCoreApplication::processEvents();
        QList<QPoint> p;
        for (const QWidget* w : std::initializer_list<const QWidget*>{form.Label1, form.ComboBoxClasse, form.Label2, form.ComboBoxSequence,
                                                                     form.CheckBoxElevesEnRegle, form.BitBtn1, form.RadioGroup1})
            p << w->mapTo(&form, QPoint(0, 0));
        return p;
    };
    const QList<QPoint> sequence = places();
    // Passes through the year twice, leaving it once for the term and once for the sequence, so
    // both hiding and showing the period row are measured.
    for (int kind : {MOYENNE_ANNUELLE, MOYENNE_TRIMESTRIELLE, MOYENNE_ANNUELLE, MOYENNE_SEQUENTIELLE}) {
        SCOPED_TRACE(kind);
        // A real click on the button, so the form reacts as it does for the user and not through
        // SetItemIndex.
        form.RadioGroup1Items->button(kind)->click();
        EXPECT_EQ(form.ComboBoxSequence->isHidden(), kind == MOYENNE_ANNUELLE);
        EXPECT_EQ(places(), sequence);
    }
    form.hide();
}

// As for sequence marks, one student's average is refused until the class has averages for that
// period.
TEST_F(MarksForms, AveragesFormForOneStudentNeedsTheClassAverages)
{
    ComputeSequence("1");
    TCalculMoyenne form;
    form.PrepareEleve("6A", "D");
    EXPECT_FALSE(form.CheckBoxElevesEnRegle->isEnabled());
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les moyennes de cette classe n'ont pas encore été calculées pour la séquence 1"});

    ComputeAverages(MOYENNE_SEQUENTIELLE, 1);
    // Added after the class computation, so only D's own recomputation can take it into account;
    // the row must then come out ranked.
    Exec("INSERT INTO derogation(eleve, type, session, valeur) VALUES('D', 'Classement séquentiel', '1', '0')");
    DialogTest::Reset();
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Calcul des moyennes de la séquence 1 de l'élève D terminé : 1 élève traité."});
    // FRAN 9.75 x 3 + ANG 16 x 2 = 61.25, over coefficients 3 + 2 = 5, so 12.25. MATH
    // (placeholders) and SPORT (dispensed) are left out of both the sum and the divisor.
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'D'", {{"D", 61.25 / 5, "1"}});

    form.SetItemIndex(MOYENNE_ANNUELLE);
    DialogTest::Reset();
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les moyennes annuelles de cette classe n'ont pas encore été calculées."});
}

// ---------------------------------------------------------------------------------------------
// Shared lookups

TEST_F(MarksForms, PeriodAndDerogationLists)
{
    QComboBox combo;
    // Each period once, whatever the flag the forms pass (the make-up session "7" included).
    for (quint8 flag : {0, 1}) {
        // The combo is not emptied between passes, so the second one also checks that filling
        // replaces the old items.
        FillComboboxSessions(&combo, flag);
        QStringList periodes;
        for (int i = 0; i < combo.count(); ++i) periodes << combo.itemText(i);
        EXPECT_EQ(periodes, (QStringList{"1", "2", "3", "4", "5", "6", "7"})) << int(flag);
        EXPECT_EQ(combo.currentIndex(), 0);
    }
    FillComboboxTypesDerogation(&combo, 7, false);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    EXPECT_EQ(items, TypesDerogation);
    // Again the same combo: the general entry comes first and pushes the types down by one, which
    // puts "Classement séquentiel" at index 2.
    FillComboboxTypesDerogation(&combo, 2, true);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Toutes les dérogations");
    EXPECT_EQ(combo.itemText(2), "Classement séquentiel");
}

TEST_F(MarksForms, ClassLookups)
{
    EXPECT_EQ(CalculVersementMin("6A"), 0);
    // The minimum payment belongs to the level, and the class reaches it through its niv. The seed
    // leaves it unset, which reads as 0 above.
    Exec("UPDATE niveau SET versement_min = 25000 WHERE code = 'N6'");
    EXPECT_EQ(CalculVersementMin("6A"), 25000);

    EXPECT_FALSE(EstProfTitulaire("P1", "6A", Year));
    Exec("UPDATE classe SET prof_titulaire = 'P1' WHERE code = '6A'");
    EXPECT_TRUE(EstProfTitulaire("P1", "6A", Year));
    // The teacher's code is compared to the letter: "p1" is not "P1".
    EXPECT_FALSE(EstProfTitulaire("p1", "6A", Year));

    ComputeSequence("1");
    ComputeAverages(MOYENNE_SEQUENTIELLE, 1);
    // The seeded students are all 'M'; this gives the count by sex something to split.
    Exec("UPDATE eleve SET sexe = 'F' WHERE mat = 'C'");
    Exec("UPDATE moyenne_seq SET moyenne = 0 WHERE eleve = 'B'");  // 0 is ranked
    // Starting at -1 shows up a call that leaves its output arguments untouched.
    int garcons = -1, filles = -1;
    // A and B are the boys, C the girl. D has a sequence average too but is not counted.
    EXPECT_EQ(GetEffectifMoyennesClasse("6A", "S1", garcons, filles, true), 3);
    EXPECT_EQ(garcons, 2);
    EXPECT_EQ(filles, 1);
    EXPECT_EQ(GetEffectifMoyennesClasse("6A", "T1", garcons, filles, false), 0);
    // The arguments held 2 and 1 from the call before, so they must be reset even when there is
    // nothing to count.
    EXPECT_EQ(garcons + filles, 0);
    try {
        GetEffectifMoyennesClasse("6A", "X1", garcons, filles, false);
        ADD_FAILURE() << "period code accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Erreur lors du calcul du nombre de moyennes.");
    }
    // A has 13 x 4 + 13 x 3 + 11 x 2 = 113 over 9, B the 0 set above, C only FRAN at 14. B's 0
    // still counts in the divisor of 3, and D is left out, giving about 8.85.
    EXPECT_NEAR(GetMoyenneGeneraleEtablissement("S1", false), (113.0 / 9 + 0 + 14) / 3, 1e-9);
    // With no yearly average stored the result is 0, not a division by zero or an error.
    EXPECT_EQ(GetMoyenneGeneraleEtablissement("AN", false), 0);
}

TEST_F(MarksForms, MenuOpensBothForms)
{
    RegisterMarksForms();
    int shown = 0;
    // Both forms list each sequence once.
    const auto sequences = [](const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    };
    const QStringList uneFoisChacune{"1", "2", "3", "4", "5", "6", "7"};
    // The cast relies on the handler's key naming the form's real class. The checks run while the
    // form is open, and the returned value closes it.
    DialogTest::OnForm("TCalCulNoteSeq", [&](QDialog* d) {
        auto* f = static_cast<TCalCulNoteSeq*>(d);
        EXPECT_EQ(sequences(f->ComboBoxSequence), uneFoisChacune);
        EXPECT_GE(f->ComboBoxClasse->findText("6A", Qt::MatchContains), 0);
        ++shown;
        return int(mrClose);
    });
    DialogTest::OnForm("TCalculMoyenne", [&](QDialog* d) {
        auto* f = static_cast<TCalculMoyenne*>(d);
        EXPECT_EQ(f->ItemIndex(), 0);
        EXPECT_EQ(sequences(f->ComboBoxSequence), uneFoisChacune);
        EXPECT_EQ(f->windowTitle(), "Calcul de la moyenne des élèves");
        ++shown;
        return int(mrClose);
    });
    DonnerTousLesDroits();
    EXPECT_TRUE(MenuRegistry::Open("NotesCalculerNotesSequentiellesMenuItem", TMenuContext()));
    EXPECT_TRUE(MenuRegistry::Open("NotesCalculerMoyennesParClasseMenuItem", TMenuContext()));
    // Checks that both handlers really ran; without it, the expectations inside them could be
    // skipped unnoticed.
    EXPECT_EQ(shown, 2);
    // The registry is reached through static calls, so its entries would otherwise remain for the
    // tests that follow.
    MenuRegistry::Clear();
}
