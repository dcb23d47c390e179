// Classes: adding and changing a class, the series a level offers, deleting an empty class with
// the rows that depend on it, and the quick level dialog of the class editor.

#include "StructureClassesFixture.h"
#include "DernierMessage.h"

#include "ControleSaisie.h"
#include "QuestionFermeture.h"
#include "UnitCreateNewNiveau.h"
#include "UnitManageClasse.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class ClassEditorTest : public StructureClassesTest {
protected:
    void SetUp() override
    {
        StructureClassesTest::SetUp();
        Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (1, 'BEPC');"
                            "INSERT INTO series(num, nom) VALUES (1, 'Générale'), (2, 'Technique'), (3, 'Scientifique');"
                            "INSERT INTO examens_series(num_examen, num_serie) VALUES (1, 2), (1, 3);"
                            "UPDATE niveau SET examen = 1 WHERE code = '5E'"));
    }
    static void Choisir(QComboBox* c, const QString& texte) { c->setCurrentIndex(c->findText(texte)); }
};

TEST_F(ClassEditorTest, AClassIsAddedTrimmedAndDuplicatesAreRefused)
{
    bool opened = false;
    DialogTest::OnForm(QStringLiteral("TFormManageClasse"), [&](QDialog* d) {
        auto& f = *static_cast<TFormManageClasse*>(d);
        opened = true;
        f.BitBtn3Click();
        EXPECT_TRUE(f.PanneauVisible());
        f.EditCode->setText(QStringLiteral(" 6A "));
        f.EditLibelle->setText(QStringLiteral(" Sixième A "));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Veuillez indiquer la langue."});
        Choisir(f.ComboBoxLangue, QStringLiteral("Français"));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Veuillez sélectionner le niveau de la classe."});
        // A level with an exam offers the series of that exam; one without offers every series.
        Choisir(f.ComboBoxNiveau, QStringLiteral("Cinquième"));
        f.ComboBoxNiveauChange();
        EXPECT_EQ(f.LabelExamen->text(), QStringLiteral("BEPC"));
        EXPECT_EQ(Items(f.ComboBoxSerie), QStringList({"Scientifique", "Technique"}));
        Choisir(f.ComboBoxNiveau, QStringLiteral("Sixième"));
        f.ComboBoxNiveauChange();
        EXPECT_EQ(f.LabelExamen->text(), QStringLiteral("(Aucun)"));
        EXPECT_EQ(Items(f.ComboBoxSerie), QStringList({"Générale", "Scientifique", "Technique"}));
        EXPECT_EQ(f.ComboBoxSerie->currentIndex(), -1);
        // The class saved is named in one box, with its level, language and series.
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
                  QStringList{"La classe « 6A » (Sixième A) a été enregistrée : niveau « Sixième », langue Français, série : aucune."});
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
        EXPECT_TRUE(f.EditCode->text().isEmpty());
        // The form leaves the entry of a new class, the class saved chosen in its list: what is
        // typed next starts no class unseen. "Nouvelle" starts the next.
        EXPECT_FALSE(f.PanneauVisible());
        EXPECT_TRUE(f.DBGrid1->isEnabled());
        EXPECT_EQ(f.DBGrid1->item(f.DBGrid1->currentRow(), 0)->text(), QStringLiteral("6A"));
        f.BitBtn3Click();
        Choisir(f.ComboBoxLangue, QStringLiteral("Français"));
        Choisir(f.ComboBoxNiveau, QStringLiteral("Sixième"));
        f.ComboBoxNiveauChange();
        f.EditCode->setText(QStringLiteral("6B"));
        f.EditLibelle->setText(QStringLiteral("sixièmea"));
        // The refusal names the class that holds the label or the code.
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Il existe une classe portant ce Nom ou ce Code : « 6A » (Sixième A)."});
        f.EditCode->setText(QStringLiteral("6a"));
        f.EditLibelle->setText(QStringLiteral("Sixième B"));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Il existe une classe portant ce Nom ou ce Code : « 6A » (Sixième A)."});
        Choisir(f.ComboBoxSerie, QStringLiteral("Technique"));
        f.EditCode->setText(QStringLiteral("6B"));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
                  QStringList{"La classe « 6B » (Sixième B) a été enregistrée : niveau « Sixième », langue Français, série : « Technique »."});
        f.BitBtn8Click();
        EXPECT_EQ(Column(f.DBGrid1), QStringList({"6A", "6B"}));
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierClasseMenuItem"), TMenuContext{}));
    ASSERT_TRUE(opened);
    EXPECT_EQ(Rows(QStringLiteral("SELECT code, lib, niv, id_langue, IFNULL(serie, 0) FROM classe ORDER BY code")),
              QList<QVariantList>({{"6A", "Sixième A", "6E", 1, 0}, {"6B", "Sixième B", "6E", 1, 2}}));
    EXPECT_EQ(JournalTexts(), QStringList({"Ajout de la classe  6A ", "Ajout de la classe 6B"}));
}

// A code with a blank or a character a file name or a list cannot hold is refused, and so is a
// label longer than its column: the message names the field and its limit, nothing is saved.
TEST_F(ClassEditorTest, ACodeWithABlankOrALabelTooLongIsRefusedWithItsLimit)
{
    DialogTest::OnForm(QStringLiteral("TFormManageClasse"), [&](QDialog* d) {
        auto& f = *static_cast<TFormManageClasse*>(d);
        f.BitBtn3Click();
        Choisir(f.ComboBoxLangue, QStringLiteral("Français"));
        Choisir(f.ComboBoxNiveau, QStringLiteral("Sixième"));
        f.ComboBoxNiveauChange();
        f.EditLibelle->setText(QStringLiteral("Sixième B"));
        for (const char* code : {"6 B", "6/B", "6B;6C", "6B,", "6\\B", "6B\"*"}) {
            f.EditCode->setText(QString::fromUtf8(code));
            EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
                      QStringList{QStringLiteral("Le code de la classe « %1 » n'est pas accepté : un code ne peut contenir ni "
                                                 "espace ni aucun des caractères \\ / : * ? \" < > | , ; ' ` %.")
                                      .arg(QString::fromUtf8(code))})
                << code;
        }
        // A text set whole into the field stays whole (keys past the limit are refused): the save
        // names the limit, it cuts nothing.
        f.EditCode->setText(QStringLiteral("6B"));
        f.EditLibelle->setText(QString(300, QLatin1Char('x')));
        EXPECT_EQ(f.EditLibelle->text().size(), 300);
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
                  QStringList{"Le libellé de la classe ne peut dépasser 40 caractères ; 300 ont été saisis. Raccourcissez le "
                              "texte : rien n'a été enregistré."});
        f.EditCode->setText(QString(16, QLatin1Char('C')));
        f.EditLibelle->setText(QString(40, QLatin1Char('x')));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
                  QStringList{"Le code de la classe ne peut dépasser 15 caractères ; 16 ont été saisis. Raccourcissez le "
                              "texte : rien n'a été enregistré."});
        f.EditCode->setText(QStringLiteral("6B-1_é."));
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
                  QStringList{QStringLiteral("La classe « 6B-1_é. » (%1) a été enregistrée : niveau « Sixième », langue Français, série : aucune.")
                                  .arg(QString(40, QLatin1Char('x')))});
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierClasseMenuItem"), TMenuContext{}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT code, CHAR_LENGTH(lib) FROM classe")), QList<QVariantList>({{"6B-1_é.", 40}}));
}

// The same check, shared by the other forms of the structure, reads each limit from its column.
TEST_F(ClassEditorTest, TheSharedCheckOfTypedFieldsReadsTheLimitsOfTheColumns)
{
    EXPECT_EQ(LongueurColonne(QStringLiteral("classe"), QStringLiteral("code")), 15);
    EXPECT_EQ(LongueurColonne(QStringLiteral("Niveau"), QStringLiteral("NOM")), 40);
    EXPECT_EQ(LongueurColonne(QStringLiteral("classe"), QStringLiteral("min_coefficient")), 0);  // not a text
    EXPECT_EQ(LongueurColonne(QStringLiteral("classe"), QStringLiteral("absente")), 0);
    EXPECT_EQ(RefusCode(QStringLiteral("Le code"), QStringLiteral("ÉCO-1")), QString());
    EXPECT_FALSE(RefusCode(QStringLiteral("Le code"), QStringLiteral("A\tB")).isEmpty());
    EXPECT_EQ(RefusLongueur(QStringLiteral("Le nom"), QStringLiteral("abc"), 3), QString());
    EXPECT_EQ(RefusLongueur(QStringLiteral("Le nom"), QStringLiteral("abcd"), 0), QString());
    // Codes first, then lengths, each field in its order.
    EXPECT_TRUE(RefusSaisie({{QStringLiteral("Le nom du niveau"), QString(41, QLatin1Char('n')), QStringLiteral("niveau"), QStringLiteral("nom")},
                             {QStringLiteral("Le code du niveau"), QStringLiteral("5 E"), QStringLiteral("niveau"), QStringLiteral("code"), true}})
                    .startsWith(QStringLiteral("Le code du niveau « 5 E »")));
    EXPECT_TRUE(RefusSaisie({{QStringLiteral("Le nom du niveau"), QString(41, QLatin1Char('n')), QStringLiteral("niveau"), QStringLiteral("nom")},
                             {QStringLiteral("Le code du niveau"), QStringLiteral("5E"), QStringLiteral("niveau"), QStringLiteral("code"), true}})
                    .startsWith(QStringLiteral("Le nom du niveau ne peut dépasser 40 caractères ; 41")));
}

TEST_F(ClassEditorTest, AModifiedClassKeepsItsLabelOrTakesAFreeOne)
{
    AddClass(QStringLiteral("6A"));
    AddClass(QStringLiteral("6B"));
    TFormManageClasse f;
    f.Preparer();
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6A", "6B"}));
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6A")));
    f.BitBtn4Click();
    EXPECT_TRUE(f.EditCode->isReadOnly());
    EXPECT_EQ(f.ComboBoxLangue->currentText(), QStringLiteral("Français"));
    EXPECT_EQ(f.ComboBoxNiveau->currentText(), QStringLiteral("Sixième"));
    // Unchanged label: accepted, and the box says what the class now holds.
    EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
              QStringList{"La classe « 6A » a été modifiée : libellé « Classe 6A », niveau « Sixième », langue Français, série : aucune."});
    EXPECT_FALSE(f.PanneauVisible());
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6A")));
    f.BitBtn4Click();
    f.EditLibelle->setText(QStringLiteral("classe 6b"));
    EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Il existe une classe portant ce nom : « 6B » (Classe 6B)."});
    f.EditLibelle->setText(QStringLiteral("Sixième Arts"));
    Choisir(f.ComboBoxNiveau, QStringLiteral("Cinquième"));
    f.ComboBoxNiveauChange();
    Choisir(f.ComboBoxSerie, QStringLiteral("Scientifique"));
    EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
              QStringList{"La classe « 6A » a été modifiée : libellé « Sixième Arts », niveau « Cinquième », langue Français, "
                          "série : « Scientifique »."});
    EXPECT_EQ(Rows(QStringLiteral("SELECT lib, niv, serie FROM classe WHERE code = '6A'")),
              QList<QVariantList>({{"Sixième Arts", "5E", 3}}));
    EXPECT_EQ(JournalTexts(), QStringList({"Modification de la classe 6A", "Modification de la classe 6A"}));

    // Search by label, by code and by level.
    f.SetItemIndex(1);
    f.Edit1->setText(QStringLiteral("sixième"));
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6A"}));
    f.SetItemIndex(0);
    f.Edit1->setText(QStringLiteral("6b"));
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6B"}));
    f.SetItemIndex(2);  // the first level, Sixième
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6B"}));
}

TEST_F(ClassEditorTest, DeletingAnEmptyClassRemovesItsDependentRowsInOneTransaction)
{
    AddClass(QStringLiteral("6A"));
    AddClass(QStringLiteral("6B"));
    AddStudent(QStringLiteral("E1"), QStringLiteral("6B"));
    for (const char* c : {"6A", "6B"}) {
        const QString code = QLatin1String(c);
        AddClassSubject(code, QStringLiteral("MATH"), QStringLiteral("26A01"), 4);
        Exec(QStringLiteral("INSERT INTO classe_lecon(code_classe, matricule_enseignant) VALUES ('%1', '26A01')").arg(code));
        Exec(QStringLiteral("INSERT INTO generation_matricule(`level`, code_entite, prefixe) VALUES ('3', '%1', 'X')").arg(code));
    }
    // A format of another scope that carries the same code stays.
    Exec(QStringLiteral("INSERT INTO generation_matricule(`level`, code_entite, prefixe) VALUES ('2', '6A', 'N')"));
    auto rowsOf = [this](const QString& code) {
        return QList<int>{Count(QStringLiteral("classe"), QStringLiteral("code = '%1'").arg(code)),
                          Count(QStringLiteral("classe_lecon"), QStringLiteral("code_classe = '%1'").arg(code)),
                          Count(QStringLiteral("classe_matiere"), QStringLiteral("classe = '%1'").arg(code)),
                          Count(QStringLiteral("config_nb_devoir_seq"), QStringLiteral("classe = '%1'").arg(code)),
                          Count(QStringLiteral("generation_matricule"), QStringLiteral("code_entite = '%1'").arg(code))};
    };

    TFormManageClasse f;
    f.Preparer();
    // A class with a student cannot be deleted.
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6B")));
    EXPECT_EQ(Shown([&] { f.BitBtn5Click(); }),
              QStringList{"Impossible d'effectuer cette opération\r\nDes élèves sont inscrits dans cette classe."});
    EXPECT_EQ(rowsOf(QStringLiteral("6B")), QList<int>({1, 1, 1, 6, 1}));

    // A failure at the last step leaves every row in place, and no journal row.
    Exec(QStringLiteral("CREATE TRIGGER refus_generation BEFORE DELETE ON generation_matricule FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'format verrouillé'"));
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6A")));
    DialogTest::Answer(mrYes);
    const QStringList erreur = Shown([&] { f.BitBtn5Click(); });
    ASSERT_EQ(erreur.size(), 2);
    EXPECT_EQ(DialogTest::Defaut(erreur[0]), mrNo);
    EXPECT_TRUE(erreur[1].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    EXPECT_EQ(rowsOf(QStringLiteral("6A")), QList<int>({1, 1, 1, 6, 2}));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    Exec(QStringLiteral("DROP TRIGGER refus_generation"));
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6A")));
    DialogTest::Answer(mrYes);
    // The deletion names the class and how many subjects went with it.
    EXPECT_EQ(Shown([&] { f.BitBtn5Click(); }).value(1),
              QStringLiteral("La classe « 6A » (Classe 6A) a été supprimée, avec 1 matière(s) de son bulletin et leur paramétrage des devoirs."));
    EXPECT_EQ(rowsOf(QStringLiteral("6A")), QList<int>({0, 0, 0, 0, 1}));
    EXPECT_EQ(Count(QStringLiteral("generation_matricule"), QStringLiteral("`level` = '2' AND code_entite = '6A'")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("6B")), QList<int>({1, 1, 1, 6, 1}));
    EXPECT_EQ(JournalTexts(), QStringList{"Suppression de la classe 6A"});
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6B"}));
}

TEST_F(ClassEditorTest, TheQuickLevelDialogNumbersTheLevelInItsOwnSection)
{
    TFormManageClasse f;
    f.Preparer();
    f.BitBtn3Click();
    QStringList precedents;
    DialogTest::OnForm(QStringLiteral("TFormCreateNewNiveau"), [&](QDialog* d) {
        auto& q = *static_cast<TFormCreateNewNiveau*>(d);
        precedents << q.EditNiveauPrecedent->text();
        q.EditCode->setText(QStringLiteral("F1"));
        q.EditNom->setText(QStringLiteral("Form One"));
        EXPECT_EQ(Shown([&] { q.BitBtn1Click(); }), QStringList{"Veuillez sélectionner une section"});
        Choisir(q.ComboBoxSection, QStringLiteral("Anglophone"));
        q.ComboBoxSectionChange();
        precedents << q.EditNiveauPrecedent->text();
        q.EditNom->setText(QStringLiteral("CINQUIèME"));
        EXPECT_EQ(Shown([&] { q.BitBtn1Click(); }), QStringList{"Il existe un niveau portant ce Nom ou ce Code : « 5E » (Cinquième)."});
        q.EditNom->setText(QStringLiteral("Form One"));
        q.show();
        // The level saved is named in one box, over the dialog before it closes.
        EXPECT_EQ(Shown([&] { q.BitBtn1Click(); }),
                  QStringList{"Le niveau « F1 » (Form One) a été enregistré dans la section « Anglophone », au rang 1."});
        EXPECT_EQ(DernierMessage().owner.data(), &q);
        EXPECT_FALSE(q.isVisible());
        return q.result();
    });
    f.BitBtn7Click();
    EXPECT_EQ(precedents, QStringList({"Aucun", "Aucun"}));
    // Order 1 of the English section, not 3 after every level of the school; journalled.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ordre, id_section FROM niveau WHERE code = 'F1'")), QList<QVariantList>({{1, 2}}));
    EXPECT_EQ(JournalTexts(), QStringList{"Ajout du niveau d'étude: F1--Form One-- Ordre : 1"});
    // Offered at once in both level lists of the class editor.
    EXPECT_EQ(Items(f.ComboBoxNiveau), QStringList({"Sixième", "Cinquième", "Form One"}));
    EXPECT_EQ(Items(f.ComboBoxNiveauRecherche), QStringList({"Sixième", "Cinquième", "Form One"}));

    // A class of the new level can be saved at once.
    Choisir(f.ComboBoxNiveau, QStringLiteral("Form One"));
    f.ComboBoxNiveauChange();
    Choisir(f.ComboBoxLangue, QStringLiteral("English"));
    f.EditCode->setText(QStringLiteral("F1A"));
    f.EditLibelle->setText(QStringLiteral("Form One A"));
    f.BitBtn1Click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT niv FROM classe WHERE code = 'F1A'")).toString(), QStringLiteral("F1"));
}

// After a change the list chooses the class saved, the search giving way when it hides it: the
// next "Modifier" opens that class, never the first of the list.
TEST_F(ClassEditorTest, AfterAChangeTheListChoosesTheClassSaved)
{
    AddClass(QStringLiteral("6A"));
    AddClass(QStringLiteral("6B"));
    TFormManageClasse f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6B")));
    f.BitBtn4Click();
    f.EditLibelle->setText(QStringLiteral("Sixième bilingue"));
    f.BitBtn1Click();
    EXPECT_EQ(Column(f.DBGrid1), QStringList({"6A", "6B"}));
    EXPECT_EQ(f.DBGrid1->item(f.DBGrid1->currentRow(), 0)->text(), QStringLiteral("6B"));
    f.BitBtn4Click();
    EXPECT_EQ(f.EditCode->text(), QStringLiteral("6B"));
    EXPECT_EQ(f.EditLibelle->text(), QStringLiteral("Sixième bilingue"));
    f.BitBtn8Click();

    // Renamed past the label searched, the class is shown again by a search that no longer hides it.
    f.Edit1->setText(QStringLiteral("Classe"));
    ASSERT_EQ(Column(f.DBGrid1), QStringList{"6A"});
    f.BitBtn4Click();
    f.EditLibelle->setText(QStringLiteral("Sixième arts"));
    f.BitBtn1Click();
    EXPECT_EQ(f.Edit1->text(), QString());
    EXPECT_EQ(f.DBGrid1->item(f.DBGrid1->currentRow(), 0)->text(), QStringLiteral("6A"));
    // By level, moved to another one: the list shows the classes of its new level.
    f.SetItemIndex(2);  // Sixième
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6B")));
    f.BitBtn4Click();
    Choisir(f.ComboBoxNiveau, QStringLiteral("Cinquième"));
    f.ComboBoxNiveauChange();
    f.BitBtn1Click();
    EXPECT_EQ(f.ComboBoxNiveauRecherche->currentText(), QStringLiteral("Cinquième"));
    EXPECT_EQ(Column(f.DBGrid1), QStringList{"6B"});
    EXPECT_EQ(f.DBGrid1->currentRow(), 0);
    EXPECT_EQ(JournalTexts(), QStringList({"Modification de la classe 6B", "Modification de la classe 6A", "Modification de la classe 6B"}));
}

TEST_F(ClassEditorTest, WithoutTheRightTheClassListIsReadOnly)
{
    Session().Droits = {QStringLiteral("GESTION_NIVEAUX")};
    TFormManageClasse f;
    f.Preparer();
    for (QPushButton* b : {f.BitBtn3, f.BitBtn4, f.BitBtn5}) EXPECT_FALSE(b->isEnabled());
}
