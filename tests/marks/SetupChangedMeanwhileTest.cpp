// Writes of the marks set-up and of the competences whose rules hold on what is recorded when they
// save, under the lock the competing write takes, not on what their window read: another
// workstation removes the subject from the class, deletes the competence, adds an evaluation,
// removes the evaluation or fills the destination of a copy while the question is up (or just
// before the write). Each write is refused in French naming what changed and writes nothing; the
// removal of a subject from its class takes its competences with it.

#include "MarksFixture.h"
#include "DernierMessage.h"

#include "AutrePoste.h"
#include "ConnexionsTest.h"
#include "DonneesCompetences.h"
#include "DonneesEvaluations.h"
#include "DonneesMatieresClasse.h"
#include "EcritureEnTransaction.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"
#include "UnitConfigEvaluationBySubject.h"
#include "UnitInsertUpdateCompetences.h"
#include "UnitModificationCentraliseEvaluation.h"
#include "UnitParametreCompetences.h"
#include "UnitTransfertCompetences.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include <functional>
#include <memory>

namespace {

void Choisir(QComboBox* liste, const QString& texte)
{
    const int i = liste->findText(texte, Qt::MatchContains);
    ASSERT_GE(i, 0) << texte.toStdString();
    liste->setCurrentIndex(i);
}

// Another workstation's write, run to its end while the caller waits: its error, empty when done.
QString Ailleurs(const std::function<void()>& ecriture)
{
    TPoste poste(ecriture);
    return poste.Attendre();
}

class SetupChangedMeanwhile : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
        AddClass("6A", "3");
        AddClass("6B", "3");
        Exec("UPDATE niveau SET id_section = 1");
        for (const char* c : {"6A", "6B"}) {
            AddSubject(c, "MATH", 4);
            AddSubject(c, "FRAN", 3);
        }
        AddStudent("A", "6A");
    }

    int Num(const QString& classe, const QString& matiere)
    {
        return Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '%1' AND matiere = '%2'").arg(classe, matiere)).toInt();
    }

    // The removal of the subject from the class, as Paramètres > matières du bulletin makes it.
    QString RetirerAilleurs(const QString& classe, const QString& matiere)
    {
        const int num = Num(classe, matiere);
        return Ailleurs([=] {
            if (!RetirerMatiereClasse(num, classe, matiere)) throw Exception(QStringLiteral("retrait non fait"));
        });
    }

    // What the marks set-up and the competences hold, and the journal.
    QStringList Etat()
    {
        QStringList l;
        for (const char* sql :
             {"SELECT GROUP_CONCAT(CONCAT(classe, '/', matiere, '/', `sequence`, '/', nb_devoirs) ORDER BY id) FROM config_nb_devoir_seq",
              "SELECT GROUP_CONCAT(CONCAT(idconfig, ':', intitule, ':', proportion) ORDER BY id) FROM proportion_devoirs",
              "SELECT GROUP_CONCAT(CONCAT(id_classe_matiere, ':', typesession, ':', IFNULL(session, '-'), ':', lib_competence) ORDER BY id) "
              "FROM competences",
              "SELECT COUNT(*) FROM journal"})
            l << Scalar(QString::fromLatin1(sql)).toString();
        return l;
    }
};

} // namespace

// "Paramétrer les évaluations" par matière: the subject removed from the class while "Voulez-vous
// vraiment ajouter cette évaluation ?" is up. The addition is refused, and no set-up is made for a
// subject the class no longer has (given back later, it would hold that evaluation at 0 %).
TEST_F(SetupChangedMeanwhile, AnEvaluationIsNotAddedToASubjectRemovedFromTheClassWhileItsQuestionIsUp)
{
    TFormConfigEvaluationBySubject form;
    form.Preparer();
    Choisir(form.ComboBoxSection, "Francophone");
    Choisir(form.ComboBoxClasse, "6A");
    Choisir(form.ComboBoxMatiere, "MATH");
    form.EditIntitule->setText("Devoir 1");
    form.JvValidateEditProportion->setText(QLocale().toString(40.0, 'f', 2));
    QStringList avant;
    DialogTest::AnswerAfter(mrYes, [&] {
        ASSERT_EQ(RetirerAilleurs("6A", "MATH"), "");
        avant = Etat();
    });
    form.BitBtnAjouterClick();
    EXPECT_EQ(DernierMessage().text, "La matière « MATH » n'est plus enseignée en classe 6A : elle en a été retirée, sur ce poste ou sur "
                                     "un autre. L'évaluation n'est pas ajoutée.");
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Etat(), avant);
    EXPECT_EQ(Count("config_nb_devoir_seq", "classe = '6A' AND matiere = 'MATH'"), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// The text dialog of a competence, the other workstation acting while "Confirmez-vous cette
// opération?" is up: the subject removed from the class (which takes its competences), or the
// competence deleted. Each save is refused naming what changed, and writes nothing.
TEST_F(SetupChangedMeanwhile, ACompetenceIsNotWrittenForASubjectOrACompetenceGoneWhileItsQuestionIsUp)
{
    const auto definir = [this](const QString& matiere) {
        Exec(QStringLiteral("INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) VALUES(%1, '0', '1', "
                            "'Calculer')")
                 .arg(Num("6A", matiere)));
        return Scalar(QStringLiteral("SELECT MAX(id) FROM competences")).toInt();
    };
    const struct {
        const char* nom;
        const char* matiere;
        bool existante;  // the dialog changes a stored competence
        std::function<QString(int num, int competence)> ailleurs;
        QString refus;
    } cas[] = {
        {"a new competence, the subject removed", "HIST", false,
         [this](int, int) { return RetirerAilleurs("6A", "HIST"); },
         "La matière de cette compétence n'est plus enseignée dans la classe : elle en a été retirée, sur ce poste ou sur un autre. "
         "La compétence n'est pas enregistrée."},
        {"a change, the subject removed with its competences", "GEO", true,
         [this](int, int) { return RetirerAilleurs("6A", "GEO"); },
         "La matière de cette compétence n'est plus enseignée dans la classe : elle en a été retirée, sur ce poste ou sur un autre. "
         "La compétence n'est pas enregistrée."},
        {"a change, the competence deleted", "SVT", true,
         [](int, int competence) { return Ailleurs([=] { ExecuterEnTransaction([=] { SupprimerCompetence(competence); }); }); },
         "Cette compétence n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. La compétence n'est pas enregistrée."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        AddSubject("6A", QString::fromLatin1(c.matiere), 2);
        const int num = Num("6A", c.matiere);
        TFormInsertUpdateCompetences dlg;
        dlg.id_calsse_matiere = num;
        dlg.id_competence = c.existante ? definir(c.matiere) : -1;
        dlg.MemoLibCompetences->setPlainText("Raisonner");
        QStringList avant;
        DialogTest::Reset();
        DialogTest::AnswerAfter(mrYes, [&] {
            ASSERT_EQ(c.ailleurs(num, dlg.id_competence), "");
            avant = Etat();
        });
        dlg.BitBtnAjouterClick();
        EXPECT_EQ(DernierMessage().text, c.refus);
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Etat(), avant);
        // Nothing is left of a subject the class no longer has.
        EXPECT_EQ(Count("competences", "id_classe_matiere NOT IN (SELECT num FROM classe_matiere)"), 0);
        EXPECT_EQ(Count("competences", "lib_competence = 'Raisonner'"), 0);
        EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
    }
}

// "Modifier globalement" re-weights an evaluation while another workstation, in the middle of its
// own write, adds an evaluation to one of the set-ups: the change waits for it (the set-ups locked
// before the rules are checked), then refuses a set-up whose weights would no longer add up to 100.
TEST_F(SetupChangedMeanwhile, TheCentralChangeWaitsForAnAdditionUnderWayAndKeepsEverySetUpAt100)
{
    AddSetup("6A", "MATH", "1", {{"EVA1", 50}, {"EVA2", 30}});
    AddSetup("6B", "MATH", "1", {{"EVA1", 30}, {"EVA2", 30}});
    Exec("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB");
    Exec("INSERT INTO pause_poste VALUES (1, 0)");
    Direct->Execute("CREATE TRIGGER pause_evaluation AFTER INSERT ON proportion_devoirs FOR EACH ROW BEGIN IF @pause_ici = 1 THEN "
                    "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END");
    TAutrePosteTenant tenant(Server, YearDb, {"SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE"}, "FALSE");
    TPoste ajout([] {
        TQDataModule->TQSQLConnection->Execute("SET @pause_ici = 1");
        ExecuterEnTransaction([] { AjouterEvaluation({"6A", "MATH", "1"}, "EVA3", 20); });
    });
    ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, ajout)) << "the addition did not stop";
    const QString annee = Year;
    QString refus;
    TPoste changement([&] {
        try {
            ExecuterEnTransaction([&] { ModifierEvaluationParClasses(annee, "1", "EVA1", "Devoir", {"6A", "6B"}, 70); });
        } catch (const std::exception& e) {
            refus = ExceptionMessage(e);
        }
    });
    const bool enAttente = AttendreSonAttenteDeVerrou(Direct, changement);
    EXPECT_EQ(tenant.Finir(), "");
    EXPECT_EQ(ajout.Attendre(), "");
    EXPECT_EQ(changement.Attendre(), "");
    EXPECT_TRUE(enAttente) << "the change did not wait for the addition";
    EXPECT_EQ(refus, "La somme des proportions ne serait plus égale à 100 dans : 6A (MATH). Modification refusée.");
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'Devoir'"), 0);
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(C.classe, '=', S) ORDER BY C.classe) FROM (SELECT idconfig, SUM(proportion) AS S "
                     "FROM proportion_devoirs GROUP BY idconfig) P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig")
                  .toString(),
              "6A=100,6B=60");
}

// "Modifier globalement" with a weight of 0 removes the evaluation where it has no mark: removed
// meanwhile by another workstation while the question is up, the removal says so, never
// "Modification effectuée avec succès" with nothing removed; marked wherever it is, the same.
TEST_F(SetupChangedMeanwhile, TheCentralRemovalOfAnEvaluationGoneOrMarkedEverywhereSaysSo)
{
    AddSetup("6A", "MATH", "1", {{"EVA1", 50}, {"EVA2", 50}});
    const QString marquee = AddSetup("6A", "FRAN", "1", {{"EVA3", 50}, {"EVA4", 50}}).first();
    Mark("A", marquee, 12);
    const QString annee = Year;
    TFormModificationCentraliseEvaluation form;
    form.Preparer();
    Choisir(form.ComboBoxNiveau, "Sixième");
    Choisir(form.ComboBoxClasse, "6A");
    Choisir(form.ComboBoxEvaluation, "EVA1");
    form.JvValidateEditProportion->setText(QLocale().toString(0.0, 'f', 2));
    QStringList avant;
    DialogTest::AnswerAfter(mrYes, [&] {
        ASSERT_EQ(Ailleurs([&] { ExecuterEnTransaction([&] { SupprimerEvaluationParClasses(annee, "1", "EVA1", {"6A"}); }); }), "");
        avant = Etat();
    });
    form.BitBtnEnregistrerClick();
    EXPECT_EQ(DernierMessage().text, "L'évaluation « EVA1 » de la séquence 1 n'existe plus dans ces classes : elle a été retirée ou "
                                     "renommée, sur ce poste ou sur un autre. Rien n'a été retiré.");
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Etat(), avant);

    DialogTest::Reset();
    Choisir(form.ComboBoxEvaluation, "EVA3");
    form.JvValidateEditProportion->setText(QLocale().toString(0.0, 'f', 2));
    DialogTest::Answer(mrYes);
    form.BitBtnEnregistrerClick();
    EXPECT_EQ(DernierMessage().text, "L'évaluation « EVA3 » de la séquence 1 a des notes dans toutes les matières de ces classes qui "
                                     "l'ont : elle n'est retirée d'aucune. Rien n'a été retiré.");
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'EVA3'"), 1);
}

// "Transférer les compétences": another workstation defines a competence of the destination period
// once the window has checked that it had none, just before the copy's transaction: the copy is
// refused naming what changed, and copies nothing.
TEST_F(SetupChangedMeanwhile, TheCompetenceCopyRefusesADestinationFilledSinceTheWindowCheckedIt)
{
    for (const char* m : {"MATH", "FRAN"})
        Exec(QStringLiteral("INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) VALUES(%1, '0', '1', 'Lire')")
                 .arg(Num("6A", QLatin1String(m))));
    TFormTransfertCompetences form;
    form.Preparer();
    Choisir(form.Source->ComboBoxClasse, "Classe 6A");
    Choisir(form.Destination->ComboBoxClasse, "Classe 6B");
    const int fran = Num("6B", "FRAN");
    TSQLConnection* programme = TQDataModule->TQSQLConnection;
    bool fait = false;
    QStringList avant;
    ConnexionsTest::AvantInstructionEnTransaction([&](TSQLConnection& lien, const QString&) {
        if (&lien != programme || fait) return;
        fait = true;
        EXPECT_EQ(Ailleurs([&] { ExecuterEnTransaction([&] { EnregistrerCompetence(-1, fran, 0, 1, "Écrire"); }); }), "");
    });
    form.BitBtnAjouterClick();
    ConnexionsTest::AvantInstructionEnTransaction({});
    ASSERT_TRUE(fait);
    EXPECT_EQ(DernierMessage().text, "Des compétences ont été configurées en classe 6B pour cette session d'examen, sur ce poste ou sur "
                                     "un autre, depuis l'ouverture de cette fenêtre. Aucune compétence n'a été transférée.");
    EXPECT_EQ(Count("competences", QStringLiteral("id_classe_matiere = %1").arg(Num("6B", "MATH"))), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(lib_competence) FROM competences WHERE id_classe_matiere = %1").arg(fran)).toString(),
              "Écrire");
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
}
