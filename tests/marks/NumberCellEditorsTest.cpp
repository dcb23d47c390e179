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
#include <memory>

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
};

TEST_F(NumberCellEditors, OpenOnTheWholeValueAndEscapeGivesBackWhatTheCellShowed)
{
    const struct {
        const char* nom;
        std::function<void()> essai;  // prepares the data, opens the grid, EssayerOuvertures
    } grilles[] = {
        {"the entry grid of new marks (Notes > Enregistrer)",
         [&] {
             TFormSelectSCM picker;
             Choisir(picker, "6B", "MATH");
             std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
             ASSERT_TRUE(f);
             MontrerActive(f.get());
             // New marks start at 00,00; the first save stores them, the grid then shows them stored.
             TGrilleChiffree G{"entry", f->SG1, 2, 0, "7", Qt::Key_Return,
                               [&] {
                                   QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
                                   return NotesDe(math, {"A", "B"});
                               },
                               {"0", "0"}, {"7", "0"}, {"3", {"3", "0"}}, {"5", {"5", "0"}}};
             G.StockeesApres = [](const QString& t) { return QStringList{t, "0"}; };
             G.Refusee = "25";
             G.Message = "« 25 » est refusé. La note doit être inférieure ou égale à 20.";
             EssayerOuvertures(G);
             EssayerFrappesApresClic(G);
             EssayerRefusDevance(G);
             EssayerFlecheSansCellule(G);
             EssayerClicLentDansEditeurOuvert(G);
             f->hide();
         }},
        {"the consultation's grid of the stored marks (Notes > Consulter, Modifier)",
         [&] {
             Mark("A", math, 12.5);
             Mark("B", math, -1);
             TConsultNotes c;
             Ouvrir(c, "MATH");
             bool ouverte = false;
             DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
                 auto* f = qobject_cast<TFormSaisieNotes*>(d);
                 ouverte = true;
                 MontrerActive(f);
                 TGrilleChiffree G{"consultation", f->SG1, 2, 0, "7", Qt::Key_Return,
                                   [&] {
                                       QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
                                       return NotesDe(math, {"A", "B"});
                                   },
                                   {"12.5", "-1"}, {"7", "-1"}, {"3", {"3", "-1"}}, {"5", {"5", "-1"}}};
                 G.StockeesApres = [](const QString& t) { return QStringList{t, "-1"}; };
                 G.Refusee = "25";
                 G.Message = "« 25 » est refusé. La note doit être inférieure ou égale à 20.";
                 EssayerOuvertures(G);
                 EssayerFrappesApresClic(G);
                 EssayerRefusDevance(G);
                 EssayerFlecheSansCellule(G);
                 EssayerClicLentDansEditeurOuvert(G);
                 f->hide();
                 return int(mrClose);
             });
             c.BitBtnModifierClick();
             EXPECT_TRUE(ouverte);
         }},
        {"one student's marks (Notes > Modifier les notes d'un élève particulier)",
         [&] {
             Mark("A", math, 12.5);
             Mark("A", fran[0], -1);
             TEleveSequence p;
             p.Preparer();
             for (int k = 0; k < p.ComboBoxClasse->count(); ++k)
                 if (auto* c = ItemObjectAs<TCClasse>(p.ComboBoxClasse, k); c && c->GetCode() == "6B") p.ComboBoxClasse->setCurrentIndex(k);
             int ligne = -1;
             for (int k = 0; k < p.Eleves().size(); ++k)
                 if (p.Eleves()[k].Matricule == "A") ligne = k;
             std::unique_ptr<TSaisieNotePart> g(p.CreerSaisie(ligne));
             ASSERT_TRUE(g);
             MontrerActive(g.get());
             // Rows: ANG (no mark), FRAN (dispensed), MATH (12,50).
             TGrilleChiffree G{"one student", g->StringGridDonnee, 1, 1, "7", Qt::Key_Return,
                               [&] {
                                   QTest::mouseClick(g->BitBtnEnregistrer, Qt::LeftButton);
                                   return QStringList{NotesDe(fran[0], {"A"}).first(), NotesDe(math, {"A"}).first()};
                               },
                               {"-1", "12.5"}, {"7", "12.5"}, {"3", {"3", "12.5"}}, {"5", {"5", "12.5"}}};
             G.StockeesApres = [](const QString& t) { return QStringList{t, "12.5"}; };
             G.Refusee = "25";
             G.Message = "« 25 » est refusé. La note doit être inférieure ou égale à 20.";
             EssayerOuvertures(G);
             EssayerFrappesApresClic(G);
             EssayerRefusDevance(G);
             EssayerFlecheSansCellule(G);
             EssayerClicLentDansEditeurOuvert(G);
             g->hide();
         }},
        {"the weight correction (a save dispensing from one of three assignments)",
         [&] {
             Mark("B", ang[0], 9, 50);
             Mark("B", ang[1], -1);
             Mark("B", ang[2], 12, 30);
             Mark("C", ang[0], 7, 20);
             Mark("C", ang[1], 8, 30);
             Mark("C", ang[2], -1);
             TPartageProportions partage =
                 PrevoirPartage("6B", "ANG", "1", {{"B", "Nom B"}, {"C", "Nom C"}}, NotesApres({"B", "C"}, "ANG", "1", {}));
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
             TGrilleChiffree G{"weight correction", g, 2, 0, "7", Qt::Key_Down, enregistrer, {"30", "30"}, {"7", "30"},
                               {"3", {"3", "30"}}, {"5", {"5", "30"}}};
             G.StockeesApres = [](const QString& t) { return QStringList{t, "30"}; };
             G.Refusee = "120";
             G.Message = "« 120 » est refusé. La proportion doit être inférieure ou égale à 100%";
             EssayerOuvertures(G);
             EssayerFrappesApresClic(G);
             EssayerRefusDevance(G);
             EssayerFlecheSansCellule(G);
             EssayerClicLentDansEditeurOuvert(G);
             form.hide();
         }},
        {"the central creation of evaluations (Paramètres > évaluations > Créer globalement)",
         [&] {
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
             TGrilleChiffree G{"central creation", g, 1, 0, "7", Qt::Key_Down, enregistrer, {"50", "50"}, {"7", "93"},
                               {"3", {"3", "97"}}, {"5", {"5", "95"}}};
             G.StockeesApres = [](const QString& t) { return QStringList{t, QString::number(100 - t.toInt())}; };
             G.Refusee = "150";
             G.Message = "« 150 » est refusé. Le pourcentage d'une évaluation doit être inférieure ou égale à 100";
             EssayerOuvertures(G);
             EssayerFrappesApresClic(G);
             EssayerRefusDevance(G);
             EssayerFlecheSansCellule(G);
             EssayerClicLentDansEditeurOuvert(G);
             form.hide();
         }},
    };
    for (const auto& grille : grilles) {
        SCOPED_TRACE(grille.nom);
        Exec("DELETE FROM note");
        Exec("DELETE FROM modifications_notes");
        DialogTest::Reset();
        grille.essai();
    }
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
    const struct {
        const char* nom;
        std::function<void()> essai;
    } grilles[] = {
        {"the entry grid of a new assignment",
         [&] {
             TFormSelectSCM picker;
             Choisir(picker, "6B", "MATH");
             std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
             ASSERT_TRUE(f);
             MontrerActive(f.get());
             TGrilleChiffree G{"entry", f->SG1, 2, 0, "12,5", Qt::Key_Return,
                               [&] {
                                   QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
                                   return NotesDe(math, {"A", "B"});
                               },
                               {"0", "0"}, {"12.5", "0"}, {}, {}};
             G.StockeesApres = [](const QString&) { return QStringList{"12.5", "0"}; };
             G.FrappesRefusees = refusees(reel);
             G.Lire = [&] { return NotesDe(math, {"A", "B"}); };
             EssayerEntreeSurCelluleFermee(G);
             EXPECT_EQ(f->Appel, 2) << "the save from its button ended the entry";
             EssayerFrappesRefusees(G);
             f->hide();
         }},
        {"the consultation's grid of the stored marks",
         [&] {
             Mark("A", math, 3);
             Mark("B", math, -1);
             TConsultNotes c;
             Ouvrir(c, "MATH");
             bool ouverte = false;
             DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
                 auto* f = qobject_cast<TFormSaisieNotes*>(d);
                 ouverte = true;
                 MontrerActive(f);
                 TGrilleChiffree G{"consultation", f->SG1, 2, 0, "12,5", Qt::Key_Return,
                                   [&] {
                                       QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
                                       return NotesDe(math, {"A", "B"});
                                   },
                                   {"3", "-1"}, {"12.5", "-1"}, {}, {}};
                 G.StockeesApres = [](const QString&) { return QStringList{"12.5", "-1"}; };
                 G.FrappesRefusees = refusees(reel);
                 G.Lire = [&] { return NotesDe(math, {"A", "B"}); };
                 EssayerEntreeSurCelluleFermee(G);
                 EssayerFrappesRefusees(G);
                 f->hide();
                 return int(mrClose);
             });
             c.BitBtnModifierClick();
             EXPECT_TRUE(ouverte);
         }},
        {"one student's marks",
         [&] {
             Mark("A", math, 3);
             Mark("A", fran[0], -1);
             TEleveSequence p;
             p.Preparer();
             for (int k = 0; k < p.ComboBoxClasse->count(); ++k)
                 if (auto* c = ItemObjectAs<TCClasse>(p.ComboBoxClasse, k); c && c->GetCode() == "6B") p.ComboBoxClasse->setCurrentIndex(k);
             int ligne = -1;
             for (int k = 0; k < p.Eleves().size(); ++k)
                 if (p.Eleves()[k].Matricule == "A") ligne = k;
             std::unique_ptr<TSaisieNotePart> g(p.CreerSaisie(ligne));
             ASSERT_TRUE(g);
             MontrerActive(g.get());
             // Rows: ANG (no mark), FRAN (dispensed), MATH (03,00).
             const auto lire = [&] { return QStringList{NotesDe(fran[0], {"A"}).first(), NotesDe(math, {"A"}).first()}; };
             TGrilleChiffree G{"one student", g->StringGridDonnee, 1, 1, "12,5", Qt::Key_Return,
                               [&] {
                                   QTest::mouseClick(g->BitBtnEnregistrer, Qt::LeftButton);
                                   return lire();
                               },
                               {"-1", "3"}, {"12.5", "3"}, {}, {}};
             G.StockeesApres = [](const QString&) { return QStringList{"12.5", "3"}; };
             G.FrappesRefusees = refusees(reel);
             G.Lire = lire;
             EssayerEntreeSurCelluleFermee(G);
             EssayerFrappesRefusees(G);
             g->hide();
         }},
        {"the weight correction",
         [&] {
             Mark("B", ang[0], 9, 50);
             Mark("B", ang[1], -1);
             Mark("B", ang[2], 12, 30);
             Mark("C", ang[0], 7, 20);
             Mark("C", ang[1], 8, 30);
             Mark("C", ang[2], -1);
             TPartageProportions partage =
                 PrevoirPartage("6B", "ANG", "1", {{"B", "Nom B"}, {"C", "Nom C"}}, NotesApres({"B", "C"}, "ANG", "1", {}));
             bool effectuee = false;
             TCorrigeProportionForm form;
             form.CorrectionProportionEffectuee = &effectuee;
             ASSERT_TRUE(form.Remplir(0, partage));
             QTableWidget* g = form.StringGridDonnee;
             g->item(0, 2)->setText("30,00");
             g->item(0, 4)->setText("70,00");
             g->item(1, 2)->setText("30,00");
             g->item(1, 3)->setText("70,00");
             MontrerActive(&form);
             const auto enregistrer = [&] {
                 g->item(0, 4)->setText(FormatNote(100 - Valeur(g->item(0, 2))));
                 g->item(1, 3)->setText(FormatNote(100 - Valeur(g->item(1, 2))));
                 partage.Poids.clear();
                 form.ButtonEnregistrerClick();
                 if (!form.isVisible()) MontrerActive(&form);
                 return QStringList{QString::number(partage.Poids.value("B").value(ang[0].toInt(), -99)),
                                    QString::number(partage.Poids.value("C").value(ang[0].toInt(), -99))};
             };
             TGrilleChiffree G{"weight correction", g, 2, 0, "12,5", Qt::Key_Down, enregistrer, {"30", "30"}, {"12.5", "30"}, {}, {}};
             G.StockeesApres = [](const QString&) { return QStringList{"12.5", "30"}; };
             G.FrappesRefusees = refusees("Erreur: Vous devez entrer un réel. \n\rLe séparateur décimal est: " + seps);
             // The form answers only from its button.
             G.Lire = [&] { return QStringList{effectuee ? "answered" : "-"}; };
             EssayerEntreeSurCelluleFermee(G);
             EssayerFrappesRefusees(G);
             form.hide();
         }},
        {"the central creation of evaluations",
         [&] {
             TFormGestionCentraliseeEvaluation form;
             form.Preparer();
             form.ComboBoxSequence->setCurrentIndex(1);  // sequence 2: no set-up yet
             form.ComboBoxNbEval->setCurrentIndex(1);
             QTableWidget* g = form.StringGridEvaluations;
             MontrerActive(&form);
             const auto enregistrer = [&] {
                 g->item(1, 1)->setText(FormatNote(100 - Valeur(g->item(0, 1))));
                 DialogTest::Answer(mrYes);
                 form.BitBtnEnregistrerClick();
                 return PoidsDe("2", {"EVA1", "EVA2"});
             };
             TGrilleChiffree G{"central creation", g, 1, 0, "12,5", Qt::Key_Down, enregistrer, {"50", "50"}, {"12.5", "87.5"}, {}, {}};
             G.StockeesApres = [](const QString&) { return QStringList{"12.5", "87.5"}; };
             G.FrappesRefusees = refusees(reel);
             G.Lire = [&] { return PoidsDe("2", {"EVA1", "EVA2"}); };
             EssayerEntreeSurCelluleFermee(G);
             EssayerFrappesRefusees(G);
             form.hide();
         }},
    };
    for (const auto& grille : grilles) {
        SCOPED_TRACE(grille.nom);
        Exec("DELETE FROM note");
        Exec("DELETE FROM modifications_notes");
        DialogTest::Reset();
        grille.essai();
    }
}

// A click that places the caret inside an open editor, then a digit: the value the cell would
// hold is refused, and the refusal names it, so that the user sees what his key made of the value
// ("« 01,405 »", not only a rule he did not mean to break); the cell shows again what it showed.
TEST_F(NumberCellEditors, ARefusalNamesTheValueTheCellWouldHold)
{
    Mark("A", math, 1.4);
    Mark("B", math, -1);
    Mark("C", math, 12.5);
    TConsultNotes c;
    Ouvrir(c, "MATH");
    bool ouverte = false;
    const auto essayer = [&](TFormSaisieNotes* f) {
        MontrerActive(f);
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
    };
    DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
        auto* f = qobject_cast<TFormSaisieNotes*>(d);
        ouverte = true;
        essayer(f);
        f->hide();
        return int(mrClose);
    });
    c.BitBtnModifierClick();
    EXPECT_TRUE(ouverte);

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
