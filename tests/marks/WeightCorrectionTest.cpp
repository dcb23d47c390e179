// The weight correction per student: the decision by cases, its writes, the correction grid and
// the adjustment dialog of two assignments.

#include "MarksEntryFixture.h"

#include "AjustementProportions.h"
#include "CorrigeProportionU.h"
#include "DonneesProportions.h"
#include "QuestionFermeture.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
TElement Compte(int id, double poids)
{
    return TElement(id, id, 10, poids, true);
}
TElement Dispense(int id)
{
    return TElement(id, id, -1, 0, false);
}
} // namespace

TEST(WeightCorrectionDecision, FollowsTheCasesAndComparesInHundredths)
{
    using D = TDecisionProportions;
    const struct {
        const char* nom;
        QVector<TElement> elements;
        int nb;
        D::Genre genre;
        int id;
    } cas[] = {
        {"2: one dispensed, other at 100", {Dispense(1), Compte(2, 100)}, 2, D::Cent, 2},
        {"2: one dispensed, other at 40", {Compte(1, 40), Dispense(2)}, 2, D::Cent, 1},
        {"2: none dispensed, 40 + 40", {Compte(1, 40), Compte(2, 40)}, 2, D::Configurees, 0},
        {"2: none dispensed, 40 + 60", {Compte(1, 40), Compte(2, 60)}, 2, D::Rien, 0},
        {"2: both dispensed", {Dispense(1), Dispense(2)}, 2, D::Rien, 0},
        {"3: two dispensed", {Dispense(1), Compte(2, 30), Dispense(3)}, 3, D::Cent, 2},
        {"3: two dispensed, other at 100", {Dispense(1), Compte(2, 100), Dispense(3)}, 3, D::Rien, 0},
        {"3: one dispensed, 50 + 30", {Compte(1, 50), Dispense(2), Compte(3, 30)}, 3, D::Manuelle, 0},
        {"3: one dispensed, 60 + 40", {Compte(1, 60), Dispense(2), Compte(3, 40)}, 3, D::Rien, 0},
        {"3: all dispensed", {Dispense(1), Dispense(2), Dispense(3)}, 3, D::Rien, 0},
        {"3: none dispensed, 20 + 30 + 40", {Compte(1, 20), Compte(2, 30), Compte(3, 40)}, 3, D::Configurees, 0},
        // 0.01 + 65.40 + 34.59 is not exactly 100 in binary floating point, but is 100.00.
        {"3: 0.01 + 65.40 + 34.59", {Compte(1, 0.01), Compte(2, 65.40), Compte(3, 34.59)}, 3, D::Rien, 0},
        {"3: one dispensed, 33.33 + 66.67", {Compte(1, 33.33), Dispense(2), Compte(3, 66.67)}, 3, D::Rien, 0},
        {"3: a mark missing, one dispensed", {Dispense(1), Compte(2, 30), TElement()}, 3, D::Manuelle, 0},
    };
    for (const auto& c : cas) {
        const D d = DecisionProportions(c.elements, c.nb);
        EXPECT_EQ(d.genre, c.genre) << c.nom;
        EXPECT_EQ(d.IdNote, c.id) << c.nom;
    }
}

class WeightCorrection : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        for (int i = 0; i < 2; ++i) devoirsFran.emplace_back(fran[i].toInt(), QStringLiteral("Devoir %1").arg(i + 1), i == 0 ? 40 : 60);
        for (int i = 0; i < 3; ++i)
            devoirsAng.emplace_back(ang[i].toInt(), QStringLiteral("Devoir %1").arg(i + 1), QList<double>{20, 30, 50}[i]);
    }
    QList<const TCDevoir*> Liste(const std::vector<TCDevoir>& v)
    {
        QList<const TCDevoir*> l;
        for (const TCDevoir& d : v) l << &d;
        return l;
    }
    bool Corriger(const QString& eleve, const QString& matiere, const std::vector<TCDevoir>& devoirs)
    {
        QVector<TElement> elements;
        TQDataModule->StartTransaction();
        const bool manuel = CorrigeProportionsEleve(eleve, matiere, "1", elements, int(devoirs.size()), Liste(devoirs));
        TQDataModule->CommitTransaction();
        EXPECT_GE(elements.size(), int(devoirs.size()));
        return manuel;
    }
    // "note/proportion" of the student's marks of the subject, by assignment.
    QString Poids(const QString& eleve, const QStringList& devoirs)
    {
        QStringList l;
        for (const QString& d : devoirs) {
            const QVariant v = Scalar(QStringLiteral("SELECT CONCAT(note, '/', proportion) FROM note WHERE eleve = '%1' AND id_proportion = %2")
                                          .arg(eleve, d));
            l << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        return l.join(' ');
    }
    std::vector<TCDevoir> devoirsFran, devoirsAng;
};

TEST_F(WeightCorrection, TheCasesOfOneStudentGiveTheExpectedWeights)
{
    // Two assignments.
    Mark("A", fran[0], -1); Mark("A", fran[1], 12, 60);
    Mark("B", fran[0], 10, 100); Mark("B", fran[1], -1);
    Mark("C", fran[0], 11, 40); Mark("C", fran[1], 13, 40);
    for (const char* e : {"A", "B", "C"}) EXPECT_FALSE(Corriger(QString::fromLatin1(e), "FRAN", devoirsFran)) << e;
    EXPECT_EQ(Poids("A", fran), "-1/0 12/100");
    EXPECT_EQ(Poids("B", fran), "10/100 -1/0");
    EXPECT_EQ(Poids("C", fran), "11/40 13/60");

    // Three assignments.
    Mark("A", ang[0], -1); Mark("A", ang[1], 14, 30); Mark("A", ang[2], -1);
    Mark("B", ang[0], 9, 50); Mark("B", ang[1], -1); Mark("B", ang[2], 12, 30);
    Mark("C", ang[0], -1); Mark("C", ang[1], -1); Mark("C", ang[2], -1);
    Mark("N", ang[0], 8, 0.01); Mark("N", ang[1], 9, 65.40); Mark("N", ang[2], 10, 34.59);
    EXPECT_FALSE(Corriger("A", "ANG", devoirsAng));
    EXPECT_TRUE(Corriger("B", "ANG", devoirsAng));
    EXPECT_FALSE(Corriger("C", "ANG", devoirsAng));
    EXPECT_FALSE(Corriger("N", "ANG", devoirsAng));
    EXPECT_EQ(Poids("A", ang), "-1/0 14/100 -1/0");
    EXPECT_EQ(Poids("B", ang), "9/50 -1/0 12/30");  // left to the user
    EXPECT_EQ(Poids("C", ang), "-1/0 -1/0 -1/0");
    EXPECT_EQ(Poids("N", ang), "8/0.01 9/65.4 10/34.59");

    EXPECT_EQ(GetNombreDevoirsSaisis("B", "ANG", "1"), 3);
    EXPECT_EQ(GetNombreDevoirsSaisis("D", "ANG", "1"), 0);
}

TEST_F(WeightCorrection, TheGridAcceptsOnlySumsOfHundredOrZeroAndItsAnswerIsWrittenByTheSave)
{
    Mark("B", ang[0], 9, 50); Mark("B", ang[1], -1); Mark("B", ang[2], 12, 30);
    Mark("C", ang[0], 7, 20); Mark("C", ang[1], 8, 30); Mark("C", ang[2], -1);
    Mark("A", ang[0], 7); Mark("A", ang[1], 8); Mark("A", ang[2], 9);
    // The question is read outside any transaction; the grid takes the answer into it.
    TPartageProportions partage =
        PrevoirPartage("6B", "ANG", "1", {{"A", "Nom A"}, {"B", "Nom B"}, {"C", "Nom C"}}, NotesApres({"A", "B", "C"}, "ANG", "1", {}));
    bool effectuee = true;
    TCorrigeProportionForm form;
    form.CorrectionProportionEffectuee = &effectuee;
    ASSERT_TRUE(form.Remplir(0, partage));
    effectuee = false;
    ASSERT_EQ(form.NombreEleves(), 2);
    EXPECT_EQ(form.StringGridDonnee->item(0, 0)->text(), "B");
    EXPECT_EQ(form.StringGridDonnee->item(0, 1)->text(), "Nom B");
    EXPECT_EQ(form.StringGridDonnee->item(0, 3)->text(), "Disp");
    EXPECT_FALSE(form.EstCelluleModifiable(0, 3));
    EXPECT_TRUE(form.EstCelluleModifiable(0, 2));
    EXPECT_EQ(form.StringGridDonnee->item(1, 4)->text(), "Disp");

    // Typing rules: no minus sign; above 100 puts the weight back.
    EXPECT_FALSE(form.ToucheAcceptee("12", '-'));
    EXPECT_TRUE(form.ToucheAcceptee("12", '5'));
    form.CelluleEditee(0, 2, "120");
    EXPECT_EQ(form.StringGridDonnee->item(0, 2)->text(), "50,00");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"La proportion doit être inférieure ou égale à 100%"});

    const struct {
        QString b2, b4, c2, c3;
        bool accepte;
    } cas[] = {{"60", "30", "40", "60", false}, {"60", "40", "40", "50", false}, {"0,01", "99,99", "0", "0", true},
               {"60", "40", "33,33", "66,67", true}};
    for (const auto& c : cas) {
        DialogTest::Reset();
        effectuee = false;
        partage.Poids.clear();
        form.StringGridDonnee->item(0, 2)->setText(c.b2);
        form.StringGridDonnee->item(0, 4)->setText(c.b4);
        form.StringGridDonnee->item(1, 2)->setText(c.c2);
        form.StringGridDonnee->item(1, 3)->setText(c.c3);
        form.ButtonEnregistrerClick();
        EXPECT_EQ(effectuee, c.accepte) << c.b2.toStdString() << " " << c.c2.toStdString();
        EXPECT_EQ(DialogTest::Texts().isEmpty(), c.accepte);
        EXPECT_EQ(partage.Poids.isEmpty(), !c.accepte);
    }
    // The grid wrote nothing: the answer goes with the save, under its locks.
    EXPECT_EQ(Poids("B", ang), "9/50 -1/0 12/30");
    EXPECT_EQ(partage.Poids.value("B"), (QMap<int, double>{{ang[0].toInt(), 60}, {ang[2].toInt(), 40}}));
    TQDataModule->StartTransaction();
    EXPECT_TRUE(AppliquerPartage("6B", "ANG", "1", {"A", "B", "C"}, Liste(devoirsAng), &partage));
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Poids("B", ang), "9/60 -1/0 12/40");
    EXPECT_EQ(Poids("C", ang), "7/33.33 8/66.67 -1/0");
    EXPECT_EQ(Poids("A", ang), "7/20 8/30 9/50");

    // Closing unsaved asks; No keeps the grid open.
    effectuee = false;
    bool ferme = false;
    QObject::connect(&form, &QDialog::finished, [&] { ferme = true; });
    DialogTest::Reset();
    DialogTest::Answer(mrNo);
    form.reject();
    EXPECT_FALSE(ferme);
    DialogTest::Answer(mrYes);
    form.reject();
    EXPECT_TRUE(ferme);
    EXPECT_EQ(DialogTest::Texts().size(), 2);
    // "Non", which keeps the grid and its weights, is the button Enter presses.
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts()[0]), mrNo);
}

TEST_F(WeightCorrection, AllDispensedOrAlreadyRightAsksNothing)
{
    Mark("A", ang[0], -1); Mark("A", ang[1], -1); Mark("A", ang[2], -1);
    Mark("B", ang[0], 7); Mark("B", ang[1], 8); Mark("B", ang[2], 9);
    TPartageProportions partage = PrevoirPartage("6B", "ANG", "1", {{"A", "Nom A"}, {"B", "Nom B"}}, NotesApres({"A", "B"}, "ANG", "1", {}));
    EXPECT_TRUE(partage.Vide());
    TCorrigeProportionForm form;
    EXPECT_FALSE(form.Remplir(0, partage));
    EXPECT_EQ(Poids("A", ang), "-1/0 -1/0 -1/0");
    EXPECT_EQ(Poids("B", ang), "7/20 8/30 9/50");
}

TEST_F(WeightCorrection, AdjustmentAcceptsTwoPositiveWeightsOfHundredAndUpdatesOnlyExistingMarks)
{
    const struct {
        double w1, w2;
        bool valide;
    } cas[] = {{60, 40, true}, {60, 40.5, false}, {0, 100, false}, {100, 0, false}, {33.33, 66.67, true}, {0.01, 99.99, true},
               {50, 49.99, false}};
    for (const auto& c : cas) EXPECT_EQ(ProportionsAjustementValides(c.w1, c.w2), c.valide) << c.w1 << " + " << c.w2;

    Mark("A", fran[0], 12); Mark("A", fran[1], 14);
    Mark("B", fran[0], -1); Mark("B", fran[1], 10);
    Mark("C", fran[0], 11);  // no mark for the second assignment
    TFormAjustementProportions dialog;
    dialog.Preparer(&devoirsFran[0], &devoirsFran[1], 0);
    EXPECT_EQ(dialog.LabelDevoir1->text(), "Devoir 1");
    EXPECT_TRUE(dialog.ButtonEnregistrer->isEnabled());  // 40 + 60
    dialog.JvValidateEditDevoir2->setText("40,5");
    EXPECT_FALSE(dialog.ButtonEnregistrer->isEnabled());
    dialog.JvValidateEditDevoir1->setText("0");
    dialog.JvValidateEditDevoir2->setText("100");
    EXPECT_FALSE(dialog.ButtonEnregistrer->isEnabled());

    // Closed unsaved: nothing changes.
    bool ferme = false;
    QObject::connect(&dialog, &QDialog::finished, [&] { ferme = true; });
    DialogTest::Answer(mrNo);
    dialog.reject();
    EXPECT_FALSE(ferme);
    DialogTest::Answer(mrYes);
    dialog.reject();
    EXPECT_TRUE(ferme);
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts()[0]), mrNo);
    EXPECT_FALSE(dialog.Executed);
    EXPECT_EQ(Poids("A", fran), "12/40 14/60");

    // Saved, the dialog gives the two weights and writes nothing: its opener's save writes them.
    dialog.Preparer(&devoirsFran[0], &devoirsFran[1], 0);
    dialog.JvValidateEditDevoir1->setText("25");
    dialog.JvValidateEditDevoir2->setText("75");
    ASSERT_TRUE(dialog.ButtonEnregistrer->isEnabled());
    dialog.ButtonEnregistrerClick();
    EXPECT_TRUE(dialog.Executed);
    EXPECT_EQ(dialog.W1, 25);
    EXPECT_EQ(dialog.W2, 75);
    EXPECT_EQ(Poids("A", fran), "12/40 14/60");
    TQDataModule->StartTransaction();
    AjusterProportions(devoirsFran[0], devoirsFran[1], dialog.W1, dialog.W2, 0);
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Poids("A", fran), "12/25 14/75");
    EXPECT_EQ(Poids("B", fran), "-1/0 10/100");
    EXPECT_EQ(Poids("C", fran), "11/40 -");  // re-weighted only through a mark of the other assignment
    EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1").arg(fran[1])), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(proportion ORDER BY id) FROM proportion_devoirs WHERE id IN (%1, %2)")
                         .arg(fran[0], fran[1]))
                  .toString(),
              "25,75");
}
