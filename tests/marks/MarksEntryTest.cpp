// The marks entry driven offscreen: the picker, the entry grid's saves, refusals, the teacher's
// view, saves racing another workstation, failed writes and the three-assignment weight correction.
// Numbers are typed and shown with the workstation's decimal separator: the comma of the French
// locale the tests run in.

#include "MarksEntryFixture.h"

#include "CorrigeProportionU.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "IntervalleHorloge.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"
#include "SaisieNombre.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

#include <QCheckBox>

namespace {
const QString LibelleJournal = QStringLiteral("Ajout des notes de : Libellé MATH--6B--Séquence 1");
const QString MessageNegative = QStringLiteral("Une note ne peut pas être négative : tapez -1 pour dispenser l'élève.");

// The editor of a mark cell of a shown grid, opened as the user opens it: the cell made current
// (or a double click when it already was).
QLineEdit* EditeurNote(TFormSaisieNotes& f, int row)
{
    f.SG1->setCurrentCell(row, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QLineEdit*> l = f.SG1->viewport()->findChildren<QLineEdit*>();
    if (l.isEmpty()) {
        f.SG1->editItem(f.SG1->item(row, 2));
        l = f.SG1->viewport()->findChildren<QLineEdit*>();
    }
    return l.size() == 1 ? l.first() : nullptr;
}
}

class MarksEntry : public MarksEntryTest {
protected:
    // A grid opened on the stored marks of MATH, as the consultation opens it.
    void OuvrirModification(TFormSaisieNotes& f, TCDevoir& d)
    {
        f.D = &d;
        f.TousLesDevoirs = {&d, nullptr, nullptr};
        f.NombreDeDevoirs = 1;
        f.Appel = 2;
        f.Sequence = "1";
        f.Matiere = "MATH";
        f.Classe = "6B";
        f.LibelleMatiere = "Libellé MATH";
        f.Preparer();
        f.InitStringGrid();
    }
};

TEST_F(MarksEntry, FirstSaveInsertsThenEachSaveUpdatesOnlyChangedMarksWithALogRow)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    QStringList eleves, initiales, apresPremier, apresSecond;
    bool premier = false, second = false;
    int appel = 0;
    DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
        auto* f = qobject_cast<TFormSaisieNotes*>(d);
        eleves = Colonne(f, 0);
        initiales = Colonne(f, 2);
        Saisir(f, {{"A", "12.5"}, {"B", "-1"}, {"C", "8"}, {"N", "11"}});
        premier = f->BitBtnEnregistrerClick();
        appel = f->Appel;
        apresPremier = Colonne(f, 2);
        EXPECT_EQ(Notes(math), (QStringList{"A 12.5 100", "B -1 0", "C 8 100", "N 11 100"}));
        EXPECT_EQ(Scalar("SELECT CONCAT(note, '/', dispense) FROM notes_sequentielles WHERE eleve = 'A' AND matiere = 'MATH'").toString(), "12.5/0");
        EXPECT_EQ(Scalar("SELECT CONCAT(note, '/', dispense) FROM notes_sequentielles WHERE eleve = 'B' AND matiere = 'MATH'").toString(), "-1/1");
        Saisir(f, {{"A", "14"}, {"B", "10"}});
        second = f->BitBtnEnregistrerClick();
        apresSecond = Colonne(f, 2);
        return int(mrClose);
    });
    TIntervalleHorloge saisie(TIntervalleHorloge::Serveur);
    picker.BitBtn1Click();
    saisie.Fermer();

    EXPECT_EQ(eleves, (QStringList{"A", "B", "C", "N"}));  // X is excluded
    EXPECT_EQ(initiales, QStringList(4, "00,00"));
    EXPECT_TRUE(premier);
    EXPECT_EQ(appel, 2);
    EXPECT_EQ(apresPremier, (QStringList{"12,50", "-01,00", "08,00", "11,00"}));
    EXPECT_TRUE(second);
    EXPECT_EQ(apresSecond, (QStringList{"14,00", "10,00", "08,00", "11,00"}));
    EXPECT_EQ(Notes(math), (QStringList{"A 14 100", "B 10 100", "C 8 100", "N 11 100"}));
    EXPECT_EQ(Scalar("SELECT note FROM notes_sequentielles WHERE eleve = 'B' AND matiere = 'MATH'").toDouble(), 10);

    // One journal row, for the first save only.
    EXPECT_EQ(Count("journal"), 1);
    EXPECT_EQ(Count("journal", QStringLiteral("libelle = '%1' AND operation = 'Ajout' AND domaine = 'Gestion des notes' "
                                              "AND utilisateur = 'admin'").arg(LibelleJournal)),
              1);
    // One log row per changed existing mark, with the server time of the save and the workstation.
    const auto log = Rows("SELECT N.eleve, M.ancienne_note, M.nouvelle_note, M.login_initiateur, M.poste_de_travail, "
                          "M.date_operation FROM modifications_notes M "
                          "INNER JOIN note N ON N.id = M.id_note ORDER BY N.eleve");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0][0].toString(), "A");
    EXPECT_EQ(log[0][1].toDouble(), 12.5);
    EXPECT_EQ(log[0][2].toDouble(), 14);
    EXPECT_EQ(log[1][0].toString(), "B");
    EXPECT_EQ(log[1][1].toDouble(), -1);
    EXPECT_EQ(log[1][2].toDouble(), 10);
    for (const auto& r : log) {
        EXPECT_EQ(r[3].toString(), "admin");
        EXPECT_EQ(r[4].toString(), PosteDeTravail());
        EXPECT_FALSE(r[4].toString().isEmpty());
        EXPECT_TRUE(saisie.Contient(r[5].toDateTime())) << r[5].toString().toStdString();
    }
    EXPECT_TRUE(DialogTest::Unexpected().empty());
}

TEST_F(MarksEntry, MarksAboveTwentyOrNotNumbersAreRefusedAndNothingIsWritten)
{
    const QString reel = QStringLiteral("Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: ") + QLocale().decimalPoint() +
                         QStringLiteral(" ou .");
    const QString vingt = QStringLiteral("La note doit être inférieure ou égale à 20.");
    const QString negative = QStringLiteral("Une note ne peut pas être négative : tapez -1 pour dispenser l'élève.");
    const QString decimales = QStringLiteral("Une note s'écrit avec deux décimales au plus.");
    // A point and a comma alike; -1 dispenses; nothing typed is changed without a word.
    const struct {
        QString texte;
        QString refus;
        double valeur;
    } cas[] = {{"20", "", 20},         {"0", "", 0},          {"12,25", "", 12.25},      {"12.25", "", 12.25},  {"12.5", "", 12.5},
               {",5", "", 0.5},        {"7.", "", 7},         {" 8,50 ", "", 8.5},       {"-1", "", -1},        {"-01,00", "", -1},
               {"-01.00", "", -1},     {"-7", negative, 0},   {"-3", negative, 0},       {"-1,5", negative, 0}, {"20,01", vingt, 0},
               {"21", vingt, 0},       {"12,345", decimales, 0}, {"12.005", decimales, 0}, {"1e3", reel, 0},     {"abc", reel, 0},
               {"", reel, 0},          {"-", reel, 0},        {",", reel, 0},            {"1-2", reel, 0},      {"1,2.5", reel, 0},
               {"1 234", reel, 0}};
    for (const auto& c : cas) {
        double v = 0;
        EXPECT_EQ(RefusNote(c.texte, v), c.refus) << c.texte.toStdString();
        if (c.refus.isEmpty()) EXPECT_EQ(v, c.valeur) << c.texte.toStdString();
    }

    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
        auto* f = qobject_cast<TFormSaisieNotes*>(d);
        Saisir(f, {{"A", "12"}, {"B", "21"}});
        EXPECT_FALSE(f->BitBtnEnregistrerClick());
        Saisir(f, {{"B", "1x"}});
        EXPECT_FALSE(f->BitBtnEnregistrerClick());
        EXPECT_EQ(f->Appel, 1);
        return int(mrClose);
    });
    picker.BitBtn1Click();
    const QStringList textes = DialogTest::Texts();
    ASSERT_EQ(textes.size(), 2);
    EXPECT_TRUE(textes[0].startsWith(vingt)) << textes[0].toStdString();
    EXPECT_TRUE(textes[0].contains("B - NomB PrenomB"));
    EXPECT_TRUE(textes[1].startsWith(reel)) << textes[1].toStdString();
    EXPECT_EQ(Count("note"), 0);
    EXPECT_EQ(Count("journal"), 0);
}

TEST_F(MarksEntry, TypingInTheGridFollowsTheMarkRules)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    // The minus sign once, in an emptied cell too ("-1" typed there dispenses); one separator.
    EXPECT_TRUE(f->ToucheAcceptee("00,00", '-'));
    EXPECT_TRUE(f->ToucheAcceptee("", '-'));
    EXPECT_FALSE(f->ToucheAcceptee("-1", '-'));
    EXPECT_FALSE(f->ToucheAcceptee("12,5", QLocale().decimalPoint().at(0)));
    // A point and a comma alike, one of them once.
    EXPECT_TRUE(f->ToucheAcceptee("12", '.'));
    EXPECT_TRUE(f->ToucheAcceptee("12", ','));
    EXPECT_FALSE(f->ToucheAcceptee("12.5", ','));
    EXPECT_FALSE(f->ToucheAcceptee("12,5", '.'));
    EXPECT_FALSE(f->ToucheAcceptee("12", 'a'));
    EXPECT_TRUE(f->ToucheAcceptee("1", '7'));
    // Above 20 while typing: the message, naming the value, and the cell reset.
    f->CelluleEditee(0, "25");
    EXPECT_EQ(f->SG1->item(0, 2)->text(), "00,00");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"« 25 » est refusé. La note doit être inférieure ou égale à 20."});
    // Leaving a cell formats it; a text that is not a real keeps the selection there.
    EXPECT_TRUE(f->QuitterCellule(1, "7,5"));
    EXPECT_EQ(f->SG1->item(1, 2)->text(), "07,50");
    EXPECT_TRUE(f->QuitterCellule(1, "7.25"));
    EXPECT_EQ(f->SG1->item(1, 2)->text(), "07,25");
    // The grids show a mark as the printouts print it: a half hundredth rounded up.
    EXPECT_EQ(FormatNote((8.05 + 8.10) / 2), "08,08");
    EXPECT_EQ(FormatNote(-1), "-01,00");
    EXPECT_FALSE(f->QuitterCellule(1, "-"));
    // Dispensing everybody, then cancelling it, gives 0 where the mark was negative only.
    f->SG1->item(2, 2)->setText("13");
    DialogTest::Answer(mrYes);
    f->DispenserToutLeMondeClick();
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Voulez-vous vraiment dispenser tous ces élèves ?")), mrNo);
    EXPECT_EQ(Colonne(f.get(), 2), QStringList(4, "-1"));
    f->SG1->item(2, 2)->setText("13");
    DialogTest::Answer(mrYes);
    f->AnnulerDispenseToutLeMondeClick();
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Voulez-vous vraiment annuler la dispense pour tous ces élèves ?")), mrNo);
    EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"0", "0", "13", "0"}));
}

TEST_F(MarksEntry, PickerListsAndOrdersAsChosen)
{
    TFormSelectSCM picker;
    picker.Preparer();
    EXPECT_EQ(picker.ComboBoxSequence->count(), 7);
    EXPECT_EQ(picker.ComboBoxClasse->currentIndex(), -1);
    EXPECT_TRUE(picker.Matieres().isEmpty());
    picker.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune matière n'est enseignée dans cette classe."});
    EXPECT_EQ(picker.ComboBoxCritere2->count(), 2);

    // Girls first, then names from Z to A; only students in good standing.
    Choisir(picker, "6B", "MATH", 0, true);
    picker.ComboBoxCritere1->setCurrentIndex(1);
    picker.ComboBoxCritere2->setCurrentIndex(1);
    picker.ComboBoxSens2->setCurrentIndex(1);
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(f->LabelDevoir->text(), "Devoir 1");

    // Every student already marked: nothing to enter, and the message says where marks change.
    for (const char* e : {"A", "B", "C", "N"}) Mark(QString::fromLatin1(e), math, 10);
    DialogTest::Reset();
    EXPECT_EQ(picker.CreerSaisie(), nullptr);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les notes de ce devoir sont déjà enregistrées pour tous les élèves.\r\n"
                                               "Pour les modifier, ouvrez Notes > Consulter."});

    // The subject title click turns the order over.
    picker.DBGrid3TitleClick();
    EXPECT_EQ(picker.SensTri, "DESC");
    EXPECT_EQ(picker.Matieres().first().first, "MATH");
}

TEST_F(MarksEntry, ATeacherSeesOnlyHisOwnClassesAndSubjects)
{
    const auto classes = [](TFormSelectSCM& p) {
        QStringList l;
        for (int k = 0; k < p.ComboBoxClasse->count(); ++k) l << ItemObjectAs<TCClasse>(p.ComboBoxClasse, k)->GetCode();
        l.sort();
        return l;
    };
    const auto matieres = [](TFormSelectSCM& p) {
        QStringList l;
        for (const auto& m : p.Matieres()) l << m.first;
        return l;
    };
    TFormSelectSCM tous;
    Choisir(tous, "6B", "MATH");
    EXPECT_EQ(classes(tous), (QStringList{"6B", "6C"}));
    EXPECT_EQ(matieres(tous), (QStringList{"ANG", "FRAN", "MATH"}));

    Session().IsEnseignant = true;
    Session().Login = "PMATH";
    TFormSelectSCM maths;
    Choisir(maths, "6B", "MATH");
    EXPECT_EQ(classes(maths), QStringList{"6B"});
    EXPECT_EQ(matieres(maths), QStringList{"MATH"});

    Session().Login = "PFRAN";
    TFormSelectSCM francais;
    Choisir(francais, "6C", "FRAN");
    EXPECT_EQ(classes(francais), (QStringList{"6B", "6C"}));
    EXPECT_EQ(matieres(francais), QStringList{"FRAN"});
}

TEST_F(MarksEntry, AChangeSavedMeanwhileElsewhereRollsTheWholeSaveBackNamesTheStudentAndReloads)
{
    for (const auto& [e, n] : std::vector<std::pair<QString, double>>{{"A", 10}, {"B", 12}, {"C", 8}, {"N", 11}}) Mark(e, math, n);
    TCDevoir d(math.toInt(), "Devoir 1", 100);
    TFormSaisieNotes f;
    OuvrirModification(f, d);
    ASSERT_EQ(Colonne(&f, 2), (QStringList{"10,00", "12,00", "08,00", "11,00"}));

    // Another workstation changes A's mark after the grid loaded it.
    Exec(QStringLiteral("UPDATE note SET note = 9 WHERE eleve = 'A' AND id_proportion = %1").arg(math));
    Saisir(&f, {{"A", "15"}, {"C", "11"}});
    EXPECT_FALSE(f.BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    EXPECT_TRUE(message.contains("A - NomA PrenomA")) << message.toStdString();
    EXPECT_FALSE(message.contains("NomC")) << message.toStdString();
    EXPECT_EQ(Notes(math), (QStringList{"A 9 100", "B 12 100", "C 8 100", "N 11 100"}));
    EXPECT_EQ(Count("modifications_notes"), 0);
    // Reloaded: A shows what is stored now, C keeps what was typed.
    EXPECT_EQ(Colonne(&f, 2), (QStringList{"09,00", "12,00", "11", "11,00"}));

    DialogTest::Reset();
    EXPECT_TRUE(f.BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(math), (QStringList{"A 9 100", "B 12 100", "C 11 100", "N 11 100"}));
    EXPECT_EQ(Rows("SELECT ancienne_note, nouvelle_note FROM modifications_notes").size(), 1);
    EXPECT_EQ(Scalar("SELECT CONCAT(ancienne_note, '>', nouvelle_note) FROM modifications_notes").toString(), "8>11");

    // A mark deleted meanwhile refuses the save too, said deleted (not changed).
    Exec(QStringLiteral("DELETE FROM note WHERE eleve = 'B' AND id_proportion = %1").arg(math));
    Saisir(&f, {{"B", "13"}});
    EXPECT_FALSE(f.BitBtnEnregistrerClick());
    EXPECT_EQ(DialogTest::Texts().last(), "Les notes des élèves suivants ont été supprimées sur un autre poste depuis leur chargement "
                                          "dans la grille (ils n'ont plus de note pour ce devoir) :\r\n --> B - NomB PrenomB\r\n"
                                          "Aucune note n'a été enregistrée. La grille a été rechargée sans eux, vos autres saisies sont "
                                          "conservées : enregistrez à nouveau.");
    EXPECT_EQ(Count("modifications_notes"), 1);
    EXPECT_EQ(Colonne(&f, 0), (QStringList{"A", "C", "N"}));
}

TEST_F(MarksEntry, MarksEnteredMeanwhileElsewhereAreNeitherOverwrittenNorDuplicated)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    Mark("B", math, 7);  // another workstation
    Saisir(f.get(), {{"A", "12"}, {"B", "13"}, {"C", "14"}});
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts().first().contains("B - NomB PrenomB"));
    EXPECT_EQ(Notes(math), QStringList{"B 7 100"});
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_EQ(f->Appel, 1);
    EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"A", "C", "N"}));
    EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"12", "14", "00,00"}));
    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(math), (QStringList{"A 12 100", "B 7 100", "C 14 100", "N 0 100"}));
}

TEST_F(MarksEntry, AFailedWriteLeavesNothingBehind)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    Saisir(f.get(), {{"A", "12"}, {"B", "13"}});
    Exec("RENAME TABLE notes_sequentielles TO notes_sequentielles_cachee");
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    Exec("RENAME TABLE notes_sequentielles_cachee TO notes_sequentielles");
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts().first().startsWith(MessageOperationAnnulee));
    EXPECT_EQ(Count("note"), 0);
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_EQ(f->Appel, 1);
    EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"12", "13", "00,00", "00,00"}));

    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(Count("note"), 4);
    // A change whose log row cannot be written is not saved either.
    Exec("RENAME TABLE modifications_notes TO modifications_notes_cachee");
    Saisir(f.get(), {{"A", "16"}});
    DialogTest::Reset();
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    Exec("RENAME TABLE modifications_notes_cachee TO modifications_notes");
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts().first().contains("Impossible d'effectuer cette opération, une erreur est survenue:"));
    EXPECT_EQ(Notes(math), (QStringList{"A 12 100", "B 13 100", "C 0 100", "N 0 100"}));
    EXPECT_EQ(Scalar("SELECT note FROM notes_sequentielles WHERE eleve = 'A' AND matiere = 'MATH'").toDouble(), 12);
}

TEST_F(MarksEntry, ThreeAssignmentsAskForTheWeightsAndClosingUnsavedRollsTheSaveBack)
{
    Mark("A", ang[0], 10); Mark("B", ang[0], -1); Mark("C", ang[0], 12); Mark("N", ang[0], 9);
    Mark("A", ang[1], 11); Mark("B", ang[1], 14); Mark("C", ang[1], -1); Mark("N", ang[1], 8);
    TFormSelectSCM picker;
    Choisir(picker, "6B", "ANG", 2);
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->NombreDeDevoirs, 3);
    Saisir(f.get(), {{"A", "15"}, {"B", "16"}, {"C", "17"}, {"N", "18"}});

    QStringList lignes;
    DialogTest::OnForm("TCorrigeProportionForm", [&](QDialog* d) {
        auto* c = qobject_cast<TCorrigeProportionForm*>(d);
        for (int r = 0; r < c->StringGridDonnee->rowCount(); ++r) {
            QStringList cells;
            for (int k = 0; k < 5; ++k) cells << c->StringGridDonnee->item(r, k)->text();
            lignes << cells.join('|');
        }
        return int(mrClose);  // closed without saving
    });
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(lignes, (QStringList{"B|NomB PrenomB|Disp|30,00|50,00", "C|NomC PrenomC|20,00|Disp|50,00"}));
    EXPECT_TRUE(Notes(ang[2]).isEmpty());
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_EQ(f->Appel, 1);
    EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"15", "16", "17", "18"}));

    DialogTest::Reset();
    QStringList refus;
    DialogTest::OnForm("TCorrigeProportionForm", [&](QDialog* d) {
        auto* c = qobject_cast<TCorrigeProportionForm*>(d);
        c->StringGridDonnee->item(0, 3)->setText("40");
        c->StringGridDonnee->item(0, 4)->setText("50");
        c->StringGridDonnee->item(1, 2)->setText("33,33");
        c->StringGridDonnee->item(1, 4)->setText("66,67");
        c->ButtonEnregistrerClick();
        refus = DialogTest::Texts();
        c->StringGridDonnee->item(0, 4)->setText("60");
        c->ButtonEnregistrerClick();
        return int(mrClose);
    });
    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    ASSERT_EQ(refus.size(), 1);
    EXPECT_TRUE(refus[0].startsWith("Proportions incorrectes. La somme doit donner 100 ou")) << refus[0].toStdString();
    EXPECT_TRUE(refus[0].contains(" --> B - NomB PrenomB"));
    EXPECT_FALSE(refus[0].contains("NomC"));
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 15 50", "B 16 60", "C 17 66.67", "N 18 50"}));
    EXPECT_EQ(Notes(ang[1]), (QStringList{"A 11 30", "B 14 40", "C -1 0", "N 8 30"}));
    EXPECT_EQ(Notes(ang[0]), (QStringList{"A 10 20", "B -1 0", "C 12 33.33", "N 9 20"}));
    EXPECT_EQ(Count("journal"), 1);
    EXPECT_EQ(f->Appel, 2);
}

TEST_F(MarksEntry, TwoAssignmentsRepairTheWeightsOfTheWholeClassAfterTheSave)
{
    Mark("A", fran[0], -1); Mark("B", fran[0], 10); Mark("C", fran[0], 12); Mark("N", fran[0], 9);
    TFormSelectSCM picker;
    Choisir(picker, "6B", "FRAN", 1);
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    Saisir(f.get(), {{"A", "14"}, {"B", "-1"}, {"C", "15"}, {"N", "16"}});
    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A -1 0", "B 10 100", "C 12 40", "N 9 40"}));
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 100", "B -1 0", "C 15 60", "N 16 60"}));
    EXPECT_EQ(Scalar("SELECT note FROM notes_sequentielles WHERE eleve = 'C' AND matiere = 'FRAN'").toDouble(), 13.8);
}

TEST_F(MarksEntry, TheMenuOpensThePickerAndTheLog)
{
    RegisterMarksForms();
    QStringList vus;
    for (const char* classe : {"TFormSelectSCM", "TFormJournalNotes"})
        DialogTest::OnForm(QString::fromLatin1(classe), [&vus](QDialog* d) {
            vus << QString::fromLatin1(d->metaObject()->className()) + ":" + d->windowTitle();
            return int(mrClose);
        });
    DonnerTousLesDroits();
    for (const char* item : {"NotesEnregistrerMenuItem", "SuiviDesModificationsMenuItem"})
        EXPECT_TRUE(MenuRegistry::Open(QString::fromLatin1(item), TMenuContext())) << item;
    EXPECT_EQ(vus, (QStringList{"TFormSelectSCM:Sélectionner une séquence, une classe et une matière",
                                "TFormJournalNotes:Suivi des modifications notes"}));
    MenuRegistry::Clear();
}

TEST_F(MarksEntry, KeysTypedInAMarkCellAreFiltered)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    f->show();
    // The editor of the current cell, opened when the cell became current or by a double click.
    const auto editer = [&](int row) -> QLineEdit* {
        f->SG1->setCurrentCell(row, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QLineEdit*> editeurs = f->SG1->viewport()->findChildren<QLineEdit*>();
        if (editeurs.isEmpty()) {
            f->SG1->editItem(f->SG1->item(row, 2));
            editeurs = f->SG1->viewport()->findChildren<QLineEdit*>();
        }
        EXPECT_EQ(editeurs.size(), 1);
        return editeurs.isEmpty() ? nullptr : editeurs.first();
    };
    // On a cell showing 00,00: "-" then "1" replaces the text and dispenses the student.
    QLineEdit* e = editer(0);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, "-1");
    EXPECT_EQ(e->text(), "-1");
    QTest::keyClick(e, Qt::Key_Down);
    EXPECT_EQ(f->SG1->item(0, 2)->text(), "-01,00");

    // An emptied cell takes "-", the start of -1; a letter, a second separator, a second minus sign
    // or one after digits is told as the text it would give (never left out while the next keys go
    // in), and the cell shows again what it showed before the value, nothing (it was emptied).
    e = editer(1);
    ASSERT_TRUE(e);
    const QString reel = QStringLiteral("Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: ") + SeparateursDecimaux();
    for (const char* touches : {"-a", "1,5,", "1,5-", "--"}) {
        e->clear();
        DialogTest::Reset();
        QTest::keyClicks(e, touches);
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("« %1 » est refusé. ").arg(touches) + reel}) << touches;
        EXPECT_EQ(e->text(), "") << touches;
        EXPECT_EQ(f->SG1->item(1, 2)->text(), "") << touches;
    }
    e->clear();
    QTest::keyClicks(e, "-1");
    EXPECT_EQ(e->text(), "-1");
    f->hide();
}

// Enter goes down to the next student's mark as the arrow does; the mark of a cell comes selected,
// so that what is typed replaces it.
TEST_F(MarksEntry, EnterGoesDownAndTypingReplacesTheMark)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    f->show();
    // The editor of the current cell, opened when the cell became current (or opened here).
    const auto editeur = [&]() -> QLineEdit* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QLineEdit*> l = f->SG1->viewport()->findChildren<QLineEdit*>();
        if (l.isEmpty()) {
            f->SG1->editItem(f->SG1->currentItem());
            l = f->SG1->viewport()->findChildren<QLineEdit*>();
        }
        return l.size() == 1 ? l.first() : nullptr;
    };
    f->SG1->setCurrentCell(0, 2);
    for (const auto& [texte, attendue] : {std::pair{"12", "12,00"}, std::pair{"9,5", "09,50"}, std::pair{"-1", "-01,00"}}) {
        const int ligne = f->SG1->currentRow();
        SCOPED_TRACE(ligne);
        QLineEdit* e = editeur();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->selectedText(), "00,00");
        QTest::keyClicks(e, texte);
        EXPECT_EQ(e->text(), texte);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(f->SG1->item(ligne, 2)->text(), attendue);
        EXPECT_EQ(f->SG1->currentRow(), ligne + 1);
        EXPECT_EQ(f->SG1->currentColumn(), 2);
    }
    // Enter on the last student stays on him.
    f->SG1->setCurrentCell(f->SG1->rowCount() - 1, 2);
    QLineEdit* e = editeur();
    ASSERT_TRUE(e);
    QTest::keyClicks(e, "15");
    QTest::keyClick(e, Qt::Key_Enter);
    EXPECT_EQ(f->SG1->currentRow(), f->SG1->rowCount() - 1);
    EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"12,00", "09,50", "-01,00", "15,00"}));
    EXPECT_TRUE(DialogTest::Texts().isEmpty());

    // The save says how many marks it wrote and for which assignment; a save that changes nothing says so.
    const QString devoir = QStringLiteral("(classe 6B, Libellé MATH, séquence 1, devoir « Devoir 1 »)");
    ASSERT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"4 notes enregistrées " + devoir + "."});
    EXPECT_EQ(Notes(math), (QStringList{"A 12 100", "B 9.5 100", "C -1 0", "N 15 100"}));
    Saisir(f.get(), {{"B", "10"}});
    ASSERT_TRUE(f->BitBtnEnregistrerClick());
    ASSERT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"4 notes enregistrées " + devoir + ".", "1 note enregistrée " + devoir + ".",
                                                "Aucune note n'a changé " + devoir + " : rien n'a été enregistré."}));
    f->hide();
}

// Opening again an assignment whose marks are stored says where they are changed: all of them
// from the picker's message, some of them above the grid of the others.
TEST_F(MarksEntry, ReopeningAnAssignmentWithMarksSaysWhereTheyAreChanged)
{
    Exec(QStringLiteral("INSERT INTO note (eleve, note, id_proportion, proportion) VALUES ('A', 12, %1, 100), ('B', 8, %1, 100)")
             .arg(math));
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"C", "N"}));
    EXPECT_FALSE(f->LabelDejaSaisies->isHidden());
    EXPECT_EQ(f->LabelDejaSaisies->text(), "2 élèves ont déjà une note pour ce devoir : elles ne figurent pas ici. "
                                           "Pour les modifier, ouvrez Notes > Consulter.");
    f.reset();

    Exec(QStringLiteral("INSERT INTO note (eleve, note, id_proportion, proportion) VALUES ('C', 12, %1, 100), ('N', 8, %1, 100)")
             .arg(math));
    EXPECT_EQ(picker.CreerSaisie(), nullptr);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les notes de ce devoir sont déjà enregistrées pour tous les élèves.\r\n"
                                               "Pour les modifier, ouvrez Notes > Consulter."});
    // An assignment without a mark on a class without students says only that there is nothing to enter.
    DialogTest::Reset();
    Exec(QStringLiteral("DELETE FROM note; UPDATE eleve SET exclu = '1'"));
    EXPECT_EQ(picker.CreerSaisie(), nullptr);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune note à saisir."});
}

// The refusals of the grid, tried once with the real box (not the test mode's record): it opens
// over the grid, closes, and the grid goes on: a mark above 20 is reset as it is typed, a lone "-"
// keeps the cell on Enter.
TEST_F(MarksEntry, RefusalsShowTheRealBoxOverTheGridAndTheGridGoesOn)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    f->show();
    const auto editeur = [&]() -> QLineEdit* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QLineEdit*> l = f->SG1->viewport()->findChildren<QLineEdit*>();
        if (l.isEmpty()) {
            f->SG1->editItem(f->SG1->currentItem());
            l = f->SG1->viewport()->findChildren<QLineEdit*>();
        }
        return l.size() == 1 ? l.first() : nullptr;
    };
    QStringList vues;
    QList<QWidget*> proprietaires;
    QTimer fermeture;
    fermeture.setInterval(20);
    QObject::connect(&fermeture, &QTimer::timeout, [&] {
        if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            vues << b->text();
            proprietaires << b->parentWidget();
            b->buttons().first()->click();
        }
    });
    fermeture.start();
    DialogTest::Enable(false);
    f->SG1->setCurrentCell(0, 2);
    QLineEdit* e = editeur();
    ASSERT_TRUE(e);
    QTest::keyClicks(e, "25");
    QTest::keyClick(e, Qt::Key_Return);
    const int apresVingt = f->SG1->currentRow();
    e = editeur();
    ASSERT_TRUE(e);
    QTest::keyClicks(e, "-");
    QTest::keyClick(e, Qt::Key_Return);
    DialogTest::Enable(true);
    fermeture.stop();
    EXPECT_EQ(vues, (QStringList{"« 25 » est refusé. La note doit être inférieure ou égale à 20.",
                                 "« - » est refusé. Erreur: Vous devez entrer un réel \nle séparateur décimal est: " +
                                     SeparateursDecimaux()}));
    EXPECT_EQ(proprietaires, (QList<QWidget*>{f.get(), f.get()}));
    EXPECT_EQ(f->SG1->item(0, 2)->text(), "00,00");
    EXPECT_EQ(apresVingt, 1);
    EXPECT_EQ(f->SG1->currentRow(), 1);  // the lone "-" keeps the cell
    f->hide();
}

// A minus sign typed over a dispensed mark (-01,00, selected) starts the mark typed: "-1" keeps the
// student dispensed, "-3" is refused as any other negative mark. In the entry grid (a student
// dispensed by hand) and in the consultation's grid of stored marks (a dispensation stored).
TEST_F(MarksEntry, AMinusTypedOverADispensedMarkIsJudgedOnTheTextTheCellWillHold)
{
    Mark("B", math, -1);
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> entree(picker.CreerSaisie());
    ASSERT_TRUE(entree);
    ASSERT_EQ(Colonne(entree.get(), 0), (QStringList{"A", "C", "N"}));
    TCDevoir d(math.toInt(), "Devoir 1", 100);
    TFormSaisieNotes modification;
    OuvrirModification(modification, d);
    ASSERT_EQ(Colonne(&modification, 2), QStringList{"-01,00"});

    for (TFormSaisieNotes* f : {entree.get(), &modification}) {
        SCOPED_TRACE(int(f->Appel));
        f->show();
        QPointer<QLineEdit> e = EditeurNote(*f, 0);
        ASSERT_TRUE(e);
        if (f == entree.get()) {
            e->selectAll();
            QTest::keyClicks(e, "-1");
            QTest::keyClick(e, Qt::Key_Return);
            e = EditeurNote(*f, 0);
            ASSERT_TRUE(e);
        }
        ASSERT_EQ(f->SG1->item(0, 2)->text(), "-01,00");
        e->selectAll();
        QTest::keyClicks(e, "-1");
        EXPECT_EQ(e->text(), "-1");
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(f->SG1->item(0, 2)->text(), "-01,00");
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();

        e = EditeurNote(*f, 0);
        ASSERT_TRUE(e);
        e->selectAll();
        QTest::keyClicks(e, "-3");
        EXPECT_EQ(DialogTest::Texts(), QStringList{"« -3 » est refusé. " + MessageNegative});
        EXPECT_EQ(f->SG1->item(0, 2)->text(), "-01,00");
        DialogTest::Reset();
        f->hide();
    }
    // Within a text, the minus sign stays refused where the mark already holds one.
    EXPECT_FALSE(entree->FrappeAcceptee("-01,00", 1, 5, '-'));
    EXPECT_TRUE(entree->FrappeAcceptee("-01,00", 0, 6, '-'));
    EXPECT_TRUE(entree->FrappeAcceptee("", 0, 0, '-'));
}

// Escape in the entry grid, or "Fermer", with typed marks not saved asks first, "Non" (keeping the
// grid open) as the default button; a grid with nothing typed, or saved, closes at once.
TEST_F(MarksEntry, ClosingAGridHoldingUnsavedMarksAsksFirstWithNoAsTheDefault)
{
    DonnerTousLesDroits();  // the grids' write actions follow the rights
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    f->show();
    QTest::keyClick(f->SG1, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(DialogTest::Texts().isEmpty());

    f->show();
    QPointer<QLineEdit> e = EditeurNote(*f, 0);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, "12");
    QTest::keyClick(e, Qt::Key_Return);
    DialogTest::Answer(mrNo);
    QTest::keyClick(f->SG1, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(DialogTest::Texts(), QStringList{TGardeSaisie::Question});
    EXPECT_EQ(DialogTest::Defaut(TGardeSaisie::Question), mrNo);
    ASSERT_TRUE(f->BitBtnEnregistrerClick());
    DialogTest::Reset();
    QTest::keyClick(f->SG1, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(DialogTest::Texts().isEmpty());

    // The consultation's grid of stored marks, everybody dispensed with its pop-up menu.
    TCDevoir d(math.toInt(), "Devoir 1", 100);
    TFormSaisieNotes g;
    OuvrirModification(g, d);
    g.show();
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    g.DispenserToutLeMonde->trigger();
    DialogTest::Answer(mrNo);
    g.BitBtnFermer->click();
    EXPECT_TRUE(g.isVisible());
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1], TGardeSaisie::Question);
    EXPECT_EQ(DialogTest::Defaut(TGardeSaisie::Question), mrNo);
    DialogTest::Answer(mrYes);
    g.BitBtnFermer->click();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(Notes(math), (QStringList{"A 12 100", "B 0 100", "C 0 100", "N 0 100"}));
    EXPECT_TRUE(DialogTest::Unexpected().empty());
}

// A student moved to another class by another workstation after the grid loaded him: the save
// writes nothing, names him, and the grid reloads without him, keeping what was typed for the others.
TEST_F(MarksEntry, AStudentMovedToAnotherClassSinceTheEntryGridOpenedIsRefusedByName)
{
    AddSubject("6C", "MATH", 4);
    const QString math6C = AddSetup("6C", "MATH", "1", {{"Devoir 1", 100}}).first();
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    TransfererSurUnAutrePoste({"A"}, "6B", "6C");
    Saisir(f.get(), {{"A", "12"}, {"B", "13"}});
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    // A refusal, not an error: its own words first, as a warning.
    EXPECT_TRUE(message.startsWith("Les élèves suivants ne sont plus dans la classe 6B")) << message.toStdString();
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(message.contains(" --> A - NomA PrenomA")) << message.toStdString();
    EXPECT_FALSE(message.contains("NomB")) << message.toStdString();
    EXPECT_EQ(Count("note"), 0);
    EXPECT_EQ(Count("journal", "libelle LIKE 'Ajout des notes%'"), 0);
    EXPECT_EQ(f->Appel, 1);
    EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"B", "C", "N"}));
    EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"13", "00,00", "00,00"}));

    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(math), (QStringList{"B 13 100", "C 0 100", "N 0 100"}));
    EXPECT_TRUE(Notes(math6C).isEmpty());
}

// A student deleted by another workstation after the grid loaded him: the save writes nothing,
// says he was deleted and names him as the grid showed him (nothing else names him any more).
TEST_F(MarksEntry, AStudentDeletedSinceTheEntryGridOpenedIsRefusedByTheNameTheGridShows)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    Exec("DELETE FROM eleve WHERE mat = 'A'; DELETE FROM personne WHERE mat = 'A'");
    Saisir(f.get(), {{"A", "12"}, {"B", "13"}});
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    EXPECT_TRUE(message.startsWith("Les élèves suivants ont été supprimés sur un autre poste depuis l'ouverture de la grille"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("\r\n --> A - NomA PrenomA\r\n")) << message.toStdString();
    EXPECT_FALSE(message.contains("ne sont plus dans la classe")) << message.toStdString();
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count("note"), 0);
    EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"B", "C", "N"}));
}

// A grid's save stores a student's marks under his matricule to the letter only: a matricule that
// differs from his (letter case, a blank at the end) names nobody, as for every other save of a
// student's rows.
TEST_F(MarksEntry, AMarkIsStoredOnlyForAMatriculeOfTheClassToTheLetter)
{
    const struct {
        QString matricule;
        bool refuse;
    } cas[] = {{"a", true}, {"A ", true}, {"A", false}};
    for (const auto& c : cas) {
        Exec("DELETE FROM note");
        TSaisieNotesDevoir s{math.toInt(), 100, "1", "6B", "MATH", true, {{c.matricule, "NomA PrenomA", 12}}};
        QString refus;
        try {
            ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
        } catch (const TElevesHorsClasse& e) {
            refus = ExceptionMessage(e);
        }
        EXPECT_EQ(!refus.isEmpty(), c.refuse) << c.matricule.toStdString() << " " << refus.toStdString();
        if (c.refuse) EXPECT_TRUE(refus.contains(" --> " + c.matricule + " - NomA PrenomA\r\n")) << refus.toStdString();
        EXPECT_EQ(Rows("SELECT eleve FROM note WHERE CAST(eleve AS BINARY) <> 'A'").size(), 0) << c.matricule.toStdString();
        EXPECT_EQ(Count("note"), c.refuse ? 0 : 1) << c.matricule.toStdString();
    }
}

TEST_F(MarksEntry, AStudentMovedToAnotherClassSinceTheModificationGridOpenedIsRefusedByName)
{
    AddSubject("6C", "MATH", 4);
    const QString math6C = AddSetup("6C", "MATH", "1", {{"Devoir 1", 100}}).first();
    for (const auto& [e, n] : std::vector<std::pair<QString, double>>{{"A", 10}, {"B", 12}, {"C", 8}, {"N", 11}}) Mark(e, math, n);
    TCDevoir d(math.toInt(), "Devoir 1", 100);
    TFormSaisieNotes f;
    OuvrirModification(f, d);
    TransfererSurUnAutrePoste({"A"}, "6B", "6C");  // his mark goes with him
    Saisir(&f, {{"A", "15"}, {"C", "11"}});
    EXPECT_FALSE(f.BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    EXPECT_TRUE(message.contains(" --> A - NomA PrenomA")) << message.toStdString();
    EXPECT_FALSE(message.contains("NomC")) << message.toStdString();
    EXPECT_EQ(Notes(math), (QStringList{"B 12 100", "C 8 100", "N 11 100"}));
    EXPECT_EQ(Notes(math6C), QStringList{"A 10 100"});
    EXPECT_EQ(Count("modifications_notes"), 0);
    EXPECT_EQ(Colonne(&f, 0), (QStringList{"B", "C", "N"}));
    EXPECT_EQ(Colonne(&f, 2), (QStringList{"12,00", "11", "11,00"}));
}
