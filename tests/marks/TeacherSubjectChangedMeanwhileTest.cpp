// A teacher's writes of marks against the change of his subject's teacher: MATH of 6B, his when
// his window listed it, is given to another teacher on another workstation before he saves (the
// cancellation: while its question is up). Every write a teacher reaches that stores or erases
// marks is refused in French naming the subject and the class, with nothing written (no mark, no
// journal row, no change-log row); given back to him, the same write goes through. The
// consultation's writes also let the head teacher of the class write in each of its subjects, as
// the consultation lists them for him. So do the definition, change and deletion of the subject's
// competence, from the competences window that listed it as his (which lists a teacher his own
// subjects only, head teacher or not).

#include "MarksEntryFixture.h"

#include "../workbook/SpreadsheetReader.h"

#include "AnnulationSaisie.h"
#include "DonneesAnnulation.h"
#include "DonneesConsultationNotes.h"
#include "DonneesImportationNotes.h"
#include "DonneesMatieresClasse.h"
#include "DonneesNotesEleve.h"
#include "DonneesReconductionNotes.h"
#include "Poste.h"
#include "UnitInsertUpdateCompetences.h"
#include "UnitParametreCompetences.h"
#include "UniteCDevoir.h"
#include "WorkbookReader.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

namespace {

class TeacherSubjectChangedMeanwhile : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Exec("INSERT INTO personne(mat, nom, pnom) VALUES('PMATH', 'Maths', 'Paul'), ('PFRAN', 'Français', 'Anne')");
        Exec("INSERT INTO personnel(mat, civilite) VALUES('PMATH', 'M.'), ('PFRAN', 'Mme')");
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        Session().Droits = QStringList();
        Session().IsEnseignant = true;
        Session().Login = "PMATH";
    }
    void TearDown() override
    {
        Session().IsEnseignant = false;
        MarksEntryTest::TearDown();
    }

public:
    // MATH of 6B given to PFRAN on another workstation, as Fichier > Classe saves a class's subject.
    void ConfierMathAPfran()
    {
        const int num = Scalar("SELECT num FROM classe_matiere WHERE classe = '6B' AND matiere = 'MATH'").toInt();
        TPoste poste([num] {
            if (!ModifierMatiereClasse(num, {"6B", "MATH", "PFRAN", 1, 4, 1})) throw Exception("modification non faite");
        });
        ASSERT_EQ(poste.Attendre(), QString());
        ASSERT_EQ(Scalar("SELECT enseignant FROM classe_matiere WHERE classe = '6B' AND matiere = 'MATH'").toString(), "PFRAN");
    }

    // What a write said when it did not go through: the text it raised, else its warnings; empty
    // when it went through.
    static QString Refus(const std::function<void()>& appel)
    {
        DialogTest::Reset();
        try {
            appel();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        QStringList l;
        for (const DialogTest::Message& m : DialogTest::Messages())
            if (m.type == TMsgDlgType::mtWarning || m.type == TMsgDlgType::mtError) l << m.text;
        return l.join('\n');
    }

    // Everything the writes store or erase, as one text.
    QString Etat()
    {
        QStringList l;
        for (const char* sql :
             {"SELECT GROUP_CONCAT(CONCAT(eleve, ':', id_proportion, ':', note, ':', proportion) ORDER BY id) FROM note",
              "SELECT GROUP_CONCAT(CONCAT(eleve, ':', matiere, ':', `sequence`, ':', note, ':', dispense) ORDER BY eleve, matiere, `sequence`) "
              "FROM notes_sequentielles",
              "SELECT COUNT(*) FROM journal", "SELECT COUNT(*) FROM modifications_notes"})
            l << Scalar(QString::fromLatin1(sql)).toString();
        return l.join(" | ");
    }
};

// The refusal; the consultation's writes also let the class's head teacher write.
QString NonConfiee(const QString& suite, bool consultation)
{
    return QStringLiteral("La matière « Libellé MATH » de la classe « 6B » ne vous est plus confiée : elle a été confiée à un autre "
                          "enseignant%1, sur ce poste ou sur un autre. ")
               .arg(consultation ? ", ou la classe à un autre professeur titulaire" : "") +
           suite;
}

} // namespace

TEST_F(TeacherSubjectChangedMeanwhile, AWriteOfMarksOfASubjectGivenToAnotherTeacherMeanwhileIsRefusedAndWritesNothing)
{
    QTemporaryDir dossier;
    const QString classeur = dossier.filePath("math.xlsx");
    RunPython({classeur}, "import sys, openpyxl\n"
                          "wb = openpyxl.Workbook()\n"
                          "wb.active.append(['A', 'NomA', 'PrenomA', 12])\n"
                          "wb.active.append(['B', 'NomB', 'PrenomB', 14])\n"
                          "wb.save(sys.argv[1])\n");
    AddSetup("6B", "MATH", "2", {{"Devoir 1", 100}});
    const TCDevoir devoir(math.toInt(), "Devoir 1", 100);
    const TDevoirConsulte consulte{"6B", "MATH", "Libellé MATH", "1", &devoir, {&devoir}};
    using TEntre = std::function<void()>;  // the other workstation's change, when the user acts
    const struct {
        const char* nom;
        bool notes;  // A and B have their marks of MATH's assignment before the write
        std::function<void(const TEntre&)> ecrire;
        QString suite;
        bool consultation;
    } cas[] = {
        {"the entry grid", false,
         [this](const TEntre& entre) {
             TFormSelectSCM picker;
             Choisir(picker, "6B", "MATH");
             std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
             ASSERT_TRUE(f);
             Saisir(f.get(), {{"A", "12"}, {"B", "14"}});
             entre();
             f->BitBtnEnregistrerClick();
         },
         "Aucune note n'a été enregistrée.", false},
        {"the import from a workbook", false,
         [&](const TEntre& entre) {
             TParamsImportNotes p;
             p.Classe = "6B";
             p.Matiere = "MATH";
             p.LibelleMatiere = "Libellé MATH";
             p.Sequence = "1";
             p.Devoir = &devoir;
             p.Devoirs = {&devoir};
             p.Absentes = TNotesAbsentes::Ignorer;
             p.Fichier = classeur;
             entre();
             TWorkbookSession classeurs;
             ImporterNotes(p, classeurs);
         },
         "Aucune note n'a été importée.", false},
        {"the carry-over into another assignment", true,
         [](const TEntre& entre) {
             entre();
             const QString refus = ReconduireNotes("6B", {"MATH", "Libellé MATH", "1", "Devoir 1"}, {"MATH", "Libellé MATH", "2", "Devoir 1"});
             if (!refus.isEmpty()) throw ERefus(refus);
         },
         "Aucune note n'a été reconduite.", false},
        {"the cancellation of the marks entry, while its question is up", true,
         [](const TEntre& entre) {
             TFormAnnulationSaisie f;
             f.Preparer();
             Choisir(f, "6B", "1", "MATH", 0);
             // Its sequence marks were computed: two questions, the change made while the last is up.
             DialogTest::Answer(mrYes);
             DialogTest::AnswerAfter(mrYes, entre);
             f.Button1Click();
         },
         "Rien n'a été effacé : les moyennes et les décisions de la classe sont conservées.", false},
        {"one student's marks", false,
         [&](const TEntre& entre) {
             TNoteEleveAEcrire n;
             n.IdDevoir = math.toInt();
             n.Matiere = "MATH";
             n.Inserer = true;
             n.Valeur = 15;
             n.PoidsDevoir = 100;
             n.Libelle = "Libellé MATH";
             entre();
             EnregistrerNotesEleve({"A", "6B", "1", {n}, "NomA PrenomA"}, {});
         },
         "Aucune note n'a été enregistrée.", false},
        {"the dispensation of chosen students", true,
         [&](const TEntre& entre) {
             entre();
             DispenserEleves(consulte, {"A"}, {});
         },
         "Aucune dispense n'a été enregistrée.", true},
        {"the dispensation of the whole class", false,
         [&](const TEntre& entre) {
             entre();
             DispenserToutLeMonde(consulte, false, {});
         },
         "Aucune dispense n'a été enregistrée.", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("UPDATE classe_matiere SET enseignant = 'PMATH' WHERE classe = '6B' AND matiere = 'MATH'");
        for (const char* table : {"note", "journal", "modifications_notes"}) Exec(QStringLiteral("DELETE FROM %1").arg(table));
        if (c.notes) {
            Mark("A", math, 10);
            Mark("B", math, 11);
        }
        const QString avant = Etat();
        EXPECT_EQ(Refus([&] { c.ecrire([this] { ConfierMathAPfran(); }); }), NonConfiee(c.suite, c.consultation));
        EXPECT_EQ(Etat(), avant);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

        // His again: the same write goes through.
        Exec("UPDATE classe_matiere SET enseignant = 'PMATH' WHERE classe = '6B' AND matiere = 'MATH'");
        EXPECT_EQ(Refus([&] { c.ecrire([] {}); }), QString());
        EXPECT_NE(Etat(), avant);
    }
    // The consultation lists every subject of the class he heads: he dispenses in FRAN.
    Exec("UPDATE classe SET prof_titulaire = 'PMATH' WHERE code = '6B'");
    Mark("A", fran[0], 10);
    Mark("A", fran[1], 12);
    const TCDevoir d1(fran[0].toInt(), "Devoir 1", 40), d2(fran[1].toInt(), "Devoir 2", 60);
    EXPECT_EQ(Refus([&] { DispenserEleves({"6B", "FRAN", "Libellé FRAN", "1", &d1, {&d1, &d2}}, {"A"}, {}); }), QString());
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 10 0"});
}

TEST_F(TeacherSubjectChangedMeanwhile, ACompetenceOfASubjectGivenToAnotherTeacherMeanwhileIsNeitherWrittenNorDeleted)
{
    Exec("INSERT IGNORE INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
    Exec("UPDATE niveau SET id_section = 1 WHERE code = 'N6'");
    // He heads the class: the window lists him his own subjects all the same, and so do the writes.
    Exec("UPDATE classe SET prof_titulaire = 'PMATH' WHERE code = '6B'");
    const int num = Scalar("SELECT num FROM classe_matiere WHERE classe = '6B' AND matiere = 'MATH'").toInt();
    const auto etat = [this] {
        return Scalar("SELECT CONCAT(IFNULL(GROUP_CONCAT(CONCAT(id_classe_matiere, ':', typesession, ':', IFNULL(session, '-'), ':', "
                      "lib_competence) ORDER BY id), ''), ' | ', (SELECT COUNT(*) FROM journal), ' | ', "
                      "(SELECT COUNT(*) FROM verrou_ligne)) FROM competences")
            .toString();
    };
    using TEntre = std::function<void()>;  // the other workstation's change, while the question is up
    // The window of sequence 1 in 6B, its row of MATH chosen, as the teacher sees it.
    const auto fenetre = [](TFormParametreCompetences& f) {
        f.Preparer();
        ASSERT_NE(f.Selection->Classe(), nullptr);
        ASSERT_EQ(f.Selection->Classe()->GetCode(), "6B");
        ASSERT_EQ(f.DBGrid1->rowCount(), 1);
        ASSERT_EQ(f.DBGrid1->item(0, 0)->text(), "Libellé MATH");
        f.DBGrid1->setCurrentCell(0, 0);
    };
    const auto saisir = [&](const TEntre& entre) {
        TFormParametreCompetences f;
        fenetre(f);
        DialogTest::OnForm(QStringLiteral("TFormInsertUpdateCompetences"), [&](QDialog* d) {
            auto* dlg = static_cast<TFormInsertUpdateCompetences*>(d);
            dlg->MemoLibCompetences->setPlainText("Résoudre une équation");
            DialogTest::AnswerAfter(mrYes, entre);
            dlg->BitBtnAjouter->click();
            return dlg->result() ? dlg->result() : int(mrClose);
        });
        f.BitBtnAjouterClick();
    };
    const struct {
        const char* nom;
        bool definie;  // MATH has its competence of sequence 1 before the write
        std::function<void(const TEntre&)> ecrire;
        QString suite;
    } cas[] = {
        {"the definition of the competence", false, saisir, "La compétence n'est pas enregistrée."},
        {"the change of the competence", true, saisir, "La compétence n'est pas enregistrée."},
        {"the deletion of the competence, while its question is up", true,
         [&](const TEntre& entre) {
             TFormParametreCompetences f;
             fenetre(f);
             DialogTest::AnswerAfter(mrYes, entre);
             f.BitBtnRetirerClick();
         },
         "Rien n'a été supprimé."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("UPDATE classe_matiere SET enseignant = 'PMATH' WHERE classe = '6B' AND matiere = 'MATH'");
        Exec("DELETE FROM competences");
        Exec("DELETE FROM journal");
        if (c.definie)
            Exec(QStringLiteral("INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) VALUES(%1, '0', '1', "
                                "'Calculer')")
                     .arg(num));
        const QString avant = etat();
        EXPECT_EQ(Refus([&] { c.ecrire([this] { ConfierMathAPfran(); }); }), NonConfiee(c.suite, false));
        EXPECT_EQ(etat(), avant);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

        // His again: the same write goes through.
        Exec("UPDATE classe_matiere SET enseignant = 'PMATH' WHERE classe = '6B' AND matiere = 'MATH'");
        EXPECT_EQ(Refus([&] { c.ecrire([] {}); }), QString());
        EXPECT_NE(etat(), avant);
    }
}
