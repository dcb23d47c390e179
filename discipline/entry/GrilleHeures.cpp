/*
 * Fills a four-column table with one row per student and reads it back, keeping beside the text of
 * each quantity cell the number that was read for it. Remplir builds the rows, the user edits
 * through the number delegate, and Lignes returns the shown texts together with the read numbers.
 * After a save, Enregistree brings the read numbers up to what is shown; Reprendre instead
 * overwrites chosen students with fresh lines. The table's selection signal switches editing on
 * and off, and chargement_ mutes it while rows are rebuilt.
 */
#include "GrilleHeures.h"

#include "GrilleNombre.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// Without ItemIsEditable the cell refuses an editor whatever edit triggers the table has at that
// moment.
QTableWidgetItem* Fixe(const QString& texte)
{
    auto* i = new QTableWidgetItem(texte);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

// What the grid read for a quantity cell, beside its text.
constexpr int RoleLue = Qt::UserRole + 1;

// Typing changes the text alone; the number under RoleLue stays until Enregistree updates it or
// the cell is replaced. That is how a change can be told from what was read.
QTableWidgetItem* Quantite(const QString& texte, int lue)
{
    auto* i = new QTableWidgetItem(texte);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    i->setData(RoleLue, lue);
    return i;
}

} // namespace

// The table is the QObject parent, so this object is destroyed with it and must not outlive it.
TGrilleHeures::TGrilleHeures(QTableWidget* grille, const QStringList& titres, const QList<int>& largeurs, const QColor& couleurTitres)
    : QObject(grille), grille_(grille)
{
    grille_->setColumnCount(4);
    grille_->setHorizontalHeaderLabels(titres);
    // Widths beyond the fourth are ignored, and a shorter list leaves the remaining columns at
    // their default width.
    for (int c = 0; c < largeurs.size() && c < 4; ++c) grille_->setColumnWidth(c, largeurs[c]);
    grille_->verticalHeader()->hide();
    grille_->verticalHeader()->setDefaultSectionSize(23);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->setAlternatingRowColors(true);
    // Whole hours, 0 to HeuresMax: the shared editor of number cells refuses anything else and
    // gives the cell back what it showed.
    TRegleNombre regle;
    regle.Bas = 0;
    regle.Haut = HeuresMax;
    regle.Decimales = 0;
    // setItemDelegate does not take ownership, hence the table as parent. The function turns the
    // accepted number back into cell text without decimals: 12.0 gives "12".
    grille_->setItemDelegate(new TDelegueNombre(grille_, regle, [](double v) { return QString::number(qRound64(v)); }));
    grille_->setStyleSheet(QStringLiteral("QTableWidget { background: #FFFFFF; alternate-background-color: #D7E4F2; color: black; }"
                                          "QTableWidget::item:selected { background: #FFE0FF; color: #0000FF; }"
                                          "QHeaderView::section { background: %1; color: black; }")
                               .arg(couleurTitres.name()));
    grille_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(grille_, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (!chargement_) CelluleSelectionnee(row, col);
    });
}

void TGrilleHeures::Vider()
{
    // Removing the rows can move the current cell and emit currentCellChanged; the flag keeps that
    // from reaching CelluleSelectionnee.
    chargement_ = true;
    grille_->setRowCount(0);
    chargement_ = false;
    Nlig = Ncol = -1;
}

void TGrilleHeures::Remplir(const QVector<TLigneHeures>& lignes)
{
    Vider();
    // Raised again because Vider has just lowered it.
    chargement_ = true;
    grille_->setRowCount(int(lignes.size()));
    for (int r = 0; r < lignes.size(); ++r) {
        grille_->setItem(r, 0, Fixe(lignes[r].Matricule));
        grille_->setItem(r, 1, Fixe(lignes[r].Nom));
        grille_->setItem(r, 2, Quantite(lignes[r].Heures1, lignes[r].Lues1));
        grille_->setItem(r, 3, Quantite(lignes[r].Heures2, lignes[r].Lues2));
    }
    chargement_ = false;
    // Done once the flag is down, so that the selection sets Nlig to 0 and Ncol to 2 and opens the
    // cell to editing. With no lines both stay at -1.
    if (!lignes.isEmpty()) SelectionnerCellule(0, 2);
}

// Quantities come back as text, not converted. A cell without an item gives an empty text and a
// read number of 0.
QVector<TLigneHeures> TGrilleHeures::Lignes() const
{
    QVector<TLigneHeures> r;
    auto texte = [this](int row, int col) {
        const QTableWidgetItem* i = grille_->item(row, col);
        return i ? i->text() : QString();
    };
    auto lue = [this](int row, int col) {
        const QTableWidgetItem* i = grille_->item(row, col);
        return i ? i->data(RoleLue).toInt() : 0;
    };
    // The values go in by position, both texts before both read numbers, so this order must follow
    // the fields of TLigneHeures.
    for (int row = 0; row < grille_->rowCount(); ++row)
        r.push_back({texte(row, 0), texte(row, 1), texte(row, 2), texte(row, 3), lue(row, 2), lue(row, 3)});
    return r;
}

// A cell read as 3 and now showing 5 gets 5 as its read number, so the next Lignes reports it as
// unchanged. A text that is not a whole number, an empty one included, keeps its former read
// number.
void TGrilleHeures::Enregistree()
{
    for (int row = 0; row < grille_->rowCount(); ++row)
        for (int col : {2, 3})
            if (QTableWidgetItem* i = grille_->item(row, col)) {
                bool ok = false;
                const int v = i->text().trimmed().toInt(&ok);
                if (ok) i->setData(RoleLue, v);
            }
}

// Rows are matched by matricule, not by position. Both quantity cells are replaced, so hours typed
// there are lost, while the rows of other students keep theirs.
void TGrilleHeures::Reprendre(const QVector<TLigneHeures>& lignes)
{
    for (const TLigneHeures& l : lignes)
        for (int row = 0; row < grille_->rowCount(); ++row) {
            const QTableWidgetItem* m = grille_->item(row, 0);
            if (!m || m->text() != l.Matricule) continue;
            grille_->setItem(row, 2, Quantite(l.Heures1, l.Lues1));
            grille_->setItem(row, 3, Quantite(l.Heures2, l.Lues2));
        }
}

int TGrilleHeures::NombreLignes() const
{
    return grille_->rowCount();
}

void TGrilleHeures::SelectionnerCellule(int row, int col)
{
    // Qt emits no currentCellChanged for a cell that is already current, so the handler is called
    // directly.
    if (row == grille_->currentRow() && col == grille_->currentColumn()) {
        CelluleSelectionnee(row, col);
        return;
    }
    grille_->setCurrentCell(row, col);
}

void TGrilleHeures::SaisirCellule(int row, int col, const QString& texte)
{
    if (QTableWidgetItem* i = grille_->item(row, col); i && EstColonneHeures(col)) i->setText(texte);
}

void TGrilleHeures::CelluleSelectionnee(int row, int col)
{
    // Selecting a quantity cell switches the editing on; any other cell switches it off.
    if (row >= 0 && EstColonneHeures(col)) {
        grille_->setEditTriggers(QAbstractItemView::AllEditTriggers);
        Nlig = row;
        Ncol = col;
    } else {
        // Nlig and Ncol are left alone here: they still name the last quantity cell after a move
        // to a name.
        grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

QString MessageGrilleEnregistree(const QString& Quoi, const QString& Enregistres, const QString& Classe, const QString& Sequence,
                                 const TBilanGrilleHeures& Bilan)
{
    const QString objet = Quoi + QStringLiteral(" de la classe ") + Classe + QStringLiteral(", séquence ") + Sequence;
    if (Bilan.Changements() == 0)
        return objet + QStringLiteral(" : aucun changement, la grille est celle déjà enregistrée.");
    QStringList parts;
    if (Bilan.Ajouts > 0) parts << QStringLiteral("%1 ajout(s)").arg(Bilan.Ajouts);
    if (Bilan.Modifications > 0) parts << QStringLiteral("%1 modification(s)").arg(Bilan.Modifications);
    if (Bilan.Suppressions > 0) parts << QStringLiteral("%1 suppression(s)").arg(Bilan.Suppressions);
    // With 2 additions, 1 removal and 3 students the end reads "2 ajout(s), 1 suppression(s) pour
    // 3 élève(s)"; zero counts are left out. Passing the four texts in one arg call keeps a "%1"
    // inside a class name from being replaced in its turn.
    return QStringLiteral("%1, %2 : %3 pour %4 élève(s).")
        .arg(objet, Enregistres, parts.join(QStringLiteral(", ")), QString::number(Bilan.Eleves));
}
