// Levels: the chain of orders within a section, the duplicate rule, deletion only from the top of
// a section and of levels without classes, and the end-of-year parameters of a level.

#include "StructureClassesFixture.h"
#include "DernierMessage.h"

#include "ControleSaisie.h"
#include "ParametresNiveauU.h"
#include "QuestionFermeture.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using LevelEditorTest = StructureClassesTest;

TEST_F(LevelEditorTest, ThreeLevelsAddedToAnEmptySectionAreNumberedOneTwoThree)
{
    // Gathers the previous level shown at each stage, across the life of the dialog, to be
    // compared in one go at the end.
    QStringList precedents;
    // The checks of the form live in the callback. Were the form not shown, they would be skipped
    // without a failure, so this flag is asserted after the opening.
    bool opened = false;
    DialogTest::OnForm(QStringLiteral("TFormManageNiveau"), [&](QDialog* d) {
        auto& f = *static_cast<TFormManageNiveau*>(d);
        opened = true;
        EXPECT_EQ(Column(f.DBGrid1), QStringList({"5E", "6E"}));  // by name
        EXPECT_TRUE(f.BitBtnNouveau->isEnabled());
        f.BitBtnNouveauClick();
        EXPECT_TRUE(f.PanneauVisible());
        EXPECT_FALSE(f.DBGrid1->isEnabled());
        precedents << f.EditNiveauPrecedent->text();  // no section yet
        // Picks the section and runs the change handler by hand, then notes the previous level. It
        // is called again for each entry, since every save closes the panel.
        const auto section = [&] {
            f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText(QStringLiteral("Anglophone")));
            f.ComboBoxSectionChange();
            precedents << f.EditNiveauPrecedent->text();
        };
        const char* niveaux[][3] = {{"F1", "Form One", "1"}, {"F2", "Form Two", "2"}, {"F3", "Form Three", "3"}};
        for (const auto& n : niveaux) {
            // The first pass finds the panel already open from the click above; the later ones
            // must reopen it, as the save before them closed it.
            if (!f.PanneauVisible()) f.BitBtnNouveauClick();
            section();
            f.EditCode->setText(QLatin1String(n[0]));
            f.EditNom->setText(QLatin1String(n[1]));
            // Each level saved is named in one box, with its section and order.
            EXPECT_EQ(Shown([&] { f.BitBtnValiderClick(); }),
                      QStringList{QStringLiteral("Le niveau « %1 » (%2) a été enregistré dans la section « Anglophone », au rang %3.")
                                      .arg(QLatin1String(n[0]), QLatin1String(n[1]), QLatin1String(n[2]))});
            EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
            // The form leaves the entry of a new level: what is typed next starts no level unseen.
            EXPECT_FALSE(f.PanneauVisible());
            EXPECT_TRUE(f.DBGrid1->isEnabled());
            // The current row must be found by code, not by position: sorted by name, the list
            // ends as 5E, F1, F3, F2, 6E, because "Form Three" comes before "Form Two". The last
            // level saved is therefore not the last row.
            EXPECT_EQ(f.DBGrid1->item(f.DBGrid1->currentRow(), 0)->text(), QLatin1String(n[0]));  // the level saved, chosen
            EXPECT_FALSE(f.Garde->Modifiee());  // Escape closes without asking
        }
        // "Nouveau" starts the next level on top of the section.
        f.BitBtnNouveauClick();
        section();
        // The order offered is one above the highest of the section: F3 holds 3, so 4.
        EXPECT_EQ(f.ordreCourant, 4);
        f.BitBtnFermerBasClick();
        EXPECT_FALSE(f.PanneauVisible());
        // Closing the panel gave up the fourth entry: two levels from the fixture and three saved
        // here make five.
        EXPECT_EQ(f.DBGrid1->rowCount(), 5);
        return int(mrCancel);
    });
    // Opened through the menu registry rather than built directly, so the registration of the form
    // is tested too. ASSERT is used because nothing below means anything without the form.
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierNiveauMenuItem"), TMenuContext{}));
    ASSERT_TRUE(opened);
    // Five entries: one before a section is chosen, one for the empty section, then the name of
    // the level just saved for each of the second, third and fourth entries.
    EXPECT_EQ(precedents, QStringList({"Aucun", "Aucun", "Form One", "Form Two", "Form Three"}));
    // Orders are counted per section: F1 takes order 1 in section 2 although 6E holds order 1 in
    // section 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT code, ordre, id_section FROM niveau ORDER BY id_section, ordre")),
              QList<QVariantList>({{"6E", 1, 1}, {"5E", 2, 1}, {"F1", 1, 2}, {"F2", 2, 2}, {"F3", 3, 2}}));
    EXPECT_EQ(JournalTexts(), QStringList({"Ajout du niveau d'étude: F1--Form One-- Ordre : 1",
                                           "Ajout du niveau d'étude: F2--Form Two-- Ordre : 2",
                                           "Ajout du niveau d'étude: F3--Form Three-- Ordre : 3"}));
    // DISTINCT folds the three journal rows into one only if all agree on operation, domain and
    // user; a single differing row would add a second line here.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT operation, domaine, utilisateur FROM journal")),
              QList<QVariantList>({{"Ajout", "Gestion des elements de base", "admin"}}));
}

// Without a section, a new level is not offered: the form says where sections are made. The
// class editor does the same for levels, and its quick level dialog for sections.
TEST_F(LevelEditorTest, WithoutASectionTheFormsSayWhereSectionsAndLevelsAreMade)
{
    // The levels go first, because they name their section through id_section.
    Exec(QStringLiteral("DELETE FROM niveau; DELETE FROM section"));
    // Filled by both forms in the order they are opened: one text from the level form, then two
    // from the class form.
    QStringList textes;
    DialogTest::OnForm(QStringLiteral("TFormManageNiveau"), [&](QDialog* d) {
        auto& f = *static_cast<TFormManageNiveau*>(d);
        textes << Shown([&] { f.BitBtnNouveauClick(); });
        EXPECT_FALSE(f.PanneauVisible());
        // The check of the save says the same.
        EXPECT_EQ(RefusNiveau({QStringLiteral("6E"), QStringLiteral("Sixième"), 0}, true), MessageAucuneSection());
        return int(mrCancel);
    });
    DialogTest::OnForm(QStringLiteral("TFormManageClasse"), [&](QDialog* d) {
        auto& f = *static_cast<TFormManageClasse*>(d);
        // Unlike the level form, this one shows its message and still opens the panel, since a
        // level can be made from there.
        textes << Shown([&] { f.BitBtn3Click(); });
        EXPECT_TRUE(f.PanneauVisible());  // the "+" of the panel makes a level...
        textes << Shown([&] { f.BitBtn7Click(); });  // ...once a section exists
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierNiveauMenuItem"), TMenuContext{}));
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierClasseMenuItem"), TMenuContext{}));
    const QString sections = QStringLiteral("Aucune section n'est enregistrée : un niveau appartient à une section.\r\n"
                                            "Créez d'abord les sections dans Paramètres > Paramétrer les différentes sections.");
    // The wording is spelled out here because the check inside the callback only compares two
    // routines with each other; a changed text would pass there unnoticed.
    EXPECT_EQ(MessageAucuneSection(), sections);
    EXPECT_EQ(textes, (QStringList{sections,
                                   "Aucun niveau n'est enregistré : une classe appartient à un niveau.\r\nCréez d'abord les "
                                   "niveaux dans Fichier > Niveau, ou avec le bouton « + » de la fiche de la classe.",
                                   sections}));
    // Only the two forms opened from the menu appear: the quick level dialog was refused before it
    // was shown.
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{"TFormManageNiveau", "TFormManageClasse"}));
}

TEST_F(LevelEditorTest, EntriesAreRefusedInOrderAndDuplicatesIgnoreSpacesAndCase)
{
    // The cases fix the order of the checks: empty code, empty name, then section 0, which stands
    // for none chosen. A code made only of blanks is not taken as empty; it gets the refusal for
    // blanks, ahead of its equally blank name. For an addition both code and name are compared,
    // for a change the name alone.
    const struct {
        TSaisieNiveau s;
        bool ajout;
        QString refus;
    } cases[] = {
        {{"", "Form One", 2}, true, "Veuillez saisir le code du niveau"},
        {{"F1", "", 2}, true, "Veuillez saisir le libellé du niveau"},
        {{"F1", "Form One", 0}, true, "Veuillez sélectionner une section"},
        // The refusal names the level that holds the name or the code.
        {{"F1", "six ième", 2}, true, "Il existe un niveau portant ce Nom ou ce Code : « 6E » (Sixième)."},  // another section's
        {{"6e", "Form One", 2}, true, "Il existe un niveau portant ce Nom ou ce Code : « 6E » (Sixième)."},
        // A code holds no blank (the check shared by the structure forms).
        {{" 6 e", "Form One", 2}, true, RefusCode(QStringLiteral("Le code du niveau"), QStringLiteral(" 6 e"))},
        {{"F1", "Form One", 2}, true, ""},
        {{"  ", "  ", 2}, true, RefusCode(QStringLiteral("Le code du niveau"), QStringLiteral("  "))},
        {{"6E", "cinq uième", 1}, false, "Il existe un niveau portant ce nom : « 5E » (Cinquième)."},
        {{"6E", "CINQUIÈME", 1}, false, ""},  // only the letters A to Z are compared without case
        {{"6E", "SIXIèME", 1}, false, ""},    // its own name
    };
    // For a change the level's own code is passed, so that its row is left out of the search:
    // "SIXIèME" equals "Sixième" without case, yet is accepted for 6E. The code and name are
    // printed on failure because all cases share one line.
    for (const auto& c : cases)
        EXPECT_EQ(RefusNiveau(c.s, c.ajout, c.ajout ? QString() : c.s.Code), c.refus) << c.s.Code.toStdString() << c.s.Nom.toStdString();

    // Through the form a refusal writes nothing.
    TFormManageNiveau f;
    // The form is built directly, not opened from the menu, so the test has to load it itself
    // before any click.
    f.Preparer();
    f.BitBtnNouveauClick();
    f.ComboBoxSection->setCurrentIndex(0);
    f.ComboBoxSectionChange();
    // The first section of the box is the one holding 6E and 5E, at orders 1 and 2, hence 3.
    EXPECT_EQ(f.ordreCourant, 3);
    f.EditCode->setText(QStringLiteral("4E"));
    f.EditNom->setText(QStringLiteral("sixième"));
    EXPECT_EQ(Shown([&] { f.BitBtnValiderClick(); }), QStringList{"Il existe un niveau portant ce Nom ou ce Code : « 6E » (Sixième)."});
    EXPECT_EQ(Count(QStringLiteral("niveau")), 2);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

TEST_F(LevelEditorTest, DeletingALevelNotAtTheTopOrWithClassesChangesNothingAndSaysWhy)
{
    // Sets up one reason for each refusal: 6E has no class but lies below 5E, while 5E is at the
    // top but now has a class.
    AddClass(QStringLiteral("5A"), QStringLiteral("5E"));
    TFormManageNiveau f;
    f.Preparer();

    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6E")));  // order 1 of 2
    EXPECT_EQ(Shown([&] { f.BitBtnSupprimerClick(); }),
              QStringList{"Impossible de supprimer ce niveau.\r\nVous devez d'abord supprimer les niveaux supérieurs."});
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("5E")));  // top, but with a class
    EXPECT_EQ(Shown([&] { f.BitBtnSupprimerClick(); }),
              QStringList{"Impossible d'effectuer cette opération\r\nIl y a des classes appartenant à ce niveau d'étude."});
    EXPECT_EQ(Count(QStringLiteral("niveau")), 2);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // Once the class is gone the top level goes, after a confirmation; then the one below.
    Exec(QStringLiteral("DELETE FROM classe"));
    // The answer is given before the click, because the question is asked and answered inside it.
    DialogTest::Answer(mrNo);
    f.BitBtnSupprimerClick();
    EXPECT_EQ(Count(QStringLiteral("niveau")), 2);
    DialogTest::Answer(mrYes);
    // The question names the level of the row chosen, so that a slip of the selection is seen.
    EXPECT_EQ(Shown([&] { f.BitBtnSupprimerClick(); }),
              (QStringList{"Confirmez-vous la suppression du niveau « 5E » (Cinquième) ?",
                           QStringLiteral("Le niveau « 5E » (Cinquième) de la section « Francophone » a été supprimé.")}));
    // "No" is the default button, so that a key pressed too quickly deletes nothing.
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous la suppression du niveau « 5E » (Cinquième) ?")), mrNo);
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6E"}));
    // 6E was refused at the start because 5E stood above it. With 5E gone it is the top of its
    // section and may go.
    DialogTest::Answer(mrYes);
    f.BitBtnSupprimerClick();
    EXPECT_EQ(Count(QStringLiteral("niveau")), 0);
    // Two rows only: neither the refusals nor the deletion answered with "No" left a trace.
    EXPECT_EQ(JournalTexts(), QStringList({"Suppression du niveau d'étude: 5E", "Suppression du niveau d'étude: 6E"}));
    // The list is now empty, so the click stops at the missing selection and asks nothing.
    EXPECT_EQ(Shown([&] { f.BitBtnSupprimerClick(); }), QStringList{"Aucune ligne sélectionnée."});
}

TEST_F(LevelEditorTest, AModifiedLevelKeepsItsOrderAndAFailedAdditionLeavesNothing)
{
    TFormManageNiveau f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("5E")));
    f.BitBtnModifierClick();
    // The previous level is the one an order lower in the same section: 5E has order 2, 6E has
    // order 1.
    EXPECT_EQ(f.EditNiveauPrecedent->text(), QStringLiteral("Sixième"));
    // The code is what identifies the level, in the classes that name it too, so a change may
    // touch the name and the section but not the code.
    EXPECT_TRUE(f.EditCode->isReadOnly());
    // Moved to a section without its order 1: the level before it is unknown there.
    f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText(QStringLiteral("Anglophone")));
    f.ComboBoxSectionChange();
    EXPECT_EQ(f.EditNiveauPrecedent->text(), QStringLiteral("Non renseigné"));
    f.EditNom->setText(QStringLiteral("Form Two"));
    EXPECT_EQ(Shown([&] { f.BitBtnValiderClick(); }),
              QStringList{QStringLiteral("Le niveau « 5E » a été modifié : nom « Form Two », section « Anglophone ».")});
    EXPECT_FALSE(f.PanneauVisible());
    // The move does not renumber: 5E arrives in section 2 with its order 2, though nothing there
    // holds order 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT nom, ordre, id_section FROM niveau WHERE code = '5E'")),
              QList<QVariantList>({{"Form Two", 2, 2}}));
    EXPECT_EQ(JournalTexts(), QStringList{"Modification du niveau d'étude: 5E--Form Two"});

    // An order already taken in the section is refused.
    EXPECT_FALSE(AjouterNiveau({QStringLiteral("4E"), QStringLiteral("Quatrième"), 1}, 1));
    EXPECT_EQ(Count(QStringLiteral("niveau")), 2);

    // Order 2 of section 1 was freed when 5E moved away, so the next addition has no clash of
    // order and fails through this trigger alone.
    Exec(QStringLiteral("CREATE TRIGGER refus_niveau BEFORE INSERT ON niveau FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'niveau verrouillé'"));
    EXPECT_FALSE(AjouterNiveau({QStringLiteral("4E"), QStringLiteral("Quatrième"), 1}, 2));
    // Asserted first, because last() must not be called on an empty list.
    ASSERT_FALSE(DialogTest::Texts().isEmpty());
    // Only the beginning is compared; what follows the line break is left open.
    EXPECT_TRUE(DialogTest::Texts().last().startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    // Through the form, a failed addition says only that it failed.
    f.BitBtnNouveauClick();
    f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText(QStringLiteral("Francophone")));
    f.ComboBoxSectionChange();
    f.EditCode->setText(QStringLiteral("4E"));
    f.EditNom->setText(QStringLiteral("Quatrième"));
    const QStringList echec = Shown([&] { f.BitBtnValiderClick(); });
    // Exactly one box: the error is not followed by the message of a successful save. The size is
    // asserted before the first element is read.
    ASSERT_EQ(echec.size(), 1);
    EXPECT_TRUE(echec[0].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    // What was typed stays in the field, so the user can try again without entering it anew.
    EXPECT_EQ(f.EditCode->text(), QStringLiteral("4E"));
    EXPECT_EQ(Count(QStringLiteral("niveau")), 2);
    // The single row is that of the earlier change of 5E; no failed addition wrote to the journal.
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    // A failure must also end its transaction: one left open would take in the writes that follow.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// After a change the list chooses the level saved, wherever its new name sorts it: the next
// "Modifier" opens that level, never the first of the list.
TEST_F(LevelEditorTest, AfterAChangeTheListChoosesTheLevelSaved)
{
    TFormManageNiveau f;
    f.Preparer();
    ASSERT_EQ(Column(f.DBGrid1), QStringList({"5E", "6E"}));  // by name
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("5E")));
    f.BitBtnModifierClick();
    // The new name moves the row: "Cinquième" sorted before "Sixième", "Troisième" sorts after it.
    // 5E goes from the first row to the second, so a selection kept by row number would land on
    // 6E.
    f.EditNom->setText(QStringLiteral("Troisième"));
    EXPECT_EQ(Shown([&] { f.BitBtnValiderClick(); }),
              QStringList{QStringLiteral("Le niveau « 5E » a été modifié : nom « Troisième », section « Francophone ».")});
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6E", "5E"}));
    EXPECT_EQ(f.DBGrid1->item(f.DBGrid1->currentRow(), 0)->text(), QStringLiteral("5E"));
    f.BitBtnModifierClick();
    EXPECT_EQ(f.EditCode->text(), QStringLiteral("5E"));
    EXPECT_EQ(f.EditNom->text(), QStringLiteral("Troisième"));
}

TEST_F(LevelEditorTest, WithoutTheRightOrInAClosedYearTheListIsReadOnly)
{
    // Each pass lacks one condition only: the first has no right but may edit, the second has the
    // right but may not. Either one alone must lock the three buttons.
    for (const bool droit : {false, true}) {
        Session().Droits = droit ? QStringList{QStringLiteral("GESTION_NIVEAUX")} : QStringList{};
        Session().CanEditArchive = droit ? false : true;
        // Built anew in each pass, after the session is set, so that its buttons reflect these
        // rights and not those of the pass before.
        TFormManageNiveau f;
        f.Preparer();
        EXPECT_FALSE(f.BitBtnNouveau->isEnabled());
        EXPECT_FALSE(f.BitBtnModifier->isEnabled());
        EXPECT_FALSE(f.BitBtnSupprimer->isEnabled());
        // The list itself stays usable: reading needs neither condition.
        EXPECT_TRUE(f.DBGrid1->isEnabled());
    }
}

// ---------------------------------------------------------------------------------------------
// Level parameters

class LevelParametersTest : public StructureClassesTest {
protected:
    void SetUp() override
    {
        StructureClassesTest::SetUp();
        // Only 5E receives values. What a test later finds on 6E must therefore have been copied
        // there by the form.
        Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (1, 'BEPC'), (2, 'Probatoire');"
                            "UPDATE niveau SET examen = 1, ex_req_pro = '1', avertissement_max = 3, retard_max = 10, "
                            "absence_max = 20, blame_max = 2, consigne_max = 8, exclusion_temp_max = 5, retenue_max = 4, "
                            "age_max = 16, moyenne_min = 7.5, moyenne_min_admi = 10, versement_min = 25000 WHERE code = '5E'"));
    }
    static const char* kColonnes;
};
// The order of the columns is that of the expected rows in the tests, so the two change together.
// IFNULL turns a missing exam into -1, which gives the comparison a plain number.
const char* LevelParametersTest::kColonnes =
    "SELECT IFNULL(examen, -1), ex_req_pro, avertissement_max, retard_max, absence_max, blame_max, consigne_max, "
    "exclusion_temp_max, retenue_max, age_max, moyenne_min, moyenne_min_admi, versement_min FROM niveau WHERE code = '%1'";

TEST_F(LevelParametersTest, StartingFromAnotherLevelSavesItsValuesOntoTheChosenLevelWithOneJournalRow)
{
    bool opened = false;
    DialogTest::OnForm(QStringLiteral("TParametresNiveau"), [&](QDialog* d) {
        auto& w = *static_cast<TParametresNiveau*>(d);
        opened = true;
        // The first step cannot be left until one of the two starting points is ticked.
        EXPECT_FALSE(w.SuivantBitBtn->isEnabled());
        w.CheckBox2->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand. It leaves the other
        // box unticked, as the two choices exclude each other.
        w.CheckBox2Click();
        EXPECT_FALSE(w.CheckBox1->isChecked());
        w.SuivantBitBtnClick();
        EXPECT_EQ(w.Etape, 1);
        // The first box is the level the values come from, the second the level that receives
        // them; both are chosen by name, not by code.
        w.ComboBox2->setCurrentText(QStringLiteral("Cinquième"));
        w.ComboBox3->setCurrentText(QStringLiteral("Sixième"));
        w.SuivantBitBtnClick();
        EXPECT_EQ(w.Etape, 2);
        // The step names the receiving level, while the values shown below it are those of the
        // source: BEPC, "Oui", 16 and 25000 were set on 5E only.
        EXPECT_EQ(w.NiveauEdit->text(), QStringLiteral("Sixième"));
        EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("BEPC"));
        EXPECT_EQ(w.ComboBoxExamenReqPassage->currentText(), QStringLiteral("Oui"));
        EXPECT_EQ(w.AgeMaxJvValidateEdit->value(), 16);
        EXPECT_DOUBLE_EQ(w.MinVersementJvValidateEdit->value(), 25000);
        // One value is altered before the save to tell the two levels apart: 6E must end with 12,
        // while 5E keeps its 10.
        w.RetardMaxJvValidateEdit->setValue(12);
        DialogTest::Answer(mrYes);
        w.SuivantBitBtnClick();
        EXPECT_EQ(w.Etape, 2);  // stays for another save
        return int(mrCancel);
    });
    Session().Droits << QStringLiteral("PARAM_NIVEAU");
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("ParametresParNiveauMenuItem"), TMenuContext{}));
    ASSERT_TRUE(opened);
    // Every value equals that of 5E except retard_max, so the save took what the form showed and
    // not a fresh copy of the source row.
    EXPECT_EQ(Rows(QString::fromLatin1(kColonnes).arg(QStringLiteral("6E"))),
              QList<QVariantList>({{1, "1", 3, 12, 20, 2, 8, 5, 4, 16, 7.5, 10.0, 25000.0}}));
    EXPECT_EQ(Rows(QString::fromLatin1(kColonnes).arg(QStringLiteral("5E"))),
              QList<QVariantList>({{1, "1", 3, 10, 20, 2, 8, 5, 4, 16, 7.5, 10.0, 25000.0}}));
    // One row for the whole save, however many columns it wrote, and it names the level that
    // received the values.
    EXPECT_EQ(JournalTexts(), QStringList{"Modification des paramètres du niveau Sixième"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT operation FROM journal")).toString(), QStringLiteral("Modification"));
    // The save says which level received the values, where they came from, and its exam.
    EXPECT_EQ(DialogTest::Texts(), QStringList({"Confirmez-vous cette opération ?",
                                                "Les paramètres du niveau « Sixième » ont été enregistrés, repris du niveau « Cinquième » "
                                                "(examen : BEPC, réussite exigée pour le passage)."}));
}

TEST_F(LevelParametersTest, WithoutExamTheRequirementIsNoAndAnUnknownLevelSavesNothing)
{
    TParametresNiveau w;
    w.Preparer();
    // The other starting point: the level's own parameters, with no source level to choose.
    w.CheckBox1->setChecked(true);
    w.CheckBox1Click();
    w.SuivantBitBtnClick();
    w.ComboBox3->setCurrentText(QStringLiteral("Cinquième"));
    w.SuivantBitBtnClick();
    ASSERT_EQ(w.Etape, 2);
    w.ComboBox1->setCurrentIndex(0);  // "Aucun"
    // Without an exam there is nothing to require, so the handler locks the requirement box.
    w.ComboBox1Change();
    EXPECT_FALSE(w.ComboBoxExamenReqPassage->isEnabled());
    DialogTest::Answer(mrYes);
    EXPECT_EQ(Shown([&] { w.SuivantBitBtnClick(); }),
              QStringList({"Confirmez-vous cette opération ?", "Les paramètres du niveau « Cinquième » ont été enregistrés (examen : aucun)."}));
    // SetUp had given 5E exam 1 and the requirement '1'. Taking the exam away also resets the
    // requirement to '0'; -1 stands for the NULL exam.
    EXPECT_EQ(Rows(QStringLiteral("SELECT IFNULL(examen, -1), ex_req_pro FROM niveau WHERE code = '5E'")), QList<QVariantList>({{-1, "0"}}));
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);

    // A name typed that matches no level: zeros shown, nothing saved, and the user is told.
    w.PrecedentBitBtnClick();
    EXPECT_EQ(w.Etape, 1);
    w.ComboBox3->setCurrentText(QStringLiteral("Terminale"));
    w.SuivantBitBtnClick();
    // The level filled in before had 20 here, so the zero shows that its values do not linger
    // under an unknown name.
    EXPECT_EQ(w.AbsenceMaxJvValidateEdit->value(), 0);
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("Aucun"));
    // 30 is a value no level holds, so counting the rows that carry it shows whether anything was
    // written.
    w.AbsenceMaxJvValidateEdit->setValue(30);
    DialogTest::Answer(mrYes);
    // The question comes first: the name is refused only after the user has confirmed.
    EXPECT_EQ(Shown([&] { w.SuivantBitBtnClick(); }),
              QStringList({"Confirmez-vous cette opération ?", "Aucun niveau ne porte le nom « Terminale ». Rien n'a été enregistré."}));
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("absence_max = 30")), 0);

    // The routine itself refuses too (the level may vanish between the check and the save).
    EXPECT_FALSE(EnregistrerParametresNiveau(QStringLiteral("Terminale"), TParametresDuNiveau{}));
    // Called without the form, the routine wrote no journal row either; the one counted is from
    // the save of "Cinquième".
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    // The exams are chosen from their list: one not found was deleted or renamed since, and is named.
    EXPECT_EQ(RefusParametresNiveau(QStringLiteral("Sixième"), {QStringLiteral("CAP")}),
              QStringLiteral("L'examen « CAP » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré."));
}

TEST_F(LevelParametersTest, InAnArchivedYearOnlyTheArchiveRightAllowsSaving)
{
    Session().AnneeActive = false;
    for (const bool droit : {false, true}) {
        // The list of rights is replaced, not extended, so the archive right is the only thing
        // that differs between the two passes.
        Session().Droits = droit ? QStringList{QStringLiteral("MODIFIER_LES_ARCHIVES")} : QStringList{};
        TParametresNiveau w;
        w.Preparer();
        w.CheckBox1->setChecked(true);
        w.CheckBox1Click();
        w.SuivantBitBtnClick();
        // No level is picked between the two clicks: the one preselected in the second step is
        // enough to reach the last.
        w.SuivantBitBtnClick();
        EXPECT_EQ(w.Etape, 2);
        // On the last step the same button saves, so its state decides whether saving is possible.
        // Without the right the step is still reached and can be read.
        EXPECT_EQ(w.SuivantBitBtn->text(), QStringLiteral("&Enregistrer"));
        EXPECT_EQ(w.SuivantBitBtn->isEnabled(), droit);
    }
}
