// The marks consultation driven offscreen: the grid and its filters, the explanation of a sequence
// mark, the rights of each button at opening and after each load, and each command's exact
// effects (what it writes, logs, journals and recomputes, in which transaction), failures halfway
// included.

#include "MarksEntryFixture.h"
#include "AutrePoste.h"

#include "AjustementProportions.h"
#include "CorrigeProportionU.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "UniteCMatiere.h"
#include "consultnotesU.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>


namespace {
const QString kTousLesDroits[] = {QStringLiteral("NOTE_SAISIE"), QStringLiteral("NOTE_MODIFICATION"), QStringLiteral("NOTE_DISPENSE")};
}

class Consultation : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        Session().Droits = QStringList(std::begin(kTousLesDroits), std::end(kTousLesDroits));
    }

    // "matricule|noms|notes" of every grid row.
    static QStringList Grille(const TConsultNotes& f)
    {
        QStringList l;
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            l << f.DBGrid1->item(r, 0)->text() + '|' + f.DBGrid1->item(r, 1)->text() + '|' + f.DBGrid1->item(r, 2)->text();
        return l;
    }
    static int Ligne(const TConsultNotes& f, const QString& mat)
    {
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            if (f.DBGrid1->item(r, 0)->text() == mat) return r;
        return -1;
    }
    // Selects the rows of the students (none: the selection is emptied, the current row kept).
    static void Selectionner(TConsultNotes& f, const QStringList& mats)
    {
        f.DBGrid1->clearSelection();
        for (const QString& m : mats) {
            const int r = Ligne(f, m);
            ASSERT_GE(r, 0) << m.toStdString();
            f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // "note/dispense/valide" of a sequence mark of sequence 1.
    QString Seq(const QString& eleve, const QString& matiere)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(note, '/', dispense, '/', valide) FROM notes_sequentielles WHERE eleve = '%1' "
                                     "AND matiere = '%2' AND `sequence` = '1'")
                          .arg(eleve, matiere))
            .toString();
    }
    // Write statements run so far by the data module's connection.
    // What every save of marks writes besides its marks: the guard rows of the subject's set-up and
    // of its students, one statement each (VerrouLignes.h).
    static constexpr int kGardes = 2;

    int Ecritures()
    {
        int n = 0;
        for (const char* s : {"Com_insert", "Com_insert_select", "Com_update", "Com_update_multi", "Com_delete", "Com_delete_multi"}) {
            TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
            q.SQL << QStringLiteral("SHOW SESSION STATUS LIKE '%1'").arg(QLatin1String(s));
            q.Open();
            q.First();
            n += q.Fields(1).Value().toInt();
        }
        return n;
    }
    // Every student of 6B's MATH seeded: A 12, B 8 then dispensed (weight 0), C dispensed, X 15.
    void MarquesMath()
    {
        Mark("A", math, 12);
        Mark("B", math, 8, 0);
        Mark("C", math, -1);
        Mark("X", math, 15);
    }
};

TEST_F(Consultation, GridListsTheMarksBesideTheStudentsWithoutOneByFilterSearchAndSort)
{
    MarquesMath();
    TConsultNotes f;
    Ouvrir(f, "MATH");
    EXPECT_EQ(f.ComboBoxSequence->count(), 1);  // the sequences with an assignment
    // At opening the order is by mark (the sort column "nom" is no column of the grid).
    EXPECT_EQ(Grille(f), (QStringList{"C|NomC PrenomC|Disp", "N|NomN PrenomN| -- ", "B|NomB PrenomB|Disp", "A|NomA PrenomA|12,00",
                                      "X|NomX PrenomX|15,00"}));
    EXPECT_EQ(f.DBGrid1->item(Ligne(f, "C"), 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(f.DBGrid1->item(Ligne(f, "A"), 2)->foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(f.DBGrid1->item(Ligne(f, "N"), 0)->foreground().color(), QColor(Qt::black));

    const struct {
        int dispense;
        int critere;
        QString texte;
        QStringList mats;
    } cas[] = {{1, 0, "", {"C", "N", "B"}},  // "Oui" still lists who has no mark
               {2, 0, "", {"N", "A", "X"}},
               {0, 0, "OMA", {"A"}},
               {0, 0, "%", {}},             // a typed "%" matches itself
               {0, 1, "X", {"X"}},
               {1, 1, "A", {}}};
    for (const auto& c : cas) {
        f.RadioGroup1Items->button(c.critere)->setChecked(true);
        f.RadioGroup2Items->button(c.dispense)->click();
        f.Edit1->setText(c.texte);
        QStringList mats;
        for (const auto& l : f.Lignes()) mats << l.Matricule;
        EXPECT_EQ(mats, c.mats) << c.dispense << " " << c.critere << " " << c.texte.toStdString();
        f.Edit1->clear();
    }

    f.RadioGroup2Items->button(0)->click();
    const auto ordre = [&f] {
        QStringList l;
        for (const auto& x : f.Lignes()) l << x.Matricule;
        return l.join(' ');
    };
    f.DBGrid1TitleClick(1);  // "asc" is not "ASC": the first click sorts up
    EXPECT_EQ(ordre(), "A B C N X");
    f.DBGrid1TitleClick(1);
    EXPECT_EQ(ordre(), "X N C B A");
    f.DBGrid1TitleClick(0);
    EXPECT_EQ(ordre(), "A B C N X");
    f.DBGrid1TitleClick(2);  // the marks, down
    EXPECT_EQ(ordre(), "X A B C N");
    EXPECT_TRUE(DialogTest::Messages().empty());
}

TEST_F(Consultation, ExplanationShowsEachAssignmentAndTheSequenceMarkTheyGive)
{
    const auto l = [](const char* t, double n, double p, bool s) { return TLigneExplication{QLatin1String(t), n, p, s}; };
    const struct {
        QList<TLigneExplication> lignes;
        QString derniere;
    } cas[] = {{{l("D1", 12, 60, true), l("D2", 8, 40, true)}, "Note séquentielle : 10,40/20"},
               {{l("D1", 12, 60, true), l("D2", -1, 40, false)}, "Note séquentielle : --/20"},
               {{l("D1", 12, 0, true), l("D2", 15, 100, true)}, "Note séquentielle : 15,00/20"},
               {{l("D1", -1, 0, true), l("D2", -1, 0, true)}, "Note séquentielle : --/20"},
               {{}, "Note séquentielle : --/20"}};
    for (const auto& c : cas) EXPECT_EQ(TexteExplication(c.lignes).last(), c.derniere) << c.derniere.toStdString();

    Mark("A", fran[0], 8);
    Mark("A", fran[1], 12);
    Mark("B", fran[0], -1);
    TConsultNotes f;
    Ouvrir(f, "FRAN");
    f.DBGrid1->setCurrentCell(Ligne(f, "A"), 0);
    EXPECT_EQ(f.Memo1->toPlainText(), "Devoir 1(40,00%) : 08,00/20\nDevoir 2(60,00%) : 12,00/20\nNote séquentielle : 10,40/20");
    f.DBGrid1->setCurrentCell(Ligne(f, "B"), 0);
    EXPECT_EQ(f.Memo1->toPlainText(), "Devoir 1(00,00%) : --/20\nDevoir 2(60,00%) : --/20\nNote séquentielle : --/20");
}

TEST_F(Consultation, RightsOfEachButtonAtOpeningAndAfterEveryLoad)
{
    // 6A comes first and has no assignment: the grid stays empty at opening and the buttons keep
    // their opening state. PMATH teaches in it, so a teacher opens on it too.
    AddClass("6A", "NULL");
    AddSubject("6A", "MATH", 1);
    Mark("A", math, 12);
    Mark("B", math, -1);
    const QStringList tous(std::begin(kTousLesDroits), std::end(kTousLesDroits));
    const struct {
        const char* nom;
        bool enseignant, active, ecriture;
        QStringList droits;
        bool bouton;
        bool ouverture[4];  // nouvelles notes, modifier, dispenser, dispenser tout le monde
        bool charge[2];     // dispenser, tout le monde on a mark that is not dispensed
        bool dispense[2];   // the same on a dispensed mark
    } cas[] = {
        {"tous les droits", false, true, true, tous, true, {true, true, true, true}, {true, true}, {false, true}},
        {"sans droit", false, true, true, {}, true, {false, false, false, true}, {false, false}, {false, false}},
        {"bouton Notes caché", false, true, true, tous, false, {true, true, true, false}, {true, true}, {false, true}},
        // As specified, a teacher holding the dispensation right gets it once a grid is loaded.
        {"enseignant", true, true, true, tous, true, {true, false, false, true}, {true, true}, {false, true}},
        {"enseignant sans droit", true, true, true, {}, true, {true, false, false, true}, {false, false}, {false, false}},
        {"archive", false, false, false, tous, true, {false, false, false, true}, {false, false}, {false, false}},
        {"archive modifiable", false, false, true, QStringList(tous) << "MODIFIER_LES_ARCHIVES", true,
         {true, true, true, true}, {true, true}, {false, true}},
    };
    for (const auto& c : cas) {
        Session().IsEnseignant = c.enseignant;
        Session().Login = c.enseignant ? QStringLiteral("PMATH") : QStringLiteral("admin");
        Session().AnneeActive = c.active;
        Session().CanEditArchive = c.ecriture;
        Session().Droits = c.droits;
        TConsultNotes f;
        f.Preparer(c.bouton);
        ASSERT_EQ(f.ComboBoxClasse->currentIndex(), IndexClasse(f.ComboBoxClasse, "6A")) << c.nom;
        ASSERT_EQ(f.ComboBoxClasse->currentIndex(), 0) << c.nom;
        EXPECT_EQ(f.DBGrid1->rowCount(), 0) << c.nom;
        const bool ouverture[4] = {f.BitBtnNouvellesNotes->isEnabled(), f.BitBtnModifier->isEnabled(), f.BitBtnDispenser->isEnabled(),
                                   f.DispenserToutLeMonde->isEnabled()};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ouverture[i], c.ouverture[i]) << c.nom << " bouton " << i;

        Choisir(f, "MATH");
        ASSERT_EQ(f.DBGrid1->currentRow(), 0);
        ASSERT_EQ(f.Lignes()[0].Matricule, "B") << c.nom;  // dispensed, first by mark
        EXPECT_EQ(f.BitBtnDispenser->isEnabled(), c.dispense[0]) << c.nom;
        EXPECT_EQ(f.DispenserToutLeMonde->isEnabled(), c.dispense[1]) << c.nom;
        f.DBGrid1->setCurrentCell(Ligne(f, "A"), 0);
        EXPECT_EQ(f.BitBtnDispenser->isEnabled(), c.charge[0]) << c.nom;
        EXPECT_EQ(f.DispenserToutLeMonde->isEnabled(), c.charge[1]) << c.nom;
        // A reload sets them again from its first row.
        f.Refraichgrid1();
        EXPECT_EQ(f.BitBtnDispenser->isEnabled(), c.dispense[0]) << c.nom;
        f.DBGrid1TitleClick(2);  // by mark, up ("asc" is not "ASC")
        f.DBGrid1TitleClick(2);  // then down: A first
        EXPECT_EQ(f.Lignes()[0].Matricule, "A") << c.nom;
        EXPECT_EQ(f.BitBtnDispenser->isEnabled(), c.charge[0]) << c.nom;
        // Buttons of the opening that no load touches.
        EXPECT_EQ(f.BitBtnNouvellesNotes->isEnabled(), c.ouverture[0]) << c.nom;
        EXPECT_EQ(f.BitBtnModifier->isEnabled(), c.ouverture[1]) << c.nom;
    }
    // A teacher sees his own subjects in a class he does not head, all of them in one he heads.
    Session().IsEnseignant = true;
    Session().Login = QStringLiteral("PFRAN");
    {
        TConsultNotes f;
        f.Preparer(true);
        f.ComboBoxClasse->setCurrentIndex(IndexClasse(f.ComboBoxClasse, "6B"));
        EXPECT_EQ(f.ComboBoxMatiere->count(), 1);
    }
    Exec("UPDATE classe SET prof_titulaire = 'PFRAN' WHERE code = '6B'");
    {
        TConsultNotes f;
        f.Preparer(true);
        f.ComboBoxClasse->setCurrentIndex(IndexClasse(f.ComboBoxClasse, "6B"));
        EXPECT_EQ(f.ComboBoxMatiere->count(), 3);
    }
}

TEST_F(Consultation, DispenserKeepsTheMarksZeroesTheirWeightsRepairsTheOtherAndRecomputesTheSubject)
{
    Mark("A", fran[0], 10); Mark("A", fran[1], 14);
    Mark("B", fran[0], 12); Mark("B", fran[1], 16);
    Mark("C", fran[0], 8);
    Exec("INSERT INTO moyenne_seq VALUES ('A', '1', 11, '1')");
    TConsultNotes f;
    Ouvrir(f, "FRAN");
    Selectionner(f, {"A", "C", "N"});  // N has no mark
    const int avant = Ecritures();
    f.BitBtnDispenserClick();
    // One box: who was dispensed from what, and who had no mark to dispense.
    EXPECT_EQ(DialogTest::Texts(), QStringList{"2 élève(s) dispensé(s) en classe 6B, Libellé FRAN, séquence 1, devoir « Devoir 1 » :\r\n"
                                               " --> A - NomA PrenomA\r\n --> C - NomC PrenomC\r\n"
                                               "Leurs notes séquentielles de Libellé FRAN en séquence 1 ont été recalculées.\r\n"
                                               "Sans note pour ce devoir, donc non dispensé(s) :\r\n --> N - NomN PrenomN"});
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 10 0", "B 12 40", "C 8 0"}));
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 100", "B 16 60"}));
    EXPECT_EQ(Seq("A", "FRAN"), "14/0/1");
    EXPECT_EQ(Seq("B", "FRAN"), "14.4/0/1");
    EXPECT_EQ(Seq("C", "FRAN"), "-1/1/1");
    EXPECT_EQ(Seq("N", "FRAN"), "0/1/1");  // no mark: his row is left as it was
    // No journal row, no change-log row, no average.
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_EQ(Count("modifications_notes"), 0);
    EXPECT_EQ(Scalar("SELECT moyenne FROM moyenne_seq WHERE eleve = 'A'").toDouble(), 11);
    EXPECT_EQ(Count("moyenne_seq"), 1);
    // The grid was reloaded.
    EXPECT_EQ(f.DBGrid1->item(Ligne(f, "A"), 2)->text(), "Disp");
    // A few statements for the class, not one per student.
    EXPECT_LE(Ecritures() - avant, 6 + kGardes);

    // With no row selected, the current row is dispensed.
    DialogTest::Reset();
    f.DBGrid1->setCurrentCell(Ligne(f, "B"), 0);
    f.DBGrid1->clearSelection();
    f.BitBtnDispenserClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"1 élève(s) dispensé(s) en classe 6B, Libellé FRAN, séquence 1, devoir « Devoir 1 » :\r\n"
                                               " --> B - NomB PrenomB\r\n"
                                               "Leurs notes séquentielles de Libellé FRAN en séquence 1 ont été recalculées."});
    // Only students without a mark: nothing dispensed, and the box says so.
    DialogTest::Reset();
    Selectionner(f, {"N"});
    f.BitBtnDispenserClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune dispense enregistrée en classe 6B, Libellé FRAN, séquence 1, devoir « Devoir 1 ».\r\n"
                                               "Sans note pour ce devoir, donc non dispensé(s) :\r\n --> N - NomN PrenomN"});
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 10 0", "B 12 0", "C 8 0"}));
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 100", "B 16 100"}));
    EXPECT_EQ(Seq("B", "FRAN"), "16/0/1");
}

// The box of a dispensation says that the sequence marks were recomputed only when the students
// dispensed had theirs: before the sequence-marks computation there is none to recompute.
TEST_F(Consultation, TheDispensationBoxSaysTheSequenceMarksWereRecomputedOnlyWhenThereWereSome)
{
    const QString recalculees = "Leurs notes séquentielles de Libellé FRAN en séquence 1 ont été recalculées.";
    const struct {
        const char* nom;
        const char* seq;  // the sequence-mark rows of FRAN left in place (a condition on notes_sequentielles)
        bool toutLeMonde;
        bool dit;
    } cas[] = {
        {"selected, rows of every student", "TRUE", false, true},
        {"selected, no row yet", "FALSE", false, false},
        {"selected, a row of another student only", "eleve = 'C'", false, false},
        {"whole class, rows of every student", "TRUE", true, true},
        {"whole class, no row yet", "FALSE", true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM note");
        Exec("DELETE FROM notes_sequentielles");
        for (const char* e : {"A", "B", "C", "N"})
            Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES('%1', 'FRAN', '1', 0, '1', '0')").arg(QLatin1String(e)));
        Exec(QStringLiteral("DELETE FROM notes_sequentielles WHERE NOT (%1)").arg(QLatin1String(c.seq)));
        Mark("A", fran[0], 10); Mark("A", fran[1], 14);
        Mark("B", fran[0], 12);
        DialogTest::Reset();
        TConsultNotes f;
        Ouvrir(f, "FRAN");
        if (c.toutLeMonde) {
            DialogTest::Answer(mrYes);
            f.DispenserToutLeMondeClick();
        } else {
            Selectionner(f, {"A", "B"});
            f.BitBtnDispenserClick();
        }
        ASSERT_FALSE(DialogTest::Texts().isEmpty());
        const QString boite = DialogTest::Texts().last();
        EXPECT_TRUE(boite.contains("dispensé(s) en classe 6B, Libellé FRAN, séquence 1")) << boite.toStdString();
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtInformation);
        EXPECT_EQ(boite.contains(recalculees), c.dit) << boite.toStdString();
        EXPECT_FALSE(boite.contains("notes séquentielles") && !c.dit) << boite.toStdString();
        // The dispensation was made whatever the box says of the sequence marks.
        EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1 AND proportion = 0 AND eleve IN ('A', 'B')").arg(fran[0])), 2);
    }
}

TEST_F(Consultation, DispensingAWholeClassWritesAFewStatementsWhateverItsSize)
{
    for (int i = 0; i < 12; ++i) {
        const QString m = QStringLiteral("Z%1").arg(i, 2, 10, QLatin1Char('0'));
        AddStudent(m, "6B");
        Mark(m, fran[0], 10 + i % 5);
        Mark(m, fran[1], 9);
        Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES('%1', 'FRAN', '1', 0, '1', '0')").arg(m));
    }
    TConsultNotes f;
    Ouvrir(f, "FRAN");
    QStringList tous;
    for (const auto& l : f.Lignes()) tous << l.Matricule;
    ASSERT_EQ(tous.size(), 17);
    Selectionner(f, tous);
    int avant = Ecritures();
    f.BitBtnDispenserClick();
    EXPECT_LE(Ecritures() - avant, 6 + kGardes);
    EXPECT_EQ(Seq("Z03", "FRAN"), "9/0/1");
    EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1 AND proportion = 100").arg(fran[1])), 12);

    DialogTest::Answer(mrYes);
    avant = Ecritures();
    f.DispenserToutLeMondeClick();
    EXPECT_LE(Ecritures() - avant, 7 + kGardes);
    EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1").arg(fran[0])), 17);
}

TEST_F(Consultation, TheSequenceMarksOfADispensationCountTheMarksAnotherWorkstationIsSaving)
{
    Mark("A", fran[0], 10); Mark("A", fran[1], 14);
    Mark("B", fran[0], 12); Mark("B", fran[1], 16);
    TConsultNotes f;
    Ouvrir(f, "FRAN");
    Selectionner(f, {"A"});
    // Another workstation changes B's mark and commits once the dispensation waits for it.
    TAutrePosteTenant poste(Server, YearDb, {QStringLiteral("UPDATE note SET note = 18 WHERE eleve = 'B' AND note = 12")},
                            QStringLiteral("INFO IS NOT NULL"), true);
    f.BitBtnDispenserClick();
    const QString erreur = poste.Finir();
    ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    EXPECT_TRUE(poste.Vu()) << "the dispensation did not wait for the mark being saved";
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 10 0", "B 18 40"}));
    EXPECT_EQ(Seq("A", "FRAN"), "14/0/1");
    EXPECT_EQ(Seq("B", "FRAN"), "16.8/0/1");
}

TEST_F(Consultation, DispenserWithThreeAssignmentsAsksTheShareAndRollsBackWhenItIsNotSaved)
{
    Mark("A", ang[0], 10); Mark("A", ang[1], 12); Mark("A", ang[2], 14);
    Mark("B", ang[0], 10); Mark("B", ang[1], 12);
    TConsultNotes f;
    Ouvrir(f, "ANG");
    Selectionner(f, {"A", "B"});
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
    f.BitBtnDispenserClick();
    // Only A has three marks; he is named as the consultation's grid names him.
    EXPECT_EQ(lignes, QStringList{"A|NomA PrenomA|Disp|30,00|50,00"});
    EXPECT_EQ(Notes(ang[0]), (QStringList{"A 10 20", "B 10 20"}));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Correction des proportions fermée sans enregistrer : aucune dispense n'a été "
                                               "enregistrée (classe 6B, Libellé ANG, séquence 1, devoir « Devoir 1 »)."});

    DialogTest::Reset();
    DialogTest::OnForm("TCorrigeProportionForm", [&](QDialog* d) {
        auto* c = qobject_cast<TCorrigeProportionForm*>(d);
        c->StringGridDonnee->item(0, 3)->setText("40");
        c->StringGridDonnee->item(0, 4)->setText("60");
        c->ButtonEnregistrerClick();
        return int(mrClose);
    });
    f.BitBtnDispenserClick();
    EXPECT_EQ(Notes(ang[0]), (QStringList{"A 10 0", "B 10 0"}));
    EXPECT_EQ(Notes(ang[1]), (QStringList{"A 12 40", "B 12 30"}));
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 14 60"}));
    EXPECT_EQ(Seq("A", "ANG"), "13.2/0/1");
    EXPECT_EQ(Seq("B", "ANG"), "12/0/1");
}

TEST_F(Consultation, DispenserToutLeMondeDispensesTheClassReweightsJournalsAndRecomputes)
{
    Session().SaisirUniquementLesNotesDesElevesEnRegle = true;
    Mark("A", fran[0], 10); Mark("A", fran[1], 14);
    Mark("B", fran[0], 12);
    Mark("C", fran[1], 9);
    TConsultNotes f;
    Ouvrir(f, "FRAN");
    DialogTest::Answer(mrNo);
    f.DispenserToutLeMondeClick();
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 10 40", "B 12 40"}));
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, "Voulez-vous vraiment dispenser tous les élèves pour ce devoir ?");
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Messages()[0].text), mrNo);

    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    f.DispenserToutLeMondeClick();
    // N is not in good standing: no row. The excluded X gets one, as every other student of the class.
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A -1 0", "B -1 0", "C -1 0", "X -1 0"}));
    // After the question, one box: who was dispensed, how many, the other assignment's new weight,
    // and who was left without a mark.
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1], "4 élève(s) dispensé(s) en classe 6B, Libellé FRAN, séquence 1, devoir « Devoir 1 », toute la classe :\r\n"
                                      " --> A - NomA PrenomA\r\n --> B - NomB PrenomB\r\n --> C - NomC PrenomC\r\n --> X - NomX PrenomX\r\n"
                                      "Les notes du devoir « Devoir 2 » comptent désormais pour 100 %.\r\n"
                                      "Leurs notes séquentielles de Libellé FRAN en séquence 1 ont été recalculées.\r\n"
                                      "Non en règle et sans note pour ce devoir, donc non dispensé(s) :\r\n --> N - NomN PrenomN");
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 100", "C 9 100"}));
    EXPECT_EQ(Seq("A", "FRAN"), "14/0/1");
    EXPECT_EQ(Seq("B", "FRAN"), "-1/1/1");
    EXPECT_EQ(Seq("C", "FRAN"), "9/0/1");
    EXPECT_EQ(Count("modifications_notes"), 0);
    const auto j = Rows("SELECT utilisateur, libelle, operation, domaine FROM journal");
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(j[0][0].toString(), "admin");
    EXPECT_EQ(j[0][1].toString(), "Dispense pour tout les éléves de la classe de 6B à la séquence 1 pour la matière Libellé FRAN");
    EXPECT_EQ(j[0][2].toString(), "Modification");
    EXPECT_EQ(j[0][3].toString(), "Gestion des notes");
    EXPECT_EQ(f.DBGrid1->item(Ligne(f, "B"), 2)->text(), "Disp");
}

TEST_F(Consultation, DispenserToutLeMondeOnThreeAssignmentsGoesOnOnlyWhenTheAdjustmentIsSaved)
{
    Mark("A", ang[0], 10); Mark("A", ang[1], 12); Mark("A", ang[2], 14);
    Mark("B", ang[1], 11);
    TConsultNotes f;
    Ouvrir(f, "ANG", 0);
    const QString avant = Notes(ang[0]).join(',') + Notes(ang[1]).join(',') + Notes(ang[2]).join(',');
    QStringList devoirs;
    DialogTest::OnForm("TFormAjustementProportions", [&](QDialog* d) {
        auto* a = qobject_cast<TFormAjustementProportions*>(d);
        devoirs << a->LabelDevoir1->text() + '/' + a->LabelDevoir2->text();
        return int(mrClose);
    });
    DialogTest::Answer(mrYes);
    f.DispenserToutLeMondeClick();
    EXPECT_EQ(devoirs, QStringList{"Devoir 2/Devoir 3"});
    EXPECT_EQ(Notes(ang[0]).join(',') + Notes(ang[1]).join(',') + Notes(ang[2]).join(','), avant);
    EXPECT_EQ(Count("journal"), 0);
    // Nothing saved: said after the question.
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1], "Ajustement des proportions fermé sans enregistrer : aucune dispense n'a été enregistrée "
                                      "(classe 6B, Libellé ANG, séquence 1, devoir « Devoir 1 ») ; rien n'a été enregistré.");

    DialogTest::Reset();
    DialogTest::OnForm("TFormAjustementProportions", [&](QDialog* d) {
        auto* a = qobject_cast<TFormAjustementProportions*>(d);
        a->JvValidateEditDevoir1->setText("40");
        a->JvValidateEditDevoir2->setText("60");
        a->ButtonEnregistrerClick();
        return int(mrOk);
    });
    DialogTest::Answer(mrYes);
    f.DispenserToutLeMondeClick();
    EXPECT_EQ(Notes(ang[0]), (QStringList{"A -1 0", "B -1 0", "C -1 0", "N -1 0", "X -1 0"}));
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1], "5 élève(s) dispensé(s) en classe 6B, Libellé ANG, séquence 1, devoir « Devoir 1 », toute la classe :\r\n"
                                      " --> A - NomA PrenomA\r\n --> B - NomB PrenomB\r\n --> C - NomC PrenomC\r\n"
                                      " --> N - NomN PrenomN\r\n --> X - NomX PrenomX\r\n"
                                      "Les notes des devoirs « Devoir 2 » et « Devoir 3 » ont reçu les nouvelles proportions : "
                                      "40 % et 60 %.\r\n"
                                      "Leurs notes séquentielles de Libellé ANG en séquence 1 ont été recalculées.");
    // B has no mark of the third assignment: his mark of the second keeps its weight.
    EXPECT_EQ(Notes(ang[1]), (QStringList{"A 12 40", "B 11 30"}));
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 14 60"}));
    // The set-up keeps its weights: only the marks are re-weighted.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT proportion FROM proportion_devoirs WHERE id = %1").arg(ang[1])).toDouble(), 30);
    EXPECT_EQ(Seq("A", "ANG"), "13.2/0/1");
    EXPECT_EQ(Count("journal"), 1);
}

TEST_F(Consultation, AFailureHalfwayThroughADispensationLeavesEverythingAsBefore)
{
    Mark("A", fran[0], 10); Mark("A", fran[1], 14);
    Mark("B", fran[0], 12);
    Exec("CREATE TRIGGER refus_notes_seq BEFORE UPDATE ON notes_sequentielles FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'notes verrouillées'");
    TConsultNotes f;
    Ouvrir(f, "FRAN");
    Selectionner(f, {"A"});
    f.BitBtnDispenserClick();
    DialogTest::Answer(mrYes);
    f.DispenserToutLeMondeClick();
    Exec("DROP TRIGGER refus_notes_seq");
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 10 40", "B 12 40"}));
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 60"}));
    EXPECT_EQ(Count("journal"), 0);
    const QStringList textes = DialogTest::Texts();
    ASSERT_EQ(textes.size(), 3);  // the error, the question, the error
    for (int i : {0, 2}) {
        EXPECT_TRUE(textes[i].startsWith("Une erreur est survenue. Opération annulée.\r\n")) << textes[i].toStdString();
        EXPECT_TRUE(textes[i].contains("notes verrouillées")) << textes[i].toStdString();
    }
    // An empty grid: the warning, and for the whole class the failure sound alone.
    DialogTest::Reset();
    f.Edit1->setText("PERSONNE");
    ASSERT_TRUE(f.Lignes().isEmpty());
    f.BitBtnDispenserClick();
    f.DispenserToutLeMondeClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun élève sélectionné."});
}

TEST_F(Consultation, ModifierLogsEachChangeThenRefreshesTheClassAveragesInATransactionOfItsOwn)
{
    Mark("A", math, 12);
    Mark("B", math, 9);
    Mark("C", math, 11);
    CalculNotesSequentiellesMatiere("1", "6B", "MATH");
    QString message;
    TQDataModule->StartTransaction();
    ASSERT_TRUE(CalculMoyenneAllStudentsInClasse(Year, 0, 1, "6B", false, message)) << message.toStdString();
    TQDataModule->CommitTransaction();
    ASSERT_EQ(Scalar("SELECT moyenne FROM moyenne_seq WHERE eleve = 'A'").toDouble(), 12);

    TConsultNotes f;
    Ouvrir(f, "MATH");
    QString caption;
    DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
        auto* s = qobject_cast<TFormSaisieNotes*>(d);
        caption = s->windowTitle();
        EXPECT_EQ(Colonne(s, 0), (QStringList{"A", "B", "C"}));
        Saisir(s, {{"A", "14"}});
        EXPECT_TRUE(s->BitBtnEnregistrerClick());
        return int(mrClose);
    });
    f.BitBtnModifierClick();
    EXPECT_EQ(caption, "Modification des notes");
    EXPECT_EQ(Notes(math), (QStringList{"A 14 100", "B 9 100", "C 11 100"}));
    const auto log = Rows("SELECT ancienne_note, nouvelle_note FROM modifications_notes");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][0].toDouble(), 12);
    EXPECT_EQ(log[0][1].toDouble(), 14);
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_EQ(Seq("A", "MATH"), "14/0/1");
    EXPECT_EQ(Scalar("SELECT moyenne FROM moyenne_seq WHERE eleve = 'A'").toDouble(), 14);
    EXPECT_EQ(f.DBGrid1->item(Ligne(f, "A"), 2)->text(), "14,00");

    // The averages fail: the marks saved by the grid stay, the averages are rolled back alone.
    Exec("CREATE TRIGGER refus_moyenne BEFORE UPDATE ON moyenne_seq FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'moyennes verrouillées'");
    Exec("CREATE TRIGGER refus_moyenne_i BEFORE INSERT ON moyenne_seq FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'moyennes verrouillées'");
    DialogTest::Reset();
    DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
        auto* s = qobject_cast<TFormSaisieNotes*>(d);
        Saisir(s, {{"B", "16"}});
        EXPECT_TRUE(s->BitBtnEnregistrerClick());
        return int(mrClose);
    });
    f.BitBtnModifierClick();
    EXPECT_EQ(Notes(math), (QStringList{"A 14 100", "B 16 100", "C 11 100"}));
    EXPECT_EQ(Scalar("SELECT moyenne FROM moyenne_seq WHERE eleve = 'B'").toDouble(), 9);
    // The grid says what it saved, then the averages' failure is told.
    const QStringList textes = DialogTest::Texts();
    ASSERT_EQ(textes.size(), 2) << textes.join('\n').toStdString();
    EXPECT_EQ(textes[0], "1 note enregistrée (classe 6B, Libellé MATH, séquence 1, devoir « Devoir 1 »).");
    EXPECT_TRUE(textes[1].startsWith("Impossible de mettre à jour la moyenne des élèves\r\nUne erreur est survenue : ")) << textes[1].toStdString();
    EXPECT_TRUE(textes[1].contains("moyennes verrouillées"));

    // An assignment without a mark, an empty list of assignments.
    DialogTest::Reset();
    TConsultNotes g;
    Ouvrir(g, "FRAN");
    g.BitBtnModifierClick();
    g.ComboBoxClasse->setCurrentIndex(IndexClasse(g.ComboBoxClasse, "6C"));
    g.BitBtnModifierClick();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Aucune note à modifier", "Aucun devoir sélectionné."}));
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

TEST_F(Consultation, NouvellesNotesOpensTheEntryPickerWithNothingChosenThenReloadsTheGrid)
{
    Session().SaisirUniquementLesNotesDesElevesEnRegle = true;
    TConsultNotes f;
    Ouvrir(f, "MATH");
    ASSERT_EQ(f.DBGrid1->item(Ligne(f, "A"), 2)->text(), " -- ");
    DialogTest::OnForm("TFormSelectSCM", [&](QDialog* d) {
        auto* p = qobject_cast<TFormSelectSCM*>(d);
        EXPECT_EQ(p->Appel, 1);
        EXPECT_EQ(p->ComboBoxClasse->currentIndex(), -1);
        EXPECT_EQ(p->ComboBoxSequence->currentIndex(), -1);
        EXPECT_EQ(p->ComboBoxSequence->count(), 7);
        EXPECT_TRUE(p->CheckBoxEleveEnRegle->isChecked());
        EXPECT_EQ(p->ComboBoxCritere1->count(), 2);
        Mark("A", math, 13);  // as if entered through the picker
        return int(mrClose);
    });
    f.BitBtnNouvellesNotesClick();
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TFormSelectSCM"});
    EXPECT_EQ(f.DBGrid1->item(Ligne(f, "A"), 2)->text(), "13,00");

    // The menu item and the marks shortcut button open the consultation.
    DonnerTousLesDroits();  // the menu item that opens the form
    RegisterMarksForms();
    DialogTest::Reset();
    DialogTest::OnForm("TConsultNotes", [](QDialog* d) {
        auto* c = qobject_cast<TConsultNotes*>(d);
        EXPECT_FALSE(c->DispenserToutLeMonde->isEnabled() && c->Lignes().isEmpty());
        return int(mrClose);
    });
    TMenuContext context;
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("NotesConsulterMenuItem"), context));
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TConsultNotes"});
}

// A student chosen in the grid and deleted by another workstation since the grid was loaded: the
// dispensation writes nothing and says he was deleted, named as the grid shows him.
TEST_F(Consultation, DispenserRefusesAStudentDeletedSinceTheGridWasLoadedByTheNameItShows)
{
    Mark("A", math, 12);
    Mark("B", math, 9);
    TConsultNotes f;
    Ouvrir(f, "MATH");
    Selectionner(f, {"A", "B"});
    Exec("DELETE FROM eleve WHERE mat = 'A'; DELETE FROM personne WHERE mat = 'A'");
    f.BitBtnDispenserClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    EXPECT_TRUE(message.startsWith("Les élèves suivants ont été supprimés sur un autre poste")) << message.toStdString();
    EXPECT_TRUE(message.contains("\r\n --> A - NomA PrenomA\r\n")) << message.toStdString();
    EXPECT_FALSE(message.contains("NomB")) << message.toStdString();
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Notes(math), (QStringList{"A 12 100", "B 9 100"}));
}

// A student chosen in the grid and moved to another class by another workstation since the grid
// was loaded: the dispensation writes nothing, names him, and the grid reloads without him.
TEST_F(Consultation, DispenserRefusesAStudentMovedToAnotherClassSinceTheGridWasLoaded)
{
    AddSubject("6C", "MATH", 4);
    const QString math6C = AddSetup("6C", "MATH", "1", {{"Devoir 1", 100}}).first();
    Mark("A", math, 12);
    Mark("B", math, 9);
    TConsultNotes f;
    Ouvrir(f, "MATH");
    Selectionner(f, {"A", "B"});
    TransfererSurUnAutrePoste({"A"}, "6B", "6C");
    f.BitBtnDispenserClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    // A refusal, not an error: its own words first, as a warning.
    EXPECT_TRUE(message.startsWith("Les élèves suivants ne sont plus dans la classe 6B")) << message.toStdString();
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(message.contains(" --> A - NomA PrenomA")) << message.toStdString();
    EXPECT_FALSE(message.contains("NomB")) << message.toStdString();
    EXPECT_EQ(Notes(math), QStringList{"B 9 100"});
    EXPECT_EQ(Notes(math6C), QStringList{"A 12 100"});
    EXPECT_EQ(Ligne(f, "A"), -1);
    EXPECT_GE(Ligne(f, "B"), 0);
}
