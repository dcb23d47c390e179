// A list left empty for want of what fills it says so and names the menu item that creates it: a
// drop-down list in place of an entry (widened to show it whole, its own placeholder, tool tip and
// width back once it holds entries, its first entry selected as before), a grid in the middle of
// its empty area; a list filled from the choice above it asks for that choice while there is none.

#include "DbTest.h"

#include "ListeVide.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

class ListeVideTest : public QtTest {};

QLabel* Etiquette(QAbstractItemView* vue)
{
    return vue->viewport()->findChild<QLabel*>(QStringLiteral("IndicationListeVide"));
}

} // namespace

TEST_F(ListeVideTest, AnEmptyDropDownListShowsWhereItsEntriesAreCreatedUntilItHoldsOne)
{
    QDialog form;
    auto* classes = new QComboBox;
    classes->setToolTip(QStringLiteral("La classe"));
    auto* f = new QFormLayout(&form);
    f->addRow(QStringLiteral("Classe :"), classes);

    // Signalled as the form lays itself out, before it shows.
    ListeVide::Signaler(classes, ListeVide::Classes());
    const QString texte = QStringLiteral("Aucune classe : créez-en dans Fichier > Classe.");
    EXPECT_EQ(ListeVide::Indication(classes), texte);
    EXPECT_EQ(classes->placeholderText(), texte);
    EXPECT_EQ(classes->toolTip(), texte);
    // Wide enough for the whole text.
    EXPECT_GE(classes->minimumWidth(), classes->fontMetrics().horizontalAdvance(texte));
    form.show();
    QApplication::processEvents();
    const QRect place = classes->geometry();

    // Filled: the list is as it was, its first entry selected as a list without placeholder does;
    // the form, shown, keeps its layout (nothing under the mouse moves).
    classes->addItems({QStringLiteral("6A"), QStringLiteral("6B")});
    EXPECT_EQ(classes->currentIndex(), 0);
    EXPECT_EQ(ListeVide::Indication(classes), QString());
    EXPECT_EQ(classes->placeholderText(), QString());
    EXPECT_EQ(classes->toolTip(), QStringLiteral("La classe"));
    QApplication::processEvents();
    EXPECT_EQ(classes->geometry(), place);
    // A list holding entries with none chosen says nothing either.
    classes->setCurrentIndex(-1);
    EXPECT_EQ(ListeVide::Indication(classes), QString());
    EXPECT_EQ(classes->placeholderText(), QString());

    // Emptied again (a refill that found nothing): the text comes back, the list where it stood.
    classes->clear();
    EXPECT_EQ(classes->placeholderText(), texte);
    EXPECT_EQ(ListeVide::Indication(classes), texte);
    QApplication::processEvents();
    EXPECT_EQ(classes->geometry(), place);
    classes->addItem(QStringLiteral("6C"));
    EXPECT_EQ(classes->currentIndex(), 0);
    EXPECT_EQ(classes->currentText(), QStringLiteral("6C"));
}

// A form not shown yet lays itself out again when its list fills: the list gives back its width.
TEST_F(ListeVideTest, AListFilledBeforeItsFormShowsGivesBackItsWidth)
{
    QDialog form;
    auto* classes = new QComboBox;
    (new QFormLayout(&form))->addRow(QStringLiteral("Classe :"), classes);
    ListeVide::Signaler(classes, ListeVide::Classes());
    EXPECT_GT(classes->minimumWidth(), 0);
    classes->addItem(QStringLiteral("6A"));
    EXPECT_EQ(classes->minimumWidth(), 0);
}

TEST_F(ListeVideTest, AListTheUserTypesIntoShowsTheTextInItsEntryField)
{
    QComboBox niveaux;
    niveaux.setEditable(true);
    ListeVide::Signaler(&niveaux, ListeVide::Niveaux());
    EXPECT_EQ(niveaux.lineEdit()->placeholderText(), QStringLiteral("Aucun niveau : créez-en dans Fichier > Niveau."));
    niveaux.addItem(QStringLiteral("Sixième"));
    EXPECT_EQ(niveaux.lineEdit()->placeholderText(), QString());
}

TEST_F(ListeVideTest, AnEmptyGridShowsTheTextInItsMiddleUntilItHoldsARow)
{
    QDialog form;
    auto* grille = new QTableWidget(0, 2);
    auto* v = new QVBoxLayout(&form);
    v->addWidget(grille);
    form.resize(400, 300);
    form.show();

    ListeVide::Signaler(grille, ListeVide::Eleves());
    QLabel* etiquette = Etiquette(grille);
    ASSERT_TRUE(etiquette);
    const QString texte = QStringLiteral("Aucun élève : inscrivez-en dans Scolarité > Élève > Nouveau.");
    EXPECT_EQ(etiquette->text(), texte);
    EXPECT_TRUE(etiquette->isVisible());
    EXPECT_EQ(etiquette->geometry(), grille->viewport()->rect());
    EXPECT_EQ(ListeVide::Indication(grille), texte);

    grille->setRowCount(1);
    EXPECT_FALSE(etiquette->isVisible());
    EXPECT_EQ(ListeVide::Indication(grille), QString());
    grille->setRowCount(0);
    EXPECT_TRUE(etiquette->isVisible());

    // A search that finds nothing says so, not that nothing is recorded.
    ListeVide::Signaler(grille, ListeVide::Recherche(ListeVide::Eleves(), QStringLiteral(" mba ")));
    EXPECT_EQ(etiquette->text(), QStringLiteral("Rien ne répond à la recherche « mba »."));
    ListeVide::Signaler(grille, ListeVide::Recherche(ListeVide::Eleves(), QStringLiteral("  ")));
    EXPECT_EQ(etiquette->text(), texte);
    // Only one label, however often the grid is signalled.
    EXPECT_EQ(grille->viewport()->findChildren<QLabel*>(QStringLiteral("IndicationListeVide")).size(), 1);
}

TEST_F(ListeVideTest, AListFilledFromTheChoiceAboveItAsksForThatChoiceWhileThereIsNone)
{
    QComboBox classes;
    QComboBox matieres;
    QTableWidget eleves(0, 1);
    ListeVide::Signaler(&classes, ListeVide::Classes());
    ListeVide::Signaler(&matieres, ListeVide::MatieresDeLaClasse());
    ListeVide::Attendre(&matieres, &classes);
    ListeVide::Signaler(&eleves, ListeVide::Eleves());
    ListeVide::Attendre(&eleves, &classes);

    // No class at all: the class list names its menu, the lists under it wait for a class.
    EXPECT_FALSE(ListeVide::EnAttente(&classes));
    EXPECT_TRUE(ListeVide::EnAttente(&matieres));
    EXPECT_EQ(ListeVide::Indication(&matieres), QStringLiteral("Choisissez d'abord une classe."));
    EXPECT_EQ(ListeVide::Indication(&eleves), QStringLiteral("Choisissez d'abord une classe."));

    // A class chosen that has no subject: the subject list names where a class gets its subjects.
    classes.addItem(QStringLiteral("6A"));
    ASSERT_EQ(classes.currentIndex(), 0);
    EXPECT_FALSE(ListeVide::EnAttente(&matieres));
    EXPECT_EQ(ListeVide::Indication(&matieres),
              QStringLiteral("Aucune matière : les matières de chaque classe se donnent dans "
                             "Paramètres > Paramétrer les matières du bulletin par classe."));
    EXPECT_EQ(matieres.placeholderText(), ListeVide::Indication(&matieres));
    EXPECT_EQ(ListeVide::Indication(&eleves), QStringLiteral("Aucun élève : inscrivez-en dans Scolarité > Élève > Nouveau."));

    // The choice undone: waiting again. A grid's current row is a choice too.
    classes.setCurrentIndex(-1);
    EXPECT_EQ(matieres.placeholderText(), QStringLiteral("Choisissez d'abord une classe."));
    QTableWidget grille(1, 1);
    QComboBox devoirs;
    ListeVide::Signaler(&devoirs, ListeVide::Evaluations());
    ListeVide::Attendre(&devoirs, &grille, QStringLiteral("Choisissez d'abord une matière."));
    EXPECT_EQ(ListeVide::Indication(&devoirs), QStringLiteral("Choisissez d'abord une matière."));
    grille.setCurrentCell(0, 0);
    EXPECT_EQ(ListeVide::Indication(&devoirs),
              QStringLiteral("Aucune évaluation : créez-en dans Paramètres > Paramétrer les évaluations > Créer globalement."));
}

TEST_F(ListeVideTest, AWaitingListAsksByTheNameTheListAboveGetsLater)
{
    // The list above is told what it holds after the list under it was told to wait for it (a
    // form that fills its lists from the top once they are all made).
    QComboBox classes;
    QComboBox matieres;
    ListeVide::Attendre(&matieres, &classes);
    ListeVide::Signaler(&classes, ListeVide::Classes());
    EXPECT_EQ(ListeVide::Indication(&matieres), QStringLiteral("Choisissez d'abord une classe."));
    EXPECT_EQ(matieres.placeholderText(), QStringLiteral("Choisissez d'abord une classe."));
    // Told again (a refill), it still asks once, by that name.
    ListeVide::Attendre(&matieres, &classes);
    ListeVide::Signaler(&classes, ListeVide::Classes());
    EXPECT_EQ(matieres.placeholderText(), QStringLiteral("Choisissez d'abord une classe."));
}

// A list its own form fills names the button that makes a row, by its caption as shown.
TEST_F(ListeVideTest, AListItsFormFillsNamesTheButtonAsItShows)
{
    const struct {
        const char* legende;
        const char* texte;
    } cas[] = {
        {"&Nouveau", "Aucune section : créez-en avec « Nouveau »."},
        {"Nouve&lle", "Aucune section : créez-en avec « Nouvelle »."},
        {"Créer && ajouter", "Aucune section : créez-en avec « Créer & ajouter »."},
    };
    for (const auto& c : cas) {
        QPushButton bouton(QString::fromUtf8(c.legende));
        QTableWidget grille(0, 1);
        ListeVide::Signaler(&grille, ListeVide::ParBouton(QStringLiteral("Aucune section : créez-en"), &bouton));
        EXPECT_EQ(ListeVide::Indication(&grille), QString::fromUtf8(c.texte)) << c.legende;
    }
}

TEST_F(ListeVideTest, AListNeverSignalledSaysNothing)
{
    QComboBox liste;
    QTableWidget grille(0, 1);
    EXPECT_FALSE(ListeVide::Signalee(&liste));
    EXPECT_EQ(ListeVide::Indication(&liste), QString());
    EXPECT_EQ(ListeVide::Indication(&grille), QString());
    EXPECT_EQ(ListeVide::Indication(nullptr), QString());
    EXPECT_FALSE(Etiquette(&grille));
}
