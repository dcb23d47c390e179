// The steps the menu's openers share: caption, rights of the action buttons, list filling.

#include "DbTest.h"
#include "Dialogs.h"
#include "DroitsCatalogue.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>

namespace {

// Checks how the menu's openers fill combo boxes with sections, levels and classes, and how rights
// and captions are worked out. The database fixture seeds a small school, and each test then calls
// a filler on shared combo boxes and compares their texts through this helper, in display order.
// The cascade tests change a selection in code and let the combo boxes' signals refill the lists
// below, recording what the form's callback sees. Session fields such as the login and the teacher
// flag steer the filtering, so their order of assignment inside a test matters. The last test
// needs no database and resets the session itself.
QStringList Items(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
    return out;
}

class MenuOuvertureTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The language id is looked up by code, so a langue row missing from the base fixture
        // would insert no section, and the levels selecting from section below would be missing
        // too.
        Exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) SELECT 'FR', 'Francophone', id FROM langue WHERE code = 'FR'"));
        Exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) SELECT 'EN', 'Anglophone', id FROM langue WHERE code = 'EN'"));
        Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) SELECT '6E', 'Sixième', 1, id FROM section WHERE code = 'FR'"));
        Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) SELECT '5E', 'Cinquième', 2, id FROM section WHERE code = 'FR'"));
        // Form One shares order 1 with Sixième, in another section. The ordering test relies on
        // this tie.
        Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) SELECT 'F1', 'Form One', 1, id FROM section WHERE code = 'EN'"));
        // The column names c, l, n and t come from the first SELECT of the UNION. Only 6B has a
        // class teacher, T1, which differs from the class T1 teaches a subject in (5A, below), so
        // the two teacher filters cannot be mistaken for each other.
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, id_langue, prof_titulaire) SELECT c, l, n, (SELECT MIN(id) FROM langue), t "
                            "FROM (SELECT '6A' AS c, 'Sixième A' AS l, '6E' AS n, NULL AS t UNION SELECT '6B', 'Sixième B', '6E', 'T1' "
                            "UNION SELECT '5A', 'Cinquième A', '5E', NULL UNION SELECT 'F1A', 'Form One A', 'F1', NULL) X"));
        Exec(QStringLiteral("INSERT INTO matiere(code, lib) VALUES('MATH', 'Mathématiques')"));
        Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere, enseignant) VALUES('5A', 'MATH', 'T1'), ('6A', 'MATH', 'T2')"));
    }
    // Runs before the base teardown, while the combo boxes still hold their items: a QComboBox
    // does not delete objects that its item data merely points to.
    void TearDown() override
    {
        // The lists own the objects of their items.
        for (QComboBox* c : {&liste, &niveaux, &classes}) FreeComboboxObjects(c);
        DbTest::TearDown();
    }
    QComboBox liste, niveaux, classes;
};

} // namespace

TEST_F(MenuOuvertureTest, ClassAndLevelListsFollowTheUser)
{
    using namespace MenuOuverture;
    Classes(&liste);
    EXPECT_EQ(Items(liste).size(), 4);
    EXPECT_EQ(liste.currentIndex(), 0);
    // The "all" entry comes on top of the four classes, hence 5, and -1 leaves nothing selected.
    Classes(&liste, true, -1);
    EXPECT_EQ(Items(liste).value(0), QStringLiteral("Toutes les classes"));
    EXPECT_EQ(liste.count(), 5);
    EXPECT_EQ(liste.currentIndex(), -1);
    ClassesDuNiveau(&liste, QStringLiteral("6E"));
    EXPECT_EQ(Items(liste), (QStringList{"Sixième A", "Sixième B"}));

    // Any other user than a teacher gets every class.
    Session().Login = QStringLiteral("T1");
    ClassesEnseignant(&liste);
    EXPECT_EQ(liste.count(), 4);
    ClassesTitulaire(&liste);
    EXPECT_EQ(liste.count(), 4);
    // The login alone filters nothing; with this flag set, T1 gets 5A through classe_matiere and
    // 6B through prof_titulaire.
    Session().IsEnseignant = true;
    ClassesEnseignant(&liste);
    EXPECT_EQ(Items(liste), QStringList{"Cinquième A"});
    ClassesTitulaire(&liste);
    EXPECT_EQ(Items(liste), QStringList{"Sixième B"});
    EXPECT_EQ(liste.currentIndex(), 0);
    // T3 has no class, so the list is emptied of the previous result and no index can be selected.
    Session().Login = QStringLiteral("T3");
    ClassesTitulaire(&liste);
    EXPECT_EQ(liste.count(), 0);
    EXPECT_EQ(liste.currentIndex(), -1);

    // The session is still that of teacher T3, yet the three levels are listed: this filler does
    // not narrow them to the teacher's classes.
    Niveaux(&liste);
    EXPECT_EQ(liste.count(), 3);
    Niveaux(&liste, true);
    EXPECT_EQ(Items(liste).value(0), QStringLiteral("Tous les niveaux"));
    EXPECT_EQ(liste.count(), 4);
    Sections(&liste, false, 1);
    EXPECT_EQ(Items(liste), (QStringList{"Anglophone", "Francophone"}));
    EXPECT_EQ(liste.currentIndex(), 1);
}

TEST_F(MenuOuvertureTest, ClassListsFollowTheLevelOrderThenTheClassCode)
{
    using namespace MenuOuverture;
    // Classes added out of order, whose names do not sort as their codes, in a room so that the
    // list of a room's classes is checked too.
    Exec(QStringLiteral("INSERT INTO salle(id, nom) VALUES(7, 'Salle 7')"));
    Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, id_langue, id_salle) SELECT c, l, n, (SELECT MIN(id) FROM langue), 7 "
                        "FROM (SELECT '5C' AS c, 'Cinquième C' AS l, '5E' AS n UNION SELECT '6D', 'Sixième D (bis)', '6E' "
                        "UNION SELECT '6C', 'Sixième Z', '6E' UNION SELECT '5B', 'Cinquième B', '5E') X"));
    // Puts the four fixture classes in room 7 as well, so the room's list must hold the same eight
    // classes as the full one.
    Exec(QStringLiteral("UPDATE classe SET id_salle = 7"));
    // Rows go in by descending code, so that insertion order cannot pass for the expected order.
    Exec(QStringLiteral("INSERT INTO classe_lecon(code_classe, id_salle) SELECT code, 7 FROM classe ORDER BY code DESC"));
    // Order 1 covers both 6E and F1, giving codes 6A, 6B, 6C, 6D, F1A; order 2 then gives 5A, 5B,
    // 5C. Sorting by code alone would start with 5A, and sorting by name would put "Sixième D
    // (bis)" before "Sixième Z".
    const QStringList attendu{"Sixième A", "Sixième B", "Sixième Z", "Sixième D (bis)", "Form One A",
                              "Cinquième A", "Cinquième B", "Cinquième C"};
    Classes(&liste);
    EXPECT_EQ(Items(liste), attendu);
    TCClasse::LoadComboboxClasseByIdSalle(&liste, Year, QString(), 7, false);
    EXPECT_EQ(Items(liste), attendu);
    ClassesDuNiveau(&liste, QStringLiteral("6E"));
    EXPECT_EQ(Items(liste), (QStringList{"Sixième A", "Sixième B", "Sixième Z", "Sixième D (bis)"}));
}

TEST_F(MenuOuvertureTest, CascadeFillsLevelsAndClassesOfTheFirstSection)
{
    MenuOuverture::CascadeSectionNiveauClasse(&liste, &niveaux, &classes);
    EXPECT_EQ(liste.currentText(), QStringLiteral("Anglophone"));
    EXPECT_EQ(Items(niveaux), QStringList{"Form One"});
    EXPECT_EQ(Items(classes), QStringList{"Form One A"});
    EXPECT_EQ(classes.currentIndex(), 0);

    // A section without levels leaves the levels and classes empty.
    Exec(QStringLiteral("DELETE FROM niveau WHERE code = 'F1'"));
    // The class F1A still exists with level F1, but with no level to select, the entries of the
    // first call must go from both lists.
    MenuOuverture::CascadeSectionNiveauClasse(&liste, &niveaux, &classes);
    EXPECT_EQ(niveaux.count(), 0);
    EXPECT_EQ(classes.count(), 0);
}

TEST_F(MenuOuvertureTest, TheCascadeRefillsTheListsUnderTheChoiceThenTellsTheForm)
{
    using namespace MenuOuverture;
    QStringList vu;  // what the form finds in the lists when it is told
    auto suivre = [&] { vu << niveaux.currentText() + QLatin1Char('/') + classes.currentText(); };
    {
        // The inner scope destroys this cascade before another is attached to the same combo
        // boxes.
        TCascadeClasses cascade(&liste, &niveaux, &classes);
        cascade.Apres = suivre;
        cascade.Remplir();
        EXPECT_EQ(Items(liste), (QStringList{"Anglophone", "Francophone"}));
        EXPECT_EQ(Items(niveaux), QStringList{"Form One"});
        EXPECT_EQ(Items(classes), QStringList{"Form One A"});
        EXPECT_TRUE(vu.isEmpty());  // filling the lists is no choice

        liste.setCurrentIndex(1);  // a section: its levels, the classes of the first
        EXPECT_EQ(Items(niveaux), (QStringList{"Sixième", "Cinquième"}));
        EXPECT_EQ(Items(classes), (QStringList{"Sixième A", "Sixième B"}));
        niveaux.setCurrentIndex(1);  // a level: its classes
        EXPECT_EQ(Items(classes), QStringList{"Cinquième A"});
        niveaux.setCurrentIndex(0);
        classes.setCurrentIndex(1);  // a class: the form only
        // Four choices give four entries: the section choice refilled two lists but told the form
        // once, after both were up to date.
        EXPECT_EQ(vu, (QStringList{"Sixième/Sixième A", "Cinquième/Cinquième A", "Sixième/Sixième A", "Sixième/Sixième B"}));

        // An error of the form's reading is shown, and the lists keep following.
        cascade.Apres = [] { throw Exception(QStringLiteral("Lecture impossible.")); };
        // Clears the recorded dialogs so that the error is the only text found. The level then
        // moves from 0 to 1, a real change, without which the combo box would emit no signal.
        DialogTest::Reset();
        niveaux.setCurrentIndex(1);
        EXPECT_EQ(DialogTest::Texts(), QStringList{"Lecture impossible."});
        EXPECT_EQ(Items(classes), QStringList{"Cinquième A"});
    }
    // Gone, it has freed its lists.
    EXPECT_EQ(liste.count() + niveaux.count() + classes.count(), 0);

    // The "all" entries, each choice refilling the list right under it only.
    vu.clear();
    {
        TCascadeClasses cascade(&liste, &niveaux, &classes, {true, true});
        cascade.Apres = suivre;
        cascade.Remplir();
        EXPECT_EQ(Items(liste), (QStringList{"Toutes les sections", "Anglophone", "Francophone"}));
        EXPECT_EQ(Items(niveaux).value(0), QStringLiteral("Tous les niveaux"));
        EXPECT_EQ(Items(niveaux).size(), 4);
        EXPECT_EQ(Items(classes).size(), 5);
        niveaux.setCurrentIndex(niveaux.findText(QStringLiteral("Sixième")));
        EXPECT_EQ(Items(classes), (QStringList{"Toutes les classes", "Sixième A", "Sixième B"}));
        classes.setCurrentIndex(2);
        // Unlike the cascade without "all" entries, this one stops at the levels, so the form is
        // told of "Tous les niveaux" beside a class of the other section.
        liste.setCurrentIndex(1);  // the levels of the section; the classes stay
        EXPECT_EQ(Items(niveaux), (QStringList{"Tous les niveaux", "Form One"}));
        EXPECT_EQ(classes.currentText(), QStringLiteral("Sixième B"));
        liste.setCurrentIndex(0);  // "all": the levels as they are, the first selected
        EXPECT_EQ(Items(niveaux), (QStringList{"Tous les niveaux", "Form One"}));
        niveaux.setCurrentIndex(1);
        niveaux.setCurrentIndex(0);  // "all": the classes as they are, the first selected
        EXPECT_EQ(Items(classes), QStringList({"Toutes les classes", "Form One A"}));
        EXPECT_EQ(classes.currentIndex(), 0);
        // One entry per choice, six in all. The third and fourth are equal because going back to
        // "all" sections changes neither the levels nor the class.
        EXPECT_EQ(vu, (QStringList{"Sixième/Toutes les classes", "Sixième/Sixième B", "Tous les niveaux/Sixième B",
                                   "Tous les niveaux/Sixième B", "Form One/Toutes les classes", "Tous les niveaux/Toutes les classes"}));
    }

    // Without a class list: a section refills the levels, and the form is told of both choices.
    int choix = 0;
    {
        TCascadeClasses cascade(&liste, &niveaux, nullptr);
        cascade.Apres = [&] { ++choix; };
        cascade.Remplir();
        EXPECT_EQ(Items(niveaux), QStringList{"Form One"});
        liste.setCurrentIndex(1);
        EXPECT_EQ(Items(niveaux), (QStringList{"Sixième", "Cinquième"}));
        niveaux.setCurrentIndex(1);
        // One call per choice: the refill of the levels caused by the section is not counted as a
        // second one, nor is the initial filling.
        EXPECT_EQ(choix, 2);
    }
}

TEST(MenuOuvertureRights, ActionButtonsAndCaption)
{
    ResetSession();
    TLoginState& s = Session();
    s.Droits = {Droit::GESTION_PERSONNEL};
    struct Case {
        bool ecriture;
        QString code;
        bool permise;
    };
    // The type is spelled out because a range-for cannot deduce it from nested braces. An empty
    // code asks for no right, only a writable year; a named right needs both, so GESTION_CLASSES,
    // not held, is refused even when writing is allowed.
    for (const Case& c : std::initializer_list<Case>{{true, QString(), true},
                                                     {false, QString(), false},
                                                     {true, Droit::GESTION_PERSONNEL, true},
                                                     {false, Droit::GESTION_PERSONNEL, false},
                                                     {true, Droit::GESTION_CLASSES, false}}) {
        s.CanEditArchive = c.ecriture;
        EXPECT_EQ(MenuOuverture::ActionPermise(c.code), c.permise) << c.code.toStdString() << c.ecriture;
    }
    QDialog form;
    // The application name is process-wide and outlasts this test. The caption must come out
    // without it and without the leading " - ".
    QApplication::setApplicationName(QStringLiteral("TALVEN Duruzi 2019 - Lycée de Test"));
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion des matières"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Gestion des matières"));
}
