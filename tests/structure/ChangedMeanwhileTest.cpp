// Levels, classes, sections and the subjects of a class changed by another workstation between what
// a form read and its save: the save checks its rules again on what it has locked, refuses in
// French naming what changed, and writes nothing (no row, no journal row); a save whose rows are
// gone says so instead of "modifié". The schema holds one level per name, a year made before that
// gets the key at its first level write, and one where two levels already share a name keeps
// working.

#include "StructureClassesFixture.h"
#include "Poste.h"

#include "DonneesClasses.h"
#include "DonneesExamens.h"
#include "DonneesLangues.h"
#include "DonneesMatieres.h"
#include "DonneesMatieresClasse.h"
#include "DonneesNiveaux.h"
#include "DonneesParametresNiveau.h"
#include "DonneesPersonnel.h"
#include "DonneesSections.h"
#include "EcritureEnTransaction.h"
#include "ParametresNiveauU.h"
#include "ParametresParClasseU.h"
#include "QuestionFermeture.h"
#include "SelectMatiereEnseignantU.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "UnitParametrerLesClasses.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

class ChangedMeanwhile : public StructureClassesTest {
protected:
    // Another workstation does its work and ends before the test goes on; what it said is left out
    // of what the test then reads as shown.
    static void AutrePoste(const std::function<void()>& travail)
    {
        AutrePosteSansOubli(travail);
        DialogTest::Reset();
    }
    // The same, what is scripted kept: inside a form's test handler, or while a question is up.
    static void AutrePosteSansOubli(const std::function<void()>& travail)
    {
        TPoste poste(travail);
        EXPECT_EQ(poste.Attendre(), QString());
    }
    static void Choisir(QComboBox* liste, const char* texte) { liste->setCurrentIndex(liste->findText(QString::fromUtf8(texte))); }
    // Another workstation's deletion of an exam or a series, as Paramètres > Examens and séries runs it.
    static std::function<void()> SupprimerExamenAilleurs(int num)
    {
        return [num] { ASSERT_TRUE(EcrireExamensSeries([num] { SupprimerExamen(num); })); };
    }
    int JournalRows() { return Count(QStringLiteral("journal")); }
    QList<QVariantList> Levels()
    {
        return Rows(QStringLiteral("SELECT code, nom, ordre, IFNULL(id_section, 0) FROM niveau ORDER BY IFNULL(id_section, 0), ordre, code"));
    }
    bool NameKeyPresent()
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE table_schema = DATABASE() "
                                     "AND table_name = 'niveau' AND index_name = 'uq_niveau_nom'"))
                   .toInt() > 0;
    }
    // The year database as made before the schema held level names unique.
    void DropNameKey() { Exec(QStringLiteral("ALTER TABLE niveau DROP INDEX uq_niveau_nom, DROP COLUMN cle_nom")); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Levels

// The form opened the level for a change; another workstation deleted it: the save says so, writes
// no journal row and keeps the panel as typed.
TEST_F(ChangedMeanwhile, ALevelDeletedMeanwhileIsNotReportedChanged)
{
    TFormManageNiveau f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("5E")));
    f.BitBtnModifierClick();
    f.EditNom->setText(QStringLiteral("Cinquième année"));
    AutrePoste([] { ASSERT_TRUE(SupprimerNiveau(QStringLiteral("5E"))); });
    const int journal = JournalRows();
    EXPECT_EQ(Shown([&] { f.BitBtnValiderClick(); }),
              QStringList{"Le niveau « 5E » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré."});
    EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(f.PanneauVisible());
    EXPECT_EQ(f.EditNom->text(), QStringLiteral("Cinquième année"));
    EXPECT_EQ(JournalRows(), journal);
    EXPECT_EQ(Levels(), QList<QVariantList>({{"6E", "Sixième", 1, 1}}));

    // Deleted a second time, from a list read before the first: refused, nothing journalled.
    EXPECT_FALSE(SupprimerNiveau(QStringLiteral("5E")));
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Le niveau « 5E » n'existe plus : il a été supprimé, sur ce poste ou sur un autre."));
    EXPECT_EQ(JournalRows(), journal);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// The deletion was checked (5E on top of its section); another workstation then added a level
// above it: the deletion is refused naming that level, and the chain keeps its orders 1, 2, 3.
TEST_F(ChangedMeanwhile, ALevelAddedAboveMeanwhileKeepsTheOneBelowFromBeingDeleted)
{
    ASSERT_EQ(RefusSuppressionNiveau(QStringLiteral("5E")), QString());
    AutrePoste([] { ASSERT_TRUE(AjouterNiveau({QStringLiteral("4E"), QStringLiteral("Quatrième"), 1}, 3)); });
    const int journal = JournalRows();
    EXPECT_FALSE(SupprimerNiveau(QStringLiteral("5E")));
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Impossible de supprimer ce niveau.\r\nVous devez d'abord supprimer les niveaux supérieurs.\r\n"
                          "Le niveau « 4E » (Quatrième) est au rang 3 de la section, au-dessus de celui-ci. Rien n'a été supprimé."});
    EXPECT_EQ(Levels(), QList<QVariantList>({{"6E", "Sixième", 1, 1}, {"5E", "Cinquième", 2, 1}, {"4E", "Quatrième", 3, 1}}));
    EXPECT_EQ(JournalRows(), journal);
}

// The order of a new level was read (3, after 5E); another workstation then took it, or deleted 5E:
// the addition is refused naming what changed, and the section keeps no repeat and no gap.
TEST_F(ChangedMeanwhile, ALevelAddedOrDeletedMeanwhileInTheSectionStopsTheAddition)
{
    const struct {
        const char* cas;
        std::function<void()> autre;
        QString refus;
        QList<QVariantList> niveaux;
    } cas[] = {
        {"a level added on top meanwhile",
         [] { ASSERT_TRUE(AjouterNiveau({QStringLiteral("4E"), QStringLiteral("Quatrième"), 1}, 3)); },
         "Un autre niveau a été ajouté à cette section entre-temps, sur ce poste ou sur un autre : « Quatrième » y a pris le rang 3. "
         "Rien n'a été enregistré : validez à nouveau, le niveau prendra le rang 4.",
         {{"6E", "Sixième", 1, 1}, {"5E", "Cinquième", 2, 1}, {"4E", "Quatrième", 3, 1}}},
        {"the top level deleted meanwhile",
         [] { ASSERT_TRUE(SupprimerNiveau(QStringLiteral("5E"))); },
         "Le niveau de rang 2 de cette section a été supprimé entre-temps, sur ce poste ou sur un autre : le niveau irait au rang 3, "
         "après un rang vide. Rien n'a été enregistré : validez à nouveau, le niveau prendra le rang 2.",
         {{"6E", "Sixième", 1, 1}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        Exec(QStringLiteral("DELETE FROM niveau; INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1), "
                            "('5E', 'Cinquième', 2, 1)"));
        const TSaisieNiveau s{QStringLiteral("3E"), QStringLiteral("Troisième"), 1};
        ASSERT_EQ(RefusNiveau(s, true), QString());
        const int ordre = OrdreSuivantDansSection(1);
        ASSERT_EQ(ordre, 3);
        AutrePoste(c.autre);
        const int journal = JournalRows();
        EXPECT_FALSE(AjouterNiveau(s, ordre));
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(Levels(), c.niveaux);
        EXPECT_EQ(JournalRows(), journal);
    }
}

// Two workstations give two levels one name: the second save is refused naming the first level,
// and the schema itself holds one level per name (spaces and letter case aside).
TEST_F(ChangedMeanwhile, TwoWorkstationsCannotStoreTwoLevelsOfOneName)
{
    const TSaisieNiveau quatrieme{QStringLiteral("4E"), QStringLiteral("Quatrième"), 1};
    ASSERT_EQ(RefusNiveau(quatrieme, true), QString());
    AutrePoste([] { ASSERT_TRUE(AjouterNiveau({QStringLiteral("F4"), QStringLiteral("QUATRI ÈME"), 2}, 1)); });
    EXPECT_FALSE(AjouterNiveau(quatrieme, 3));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Il existe un niveau portant ce Nom ou ce Code : « F4 » (QUATRI ÈME), enregistré sur ce "
                                               "poste ou sur un autre. Rien n'a été enregistré."});
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("code = '4E'")), 0);

    // A change of name checked against the list, then given to another level meanwhile.
    const TSaisieNiveau renomme{QStringLiteral("6E"), QStringLiteral("Form Six"), 1};
    ASSERT_EQ(RefusNiveau(renomme, false, QStringLiteral("6E")), QString());
    AutrePoste([] { ASSERT_TRUE(ModifierNiveau(QStringLiteral("5E"), {QStringLiteral("5E"), QStringLiteral("Form six"), 1})); });
    DialogTest::Reset();
    EXPECT_FALSE(ModifierNiveau(QStringLiteral("6E"), renomme));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Il existe un niveau portant ce nom : « 5E » (Form six), enregistré sur ce poste ou sur "
                                               "un autre. Rien n'a été enregistré."});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM niveau WHERE code = '6E'")).toString(), QStringLiteral("Sixième"));

    // Written past the program, a second level of a name is refused by the server.
    for (const char* nom : {"Sixième", "six ième", "SIXIÈME"}) {
        SCOPED_TRACE(nom);
        try {
            Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('X6', '%1', 9, 2)").arg(QString::fromUtf8(nom)));
            ADD_FAILURE() << "a second level of the name was stored";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Code, 1062) << e.Message.toStdString();
        }
    }
    // Another accent is another name, as the editor has it.
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('X6', 'Sixieme', 9, 2)"));
}

// A year database made before the key: the first level write gives it the key, and from then on
// the server refuses a second level of a name too.
TEST_F(ChangedMeanwhile, AYearMadeBeforeTheNameKeyGetsItAtItsFirstLevelWrite)
{
    DropNameKey();
    ASSERT_FALSE(NameKeyPresent());
    // Not in a year the login may not write.
    Session().CanEditArchive = false;
    Session().AnneeActive = false;
    AssurerNomsNiveauxUniques();
    EXPECT_FALSE(NameKeyPresent());
    Session().CanEditArchive = true;
    Session().AnneeActive = true;

    ASSERT_TRUE(AjouterNiveau({QStringLiteral("4E"), QStringLiteral("Quatrième"), 1}, 3));
    EXPECT_TRUE(NameKeyPresent());
    EXPECT_EQ(Levels(), QList<QVariantList>({{"6E", "Sixième", 1, 1}, {"5E", "Cinquième", 2, 1}, {"4E", "Quatrième", 3, 1}}));
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('F4', 'quatrième', 1, 2)")), EDatabaseError);
    // The key's column is hidden from a read of every column, as in a new year.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE table_schema = DATABASE() AND "
                                    "table_name = 'niveau' AND column_name = 'cle_nom' AND extra LIKE '%INVISIBLE%'"))
                  .toInt(),
              1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM niveau WHERE code = '4E'")).value(0).size(), 17);
}

// A year made before the key where two levels already share a name: nothing is renamed or
// refused on opening; the key waits; the level writes still go and refuse a new name twice; the
// level settings refuse the name the two share (they would have gone to both) and save onto one
// level once the names differ; then the key is added.
TEST_F(ChangedMeanwhile, AYearWhereTwoLevelsShareANameKeepsWorkingAndTheSettingsGoToOneLevel)
{
    DropNameKey();
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('F5', 'Cinquième', 1, 2)"));
    ASSERT_TRUE(AjouterNiveau({QStringLiteral("4E"), QStringLiteral("Quatrième"), 1}, 3));
    EXPECT_FALSE(NameKeyPresent());
    EXPECT_FALSE(AjouterNiveau({QStringLiteral("F4"), QStringLiteral("quatrième"), 2}, 2));
    EXPECT_EQ(Count(QStringLiteral("niveau")), 4);

    TParametresDuNiveau p;
    p.AbsenceMax = 30;
    const QString refus = QStringLiteral("Plusieurs niveaux portent le nom « Cinquième » (codes 5E, F5) : donnez-leur des noms "
                                         "différents dans Fichier > Niveau, puis enregistrez à nouveau. Rien n'a été enregistré.");
    EXPECT_EQ(RefusParametresNiveau(QStringLiteral("Cinquième"), p), refus);
    DialogTest::Reset();
    EXPECT_FALSE(EnregistrerParametresNiveau(QStringLiteral("Cinquième"), p));
    EXPECT_EQ(DialogTest::Texts(), QStringList{refus});
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("absence_max = 30")), 0);

    ASSERT_TRUE(ModifierNiveau(QStringLiteral("F5"), {QStringLiteral("F5"), QStringLiteral("Form Five"), 2}));
    EXPECT_TRUE(NameKeyPresent()) << "the names now differ: the key is there";
    EXPECT_TRUE(EnregistrerParametresNiveau(QStringLiteral("Cinquième"), p));
    EXPECT_EQ(Rows(QStringLiteral("SELECT code FROM niveau WHERE absence_max = 30")), QList<QVariantList>({{"5E"}}));
}

// The level settings read a level by its name; another workstation then gave a second level that
// name past the program (a year without the key) or renamed the level: the save is refused, and
// what it refuses to write goes to no level.
TEST_F(ChangedMeanwhile, LevelSettingsSavedAfterTheNameChangedMeanwhileWriteNothing)
{
    DropNameKey();
    TParametresDuNiveau p;
    ASSERT_TRUE(LireParametresNiveau(QStringLiteral("Sixième"), p));
    p.AgeMax = 15;
    ASSERT_EQ(RefusParametresNiveau(QStringLiteral("Sixième"), p), QString());
    // Another program, past this one's checks, in a year without the key.
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('F6', 'Sixième', 1, 2)"));
    EXPECT_FALSE(EnregistrerParametresNiveau(QStringLiteral("Sixième"), p));
    EXPECT_TRUE(DialogTest::Texts().value(0).startsWith(QStringLiteral("Plusieurs niveaux portent le nom « Sixième » (codes 6E, F6)")))
        << DialogTest::Texts().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("age_max = 15")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    AutrePoste([] { ASSERT_TRUE(ModifierNiveau(QStringLiteral("F6"), {QStringLiteral("F6"), QStringLiteral("Form Six"), 2})); });
    AutrePoste([] { ASSERT_TRUE(ModifierNiveau(QStringLiteral("6E"), {QStringLiteral("6E"), QStringLiteral("Sixième année"), 1})); });
    const int journal = JournalRows();
    EXPECT_FALSE(EnregistrerParametresNiveau(QStringLiteral("Sixième"), p));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun niveau ne porte le nom « Sixième ». Rien n'a été enregistré."});
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("age_max = 15")), 0);
    EXPECT_EQ(JournalRows(), journal);
}

// While the level wizard's question is up, another workstation deletes the exam chosen in its list,
// or the level: the save is refused naming what went, and writes nothing (no value, no journal
// row). Past the wizard's own check, the write checks the exam itself, under the guard its deletion
// takes.
TEST_F(ChangedMeanwhile, LevelSettingsSavedAfterTheExamOrTheLevelWentMeanwhileWriteNothing)
{
    Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (1, 'BEPC'), (2, 'CAP'), (3, 'Probatoire')"));
    const struct {
        const char* cas;
        const char* examen;
        std::function<void()> autre;
        QString refus;
    } cas[] = {
        {"the exam deleted", "BEPC", SupprimerExamenAilleurs(1),
         "L'examen « BEPC » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"the level deleted", "CAP", [] { ASSERT_TRUE(SupprimerNiveau(QStringLiteral("5E"))); },
         "Aucun niveau ne porte le nom « Cinquième ». Rien n'a été enregistré."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        TParametresNiveau w;
        w.Preparer();
        w.CheckBox1->setChecked(true);
        w.CheckBox1Click();
        w.SuivantBitBtnClick();
        w.ComboBox3->setCurrentText(QStringLiteral("Cinquième"));
        w.SuivantBitBtnClick();
        ASSERT_EQ(w.Etape, 2);
        Choisir(w.ComboBox1, c.examen);
        w.ComboBox1Change();
        w.AbsenceMaxJvValidateEdit->setValue(30);
        DialogTest::Reset();
        int journal = 0;
        DialogTest::AnswerAfter(mrYes, [&] {
            AutrePosteSansOubli(c.autre);
            journal = JournalRows();
        });
        w.SuivantBitBtnClick();
        EXPECT_EQ(DialogTest::Texts(), (QStringList{"Confirmez-vous cette opération ?", c.refus}));
        EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("absence_max = 30")), 0);
        EXPECT_EQ(JournalRows(), journal);
    }

    // The routine's own check, the exam deleted after the wizard's.
    TParametresDuNiveau p;
    p.NomExamen = QStringLiteral("Probatoire");
    p.AgeMax = 15;
    ASSERT_EQ(RefusParametresNiveau(QStringLiteral("Sixième"), p), QString());
    AutrePoste(SupprimerExamenAilleurs(3));
    const int journal = JournalRows();
    EXPECT_FALSE(EnregistrerParametresNiveau(QStringLiteral("Sixième"), p));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"L'examen « Probatoire » n'existe plus : il a été supprimé, sur ce poste ou sur un "
                                               "autre. Rien n'a été enregistré."});
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("age_max = 15")), 0);
    EXPECT_EQ(JournalRows(), journal);
}

// A section checked empty, then given a level by another workstation: its deletion is refused.
TEST_F(ChangedMeanwhile, ASectionGivenALevelMeanwhileIsNotDeleted)
{
    ASSERT_EQ(RefusSuppressionSection(2), QString());
    AutrePoste([] { ASSERT_TRUE(AjouterNiveau({QStringLiteral("F1"), QStringLiteral("Form One"), 2}, 1)); });
    EXPECT_FALSE(SupprimerSection(2));
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Impossible de supprimer cette section.\r\nIl existe des niveaux liés à cette section : « F1 » (Form One)."});
    EXPECT_EQ(Count(QStringLiteral("section"), QStringLiteral("id = 2")), 1);
    // The other way round: a level for a section deleted meanwhile.
    ASSERT_TRUE(SupprimerNiveau(QStringLiteral("F1")));
    AutrePoste([] { ASSERT_TRUE(SupprimerSection(2)); });
    EXPECT_FALSE(AjouterNiveau({QStringLiteral("F1"), QStringLiteral("Form One"), 2}, 1));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"La section choisie n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                               "Rien n'a été enregistré."});
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("code = 'F1'")), 0);
}

// ---------------------------------------------------------------------------------------------
// Classes

// The form opened the class for a change; another workstation deleted it: the save says so.
TEST_F(ChangedMeanwhile, AClassDeletedMeanwhileIsNotReportedChanged)
{
    AddClass(QStringLiteral("6A"));
    TFormManageClasse f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6A")));
    f.BitBtn4Click();
    f.EditLibelle->setText(QStringLiteral("Sixième A"));
    AutrePoste([] { ASSERT_TRUE(SupprimerClasse(QStringLiteral("6A"))); });
    const int journal = JournalRows();
    EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }),
              QStringList{"La classe « 6A » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."});
    EXPECT_TRUE(f.PanneauVisible());
    EXPECT_EQ(JournalRows(), journal);
    EXPECT_EQ(Count(QStringLiteral("classe")), 0);
    // Deleted a second time: refused, nothing journalled.
    EXPECT_FALSE(SupprimerClasse(QStringLiteral("6A")));
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("La classe « 6A » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre."));
    EXPECT_EQ(JournalRows(), journal);
}

// Two workstations give two classes one label (or one code): the second save is refused naming the
// first class, as the form's own check would have; a code the table holds equal (an accent, a
// letter case) is refused in the same words, never by the server's.
TEST_F(ChangedMeanwhile, TwoWorkstationsCannotStoreTwoClassesOfOneLabelOrCode)
{
    AddClass(QStringLiteral("6A"));
    TSaisieClasse c;
    c.Code = QStringLiteral("6C");
    c.Libelle = QStringLiteral("Sixième C");
    c.CodeNiveau = QStringLiteral("6E");
    c.IdLangue = 1;
    ASSERT_EQ(RefusClasse(c, true), QString());
    AutrePoste([] {
        TSaisieClasse d;
        d.Code = QStringLiteral("6D");
        d.Libelle = QStringLiteral("SIXIèME C ");  // the letters A to Z compared without case
        d.CodeNiveau = QStringLiteral("6E");
        d.IdLangue = 1;
        ASSERT_TRUE(AjouterClasse(d));
    });
    const int journal = JournalRows();
    EXPECT_FALSE(AjouterClasse(c));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Il existe une classe portant ce Nom ou ce Code : « 6D » (SIXIèME C), enregistrée sur ce "
                                               "poste ou sur un autre. Rien n'a été enregistré."});
    // A change of label checked against the list, then given to another class meanwhile.
    TSaisieClasse m;
    m.Code = QStringLiteral("6A");
    m.Libelle = QStringLiteral("Sixième Arts");
    m.CodeNiveau = QStringLiteral("6E");
    m.IdLangue = 1;
    ASSERT_EQ(RefusClasse(m, false, QStringLiteral("6A")), QString());
    AutrePoste([] {
        TSaisieClasse d;
        d.Code = QStringLiteral("6D");
        d.Libelle = QStringLiteral("Sixième  Arts");
        d.CodeNiveau = QStringLiteral("6E");
        d.IdLangue = 1;
        ASSERT_TRUE(ModifierClasse(d));
    });
    const int journalApres = JournalRows();
    EXPECT_FALSE(ModifierClasse(m));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Il existe une classe portant ce nom : « 6D » (Sixième  Arts), enregistrée sur ce poste ou "
                                               "sur un autre. Rien n'a été enregistré."});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT lib FROM classe WHERE code = '6A'")).toString(), QStringLiteral("Classe 6A"));
    // A code that differs by an accent only passes the form's check; the table holds it equal.
    c.Code = QStringLiteral("6É");
    c.Libelle = QStringLiteral("Sixième E");
    ASSERT_EQ(RefusClasse(c, true), QString());
    DialogTest::Reset();
    AddClass(QStringLiteral("6E"));
    EXPECT_FALSE(AjouterClasse(c));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Il existe une classe portant ce Nom ou ce Code : « 6E » (Classe 6E), enregistrée sur ce "
                                               "poste ou sur un autre. Rien n'a été enregistré."});
    EXPECT_EQ(Count(QStringLiteral("classe")), 3);
    EXPECT_EQ(JournalRows(), journalApres);
    EXPECT_GT(journalApres, journal);  // the other workstation's change
}

// The deletion of a class takes the assignments of its set-ups with them, and a mark left on one
// (of a student no longer in the class) with its change log: nothing of it belongs to nobody.
TEST_F(ChangedMeanwhile, ADeletedClassLeavesNoAssignmentOrMarkOfNobody)
{
    AddClass(QStringLiteral("6A"));
    AddClass(QStringLiteral("6B"));
    AddClassSubject(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("26A01"), 4);
    AddClassSubject(QStringLiteral("6B"), QStringLiteral("MATH"), QStringLiteral("26A01"), 4);
    AddStudent(QStringLiteral("E1"), QStringLiteral("6B"));
    Exec(QStringLiteral("INSERT INTO note(eleve, note, id_proportion, proportion) VALUES ('E1', 14, %1, 100), ('E1', 9, %2, 100)")
             .arg(Assignment(QStringLiteral("6A"), QStringLiteral("MATH"), 1))
             .arg(Assignment(QStringLiteral("6B"), QStringLiteral("MATH"), 1)));
    Exec(QStringLiteral("INSERT INTO modifications_notes(id_note, ancienne_note, nouvelle_note) SELECT id, 10, note FROM note"));
    ASSERT_TRUE(SupprimerClasse(QStringLiteral("6A")));
    EXPECT_EQ(Count(QStringLiteral("proportion_devoirs")), 6);  // 6B's
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM proportion_devoirs P WHERE NOT EXISTS "
                                    "(SELECT 1 FROM config_nb_devoir_seq C WHERE C.id = P.idconfig)"))
                  .toInt(),
              0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT note FROM note")), QList<QVariantList>({{9.0}}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT nouvelle_note FROM modifications_notes")), QList<QVariantList>({{9.0}}));
}

// The deletion's question names the class of the row chosen.
TEST_F(ChangedMeanwhile, TheClassDeletionQuestionNamesTheClass)
{
    AddClass(QStringLiteral("6A"));
    TFormManageClasse f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6A")));
    DialogTest::Answer(mrNo);
    EXPECT_EQ(Shown([&] { f.BitBtn5Click(); }), QStringList{"Confirmez-vous la suppression de la classe « 6A » (Classe 6A) ?"});
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous la suppression de la classe « 6A » (Classe 6A) ?")), mrNo);
    EXPECT_EQ(Count(QStringLiteral("classe")), 1);
}

// The class form read the languages and the series; another workstation then deleted the one
// chosen: the save is refused naming it, keeps the panel as typed, and writes nothing (no class, no
// change, no journal row).
TEST_F(ChangedMeanwhile, AClassSavedAfterItsLanguageOrSeriesWasDeletedMeanwhileWritesNothing)
{
    AddClass(QStringLiteral("6A"));
    Exec(QStringLiteral("INSERT INTO langue(id, code, libelle) VALUES (3, 'ES', 'Espagnol'); "
                        "INSERT INTO series(num, nom) VALUES (7, 'Littéraire')"));
    TFormManageClasse f;
    f.Preparer();
    const struct {
        const char* cas;
        std::function<void()> saisir;
        std::function<void()> autre;
        QString refus;
    } cas[] = {
        {"a new class in a language deleted",
         [&] {
             f.BitBtn3Click();
             f.EditCode->setText(QStringLiteral("6C"));
             f.EditLibelle->setText(QStringLiteral("Sixième C"));
             Choisir(f.ComboBoxNiveau, "Sixième");
             f.ComboBoxNiveauChange();
             Choisir(f.ComboBoxLangue, "Espagnol");
         },
         [] { ASSERT_TRUE(SupprimerLangue(3)); },
         "La langue « Espagnol » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"a class given a series deleted",
         [&] {
             f.BitBtn8Click();
             ASSERT_TRUE(f.SelectionnerCode(QStringLiteral("6A")));
             f.BitBtn4Click();
             Choisir(f.ComboBoxSerie, "Littéraire");
         },
         [] { ASSERT_TRUE(EcrireExamensSeries([] { SupprimerSerie(7); })); },
         "La série « Littéraire » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        c.saisir();
        AutrePoste(c.autre);
        const int journal = JournalRows();
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{c.refus});
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        EXPECT_TRUE(f.PanneauVisible());
        EXPECT_EQ(JournalRows(), journal);
        EXPECT_EQ(Rows(QStringLiteral("SELECT code, lib, id_langue, IFNULL(serie, 0) FROM classe")),
                  QList<QVariantList>({{"6A", "Classe 6A", 1, 0}}));
    }
}

// The class settings were read; another workstation then deleted the head teacher chosen, or the
// class: the save is refused naming it (never "enregistrés"), the form stays open, and nothing is
// written (no change, no journal row). The write itself refuses a minimum that is not above 0.
TEST_F(ChangedMeanwhile, ClassSettingsSavedAfterTheClassOrItsHeadTeacherWentMeanwhileWriteNothing)
{
    AddClass(QStringLiteral("6A"));
    Session().Droits << QStringLiteral("GESTION_PERSONNEL");
    EXPECT_FALSE(EnregistrerParametresClasse(QStringLiteral("6A"), 0, QString(), QString()));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Le nombre minimal de coefficients des matières dispensées pour être non classé doit "
                                               "être supérieur à 0."});
    const struct {
        const char* cas;
        QString matricule, enseignant;
        std::function<void()> autre;
        QString refus;
    } cas[] = {
        {"the head teacher deleted", "26A02", "26A02 -- Fotso Marie", [] { ASSERT_TRUE(SupprimerPersonnel(QStringLiteral("26A02"))); },
         "Le membre du personnel « 26A02 -- Fotso Marie » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. "
         "Rien n'a été enregistré."},
        {"the class deleted", "26A01", "26A01 -- Ngono Paul", [] { ASSERT_TRUE(SupprimerClasse(QStringLiteral("6A"))); },
         "La classe « 6A » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        TFormParametrerLesClasses f;
        f.Charger(QStringLiteral("6A"));
        // The head teacher picked in the staff list, as its "..." button leaves him.
        f.MatriculeEnseignant = c.matricule;
        f.EditProfPrincipal->setText(c.enseignant);
        f.JvValidateEditMinCoefficient->setText(QStringLiteral("4"));
        AutrePoste(c.autre);
        const int journal = JournalRows();
        EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{c.refus});
        EXPECT_NE(f.result(), int(QDialog::Accepted));
        EXPECT_EQ(JournalRows(), journal);
        EXPECT_EQ(Count(QStringLiteral("classe"), QStringLiteral("prof_titulaire IS NOT NULL OR min_coefficient = 4")), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Subjects of a class

// Between the dialog's read and its save, another workstation removed the subject, added it, or
// deleted the class: the save is refused naming what changed, and leaves nothing of its own.
TEST_F(ChangedMeanwhile, ASubjectSaveAfterTheClassOrTheSubjectChangedMeanwhileWritesNothing)
{
    AddClass(QStringLiteral("6A"));
    AddClass(QStringLiteral("6B"));
    AddClassSubject(QStringLiteral("6A"), QStringLiteral("FRAN"), QStringLiteral("26A02"), 3);
    const int num = Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '6A'")).toInt();
    const TSaisieMatiereClasse fran{QStringLiteral("6A"), QStringLiteral("FRAN"), QStringLiteral("26A01"), 2, 5, 1};
    const TSaisieMatiereClasse math{QStringLiteral("6B"), QStringLiteral("MATH"), QStringLiteral("26A01"), 1, 4, 1};
    const QString lignesDeRien = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM classe_matiere CM WHERE NOT EXISTS (SELECT 1 FROM classe C WHERE C.code = CM.classe)) "
        "+ (SELECT COUNT(*) FROM config_nb_devoir_seq S WHERE NOT EXISTS (SELECT 1 FROM classe C WHERE C.code = S.classe)) "
        "+ (SELECT COUNT(*) FROM proportion_devoirs P WHERE NOT EXISTS (SELECT 1 FROM config_nb_devoir_seq S WHERE S.id = P.idconfig))");
    const struct {
        const char* cas;
        std::function<void()> autre;
        std::function<bool()> sauver;
        QString refus;
    } cas[] = {
        {"a change of a subject removed meanwhile",
         [num] { ASSERT_TRUE(RetirerMatiereClasse(num, QStringLiteral("6A"), QStringLiteral("FRAN"))); },
         [&] { return ModifierMatiereClasse(num, fran); },
         "La matière « FRAN » n'est plus enseignée dans la classe 6A : elle en a été retirée, sur ce poste ou sur un autre. "
         "Rien n'a été enregistré."},
        {"the removal of a subject removed meanwhile", [] {},  // (removed by the case above)
         [num] { return RetirerMatiereClasse(num, QStringLiteral("6A"), QStringLiteral("FRAN")); },
         "La matière « FRAN » n'est plus enseignée dans la classe 6A : elle en a été retirée, sur ce poste ou sur un autre. "
         "Rien n'a été enregistré."},
        {"a subject added meanwhile",
         [&] { ASSERT_TRUE(AjouterMatiereClasse(math)); },
         [&] { return AjouterMatiereClasse(math); },
         "La matière « MATH » a déjà été ajoutée à la classe 6B, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"a subject of a class deleted meanwhile",
         [] { ASSERT_TRUE(SupprimerClasse(QStringLiteral("6A"))); },
         [] { return AjouterMatiereClasse({QStringLiteral("6A"), QStringLiteral("HIST"), QStringLiteral("26A01"), 1, 1, 1}); },
         "La classe « 6A » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"a copy into a class deleted meanwhile", [] {},  // (deleted by the case above)
         [] { return ReconduireParametrage(QStringLiteral("6B"), QStringLiteral("6A")); },
         "La classe « 6A » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        AutrePoste(c.autre);
        const int journal = JournalRows();
        const int matieres = Count(QStringLiteral("classe_matiere")), setups = Count(QStringLiteral("config_nb_devoir_seq"));
        EXPECT_FALSE(c.sauver());
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Count(QStringLiteral("classe_matiere")), matieres);
        EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq")), setups);
        EXPECT_EQ(Scalar(lignesDeRien).toInt(), 0);
        EXPECT_EQ(JournalRows(), journal);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// The subject dialog read the subjects, the staff and the languages; another workstation then
// deleted the subject, the teacher or the language chosen: the save is refused naming it, the
// dialog stays open, and the class gets nothing. A change of a class's subject is held to the same;
// so is the copy of a class's subjects, whose teacher a former version let go.
TEST_F(ChangedMeanwhile, ASubjectTeacherOrLanguageDeletedMeanwhileIsNotGivenToTheClass)
{
    AddClass(QStringLiteral("6A"));
    Exec(QStringLiteral("INSERT INTO langue(id, code, libelle) VALUES (3, 'ES', 'Espagnol'), (4, 'DE', 'Allemand'); "
                        "INSERT INTO personne(mat, nom, pnom, typ) VALUES ('26A03', 'Abena', 'Luc', 'personnel'); "
                        "INSERT INTO personnel(mat, civilite, dept) VALUES ('26A03', 'M.', 1)"));
    Session().Droits << QStringLiteral("PARAM_CLASSE") << QStringLiteral("GESTION_PERSONNEL");
    const QString rien = QStringLiteral(" n'existe plus : %1 été supprimé%2, sur ce poste ou sur un autre. Rien n'a été enregistré.");
    const struct {
        const char* cas;
        const char* matiere;
        const char* enseignant;
        const char* langue;
        std::function<void()> autre;
        QString refus;
    } ajouts[] = {
        {"the subject", "HIST -- Histoire", "26A01", "Français", [] { ASSERT_TRUE(SupprimerMatiere(QStringLiteral("HIST"))); },
         "La matière « HIST -- Histoire »" + rien.arg(QStringLiteral("elle a"), QStringLiteral("e"))},
        {"the teacher", "MATH -- Mathématiques", "26A02", "Français", [] { ASSERT_TRUE(SupprimerPersonnel(QStringLiteral("26A02"))); },
         "Le membre du personnel « 26A02 -- Mme Fotso Marie »" + rien.arg(QStringLiteral("il a"), QString())},
        {"the language", "MATH -- Mathématiques", "26A01", "Espagnol", [] { ASSERT_TRUE(SupprimerLangue(3)); },
         "La langue « Espagnol »" + rien.arg(QStringLiteral("elle a"), QStringLiteral("e"))},
    };
    int dialogues = 0;
    DialogTest::OnForm(QStringLiteral("TParametresParClasse"), [&](QDialog* d) {
        auto& f = *static_cast<TParametresParClasse*>(d);
        DialogTest::OnForm(QStringLiteral("TFormSelectMatiereEnseignant"), [&](QDialog* dd) {
            auto& s = *static_cast<TFormSelectMatiereEnseignant*>(dd);
            ++dialogues;
            for (const auto& c : ajouts) {
                SCOPED_TRACE(c.cas);
                Choisir(s.ComboBoxMatiere, c.matiere);
                EXPECT_TRUE(s.SelectionnerEnseignant(QString::fromUtf8(c.enseignant)));
                Choisir(s.ComboBoxLangue, c.langue);
                AutrePosteSansOubli(c.autre);
                const int journal = JournalRows();
                EXPECT_EQ(Shown([&] { s.BitBtn1Click(); }), QStringList{c.refus});
                EXPECT_EQ(Count(QStringLiteral("classe_matiere")), 0);
                EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq")), 0);
                EXPECT_EQ(JournalRows(), journal);
            }
            return int(mrCancel);
        });
        f.BitBtnAjouterClick();
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("ParametresMatiereBulletinParClasseMenuItem"), TMenuContext{}));
    EXPECT_EQ(dialogues, 1);

    // A change of the class's subject, to a teacher or a language deleted meanwhile.
    AddClassSubject(QStringLiteral("6A"), QStringLiteral("FRAN"), QStringLiteral("26A01"), 3);
    const int num = Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '6A'")).toInt();
    const struct {
        const char* cas;
        TSaisieMatiereClasse s;
        std::function<void()> autre;
        QString refus;
    } changements[] = {
        {"the teacher",
         {"6A", "FRAN", "26A03", 1, 3, 1, "FRAN -- Français", "26A03 -- M. Abena Luc", "Français"},
         [] { ASSERT_TRUE(SupprimerPersonnel(QStringLiteral("26A03"))); },
         "Le membre du personnel « 26A03 -- M. Abena Luc »" + rien.arg(QStringLiteral("il a"), QString())},
        {"the language",
         {"6A", "FRAN", "26A01", 1, 3, 4, "FRAN -- Français", "26A01 -- M. Ngono Paul", "Allemand"},
         [] { ASSERT_TRUE(SupprimerLangue(4)); },
         "La langue « Allemand »" + rien.arg(QStringLiteral("elle a"), QStringLiteral("e"))},
    };
    for (const auto& c : changements) {
        SCOPED_TRACE(c.cas);
        AutrePoste(c.autre);
        EXPECT_FALSE(ModifierMatiereClasse(num, c.s));
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(Rows(QStringLiteral("SELECT enseignant, groupe, id_langue FROM classe_matiere")),
                  QList<QVariantList>({{"26A01", 1, 1}}));
    }

    // The copy of a class's subjects, one of which names a teacher a former version's deletion let
    // go: refused, naming him and the subject; nothing is copied.
    AddClass(QStringLiteral("6B"));
    AddClassSubject(QStringLiteral("6B"), QStringLiteral("ANG"), QStringLiteral("26A09"), 2);
    DialogTest::Reset();
    const int journal = JournalRows();
    EXPECT_FALSE(ReconduireParametrage(QStringLiteral("6B"), QStringLiteral("6A")));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Le membre du personnel « 26A09 »" + rien.arg(QStringLiteral("il a"), QString()) +
                                               "\r\nIl enseigne encore la matière « ANG » de la classe 6B : donnez-lui un autre "
                                               "enseignant, puis reconduisez."});
    EXPECT_EQ(Count(QStringLiteral("classe_matiere"), QStringLiteral("classe = '6A'")), 1);
    EXPECT_EQ(Count(QStringLiteral("config_nb_devoir_seq"), QStringLiteral("classe = '6A'")), 6);
    EXPECT_EQ(JournalRows(), journal);
}
