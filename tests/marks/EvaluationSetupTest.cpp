// Evaluation set-up: the per-subject editor and overview, the central creation and change across
// classes, and the make-up session subjects, driven headless.

#include "MarksFixture.h"
#include "DernierMessage.h"

#include "ConfigNbDevoirSeqU.h"
#include "DonneesEvaluations.h"
#include "EcritureEnTransaction.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "UnitConfigEvaluationBySubject.h"
#include "UnitGestionCentraliseeEvaluation.h"
#include "UnitModificationCentraliseEvaluation.h"
#include "UniteParametrerMatiereRattrapage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {
void Choisir(QComboBox* liste, const QString& texte)
{
    const int i = liste->findText(texte, Qt::MatchContains);
    ASSERT_GE(i, 0) << texte.toStdString();
    liste->setCurrentIndex(i);
}

QString Nombre(double v)
{
    return QLocale().toString(v, 'f', 2);
}
} // namespace

class EvaluationSetup : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1), (2, 'EN', 'Anglophone', 2)");
        AddClass("6A", "3");
        AddClass("6B", "3");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section) VALUES('N1', 'Form one', 1, 2)");
        Exec("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('F1', 'Form 1', 'N1', 3, 2)");
        Exec("UPDATE niveau SET id_section = 1 WHERE code = 'N6'");
        for (const char* c : {"6A", "6B", "F1"}) {
            AddSubject(c, "MATH", 4);
            AddSubject(c, "FRAN", 3);
        }
        AddStudent("A", "6A");
        AddStudent("B", "6A");
    }

    // nb_devoirs equals the count of evaluations in every set-up, and no set-up is left empty.
    void ExpectCountsConsistent()
    {
        EXPECT_EQ(Count("config_nb_devoir_seq C",
                        "nb_devoirs <> (SELECT COUNT(*) FROM proportion_devoirs P WHERE P.idconfig = C.id)"),
                  0);
    }

    // Weights of every set-up of the sequence in the classes, in hundredths, "class/subject=sum".
    QStringList Sums(const QString& sequence)
    {
        QStringList out;
        for (const auto& r : Rows("SELECT CONCAT(C.classe, '/', C.matiere, '=', ROUND(SUM(P.proportion) * 100)) FROM config_nb_devoir_seq C "
                                  "INNER JOIN proportion_devoirs P ON P.idconfig = C.id WHERE C.`sequence` = '" + sequence +
                                  "' GROUP BY C.classe, C.matiere ORDER BY C.classe, C.matiere"))
            out << r[0].toString();
        return out;
    }
};

TEST_F(EvaluationSetup, EditorAddsModifiesAndRemovesWithinItsRules)
{
    TFormConfigEvaluationBySubject form;
    form.Preparer();
    EXPECT_EQ(form.ComboBoxClasse->currentText(), "Form 1") << "sections by code: EN first";
    Choisir(form.ComboBoxSection, "Francophone");
    Choisir(form.ComboBoxClasse, "6A");
    Choisir(form.ComboBoxMatiere, "MATH");
    EXPECT_TRUE(form.Evaluations().isEmpty());
    EXPECT_FALSE(form.BitBtnModifier->isEnabled());

    const auto ajouter = [&](const QString& titre, double poids) {
        form.EditIntitule->setText(titre);
        form.JvValidateEditProportion->setText(Nombre(poids));
        DialogTest::Answer(mrYes);
        form.BitBtnAjouterClick();
    };
    ajouter("  Devoir 1 ", 40);
    ajouter("Devoir_2", 40);
    // Each addition names the evaluation, its weight, and the subject, class and sequence it went to.
    EXPECT_EQ(DialogTest::Texts().mid(DialogTest::Texts().size() - 2),
              (QStringList{"Voulez-vous vraiment ajouter cette évaluation ?",
                           "L'évaluation « Devoir_2 » (proportion : 40 %) a été ajoutée à la matière MATH de la classe 6A, séquence 1."}));
    EXPECT_EQ(DialogTest::Texts().value(1),
              "L'évaluation « Devoir 1 » (proportion : 40 %) a été ajoutée à la matière MATH de la classe 6A, séquence 1.");
    EXPECT_EQ(Count("config_nb_devoir_seq"), 1);
    EXPECT_EQ(Scalar("SELECT nb_devoirs FROM config_nb_devoir_seq").toInt(), 2);
    EXPECT_EQ(Scalar("SELECT intitule FROM proportion_devoirs ORDER BY id LIMIT 1").toString(), "Devoir 1");
    EXPECT_DOUBLE_EQ(form.ProportionMax(), 20);
    EXPECT_TRUE(form.BitBtnAjouter->isEnabled());

    DialogTest::Reset();
    // A title differing by case only, a weight over what is left, a blank title, "%" matching nothing else.
    form.EditIntitule->setText("DEVOIR 1");
    form.JvValidateEditProportion->setText(Nombre(10));
    form.BitBtnAjouterClick();
    form.EditIntitule->setText("Devoir 3");
    form.JvValidateEditProportion->setText(Nombre(20.01));
    form.BitBtnAjouterClick();
    form.EditIntitule->setText("   ");
    form.BitBtnAjouterClick();
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"Il existe déjà une évaluation avec cet intitulé pour la même matière, dans la même classe et la même séquence",
                           "Proportion non valide", "Veuillez saisir l'intitulé de l'évaluation"}));
    ajouter("Devoir%", 20);
    EXPECT_EQ(Scalar("SELECT nb_devoirs FROM config_nb_devoir_seq").toInt(), 3);
    EXPECT_FALSE(form.BitBtnAjouter->isEnabled());

    // Three listed: modifying is refused (as adding would be).
    DialogTest::Reset();
    form.BitBtnModifierClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Impossible de configurer trois évaluations pour une séquence"});

    // Removing "Devoir%" touches only itself; removing a marked evaluation is impossible.
    const auto ligne = [&](const QString& titre) {
        for (int i = 0; i < form.Evaluations().size(); ++i)
            if (form.Evaluations()[i].Intitule == titre) return i;
        return -1;
    };
    form.DBGridDevoirs->setCurrentCell(ligne("Devoir%"), 0);
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    form.BitBtnRetirerClick();
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Voulez-vous vraiment retirer cette évaluation ?")), mrNo);
    EXPECT_EQ(DernierMessage().text, "L'évaluation « Devoir% » a été retirée de la matière MATH de la classe 6A, séquence 1.");
    EXPECT_EQ(Count("proportion_devoirs"), 2);
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'Devoir_2'"), 1);
    Mark("A", Id("SELECT id FROM proportion_devoirs WHERE intitule = 'Devoir 1'"), -1);
    form.rafraichTab();
    form.DBGridDevoirs->setCurrentCell(ligne("Devoir 1"), 0);
    EXPECT_FALSE(form.BitBtnRetirer->isEnabled()) << "a dispensed mark counts";
    form.DBGridDevoirs->setCurrentCell(ligne("Devoir_2"), 0);
    EXPECT_TRUE(form.BitBtnRetirer->isEnabled());

    // Modifying to a sum of exactly 100 passes, above it is refused, compared in hundredths.
    DialogTest::Reset();
    form.EditIntitule->setText("Devoir 2");
    form.JvValidateEditProportion->setText(Nombre(60.01));
    form.BitBtnModifierClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Proportion trop grande, la somme doit être inférieure à 100"});
    DialogTest::Reset();
    form.JvValidateEditProportion->setText(Nombre(60));
    DialogTest::Answer(mrYes);
    form.BitBtnModifierClick();
    // What changed, then the reminder of what to compute again.
    EXPECT_EQ(DernierMessage().text, "L'évaluation « Devoir_2 » de la matière MATH de la classe 6A, séquence 1, a été modifiée : "
                                          "intitulé « Devoir 2 », proportion : 60 %.\r\n"
                                          "Pensez à recalculer les notes ainsi que les moyennes de la séquence 1 en classe de 6A");
    EXPECT_EQ(Sums("1"), QStringList{"6A/MATH=10000"});
    ExpectCountsConsistent();

    // Removing the last one deletes the set-up.
    Exec("DELETE FROM note");
    form.rafraichTab();
    for (int i = 0; i < 2; ++i) {
        form.DBGridDevoirs->setCurrentCell(0, 0);
        DialogTest::Answer(mrYes);
        form.BitBtnRetirerClick();
    }
    EXPECT_EQ(Count("config_nb_devoir_seq"), 0);
    EXPECT_EQ(Count("proportion_devoirs"), 0);
}

TEST_F(EvaluationSetup, FailedWriteLeavesNothing)
{
    // The set-up row is written, then the evaluation insert fails: both go.
    Exec("ALTER TABLE proportion_devoirs ADD CONSTRAINT ck_test CHECK (proportion < 50)");
    DialogTest::Answer(mrOk);
    const bool ok = EcrireEnTransaction([] { AjouterEvaluation({"6A", "MATH", "1"}, "Devoir", 60); }, {}, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Count("config_nb_devoir_seq"), 0);
    EXPECT_EQ(Count("proportion_devoirs"), 0);
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(MessageOperationAnnulee));
}

TEST_F(EvaluationSetup, OverviewShowsEverySubjectOfTheClass)
{
    AddSetup("6A", "MATH", "2", {{"EVA1", 40}, {"EVA2", 60}});
    TConfigNbDevoirSeq form;
    form.Preparer();
    EXPECT_EQ(form.ComboBoxClasse->currentIndex(), -1);
    Choisir(form.ComboBoxClasse, "6A");
    form.ComboBoxSequence->setCurrentIndex(1);
    ASSERT_EQ(form.StringGridIntitule->rowCount(), 2);
    const auto cell = [](QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
    EXPECT_EQ(cell(form.StringGridIntitule, 1, 0), "MATH");
    EXPECT_EQ(cell(form.StringGridIntitule, 1, 2), "2");
    EXPECT_EQ(cell(form.StringGridIntitule, 1, 4), "EVA2");
    EXPECT_EQ(cell(form.StringGridProportion, 1, 3), Nombre(40));
    EXPECT_EQ(cell(form.StringGridIntitule, 0, 0), "FRAN");
    EXPECT_EQ(cell(form.StringGridIntitule, 0, 3), "Evaluation");
    EXPECT_EQ(cell(form.StringGridProportion, 0, 3), Nombre(100));
    EXPECT_EQ(cell(form.StringGridProportion, 0, 4), "0" + Nombre(0));
}

TEST_F(EvaluationSetup, OverviewReadsEachSubjectOnceWithItsEvaluationsInCreationOrder)
{
    AddSetup("6A", "MATH", "3", {{"Zeta", 20}, {"Alpha", 30}, {"Mu", 50}});
    AddSetup("6B", "FRAN", "3", {{"Autre", 100}});
    const QList<TEvaluationsMatiere> lues = EvaluationsClasse("6A", "3");
    ASSERT_EQ(lues.size(), 2);
    EXPECT_EQ(lues[0].Code, "FRAN");
    EXPECT_TRUE(lues[0].SansEvaluation);
    EXPECT_TRUE(lues[0].Evaluations.isEmpty());
    EXPECT_EQ(lues[1].Code, "MATH");
    EXPECT_FALSE(lues[1].SansEvaluation);
    EXPECT_EQ(lues[1].NbDevoirs, "3");
    EXPECT_EQ(lues[1].Evaluations, (QList<QPair<QString, double>>{{"Zeta", 20}, {"Alpha", 30}, {"Mu", 50}}));

    // The third evaluation takes the last column.
    TConfigNbDevoirSeq form;
    form.Preparer();
    Choisir(form.ComboBoxClasse, "6A");
    form.ComboBoxSequence->setCurrentIndex(2);
    ASSERT_EQ(form.StringGridIntitule->rowCount(), 2);
    EXPECT_EQ(form.StringGridIntitule->item(1, 5)->text(), "Mu");
    EXPECT_EQ(form.StringGridProportion->item(1, 5)->text(), Nombre(50));
}

TEST_F(EvaluationSetup, CentralCreationSparesSubjectsWithMarks)
{
    // 6A MATH already has a mark in sequence 1: it keeps its set-up.
    const QString d = AddSetup("6A", "MATH", "1", {{"Ancien", 100}}).first();
    Mark("A", d, 12);
    AddSetup("6B", "FRAN", "1", {{"Vieux", 30}, {"Vieux 2", 70}});

    const struct { QList<QPair<QString, QString>> lignes; QString refus; } cas[] = {
        {{{"EVA1", Nombre(60)}, {"EVA2", Nombre(50)}}, "La somme des proportions doit être égale à 100"},
        {{{"EVA1", Nombre(0)}, {"EVA2", Nombre(100)}},
         "Le pourcentage de l'évaluation " + Nombre(0) + " ne peut être égal à zéro et l'intitulé du devoir doit être renseigné"},
        {{{"EVA1", "abc"}}, "Le pourcentage de l'évaluation abc ne peut être égal à zéro et l'intitulé du devoir doit être renseigné"},
        {{{"EVA", Nombre(50)}, {"eva", Nombre(50)}}, "Les deux évaluations doivent porter des intitulés différents."},
        {{{"EVA1", Nombre(33.33)}, {"EVA2", Nombre(66.67)}}, ""},
    };
    for (const auto& c : cas) EXPECT_EQ(RefusCreationEvaluations(c.lignes), c.refus) << c.lignes[0].second.toStdString();

    TFormGestionCentraliseeEvaluation form;
    form.Preparer();
    EXPECT_EQ(form.ComboBoxSection->currentText(), "Toutes les sections");
    Choisir(form.ComboBoxSection, "Francophone");  // 6A and 6B, not F1
    form.ComboBoxNbEval->setCurrentIndex(1);
    ASSERT_EQ(form.StringGridEvaluations->rowCount(), 2);
    DialogTest::Answer(mrYes);
    form.BitBtnEnregistrerClick();
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts().value(0)), mrNo);  // the evaluations it replaces go
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1], "Paramétrage effectué : \r\n\r\nClasse de 6A :Libellé FRAN\r\nClasse de 6B :Libellé FRAN, Libellé MATH");
    EXPECT_EQ(Sums("1"), (QStringList{"6A/FRAN=10000", "6A/MATH=10000", "6B/FRAN=10000", "6B/MATH=10000"}));
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'Ancien'"), 1);
    EXPECT_EQ(Count("proportion_devoirs", "intitule LIKE 'Vieux%'"), 0);
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'EVA1' AND proportion = 50"), 3);
    EXPECT_EQ(Count("config_nb_devoir_seq", "classe = 'F1'"), 0);
    ExpectCountsConsistent();
}

TEST_F(EvaluationSetup, CreationGridFiltersAndRewritesTheWeights)
{
    TFormGestionCentraliseeEvaluation form;
    form.Preparer();
    form.ComboBoxNbEval->setCurrentIndex(1);
    form.show();
    QTableWidget* g = form.StringGridEvaluations;
    // The editor of a weight cell, opened when the cell became current or by a double click.
    const auto editer = [&](int row) -> QLineEdit* {
        g->setCurrentCell(row, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QLineEdit*> editeurs = g->viewport()->findChildren<QLineEdit*>();
        if (editeurs.isEmpty()) {
            g->editItem(g->item(row, 1));
            editeurs = g->viewport()->findChildren<QLineEdit*>();
        }
        EXPECT_EQ(editeurs.size(), 1);
        return editeurs.isEmpty() ? nullptr : editeurs.first();
    };
    const QString sep = QLocale().decimalPoint();

    // A negative number is told, the cell showing again what it showed.
    QLineEdit* e = editer(0);
    ASSERT_TRUE(e);
    const QString avantNegatif = e->text();
    e->selectAll();
    QTest::keyClicks(e, "-5");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"« -5 » est refusé : une proportion ne peut pas être négative (entre 0 et 100)."});
    EXPECT_EQ(e->text(), avantNegatif);
    EXPECT_EQ(g->item(0, 1)->text(), avantNegatif);
    DialogTest::Reset();
    // A letter or a second separator is told, naming the text it would give, the cell showing again
    // what it showed; Enter or an arrow writes "00.00".
    const QString seps = SeparateursDecimaux();
    const QString reel = "Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: " + seps;
    for (const QString& refuse : {"5" + sep + "5x", "5" + sep + "5" + sep}) {
        e->selectAll();
        QTest::keyClicks(e, refuse);
        EXPECT_EQ(DialogTest::Texts(), QStringList{"« " + refuse + " » est refusé. " + reel});
        EXPECT_EQ(e->text(), avantNegatif);
        EXPECT_EQ(g->item(0, 1)->text(), avantNegatif);
        DialogTest::Reset();
    }
    e->selectAll();
    QTest::keyClicks(e, "5" + sep + "5");
    EXPECT_EQ(e->text(), "5" + sep + "5");
    QTest::keyClick(e, Qt::Key_Down);
    EXPECT_EQ(g->item(0, 1)->text(), "05" + sep + "50");
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();

    // 120 typed: refused as it is typed, the cell showing again what it showed (never 0).
    e = editer(1);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, "120");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"« 120 » est refusé. Le pourcentage d'une évaluation doit être inférieure ou égale à 100"});
    EXPECT_EQ(g->item(1, 1)->text(), "50" + sep + "00");
    EXPECT_EQ(e->text(), "50" + sep + "00");
    EXPECT_EQ(e->selectedText(), "50" + sep + "00");

    // Leaving a cell rewrites it; an emptied one left shows its weight again.
    DialogTest::Reset();
    QTest::keyClicks(e, "7" + sep + "5");
    g->setCurrentCell(1, 0);
    EXPECT_EQ(g->item(1, 1)->text(), "07" + sep + "50");
    e = editer(0);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    g->setCurrentCell(0, 0);
    EXPECT_EQ(g->item(0, 1)->text(), "05" + sep + "50");
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();

    // Enter on an emptied cell, letters pasted, a third decimal: each told in the form's words, the
    // cell showing again its weight, its editor open on it.
    e = editer(0);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Return);
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "05" + sep + "50");
    EXPECT_EQ(e->selectedText(), "05" + sep + "50");
    QTest::keyClicks(e, "12" + sep + "345");
    EXPECT_EQ(e->text(), "05" + sep + "50");
    EXPECT_EQ(g->item(0, 1)->text(), "05" + sep + "50");
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Erreur: Vous devez entrer un réel \r\nle séparateur décimal est: " + seps,
                                                "« abc » est refusé. " + reel,
                                                "« 12" + sep + "345 » est refusé. Une proportion s'écrit avec deux décimales au plus."}));
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(g->item(0, 1)->text(), "05" + sep + "50");
    form.hide();
}

TEST_F(EvaluationSetup, CreationGridRefusalShowsTheRealBoxAndTheFormGoesOn)
{
    TFormGestionCentraliseeEvaluation form;
    form.Preparer();
    form.show();
    QTableWidget* g = form.StringGridEvaluations;
    g->setCurrentCell(0, 1);
    g->editItem(g->item(0, 1));
    QList<QLineEdit*> editeurs = g->viewport()->findChildren<QLineEdit*>();
    ASSERT_EQ(editeurs.size(), 1);
    QLineEdit* e = editeurs.first();
    e->selectAll();
    // The boxes shown are closed as soon as they are up.
    int fermees = 0;
    QTimer fermeur;
    QObject::connect(&fermeur, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                box->done(QMessageBox::Ok);
                ++fermees;
            }
    });
    fermeur.start(20);
    DialogTest::Enable(false);
    QTest::keyClicks(e, "200");
    DialogTest::Enable(true);
    fermeur.stop();
    EXPECT_EQ(fermees, 1);
    // The cell and its editor, still open, show again the weight it held.
    EXPECT_EQ(g->item(0, 1)->text(), "100" + QLocale().decimalPoint() + "00");
    ASSERT_EQ(g->viewport()->findChildren<QLineEdit*>().size(), 1);
    EXPECT_EQ(e->text(), "100" + QLocale().decimalPoint() + "00");
    form.hide();
}

TEST_F(EvaluationSetup, CentralRenameAndReweightKeepEverySetupAt100)
{
    const QString a1 = AddSetup("6A", "MATH", "1", {{"EVA1", 100}}).first();
    const QStringList b = AddSetup("6B", "MATH", "1", {{"EVA1", 50}, {"EVA2", 50}});
    AddSetup("6B", "FRAN", "1", {{"EVA1", 100}});
    AddSetup("6A", "FRAN", "1", {{"EVA_1", 100}});  // "_" matches nothing else
    Mark("A", a1, 12);
    Mark("B", a1, -1);
    const QString annee = Year;

    // 6B MATH would sum to 140: refused, nothing changed, the class named.
    DialogTest::Answer(mrOk);
    EXPECT_FALSE(EcrireEnTransaction([&] { ModifierEvaluationParClasses(annee, "1", "eva1", "Devoir", {"6A", "6B"}, 90); }));
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].contains("6B (MATH)")) << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'EVA1'"), 3);

    // A rename to a title the set-up already holds is refused too.
    DialogTest::Reset();
    DialogTest::Answer(mrOk);
    EXPECT_FALSE(EcrireEnTransaction([&] { ModifierEvaluationParClasses(annee, "1", "EVA1", "eva2", {"6B"}, 50); }));
    EXPECT_TRUE(DialogTest::Texts()[0].contains("6B (MATH)"));

    // Through the form: rename in 6A; its counted mark follows, the dispensed one keeps 0.
    DialogTest::Reset();
    TFormModificationCentraliseEvaluation form;
    form.Preparer();
    Choisir(form.ComboBoxNiveau, "Sixième");
    Choisir(form.ComboBoxClasse, "6A");
    ASSERT_EQ(form.ComboBoxEvaluation->count(), 2);
    Choisir(form.ComboBoxEvaluation, "EVA1");
    form.EditIntitule->setText("Devoir");
    form.JvValidateEditProportion->setText(Nombre(100));
    DialogTest::Answer(mrYes);
    form.BitBtnEnregistrerClick();
    // The success, then what changed, where, and in how many subjects.
    EXPECT_EQ(DernierMessage().text, "Modification effectuée avec succès.\r\nL'évaluation « EVA1 » de la séquence 1 devient « Devoir », "
                                          "proportion : 100 %, dans 1 matière(s) des classes 6A.");
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'Devoir'"), 1);
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'EVA_1'"), 1);
    EXPECT_EQ(Rows("SELECT eleve, proportion FROM note ORDER BY eleve"),
              (QList<QVariantList>{{"A", 100.0}, {"B", 0.0}}));
    EXPECT_EQ(Sums("1"), (QStringList{"6A/FRAN=10000", "6A/MATH=10000", "6B/FRAN=10000", "6B/MATH=10000"}));

    // A weight of 0 removes the evaluation: asked first, "Non" the default; "Non" keeps it.
    DialogTest::Reset();
    Choisir(form.ComboBoxEvaluation, "Devoir");
    form.JvValidateEditProportion->setText(Nombre(0));
    DialogTest::Answer(mrNo);
    form.BitBtnEnregistrerClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith("Vous avez saisi une proportion égale à 0")) << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts()[0]), mrNo);
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'Devoir'"), 1);
    // "Oui": it goes where it has no mark, and the box says from how many subjects.
    Exec("DELETE FROM note");
    DialogTest::Reset();
    Choisir(form.ComboBoxEvaluation, "Devoir");
    form.JvValidateEditProportion->setText(Nombre(0));
    DialogTest::Answer(mrYes);
    form.BitBtnEnregistrerClick();
    EXPECT_EQ(Count("proportion_devoirs", "intitule = 'Devoir'"), 0);
    EXPECT_EQ(DernierMessage().text, "Modification effectuée avec succès.\r\nL'évaluation « Devoir » de la séquence 1 a été retirée de "
                                          "1 matière(s) sans notes des classes 6A.");
}

TEST_F(EvaluationSetup, CentralRemovalRescalesWhatIsLeft)
{
    const QStringList a = AddSetup("6A", "MATH", "1", {{"EVA1", 50}, {"EVA2", 50}});
    const QStringList b = AddSetup("6B", "MATH", "1", {{"EVA1", 20}, {"EVA2", 30}, {"EVA3", 50}});
    const QStringList f = AddSetup("6B", "FRAN", "1", {{"EVA1", 50}, {"EVA2", 50}});
    AddSetup("6A", "FRAN", "1", {{"EVA1", 100}});
    Mark("A", a[0], 10);  // 6A MATH keeps its EVA1
    Mark("A", b[1], 12);  // weight 30 -> 37.5
    Mark("B", b[1], -1);
    const QString annee = Year;

    ASSERT_TRUE(EcrireEnTransaction([&] { SupprimerEvaluationParClasses(annee, "1", "eva1", {"6A", "6B"}); }));
    EXPECT_EQ(Sums("1"), (QStringList{"6A/MATH=10000", "6B/FRAN=10000", "6B/MATH=10000"}));
    EXPECT_EQ(Count("config_nb_devoir_seq", "classe = '6A' AND matiere = 'FRAN'"), 0) << "an emptied set-up is deleted";
    EXPECT_EQ(Scalar("SELECT proportion FROM proportion_devoirs WHERE id = " + a[1]).toDouble(), 50) << "untouched set-up";
    EXPECT_EQ(Scalar("SELECT proportion FROM proportion_devoirs WHERE id = " + b[1]).toDouble(), 37.5);
    EXPECT_EQ(Scalar("SELECT proportion FROM proportion_devoirs WHERE id = " + f[1]).toDouble(), 100);
    EXPECT_EQ(Rows("SELECT eleve, proportion FROM note WHERE id_proportion = " + b[1] + " ORDER BY eleve"),
              (QList<QVariantList>{{"A", 37.5}, {"B", 0.0}}));
    ExpectCountsConsistent();

    EXPECT_EQ(GetProportionEvaluation(annee, "EVA3"), 62.5);
    EXPECT_EQ(GetProportionEvaluation(annee, "Aucune"), 0);
    EXPECT_TRUE(IsMarksType("MATH", "6B", "1", annee));
    EXPECT_FALSE(IsMarksType("FRAN", "6B", "1", annee));
}

TEST_F(EvaluationSetup, CentralChangesKeepTheWeightsCorrectedForEachStudent)
{
    AddStudent("C", "6B");
    AddStudent("D", "6B");
    AddStudent("E", "6B");
    // 6A MATH: A dispensed from EVA1, his EVA2 corrected to 100; B has both marks.
    const QStringList a = AddSetup("6A", "MATH", "1", {{"EVA1", 50}, {"EVA2", 50}});
    Mark("A", a[0], -1);
    Mark("A", a[1], 14, 100);
    Mark("B", a[0], 10);
    Mark("B", a[1], 12);
    // 6B MATH: EVA3 has no mark; C dispensed from EVA1, his EVA2 at its set-up weight; D has both.
    const QStringList b = AddSetup("6B", "MATH", "1", {{"EVA1", 40}, {"EVA2", 40}, {"EVA3", 20}});
    Mark("C", b[0], -1);
    Mark("C", b[1], 13);
    Mark("D", b[0], 10);
    Mark("D", b[1], 12);
    // 6B FRAN: EVA4 has no mark; E dispensed from EVA1, his two other marks shared 60/40 by hand.
    const QStringList f = AddSetup("6B", "FRAN", "1", {{"EVA1", 30}, {"EVA2", 30}, {"EVA3", 30}, {"EVA4", 10}});
    Mark("E", f[0], -1);
    Mark("E", f[1], 11, 60);
    Mark("E", f[2], 15, 40);
    const QString annee = Year;
    const auto poids = [&](const QString& devoir) {
        QStringList out;
        for (const auto& r : Rows("SELECT eleve, ROUND(proportion, 2) FROM note WHERE id_proportion = " + devoir + " ORDER BY eleve"))
            out << r[0].toString() + "=" + QString::number(r[1].toDouble());
        return out;
    };

    // A central rename: B's marks take the set-up's weights, A's corrected weight stays.
    ASSERT_TRUE(EcrireEnTransaction([&] { ModifierEvaluationParClasses(annee, "1", "EVA2", "Devoir 2", {"6A"}, 50); }));
    EXPECT_EQ(poids(a[1]), (QStringList{"A=100", "B=50"}));
    EXPECT_EQ(poids(a[0]), (QStringList{"A=0", "B=50"}));

    // A central removal: D's marks scaled with the set-up, C's correction run on the two evaluations
    // left (100 for the one he sat), E's shared weights kept (they still add up to 100).
    ASSERT_TRUE(EcrireEnTransaction([&] { SupprimerEvaluationParClasses(annee, "1", "EVA3", {"6B"}); }));
    EXPECT_EQ(poids(b[0]), (QStringList{"C=0", "D=50"}));
    EXPECT_EQ(poids(b[1]), (QStringList{"C=100", "D=50"}));
    ASSERT_TRUE(EcrireEnTransaction([&] { SupprimerEvaluationParClasses(annee, "1", "EVA4", {"6B"}); }));
    EXPECT_EQ(poids(f[1]), QStringList{"E=60"});
    EXPECT_EQ(poids(f[2]), QStringList{"E=40"});
    EXPECT_EQ(Sums("1"), (QStringList{"6A/MATH=10000", "6B/FRAN=10000", "6B/MATH=10000"}));
    ExpectCountsConsistent();
}

TEST_F(EvaluationSetup, MakeUpSubjectsAreAddedAndRemoved)
{
    Exec("INSERT INTO personne(mat, nom, pnom) VALUES('PMATH', 'Ngono', 'Paul'), ('PFRAN', 'Ewane', 'Marie')");
    Exec("INSERT INTO personnel(mat, civilite) VALUES('PMATH', 'M.'), ('PFRAN', 'Mme')");
    TFormParametrerMatiereRattrapage form;
    form.Preparer();
    Choisir(form.ComboBoxNiveau, "Sixième");  // both levels are first of their section
    Choisir(form.ComboBoxClasse, "6A");
    ASSERT_EQ(form.ComboBoxMatiere->count(), 2);
    Choisir(form.ComboBoxMatiere, "MATH");
    form.BitBtnAjouterClick();
    // Each change names the subject and the class.
    EXPECT_EQ(DernierMessage().text, "La matière MATH -- Libellé MATH a été ajoutée à la session de rattrapage de la classe 6A, avec un "
                                          "devoir.");
    EXPECT_EQ(form.ComboBoxMatiere->count(), 1);
    ASSERT_EQ(form.DBGridMatieres->rowCount(), 1);
    EXPECT_EQ(form.DBGridMatieres->item(0, 1)->text(), "PMATH -- M. Ngono Paul");
    EXPECT_EQ(Rows("SELECT C.`sequence`, C.nb_devoirs, P.intitule, P.proportion FROM config_nb_devoir_seq C "
                   "INNER JOIN proportion_devoirs P ON P.idconfig = C.id"),
              (QList<QVariantList>{{"7", 1, "Evaluation Rattrapage", 100.0}}));

    // With a mark it stays; once the mark is gone it goes and is offered again.
    Mark("A", Id("SELECT id FROM proportion_devoirs"), 9);
    form.DBGridMatieres->setCurrentCell(0, 0);
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrOk);
    form.BitBtnRetirerClick();
    EXPECT_EQ(Count("config_nb_devoir_seq"), 1);
    EXPECT_TRUE(DialogTest::Texts().last().contains("ne peut pas être retirée"));
    Exec("DELETE FROM note");
    DialogTest::Answer(mrYes);
    form.BitBtnRetirerClick();
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Voulez-vous vraiment retirer cette matière de la session de rattrapage ?")), mrNo);
    EXPECT_EQ(DernierMessage().text, "La matière MATH -- Libellé MATH a été retirée de la session de rattrapage de la classe 6A.");
    EXPECT_EQ(Count("config_nb_devoir_seq"), 0);
    EXPECT_EQ(form.ComboBoxMatiere->count(), 2);
}

TEST_F(EvaluationSetup, MenuOpensTheSetupForms)
{
    RegisterMarksForms();
    QStringList vus;
    for (const char* classe : {"TConfigNbDevoirSeq", "TFormGestionCentraliseeEvaluation", "TFormModificationCentraliseEvaluation",
                               "TFormConfigEvaluationBySubject", "TFormParametrerMatiereRattrapage"})
        DialogTest::OnForm(QString::fromLatin1(classe), [&vus](QDialog* d) {
            vus << QString::fromLatin1(d->metaObject()->className());
            return int(mrClose);
        });
    DonnerTousLesDroits();
    for (const char* item : {"Consulter1", "Crer1", "Modifier1", "Parmatire1", "Paramtrerlesmatiresdurattrapage1"})
        EXPECT_TRUE(MenuRegistry::Open(QString::fromLatin1(item), TMenuContext())) << item;
    EXPECT_EQ(vus.size(), 5);
    MenuRegistry::Clear();
}

namespace {
// A refused weight, entered in a weight field: typed key by key over its selected text, pasted
// over it, or the field emptied and the form's save clicked.
struct TRefusPoids {
    const char* nom;
    QString texte;
    bool coller = false;
    bool vider = false;  // emptied, then the save clicked
    QString message;     // empty: none
};

void EntrerPoids(QLineEdit* champ, const TRefusPoids& r, QPushButton* enregistrer)
{
    champ->setFocus();
    champ->selectAll();
    if (r.vider) {
        QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::mouseClick(enregistrer, Qt::LeftButton);
    } else if (r.coller) {
        QGuiApplication::clipboard()->setText(r.texte);
        QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(champ, r.texte);
    }
}

// The refusals of a weight field from 0 to 100, two decimals, named Nom; "Proportion non valide"
// from the save of an emptied one.
std::vector<TRefusPoids> RefusPoids(const QString& nom)
{
    return {
        {"above 100", "150", false, false, nom + " : « 150 » est refusé : la valeur doit être comprise entre 0 et 100."},
        {"a negative number", "-", false, false, nom + " : « - » est refusé : la valeur ne peut pas être négative (entre 0 et 100)."},
        {"a third decimal", "12,345", false, false, nom + " : « 12,345 » est refusé : la valeur s'écrit avec 2 décimale(s) au plus."},
        {"letters pasted", "abc", true, false, nom + " : « abc » n'est pas un nombre : tapez un nombre entre 0 et 100."},
        {"an emptied field saved", "", false, true, "Proportion non valide"},
        {"letters typed", "abc", false, false, ""},
    };
}
} // namespace

// A weight the set-up forms refuse, typed with real keys: in the evaluation editor of a subject and
// in the central change of an evaluation. Each refusal is told, the field shows again the weight it
// showed, and nothing is written; the weight typed next is the one saved.
TEST_F(EvaluationSetup, ARefusedWeightShowsAgainWhatTheFieldHeldAndIsNeverSaved)
{
    const QStringList ids = AddSetup("6A", "MATH", "1", {{"EVA1", 40}, {"EVA2", 60}});
    TFormConfigEvaluationBySubject form;
    form.Preparer();
    Choisir(form.ComboBoxSection, "Francophone");
    Choisir(form.ComboBoxClasse, "6A");
    Choisir(form.ComboBoxMatiere, "MATH");
    ASSERT_EQ(form.Evaluations().size(), 2);
    form.show();
    for (const TRefusPoids& r : RefusPoids("Proportion")) {
        SCOPED_TRACE(r.nom);
        form.DBGridDevoirs->setCurrentCell(0, 0);  // EVA1, 40
        ASSERT_EQ(form.JvValidateEditProportion->text(), Nombre(40));
        DialogTest::Reset();
        EntrerPoids(form.JvValidateEditProportion, r, form.BitBtnModifier);
        EXPECT_EQ(DialogTest::Texts(), r.message.isEmpty() ? QStringList{} : QStringList{r.message});
        EXPECT_EQ(form.JvValidateEditProportion->text(), Nombre(40));
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(proportion ORDER BY intitule) FROM proportion_devoirs").toString(), "40,60");
    }
    DialogTest::Reset();
    form.JvValidateEditProportion->selectAll();
    QTest::keyClicks(form.JvValidateEditProportion, "35");
    DialogTest::Answer(mrYes);
    form.BitBtnModifierClick();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(proportion ORDER BY intitule) FROM proportion_devoirs").toString(), "35,60");
    form.hide();

    TFormModificationCentraliseEvaluation central;
    central.Preparer();
    Choisir(central.ComboBoxNiveau, "Sixième");
    Choisir(central.ComboBoxClasse, "6A");
    Choisir(central.ComboBoxEvaluation, "EVA2");
    ASSERT_EQ(central.JvValidateEditProportion->text(), Nombre(60));
    central.show();
    for (const TRefusPoids& r : RefusPoids("Nouvelle proportion")) {
        SCOPED_TRACE(std::string("central: ") + r.nom);
        DialogTest::Reset();
        EntrerPoids(central.JvValidateEditProportion, r, central.BitBtnEnregistrer);
        EXPECT_EQ(DialogTest::Texts(), r.message.isEmpty() ? QStringList{} : QStringList{r.message});
        EXPECT_EQ(central.JvValidateEditProportion->text(), Nombre(60));
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(proportion ORDER BY intitule) FROM proportion_devoirs").toString(), "35,60");
    }
    central.hide();
    EXPECT_EQ(Count("proportion_devoirs"), ids.size());
}
