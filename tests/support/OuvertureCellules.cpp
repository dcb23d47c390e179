#include "OuvertureCellules.h"

#include "GrilleAuClavier.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStyleHints>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

#include "Dialogs.h"
#include "SaisieNombre.h"

namespace {

const char* const Endroits[] = {"at its left edge", "over its decimals", "at its right edge"};

QString Texte(QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* i = g->item(row, col);
    return i ? i->text() : QString();
}

// The number a cell shows (NaN: none).
double Nombre(QTableWidget* g, int row, int col)
{
    double v = 0;
    return LireNombreSaisi(Texte(g, row, col), v) ? v : std::nan("");
}

// The first cell of the trial chosen, its editor closed, the keyboard on the grid.
bool Choisir(QTableWidget* g, int row, int col)
{
    if (QLineEdit* e = EditeurOuvert(g)) QTest::keyClick(e, Qt::Key_Escape);
    g->setCurrentCell(row, col);
    g->setFocus();
    QCoreApplication::processEvents();
    return !EditeurOuvert(g) && g->currentRow() == row && g->currentColumn() == col && QApplication::focusWidget() == g;
}

// The double-click interval set for a trial, the former one given back at its end.
class TIntervalleDoubleClic {
public:
    explicit TIntervalleDoubleClic(int ms) : avant_(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }
    ~TIntervalleDoubleClic() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(avant_); }

private:
    int avant_;
};

// The form made active again (a save may have left it), the cell chosen, opened by F2, typed over
// with Frappe and left with the key; false, a failure of the test, when it could not be done.
bool TaperPuisQuitter(const TGrilleChiffree& G, int Ligne, Qt::Key Sortie)
{
    QTableWidget* g = G.Grille;
    MontrerActive(g->window());
    // Chosen once more when choosing it opened its editor.
    if (!Choisir(g, Ligne, G.Colonne) && !Choisir(g, Ligne, G.Colonne)) {
        ADD_FAILURE() << "row " << Ligne << " could not be chosen";
        return false;
    }
    QWindow* fenetre = g->window()->windowHandle();
    QTest::keyClick(fenetre, Qt::Key_F2);
    QLineEdit* e = EditeurAttendu(g);
    if (!e) {
        ADD_FAILURE() << "F2 opened no editor on row " << Ligne;
        return false;
    }
    QTest::keyClicks(e, G.Frappe);
    QTest::keyClick(fenetre, Sortie);
    return true;
}

} // namespace

void EssayerFrappesApresClic(const TGrilleChiffree& G)
{
    SCOPED_TRACE(G.Nom + ", typed after a click on the cell chosen");
    ASSERT_TRUE(G.StockeesApres);
    QTableWidget* g = G.Grille;
    QWindow* fenetre = g->window()->windowHandle();
    ASSERT_TRUE(fenetre);
    const int c = G.Colonne, l1 = G.Ligne, l2 = G.Ligne + 1;
    const TIntervalleDoubleClic intervalle(400);
    const struct {
        int apres;  // ms from the click's release to the first key
        const char* frappe;
    } essais[] = {{0, "11"}, {50, "12"}, {150, "13"}, {300, "14"}, {450, "15"}, {700, "16"}};
    for (const auto& essai : essais) {
        const std::string comment = std::string("\"") + essai.frappe + "\" typed " + std::to_string(essai.apres) + " ms after the click";
        ASSERT_TRUE(Choisir(g, l1, c)) << comment;
        DialogTest::Reset();
        Cliquer(g->viewport(), PointsDeCellule(g, l1, c)[1]);
        if (essai.apres > 0) QTest::qWait(essai.apres);
        for (const char ch : std::string(essai.frappe)) {
            QTest::keyClick(fenetre, ch);
            QTest::qWait(40);
        }
        QTest::keyClick(fenetre, Qt::Key_Return);
        EXPECT_EQ(DialogTest::Texts(), QStringList{}) << comment << ": Enter neither saved nor told anything";
        EXPECT_EQ(Nombre(g, l1, c), QString::fromLatin1(essai.frappe).toDouble()) << comment << ": the cell shows " << Texte(g, l1, c).toStdString();
        EXPECT_EQ(g->currentRow(), l2) << comment << ": Enter goes down to the next row";
        // Whatever waited for the click is over by then.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_EQ(g->currentRow(), l2) << comment;
        EXPECT_EQ(Nombre(g, l1, c), QString::fromLatin1(essai.frappe).toDouble()) << comment;
        if (QLineEdit* e = EditeurOuvert(g)) QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(G.Enregistrer(), G.StockeesApres(QString::fromLatin1(essai.frappe))) << comment << ": what the save stores";
    }
}

void EssayerRefusDevance(const TGrilleChiffree& G)
{
    SCOPED_TRACE(G.Nom + ", a refused value typed on past its box");
    ASSERT_TRUE(G.StockeesApres);
    ASSERT_FALSE(G.Refusee.isEmpty());
    QTableWidget* g = G.Grille;
    QWindow* fenetre = g->window()->windowHandle();
    ASSERT_TRUE(fenetre);
    const int c = G.Colonne, l1 = G.Ligne, l2 = G.Ligne + 1;
    // The first cell typed and left with Enter: the next row's editor opens.
    ASSERT_TRUE(TaperPuisQuitter(G, l1, Qt::Key_Return));
    QPointer<QLineEdit> e2 = EditeurAttendu(g);
    ASSERT_TRUE(e2) << "Enter opens the next row's editor";
    ASSERT_EQ(g->currentRow(), l2);
    const QString avant = e2->text();
    ASSERT_EQ(avant, Texte(g, l2, c));
    // A click on the cell to type into it.
    Cliquer(g->viewport(), PointsDeCellule(g, l2, c)[1]);
    ASSERT_EQ(EditeurOuvert(g), e2.data());
    EXPECT_EQ(e2->selectedText(), avant) << "a click inside the editor that Enter opened: the whole value selected";

    // The refused value typed, 40 ms a key on the window system's clock, then a digit and Enter
    // typed on before the box could be seen. They reach the box once it is up; a key typed a
    // minute later closes it.
    const quint64 t0 = 5'000'000;
    QList<QPair<Qt::Key, QString>> touches;
    for (const QChar ch : G.Refusee) touches.append({Qt::Key(ch.toUpper().unicode()), QString(ch)});
    touches.append({Qt::Key_1, QStringLiteral("1")});
    touches.append({Qt::Key_Return, QStringLiteral("\r")});
    const auto [lues, ouverteApresFrappes] = FrapperSousBoite(fenetre, touches, t0, "the refused value typed key by key");
    EXPECT_EQ(lues, QStringList{G.Message}) << "the refusal told once, in a real box";
    EXPECT_TRUE(ouverteApresFrappes) << "the keys typed before the box was seen closed it";
    ASSERT_TRUE(e2) << "the cell's editor was deleted under the box";
    EXPECT_EQ(EditeurOuvert(g), e2.data());
    EXPECT_EQ(e2->text(), avant) << "the cell shows again what it showed";
    EXPECT_EQ(e2->selectedText(), avant);
    EXPECT_EQ(Texte(g, l2, c), avant);
    EXPECT_EQ(g->currentRow(), l2) << "the row does not move";
    QTest::keyClick(e2, Qt::Key_Escape);
    EXPECT_EQ(G.Enregistrer(), G.StockeesApres(G.Frappe)) << "the save stores nothing of the value refused";
}

void EssayerFrappesRefusees(const TGrilleChiffree& G)
{
    SCOPED_TRACE(G.Nom + ", keys the cells cannot take");
    ASSERT_TRUE(G.StockeesApres);
    ASSERT_FALSE(G.FrappesRefusees.isEmpty());
    QTableWidget* g = G.Grille;
    QWindow* fenetre = g->window()->windowHandle();
    ASSERT_TRUE(fenetre);
    const int c = G.Colonne, l1 = G.Ligne, l2 = G.Ligne + 1;
    quint64 t0 = 7'000'000;
    for (const TGrilleChiffree::TFrappeRefusee& cas : G.FrappesRefusees) {
        const std::string comment = "\"" + cas.Frappe.toStdString() + "\" typed key by key";
        t0 += 1'000'000;
        // The first cell typed and left with Enter; the next row's cell clicked to type into it.
        ASSERT_TRUE(TaperPuisQuitter(G, l1, Qt::Key_Return)) << comment;
        QPointer<QLineEdit> e2 = EditeurAttendu(g);
        ASSERT_TRUE(e2) << comment << ": Enter opens the next row's editor";
        ASSERT_EQ(g->currentRow(), l2) << comment;
        const QString avant = e2->text();
        Cliquer(g->viewport(), PointsDeCellule(g, l2, c)[1]);
        ASSERT_EQ(EditeurOuvert(g), e2.data()) << comment;
        ASSERT_EQ(e2->selectedText(), avant) << comment;

        // The text, then Enter, 40 ms a key on the window system's clock. Once the box is up, the
        // keys not typed yet reach it, typed on before it could be seen; a key typed a minute
        // later closes it.
        QList<QPair<Qt::Key, QString>> touches;
        for (const QChar ch : cas.Frappe) touches.append({Qt::Key(ch.toUpper().unicode()), QString(ch)});
        touches.append({Qt::Key_Return, QStringLiteral("\r")});
        const auto [lues, ouverteApresFrappes] = FrapperSousBoite(fenetre, touches, t0, comment);
        // A box shows the ends of lines of a message as new lines.
        const QString montre =
            QString(cas.Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(lues, QStringList{montre}) << comment << ": the refusal told once, in a real box";
        EXPECT_TRUE(ouverteApresFrappes) << comment << ": the keys typed before the box was seen closed it";
        ASSERT_TRUE(e2) << comment << ": the cell's editor was deleted under the box (the cell shows "
                        << Texte(g, l2, c).toStdString() << ")";
        ASSERT_EQ(EditeurOuvert(g), e2.data()) << comment << ": the cell's editor closed (the cell shows "
                                                << Texte(g, l2, c).toStdString() << ")";
        EXPECT_EQ(e2->text(), avant) << comment << ": the cell shows again what it showed";
        EXPECT_EQ(e2->selectedText(), avant) << comment;
        EXPECT_EQ(Texte(g, l2, c), avant) << comment;
        EXPECT_EQ(g->currentRow(), l2) << comment << ": the row does not move";
        QTest::keyClick(e2, Qt::Key_Escape);
        EXPECT_EQ(G.Enregistrer(), G.StockeesApres(G.Frappe)) << comment << ": the save stores nothing of the text";
    }
}

void EssayerEntreeSurCelluleFermee(const TGrilleChiffree& G)
{
    SCOPED_TRACE(G.Nom + ", Enter on a cell whose editor is closed");
    QTableWidget* g = G.Grille;
    QWidget* forme = g->window();
    QWindow* fenetre = forme->windowHandle();
    ASSERT_TRUE(fenetre);
    const int c = G.Colonne, l1 = G.Ligne, l2 = G.Ligne + 1;
    const QStringList stockees = G.Lire ? G.Lire() : QStringList();
    const auto rienEnregistre = [&](const std::string& comment) {
        EXPECT_EQ(DialogTest::Texts(), QStringList{}) << comment << ": no save ran, nothing was told";
        EXPECT_EQ(DialogTest::FormsShown(), QStringList{}) << comment;
        EXPECT_TRUE(forme->isVisible()) << comment << ": the form stays open";
        if (G.Lire) EXPECT_EQ(G.Lire(), stockees) << comment << ": nothing stored";
    };

    // Typed after a click on the cell chosen, abandoned with Escape, then Enter to move on.
    {
        const std::string comment = "typed after a click, Escape, then Enter";
        MontrerActive(forme);
        // Chosen once more when choosing it opened its editor.
        ASSERT_TRUE(Choisir(g, l1, c) || Choisir(g, l1, c)) << comment;
        const QString v1 = Texte(g, l1, c);
        DialogTest::Reset();
        QCoreApplication::processEvents();
        Cliquer(g->viewport(), PointsDeCellule(g, l1, c)[1]);
        ASSERT_TRUE(EditeurAttendu(g)) << comment << ": a click on the cell chosen opens its editor";
        for (const QChar ch : G.Frappe) QTest::keyClick(fenetre, ch.toLatin1());
        EXPECT_EQ(Texte(g, l1, c), G.Frappe) << comment;
        QTest::keyClick(fenetre, Qt::Key_Escape);
        EXPECT_EQ(EditeurOuvert(g), nullptr) << comment << ": Escape closes the editor";
        EXPECT_EQ(Texte(g, l1, c), v1) << comment << ": Escape gives the cell back what it showed";
        EXPECT_EQ(QApplication::focusWidget(), g) << comment << ": the keyboard on the grid";
        QTest::keyClick(fenetre, Qt::Key_Return);
        rienEnregistre(comment);
        EXPECT_EQ(g->currentRow(), l2) << comment << ": Enter goes down to the next row";
        EXPECT_EQ(g->currentColumn(), c) << comment;
        EXPECT_EQ(Texte(g, l1, c), v1) << comment;
        if (QLineEdit* e = EditeurOuvert(g)) QTest::keyClick(e, Qt::Key_Escape);
    }
    // Typed and left with Tab, then Enter.
    {
        const std::string comment = "typed, left with Tab, then Enter";
        DialogTest::Reset();
        ASSERT_TRUE(TaperPuisQuitter(G, l1, Qt::Key_Tab)) << comment;
        QTest::keyClick(fenetre, Qt::Key_Return);
        rienEnregistre(comment);
        double frappe = 0;
        ASSERT_TRUE(LireNombreSaisi(G.Frappe, frappe));
        EXPECT_EQ(Nombre(g, l1, c), frappe) << comment << ": the cell shows " << Texte(g, l1, c).toStdString();
        if (QLineEdit* e = EditeurOuvert(g)) QTest::keyClick(e, Qt::Key_Escape);
    }
    // Enter on the last row's cell, its editor closed: no row to go to.
    {
        const std::string comment = "Enter on the last row";
        const int derniere = g->rowCount() - 1;
        DialogTest::Reset();
        ASSERT_TRUE(Choisir(g, derniere, c) || Choisir(g, derniere, c)) << comment;
        QTest::keyClick(fenetre, Qt::Key_Return);
        rienEnregistre(comment);
        EXPECT_EQ(g->currentRow(), derniere) << comment << ": the row does not move";
        if (QLineEdit* e = EditeurOuvert(g)) QTest::keyClick(e, Qt::Key_Escape);
    }
    // The save, from its button, stores the value left with Tab.
    EXPECT_EQ(G.Enregistrer(), G.Tapees) << "the save from its button";
}

void EssayerFlecheSansCellule(const TGrilleChiffree& G)
{
    SCOPED_TRACE(G.Nom + ", left by an arrow with no cell to go to");
    ASSERT_TRUE(G.StockeesApres);
    QTableWidget* g = G.Grille;
    QWindow* fenetre = g->window()->windowHandle();
    ASSERT_TRUE(fenetre);
    const int c = G.Colonne;
    const bool haut = G.Ligne == 0;
    const int l = haut ? 0 : g->rowCount() - 1;
    ASSERT_TRUE(TaperPuisQuitter(G, l, haut ? Qt::Key_Up : Qt::Key_Down));
    EXPECT_EQ(EditeurOuvert(g), nullptr) << "the arrow closes the editor";
    EXPECT_EQ(g->currentRow(), l) << "the row does not move";
    EXPECT_EQ(Nombre(g, l, c), G.Frappe.toDouble()) << "the cell shows " << Texte(g, l, c).toStdString();
    // The cell clicked to type into it, the value typed as soon as its editor shows, then Enter.
    QCoreApplication::processEvents();
    Cliquer(g->viewport(), PointsDeCellule(g, l, c)[1]);
    QLineEdit* e = EditeurAttendu(g);
    ASSERT_TRUE(e) << "a click on the cell chosen opens its editor";
    EXPECT_EQ(e->selectedText(), e->text()) << "the whole value selected";
    const QString t = G.ApresClic.Frappe;
    for (const QChar ch : t) QTest::keyClick(fenetre, ch.toLatin1());
    QTest::keyClick(fenetre, Qt::Key_Return);
    EXPECT_EQ(Nombre(g, l, c), t.toDouble()) << "the cell shows " << Texte(g, l, c).toStdString();
    if ((e = EditeurOuvert(g))) QTest::keyClick(e, Qt::Key_Escape);
    if (haut) EXPECT_EQ(G.Enregistrer(), G.StockeesApres(t)) << "what the save stores";
}

void EssayerClicLentDansEditeurOuvert(const TGrilleChiffree& G)
{
    SCOPED_TRACE(G.Nom + ", a slow double click inside the editor Enter opened");
    QTableWidget* g = G.Grille;
    QWindow* fenetre = g->window()->windowHandle();
    ASSERT_TRUE(fenetre);
    const int c = G.Colonne, l1 = G.Ligne, l2 = G.Ligne + 1;
    const int intervalle = QApplication::doubleClickInterval();
    const QPoint decimales = PointsDeCellule(g, l2, c)[1];
    // Twice: the second click then a third one long after it; the second click then the value typed.
    for (const bool taper : {false, true}) {
        ASSERT_TRUE(TaperPuisQuitter(G, l1, Qt::Key_Return));
        QPointer<QLineEdit> e2 = EditeurAttendu(g);
        ASSERT_TRUE(e2) << "Enter opens the next row's editor";
        ASSERT_EQ(g->currentRow(), l2);
        const QString avant = e2->text();
        Cliquer(g->viewport(), decimales);
        CliquerApres(g->viewport(), decimales, intervalle * 3 / 2);
        ASSERT_EQ(EditeurOuvert(g), e2.data());
        EXPECT_EQ(e2->selectedText(), avant) << "the second click, " << intervalle * 3 / 2 << " ms after the first: the whole value";
        if (taper) {
            const QString t = G.ApresClic.Frappe;
            for (const QChar ch : t) QTest::keyClick(fenetre, ch.toLatin1());
            EXPECT_EQ(Nombre(g, l2, c), t.toDouble()) << "what is typed replaces the value: " << Texte(g, l2, c).toStdString();
            QTest::keyClick(fenetre, Qt::Key_Return);
            EXPECT_EQ(Nombre(g, l2, c), t.toDouble()) << Texte(g, l2, c).toStdString();
        } else {
            CliquerApres(g->viewport(), PointsDeCellule(g, l2, c)[0], 2 * intervalle + 1);
            EXPECT_EQ(EditeurOuvert(g), e2.data());
            EXPECT_FALSE(e2->hasSelectedText()) << "a click long after places the caret";
            EXPECT_EQ(e2->cursorPosition(), 0);
        }
        if (QLineEdit* o = EditeurOuvert(g)) QTest::keyClick(o, Qt::Key_Escape);
    }
}

void EssayerOuvertures(const TGrilleChiffree& G)
{
    SCOPED_TRACE(G.Nom);
    QTableWidget* g = G.Grille;
    QWidget* vue = g->viewport();
    const int c = G.Colonne, l1 = G.Ligne, l2 = G.Ligne + 1;
    const QString v1 = Texte(g, l1, c), v2 = Texte(g, l2, c);
    ASSERT_FALSE(v1.isEmpty());
    ASSERT_FALSE(v2.isEmpty());

    // The editor that opened on row, showing the cell's whole value selected.
    const auto ouvert = [&](int row, const QString& valeur, const std::string& comment) -> QLineEdit* {
        QLineEdit* e = EditeurAttendu(g);
        EXPECT_TRUE(e) << comment << ": an editor opened";
        if (!e) return nullptr;
        EXPECT_EQ(g->currentRow(), row) << comment;
        EXPECT_EQ(e->text(), valeur) << comment;
        EXPECT_EQ(e->selectedText(), valeur) << comment << ": the whole value selected";
        return e;
    };
    // Escape in the editor of row: it closes, the cell showing again what it showed when it opened.
    const auto echap = [&](QLineEdit* e, int row, const QString& valeur, const std::string& comment) {
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(EditeurOuvert(g), nullptr) << comment << ": Escape closes the editor";
        EXPECT_EQ(Texte(g, row, c), valeur) << comment << ": Escape gives the cell back what it showed";
        EXPECT_TRUE(g->window()->isVisible()) << comment << ": Escape closes the editor, not the form";
    };
    // Frappe typed over the value, then abandoned.
    const auto taperPuisEchap = [&](QLineEdit* e, int row, const QString& valeur, const std::string& comment) {
        QTest::keyClicks(e, G.Frappe);
        EXPECT_EQ(e->text(), G.Frappe) << comment << ": what is typed replaces the whole value";
        EXPECT_EQ(Texte(g, row, c), G.Frappe) << comment << ": each key typed reaches the cell";
        echap(e, row, valeur, comment);
    };
    // The keyboard's keys go where its focus is: the grid, once an editor closed.
    const auto clavier = [&](const std::string& comment) -> QWidget* {
        QWidget* w = QApplication::focusWidget();
        EXPECT_EQ(w, g) << comment << ": the keyboard's focus on the grid";
        return w;
    };

    // A double click on the first cell, the next one chosen. The first editor that does not open
    // ends the trial.
    for (int k = 0; k < 3; ++k) {
        const std::string comment = std::string("double click ") + Endroits[k] + ", the cell not chosen";
        g->setCurrentCell(l2, c);
        DoubleCliquer(vue, PointsDeCellule(g, l1, c)[k]);
        QLineEdit* e = ouvert(l1, v1, comment);
        if (!e) return;
        taperPuisEchap(e, l1, v1, comment);
    }
    // A double click on the cell chosen, its editor closed (by Escape).
    for (int k = 0; k < 3; ++k) {
        const std::string comment = std::string("double click ") + Endroits[k] + ", the cell chosen, its editor closed";
        ASSERT_EQ(EditeurOuvert(g), nullptr);
        DoubleCliquer(vue, PointsDeCellule(g, l1, c)[k]);
        QLineEdit* e = ouvert(l1, v1, comment);
        if (!e) return;
        taperPuisEchap(e, l1, v1, comment);
    }
    // A click on the first cell, chosen, its editor closed. The events its closing left are seen to
    // first, as they are by the time a user clicks: the view takes a press that comes before them
    // for the one that closed the editor, and opens nothing.
    const auto cliquerChoisie = [&](int k) {
        QCoreApplication::processEvents();
        Cliquer(vue, PointsDeCellule(g, l1, c)[k]);
    };
    const int intervalle = QApplication::doubleClickInterval();
    // A click on the cell chosen, its editor closed: the view opens the editor a double-click
    // interval later (the click might have been the first of a double click).
    for (int k = 0; k < 3; ++k) {
        const std::string comment = std::string("click ") + Endroits[k] + " on the cell chosen";
        ASSERT_EQ(EditeurOuvert(g), nullptr);
        ASSERT_EQ(g->currentRow(), l1);
        cliquerChoisie(k);
        QLineEdit* e = ouvert(l1, v1, comment);
        if (!e) return;
        taperPuisEchap(e, l1, v1, comment);
    }
    // The same click, then a second one that lands in the editor once it opened, past the interval
    // of a double click: a double click slow enough for the editor to open between its clicks.
    for (int k = 0; k < 3; ++k) {
        const std::string comment = std::string("slow double click ") + Endroits[k] + " on the cell chosen";
        ASSERT_EQ(EditeurOuvert(g), nullptr);
        cliquerChoisie(k);
        QLineEdit* e = ouvert(l1, v1, comment + ", its first click");
        if (!e) return;
        CliquerApres(vue, PointsDeCellule(g, l1, c)[k], intervalle + 1);
        EXPECT_EQ(EditeurOuvert(g), e) << comment;
        EXPECT_EQ(e->selectedText(), v1) << comment << ": the whole value still selected";
        taperPuisEchap(e, l1, v1, comment);
    }
    // An editor a click opened, clicked again long after that click (the cell clicked, a pause, the
    // cell clicked again): still the whole value; a further click puts the caret where it lands.
    {
        const std::string comment = "a click inside the editor a click opened, long after it";
        ASSERT_EQ(EditeurOuvert(g), nullptr);
        cliquerChoisie(2);
        QLineEdit* e = ouvert(l1, v1, comment);
        if (!e) return;
        CliquerApres(vue, PointsDeCellule(g, l1, c)[2], 10 * intervalle);
        EXPECT_EQ(EditeurOuvert(g), e) << comment;
        EXPECT_EQ(e->selectedText(), v1) << comment << ": the whole value still selected";
        CliquerApres(vue, PointsDeCellule(g, l1, c)[0], 2 * intervalle + 1);
        EXPECT_EQ(EditeurOuvert(g), e) << comment;
        EXPECT_FALSE(e->hasSelectedText()) << comment << ", clicked once more";
        EXPECT_EQ(e->cursorPosition(), 0) << comment << ", clicked once more: the caret at its left edge";
        echap(e, l1, v1, comment);
    }
    // F2, then a double click inside the editor it opened.
    QWidget* w = clavier("F2");
    if (!w) return;
    QTest::keyClick(w, Qt::Key_F2);
    QLineEdit* e = ouvert(l1, v1, "F2");
    if (!e) return;
    for (int k = 0; k < 3; ++k) {
        DoubleCliquer(vue, PointsDeCellule(g, l1, c)[k]);
        EXPECT_EQ(EditeurOuvert(g), e) << "double click " << Endroits[k] << " inside the open editor";
        EXPECT_EQ(e->selectedText(), v1) << "double click " << Endroits[k] << " inside the open editor: the whole value";
    }
    taperPuisEchap(e, l1, v1, "F2");
    // A key typed on the cell chosen opens its editor and replaces the value.
    for (const QChar ch : G.Frappe) {
        if (!(w = QApplication::focusWidget())) return ADD_FAILURE() << "keys typed on the cell chosen: no focus";
        QTest::keyClick(w, ch.toLatin1());
    }
    EXPECT_EQ(Texte(g, l1, c), G.Frappe) << "keys typed on the cell chosen";
    if (!(e = EditeurOuvert(g))) return ADD_FAILURE() << "keys typed on the cell chosen: no editor opened";
    echap(e, l1, v1, "keys typed on the cell chosen");
    // Moving in from the row above.
    if (!(w = clavier("moving in from the row above"))) return;
    QTest::keyClick(w, Qt::Key_F2);
    if (!(e = ouvert(l1, v1, "F2, to move in from there"))) return;
    QTest::keyClick(e, G.Descente);
    EXPECT_EQ(Texte(g, l1, c), v1);
    if (!(e = ouvert(l2, v2, "moving in from the row above"))) return;
    taperPuisEchap(e, l2, v2, "moving in from the row above");
    // A single click inside the open editor places the caret.
    if (!(w = clavier("F2 on the next row"))) return;
    QTest::keyClick(w, Qt::Key_F2);
    if (!(e = ouvert(l2, v2, "F2 on the next row"))) return;
    Cliquer(vue, PointsDeCellule(g, l2, c)[0]);
    EXPECT_EQ(EditeurOuvert(g), e);
    EXPECT_FALSE(e->hasSelectedText()) << "a click inside the open editor";
    EXPECT_EQ(e->cursorPosition(), 0) << "a click at the left edge of the open editor";
    echap(e, l2, v2, "a click inside the open editor");
    // Nothing of what was typed then abandoned is stored.
    EXPECT_EQ(G.Enregistrer(), G.Stockees) << "a save after Escape";

    // Typed over the whole value after a double click over the decimals, and left: stored.
    g->setCurrentCell(l2, c);
    const QString avant = Texte(g, l1, c);
    DoubleCliquer(vue, PointsDeCellule(g, l1, c)[1]);
    if (!(e = ouvert(l1, avant, "double click over the decimals, then typed and left"))) return;
    QTest::keyClicks(e, G.Frappe);
    QTest::keyClick(e, G.Descente);
    if ((e = EditeurOuvert(g))) QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(G.Enregistrer(), G.Tapees) << "a save after a value typed and left";

    // Typed over the whole value after a click on the cell chosen, then after a slow double click
    // over its decimals, each left with Enter and saved: stored as typed, nothing of it appended.
    const struct {
        const char* nom;
        const TGrilleChiffree::TReprise& reprise;
        bool lent;
    } reprises[] = {{"a click on the cell chosen", G.ApresClic, false}, {"a slow double click", G.ApresClicLent, true}};
    for (const auto& r : reprises) {
        const std::string comment = std::string(r.nom) + ", then typed, Enter, saved";
        // The first cell chosen, its editor closed, the keyboard on the grid.
        g->setCurrentCell(l1, c);
        if ((e = EditeurOuvert(g))) QTest::keyClick(e, Qt::Key_Escape);
        ASSERT_EQ(EditeurOuvert(g), nullptr) << comment;
        ASSERT_EQ(g->currentRow(), l1) << comment;
        const QString valeur = Texte(g, l1, c);
        cliquerChoisie(1);
        if (!(e = ouvert(l1, valeur, comment))) return;
        if (r.lent) {
            CliquerApres(vue, PointsDeCellule(g, l1, c)[1], intervalle + 1);
            EXPECT_EQ(EditeurOuvert(g), e) << comment;
        }
        QTest::keyClicks(e, r.reprise.Frappe);
        EXPECT_EQ(e->text(), r.reprise.Frappe) << comment << ": what is typed replaces the whole value";
        QTest::keyClick(e, Qt::Key_Return);
        // Enter may go down to the next row's cell and open it.
        if ((e = EditeurOuvert(g))) QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(G.Enregistrer(), r.reprise.Stockees) << comment;
    }
}

void EssayerToutesLesOuvertures(const TGrilleChiffree& G)
{
    EssayerOuvertures(G);
    EssayerFrappesApresClic(G);
    EssayerRefusDevance(G);
    EssayerFlecheSansCellule(G);
    EssayerClicLentDansEditeurOuvert(G);
}
