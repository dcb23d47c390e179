// Class list and class settings.

#include "DbTest.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "SettingsForms.h"
#include "UnitListeDesClasses.h"
#include "StructureMenu.h"
#include "UnitParametrerLesClasses.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QClipboard>
#include <QTest>

class ClassListTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        MenuRegistry::Clear();
        RegisterShellSettingsForms();
        RegisterStructureForms();
        // The class list and the class settings it opens belong to "Paramétrer les classes".
        Session().Droits = {QStringLiteral("PARAM_CLASSE")};
        Exec(QStringLiteral(
            "INSERT INTO section(id, code, libelle, id_langue) VALUES (1, 'A-FR', 'Francophone', 1), (2, 'Z-VIDE', 'Sans niveau', 1);"
            "INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1), ('5E', 'Cinquième', 2, 1);"
            "INSERT INTO classe(code, lib, niv, min_coefficient, prof_titulaire, effectif) VALUES "
            "('6B', 'Sixième bilingue', '6E', NULL, NULL, 30), ('6A', 'sixième arts', '6E', 3.5, 'P01', 25), "
            "('6C', 'Sixième classique', '6E', NULL, NULL, 40), ('5A', 'Cinquième A', '5E', NULL, NULL, 10);"
            // The head teachers are on the staff (a save checks it); no name is recorded for them.
            "INSERT INTO personnel(mat) VALUES ('P01'), ('P02')"));
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_classe"));
        MenuRegistry::Clear();
        DbTest::TearDown();
    }
    static QStringList Codes(const TFormListeDesClasses& list)
    {
        QStringList out;
        for (int r = 0; r < list.dbgrid1->rowCount(); ++r) out << list.dbgrid1->item(r, 0)->text();
        return out;
    }
};

TEST_F(ClassListTest, ListsSearchesAndSortsTheClassesOfALevel)
{
    TFormListeDesClasses* seen = nullptr;
    QStringList codes, apresRecherche, parCode, desc, asc;
    DialogTest::OnForm(QStringLiteral("TFormListeDesClasses"), [&](QDialog* d) {
        auto& list = *static_cast<TFormListeDesClasses*>(d);
        seen = &list;
        EXPECT_EQ(list.ComboBoxSection->currentText(), QStringLiteral("Francophone"));
        EXPECT_EQ(list.ComboBoxNiveau->currentText(), QStringLiteral("Sixième"));
        codes = Codes(list);  // in code order at opening
        list.Edit1->setText(QStringLiteral("SIXIÈME B"));  // typed upper case, stored in any case
        apresRecherche = Codes(list);
        list.Edit1->setText(QStringLiteral("ARTS"));
        apresRecherche << Codes(list);
        list.SetItemIndex(1);  // search by code: clears the text
        EXPECT_TRUE(list.Edit1->text().isEmpty());
        list.Edit1->setText(QStringLiteral("C"));
        parCode = Codes(list);
        list.Edit1->clear();
        list.dbgrid1TitleClick(QStringLiteral("lib"));
        desc = Codes(list);
        list.dbgrid1TitleClick(QStringLiteral("lib"));
        asc = Codes(list);
        // A section without levels leaves the level list and the class list empty.
        list.ComboBoxSection->setCurrentIndex(1);
        EXPECT_EQ(list.ComboBoxNiveau->count(), 0);
        EXPECT_EQ(list.dbgrid1->rowCount(), 0);
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("ParamtrerLesClassesMenuItem"), TMenuContext{}));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(codes, QStringList({"6A", "6B", "6C"}));
    EXPECT_EQ(apresRecherche, QStringList({"6B", "6A"}));
    EXPECT_EQ(parCode, QStringList({"6C"}));
    EXPECT_EQ(desc, QStringList({"6C", "6B", "6A"}));
    EXPECT_EQ(asc, QStringList({"6A", "6B", "6C"}));
}

// "Modifier…" opens the settings of the selected class as a double-click on it does; with no class
// listed it waits.
TEST_F(ClassListTest, TheModifyButtonOpensTheSelectedClassLikeADoubleClick)
{
    TFormListeDesClasses list;
    list.Trich = QStringLiteral("nom");
    list.Trisens = QStringLiteral("ASC");
    list.Preparer();
    ASSERT_EQ(Codes(list), QStringList({"6A", "6B", "6C"}));
    auto* modifier = list.findChild<QPushButton*>(QStringLiteral("BitBtnModifier"));
    ASSERT_NE(modifier, nullptr);
    QStringList ouvertes;
    DialogTest::OnForm(QStringLiteral("TFormParametrerLesClasses"), [&](QDialog* d) {
        ouvertes << static_cast<TFormParametrerLesClasses*>(d)->CodeClasse;
        return int(mrCancel);
    });
    list.dbgrid1->selectRow(1);
    ASSERT_TRUE(modifier->isEnabled());
    modifier->click();
    list.dbgrid1DblClick(1);
    EXPECT_EQ(ouvertes, QStringList({"6B", "6B"}));
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    // A section without levels lists no class: nothing to modify.
    list.ComboBoxSection->setCurrentIndex(1);
    EXPECT_FALSE(modifier->isEnabled());
}

TEST_F(ClassListTest, ClassSettingsOpenWithTheClassValuesAndSaveWithAJournalRow)
{
    TFormListeDesClasses list;
    list.Trich = QStringLiteral("nom");
    list.Trisens = QStringLiteral("ASC");
    list.Preparer();
    ASSERT_EQ(Codes(list), QStringList({"6A", "6B", "6C"}));

    struct Ouverture { QString matricule, code, coefficient, enseignant; };
    QList<Ouverture> ouvertures;
    DialogTest::OnForm(QStringLiteral("TFormParametrerLesClasses"), [&](QDialog* d) {
        auto* f = static_cast<TFormParametrerLesClasses*>(d);
        ouvertures << Ouverture{f->MatriculeEnseignant, f->CodeClasse, f->JvValidateEditMinCoefficient->text(),
                                f->EditProfPrincipal->text()};
        // What the field shows when the form opens.
        const QString charge = f->JvValidateEditMinCoefficient->text();
        // Messages shown by keys typed (or a text pasted) over the field's text, then, when asked,
        // a click on "Valider" (the handler stays registered, so no Reset here).
        auto saisir = [f](const QString& touches, bool coller, bool valider) {
            const qsizetype avant = DialogTest::Texts().size();
            QLineEdit* champ = f->JvValidateEditMinCoefficient;
            champ->selectAll();
            if (coller) {
                QGuiApplication::clipboard()->setText(touches);
                QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
            } else if (touches.isEmpty()) {
                QTest::keyClick(champ, Qt::Key_Backspace);
            } else {
                QTest::keyClicks(champ, touches);
            }
            if (valider) f->BitBtn1Click();
            return DialogTest::Texts().mid(avant);
        };
        // The field is the coefficient from which a student is NOT ranked: its refusals say so, and a
        // text that is no number is told as such; a negative number, a third decimal or letters
        // pasted are refused as they come. Each time the field shows again what it showed, and
        // nothing is saved.
        const QString regle = QStringLiteral("Le nombre minimal de coefficients des matières dispensées pour être non classé");
        const QString champ = QStringLiteral("Nombre minimal de coef. disp. pour être non classé : ");
        const struct {
            const char* saisi;
            bool coller, valider;
            QString refus;
        } refus[] = {
            {"0", false, true, regle + " doit être supérieur à 0."},
            {",", false, true, "« , » n'est pas un nombre.\r\n" + regle + " s'écrit en chiffres (par exemple 5 ou 2,5) et doit être supérieur à 0."},
            {"", false, true, regle + " doit être renseigné : tapez un nombre supérieur à 0."},
            {"-", false, false, champ + "« - » est refusé : la valeur ne peut pas être négative (entre 0 et 9999)."},
            {"2,555", false, false, champ + "« 2,555 » est refusé : la valeur s'écrit avec 2 décimale(s) au plus."},
            {"99999", false, false, champ + "« 99999 » est refusé : la valeur doit être comprise entre 0 et 9999."},
            {"abc", true, false, champ + "« abc » n'est pas un nombre : tapez un nombre entre 0 et 9999."},
        };
        for (const auto& r : refus) {
            SCOPED_TRACE(r.saisi);
            EXPECT_EQ(saisir(QString::fromUtf8(r.saisi), r.coller, r.valider), QStringList{r.refus});
            EXPECT_EQ(f->JvValidateEditMinCoefficient->text(), charge);
            EXPECT_NE(f->result(), int(QDialog::Accepted));
        }
        // A letter typed is refused in words, naming the text it would give the field.
        EXPECT_EQ(saisir(QStringLiteral("a"), false, false),
                  QStringList{champ + "« a » n'est pas un nombre : tapez un nombre entre 0 et 9999."});
        EXPECT_EQ(f->JvValidateEditMinCoefficient->text(), charge);
        EXPECT_EQ(f->JvValidateEditMinCoefficient->toolTip(),
                  QStringLiteral("Total des coefficients des matières dispensées à partir duquel l'élève n'est pas classé"));
        // The save says what it stored and closes the form.
        EXPECT_EQ(saisir(QStringLiteral("2,5"), false, true),
                  QStringList{MessageParametresClasseEnregistres(f->CodeClasse, 2.5, f->EditProfPrincipal->text())});
        EXPECT_EQ(f->result(), int(QDialog::Accepted));
        return int(mrCancel);
    });
    list.dbgrid1DblClick(0);  // 6A: head teacher P01, coefficient 3.5
    list.dbgrid1DblClick(1);  // 6B: none, no coefficient
    ASSERT_EQ(ouvertures.size(), 2);
    EXPECT_EQ(ouvertures[0].matricule, QStringLiteral("P01"));
    EXPECT_EQ(ouvertures[0].code, QStringLiteral("6A"));
    EXPECT_EQ(ouvertures[0].coefficient, QLocale().toString(3.5));
    EXPECT_EQ(ouvertures[0].enseignant, QStringLiteral("P01"));  // no name recorded for P01
    EXPECT_TRUE(ouvertures[1].enseignant.isEmpty());
    EXPECT_TRUE(ouvertures[1].matricule.isEmpty());
    EXPECT_EQ(ouvertures[1].coefficient, QStringLiteral("5"));

    // The head teacher is kept; the coefficient is stored as a real; each save is journalled.
    EXPECT_EQ(Rows(QStringLiteral("SELECT code, min_coefficient, IFNULL(prof_titulaire, '-') FROM classe WHERE code IN ('6A', '6B') ORDER BY code")),
              QList<QVariantList>({{QStringLiteral("6A"), 2.5, QStringLiteral("P01")}, {QStringLiteral("6B"), 2.5, QStringLiteral("-")}}));
    const auto journal = Rows(QStringLiteral("SELECT libelle, operation, domaine, utilisateur FROM journal ORDER BY numero"));
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0].value(0).toString(),
              QStringLiteral("Modification des paramètres de la classe 6A\r\nProf Titulaire : P01\r\n"
                             "Nombre minimal de coefficient pour etre non classe : 2,5"));
    EXPECT_EQ(journal[0].value(1).toString(), QStringLiteral("Modification"));
    EXPECT_EQ(journal[0].value(2).toString(), QStringLiteral("Gestion des elements de base"));
    EXPECT_EQ(journal[0].value(3).toString(), QStringLiteral("admin"));
    // The list was reloaded after each closing.
    EXPECT_EQ(Codes(list), QStringList({"6A", "6B", "6C"}));
}

TEST_F(ClassListTest, AFailedSaveLeavesTheClassAndTheJournalUnchanged)
{
    Exec(QStringLiteral("CREATE TRIGGER refus_classe BEFORE UPDATE ON classe FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'classe verrouillée'"));
    TFormParametrerLesClasses f;
    f.CodeClasse = QStringLiteral("6B");
    f.MatriculeEnseignant = QStringLiteral("P02");
    f.JvValidateEditMinCoefficient->setText(QStringLiteral("4"));
    f.BitBtn1Click();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT prof_titulaire FROM classe WHERE code = '6B'")).isNull());
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(ClassListTest, DoubleClickOnAnEmptyListWarns)
{
    TFormListeDesClasses list;
    list.Preparer();
    list.ComboBoxSection->setCurrentIndex(1);
    list.dbgrid1DblClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Aucun enseignant sélectionné.")});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}
