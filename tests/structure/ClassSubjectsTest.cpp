// Subjects of a class: adding one creates its six set-ups and, for students whose averages are
// already computed, dispensed marks; a subject with marks cannot be removed; the copy of a class's
// subjects to another adds only the missing ones, ready to receive marks.

#include "StructureClassesFixture.h"
#include "DernierMessage.h"

#include "ListeVide.h"
#include "ParametresParClasseU.h"
#include "QuestionFermeture.h"
#include "ReconduireParametrageClasse.h"
#include "SelectMatiereEnseignantU.h"
#include "UniteCMatiere.h"
#include "UniteFonctionReport.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// These tests drive the forms and functions that manage the subjects of a class, then compare the
// lists on screen, the message boxes and the database rows with what is expected. They start from
// classes 6A and 6B, with FRAN as the one subject of 6A, so the tables begin with one subject row,
// six set-ups and six assignment rows. A dialog opened by a click or a menu item is driven by a
// handler registered beforehand with DialogTest::OnForm. Expectations in a handler run while the
// dialog is open, and those after the opening call read the resulting rows. The copy tests use the
// same fixture under an alias.
class ClassSubjectsTest : public StructureClassesTest {
protected:
    // The base set-up runs first, and the classes exist before a subject is attached to one. The
    // coefficient 3 given to FRAN is the starting point of the totals checked later, and 6B is
    // left without subjects to serve as the empty class or the destination of a copy.
    void SetUp() override
    {
        StructureClassesTest::SetUp();
        AddClass(QStringLiteral("6A"));
        AddClass(QStringLiteral("6B"));
        AddClassSubject(QStringLiteral("6A"), QStringLiteral("FRAN"), QStringLiteral("26A02"), 3);
    }
    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) then clears
    // the choice. A misspelt label therefore does not fail here but in a later expectation.
    static void Choisir(QComboBox* c, const QString& texte) { c->setCurrentIndex(c->findText(texte)); }
};

// Two handlers are nested: the outer one drives the subjects form, the inner one the dialog opened
// by its add button. What the inner one sees is gathered in the three lists and compared after the
// menu call, so the test also fails if a handler never ran, since the lists would still be empty.
TEST_F(ClassSubjectsTest, AddingASubjectCreatesSixSetupsAndDispensedMarksWhereAveragesExist)
{
    // E1 has averages for sequences 1, 2 and the make-up session, E2 for sequence 1 only, E3 none;
    // E9 belongs to another class.
    for (const char* e : {"E1", "E2", "E3"}) AddStudent(QLatin1String(e), QStringLiteral("6A"));
    AddStudent(QStringLiteral("E9"), QStringLiteral("6B"));
    Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES ('E1', '1', 12, '1'), "
                        "('E1', '2', 11, '1'), ('E1', '7', 10, '1'), ('E2', '1', 9, '1'), ('E9', '1', 14, '1')"));

    QStringList offertsAvant, offertsApres, refus;
    DialogTest::OnForm(QStringLiteral("TParametresParClasse"), [&](QDialog* d) {
        // The cast is unchecked: the type must be that of the form named in OnForm just above, and
        // the two must be changed together.
        auto& f = *static_cast<TParametresParClasse*>(d);
        EXPECT_EQ(f.ComboBoxNiveau->currentText(), QStringLiteral("Sixième"));
        EXPECT_EQ(f.ClasseChoisie(), QStringLiteral("6A"));
        EXPECT_EQ(f.EditSerie->text(), QStringLiteral("Aucune"));
        EXPECT_EQ(Column(f.DBGrid1), QStringList{"FRAN -- Français"});
        EXPECT_EQ(f.LabelNombeMatiere->text(), QStringLiteral("1 Matière(s) --> Coefficient 3"));
        // This handler has to be registered before BitBtnAjouterClick below, which opens the
        // dialog it drives.
        DialogTest::OnForm(QStringLiteral("TFormSelectMatiereEnseignant"), [&](QDialog* dd) {
            auto& s = *static_cast<TFormSelectMatiereEnseignant*>(dd);
            // The offer is read before and after the save. FRAN is absent from both lists because
            // 6A already has it, and MATH leaves the second one as soon as it is added.
            offertsAvant = Items(s.ComboBoxMatiere);
            EXPECT_EQ(Column(s.DBGrid1, 1), QStringList({"M. Ngono Paul", "Mme Fotso Marie"}));
            Choisir(s.ComboBoxMatiere, QStringLiteral("MATH -- Mathématiques"));
            s.SelectionnerEnseignant(QStringLiteral("26A01"));
            s.JvValidateEditCoefficient->setValue(4);
            // Subject, teacher and coefficient are already valid at this point, so the language is
            // the one entry left to refuse. The group is never set by the test: the 1 found later
            // in the message and in the row is the dialog's own starting value.
            refus << Shown([&] { s.BitBtn1Click(); });  // no language yet
            Choisir(s.ComboBoxLangue, QStringLiteral("Français"));
            refus << Shown([&] { s.BitBtn1Click(); });
            offertsApres = Items(s.ComboBoxMatiere);
            EXPECT_EQ(s.ComboBoxMatiere->currentIndex(), -1);
            // Cancelling loses nothing here, because the addition was already written by the
            // second BitBtn1Click.
            return int(mrCancel);
        });
        f.BitBtnAjouterClick();
        EXPECT_EQ(Column(f.DBGrid1), QStringList({"FRAN -- Français", "MATH -- Mathématiques"}));
        EXPECT_EQ(Column(f.DBGrid1, 1), QStringList({"26A02 -- Mme Fotso Marie", "26A01 -- M. Ngono Paul"}));
        // The total is the sum of the coefficients of the rows shown: 3 for FRAN and 4 for MATH
        // give 7.
        EXPECT_EQ(f.LabelNombeMatiere->text(), QStringLiteral("2 Matière(s) --> Coefficient 7"));
        // The zero marks written for E1 and E2 are marks: the subject can no longer be removed.
        EXPECT_TRUE(f.SelectionnerMatiere(QStringLiteral("MATH")));
        EXPECT_TRUE(f.BitBtnModifier->isEnabled());
        EXPECT_FALSE(f.BitBtnRetirer->isEnabled());
        // FRAN received no mark, so its button comes back: the state of the remove button follows
        // the chosen row, not the class as a whole.
        EXPECT_TRUE(f.SelectionnerMatiere(QStringLiteral("FRAN")));
        EXPECT_TRUE(f.BitBtnRetirer->isEnabled());
        return int(mrCancel);
    });
    // The right is added to the session before the menu item is opened, as the item is reached
    // through it.
    Session().Droits << QStringLiteral("PARAM_CLASSE");
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("ParametresMatiereBulletinParClasseMenuItem"), TMenuContext{}));
    EXPECT_EQ(offertsAvant, QStringList({"ANG -- Anglais", "HIST -- Histoire", "MATH -- Mathématiques"}));
    EXPECT_EQ(offertsApres, QStringList({"ANG -- Anglais", "HIST -- Histoire"}));
    // The subject added is named in one box over the dialog, which stays open for the next one:
    // class, teacher, group, coefficient, language, the set-up made and the students dispensed.
    EXPECT_EQ(refus, (QStringList{"Veuillez sélectionner la langue de cette matière.",
                                  "La matière « MATH -- Mathématiques » a été ajoutée à la classe 6A : enseignant 26A01 -- M. Ngono Paul, "
                                  "groupe 1, coefficient 4, langue Français.\r\n"
                                  "Un devoir « Evaluation séquentielle » a été créé pour chacune des séquences 1 à 6.\r\n"
                                  "Les 2 élève(s) de la classe qui ont déjà une moyenne (séquence(s) 1, 2) y sont dispensé(s) : "
                                  "note 0, non comptée."}));

    EXPECT_EQ(Rows(QStringLiteral("SELECT enseignant, coefficient, groupe, id_langue FROM classe_matiere "
                                  "WHERE classe = '6A' AND matiere = 'MATH'")),
              QList<QVariantList>({{"26A01", 4.0, 1, 1}}));
    // Six rows, each with nb_devoirs at 1, prove two things at once. A set-up without an
    // assignment would drop out of the inner join, and one with two assignments would appear
    // twice.
    EXPECT_EQ(Rows(QStringLiteral("SELECT C.`sequence`, C.nb_devoirs, P.intitule, P.proportion FROM config_nb_devoir_seq C "
                                  "INNER JOIN proportion_devoirs P ON P.idconfig = C.id WHERE C.classe = '6A' AND C.matiere = 'MATH' "
                                  "ORDER BY C.`sequence`")),
              QList<QVariantList>({{"1", 1, "Evaluation séquentielle", 100.0},
                                   {"2", 1, "Evaluation séquentielle", 100.0},
                                   {"3", 1, "Evaluation séquentielle", 100.0},
                                   {"4", 1, "Evaluation séquentielle", 100.0},
                                   {"5", 1, "Evaluation séquentielle", 100.0},
                                   {"6", 1, "Evaluation séquentielle", 100.0}}));
    // The query has no filter on class or subject, so it also proves that nobody else got a mark.
    // Of the five averages inserted, E1 at 1 and 2 and E2 at 1 give a row. E1 at 7 gives none,
    // since set-ups exist for sequences 1 to 6, and E9 gives none, being in 6B. The proportion 0
    // keeps the zero from weighing in an average.
    EXPECT_EQ(Rows(QStringLiteral("SELECT N.eleve, C.`sequence`, N.note, N.proportion FROM note N "
                                  "INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                                  "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig ORDER BY N.eleve, C.`sequence`")),
              QList<QVariantList>({{"E1", "1", 0.0, 0.0}, {"E1", "2", 0.0, 0.0}, {"E2", "1", 0.0, 0.0}}));
    // The sequence marks mirror the three rows above, flagged as dispensed and not valid. A real
    // mark has the opposite flags, as the copy test shows with dispense 0 and valide 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT eleve, `sequence`, note, dispense, valide FROM notes_sequentielles "
                                  "WHERE matiere = 'MATH' ORDER BY eleve, `sequence`")),
              QList<QVariantList>({{"E1", "1", 0.0, "1", "0"}, {"E1", "2", 0.0, "1", "0"}, {"E2", "1", 0.0, "1", "0"}}));
    // Adding a subject through this dialog writes no journal row, unlike the copy between classes,
    // which writes one for each run that succeeds.
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

// A list left empty because what fills it is not recorded yet says which menu makes it, and the
// dialog with nothing to offer does not open.
TEST_F(ClassSubjectsTest, WithoutTeachersOrSubjectsTheFormSaysWhereTheyAreMade)
{
    QStringList textes;
    DialogTest::OnForm(QStringLiteral("TParametresParClasse"), [&](QDialog* d) {
        auto& f = *static_cast<TParametresParClasse*>(d);
        // The rows are deleted while the form is already open, so each click has to look at the
        // tables as they are then. The staff stays empty for all three clicks: the last two texts
        // therefore also show that the lack of a subject to offer is reported before the lack of a
        // teacher.
        Exec(QStringLiteral("DELETE FROM personnel"));
        textes << Shown([&] { f.BitBtnAjouterClick(); });
        Exec(QStringLiteral("DELETE FROM matiere WHERE code != 'FRAN'"));
        textes << Shown([&] { f.BitBtnAjouterClick(); });
        Exec(QStringLiteral("DELETE FROM matiere"));
        textes << Shown([&] { f.BitBtnAjouterClick(); });
        return int(mrCancel);
    });
    DonnerTousLesDroits();  // the menu item's right
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("ParametresMatiereBulletinParClasseMenuItem"), TMenuContext{}));
    EXPECT_EQ(textes, (QStringList{"Aucun enseignant n'est enregistré : une matière de la classe a son enseignant.\r\n"
                                   "Enregistrez d'abord les enseignants dans Fichier > Personnel > Nouveau.",
                                   "Toutes les matières enregistrées sont déjà enseignées dans cette classe.\r\n"
                                   "Une autre matière se crée dans Fichier > Matière.",
                                   "Aucune matière n'est enregistrée : créez les matières dans Fichier > Matière."}));
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TParametresParClasse"});
}

// A level without class leaves no subject of the class chosen before on show: the grid waits for a
// class, and nothing of the former class can be changed.
TEST_F(ClassSubjectsTest, ALevelWithoutClassShowsNothingOfTheClassChosenBefore)
{
    // The expectations inside the handler count for nothing if the form never opens. This flag,
    // checked after the menu call, turns that case into a failure.
    bool atteinte = false;
    DialogTest::OnForm(QStringLiteral("TParametresParClasse"), [&](QDialog* d) {
        auto& f = *static_cast<TParametresParClasse*>(d);
        atteinte = true;
        EXPECT_EQ(Column(f.DBGrid1), QStringList{"FRAN -- Français"});
        Choisir(f.ComboBoxNiveau, QStringLiteral("Cinquième"));
        EXPECT_EQ(f.ComboBoxClasse->count(), 0);
        EXPECT_EQ(f.DBGrid1->rowCount(), 0);
        EXPECT_EQ(ListeVide::Indication(f.DBGrid1), QStringLiteral("Choisissez d'abord une classe."));
        for (QLineEdit* e : {f.EditMatriculeProfTitulaire, f.EditNomsProfTitulaire, f.EditSerie}) EXPECT_TRUE(e->text().isEmpty());
        // The expected text ends with a space: with no row, the total after "Coefficient" is left
        // blank rather than shown as 0.
        EXPECT_EQ(f.LabelNombeMatiere->text(), QStringLiteral("0 Matière(s) --> Coefficient "));
        EXPECT_FALSE(f.BitBtnModifier->isEnabled());
        EXPECT_FALSE(f.BitBtnRetirer->isEnabled());
        // Going back to the level that has classes is enough to fill the grid again, without the
        // test choosing a class: the form selects one by itself.
        Choisir(f.ComboBoxNiveau, QStringLiteral("Sixième"));
        EXPECT_EQ(Column(f.DBGrid1), QStringList{"FRAN -- Français"});
        EXPECT_EQ(ListeVide::Indication(f.DBGrid1), QString());
        return int(mrCancel);
    });
    DonnerTousLesDroits();
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("ParametresMatiereBulletinParClasseMenuItem"), TMenuContext{}));
    EXPECT_TRUE(atteinte);
    // Changing levels, even to one without class, raises no message box; the hint in the empty
    // grid is what informs the user.
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

TEST_F(ClassSubjectsTest, EntriesAreRefusedInOrder)
{
    // This is the valid entry from which the refused ones are derived. The values are given by
    // position (class, subject, teacher, group, coefficient, language), so a change in the order
    // of the fields must be carried over here.
    const TSaisieMatiereClasse ok{QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("26A01"), 2, 1.5, 1};
    // Each case alters its own copy of the valid entry, so no case affects the next. An empty
    // string from RefusMatiereClasse means that the entry is accepted.
    auto with = [&](auto change) {
        TSaisieMatiereClasse s = ok;
        change(s);
        return RefusMatiereClasse(s);
    };
    EXPECT_EQ(RefusMatiereClasse(ok), QString());
    // Two fields are wrong at once on purpose, and the message returned shows which one is checked
    // first: the subject before the teacher here, the teacher before the group on the next line,
    // the coefficient before the language further down.
    EXPECT_EQ(with([](auto& s) { s.CodeMatiere.clear(); s.Enseignant.clear(); }), QStringLiteral("Veuillez sélectionner une matière."));
    EXPECT_EQ(with([](auto& s) { s.Enseignant.clear(); s.Groupe = 0; }), QStringLiteral("Veuillez sélectionner un enseignant."));
    // 0 and 4 lie just outside the accepted range of 1 to 3, so a bound moved by one would be
    // noticed.
    for (int g : {0, 4, -1})
        EXPECT_EQ(with([g](auto& s) { s.Groupe = g; }), QStringLiteral("Le groupe doit être compris entre 1 et 3")) << g;
    // Zero itself is refused: the coefficient must be strictly positive.
    for (double c : {0.0, -2.0})
        EXPECT_EQ(with([c](auto& s) { s.Coefficient = c; s.IdLangue = 0; }), QStringLiteral("Le coefficient doit être supérieur à zéro (0)"));
    EXPECT_EQ(with([](auto& s) { s.IdLangue = 0; }), QStringLiteral("Veuillez sélectionner la langue de cette matière."));
}

TEST_F(ClassSubjectsTest, ASubjectWithAMarkCannotBeRemovedAndOneWithoutGoesWithItsSetups)
{
    AddClassSubject(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("26A01"), 4);
    AddStudent(QStringLiteral("E1"), QStringLiteral("6A"));
    // The insert names neither class nor subject: the mark belongs to MATH in 6A through
    // id_proportion alone, which leads to the assignment and then to the set-up of sequence 3. Any
    // check for marks has to follow that chain.
    Exec(QStringLiteral("INSERT INTO note(eleve, note, id_proportion, proportion) VALUES ('E1', 14, %1, 100)")
             .arg(Assignment(QStringLiteral("6A"), QStringLiteral("MATH"), 3)));
    const int num = Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '6A' AND matiere = 'MATH'")).toInt();

    EXPECT_TRUE(MatiereClasseANotes(QStringLiteral("6A"), QStringLiteral("MATH")));
    EXPECT_FALSE(MatiereClasseANotes(QStringLiteral("6A"), QStringLiteral("FRAN")));
    // The removal function refuses by itself and does not rely on the disabled button. The counts
    // below show that nothing was partly deleted: 12 assignments are 6 for FRAN and 6 for MATH.
    EXPECT_FALSE(RetirerMatiereClasse(num, QStringLiteral("6A"), QStringLiteral("MATH")));
    EXPECT_EQ(Count(QStringLiteral("classe_matiere"), QStringLiteral("matiere = 'MATH'")), 1);
    EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq"), QStringLiteral("matiere = 'MATH'")), 6);
    EXPECT_EQ(Count(QStringLiteral("proportion_devoirs")), 12);

    // The form is built directly instead of through the menu, so the test has to call Preparer to
    // load it before choosing a row.
    TParametresParClasse f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerMatiere(QStringLiteral("MATH")));
    EXPECT_FALSE(f.BitBtnRetirer->isEnabled());
    ASSERT_TRUE(f.SelectionnerMatiere(QStringLiteral("FRAN")));
    ASSERT_TRUE(f.BitBtnRetirer->isEnabled());
    // The answer must be queued before the click, because the confirmation is asked and answered
    // inside BitBtnRetirerClick.
    DialogTest::Answer(mrYes);
    f.BitBtnRetirerClick();
    EXPECT_EQ(Column(f.DBGrid1), QStringList{"MATH -- Mathématiques"});
    // The removal names the subject, its teacher and the class.
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("La matière FRAN -- Français (enseignant : 26A02 -- Mme Fotso Marie) a été retirée de la classe 6A, "
                                                         "avec son paramétrage des devoirs et ses compétences."));
    // The question proposes No by default, so a key pressed too quickly removes nothing.
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Voulez-vous vraiment retirer cette matière de cette classe ?")), mrNo);
    EXPECT_EQ(Count(QStringLiteral("classe_matiere"), QStringLiteral("matiere = 'FRAN'")), 0);
    EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq"), QStringLiteral("matiere = 'FRAN'")), 0);
    // The six assignments of FRAN went with its set-ups: 12 less 6 leaves those of MATH.
    EXPECT_EQ(Count(QStringLiteral("proportion_devoirs")), 6);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // In a year that may not be edited nothing can be changed, whatever the row.
    Session().CanEditArchive = false;
    // A new form is prepared after the session flag has changed, so its buttons are worked out
    // under the read-only state.
    TParametresParClasse lecture;
    lecture.Preparer();
    ASSERT_TRUE(lecture.SelectionnerMatiere(QStringLiteral("MATH")));
    for (QPushButton* b : {lecture.BitBtnAjouter, lecture.BitBtnModifier, lecture.BitBtnRetirer}) EXPECT_FALSE(b->isEnabled());
}

TEST_F(ClassSubjectsTest, AFailedAdditionLeavesNothingOfTheSubject)
{
    // The student and the average on the next line are needed: sequence marks are written only for
    // students who already have an average. Without them the trigger below would never fire and
    // the addition would succeed.
    AddStudent(QStringLiteral("E1"), QStringLiteral("6A"));
    Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES ('E1', '1', 12, '1')"));
    // SIGNAL makes the server refuse every insert into this table, which simulates a failure in
    // the middle of the addition, when other tables are written too.
    Exec(QStringLiteral("CREATE TRIGGER refus_notes_seq BEFORE INSERT ON notes_sequentielles FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'notes verrouillées'"));
    EXPECT_FALSE(AjouterMatiereClasse({QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("26A01"), 1, 2, 1}));
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    EXPECT_EQ(Count(QStringLiteral("classe_matiere"), QStringLiteral("matiere = 'MATH'")), 0);
    EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq"), QStringLiteral("matiere = 'MATH'")), 0);
    // Only the six assignments of FRAN remain. The ones for MATH, like its subject row, set-ups
    // and marks, must have been undone with the rest.
    EXPECT_EQ(Count(QStringLiteral("proportion_devoirs")), 6);
    EXPECT_EQ(Count(QStringLiteral("note")), 0);
    // A transaction left open would take in whatever is written next on the same connection, so
    // the failure path must close it as well.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(ClassSubjectsTest, ModifyingASubjectChangesItsRowOnly)
{
    TParametresParClasse f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerMatiere(QStringLiteral("FRAN")));
    // The handler is registered before BitBtnModifierClick opens the dialog. In this mode the
    // subject list offers just the subject being changed, and the other fields start from its row:
    // teacher 26A02, group 1, French.
    DialogTest::OnForm(QStringLiteral("TFormSelectMatiereEnseignant"), [&](QDialog* d) {
        auto& s = *static_cast<TFormSelectMatiereEnseignant*>(d);
        EXPECT_EQ(Items(s.ComboBoxMatiere), QStringList{"FRAN -- Français"});
        EXPECT_EQ(s.EnseignantChoisi(), QStringLiteral("26A02"));
        EXPECT_EQ(s.ComboBoxLangue->currentText(), QStringLiteral("Français"));
        EXPECT_EQ(s.JvValidateEditGroupe->value(), 1);
        // The staff list: by department, by a part of the matricule, exactly from five characters.
        Choisir(s.ComboBoxDepartement, QStringLiteral("Sciences"));
        // The test calls the change handler itself after choosing the department, and the list is
        // read only after that call.
        s.ComboBoxDepartementChange();
        EXPECT_EQ(Column(s.DBGrid1), QStringList{"26A01"});
        Choisir(s.ComboBoxDepartement, QStringLiteral("Tous les départements"));
        s.ComboBoxDepartementChange();
        s.ComboBoxRecherche->setCurrentIndex(1);
        s.ComboBoxRechercheChange();
        s.EditRecherche->setText(QStringLiteral("A0"));
        EXPECT_EQ(Column(s.DBGrid1), QStringList({"26A01", "26A02"}));  // by civility, name and first name
        // Four characters are still searched as a part: "26A0" is in both 26A01 and 26A02, so two
        // rows stay.
        s.EditRecherche->setText(QStringLiteral("26A0"));
        EXPECT_EQ(Column(s.DBGrid1).size(), 2);
        // Narrowing the list to one row also chooses it. No call to SelectionnerEnseignant
        // follows, yet the save below replaces 26A02 by 26A01.
        s.EditRecherche->setText(QStringLiteral("26A01"));
        EXPECT_EQ(Column(s.DBGrid1), QStringList{"26A01"});
        s.JvValidateEditGroupe->setValue(2);
        s.JvValidateEditCoefficient->setValue(5);
        // A dialog that was never shown is not visible either, so it is shown here to give meaning
        // to the check below that saving closes it.
        s.show();
        // The box says what the subject of the class now holds, over the dialog before it closes.
        EXPECT_EQ(Shown([&] { s.BitBtn1Click(); }),
                  QStringList{"La matière « FRAN -- Français » de la classe 6A a été modifiée : enseignant 26A01 -- M. Ngono Paul, "
                              "groupe 2, coefficient 5, langue Français."});
        EXPECT_EQ(DernierMessage().owner.data(), &s);
        EXPECT_FALSE(s.isVisible());
        // The dialog's own result is returned instead of mrCancel, so BitBtnModifierClick receives
        // the outcome that the save has set.
        return s.result();
    });
    f.BitBtnModifierClick();
    EXPECT_EQ(Rows(QStringLiteral("SELECT enseignant, coefficient, groupe FROM classe_matiere WHERE classe = '6A'")),
              QList<QVariantList>({{"26A01", 5.0, 2}}));
    // The set-ups are neither recreated nor doubled by a change: the six of FRAN are still there.
    EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq")), 6);
    EXPECT_EQ(f.LabelNombeMatiere->text(), QStringLiteral("1 Matière(s) --> Coefficient 5"));

    // A class without subjects shows a count and no total.
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B")));
    EXPECT_EQ(f.LabelNombeMatiere->text(), QStringLiteral("0 Matière(s) --> Coefficient "));
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    EXPECT_FALSE(f.BitBtnRetirer->isEnabled());
}

// A subject whose teacher is not in the staff (deleted since, or the subjects set before the staff
// was recorded) is still listed, its teacher's cell empty, and the count speaks of the rows shown.
TEST_F(ClassSubjectsTest, SubjectsWhoseTeacherIsMissingAreListedWithAnEmptyTeacher)
{
    // With FRAN at 3 from the set-up, the class now holds coefficients 3, 1.5 and 4. The rows are
    // listed as FRAN, HIST, MATH, and the teachers expected in each case below follow that order.
    AddClassSubject(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("26A01"), 4);
    AddClassSubject(QStringLiteral("6A"), QStringLiteral("HIST"), QStringLiteral("26A09"), 1.5);  // never in the staff
    const struct {
        const char* cas;
        const char* avant;  // what happened to the staff
        QStringList enseignants;
    } cas[] = {
        {"a teacher deleted", "DELETE FROM personnel WHERE mat = '26A01'; DELETE FROM personne WHERE mat = '26A01'",
         {"26A02 -- Mme Fotso Marie", "", ""}},
        {"subjects set before any staff", "DELETE FROM personnel; DELETE FROM personne", {"", "", ""}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // The cases build on each other: the second runs on the tables left by the first. Their
        // order matters, and the staff is empty when the loop ends.
        Exec(QLatin1String(c.avant));
        TParametresParClasse f;
        f.Preparer();
        EXPECT_EQ(Column(f.DBGrid1), QStringList({"FRAN -- Français", "HIST -- Histoire", "MATH -- Mathématiques"}));
        EXPECT_EQ(Column(f.DBGrid1, 1), c.enseignants);
        // The cells write 1.5 with a point, while the total in the label follows the locale; that
        // is why the label is compared through QLocale and not with a fixed text. The sum 3 + 1.5
        // + 4 gives 8.5, counting the rows without teacher.
        EXPECT_EQ(Column(f.DBGrid1, 3), QStringList({"3", "1.5", "4"}));
        EXPECT_EQ(f.LabelNombeMatiere->text(), QStringLiteral("3 Matière(s) --> Coefficient ") + QLocale().toString(8.5));
        // The row can still be chosen, and taken out of the class.
        ASSERT_TRUE(f.SelectionnerMatiere(QStringLiteral("MATH")));
        EXPECT_TRUE(f.BitBtnModifier->isEnabled());
        EXPECT_TRUE(f.BitBtnRetirer->isEnabled());
    }

    // The teacher of a row without one is given through "Modifier", once the staff is recorded.
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom, typ) VALUES ('26A03', 'Abena', 'Luc', 'personnel');"
                        "INSERT INTO personnel(mat, civilite, dept) VALUES ('26A03', 'M.', 1)"));
    TParametresParClasse f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerMatiere(QStringLiteral("HIST")));
    DialogTest::OnForm(QStringLiteral("TFormSelectMatiereEnseignant"), [&](QDialog* d) {
        auto& s = *static_cast<TFormSelectMatiereEnseignant*>(d);
        EXPECT_EQ(Items(s.ComboBoxMatiere), QStringList{"HIST -- Histoire"});
        EXPECT_TRUE(s.SelectionnerEnseignant(QStringLiteral("26A03")));
        // Only the teacher is chosen. The save is accepted because group, coefficient and language
        // were loaded from the row, even though its former teacher is not in the staff.
        s.BitBtn1Click();
        return s.result();
    });
    f.BitBtnModifierClick();
    EXPECT_EQ(Column(f.DBGrid1, 1), QStringList({"", "26A03 -- M. Abena Luc", ""}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT enseignant FROM classe_matiere WHERE classe = '6A' AND matiere = 'HIST'")).toString(),
              QStringLiteral("26A03"));

    // A row without teacher is taken out of the class like any other.
    ASSERT_TRUE(f.SelectionnerMatiere(QStringLiteral("MATH")));
    DialogTest::Answer(mrYes);
    f.BitBtnRetirerClick();
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"FRAN -- Français", "HIST -- Histoire"}));
    // Without MATH the total goes from 8.5 to 4.5, which also confirms that giving HIST a teacher
    // left its coefficient at 1.5.
    EXPECT_EQ(f.LabelNombeMatiere->text(), QStringLiteral("2 Matière(s) --> Coefficient ") + QLocale().toString(4.5));
    EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq"), QStringLiteral("matiere = 'MATH'")), 0);
}

// ---------------------------------------------------------------------------------------------
// Copy of a class's subjects

using ClassSettingsCopyTest = ClassSubjectsTest;

// The alias gives the copy tests a suite name of their own while keeping the same set-up: FRAN in
// 6A and nothing in 6B until the lines below add to them.
TEST_F(ClassSettingsCopyTest, CopyAddsOnlyTheMissingSubjectsAndTheyCanReceiveMarks)
{
    AddClassSubject(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("26A01"), 4);
    // FRAN has another teacher and coefficient here than in 6A (26A01 and 2 against 26A02 and 3),
    // so a copy that overwrote it would show in the rows read at the end.
    AddClassSubject(QStringLiteral("6B"), QStringLiteral("FRAN"), QStringLiteral("26A01"), 2);  // stays as it is
    AddStudent(QStringLiteral("E1"), QStringLiteral("6B"));

    bool opened = false;
    DialogTest::OnForm(QStringLiteral("TFormReconduireParametrageClasse"), [&](QDialog* d) {
        auto& f = *static_cast<TFormReconduireParametrageClasse*>(d);
        opened = true;
        EXPECT_EQ(f.ComboBoxClasseSource->currentIndex(), -1);
        // The refusals are met one by one in the order in which the form checks them: source,
        // destination, then two different classes. None of them writes a journal row, as the two
        // entries counted below show.
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Veuillez sélectionner la classe source."});
        // The lists show the label of a class, "Classe 6A", whereas the messages and the tables
        // use its code, 6A.
        Choisir(f.ComboBoxClasseSource, QStringLiteral("Classe 6A"));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Veuillez sélectionner la classe destination."});
        Choisir(f.ComboBoxClasseDestination, QStringLiteral("Classe 6A"));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Vous devez sélectionner des classes différentes."});
        Choisir(f.ComboBoxClasseDestination, QStringLiteral("Classe 6B"));
        // Each copy names the subjects it copied, or says that there was none left to copy.
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
                  QStringList{QStringLiteral("1 matière(s) de la classe 6A reconduite(s) vers la classe 6B, avec leur enseignant, leur "
                                             "groupe, leur coefficient et un devoir par séquence : MATH.")});
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),  // a second copy adds nothing
                  QStringList{QStringLiteral("Aucune matière n'a été reconduite : la classe 6B a déjà toutes les matières de la classe 6A.")});
        return int(mrCancel);
    });
    Session().Droits << QStringLiteral("PARAM_CLASSE");
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1"), TMenuContext{}));
    ASSERT_TRUE(opened);
    EXPECT_EQ(Rows(QStringLiteral("SELECT matiere, enseignant, coefficient FROM classe_matiere WHERE classe = '6B' ORDER BY matiere")),
              QList<QVariantList>({{"FRAN", "26A01", 2.0}, {"MATH", "26A01", 4.0}}));
    const QString texte = QStringLiteral("[admin] Reconducion de la configuration des matières du bulletin par enseignant "
                                         "de la classe 6A vers la classe 6B");
    // Two rows are expected for the two accepted copies: the second is recorded although it added
    // nothing.
    EXPECT_EQ(JournalTexts(), QStringList({texte, texte}));
    // Each subject of the destination has its six set-ups, once.
    EXPECT_EQ(Rows(QStringLiteral("SELECT matiere, COUNT(*), COUNT(DISTINCT `sequence`) FROM config_nb_devoir_seq WHERE classe = '6B' "
                                  "GROUP BY matiere ORDER BY matiere")),
              QList<QVariantList>({{"FRAN", 6, 6}, {"MATH", 6, 6}}));
    EXPECT_EQ(Count(QStringLiteral("proportion_devoirs"), QStringLiteral("idconfig IN (SELECT id FROM config_nb_devoir_seq "
                                                                         "WHERE classe = '6B' AND matiere = 'MATH')")),
              6);

    // Marks entry offers the copied subject, and a mark on it is counted.
    QComboBox matieres;
    // This list serves marks entry, so MATH appearing in it for sequence 1 shows that the copied
    // set-ups are usable and not merely present. The items are read before FreeComboboxMatiere,
    // the counterpart of the load, is called.
    TCMatiere::LoadComboboxMatiereByClasseAndSequence(&matieres, Year, QStringLiteral("6B"), QStringLiteral("1"));
    EXPECT_EQ(Items(&matieres), QStringList({"Français", "Mathématiques"}));
    TCMatiere::FreeComboboxMatiere(&matieres);
    // The mark is attached to the assignment created by the copy for sequence 1. With its
    // proportion of 100 it is the whole sequence mark, so 15.5 must come out unchanged.
    Exec(QStringLiteral("INSERT INTO note(eleve, note, id_proportion, proportion) VALUES ('E1', 15.5, %1, 100)")
             .arg(Assignment(QStringLiteral("6B"), QStringLiteral("MATH"), 1)));
    ASSERT_TRUE(CalculNotesSequentiellesClasse(QStringLiteral("1"), QStringLiteral("6B"), 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT note, dispense, valide FROM notes_sequentielles WHERE eleve = 'E1' AND matiere = 'MATH' "
                                  "AND `sequence` = '1'")),
              QList<QVariantList>({{15.5, "0", "1"}}));
}

TEST_F(ClassSettingsCopyTest, ACopyFromAClassWithoutSubjectsAddsNothingAndAFailedCopyLeavesNothing)
{
    // The source comes first, then the destination. Copying from 6B, which has no subject, counts
    // as a success: it returns true and writes its journal row, while the single subject of 6A
    // stays as it is.
    EXPECT_TRUE(ReconduireParametrage(QStringLiteral("6B"), QStringLiteral("6A")));
    EXPECT_EQ(Count(QStringLiteral("classe_matiere")), 1);
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    // The write refuses what the form refuses: a class copied onto itself, with no journal row.
    DialogTest::Reset();
    EXPECT_FALSE(ReconduireParametrage(QStringLiteral("6A"), QStringLiteral("6A")));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Vous devez sélectionner des classes différentes."});
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);

    // The trigger acts on proportion_devoirs, whatever its name suggests. An assignment row needs
    // the id of its set-up, so the failure comes once a set-up has been written, and the checks
    // below show that this set-up and the subject row are undone.
    Exec(QStringLiteral("CREATE TRIGGER refus_classe_matiere BEFORE INSERT ON proportion_devoirs FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'devoirs verrouillés'"));
    EXPECT_FALSE(ReconduireParametrage(QStringLiteral("6A"), QStringLiteral("6B")));
    EXPECT_EQ(Count(QStringLiteral("classe_matiere"), QStringLiteral("classe = '6B'")), 0);
    EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq"), QStringLiteral("classe = '6B'")), 0);
    // The count stays at the single row of the first copy: a copy that fails is not recorded in
    // the journal.
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}
