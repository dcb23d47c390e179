// The weights questions of the saves, answered as a user answers them, with real clicks and keys on
// the shown window: "Enregistrer" takes the answer and closes the question, the save goes on at
// once and its one box tells what it stored with the new weights; "Fermer", Escape or the title bar
// without an answer store nothing at all and one box says so; weights typed and then left are asked
// about first ("Non" keeps the question open with them); a refused answer keeps it open, nothing
// given. For each opener of the correction grid (marks entry, one student's marks, dispensation
// in the consultation, import) and of the adjustment dialog (dispensation of the whole class,
// deletion of an assignment).

#include "MarksEntryFixture.h"

#include "../workbook/SpreadsheetReader.h"

#include "AjustementProportions.h"
#include "AnnulationDevoir.h"
#include "CorrigeProportionU.h"
#include "DernierMessage.h"
#include "EleveSequenceU.h"
#include "GrilleAuClavier.h"
#include "QuestionFermeture.h"
#include "UniteCMatiere.h"
#include "UnitImportationDesNotes.h"
#include "consultnotesU.h"
#include "saisienotepartU.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What the user does with the question.
enum class TGeste {
    Enregistrer,           // gives the weights (40 and 60) and presses "Enregistrer"
    RefusPuisEnregistrer,  // first weights that do not add up to 100, then 40 and 60
    Fermer,                // presses "Fermer" without typing
    Echap,                 // presses Escape without typing
    BarreDeTitre,          // closes the window by its title bar
    SaisiPuisFermer,       // types 40 and 60, presses "Fermer": "Non" first, then "Oui"
};

const struct {
    const char* nom;
    TGeste geste;
} kGestes[] = {{"Enregistrer", TGeste::Enregistrer},   {"a refused answer, then Enregistrer", TGeste::RefusPuisEnregistrer},
               {"Fermer", TGeste::Fermer},             {"Escape", TGeste::Echap},
               {"the title bar", TGeste::BarreDeTitre}, {"weights typed, then Fermer", TGeste::SaisiPuisFermer}};

// Asked before weights typed are left.
const QString kQuestionGrille =
    QStringLiteral("Les proportions saisies n'ont pas été enregistrées.\r\nSi vous fermez cette fenêtre, l'enregistrement est annulé "
                   "et aucune note n'est enregistrée.\r\nVoulez-vous fermer sans enregistrer ?");
const QString kQuestionAjustement =
    QStringLiteral("Les proportions saisies n'ont pas été enregistrées.\r\nSi vous fermez cette fenêtre, l'opération est annulée "
                   "et rien n'est enregistré.\r\nVoulez-vous fermer sans enregistrer ?");

bool Donne(TGeste g)
{
    return g == TGeste::Enregistrer || g == TGeste::RefusPuisEnregistrer;
}

// Presses Escape where the keyboard is: the window's focused widget (none of its grid's cells
// being edited), else the window.
void Echap(QWidget* fenetre)
{
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w && w->window() == fenetre ? w : fenetre, Qt::Key_Escape);
}

// From its making to its end the dialog layer shows real windows: the correction grid, once it is
// the modal window, is answered by the gesture (the weights 40 and 60 and "Enregistrer", or
// Escape), and each message box is read and closed with Return. A grid still the modal window
// once answered is counted in Restees and closed with "Fermer" (a question then asked is answered
// "Oui"), so that the save it holds up ends. Each gesture is made once the polling has returned
// (a timer does not fire again while it runs, and a gesture may open a window of its own).
class TPiloteFenetres : public QObject {
public:
    explicit TPiloteFenetres(TGeste Geste) : geste_(Geste)
    {
        QObject::connect(&minuterie_, &QTimer::timeout, this, [this] {
            QWidget* modale = QApplication::activeModalWidget();
            if (modale && modale == enCours_) return;
            if (auto* b = qobject_cast<QMessageBox*>(modale)) {
                Textes << b->text();
                QAbstractButton* oui = nullptr;
                for (QAbstractButton* x : b->buttons())
                    if (b->buttonRole(x) == QMessageBox::YesRole) oui = x;
                PlusTard(b, [b, oui, forcer = oui && !Restees.isEmpty()] {
                    if (forcer) QTest::mouseClick(oui, Qt::LeftButton);
                    else QTest::keyClick(b, Qt::Key_Return);
                });
            } else if (auto* c = qobject_cast<TCorrigeProportionForm*>(modale); c && c->isVisible()) {
                if (Grilles.contains(c)) {
                    Restees << c;
                    return PlusTard(c, [c] { QTest::mouseClick(c->ButtonFermer, Qt::LeftButton); });
                }
                Grilles << c;
                PlusTard(c, [c, echap = geste_ == TGeste::Echap] {
                    if (echap) return Echap(c);
                    for (int k = 2; k <= 4; ++k)
                        if (c->EstCelluleModifiable(0, k)) c->StringGridDonnee->item(0, k)->setText(k == 4 ? "60" : "40");
                    QTest::mouseClick(c->ButtonEnregistrer, Qt::LeftButton);
                });
            }
        });
        minuterie_.start(20);
        DialogTest::Enable(false);
    }
    ~TPiloteFenetres() override { DialogTest::Enable(true); }
    QStringList Textes;
    QList<QPointer<QWidget>> Grilles;
    QList<QPointer<QWidget>> Restees;

private:
    // The gesture on the window, once the polling has returned; none when the window went first.
    void PlusTard(QWidget* fenetre, std::function<void()> geste)
    {
        enCours_ = fenetre;
        QTimer::singleShot(0, fenetre, [this, geste] {
            enCours_ = nullptr;
            geste();
        });
    }
    TGeste geste_;
    QTimer minuterie_;
    QPointer<QWidget> enCours_;  // a window whose gesture is on its way
};

} // namespace

class WeightAnswer : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        Session().IsEnseignant = false;
        Session().Droits = {QStringLiteral("NOTE_SAISIE"), QStringLiteral("NOTE_MODIFICATION"), QStringLiteral("NOTE_DISPENSE")};
        // The import lists the classes of a section.
        Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
        Exec("UPDATE niveau SET id_section = 1");
    }

    // ANG as the fixture makes it (three assignments of 20, 30 and 50, the sequence-mark rows of
    // 0), with no mark and an empty journal.
    void Remettre()
    {
        Exec("DELETE FROM modifications_notes");
        Exec("DELETE FROM note");
        Exec("DELETE FROM journal");
        Exec("UPDATE notes_sequentielles SET note = 0, dispense = '1', valide = '0' WHERE matiere = 'ANG'");
        Exec("DELETE P FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE C.matiere = 'ANG'");
        Exec("DELETE FROM config_nb_devoir_seq WHERE matiere = 'ANG'");
        ang = AddSetup("6B", "ANG", "1", {{"Devoir 1", 20}, {"Devoir 2", 30}, {"Devoir 3", 50}});
        DialogTest::Reset();
    }

    // Everything a save may write: the marks, the assignments, the journal and the change log.
    QString Etat()
    {
        QStringList l;
        for (const char* sql : {"SELECT CONCAT_WS(' ', eleve, id_proportion, note, proportion) FROM note",
                                "SELECT CONCAT_WS(' ', id, proportion) FROM proportion_devoirs",
                                "SELECT CONCAT_WS(' ', id, nb_devoirs) FROM config_nb_devoir_seq",
                                "SELECT CONCAT_WS(' ', note, `sequence`, eleve) FROM notes_sequentielles",
                                "SELECT libelle FROM journal", "SELECT CAST(id_note AS CHAR) FROM modifications_notes"})
            for (const auto& r : Rows(QLatin1String(sql) + QStringLiteral(" ORDER BY 1"))) l << r[0].toString();
        return l.join('|');
    }

    // The correction grid, shown and answered by the gesture; ouverte_ tells whether it was still
    // open when the gesture ended, refus_ the texts shown before the answer that was taken.
    void RepondreGrille(TGeste g)
    {
        ouverte_ = true;
        refus_.clear();
        DialogTest::OnForm("TCorrigeProportionForm", [this, g](QDialog* d) {
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction()) << "the question is asked inside the save's transaction";
            auto* c = qobject_cast<TCorrigeProportionForm*>(d);
            MontrerActive(c);
            const auto poids = [c](const QString& premier, const QString& second) {
                QTableWidget* grille = c->StringGridDonnee;
                EXPECT_EQ(grille->rowCount(), 1);
                QStringList valeurs{premier, second};
                for (int k = 2; k <= 4; ++k)
                    if (c->EstCelluleModifiable(0, k) && !valeurs.isEmpty()) grille->item(0, k)->setText(valeurs.takeFirst());
                EXPECT_TRUE(valeurs.isEmpty()) << "the grid asks for other weights";
            };
            Geste(c, g, poids, c->ButtonEnregistrer, c->ButtonFermer);
            ouverte_ = c->isVisible();
            return c->result();
        });
    }

    // The adjustment dialog, answered by the gesture.
    void RepondreAjustement(TGeste g)
    {
        ouverte_ = true;
        refus_.clear();
        DialogTest::OnForm("TFormAjustementProportions", [this, g](QDialog* d) {
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction()) << "the question is asked inside the operation's transaction";
            auto* a = qobject_cast<TFormAjustementProportions*>(d);
            MontrerActive(a);
            const auto poids = [a](const QString& premier, const QString& second) {
                a->JvValidateEditDevoir1->setText(premier);
                a->JvValidateEditDevoir2->setText(second);
            };
            Geste(a, g, poids, a->ButtonEnregistrer, a->ButtonFermer);
            ouverte_ = a->isVisible();
            return a->result();
        });
    }

    void Geste(QDialog* d, TGeste g, const std::function<void(const QString&, const QString&)>& poids, QPushButton* enregistrer,
               QPushButton* fermer)
    {
        switch (g) {
        case TGeste::Enregistrer:
            poids("40", "60");
            QTest::mouseClick(enregistrer, Qt::LeftButton);
            break;
        case TGeste::RefusPuisEnregistrer:
            poids("40", "50");
            QTest::mouseClick(enregistrer, Qt::LeftButton);
            refus_ = DialogTest::Texts();
            EXPECT_TRUE(d->isVisible()) << "the question closed on a refused answer";
            poids("40", "60");
            QTest::mouseClick(enregistrer, Qt::LeftButton);
            break;
        case TGeste::Fermer:
            QTest::mouseClick(fermer, Qt::LeftButton);
            break;
        case TGeste::Echap:
            Echap(d);
            break;
        case TGeste::BarreDeTitre:
            d->close();
            break;
        case TGeste::SaisiPuisFermer:
            poids("40", "60");
            DialogTest::Answer(mrNo);
            QTest::mouseClick(fermer, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible()) << "\"Non\" closed the question";
            DialogTest::Answer(mrYes);
            QTest::mouseClick(fermer, Qt::LeftButton);
            break;
        }
    }

    // The texts shown, once the question was answered by the gesture, with "Abandon" the box that
    // says nothing was stored and Question the one asked before typed weights are left.
    void VerifierAbandon(TGeste g, const QString& etatAvant, const QString& question, const QStringList& avant, const QString& abandon)
    {
        EXPECT_FALSE(ouverte_) << "the question stayed open";
        EXPECT_EQ(Etat(), etatAvant) << "something was stored";
        QStringList attendus = avant;
        if (g == TGeste::SaisiPuisFermer) attendus << question << question;
        attendus << abandon;
        EXPECT_EQ(DialogTest::Texts(), attendus);
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        if (g == TGeste::SaisiPuisFermer) EXPECT_EQ(DialogTest::Defaut(question), mrNo);
    }

    QString Fichier(const QString& mat, double note)
    {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("notes.xlsx"));
        const QJsonArray lignes{QJsonArray{QJsonArray{mat, QStringLiteral("Nom") + mat, QStringLiteral("Prenom") + mat, note}}};
        RunPython({path, QString::fromUtf8(QJsonDocument(lignes).toJson(QJsonDocument::Compact))},
                  "import sys, json, openpyxl\n"
                  "wb = openpyxl.Workbook()\n"
                  "ws = wb.active\n"
                  "for r, row in enumerate(json.loads(sys.argv[2])[0], 1):\n"
                  "    for c, v in enumerate(row, 1): ws.cell(row=r, column=c, value=v)\n"
                  "wb.save(sys.argv[1])\n");
        return path;
    }

    // The consultation on an assignment of ANG of 6B.
    static void Consulter(TConsultNotes& f, int devoir)
    {
        f.Preparer(true);
        f.ComboBoxClasse->setCurrentIndex(Index(f.ComboBoxClasse, "6B"));
        f.ComboBoxMatiere->setCurrentIndex(Index(f.ComboBoxMatiere, "ANG"));
        f.ComboBoxDevoir->setCurrentIndex(devoir);
    }

    bool ouverte_ = true;
    QStringList refus_;
    QTemporaryDir dir_;
};

// The correction grid: B is dispensed from the first of his three marks of ANG, the weights of the
// other two (30 and 50) are his to share.
TEST_F(WeightAnswer, TheCorrectionGridClosesOnItsAnswerAndTheSaveTellsTheWeightsOrNothingIsStoredAndSaid)
{
    const QString titre = "Proportions corrigées en Libellé ANG, séquence 1 :\r\n --> ";
    const QString poids = " : « Devoir 1 » dispensé, « Devoir 2 » 40 %, « Devoir 3 » 60 %";
    const QString reprise = "\r\nLes notes saisies restent dans la grille : « Enregistrer » vous demandera de nouveau les proportions.";
    const struct {
        const char* nom;
        std::function<void()> semer;                // B's marks stored before the save
        std::function<void(QString&)> enregistrer;  // opens the opener and presses its save (the file imported, if any)
        QString debut;                              // the box of the save begins so
        QString eleve;                              // how its weights line names B
        QStringList notes;                          // B's three marks after the save, "note weight"
        QString abandon;                            // the box when nothing is stored ("%1": the file)
    } ouvreurs[] = {
        {"the marks entry",
         [this] {
             // The grid asks about its students once the first of them has every mark.
             for (const char* e : {"A", "C", "N"}) { Mark(e, ang[0], 10); Mark(e, ang[1], 11); }
             Mark("B", ang[0], -1); Mark("B", ang[1], 12);
         },
         [this](QString&) {
             TFormSelectSCM picker;
             Choisir(picker, "6B", "ANG", 2);
             std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
             ASSERT_TRUE(f);
             Saisir(f.get(), {{"A", "10"}, {"B", "15"}, {"C", "11"}, {"N", "12"}});
             const bool fait = f->BitBtnEnregistrerClick();
             EXPECT_EQ(f->Appel, fait ? 2 : 1);
             // Closed without an answer, the grid keeps what was typed.
             if (!fait) EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"10", "15", "11", "12"}));
         },
         "4 notes enregistrées (classe 6B, Libellé ANG, séquence 1, devoir « Devoir 3 »).\r\n",
         "B - NomB PrenomB",
         {"-1 0", "12 40", "15 60"},
         "Correction des proportions fermée sans enregistrer : aucune note n'a été enregistrée (classe 6B, Libellé ANG, séquence 1, "
         "devoir « Devoir 3 »)." + reprise},
        {"one student's marks",
         [this] { Mark("B", ang[0], 10); Mark("B", ang[1], 12); Mark("B", ang[2], 14); },
         [this](QString&) {
             TEleveSequence p;
             p.Preparer();
             p.ComboBoxClasse->setCurrentIndex(Index(p.ComboBoxClasse, "6B"));
             int ligne = -1;
             for (int k = 0; k < p.Eleves().size(); ++k)
                 if (p.Eleves()[k].Matricule == "B") ligne = k;
             std::unique_ptr<TSaisieNotePart> g(p.CreerSaisie(ligne));
             ASSERT_TRUE(g);
             for (int r = 0; r < g->ListProportion.size(); ++r)
                 if (g->ListProportion[r].Matiere == "ANG") g->StringGridDonnee->item(r, 1)->setText("-1");
             g->BitBtnEnregistrerClick();
         },
         "1 note(s) de l'élève B -- NomB PrenomB enregistrée(s) (classe 6B, séquence 1, évaluation « Devoir 1 ») :\r\n",
         "B -- NomB PrenomB",
         {"-1 0", "12 40", "14 60"},
         "Correction des proportions fermée sans enregistrer : aucune note de l'élève B -- NomB PrenomB n'a été enregistrée "
         "(classe 6B, séquence 1)." + reprise},
        {"the consultation's Dispenser",
         [this] { Mark("B", ang[0], 10); Mark("B", ang[1], 12); Mark("B", ang[2], 14); },
         [this](QString&) {
             TConsultNotes f;
             Consulter(f, 0);
             f.DBGrid1->clearSelection();
             for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
                 if (f.DBGrid1->item(r, 0)->text() == "B")
                     f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(r, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
             f.BitBtnDispenserClick();
         },
         "1 élève(s) dispensé(s) en classe 6B, Libellé ANG, séquence 1, devoir « Devoir 1 » :\r\n",
         "B - NomB PrenomB",
         {"10 0", "12 40", "14 60"},
         "Correction des proportions fermée sans enregistrer : aucune dispense n'a été enregistrée (classe 6B, Libellé ANG, "
         "séquence 1, devoir « Devoir 1 »)."},
        {"the import",
         [this] { Mark("B", ang[0], -1); Mark("B", ang[1], 12); },
         [this](QString& fichier) {
             TFormImportationDesNotes f;
             ASSERT_TRUE(f.Preparer());
             f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Classe 6B", Qt::MatchContains));
             f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText("1"));
             f.ComboBoxMatiere->setCurrentIndex(f.ComboBoxMatiere->findText("Libellé ANG"));
             f.ComboBoxDevoir->setCurrentIndex(2);
             f.RadioGroupAbsentes->button(2)->setChecked(true);
             fichier = Fichier("B", 15);
             f.EditFichier->setText(fichier);
             QTest::mouseClick(f.BitBtnImporter, Qt::LeftButton);
         },
         "Opération réalisée avec succès.\r\n",
         "B - NomB PrenomB",
         {"-1 0", "12 40", "15 60"},
         "Correction des proportions fermée sans enregistrer : aucune note du fichier « %1 » n'a été importée (classe 6B, "
         "Libellé ANG, séquence 1, devoir « Devoir 3 »)."},
    };
    for (const auto& o : ouvreurs)
        for (const auto& g : kGestes) {
            SCOPED_TRACE(std::string(o.nom) + ", " + g.nom);
            Remettre();
            o.semer();
            const QString avant = Etat();
            RepondreGrille(g.geste);
            QString fichier;
            o.enregistrer(fichier);
            ASSERT_EQ(DialogTest::FormsShown(), QStringList{"TCorrigeProportionForm"}) << DialogTest::Texts().join("\n").toStdString();
            if (!Donne(g.geste)) {
                VerifierAbandon(g.geste, avant, kQuestionGrille, {}, QString(o.abandon).replace("%1", fichier));
                continue;
            }
            EXPECT_FALSE(ouverte_) << "the question stayed open after its answer";
            QStringList notes;
            for (const QString& d : ang)
                notes << Scalar(QStringLiteral("SELECT CONCAT_WS(' ', note + 0, proportion + 0) FROM note WHERE eleve = 'B' AND "
                                               "id_proportion = %1").arg(d)).toString();
            EXPECT_EQ(notes, o.notes);
            // The refusal named B and kept the grid, then one box after the save.
            QStringList textes = DialogTest::Texts();
            if (g.geste == TGeste::RefusPuisEnregistrer) {
                ASSERT_EQ(refus_.size(), 1);
                EXPECT_TRUE(refus_[0].startsWith("Proportions incorrectes. La somme doit donner 100 ou")) << refus_[0].toStdString();
                EXPECT_TRUE(refus_[0].contains(" --> B")) << refus_[0].toStdString();
                ASSERT_EQ(textes.value(0), refus_[0]);
                textes.removeFirst();
            }
            ASSERT_EQ(textes.size(), 1) << textes.join("\n").toStdString();
            EXPECT_TRUE(textes[0].contains(o.debut)) << textes[0].toStdString();
            EXPECT_TRUE(textes[0].endsWith("\r\n" + titre + o.eleve + poids)) << textes[0].toStdString();
            EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
        }
}

// The adjustment dialog: the two assignments left to ANG besides its first (30 and 50) take new
// weights for the whole class.
TEST_F(WeightAnswer, TheAdjustmentClosesOnItsAnswerAndTheOperationTellsTheWeightsOrNothingIsStoredAndSaid)
{
    const struct {
        const char* nom;
        std::function<void()> semer;
        std::function<void()> lancer;  // opens the opener, confirms and presses its button
        QString confirmation;          // the question asked before the adjustment
        QString fait;                  // the box of the operation ends so
        QStringList notes;             // "eleve note weight" of the marks of the second and third assignments after it
        QString abandon;
    } ouvreurs[] = {
        {"the whole class dispensed",
         [this] { Mark("A", ang[0], 10); Mark("A", ang[1], 12); Mark("A", ang[2], 14); Mark("B", ang[1], 11); },
         [this] {
             TConsultNotes f;
             Consulter(f, 0);
             DialogTest::Answer(mrYes);
             f.DispenserToutLeMondeClick();
         },
         "Voulez-vous vraiment dispenser tous les élèves pour ce devoir ?",
         "Les notes des devoirs « Devoir 2 » et « Devoir 3 » ont reçu les nouvelles proportions : 40 % et 60 %.\r\n"
         "Leurs notes séquentielles de Libellé ANG en séquence 1 ont été recalculées.",
         {"A 12 40", "B 11 30", "A 14 60"},
         "Ajustement des proportions fermé sans enregistrer : aucune dispense n'a été enregistrée (classe 6B, Libellé ANG, "
         "séquence 1, devoir « Devoir 1 ») ; rien n'a été enregistré."},
        {"an assignment deleted",
         [this] {
             Exec("DELETE FROM notes_sequentielles WHERE matiere = 'ANG'");  // an assignment is deleted only before them
             Mark("A", ang[0], 10); Mark("A", ang[1], 12); Mark("A", ang[2], 14); Mark("B", ang[1], -1); Mark("B", ang[2], 16); },
         [this] {
             TFormAnnulationDevoir f;
             f.Preparer();
             f.ComboBoxClasse->setCurrentIndex(Index(f.ComboBoxClasse, "6B"));
             f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText("1"));
             f.ComboBoxMatiere->setCurrentIndex(Index(f.ComboBoxMatiere, "ANG"));
             f.ComboBoxDevoir->setCurrentIndex(0);
             DialogTest::Answer(mrYes);
             f.Button1Click();
         },
         "Cette opération annulera les notes saisies pour ce devoir et \r\nvous n'aurez plus la possibilité de les saisir à nouveau."
         "\r\nVoulez-vous continuer ?",
         "Le devoir « Devoir 1 » (matière Libellé ANG, classe 6B, séquence 1) a été supprimé avec ses 1 note(s).\r\n"
         "Poids des devoirs restants : « Devoir 2 » : 40 %, « Devoir 3 » : 60 %.",
         {"A 12 40", "B -1 0", "A 14 60", "B 16 100"},
         "Ajustement des proportions fermé sans enregistrer : le devoir « Devoir 1 » (matière Libellé ANG, classe 6B, séquence 1) "
         "n'a pas été supprimé ; rien n'a été enregistré."},
    };
    for (const auto& o : ouvreurs)
        for (const auto& g : kGestes) {
            SCOPED_TRACE(std::string(o.nom) + ", " + g.nom);
            Remettre();
            o.semer();
            const QString avant = Etat();
            RepondreAjustement(g.geste);
            o.lancer();
            ASSERT_EQ(DialogTest::FormsShown(), QStringList{"TFormAjustementProportions"});
            if (!Donne(g.geste)) {
                VerifierAbandon(g.geste, avant, kQuestionAjustement, {o.confirmation}, o.abandon);
                continue;
            }
            EXPECT_FALSE(ouverte_) << "the dialog stayed open after its answer";
            // Weights that do not add up to 100 leave "Enregistrer" greyed: the click gives nothing.
            if (g.geste == TGeste::RefusPuisEnregistrer) EXPECT_EQ(refus_, QStringList{o.confirmation});
            EXPECT_EQ(Notes(ang[1]) + Notes(ang[2]), o.notes);
            ASSERT_EQ(DialogTest::Texts().size(), 2) << DialogTest::Texts().join("\n").toStdString();
            EXPECT_TRUE(DialogTest::Texts()[1].endsWith(o.fait)) << DialogTest::Texts()[1].toStdString();
            EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
        }
}

// The real windows, shown modally as in use: the correction grid's "Enregistrer" ends its modal
// loop and the marks entry's save goes on with the weights given; Escape ends it with nothing
// stored. In both, one box follows.
TEST_F(WeightAnswer, TheRealGridEndsItsModalLoopOnItsAnswerOrOnEscape)
{
    const struct {
        TGeste geste;
        QStringList notes;  // B's marks of the second and third assignments
        QString texte;      // the box that follows
    } cas[] = {
        {TGeste::Enregistrer, {"B 12 40", "A 10 50", "B 15 60", "C 10 50", "N 10 50"},
         "1 note enregistrée (classe 6B, Libellé ANG, séquence 1, devoir « Devoir 3 »).\r\nProportions corrigées en Libellé ANG, séquence 1 :"
         "\r\n --> B - NomB PrenomB : « Devoir 1 » dispensé, « Devoir 2 » 40 %, « Devoir 3 » 60 %"},
        {TGeste::Echap, {"B 12 30", "A 10 50", "C 10 50", "N 10 50"},
         "Correction des proportions fermée sans enregistrer : aucune note n'a été enregistrée (classe 6B, Libellé ANG, séquence 1, "
         "devoir « Devoir 3 »).\r\nLes notes saisies restent dans la grille : « Enregistrer » vous demandera de nouveau les "
         "proportions."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.geste == TGeste::Echap ? "Escape" : "Enregistrer");
        Remettre();
        // B alone has no mark of the third assignment: the grid lists him alone.
        for (const char* e : {"A", "C", "N"}) Mark(e, ang[2], 10);
        Mark("B", ang[0], -1);
        Mark("B", ang[1], 12);
        TFormSelectSCM picker;
        Choisir(picker, "6B", "ANG", 2);
        std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
        ASSERT_TRUE(f);
        ASSERT_EQ(Colonne(f.get(), 0), QStringList{"B"});
        Saisir(f.get(), {{"B", "15"}});
        TPiloteFenetres pilote(c.geste);
        const bool fait = f->BitBtnEnregistrerClick();
        EXPECT_EQ(fait, c.geste == TGeste::Enregistrer);
        ASSERT_EQ(pilote.Grilles.size(), 1);
        EXPECT_TRUE(pilote.Restees.isEmpty()) << "the grid stayed open once answered";
        EXPECT_FALSE(pilote.Grilles[0]) << "the grid is still there";
        EXPECT_EQ(Notes(ang[1]) + Notes(ang[2]), c.notes);
        // The real box shows each line break as one.
        EXPECT_EQ(pilote.Textes, QStringList{QString(c.texte).replace("\r\n", "\n")});
    }
}
