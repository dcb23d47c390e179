// Subjects, departments and rooms: the list-with-panel editors driven offscreen.

#include "ControleSaisie.h"
#include "DernierMessage.h"
#include "DbTest.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "StructureMenu.h"
#include "UniteCDepartement.h"
#include "UniteSalle.h"
#include "departementU.h"
#include "enregdeptU.h"
#include "enregpersU.h"
#include "listpersU.h"
#include "matiereU.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>

namespace {
QStringList Colonne(QTableWidget* grille, int c)
{
    QStringList r;
    for (int i = 0; i < grille->rowCount(); ++i) r << grille->item(i, c)->text();
    return r;
}
} // namespace

class ReferenceListFixture : public DbTest {
protected:
    void TearDown() override
    {
        for (const char* t : {"refus_matiere", "refus_departement", "refus_salle"})
            Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t)));
        DbTest::TearDown();
    }
    // The last message shown, and the count of messages.
    static QString Dernier() { return DialogTest::Texts().isEmpty() ? QString() : DialogTest::Texts().last(); }
};

using SubjectListTest = ReferenceListFixture;
using DepartmentListTest = ReferenceListFixture;
using RoomListTest = ReferenceListFixture;

TEST_F(SubjectListTest, AddsChangesAndDeletesWithTheDuplicateRuleAndJournal)
{
    Session().Droits = QStringList{QStringLiteral("GESTION_MATIERES_LECONS")};
    TMatiere form;
    form.Preparer();
    EXPECT_TRUE(form.BitBtn3->isEnabled());

    // With an empty list, the two row actions warn differently.
    form.BitBtn4Click();
    form.BitBtn5Click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{QStringLiteral("Aucune ligne sélectionnée."),
                                                QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide.")}));
    DialogTest::Reset();

    form.BitBtn3Click();
    EXPECT_FALSE(form.Panel1->isHidden());
    EXPECT_FALSE(form.DBGrid1->isEnabled());
    form.Edit2->setText(QStringLiteral("math"));  // typed in upper case
    form.Edit3->setText(QStringLiteral("Mathématiques"));
    form.BitBtn1Click();
    // The subject saved is named in one box.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La matière « MATH » (Mathématiques) a été enregistrée.")});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT lib FROM matiere WHERE code = 'MATH'")).toString(), QStringLiteral("Mathématiques"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', utilisateur, operation, domaine, libelle) FROM journal")).toString(),
              QStringLiteral("admin|Ajout|Gestion des elements de base|Ajout de la matière: MATH--Mathématiques"));
    // The panel stays open, emptied, for the next subject.
    EXPECT_FALSE(form.Panel1->isHidden());
    EXPECT_TRUE(form.Edit2->text().isEmpty());

    const struct {
        const char* code;
        const char* lib;
        bool refus;
    } cas[] = {
        {"math", "Autre", true},             // case ignored in codes
        {"MA TH", "Autre", true},            // a code holds no blank
        {"PHY", "mathé matiques", true},     // spaces and case of A-Z ignored in labels
        {"PHY", "Physique", false},
        {"CHI", "  ", false},                // blanks only are not empty
        {"", "Histoire", false},             // refused as empty
    };
    for (const auto& c : cas) {
        DialogTest::Reset();
        form.Edit2->setText(QString::fromUtf8(c.code));
        form.Edit3->setText(QString::fromUtf8(c.lib));
        form.BitBtn1Click();
        if (!*c.code)
            EXPECT_EQ(Dernier(), QStringLiteral("Veuillez saisir le code de la matière"));
        else if (QString::fromUtf8(c.code).contains(QLatin1Char(' ')))
            EXPECT_EQ(Dernier(), RefusCode(QStringLiteral("Le code de la matière"), QString::fromUtf8(c.code)));
        else if (c.refus)
            EXPECT_EQ(Dernier(), QStringLiteral("Il existe une matière avec ce code ou ce libellé.")) << c.code;
        else
            EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La matière « %1 » (%2) a été enregistrée.")
                                                           .arg(QString::fromUtf8(c.code), QString::fromUtf8(c.lib))});
    }
    EXPECT_EQ(Count(QStringLiteral("matiere")), 3);
    EXPECT_EQ(Count(QStringLiteral("journal")), 3);

    // Closing the panel; the list is sorted by label, then by code on a click on its title.
    form.BitBtn7Click();
    EXPECT_TRUE(form.Panel1->isHidden());
    EXPECT_EQ(Colonne(form.DBGrid1, 0), (QStringList{"CHI", "MATH", "PHY"}));
    form.DBGrid1TitleClick(QStringLiteral("code"));
    EXPECT_EQ(form.Trisens, QStringLiteral("desc"));
    EXPECT_EQ(Colonne(form.DBGrid1, 0), (QStringList{"PHY", "MATH", "CHI"}));

    // Changing PHY: its own label may stay, another subject's label is refused.
    form.DBGrid1->setCurrentCell(0, 0);
    DialogTest::Reset();
    form.BitBtn4Click();
    EXPECT_EQ(form.Code, QStringLiteral("PHY"));
    EXPECT_TRUE(form.Edit2->isReadOnly());
    form.Edit3->setText(QStringLiteral("MATHEMATIQUES"));  // not the same once accents count
    form.Edit3->setText(QStringLiteral("mathématiques "));
    form.BitBtn1Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Il existe une matière avec ce libellé."));
    form.BitBtn2Click();  // cancel puts the values of the start back
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("Physique"));
    DialogTest::Reset();
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La matière « PHY » a été modifiée : intitulé « Physique ».")});
    EXPECT_TRUE(form.Panel1->isHidden());  // a successful change closes the panel
    EXPECT_EQ(Count(QStringLiteral("journal"), QStringLiteral("libelle = 'Modification de la matière: PHY--Physique'")), 1);

    // A subject taught in a class cannot be deleted; another one can, after a yes.
    Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere) VALUES('6A', 'MATH')"));
    form.DBGrid1->setCurrentCell(1, 0);
    DialogTest::Reset();
    form.BitBtn5Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Impossible d'effectuer cette opération.\r\nCette matière est enseignée dans des classes : 6A."));
    form.DBGrid1->setCurrentCell(0, 0);
    DialogTest::Reset();
    DialogTest::Answer(mrNo);
    form.BitBtn5Click();
    EXPECT_EQ(Count(QStringLiteral("matiere")), 3);
    DialogTest::Answer(mrYes);
    form.BitBtn5Click();
    EXPECT_EQ(Count(QStringLiteral("matiere"), QStringLiteral("code = 'PHY'")), 0);
    EXPECT_EQ(Dernier(), QStringLiteral("La matière « PHY » (Physique) a été supprimée."));
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Count(QStringLiteral("journal"), QStringLiteral("operation = 'Suppression' AND libelle = 'Suppression de la matière: PHY'")), 1);
    EXPECT_EQ(Colonne(form.DBGrid1, 0), (QStringList{"MATH", "CHI"}));
}

TEST_F(SubjectListTest, SearchRightsAndAFailedWriteLeavesNothing)
{
    Exec(QStringLiteral("INSERT INTO matiere VALUES('ANG', 'Anglais'), ('ALL', 'Allemand'), ('X%', 'Cent pour cent')"));
    Session().Droits.clear();
    TMatiere form;
    form.Preparer();
    for (QPushButton* b : {form.BitBtn3, form.BitBtn4, form.BitBtn5}) EXPECT_FALSE(b->isEnabled());
    form.Edit1->setText(QStringLiteral("a"));  // label prefix, upper-cased as typed
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("A"));
    EXPECT_EQ(Colonne(form.DBGrid1, 0), (QStringList{"ALL", "ANG"}));
    form.RadioGroup1Click(1);  // by code: clears the search
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    form.Edit1->setText(QStringLiteral("X%"));  // "%" matched as such
    EXPECT_EQ(Colonne(form.DBGrid1, 0), QStringList{"X%"});
    form.Edit1->setText(QStringLiteral("%"));
    EXPECT_EQ(form.DBGrid1->rowCount(), 0);

    Exec(QStringLiteral("CREATE TRIGGER refus_matiere BEFORE INSERT ON matiere FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'insertion refusée'"));
    EXPECT_FALSE(AjouterMatiere({QStringLiteral("GEO"), QStringLiteral("Géographie")}));
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(Dernier().startsWith(MessageOperationAnnulee));
    EXPECT_TRUE(Dernier().contains(QStringLiteral("insertion refusée")));
    EXPECT_EQ(Count(QStringLiteral("matiere"), QStringLiteral("code = 'GEO'")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);  // the journal row went with the rollback

    // A check that cannot read stops the delete with the error and deletes nothing.
    form.Edit1->clear();
    Exec(QStringLiteral("DROP TABLE classe_matiere"));
    DialogTest::Reset();
    form.BitBtn5Click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(Dernier().contains(QStringLiteral("classe_matiere"))) << Dernier().toStdString();
    EXPECT_EQ(Count(QStringLiteral("matiere")), 3);
}

TEST_F(DepartmentListTest, AddsChangesDeletesWithoutJournal)
{
    Session().Droits = QStringList{QStringLiteral("GESTION_PERSONNEL")};
    // A staff member, not yet in a department.
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('09A01', 'ATEBA', 'Paul'); INSERT INTO personnel(mat) VALUES('09A01')"));
    // The teacher list, opened in its leader mode, hands back the staff member picked there.
    DialogTest::OnForm(QStringLiteral("TListeEnseignantsForm"), [](QDialog* d) {
        auto* liste = static_cast<TListeEnseignantsForm*>(d);
        EXPECT_EQ(liste->N, 6);
        liste->MatriculeChoisi = QStringLiteral("09A01");
        liste->TexteChoisi = QStringLiteral("09A01 -- ATEBA Paul");
        return int(mrOk);
    });
    TFormDepartement form;
    form.Preparer();
    form.BitBtn3Click();
    form.Edit2->setText(QStringLiteral("  Sciences  "));
    form.BitBtn9Click();
    form.BitBtn1Click();
    // The department saved is named in one box, with its leader.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le département « Sciences » a été enregistré (animateur pédagogique : "
                                                              "09A01 -- ATEBA Paul).")});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(nom, '|', animateur_pedagogique) FROM departement")).toString(),
              QStringLiteral("Sciences|09A01"));
    // The panel stays in add mode and keeps the leader for the next department.
    EXPECT_EQ(form.MatriculeEnseignant, QStringLiteral("09A01"));
    for (const char* doublon : {"sci ences", "SCIENCES"}) {
        DialogTest::Reset();
        form.Edit2->setText(QString::fromLatin1(doublon));
        form.BitBtn1Click();
        EXPECT_EQ(Dernier(), QStringLiteral("Il existe un département portant ce nom.")) << doublon;
    }
    DialogTest::Reset();
    form.Edit2->setText(QStringLiteral("Lettres"));
    form.MatriculeEnseignant.clear();
    form.BitBtn1Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Le département « Lettres » a été enregistré (animateur pédagogique : aucun)."));
    form.BitBtn2Click();
    EXPECT_EQ(Colonne(form.DBGrid1, 0), (QStringList{"Lettres", "Sciences"}));

    // Changing Sciences: its own name may stay; the leader is shown as "matricule -- nom pnom".
    form.DBGrid1->setCurrentCell(1, 0);
    form.BitBtn4Click();
    EXPECT_EQ(form.EditAnimateurPedagogique->text(), QStringLiteral("09A01 -- ATEBA Paul"));
    form.Edit2->setText(QStringLiteral("lettres"));
    form.BitBtn1Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Il existe un département portant ce nom."));
    form.BitBtn7Click();
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("Sciences"));
    DialogTest::Reset();
    form.Edit2->setText(QStringLiteral("Sciences exactes "));  // stored as typed when changed
    form.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le département « Sciences » a été modifié : nom « Sciences exactes  », "
                                                              "animateur pédagogique : 09A01 -- ATEBA Paul.")});
    EXPECT_EQ(Count(QStringLiteral("departement"), QStringLiteral("nom = 'Sciences exactes ' AND animateur_pedagogique = '09A01'")), 1);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // Deletes: staff first, then lessons, then the question.
    const int num = Scalar(QStringLiteral("SELECT num FROM departement WHERE nom LIKE 'Sciences%'")).toInt();
    Exec(QStringLiteral("UPDATE personnel SET dept = %1 WHERE mat = '09A01'").arg(num));
    Exec(QStringLiteral("INSERT INTO lecon(id_departement) VALUES(%1)").arg(num));
    form.DBGrid1->setCurrentCell(1, 0);
    DialogTest::Reset();
    form.BitBtn5Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants appartenant à ce département : "
                                        "ATEBA Paul (09A01)."));
    Exec(QStringLiteral("UPDATE personnel SET dept = NULL"));
    form.BitBtn5Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des leçons non supprimées dans ce département (une "
                                        "leçon)."));
    Exec(QStringLiteral("DELETE FROM lecon"));
    DialogTest::Answer(mrYes);
    form.BitBtn5Click();
    EXPECT_EQ(Count(QStringLiteral("departement")), 1);
    EXPECT_EQ(Dernier(), QStringLiteral("Le département « Sciences exactes  » a été supprimé."));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

TEST_F(DepartmentListTest, SearchAndTheDialogOfTheStaffForm)
{
    const QString long40 = QString(40, QLatin1Char('A'));
    Exec(QStringLiteral("INSERT INTO departement(nom) VALUES('%1'), ('Maths'), ('Informatique')").arg(long40));
    TFormDepartement form;
    form.Preparer();
    form.Edit1->setText(QStringLiteral("mat"));  // anywhere in the name
    EXPECT_EQ(Colonne(form.DBGrid1, 0), (QStringList{"Informatique", "Maths"}));
    form.Edit1->setText(long40.toLower());  // a full field is a whole name, typed in any case
    EXPECT_EQ(Colonne(form.DBGrid1, 0), QStringList{long40});

    // The staff form's dialog: blanks refused, duplicates refused, the new department handed back.
    QComboBox liste;
    TEnregDept dlg;
    dlg.ComboBoxDepartement = &liste;
    dlg.EditNom->setText(QStringLiteral("   "));
    dlg.BitBtn1Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Veuillez saisir le nom du département"));
    dlg.EditNom->setText(QStringLiteral(" M aths"));
    dlg.BitBtn1Click();
    EXPECT_EQ(Dernier(), QStringLiteral("Il existe un département portant ce nom."));
    EXPECT_EQ(liste.count(), 0);
    DialogTest::Reset();
    dlg.EditNom->setText(QStringLiteral(" Physique "));
    dlg.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le département « Physique » a été enregistré.")});
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    ASSERT_EQ(liste.count(), 1);
    EXPECT_EQ(liste.currentText(), QStringLiteral("Physique"));
    const auto* d = ItemObjectAs<TCDepartement>(&liste, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetNum(), Scalar(QStringLiteral("SELECT num FROM departement WHERE nom = 'Physique'")).toInt());
    TCDepartement::FreeCombobox(&liste);

    // A failed insert leaves the list as it was and shows the dialog's message.
    Exec(QStringLiteral("CREATE TRIGGER refus_departement BEFORE INSERT ON departement FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'"));
    TEnregDept dlg2;
    dlg2.ComboBoxDepartement = &liste;
    dlg2.EditNom->setText(QStringLiteral("Chimie"));
    dlg2.BitBtn1Click();
    EXPECT_TRUE(Dernier().startsWith(QStringLiteral("Une erreur est survenue : \r\n")));
    EXPECT_EQ(liste.count(), 0);
    EXPECT_NE(dlg2.result(), int(QDialog::Accepted));
    EXPECT_EQ(Count(QStringLiteral("departement"), QStringLiteral("nom = 'Chimie'")), 0);
}

TEST_F(RoomListTest, AddsChangesDeletesWithoutJournal)
{
    Session().Droits = QStringList{QStringLiteral("GESTION_SALLE_DE_CLASSE")};
    TFormSalle form;
    form.Preparer();
    form.BitBtnNouveauClick();
    EXPECT_EQ(form.JvValidateEditCapacite->value(), 45);
    form.EditNom->setText(QStringLiteral(" Salle 1 "));
    form.JvValidateEditCapacite->setValue(60);
    form.BitBtnValiderClick();
    form.EditNom->setText(QStringLiteral("Labo"));
    form.BitBtnValiderClick();
    // Each room saved is named in one box, with its capacity.
    EXPECT_EQ(DialogTest::Texts(), (QStringList{QStringLiteral("La salle « Salle 1 » (capacité : 60 place(s)) a été enregistrée."),
                                                QStringLiteral("La salle « Labo » (capacité : 60 place(s)) a été enregistrée.")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT nom, capacite FROM salle ORDER BY id")),
              (QList<QVariantList>{{QStringLiteral("Salle 1"), 60}, {QStringLiteral("Labo"), 60}}));
    form.EditNom->setText(QStringLiteral("SALLE1"));
    form.BitBtnValiderClick();
    EXPECT_EQ(Dernier(), QStringLiteral("Il existe une salle portant ce nom."));
    form.BitBtnAnnulerClick();  // fills the fields from the selected room, even while adding
    EXPECT_EQ(form.EditNom->text(), QStringLiteral("Labo"));
    form.BitBtnFermerBasClick();
    EXPECT_TRUE(form.Panel1->isHidden());

    // Changing "Salle 1" keeps its own name; another room's name is refused.
    form.DBGrid1->setCurrentCell(1, 0);
    form.BitBtnModifierClick();
    EXPECT_EQ(form.JvValidateEditCapacite->value(), 60);
    form.EditNom->setText(QStringLiteral("labo"));
    DialogTest::Reset();
    form.BitBtnValiderClick();
    EXPECT_EQ(Dernier(), QStringLiteral("Il existe une salle portant ce nom."));
    DialogTest::Reset();
    form.EditNom->setText(QStringLiteral("Salle 1"));
    form.JvValidateEditCapacite->setValue(30);
    form.BitBtnValiderClick();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("La salle « Salle 1 » a été modifiée : nom « Salle 1 », capacité : 30 place(s).")});
    EXPECT_EQ(Count(QStringLiteral("salle"), QStringLiteral("nom = 'Salle 1' AND capacite = 30")), 1);
    EXPECT_EQ(form.JvValidateEditCapacite->value(), 45);

    // Deletes: the class test comes first, then the lessons.
    const int id = Scalar(QStringLiteral("SELECT id FROM salle WHERE nom = 'Labo'")).toInt();
    Exec(QStringLiteral("INSERT INTO classe(code, id_salle) VALUES('6A', %1)").arg(id));
    Exec(QStringLiteral("INSERT INTO classe_lecon(id_salle) VALUES(%1)").arg(id));
    form.DBGrid1->setCurrentCell(0, 0);
    form.BitBtnSUpprimerClick();
    EXPECT_EQ(Dernier(), QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des classes logées dans cette salle : 6A."));
    Exec(QStringLiteral("DELETE FROM classe"));
    form.BitBtnSUpprimerClick();
    EXPECT_EQ(Dernier(), QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des leçons prévues pour être enseignées dans cette salle "
                                        "(une leçon)."));
    Exec(QStringLiteral("DELETE FROM classe_lecon"));
    DialogTest::Answer(mrYes);
    form.BitBtnSUpprimerClick();
    EXPECT_EQ(Count(QStringLiteral("salle")), 1);
    EXPECT_EQ(Dernier(), QStringLiteral("La salle « Labo » a été supprimée."));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // A failed change rolls back and keeps the panel open.
    Exec(QStringLiteral("CREATE TRIGGER refus_salle BEFORE UPDATE ON salle FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'"));
    form.BitBtnModifierClick();
    form.JvValidateEditCapacite->setValue(99);
    DialogTest::Reset();
    form.BitBtnValiderClick();
    EXPECT_TRUE(Dernier().startsWith(MessageOperationAnnulee));
    EXPECT_FALSE(form.Panel1->isHidden());
    EXPECT_EQ(Count(QStringLiteral("salle"), QStringLiteral("capacite = 99")), 0);
}

// The menu items open their forms, prepared for the login.
TEST_F(ReferenceListFixture, StructureMenuOpensTheReferenceLists)
{
    MenuRegistry::Clear();
    RegisterStructureForms();
    // The rights of the menu items (departments are the staff's; the parameters need one parameter
    // right), not that of the rooms.
    Session().Droits = QStringList{QStringLiteral("GESTION_MATIERES_LECONS"), QStringLiteral("GESTION_PERSONNEL"),
                                   QStringLiteral("PARAM_GLOBAUX")};
    const struct {
        const char* item;
        const char* classe;
        const char* legende;
    } cas[] = {
        {"FichierMatiereMenuItem", "TMatiere", " - Gestion des matières"},
        {"FichierDepartementMenuItem", "TFormDepartement", " - Gestion des départements d'enseignement"},
        {"Salle1", "TFormSalle", " - Gestion des Salles de classe"},
        {"Sections1", "TFormSection", " - Gestion des Sections"},
        {"Langues1", "TFormLangue", " - Gestion des Langues"},
        {"Apprciationdesnotesetmoyennes1", "TFormParamAppreciation", " - Paramètres des appréciations."},
        {"ParametresGlobauxMenuItem", "TParametresEtablissementF", " - Paramètres globaux de l'établissement"},
    };
    QStringList legendes;
    bool matiereEcriture = false, salleEcriture = true;
    for (const auto& c : cas)
        DialogTest::OnForm(QLatin1String(c.classe), [&](QDialog* d) {
            legendes << d->windowTitle();
            if (auto* m = qobject_cast<TMatiere*>(d)) matiereEcriture = m->BitBtn3->isEnabled();
            if (auto* s = qobject_cast<TFormSalle*>(d)) salleEcriture = s->BitBtnNouveau->isEnabled();
            return int(mrCancel);
        });
    QStringList attendues;
    for (const auto& c : cas) {
        ASSERT_TRUE(MenuRegistry::Open(QLatin1String(c.item), TMenuContext{})) << c.item;
        attendues << MenuOuverture::TitreFiche(QString::fromUtf8(c.legende));
    }
    EXPECT_EQ(legendes, attendues);
    EXPECT_TRUE(matiereEcriture);
    EXPECT_FALSE(salleEcriture);  // the room right is missing
    MenuRegistry::Clear();
}

// The staff entry form adds a department through the dialog; the department form picks its leader
// from the teacher list in its leader mode.
TEST_F(DepartmentListTest, StaffFormAndTeacherListUseTheDepartmentForms)
{
    RegisterStructureForms();
    DialogTest::OnForm(QStringLiteral("TEnregDept"), [](QDialog* d) {
        auto* dlg = static_cast<TEnregDept*>(d);
        dlg->EditNom->setText(QStringLiteral(" Histoire "));
        dlg->BitBtn1Click();
        return dlg->result();
    });
    TEnregPers staff;
    staff.BitBtn7Click();
    const auto* ajoute = ItemObjectAs<TCDepartement>(staff.ComboBoxDepartement, staff.ComboBoxDepartement->currentIndex());
    ASSERT_NE(ajoute, nullptr);
    const int num = ajoute->GetNum();
    const QString nom = ajoute->GetNom();
    EXPECT_EQ(nom, QStringLiteral("Histoire"));
    EXPECT_EQ(num, Scalar(QStringLiteral("SELECT num FROM departement WHERE nom = 'Histoire'")).toInt());

    int mode = 0;
    DialogTest::OnForm(QStringLiteral("TListeEnseignantsForm"), [&](QDialog* d) {
        mode = static_cast<TListeEnseignantsForm*>(d)->N;
        return int(mrCancel);
    });
    TFormDepartement form;
    form.Preparer();
    form.BitBtn3Click();
    form.EditAnimateurPedagogique->setText(QStringLiteral("inchangé"));
    form.BitBtn9Click();
    EXPECT_EQ(mode, 6);
    EXPECT_EQ(form.EditAnimateurPedagogique->text(), QStringLiteral("inchangé"));  // closed without a pick
    EXPECT_TRUE(form.MatriculeEnseignant.isEmpty());
}

// A list form whose editing panel opens grows where it stands, so that what the user points at
// does not jump, and stays whole on the screen: near the screen's bottom it rises only as far as
// needed. Closed, the panel gives its room back and the form stays there.
TEST_F(ReferenceListFixture, TheEditingPanelOpensWhereTheFormStands)
{
    Session().Droits = QStringList{QStringLiteral("GESTION_MATIERES_LECONS"), QStringLiteral("GESTION_PERSONNEL"),
                                   QStringLiteral("GESTION_SALLE_DE_CLASSE")};
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    TMatiere matieres;
    matieres.Preparer();
    TFormDepartement departements;
    departements.Preparer();
    TFormSalle salles;
    salles.Preparer();
    const struct {
        QDialog* form;
        QPushButton *nouveau, *fermer;
    } cas[] = {{&matieres, matieres.BitBtn3, matieres.BitBtn7},
               {&departements, departements.BitBtn3, departements.BitBtn2},
               {&salles, salles.BitBtnNouveau, salles.BitBtnFermerBas}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.form->metaObject()->className());
        c.form->show();
        QApplication::processEvents();
        // High on the screen: the grown form fits below.
        const QPoint haut = zone.topLeft() + QPoint(40, 10);
        c.form->move(haut);
        QApplication::processEvents();
        const int hauteur = c.form->frameGeometry().height();
        c.nouveau->click();
        QApplication::processEvents();
        EXPECT_GT(c.form->frameGeometry().height(), hauteur);
        EXPECT_EQ(c.form->frameGeometry().topLeft(), haut);
        EXPECT_TRUE(zone.contains(c.form->frameGeometry()));
        c.fermer->click();
        QApplication::processEvents();
        EXPECT_EQ(c.form->frameGeometry().height(), hauteur);
        EXPECT_EQ(c.form->frameGeometry().topLeft(), haut);

        // Low on the screen: the grown form rises just enough to stay whole on it.
        const QPoint bas(zone.left() + 40, zone.bottom() + 1 - hauteur - 10);
        c.form->move(bas);
        QApplication::processEvents();
        c.nouveau->click();
        QApplication::processEvents();
        EXPECT_TRUE(zone.contains(c.form->frameGeometry()));
        EXPECT_EQ(c.form->frameGeometry().bottom(), zone.bottom());
        EXPECT_EQ(c.form->frameGeometry().left(), bas.x());
        c.fermer->click();
        c.form->hide();
    }
}

