// Competences of the subjects of a class per period: the editor and its text dialog, the copy from
// one class and period to another, driven headless; a teacher's view and copy.

#include "MarksFixture.h"
#include "DernierMessage.h"
#include "Poste.h"

#include "ConnexionsTest.h"
#include "DonneesCompetences.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "UnitInsertUpdateCompetences.h"
#include "UnitParametreCompetences.h"
#include "UnitTransfertCompetences.h"
#include "UniteCClasse.h"
#include "UniteCCompetences.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <atomic>
#include <memory>
#include <thread>

namespace {
void Choisir(QComboBox* liste, const QString& texte)
{
    const int i = liste->findText(texte);
    ASSERT_GE(i, 0) << texte.toStdString();
    liste->setCurrentIndex(i);
}
} // namespace

class Competences : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        // 6A: MATH, FRAN, ANG, HIST; 6B: MATH, FRAN, ANG, SVT (teacher of each: "P" + subject).
        Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
        AddClass("6A", "3");
        AddClass("6B", "3");
        Exec("UPDATE niveau SET id_section = 1 WHERE code = 'N6'");
        for (const char* m : {"MATH", "FRAN", "ANG", "HIST"}) AddSubject("6A", m, 2);
        for (const char* m : {"MATH", "FRAN", "ANG", "SVT"}) AddSubject("6B", m, 2);
    }

    int Num(const QString& classe, const QString& matiere)
    {
        return Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '%1' AND matiere = '%2'").arg(classe, matiere)).toInt();
    }

    // A stored competence; session empty for the year.
    void Definir(const QString& classe, const QString& matiere, const QString& type, const QString& session, const QString& texte)
    {
        Exec(QStringLiteral("INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) VALUES(%1, '%2', %3, '%4')")
                 .arg(Num(classe, matiere))
                 .arg(type, session.isEmpty() ? QStringLiteral("NULL") : "'" + session + "'", texte));
    }

    // "class/subject type/session text" of every competence, sorted.
    QStringList Stockees()
    {
        QStringList out;
        for (const auto& r : Rows("SELECT CONCAT(CM.classe, '/', CM.matiere, ' ', CP.typesession, '/', IFNULL(CP.session, '-'), ' ', "
                                  "CP.lib_competence) FROM competences CP INNER JOIN classe_matiere CM ON CM.num = CP.id_classe_matiere "
                                  "ORDER BY 1"))
            out << r[0].toString();
        return out;
    }

    int Doublons()
    {
        return Scalar("SELECT COUNT(*) FROM (SELECT 1 FROM competences GROUP BY id_classe_matiere, typesession, IFNULL(session, '-') "
                      "HAVING COUNT(*) > 1) D")
            .toInt();
    }

    static QStringList Grille(const TFormParametreCompetences& form)
    {
        QStringList out;
        for (int r = 0; r < form.DBGrid1->rowCount(); ++r)
            out << form.DBGrid1->item(r, 0)->text() + "=" + form.DBGrid1->item(r, 1)->text();
        return out;
    }

    static int Ligne(const TFormParametreCompetences& form, const QString& matiere)
    {
        for (int r = 0; r < form.DBGrid1->rowCount(); ++r)
            if (form.DBGrid1->item(r, 0)->text() == "Libellé " + matiere) return r;
        return -1;
    }

    // Types the text in the dialog opened by "Définir/Modifier la compétence" and confirms it.
    void Saisir(TFormParametreCompetences& form, const QString& matiere, const QString& texte, QString* affiche = nullptr)
    {
        form.DBGrid1->setCurrentCell(Ligne(form, matiere), 0);
        DialogTest::OnForm(QStringLiteral("TFormInsertUpdateCompetences"), [&](QDialog* d) {
            auto* dlg = static_cast<TFormInsertUpdateCompetences*>(d);
            if (affiche) *affiche = dlg->MemoLibCompetences->toPlainText();
            dlg->MemoLibCompetences->setPlainText(texte);
            DialogTest::Answer(mrYes);
            dlg->BitBtnAjouter->click();
            return dlg->result();
        });
        form.BitBtnAjouterClick();
    }
};

TEST_F(Competences, EditorDefinesChangesAndDeletesPerSubjectAndPeriod)
{
    Definir("6A", "MATH", "0", "3", "Calculer");
    Definir("6A", "FRAN", "0", "3", "Lire");
    Definir("6A", "ANG", "0", "1", "Speak");
    TFormParametreCompetences form;
    form.Preparer();
    EXPECT_EQ(form.Selection->Classe()->GetCode(), "6A");
    EXPECT_EQ(form.Selection->TypeSession(), 0);
    EXPECT_EQ(form.Selection->ComboBoxSequenceTrimestre->count(), 6);
    Choisir(form.Selection->ComboBoxSequenceTrimestre, "Séquence 3");
    EXPECT_EQ(Grille(form), (QStringList{"Libellé ANG=", "Libellé FRAN=Lire", "Libellé HIST=", "Libellé MATH=Calculer"}))
        << "every subject once, empty where none is defined";

    // A new one, with a quote; then a change of it, the dialog showing the stored text.
    Saisir(form, "HIST", "Situer l'événement");
    // Each save names the subject, class and period, and the text stored, over the dialog.
    EXPECT_EQ(DernierMessage().text, "La compétence de la matière Libellé HIST (classe 6A, séquence 3) a été enregistrée : "
                                          "« Situer l'événement ».");
    EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtInformation);
    QString affiche;
    Saisir(form, "MATH", "Calculer et raisonner", &affiche);
    EXPECT_EQ(affiche, "Calculer");
    EXPECT_EQ(DernierMessage().text, "La compétence de la matière Libellé MATH (classe 6A, séquence 3) a été enregistrée : "
                                          "« Calculer et raisonner ».");
    EXPECT_EQ(Grille(form)[2], "Libellé HIST=Situer l'événement");
    // "No" to the confirmation changes nothing and keeps the dialog open.
    form.DBGrid1->setCurrentCell(Ligne(form, "FRAN"), 0);
    DialogTest::OnForm(QStringLiteral("TFormInsertUpdateCompetences"), [&](QDialog* d) {
        auto* dlg = static_cast<TFormInsertUpdateCompetences*>(d);
        dlg->MemoLibCompetences->setPlainText("Autre");
        DialogTest::Answer(mrNo);
        dlg->BitBtnAjouter->click();
        EXPECT_EQ(dlg->result(), 0);
        return int(mrClose);
    });
    form.BitBtnAjouterClick();

    // Delete: FRAN, after "Yes"; a subject without a competence has nothing to delete.
    DialogTest::Answer(mrNo);
    form.BitBtnRetirerClick();
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Voulez-vous vraiment annuler cette configuration?")), mrNo);
    DialogTest::Answer(mrYes);
    form.BitBtnRetirerClick();
    EXPECT_EQ(DernierMessage().text, "La compétence de la matière Libellé FRAN (classe 6A, séquence 3) a été supprimée.");
    form.DBGrid1->setCurrentCell(Ligne(form, "ANG"), 0);
    form.BitBtnRetirerClick();
    EXPECT_EQ(DialogTest::Texts().last(), "Aucune compétence n'est définie pour cette matière et cette période.");

    EXPECT_EQ(Stockees(), (QStringList{"6A/ANG 0/1 Speak", "6A/HIST 0/3 Situer l'événement", "6A/MATH 0/3 Calculer et raisonner"}));
    EXPECT_EQ(Grille(form)[1], "Libellé FRAN=");
    EXPECT_EQ(Count("journal"), 0);
}

TEST_F(Competences, TheYearHasNoPeriodNumberAndOneRowPerSubject)
{
    TFormParametreCompetences form;
    form.Preparer();
    form.Selection->TypesSession->button(2)->click();
    EXPECT_TRUE(form.Selection->ComboBoxSequenceTrimestre->isHidden());
    Saisir(form, "MATH", "Résoudre des problèmes");
    EXPECT_EQ(Stockees(), QStringList{"6A/MATH 2/- Résoudre des problèmes"});
    EXPECT_EQ(Grille(form).last(), "Libellé MATH=Résoudre des problèmes");
    form.Selection->TypesSession->button(1)->click();
    EXPECT_FALSE(form.Selection->ComboBoxSequenceTrimestre->isHidden());
    EXPECT_EQ(form.Selection->ComboBoxSequenceTrimestre->itemText(2), "Trimestre 3");
    EXPECT_EQ(Grille(form).last(), "Libellé MATH=") << "the year's competence is listed for the year only";

    // A second year's competence for the subject (a grid left open elsewhere) is refused: the table's
    // unique key does not guard rows without a period number.
    DialogTest::Answer(mrOk);
    EXPECT_FALSE(EcrireEnTransaction([&] { EnregistrerCompetence(-1, Num("6A", "MATH"), 2, 0, "Encore"); }, {}, false,
                                     MessageOperationAnnulee, true));
    EXPECT_EQ(Doublons(), 0);
    std::unique_ptr<TCCompetences> c(TCCompetences::FindByClasseAndSubject("6A", "MATH", "2", QString(), Year));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetLibCompetences(), "Résoudre des problèmes");
    EXPECT_FALSE(std::unique_ptr<TCCompetences>(TCCompetences::FindByClasseAndSubject("6A", "MATH", "0", "1", Year)));
}

TEST_F(Competences, CopyGoesSubjectBySubjectAndRefusesAFilledDestination)
{
    Definir("6A", "MATH", "0", "1", "Calculer");
    Definir("6A", "FRAN", "0", "1", "Lire");
    Definir("6A", "HIST", "0", "1", "Dater");  // 6B does not teach HIST
    Definir("6A", "ANG", "2", "", "Communicate");
    TFormTransfertCompetences form;
    form.Preparer();
    EXPECT_EQ(form.Source->ComboBoxClasse->objectName(), "ComboBoxClasseSource");
    Choisir(form.Source->ComboBoxClasse, "Classe 6A");
    Choisir(form.Destination->ComboBoxClasse, "Classe 6B");
    Choisir(form.Destination->ComboBoxSequenceTrimestre, "Séquence 2");
    form.BitBtnAjouterClick();
    EXPECT_EQ(Stockees().filter("6B/"), (QStringList{"6B/FRAN 0/2 Lire", "6B/MATH 0/2 Calculer"}));
    EXPECT_EQ(DialogTest::Texts().last(), "2 compétence(s) transférée(s) en classe de Classe 6B.");

    // Again: the destination period is no longer empty.
    form.BitBtnAjouterClick();
    EXPECT_TRUE(DialogTest::Texts().last().startsWith(
        "Pour cette session d'examen, il y a déjà des compétences configurées en classe de Classe 6B\r\n"));
    // Nothing defined for the source period.
    Choisir(form.Source->ComboBoxSequenceTrimestre, "Séquence 4");
    Choisir(form.Destination->ComboBoxSequenceTrimestre, "Séquence 5");
    form.BitBtnAjouterClick();
    EXPECT_EQ(DialogTest::Texts().last(), "Aucune compétence configurée en classe de Classe 6A pour cette session d'examen");
    // The year's competences to a term.
    form.Source->TypesSession->button(2)->click();
    form.Destination->TypesSession->button(1)->click();
    EXPECT_TRUE(form.Source->ComboBoxSequenceTrimestre->isHidden());
    form.BitBtnAjouterClick();
    EXPECT_EQ(Stockees().filter("6B/"), (QStringList{"6B/ANG 1/1 Communicate", "6B/FRAN 0/2 Lire", "6B/MATH 0/2 Calculer"}));
    EXPECT_EQ(Count("competences"), 7);
    EXPECT_EQ(Count("journal"), 0);
}

TEST_F(Competences, ATeacherSeesAndCopiesOnlyHisSubjectsAndNeverMakesASecondRow)
{
    Session().IsEnseignant = true;
    Session().Login = "PMATH";
    Definir("6A", "MATH", "0", "1", "Calculer");
    Definir("6A", "ANG", "0", "1", "Speak");
    Definir("6A", "FRAN", "0", "1", "Lire");  // not his: not copied
    Definir("6A", "MATH", "2", "", "Raisonner");
    Definir("6A", "ANG", "2", "", "Communicate");
    // In 6B the English teacher already defined his subject for sequence 2 and for the year.
    Definir("6B", "ANG", "0", "2", "Listen");
    Definir("6B", "ANG", "2", "", "Write");

    TFormParametreCompetences editeur;
    editeur.Preparer();
    EXPECT_EQ(editeur.Selection->ComboBoxClasse->count(), 2);
    EXPECT_EQ(Grille(editeur), QStringList{"Libellé MATH=Calculer"});

    TFormTransfertCompetences form;
    form.Preparer();
    Choisir(form.Source->ComboBoxClasse, "Classe 6A");
    Choisir(form.Destination->ComboBoxClasse, "Classe 6B");
    Choisir(form.Destination->ComboBoxSequenceTrimestre, "Séquence 2");
    form.BitBtnAjouterClick();
    form.Source->TypesSession->button(2)->click();
    form.Destination->TypesSession->button(2)->click();
    form.BitBtnAjouterClick();
    EXPECT_EQ(Stockees().filter("6B/"),
              (QStringList{"6B/ANG 0/2 Listen", "6B/ANG 2/- Write", "6B/MATH 0/2 Calculer", "6B/MATH 2/- Raisonner"}));
    EXPECT_EQ(Doublons(), 0);
    // The report cards' lookup still finds one competence per subject and period.
    for (const auto& [matiere, type, session, texte] :
         {std::tuple{"ANG", "2", "", "Write"}, std::tuple{"ANG", "0", "2", "Listen"}, std::tuple{"MATH", "2", "", "Raisonner"}}) {
        std::unique_ptr<TCCompetences> c;
        ASSERT_NO_THROW(c.reset(TCCompetences::FindByClasseAndSubject("6B", matiere, type, session, Year))) << matiere;
        ASSERT_TRUE(c) << matiere;
        EXPECT_EQ(c->GetLibCompetences(), QString::fromUtf8(texte));
    }
}

TEST_F(Competences, CopyKeepsTheCompetencesADestinationSubjectAlreadyHas)
{
    Definir("6A", "MATH", "2", "", "Raisonner");
    Definir("6A", "FRAN", "2", "", "Lire");
    Definir("6A", "ANG", "1", "3", "Speak");
    Definir("6B", "FRAN", "2", "", "Écrire");
    Definir("6B", "ANG", "1", "3", "Listen");
    int copiees = -1;
    ASSERT_TRUE(EcrireEnTransaction([&] { copiees = TransfererCompetences({"6A", 2, 0}, {"6B", 2, 0}); }));
    ASSERT_TRUE(EcrireEnTransaction([&] { TransfererCompetences({"6A", 1, 3}, {"6B", 1, 3}); }));
    EXPECT_EQ(copiees, 1);
    EXPECT_EQ(Stockees().filter("6B/"), (QStringList{"6B/ANG 1/3 Listen", "6B/FRAN 2/- Écrire", "6B/MATH 2/- Raisonner"}));
    EXPECT_EQ(Doublons(), 0);
}

TEST_F(Competences, AFailedCopyLeavesNothing)
{
    Definir("6A", "MATH", "0", "1", "Calculer");
    Definir("6A", "FRAN", "0", "1", "REFUS");
    // The copy of the second subject to a term fails: the first one goes with it.
    Exec("ALTER TABLE competences ADD CONSTRAINT ck_test CHECK (NOT (lib_competence = 'REFUS' AND typesession = '1'))");
    TFormTransfertCompetences form;
    form.Preparer();
    Choisir(form.Source->ComboBoxClasse, "Classe 6A");
    Choisir(form.Destination->ComboBoxClasse, "Classe 6B");
    form.Destination->TypesSession->button(1)->click();
    form.BitBtnAjouterClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(MessageOperationAnnulee));
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    EXPECT_EQ(Count("competences"), 2);
}

// Two workstations define one subject's competence for one period at the same moment: one row is
// stored, the other workstation is refused in French. The second save runs whole while the first
// stands between its look for an existing row and its insert (held there, on the program's link):
// for the year, whose row has no period number, and for a sequence, whose duplicate the table's
// unique key would otherwise end in the server's own text.
TEST_F(Competences, TwoDefinitionsOfOneCompetenceAtOnceLeaveOneRowAndTheSecondIsRefused)
{
    const QString refus = QStringLiteral("Une compétence a déjà été définie pour cette matière et cette période : "
                                         "rafraîchissez la liste pour la modifier.");
    const struct {
        const char* nom;
        int type, session;
        QString stockee;
    } cas[] = {{"year", 2, 0, "6A/MATH 2/- Premier"}, {"sequence 3", 0, 3, "6A/MATH 0/3 Premier"}};
    TSQLConnection* programme = TQDataModule->TQSQLConnection;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM competences");
        const int num = Num("6A", "MATH");
        std::unique_ptr<TPoste> second;
        QString secondFini;
        ConnexionsTest::AvantInstructionEnTransaction([&](TSQLConnection& lien, const QString& instruction) {
            if (&lien != programme || second || !instruction.startsWith("INSERT INTO `competences`")) return;
            second = std::make_unique<TPoste>([&] { ExecuterEnTransaction([&] { EnregistrerCompetence(-1, num, c.type, c.session, "Second"); }); });
            // Until the second save is done, or waits for the first.
            AttendreSonAttenteDeVerrou(Direct, *second);
            secondFini = second->Fini() ? "the second save ended while the first was under way" : "";
        });
        const bool premier = EcrireEnTransaction([&] { EnregistrerCompetence(-1, num, c.type, c.session, "Premier"); });
        ConnexionsTest::AvantInstructionEnTransaction({});
        ASSERT_TRUE(second) << "the first save did not reach its insert";
        EXPECT_EQ(second->Attendre(), refus);
        EXPECT_EQ(secondFini, "");
        EXPECT_TRUE(premier) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(Stockees(), QStringList{c.stockee});
        EXPECT_EQ(Doublons(), 0);
        DialogTest::Reset();
    }

    // Saves sent at the same instant, round after round, by two workstations: one row each time.
    for (int tour = 0; tour < 12; ++tour) {
        SCOPED_TRACE(tour);
        Exec("DELETE FROM competences");
        const int num = Num("6A", "MATH");
        std::atomic<int> prets{0};
        const auto envoyer = [&](const QString& texte) {
            ++prets;
            while (prets.load() < 2) std::this_thread::yield();
            ExecuterEnTransaction([&] { EnregistrerCompetence(-1, num, 2, 0, texte); });
        };
        TPoste p1([&] { envoyer("Un"); }), p2([&] { envoyer("Deux"); });
        const QString e1 = p1.Attendre(), e2 = p2.Attendre();
        EXPECT_TRUE(e1.isEmpty() != e2.isEmpty()) << e1.toStdString() << " / " << e2.toStdString();
        EXPECT_EQ(e1 + e2, refus);
        EXPECT_EQ(Count("competences"), 1);
    }
}
