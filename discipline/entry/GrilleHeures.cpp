#include "GrilleHeures.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// The editor of a quantity cell: digits, Backspace and Enter; an empty editor left by an arrow key
// or Enter writes "0".
class TDelegateHeures : public QStyledItemDelegate {
public:
    explicit TDelegateHeures(QObject* parent) : QStyledItemDelegate(parent) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        e->installEventFilter(const_cast<TDelegateHeures*>(this));
        return e;
    }
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(ev);
            auto* e = qobject_cast<QLineEdit*>(o);
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                if (e && e->text().isEmpty()) e->setText(QStringLiteral("0"));
                break;
            default:
                if (e && !k->text().isEmpty() && k->text().at(0).isPrint() && !TGrilleHeures::ToucheAcceptee(k->text().at(0))) {
                    QApplication::beep();
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }
};

QTableWidgetItem* Fixe(const QString& texte)
{
    auto* i = new QTableWidgetItem(texte);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

QTableWidgetItem* Quantite(const QString& texte)
{
    auto* i = new QTableWidgetItem(texte);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return i;
}

} // namespace

TGrilleHeures::TGrilleHeures(QTableWidget* grille, const QStringList& titres, const QList<int>& largeurs, const QColor& couleurTitres)
    : QObject(grille), grille_(grille)
{
    grille_->setColumnCount(4);
    grille_->setHorizontalHeaderLabels(titres);
    for (int c = 0; c < largeurs.size() && c < 4; ++c) grille_->setColumnWidth(c, largeurs[c]);
    grille_->verticalHeader()->hide();
    grille_->verticalHeader()->setDefaultSectionSize(23);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->setAlternatingRowColors(true);
    grille_->setItemDelegate(new TDelegateHeures(this));
    grille_->setStyleSheet(QStringLiteral("QTableWidget { background: #FFFFFF; alternate-background-color: #D7E4F2; color: black; }"
                                          "QTableWidget::item:selected { background: #FFE0FF; color: #0000FF; }"
                                          "QHeaderView::section { background: %1; color: black; }")
                               .arg(couleurTitres.name()));
    grille_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grille_->installEventFilter(this);
    connect(grille_, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int prevCol) {
        if (chargement_) return;
        CelluleQuittee(prevRow, prevCol);
        CelluleSelectionnee(row, col);
    });
    // An editor closed on an empty text while its cell is no longer the current one.
    connect(grille_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (chargement_ || !i || !EstColonneHeures(i->column())) return;
        if (i->text().isEmpty() && (i->row() != grille_->currentRow() || i->column() != grille_->currentColumn()))
            i->setText(QStringLiteral("0"));
    });
}

void TGrilleHeures::Vider()
{
    chargement_ = true;
    grille_->setRowCount(0);
    chargement_ = false;
    Nlig = Ncol = -1;
}

void TGrilleHeures::Remplir(const QVector<TLigneHeures>& lignes)
{
    Vider();
    chargement_ = true;
    grille_->setRowCount(int(lignes.size()));
    for (int r = 0; r < lignes.size(); ++r) {
        grille_->setItem(r, 0, Fixe(lignes[r].Matricule));
        grille_->setItem(r, 1, Fixe(lignes[r].Nom));
        grille_->setItem(r, 2, Quantite(lignes[r].Heures1));
        grille_->setItem(r, 3, Quantite(lignes[r].Heures2));
    }
    chargement_ = false;
    if (!lignes.isEmpty()) SelectionnerCellule(0, 2);
}

QVector<TLigneHeures> TGrilleHeures::Lignes() const
{
    QVector<TLigneHeures> r;
    auto texte = [this](int row, int col) {
        const QTableWidgetItem* i = grille_->item(row, col);
        return i ? i->text() : QString();
    };
    for (int row = 0; row < grille_->rowCount(); ++row) r.push_back({texte(row, 0), texte(row, 1), texte(row, 2), texte(row, 3)});
    return r;
}

int TGrilleHeures::NombreLignes() const
{
    return grille_->rowCount();
}

void TGrilleHeures::SelectionnerCellule(int row, int col)
{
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

bool TGrilleHeures::ToucheAcceptee(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void TGrilleHeures::CelluleQuittee(int row, int col)
{
    if (row < 0 || !EstColonneHeures(col)) return;
    if (QTableWidgetItem* i = grille_->item(row, col); i && i->text().isEmpty()) i->setText(QStringLiteral("0"));
}

void TGrilleHeures::CelluleSelectionnee(int row, int col)
{
    // Selecting a quantity cell switches the editing on; any other cell switches it off.
    if (row >= 0 && EstColonneHeures(col)) {
        grille_->setEditTriggers(QAbstractItemView::AllEditTriggers);
        Nlig = row;
        Ncol = col;
    } else {
        grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

bool TGrilleHeures::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grille_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            CelluleQuittee(Nlig, Ncol);
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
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
    return QStringLiteral("%1, %2 : %3 pour %4 élève(s).")
        .arg(objet, Enregistres, parts.join(QStringLiteral(", ")), QString::number(Bilan.Eleves));
}
