// The guard of a form's typed data: what it watches, what counts as typed, and Escape.

#include "DbTest.h"
#include "Dialogs.h"
#include "QuestionFermeture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest/QTest>

class ClosingGuardTest : public QtTest {};

// Every entry field of the form unless told; a named field even read-only (filled by a picker), a
// named grid by its cells.
TEST_F(ClosingGuardTest, WatchesTheEntryFieldsOrTheFieldsAndGridsItIsGiven)
{
    QDialog form;
    auto* nom = new QLineEdit(&form);
    auto* choisi = new QLineEdit(&form);
    choisi->setReadOnly(true);
    auto* motif = new QPlainTextEdit(&form);
    auto* grille = new QTableWidget(1, 1, &form);
    const TGardeSaisie toutes(&form);
    EXPECT_TRUE(toutes.Surveille(nom));
    EXPECT_TRUE(toutes.Surveille(motif));
    EXPECT_FALSE(toutes.Surveille(choisi));
    EXPECT_FALSE(toutes.Surveille(grille));
    const TGardeSaisie nommees(&form, {choisi, grille});
    EXPECT_TRUE(nommees.Surveille(choisi));
    EXPECT_TRUE(nommees.Surveille(grille));
    EXPECT_FALSE(nommees.Surveille(nom));
}

// What the opener put in the fields before the form shows is no typing; a choice shown in a
// read-only field and a cell typed in a grid are, until marked saved.
TEST_F(ClosingGuardTest, AskedForWhatChangedSinceTheFormShowedOrWasSaved)
{
    QDialog form;
    auto* choisi = new QLineEdit(&form);
    choisi->setReadOnly(true);
    auto* grille = new QTableWidget(2, 2, &form);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) grille->setItem(r, c, new QTableWidgetItem(QStringLiteral("0")));
    auto* garde = new TGardeSaisie(&form, {choisi, grille});
    choisi->setText(QStringLiteral("T1 -- Professeur"));
    grille->item(1, 1)->setText(QStringLiteral("4"));
    form.show();
    EXPECT_FALSE(garde->Modifiee());
    QTest::keyClick(grille, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(DialogTest::Texts().isEmpty());

    form.show();
    grille->item(0, 1)->setText(QStringLiteral("3"));
    DialogTest::Answer(mrNo);
    QTest::keyClick(grille, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(DialogTest::Texts(), QStringList{TGardeSaisie::Question});
    EXPECT_EQ(DialogTest::Defaut(TGardeSaisie::Question), mrNo);
    EXPECT_EQ(grille->item(0, 1)->text(), QStringLiteral("3"));
    garde->Enregistre();
    choisi->setText(QStringLiteral("T2 -- Professeur"));
    EXPECT_TRUE(garde->Modifiee());
    garde->Enregistre();
    QTest::keyClick(grille, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(DialogTest::Texts().size(), 1);
}
