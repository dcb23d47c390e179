/*
 * Supplies the parts that list forms are assembled from: the query chain, the grid, its search and
 * sort controls, and the display of refusals and errors. Once the data set is open, AfficherLignes
 * copies its records into the grid in their order, and SuivreGrille moves the data set to the
 * record of the row that becomes current. Both rely on row n showing record n + 1, so grid and
 * data set must not be reordered or refilled separately.
 */
#include "GridList.h"

#include "ChoixDeLigne.h"

#include "Database.h"
#include "Exceptions.h"
#include "TalvenUtils.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {
QString Echapper(const QString& texte)
{
    QString p = texte;
    // The backslash goes first: done last, it would double the ones added for the wildcards, and
    // "50%" would become "50\\%", where the % is a wildcard again.
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p;
}
} // namespace

// The object names are the same on every call, so two chains under one owner cannot be told apart
// by name.
void CreerChaineGrille(QObject* owner, TSQLQuery*& query, TDataSetProvider*& provider, TClientDataSet*& data,
                       TSQLConnection* connection)
{
    query = new TSQLQuery(owner, connection);
    query->setObjectName(QStringLiteral("SQLQuery1"));
    provider = new TDataSetProvider(owner, query);
    provider->setObjectName(QStringLiteral("DataSetProvider1"));
    data = new TClientDataSet(owner);
    data->setObjectName(QStringLiteral("ClientDataSet1"));
    data->Provider = provider;
    data->ProviderName = provider->objectName();
}

TClientDataSet* CreerLectureGrille(QObject* owner, TDataSetProvider*& provider, TSQLConnection* connection)
{
    TSQLQuery* query = nullptr;
    TClientDataSet* data = nullptr;
    CreerChaineGrille(owner, query, provider, data, connection);
    return data;
}

// The titles fix the number and order of the columns; the champs given to AfficherLignes must
// follow the same order.
QTableWidget* CreerGrilleListe(QWidget* owner, const char* name, const QStringList& titres)
{
    auto* grid = new QTableWidget(0, int(titres.size()), owner);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(titres);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

namespace {

// Return (Enter) on a grid with a current row, and a double click on a row, run the choice of
// that row. The double click is taken as the window system reports it, whatever the grid made of
// the press before it (a first press that went elsewhere, or whose row the grid no longer holds,
// would have it taken for a single press).
class TRetourChoixLigne final : public QObject {
public:
    // The viewport is kept apart: the filter still sees the events of the grid's destruction,
    // when the grid is no longer a table to ask for it.
    TRetourChoixLigne(QTableWidget* grille, std::function<void()> choix)
        : QObject(grille), grille_(grille), viewport_(grille->viewport()), choix_(std::move(choix))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grille_ && event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && grille_->currentRow() >= 0) {
                choix_();
                return true;
            }
        } else if (watched == viewport_ && event->type() == QEvent::MouseButtonDblClick) {
            const auto* m = static_cast<QMouseEvent*>(event);
            const QModelIndex index = grille_->indexAt(m->position().toPoint());
            if (m->button() == Qt::LeftButton && index.isValid()) {
                // Made current before the choice runs, so that a data set tied by SuivreGrille
                // already stands on the record of the row clicked.
                grille_->setCurrentCell(index.row(), index.column());
                choix_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget* grille_;
    QObject* viewport_;
    std::function<void()> choix_;
};

} // namespace

void ChoixDeLigne(QTableWidget* grille, std::function<void()> Choix)
{
    // Key presses reach the grid and mouse events its viewport, hence one filter installed on
    // both; as a child of the grid it is destroyed with it.
    auto* filtre = new TRetourChoixLigne(grille, std::move(Choix));
    grille->installEventFilter(filtre);
    grille->viewport()->installEventFilter(filtre);
}

void BasculerTri(QString& Trich, QString& Trisens, const QString& FieldName, const QString& asc, const QString& desc)
{
    // The direction flips even when the column changes. Any value other than asc, an empty one
    // included, becomes asc.
    Trich = FieldName;
    Trisens = Trisens == asc ? desc : asc;
}

QString ClauseTri(const QString& column, const QString& Trisens, const QString& suite, const QString& asc,
                  const QString& desc)
{
    // A direction other than desc counts as asc. The suite is appended as it stands and brings its
    // own separator: "nom", "DESC" and ", id" give "ORDER BY nom DESC, id".
    return QStringLiteral("ORDER BY ") + column + QLatin1Char(' ') + (Trisens == desc ? desc : asc) + suite;
}

QPushButton* CreerBouton(QWidget* parent, const char* name, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    if (name) b->setObjectName(QLatin1String(name));
    return b;
}

QButtonGroup* CreerCriteres(QWidget* owner, QGroupBox*& groupe, const QString& titre, const QStringList& choix, int coche,
                            const char* name)
{
    groupe = new QGroupBox(titre, owner);
    if (name) groupe->setObjectName(QLatin1String(name));
    auto* items = new QButtonGroup(groupe);
    auto* rh = new QHBoxLayout(groupe);
    for (const QString& t : choix) {
        auto* b = new QRadioButton(t, groupe);
        // The size is read before the button is added, so the identifiers follow the choices: 0,
        // 1, 2.
        items->addButton(b, int(items->buttons().size()));
        rh->addWidget(b);
    }
    // An index without a button, such as -1, leaves every choice unchecked.
    if (QAbstractButton* b = items->button(coche)) b->setChecked(true);
    return items;
}

QGroupBox* CreerBoiteRecherche(QWidget* owner, QLineEdit*& champ, const char* name, const QString& titre)
{
    auto* boite = new QGroupBox(titre, owner);
    champ = new QLineEdit(boite);
    champ->setObjectName(QLatin1String(name));
    (new QHBoxLayout(boite))->addWidget(champ);
    return boite;
}

QHBoxLayout* RangeeBoutons(std::initializer_list<QPushButton*> gauche, QPushButton* droite)
{
    // Created without a parent: the caller has to place it in a layout or a widget, which then
    // owns it.
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : gauche) boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(droite);
    return boutons;
}

void CocherCritere(QButtonGroup* criteres, int index)
{
    // Checking by program emits toggled but not clicked, so only slots on the former run.
    if (QAbstractButton* b = criteres->button(index)) b->setChecked(true);
}

void ViderSansRecherche(QLineEdit* champ)
{
    champ->blockSignals(true);
    champ->clear();
    champ->blockSignals(false);
}

QString MotifContient(const QString& texte)
{
    // "a_b" gives "%a\_b%"; an empty text gives "%%", which matches any value that is not NULL.
    return QLatin1Char('%') + Echapper(texte) + QLatin1Char('%');
}

QString MotifDebut(const QString& texte)
{
    return Echapper(texte) + QLatin1Char('%');
}

void AfficherLignes(QTableWidget* grille, TDataSet* data, const QStringList& champs,
                   const std::function<QString(const QString&, const QVariant&)>& format)
{
    // Without this, the changes of current cell during the refill would reach SuivreGrille and
    // move the data set while the loop below walks through it.
    const QSignalBlocker bloque(grille);
    grille->clearContents();
    grille->setRowCount(data->RecordCount());
    int ligne = 0;
    for (data->First(); !data->Eof(); data->Next(), ++ligne)
        for (int c = 0; c < champs.size(); ++c) {
            const QVariant v = data->FieldByName(champs[c]).Value();
            grille->setItem(ligne, c, new QTableWidgetItem(format ? format(champs[c], v) : v.toString()));
        }
    // With the signals blocked SuivreGrille does not act, so the data set is put on its first
    // record here to match the first row.
    data->First();
    if (ligne > 0) grille->setCurrentCell(0, 0);
}

void SuivreGrille(QTableWidget* grille, TDataSet* data)
{
    // Rows count from 0 and records from 1: row 0 selects record 1. The row is -1 when no cell is
    // current. The data set is held by bare pointer and must outlive the grid's signals.
    QObject::connect(grille, &QTableWidget::currentCellChanged, grille, [data](int row) {
        if (row >= 0 && row < data->RecordCount()) data->SetRecNo(row + 1);
    });
}

bool Refuser(const QString& texte, TMsgDlgType type)
{
    // The result is constantly false, so a check can refuse and leave in one statement: return
    // Refuser(...).
    PlayFailureSound();
    MessageDlg(texte, type, mbOK);
    return false;
}

void Majuscules(QLineEdit* champ, bool frappeSeule)
{
    auto enMajuscules = [champ](const QString& texte) {
        const QString haut = texte.toUpper();
        // Ends the recursion: setText emits textChanged again, and the second pass finds the text
        // already in capitals.
        if (haut == texte) return;
        // setText sends the cursor to the end, which would disturb typing in the middle of the
        // text.
        const int curseur = champ->cursorPosition();
        champ->setText(haut);
        champ->setCursorPosition(curseur);
    };
    // textEdited is not emitted by setText, so a text set by the program then keeps its case.
    if (frappeSeule)
        QObject::connect(champ, &QLineEdit::textEdited, champ, enMajuscules);
    else
        QObject::connect(champ, &QLineEdit::textChanged, champ, enMajuscules);
}

bool SansErreur(const std::function<void()>& lecture)
{
    // On false, lecture stopped at the exception, and what it did before that stays done. Only
    // exceptions derived from std::exception are caught.
    try {
        lecture();
        return true;
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
}
