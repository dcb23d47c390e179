// Writes of the marks set-up whose rules hold on what is recorded when they save, not on what their
// window read: another workstation deletes, adds or computes between the window's read and its save
// (the deletion of an assignment, the cancellation of a marks entry, the make-up subjects, the
// central creation of evaluations, the marks import asking its weights). Each write is refused in
// French naming what changed, as a warning, and writes nothing; a window that lists the rows shows
// them again as they are.

#include "MarksEntryFixture.h"
#include "AutrePoste.h"
#include "DernierMessage.h"

#include "../workbook/SpreadsheetReader.h"

#include "AjustementProportions.h"
#include "AnnulationDevoir.h"
#include "AnnulationSaisie.h"
#include "DonneesAnnulation.h"
#include "DonneesEvaluations.h"
#include "DonneesImportationNotes.h"
#include "DonneesRattrapage.h"
#include "EcritureEnTransaction.h"
#include "UniteCDevoir.h"
#include "UniteCMatiere.h"
#include "UnitGestionCentraliseeEvaluation.h"
#include "UniteParametrerMatiereRattrapage.h"
#include "WorkbookReader.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class AssignmentsChangedMeanwhile : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        // No sequence mark of FRAN yet: its assignments may be deleted.
        Exec("DELETE FROM notes_sequentielles WHERE matiere = 'FRAN'");
        Mark("A", fran[0], 10);
        Mark("B", fran[0], 12);
        Mark("A", fran[1], 14);
    }

    static QStringList Devoirs(const TFormChoixDevoirAnnulation& f)
    {
        QStringList l;
        for (int i = 0; i < f.ComboBoxDevoir->count(); ++i) l << f.ComboBoxDevoir->itemText(i);
        return l;
    }

    // The deletion of one of the two assignments (ids) of a subject of 6B in sequence 1 as another
    // workstation's window makes it, from the two it listed.
    static QString SupprimerAilleurs(TAutrePoste& autre, const QString& matiere, const QStringList& ids, int index)
    {
        return autre.Faire([&] {
            const TCDevoir d1(ids[0].toInt(), QStringLiteral("Devoir 1"), 40), d2(ids[1].toInt(), QStringLiteral("Devoir 2"), 60);
            TDevoirAnnule d{"6B", matiere, QStringLiteral("Libellé ") + matiere, "1", index == 0 ? &d1 : &d2, {&d1, &d2}};
            if (!SupprimerDevoir(d, {})) throw Exception("suppression non faite");
        });
    }

    // What the class's computed rows and a subject's set-up hold, as one text each.
    QStringList Etat(const QString& matiere)
    {
        QStringList l;
        const QString cle = QStringLiteral("C.classe = '6B' AND C.matiere = '%1' AND C.`sequence` = '1'").arg(matiere);
        for (const QString& sql :
             {QStringLiteral("SELECT GROUP_CONCAT(CONCAT(P.id, ':', P.intitule, ':', P.proportion) ORDER BY P.id) FROM proportion_devoirs P "
                             "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE ") + cle,
              QStringLiteral("SELECT nb_devoirs FROM config_nb_devoir_seq C WHERE ") + cle,
              QStringLiteral("SELECT GROUP_CONCAT(CONCAT(eleve, ':', id_proportion, ':', note, ':', proportion) ORDER BY id) FROM note"),
              QStringLiteral("SELECT COUNT(*) FROM notes_sequentielles"), QStringLiteral("SELECT COUNT(*) FROM moyenne_seq"),
              QStringLiteral("SELECT COUNT(*) FROM moyenne_trim"), QStringLiteral("SELECT COUNT(*) FROM moyenne_an"),
              QStringLiteral("SELECT COUNT(*) FROM decision"), QStringLiteral("SELECT COUNT(*) FROM journal")})
            l << Scalar(sql).toString();
        return l;
    }
};

// Two workstations each delete one of the two assignments of a subject, each from the list its
// window read before the other acted; the same assignment deleted twice; a third added, or the
// sequence marks computed, meanwhile. The second deletion is refused, naming what changed, and the
// subject keeps what the first left (an assignment, its marks, a count that says so).
TEST_F(AssignmentsChangedMeanwhile, TheDeletionOfAnAssignmentChecksItsRulesOnTheAssignmentsAsTheyAreWhenItSaves)
{
    const QString ouvert = QStringLiteral(", sur ce poste ou sur un autre, depuis l'ouverture de cette fenêtre");
    const struct {
        const char* matiere;  // a subject of its own, two assignments of 40 and 60 with marks
        std::function<QString(TAutrePoste&, const QString&, const QStringList&)> ailleurs;  // the other workstation; its error
        QString refus;
        QStringList liste;  // the assignments the window lists afterwards
    } cas[] = {
        {"HIST", [](TAutrePoste& a, const QString& m, const QStringList& ids) { return SupprimerAilleurs(a, m, ids, 1); },
         QStringLiteral("Le devoir « Devoir 1 » n'a pas été supprimé : « Devoir 2 » a été supprimé") + ouvert +
             QStringLiteral(", et la matière Libellé HIST (classe 6B, séquence 1) n'a plus que ce devoir. Vous ne pouvez annuler un "
                            "devoir que s'il y en a au moins 2."),
         {"Devoir 1"}},
        {"GEO", [](TAutrePoste& a, const QString& m, const QStringList& ids) { return SupprimerAilleurs(a, m, ids, 0); },
         QStringLiteral("Le devoir « Devoir 1 » (matière Libellé GEO, classe 6B, séquence 1) n'existe plus : il a été supprimé") + ouvert +
             QStringLiteral(". Rien n'a été supprimé."),
         {"Devoir 2"}},
        {"PHYS",
         [](TAutrePoste& a, const QString& m, const QStringList&) {
             return a.Faire([&] {
                 ExecuterEnTransaction([&] { AjouterEvaluation({"6B", m, "1"}, QStringLiteral("Rattrapage"), 0); });
             });
         },
         QStringLiteral("Le devoir « Devoir 1 » n'a pas été supprimé : les devoirs de la matière Libellé PHYS (classe 6B, séquence 1) "
                        "ont changé") +
             ouvert +
             QStringLiteral(" (« Rattrapage » ajouté), et le poids des devoirs restants en dépend. La liste des devoirs a été relue : "
                            "recommencez si vous le souhaitez."),
         {"Devoir 1", "Devoir 2", "Rattrapage"}},
    };
    for (const auto& c : cas) {
        const QString matiere = QLatin1String(c.matiere);
        SCOPED_TRACE(c.matiere);
        AddSubject("6B", matiere, 2);
        const QStringList ids = AddSetup("6B", matiere, "1", {{"Devoir 1", 40}, {"Devoir 2", 60}});
        Mark("A", ids[0], 10);
        Mark("B", ids[0], 12);
        Mark("A", ids[1], 14);
        TFormAnnulationDevoir f;
        f.Preparer();
        Choisir(f, "6B", "1", matiere, 0);
        ASSERT_EQ(Devoirs(f), (QStringList{"Devoir 1", "Devoir 2"}));
        // Between the window's read and its save, the other workstation acts.
        TAutrePoste autre(2);
        ASSERT_EQ(c.ailleurs(autre, matiere, ids), QString());
        const QStringList avant = Etat(matiere);
        DialogTest::Reset();
        DialogTest::Answer(mrYes);
        f.Button1Click();
        EXPECT_EQ(DernierMessage().text, c.refus);
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(DialogTest::Texts().size(), 2u) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(Etat(matiere), avant);
        // What the subject holds agrees with itself: its count is its number of assignments.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT nb_devoirs FROM config_nb_devoir_seq WHERE classe = '6B' AND matiere = '%1'").arg(matiere))
                      .toInt(),
                  Scalar(QStringLiteral("SELECT COUNT(*) FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                                        "WHERE C.classe = '6B' AND C.matiere = '%1'")
                             .arg(matiere))
                      .toInt());
        EXPECT_EQ(Devoirs(f), c.liste);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// The sequence marks of the subject computed on another workstation while the user gives the
// weights of the two assignments left (asked before the deletion's transaction): the deletion is
// refused, naming what changed, and deletes nothing.
TEST_F(AssignmentsChangedMeanwhile, SequenceMarksComputedWhileTheWeightsAreAskedStopTheDeletion)
{
    AddSubject("6B", "CHIM", 2);
    const QStringList ids = AddSetup("6B", "CHIM", "1", {{"Devoir 1", 20}, {"Devoir 2", 30}, {"Devoir 3", 50}});
    Mark("A", ids[0], 10);
    Mark("A", ids[1], 12);
    TFormAnnulationDevoir f;
    f.Preparer();
    Choisir(f, "6B", "1", "CHIM", 0);
    DialogTest::OnForm("TFormAjustementProportions", [&](QDialog* d) {
        auto* a = qobject_cast<TFormAjustementProportions*>(d);
        TAutrePoste autre(2);
        EXPECT_EQ(autre.Faire([] {
                      ExecuterEnTransaction([] {
                          TTQDataModule::Exec(TQDataModule->SQLQuery1, "INSERT INTO notes_sequentielles VALUES('A', 'CHIM', '1', 11, '0', '1')", {});
                      });
                  }),
                  QString());
        a->JvValidateEditDevoir1->setText("40");
        a->JvValidateEditDevoir2->setText("60");
        a->ButtonEnregistrerClick();
        return int(mrOk);
    });
    const QStringList avant = Etat("CHIM");
    DialogTest::Answer(mrYes);
    f.Button1Click();
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TFormAjustementProportions"});
    EXPECT_EQ(DernierMessage().text, "Le devoir « Devoir 1 » n'a pas été supprimé : les notes séquentielles de la matière Libellé CHIM "
                                     "(classe 6B, séquence 1) ont été calculées, sur ce poste ou sur un autre, depuis l'ouverture de "
                                     "cette fenêtre. Vous ne pouvez plus annuler ce devoir.");
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    // Only the computed row written meanwhile differs.
    QStringList apres = Etat("CHIM");
    apres[3] = avant[3];
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1").arg(ids[0])), 1);
}

// The one deletion that goes through names the assignment as it is recorded when it saves.
TEST_F(AssignmentsChangedMeanwhile, TheDeletionNamesTheAssignmentLeftAsItIsRecordedWhenItSaves)
{
    TFormAnnulationDevoir f;
    f.Preparer();
    Choisir(f, "6B", "1", "FRAN", 0);
    TAutrePoste autre(2);
    ASSERT_EQ(autre.Faire([&] { ExecuterEnTransaction([&] { ModifierEvaluation(fran[1].toInt(), "Composition", 60); }); }), QString());
    DialogTest::Answer(mrYes);
    f.Button1Click();
    EXPECT_EQ(DernierMessage().text, "Le devoir « Devoir 1 » (matière Libellé FRAN, classe 6B, séquence 1) a été supprimé avec ses "
                                     "2 note(s).\r\nPoids des devoirs restants : « Composition » : 100 %.");
    EXPECT_EQ(Notes(fran[1]), QStringList{"A 14 100"});
    EXPECT_EQ(Scalar("SELECT nb_devoirs FROM config_nb_devoir_seq WHERE classe = '6B' AND matiere = 'FRAN'").toInt(), 1);
}

// Cancelling the marks entry of an assignment another workstation deleted meanwhile erases
// nothing: the class's averages and decisions stay, and the window lists what is left.
TEST_F(AssignmentsChangedMeanwhile, CancellingTheEntryOfAnAssignmentDeletedMeanwhileErasesNothing)
{
    for (const char* e : {"A", "B"}) {
        const QString m = QLatin1String(e);
        Exec(QStringLiteral("INSERT INTO moyenne_seq VALUES ('%1', '1', 11, '1')").arg(m));
        Exec(QStringLiteral("INSERT INTO moyenne_trim VALUES ('%1', '1', 11, '1')").arg(m));
        Exec(QStringLiteral("INSERT INTO moyenne_an VALUES ('%1', 11, '1')").arg(m));
        Exec(QStringLiteral("INSERT INTO decision (mat, decision) VALUES ('%1', 'Admis')").arg(m));
    }
    TFormAnnulationSaisie f;
    f.Preparer();
    Choisir(f, "6B", "1", "FRAN", 0);
    ASSERT_EQ(Devoirs(f), (QStringList{"Devoir 1", "Devoir 2"}));
    TAutrePoste autre(2);
    ASSERT_EQ(SupprimerAilleurs(autre, "FRAN", fran, 0), QString());
    const QStringList avant = Etat("FRAN");
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    f.Button1Click();
    EXPECT_EQ(DernierMessage().text, "Le devoir « Devoir 1 » (matière Libellé FRAN, classe 6B, séquence 1) n'existe plus : il a été "
                                     "supprimé, sur ce poste ou sur un autre, depuis l'ouverture de cette fenêtre. Rien n'a été "
                                     "effacé : les moyennes et les décisions de la classe sont conservées.");
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Etat("FRAN"), avant);
    EXPECT_EQ(Count("moyenne_an"), 2);
    EXPECT_EQ(Count("decision"), 2);
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_EQ(Devoirs(f), QStringList{"Devoir 2"});
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// The make-up session of a class: a subject added once another workstation removed it from the
// class, or added it to the session; a subject removed from the session twice. Each write is
// refused naming what changed, writes nothing, and the form lists the session as it is.
TEST_F(AssignmentsChangedMeanwhile, AMakeUpSubjectIsAddedOrRemovedOnlyAsTheClassHoldsItWhenTheWriteSaves)
{
    AddSubject("6B", "HIST", 2);
    const QString sessions = QStringLiteral(
        "SELECT CONCAT((SELECT COUNT(*) FROM config_nb_devoir_seq WHERE `sequence` = '7'), '/', "
        "(SELECT COUNT(*) FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE C.`sequence` = '7'), "
        "'/', (SELECT COUNT(*) FROM config_nb_devoir_seq C WHERE NOT EXISTS (SELECT 1 FROM classe_matiere M "
        "WHERE M.classe = C.classe AND M.matiere = C.matiere)))");
    const auto ajouter = [](const QString& matiere) {
        return [matiere] { ExecuterEnTransaction([&] { AjouterMatiereRattrapage("6B", matiere); }); };
    };
    // Added once the class no longer teaches it.
    {
        TAutrePoste autre(2);
        ASSERT_EQ(autre.Faire([] {
                      ExecuterEnTransaction([] {
                          TTQDataModule::Exec(TQDataModule->SQLQuery1, "DELETE FROM classe_matiere WHERE classe = '6B' AND matiere = 'HIST'", {});
                      });
                  }),
                  QString());
        EXPECT_EQ(RefusDe(ajouter("HIST")), "La matière « HIST » n'est plus enseignée en classe 6B : elle en a été retirée, sur ce poste ou "
                                            "sur un autre. La matière n'est pas ajoutée à la session de rattrapage.");
        EXPECT_EQ(Scalar(sessions).toString(), "0/0/0");
    }
    // Added twice: once elsewhere, then from a window that still offered it.
    {
        TAutrePoste autre(2);
        ASSERT_EQ(autre.Faire(ajouter("MATH")), QString());
        EXPECT_EQ(RefusDe(ajouter("MATH")), "La matière « MATH » est déjà dans la session de rattrapage de la classe 6B : elle y a été "
                                            "ajoutée, sur ce poste ou sur un autre. La matière n'est pas ajoutée à la session de rattrapage.");
        EXPECT_EQ(Scalar(sessions).toString(), "1/1/0");
    }
    // Removed twice.
    {
        const int id = Scalar("SELECT id FROM config_nb_devoir_seq WHERE classe = '6B' AND `sequence` = '7' AND matiere = 'MATH'").toInt();
        TAutrePoste autre(2);
        ASSERT_EQ(autre.Faire([id] { ExecuterEnTransaction([id] { RetirerMatiereRattrapage(id, "MATH -- Libellé MATH"); }); }), QString());
        EXPECT_EQ(RefusDe([id] { ExecuterEnTransaction([id] { RetirerMatiereRattrapage(id, "MATH -- Libellé MATH"); }); }),
                  "La matière MATH -- Libellé MATH n'est plus dans la session de rattrapage : elle en a été retirée, sur ce poste ou "
                  "sur un autre. Rien n'a été retiré.");
        EXPECT_EQ(Scalar(sessions).toString(), "0/0/0");
    }
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// The removal of a subject from the class held by another workstation until the addition waits
// for its lock, then committed: the addition, run through the form, sees the subject gone, says
// so, and the form lists the class as it is now.
TEST_F(AssignmentsChangedMeanwhile, AMakeUpSubjectWaitingForItsRemovalFromTheClassIsRefusedByTheForm)
{
    // The form lists the levels of the sections.
    Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
    Exec("UPDATE niveau SET id_section = 1");
    TFormParametrerMatiereRattrapage f;
    f.Preparer();
    f.ComboBoxClasse->setCurrentIndex(Index(f.ComboBoxClasse, "6B"));
    const int math = f.ComboBoxMatiere->findText("MATH -- Libellé MATH");
    ASSERT_GE(math, 0) << f.ComboBoxClasse->currentText().toStdString() << " / " << f.ComboBoxMatiere->count();
    f.ComboBoxMatiere->setCurrentIndex(math);
    TAutrePosteTenant autre(Server, YearDb,
                            {"SELECT num FROM classe_matiere WHERE classe = '6B' AND matiere = 'MATH' FOR UPDATE",
                             "DELETE FROM classe_matiere WHERE classe = '6B' AND matiere = 'MATH'"},
                            "INFO LIKE '%classe_matiere%'", true);
    DialogTest::Reset();
    f.BitBtnAjouter->click();
    EXPECT_EQ(autre.Finir(), QString());
    EXPECT_TRUE(autre.Vu()) << "the addition never waited for the removal";
    EXPECT_EQ(DialogTest::Texts(), QStringList{"La matière « MATH » n'est plus enseignée en classe 6B : elle en a été retirée, sur ce "
                                               "poste ou sur un autre. La matière n'est pas ajoutée à la session de rattrapage."});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count("config_nb_devoir_seq", "`sequence` = '7'"), 0);
    EXPECT_EQ(f.ComboBoxMatiere->findText("MATH -- Libellé MATH"), -1);
    EXPECT_EQ(f.DBGridMatieres->rowCount(), 0);
}

// "Créer globalement" for a class deleted since the form listed it: refused naming the class,
// nothing written, instead of a report of a set-up done.
TEST_F(AssignmentsChangedMeanwhile, TheCentralCreationForAClassDeletedMeanwhileIsRefused)
{
    AddClass("C9", "0");
    AddSubject("C9", "MATH", 2);
    TAutrePoste autre(2);
    ASSERT_EQ(autre.Faire([] {
                  ExecuterEnTransaction([] {
                      for (const char* sql : {"DELETE FROM classe_matiere WHERE classe = 'C9'", "DELETE FROM classe WHERE code = 'C9'"})
                          TTQDataModule::Exec(TQDataModule->SQLQuery1, QLatin1String(sql), {});
                  });
              }),
              QString());
    DialogTest::Reset();
    EXPECT_EQ(CreerEvaluationsCentralisees("C9", QString(), -1, "1", "EVA", 100, QString(), 0), QString());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"La classe « C9 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                               "Aucune évaluation n'a été créée."});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count("config_nb_devoir_seq", "classe = 'C9'"), 0);
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'EVA'"), 0);
}

// The marks import into one of three assignments removed since the form listed them is refused
// before any question on the weights is asked (the removed assignment's weights included).
TEST_F(AssignmentsChangedMeanwhile, TheMarksImportIntoAnAssignmentRemovedMeanwhileIsRefusedBeforeAskingTheWeights)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath("ang.xlsx");
    RunPython({fichier}, "import sys, openpyxl\n"
                         "wb = openpyxl.Workbook()\n"
                         "wb.active.append(['A', 'NomA', 'PrenomA', 12])\n"
                         "wb.active.append(['B', 'NomB', 'PrenomB', 14])\n"
                         "wb.save(sys.argv[1])\n");
    // A, dispensed from the first ANG assignment, would need his weights shared by hand.
    Mark("A", ang[0], -1);
    Mark("A", ang[1], 10);
    std::vector<std::unique_ptr<TCDevoir>> objets;
    TParamsImportNotes p;
    p.Classe = "6B";
    p.Matiere = "ANG";
    p.LibelleMatiere = "Libellé ANG";
    p.Sequence = "1";
    for (int i = 0; i < 3; ++i) {
        objets.push_back(std::make_unique<TCDevoir>(ang[i].toInt(), QStringLiteral("Devoir %1").arg(i + 1), QList<double>{20, 30, 50}[i]));
        p.Devoirs << objets.back().get();
    }
    p.Absentes = TNotesAbsentes::Ignorer;
    p.Fichier = fichier;
    const QString notes = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(eleve, ':', id_proportion, ':', note, ':', proportion) ORDER BY id) "
                                         "FROM note");
    const QString avant = Scalar(notes).toString();
    const struct {
        const char* nom;
        int devoir;  // the assignment imported
        QString refus;
    } cas[] = {
        {"the assignment imported removed", 2,
         "L'évaluation « Devoir 3 » n'existe plus : elle a été retirée, sur ce poste ou sur un autre. Aucune note n'a été importée."},
        {"another assignment of the subject removed", 1,
         "Les évaluations de la matière Libellé ANG (classe 6B, séquence 1) ont changé, sur ce poste ou sur un autre, depuis leur "
         "affichage : aucune note n'a été importée. Choisissez à nouveau l'évaluation et recommencez."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        p.Devoir = p.Devoirs[c.devoir];
        // Removed elsewhere, as the set-up form removes an evaluation without marks.
        const int retire = ang[2].toInt();
        TAutrePoste autre(2);
        if (Count("proportion_devoirs", QStringLiteral("id = %1").arg(retire)) == 1)
            ASSERT_EQ(autre.Faire([retire] { ExecuterEnTransaction([retire] { RetirerEvaluation({"6B", "ANG", "1"}, retire); }); }), QString());
        QStringList questions;
        const TCorrectionTroisDevoirs correction = [&](TPartageProportions& q) {
            QStringList colonnes;
            for (const TDevoirConfigure& d : q.Devoirs) colonnes << d.Intitule;
            questions << colonnes.join(',');
            return false;
        };
        QString dit;
        try {
            TWorkbookSession classeurs;
            ImporterNotes(p, classeurs, correction);
            dit = "importé";
        } catch (const std::exception& e) {
            dit = ExceptionMessage(e);
        }
        EXPECT_EQ(dit, c.refus);
        EXPECT_EQ(questions, QStringList()) << "a question was asked on the weights of the assignments as they were";
        EXPECT_EQ(Scalar(notes).toString(), avant);
        EXPECT_EQ(Count("journal"), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// The set-up of one subject's evaluations, written by two workstations from what each form read:
// a weight past 100, a title twice, a fourth evaluation, the modification or the removal of an
// evaluation removed meanwhile. The second write is refused naming the rule and what changed; the
// set-up keeps at most three evaluations, weights of at most 100, each title once, and a count
// that is its number of evaluations. Each case starts from what the one before left.
TEST_F(AssignmentsChangedMeanwhile, TheEvaluationsOfASubjectKeepTheirRulesWhenTwoWorkstationsWriteThem)
{
    AddSubject("6B", "HIST", 2);
    const TCleEvaluation cle{"6B", "HIST", "2"};
    const QString changees = QStringLiteral(" : les évaluations de la matière HIST (classe 6B, séquence 2) ont changé, sur ce poste ou "
                                            "sur un autre, depuis leur affichage. ");
    const auto ajouter = [cle](const QString& intitule, double poids) {
        return [=] { ExecuterEnTransaction([&] { AjouterEvaluation(cle, intitule, poids); }); };
    };
    QMap<QString, int> ids;  // the evaluations as the forms read them
    const auto lire = [&] {
        for (const TEvaluation& e : LireEvaluations(cle)) ids.insert(e.Intitule, e.Id);
    };
    const QString etat = QStringLiteral(
        "SELECT CONCAT(C.nb_devoirs, ' ', GROUP_CONCAT(CONCAT(P.intitule, '=', P.proportion) ORDER BY P.id)) FROM config_nb_devoir_seq C "
        "INNER JOIN proportion_devoirs P ON P.idconfig = C.id WHERE C.classe = '6B' AND C.matiere = 'HIST' AND C.`sequence` = '2' "
        "GROUP BY C.id");
    ASSERT_EQ(RefusDe(ajouter("E1", 30)), QString());
    const struct {
        const char* nom;
        std::function<void()> ailleurs, ici;  // the other workstation's write, then this one's, from what its form read
        QString refus, reste;
    } cas[] = {
        {"a weight past 100", [&] { ExecuterEnTransaction([&] { ModifierEvaluation(ids.value("E1"), "E1", 80); }); },
         ajouter("E2", 50), "Proportion trop grande, la somme doit être inférieure à 100" + changees + "L'évaluation n'est pas ajoutée.",
         "1 E1=80"},
        {"a title twice", ajouter("Devoir", 10), ajouter("DEVOIR", 5),
         "Il existe déjà une évaluation avec cet intitulé pour la même matière, dans la même classe et la même séquence" + changees +
             "L'évaluation n'est pas ajoutée.",
         "2 E1=80,Devoir=10"},
        {"a fourth evaluation", ajouter("E3", 5), ajouter("E4", 5),
         "Impossible de configurer trois évaluations pour une séquence" + changees + "L'évaluation n'est pas ajoutée.",
         "3 E1=80,Devoir=10,E3=5"},
        {"the modification of an evaluation removed meanwhile",
         [&] { ExecuterEnTransaction([&] { RetirerEvaluation(cle, ids.value("Devoir")); }); },
         [&] { ExecuterEnTransaction([&] { ModifierEvaluation(ids.value("Devoir"), "Devoir", 10); }); },
         "Cette évaluation n'existe plus : elle a été retirée, sur ce poste ou sur un autre. Rien n'a été modifié.", "2 E1=80,E3=5"},
        {"the removal of an evaluation removed meanwhile",
         [&] { ExecuterEnTransaction([&] { RetirerEvaluation(cle, ids.value("E3")); }); },
         [&] { ExecuterEnTransaction([&] { RetirerEvaluation(cle, ids.value("E3")); }); },
         "Cette évaluation n'existe plus : elle a été retirée, sur ce poste ou sur un autre. Rien n'a été retiré.", "1 E1=80"},
    };
    TAutrePoste autre(2);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        lire();
        ASSERT_EQ(autre.Faire(c.ailleurs), QString());
        EXPECT_EQ(RefusDe(c.ici), c.refus);
        EXPECT_EQ(Scalar(etat).toString(), c.reste);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
