// The editors of every grid of the marks in which numbers are typed, opened and left with real
// mouse double clicks and keys (OuvertureCellules.h): the entry grid of new marks, the
// consultation's grid of the stored marks, one student's marks, the weight correction and the
// central creation of evaluations. However its editor opens (a click on the cell chosen and a
// double click slow enough for the editor to open between its clicks among the ways), a cell shows
// its whole value selected and what is typed replaces it: the save stores what was typed, nothing of
// it appended to the mark. Escape gives the cell back what it showed when the editor opened, and a
// save stores none of it. A value typed right after a click on the cell chosen, before its editor
// opened or after, reaches the cell, and Enter goes down to the next row (EssayerFrappesApresClic);
// a refused value typed on past its real box leaves the box up until it is seen (EssayerRefusDevance).
// An arrow with no cell to go to closes the editor, so that the cell clicked next is typed over
// (EssayerFlecheSansCellule); a slow double click inside the editor Enter opened keeps its whole
// value selected (EssayerClicLentDansEditeurOuvert).

#include "MarksEntryFixture.h"
#include "GrilleAuClavier.h"
#include "OuvertureCellules.h"

#include "CorrigeProportionU.h"
#include "Dialogs.h"
#include "EleveSequenceU.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "UniteCMatiere.h"
#include "UniteFonctionReport_notes.h"
#include "UnitGestionCentraliseeEvaluation.h"
#include "consultnotesU.h"
#include "saisienotepartU.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class NumberCellEditors : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        DonnerTousLesDroits();  // the grids' save buttons follow the rights
    }

    // The mark of each student for the assignment ("-": none), as the grid's save stored it.
    QStringList NotesDe(const QString& devoir, const QStringList& eleves)
    {
        QStringList l;
        for (const QString& e : eleves) {
            const QVariant v = Scalar(QStringLiteral("SELECT note FROM note WHERE id_proportion = %1 AND eleve = '%2'").arg(devoir, e));
            l << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
        }
        return l;
    }
    // The weight of each evaluation title of 6B's MATH in a sequence ("-": none).
    QStringList PoidsDe(const QString& sequence, const QStringList& intitules)
    {
        QStringList l;
        for (const QString& i : intitules) {
            const QVariant v = Scalar(QStringLiteral("SELECT P.proportion FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON "
                                                     "C.id = P.idconfig WHERE C.classe = '6B' AND C.matiere = 'MATH' AND "
                                                     "C.`sequence` = '%1' AND P.intitule = '%2'")
                                          .arg(sequence, i));
            l << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
        }
        return l;
    }
    static double Valeur(const QTableWidgetItem* i)
    {
        double v = 0;
        LireNombreSaisi(i->text(), v);
        return v;
    }

    // A grid of the marks in which numbers are typed, as a trial drives it: Ouvrir prepares its data
    // (A's mark of MATH noteDeA where the grid shows stored marks), opens it shown and active, and
    // gives Essayer its cells, the key going down, its save and what is stored for the two cells
    // (the values typed and stored left to the trial) and its form; then closes it.
    struct TGrilleDesNotes {
        const char* nom;
        std::function<void(double noteDeA, const std::function<void(TGrilleChiffree& G, QWidget* forme)>& Essayer)> Ouvrir;
    };
    std::vector<TGrilleDesNotes> GrillesDesNotes()
    {
        using TEssai = std::function<void(TGrilleChiffree&, QWidget*)>;
        return {
            {"the entry grid of new marks (Notes > Enregistrer)",
             [this](double, const TEssai& Essayer) {
                 TFormSelectSCM picker;
                 Choisir(picker, "6B", "MATH");
                 std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
                 ASSERT_TRUE(f);
                 MontrerActive(f.get());
                 // New marks start at 00,00; the first save stores them, the grid then shows them stored.
                 const auto enregistrer = [&] {
                     QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
                     return NotesDe(math, {"A", "B"});
                 };
                 TGrilleChiffree G{"entry", f->SG1, 2, 0, {}, Qt::Key_Return, enregistrer, {}, {}, {}, {}};
                 G.Lire = [&] { return NotesDe(math, {"A", "B"}); };
                 Essayer(G, f.get());
                 f->hide();
             }},
            {"the consultation's grid of the stored marks (Notes > Consulter, Modifier)",
             [this](double noteDeA, const TEssai& Essayer) {
                 Mark("A", math, noteDeA);
                 Mark("B", math, -1);
                 ModifierDansLaConsultation("MATH", [&](TFormSaisieNotes* f) {
                     const auto enregistrer = [&] {
                         QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
                         return NotesDe(math, {"A", "B"});
                     };
                     TGrilleChiffree G{"consultation", f->SG1, 2, 0, {}, Qt::Key_Return, enregistrer, {}, {}, {}, {}};
                     G.Lire = [&] { return NotesDe(math, {"A", "B"}); };
                     Essayer(G, f);
                 });
             }},
            {"one student's marks (Notes > Modifier les notes d'un élève particulier)",
             [this](double noteDeA, const TEssai& Essayer) {
                 Mark("A", math, noteDeA);
                 Mark("A", fran[0], -1);
                 TEleveSequence p;
                 std::unique_ptr<TSaisieNotePart> g = GrilleDeA(p);
                 ASSERT_TRUE(g);
                 MontrerActive(g.get());
                 // Rows: ANG (no mark), FRAN (dispensed), MATH (noteDeA).
                 const auto lire = [&] { return QStringList{NotesDe(fran[0], {"A"}).first(), NotesDe(math, {"A"}).first()}; };
                 const auto enregistrer = [&] {
                     QTest::mouseClick(g->BitBtnEnregistrer, Qt::LeftButton);
                     return lire();
                 };
                 TGrilleChiffree G{"one student", g->StringGridDonnee, 1, 1, {}, Qt::Key_Return, enregistrer, {}, {}, {}, {}};
                 G.Lire = lire;
                 Essayer(G, g.get());
                 g->hide();
             }},
            {"the weight correction (a save dispensing from one of three assignments)",
             [this](double, const TEssai& Essayer) {
                 DispenserBEtCEnAng();
                 TPartageProportions partage = PartageDeBEtC();
                 bool effectuee = false;
                 TCorrigeProportionForm form;
                 form.CorrectionProportionEffectuee = &effectuee;
                 ASSERT_TRUE(form.Remplir(0, partage));
                 QTableWidget* g = form.StringGridDonnee;
                 ASSERT_EQ(form.NombreEleves(), 2);
                 // B's weights are in columns 2 and 4, C's in 2 and 3: shares of 100 to start from.
                 g->item(0, 2)->setText("30,00");
                 g->item(0, 4)->setText("70,00");
                 g->item(1, 2)->setText("30,00");
                 g->item(1, 3)->setText("70,00");
                 MontrerActive(&form);
                 // The save: each student's other weight made up to 100, then "Enregistrer"; the first
                 // assignment's weight of B and C in its answer.
                 const auto enregistrer = [&] {
                     g->item(0, 4)->setText(FormatNote(100 - Valeur(g->item(0, 2))));
                     g->item(1, 3)->setText(FormatNote(100 - Valeur(g->item(1, 2))));
                     partage.Poids.clear();
                     form.ButtonEnregistrerClick();
                     if (!form.isVisible()) MontrerActive(&form);
                     return QStringList{QString::number(partage.Poids.value("B").value(ang[0].toInt(), -99)),
                                        QString::number(partage.Poids.value("C").value(ang[0].toInt(), -99))};
                 };
                 TGrilleChiffree G{"weight correction", g, 2, 0, {}, Qt::Key_Down, enregistrer, {}, {}, {}, {}};
                 // The form answers only from its button.
                 G.Lire = [&] { return QStringList{effectuee ? "answered" : "-"}; };
                 Essayer(G, &form);
                 form.hide();
             }},
            {"the central creation of evaluations (Paramètres > évaluations > Créer globalement)",
             [this](double, const TEssai& Essayer) {
                 TFormGestionCentraliseeEvaluation form;
                 form.Preparer();
                 form.ComboBoxSequence->setCurrentIndex(1);  // sequence 2: no set-up yet
                 form.ComboBoxNbEval->setCurrentIndex(1);
                 QTableWidget* g = form.StringGridEvaluations;
                 MontrerActive(&form);
                 // The save: the second weight made up to 100, then "Enregistrer" and "Oui".
                 const auto enregistrer = [&] {
                     g->item(1, 1)->setText(FormatNote(100 - Valeur(g->item(0, 1))));
                     DialogTest::Answer(mrYes);
                     form.BitBtnEnregistrerClick();
                     return PoidsDe("2", {"EVA1", "EVA2"});
                 };
                 TGrilleChiffree G{"central creation", g, 1, 0, {}, Qt::Key_Down, enregistrer, {}, {}, {}, {}};
                 G.Lire = [&] { return PoidsDe("2", {"EVA1", "EVA2"}); };
                 Essayer(G, &form);
                 form.hide();
             }},
        };
    }

    // Each grid of the marks opened on noteDeA and given to Essayer, on no mark stored before.
    void EssayerChaqueGrille(double noteDeA, const std::function<void(size_t grille, TGrilleChiffree& G, QWidget* forme)>& Essayer)
    {
        const std::vector<TGrilleDesNotes> grilles = GrillesDesNotes();
        for (size_t k = 0; k < grilles.size(); ++k) {
            SCOPED_TRACE(grilles[k].nom);
            Exec("DELETE FROM note");
            Exec("DELETE FROM modifications_notes");
            DialogTest::Reset();
            grilles[k].Ouvrir(noteDeA, [&](TGrilleChiffree& G, QWidget* forme) { Essayer(k, G, forme); });
        }
    }
};

TEST_F(NumberCellEditors, OpenOnTheWholeValueAndEscapeGivesBackWhatTheCellShowed)
{
    // By grid, in the order of GrillesDesNotes: what the save stores once every typing was
    // abandoned, and once a value was typed over the first cell and left; the value refused.
    const QString vingt = "La note doit être inférieure ou égale à 20.";
    const struct {
        QStringList stockees;
        std::function<QStringList(const QString&)> apres;
        QString refusee, message;
    } valeurs[] = {
        {{"0", "0"}, [](const QString& t) { return QStringList{t, "0"}; }, "25", "« 25 » est refusé. " + vingt},
        {{"12.5", "-1"}, [](const QString& t) { return QStringList{t, "-1"}; }, "25", "« 25 » est refusé. " + vingt},
        {{"-1", "12.5"}, [](const QString& t) { return QStringList{t, "12.5"}; }, "25", "« 25 » est refusé. " + vingt},
        {{"30", "30"}, [](const QString& t) { return QStringList{t, "30"}; }, "120",
         "« 120 » est refusé. La proportion doit être inférieure ou égale à 100%"},
        {{"50", "50"}, [](const QString& t) { return QStringList{t, QString::number(100 - t.toInt())}; }, "150",
         "« 150 » est refusé. Le pourcentage d'une évaluation doit être inférieure ou égale à 100"},
    };
    ASSERT_EQ(std::size(valeurs), GrillesDesNotes().size());
    EssayerChaqueGrille(12.5, [&](size_t k, TGrilleChiffree& G, QWidget*) {
        const auto& v = valeurs[k];
        G.Frappe = "7";
        G.Stockees = v.stockees;
        G.Tapees = v.apres("7");
        G.ApresClic = {"3", v.apres("3")};
        G.ApresClicLent = {"5", v.apres("5")};
        G.StockeesApres = v.apres;
        G.Refusee = v.refusee;
        G.Message = v.message;
        EssayerToutesLesOuvertures(G);
    });
}

// Keys a mark or weight cell cannot take, typed key by key as a hurried user types them (a letter,
// "1e9", "12,5.3", a blank), each bring the real box that names the text the cell would hold and
// why, read before the next keys; the cell keeps what it showed, and nothing of the text is stored.
// A value with a separator, typed key by key, is stored as typed. Enter on a cell whose editor was
// closed (typing abandoned with Escape, or left with Tab, or the last row) goes down to the next
// row and never runs the form's save: nothing is stored, the entry of a new assignment stays open.
TEST_F(NumberCellEditors, KeysACellCannotTakeAreToldAndEnterOnAClosedCellRunsNoSave)
{
    const QString seps = SeparateursDecimaux();
    const QString reel = "Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: " + seps;
    // The refusals of the marks grids, and of a weights grid by its own text for a text that is no number.
    const auto refusees = [](const QString& reel) {
        return QList<TGrilleChiffree::TFrappeRefusee>{
            {"7a", "« 7a » est refusé. " + reel},
            {"1e9", "« 1e » est refusé. " + reel},
            {"12,5.3", "« 12,5. » est refusé. " + reel},
            {"12 5", "« 12  » est refusé. " + reel},
        };
    };
    // By grid, in the order of GrillesDesNotes: what is stored before, and once "12,5" was typed
    // over the first cell and left; the refusals.
    const struct {
        QStringList stockees, tapees;
        QList<TGrilleChiffree::TFrappeRefusee> refusees;
    } valeurs[] = {
        {{"0", "0"}, {"12.5", "0"}, refusees(reel)},
        {{"3", "-1"}, {"12.5", "-1"}, refusees(reel)},
        {{"-1", "3"}, {"12.5", "3"}, refusees(reel)},
        {{"30", "30"}, {"12.5", "30"}, refusees("Erreur: Vous devez entrer un réel. \n\rLe séparateur décimal est: " + seps)},
        {{"50", "50"}, {"12.5", "87.5"}, refusees(reel)},
    };
    ASSERT_EQ(std::size(valeurs), GrillesDesNotes().size());
    EssayerChaqueGrille(3, [&](size_t k, TGrilleChiffree& G, QWidget* forme) {
        const auto& v = valeurs[k];
        G.Frappe = "12,5";
        G.Stockees = v.stockees;
        G.Tapees = v.tapees;
        G.StockeesApres = [t = v.tapees](const QString&) { return t; };
        G.FrappesRefusees = v.refusees;
        EssayerEntreeSurCelluleFermee(G);
        if (G.Nom == "entry") EXPECT_EQ(qobject_cast<TFormSaisieNotes*>(forme)->Appel, 2) << "the save from its button ended the entry";
        EssayerFrappesRefusees(G);
    });
}

// A click that places the caret inside an open editor, then a digit: the value the cell would
// hold is refused, and the refusal names it, so that the user sees what his key made of the value
// ("« 01,405 »", not only a rule he did not mean to break); the cell shows again what it showed.
TEST_F(NumberCellEditors, ARefusalNamesTheValueTheCellWouldHold)
{
    Mark("A", math, 1.4);
    Mark("B", math, -1);
    Mark("C", math, 12.5);
    ModifierDansLaConsultation("MATH", [&](TFormSaisieNotes* f) {
        QTableWidget* g = f->SG1;
        const struct {
            int ligne;
            int endroit;  // PointsDeCellule: 0 the left edge (the caret first), 2 the right edge (last)
            const char* chiffre;
            QString message;
        } cas[] = {
            {0, 2, "5", "« 01,405 » est refusé. Une note s'écrit avec deux décimales au plus."},
            {2, 0, "5", "« 512,50 » est refusé. La note doit être inférieure ou égale à 20."},
            {1, 2, "5", "« -01,005 » est refusé. Une note s'écrit avec deux décimales au plus."},
        };
        for (const auto& k : cas) {
            SCOPED_TRACE(k.message.toStdString());
            ASSERT_EQ(g->item(k.ligne, 0)->text(), QString("ABC").mid(k.ligne, 1));
            const QString avant = g->item(k.ligne, 2)->text();
            if (QLineEdit* o = EditeurOuvert(g)) QTest::keyClick(o, Qt::Key_Escape);
            g->setCurrentCell(k.ligne, 2);
            if (QLineEdit* o = EditeurOuvert(g)) QTest::keyClick(o, Qt::Key_Escape);
            g->setFocus();
            QTest::keyClick(g, Qt::Key_F2);
            QLineEdit* e = EditeurAttendu(g);
            ASSERT_TRUE(e);
            Cliquer(g->viewport(), PointsDeCellule(g, k.ligne, 2)[k.endroit]);
            ASSERT_FALSE(e->hasSelectedText()) << "the click places the caret";
            DialogTest::Reset();
            QTest::keyClick(g->window()->windowHandle(), k.chiffre[0]);
            EXPECT_EQ(DialogTest::Texts(), QStringList{k.message});
            EXPECT_EQ(g->item(k.ligne, 2)->text(), avant);
            EXPECT_EQ(e->text(), avant);
            QTest::keyClick(e, Qt::Key_Escape);
        }
    });

    // A weight: "5" typed before "30,00".
    Mark("B", ang[0], 9, 50);
    Mark("B", ang[1], -1);
    Mark("B", ang[2], 12, 30);
    TPartageProportions partage = PrevoirPartage("6B", "ANG", "1", {{"B", "Nom B"}}, NotesApres({"B"}, "ANG", "1", {}));
    bool effectuee = false;
    TCorrigeProportionForm form;
    form.CorrectionProportionEffectuee = &effectuee;
    ASSERT_TRUE(form.Remplir(0, partage));
    QTableWidget* g = form.StringGridDonnee;
    g->item(0, 2)->setText("30,00");
    MontrerActive(&form);
    g->setCurrentCell(0, 2);
    if (QLineEdit* o = EditeurOuvert(g)) QTest::keyClick(o, Qt::Key_Escape);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* e = EditeurAttendu(g);
    ASSERT_TRUE(e);
    Cliquer(g->viewport(), PointsDeCellule(g, 0, 2)[0]);
    ASSERT_FALSE(e->hasSelectedText()) << "the click places the caret";
    DialogTest::Reset();
    QTest::keyClick(form.windowHandle(), '5');
    EXPECT_EQ(DialogTest::Texts(), QStringList{"« 530,00 » est refusé. La proportion doit être inférieure ou égale à 100%"});
    EXPECT_EQ(g->item(0, 2)->text(), "30,00");
    EXPECT_EQ(e->text(), "30,00");
    QTest::keyClick(e, Qt::Key_Escape);
    form.hide();
}
