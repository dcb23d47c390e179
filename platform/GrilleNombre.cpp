#include "GrilleNombre.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

const char* const NomDernierClic = "duruzi_dernier_clic";

// What was last done on the cells of a grid: its left button released over them, a key pressed
// in the grid or in one of its editors (the edit key, F2, apart), nothing.
// An editor that opens after a click was opened by that click: at once (the cell made current by
// its press) or a double-click interval after it (a click on the cell already chosen). An editor
// that opens after a key other than the edit key was opened by moving in (Enter or an arrow from
// the row above, Tab) or by the key typed into it.
//
// The follower also opens the editor of a cell clicked once more when it was already chosen. The
// click may be the first of a double click, so the editor opens a double-click interval later,
// unless a second click comes first (the double click opens it then). A key pressed in the grid
// meanwhile does not wait for it: the editor opens at once and a character goes into it, so that
// what is typed right after the click reaches the cell, however fast; any other key (an arrow,
// Tab, Enter, Escape) leaves the cell unopened and goes on as it would. The view's own delayed
// opening is not used: it drops the keys typed while it waits, and opens the editor later on
// whatever is current then.
class TDernierClic : public QObject {
public:
    enum class TDernier { Rien, Clic, ToucheEdition, Touche };

    explicit TDernierClic(QAbstractItemView* Vue) : QObject(Vue->viewport()), vue_(Vue), viewport_(Vue->viewport())
    {
        setObjectName(QLatin1String(NomDernierClic));
        Vue->installEventFilter(this);
        viewport_->installEventFilter(this);
        ouverture_.setSingleShot(true);
        connect(&ouverture_, &QTimer::timeout, this, [this] { OuvrirCliquee(); });
    }
    static TDernierClic* De(const QWidget* Viewport)
    {
        return Viewport ? Viewport->findChild<TDernierClic*>(QLatin1String(NomDernierClic), Qt::FindDirectChildrenOnly) : nullptr;
    }
    // A key pressed in an editor of the grid.
    void Touche() { dernier_ = TDernier::Touche; }
    // True when the last thing done on the grid is a click.
    bool Clic() const { return dernier_ == TDernier::Clic; }
    TDernier Dernier() const { return dernier_; }

    // The release of a click on a cell (the delegate hears of it before the view does): true when
    // the follower opens its editor, the view then doing nothing more of it.
    bool Prendre(QEvent* Evenement, const QModelIndex& Index)
    {
        if (Evenement->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(Evenement)->button() != Qt::LeftButton)
            return false;
        if (!Index.isValid() || !(vue_->editTriggers() & QAbstractItemView::SelectedClicked) || EditeurOuvert()) return false;
        const Qt::ItemFlags f = Index.flags();
        if (!(f & Qt::ItemIsEditable) || !(f & Qt::ItemIsEnabled)) return false;
        if (!vue_->selectionModel() || !vue_->selectionModel()->isSelected(Index)) return false;
        // Pressed on the cell already chosen, not on the one the press chose.
        if (!pressee_.isValid() || pressee_ != Index) return false;
        pressee_ = QPersistentModelIndex();
        cliquee_ = QPersistentModelIndex(Index);
        ouverture_.start(QApplication::doubleClickInterval());
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched != viewport_) break;
            // A second click: the double click opens the editor, or another cell is chosen.
            Annuler();
            if (event->type() == QEvent::MouseButtonPress) {
                // The cell under the press, when it is the one already chosen (the view has not
                // seen the press yet).
                const QModelIndex i = vue_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                const bool choisie = i.isValid() && i == vue_->currentIndex() && vue_->selectionModel() &&
                                     vue_->selectionModel()->isSelected(i);
                pressee_ = choisie ? QPersistentModelIndex(i) : QPersistentModelIndex();
            } else {
                pressee_ = QPersistentModelIndex();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (watched == viewport_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dernier_ = TDernier::Clic;
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            dernier_ = k->key() == Qt::Key_F2 ? TDernier::ToucheEdition : TDernier::Touche;
            if (watched != vue_) break;
            if (ouverture_.isActive() && ToucheEnAttente(k)) return true;
            if (EstEntree(k)) return Descendre(k);
            break;
        }
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (watched == vue_) Annuler();
            break;
        default: break;
        }
        return false;
    }

private:
    void Annuler()
    {
        ouverture_.stop();
        cliquee_ = QPersistentModelIndex();
    }
    bool EditeurOuvert() const
    {
        for (QWidget* w : viewport_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLineEdit*>(w) && w->isVisible()) return true;
        return false;
    }
    // The editor of the cell clicked, when it is still the cell chosen.
    bool OuvrirCliquee()
    {
        const QPersistentModelIndex index = cliquee_;
        Annuler();
        if (!index.isValid() || index != vue_->currentIndex() || !vue_->isVisible() || !vue_->isEnabled() || EditeurOuvert())
            return false;
        vue_->edit(index);
        return EditeurOuvert();
    }
    static bool EstEntree(const QKeyEvent* k)
    {
        return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
    }
    // Enter pressed on the grid itself: down to the next row's cell, its editor opening when the
    // grid opens one on the cell made current; never on to the dialog and its default button.
    bool Descendre(QKeyEvent* k)
    {
        // An Enter that an editor of the grid left to it (the editor of a text cell, which closes
        // on it) goes no further either.
        if (transmise_ || QApplication::focusWidget() != vue_) return true;
        for (QWidget* w : viewport_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLineEdit*>(w) && w->isVisible()) {
                // An editor open while the grid has the keyboard: Enter is the editor's.
                transmise_ = true;
                QCoreApplication::sendEvent(w, k);
                transmise_ = false;
                return true;
            }
        const QModelIndex ici = vue_->currentIndex();
        const QModelIndex suivante = ici.isValid() ? ici.sibling(ici.row() + 1, ici.column()) : QModelIndex();
        if (suivante.isValid()) vue_->setCurrentIndex(suivante);
        return true;
    }
    // A key pressed in the grid while the cell clicked waits to open.
    bool ToucheEnAttente(QKeyEvent* k)
    {
        const Qt::KeyboardModifiers m = k->modifiers();
        const bool caractere = !k->text().isEmpty() && k->text().at(0).isPrint() &&
                               !(m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!caractere || (vue_->editTriggers() & QAbstractItemView::AnyKeyPressed)) {
            // The view opens the editor on a character and gives it the key; other keys go on.
            Annuler();
            return false;
        }
        if (!OuvrirCliquee()) return false;
        if (QWidget* e = QApplication::focusWidget(); e && e != vue_) QCoreApplication::sendEvent(e, k);
        return true;
    }

    QAbstractItemView* vue_;
    QWidget* viewport_;
    TDernier dernier_ = TDernier::Rien;
    QTimer ouverture_;
    QPersistentModelIndex cliquee_;
    QPersistentModelIndex pressee_;  // the cell pressed, when it was already chosen
    bool transmise_ = false;         // an Enter handed to the open editor
};

// The editor of a number opened on its whole value, however it opened (SelectionEntiereAuDoubleClic).
class TSelectionEntiere : public QObject {
public:
    explicit TSelectionEntiere(QLineEdit* e) : QObject(e), editeur_(e)
    {
        e->installEventFilter(this);
        // Opened by a key other than the edit key: by moving in (Enter, an arrow, Tab), or by a
        // character, which then comes into it.
        const TDernierClic* d = TDernierClic::De(e->parentWidget());
        enPassant_ = d && d->Dernier() == TDernierClic::TDernier::Touche;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != editeur_) return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // The view gives the editor its focus once open, whatever opened it; nothing typed yet.
            if (!focus_) {
                focus_ = true;
                editeur_->selectAll();
            }
            return false;
        case QEvent::ShortcutOverride:  // comes before each key, even those the delegate takes
        case QEvent::KeyPress:
            focus_ = tape_ = true;
            if (auto* d = TDernierClic::De(editeur_->parentWidget())) d->Touche();
            return false;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            editeur_->selectAll();
            // The editor has had its clicks: the next one places the caret.
            presse_ = geste_ = true;
            toutChoisi_ = false;
            return true;
        case QEvent::MouseMove:
            // The button still held after the double click: no drag selection.
            return geste_;
        case QEvent::MouseButtonRelease:
            if (!geste_) return false;
            geste_ = false;
            return true;
        case QEvent::MouseButtonPress: {
            geste_ = false;
            const bool premier = !presse_;
            presse_ = focus_ = true;
            auto* m = static_cast<QMouseEvent*>(event);
            // The click that follows the one that chose the whole value, too slow for a double click
            // but close enough to make one with it in the user's hand, nothing typed between.
            const bool suite = !premier && !tape_ && toutChoisi_ &&
                               m->timestamp() - pressionTout_ <= 2 * quint64(QApplication::doubleClickInterval());
            toutChoisi_ = false;
            if (m->button() != Qt::LeftButton || !(suite || (premier && SecondClic()))) return false;
            // The second click of the one that opened the editor, or the click that chooses a cell
            // whose editor opened as the user moved in, or the slow second click of either: no caret
            // put where it lands.
            editeur_->selectAll();
            geste_ = true;
            toutChoisi_ = !suite;
            pressionTout_ = m->timestamp();
            return true;
        }
        default: return false;
        }
    }

private:
    // The first press in an editor in which nothing was typed yet, when a click opened it (the second
    // click of a double click slow enough for the editor to open between its clicks, or the same cell
    // clicked again, however long after: a user who clicks a cell he has just chosen means the cell,
    // not a place between its digits), or when it opened as the user moved in (Enter or an arrow
    // from the row above): he clicks the cell to type into it, unaware that it opened already. In
    // an editor opened by the edit key (F2), the first click places the caret.
    bool SecondClic() const
    {
        if (tape_) return false;
        if (enPassant_) return true;
        const TDernierClic* d = TDernierClic::De(editeur_->parentWidget());
        return d && d->Clic();
    }
    QLineEdit* editeur_;
    bool geste_ = false;
    bool focus_ = false;   // the editor has had its focus, or a key or a click
    bool presse_ = false;  // a button was pressed in it
    bool tape_ = false;    // a key was pressed in it
    bool enPassant_ = false;  // it opened as the user moved in, or on a character typed
    bool toutChoisi_ = false;   // the last press chose the whole value, as the first of the editor
    quint64 pressionTout_ = 0;  // that press's moment (the window system's clock)
};

} // namespace

void SuivreClicsDeGrille(QAbstractItemView* Vue)
{
    if (Vue && Vue->viewport() && !TDernierClic::De(Vue->viewport())) new TDernierClic(Vue);
}

bool ClicSurCelluleChoisie(QAbstractItemView* Vue, QEvent* Evenement, const QModelIndex& Index)
{
    if (!Vue || !Evenement || Evenement->type() != QEvent::MouseButtonRelease) return false;
    SuivreClicsDeGrille(Vue);
    TDernierClic* d = TDernierClic::De(Vue->viewport());
    return d && d->Prendre(Evenement, Index);
}

bool FlecheSansCellule(const QModelIndex& Index, int Touche)
{
    if (!Index.isValid() || !Index.model()) return false;
    if (Touche == Qt::Key_Up) return Index.row() == 0;
    return Touche == Qt::Key_Down && Index.row() + 1 >= Index.model()->rowCount(Index.parent());
}

void SelectionEntiereAuDoubleClic(QLineEdit* Editeur)
{
    if (!Editeur) return;
    // The grid is followed from its first editor on, when its delegate did not see to it.
    if (QWidget* viewport = Editeur->parentWidget())
        if (auto* vue = qobject_cast<QAbstractItemView*>(viewport->parentWidget())) SuivreClicsDeGrille(vue);
    new TSelectionEntiere(Editeur);
}

TDelegueNombre::TDelegueNombre(QAbstractItemView* Vue, const TRegleNombre& Regle, std::function<QString(double)> Formater)
    : QStyledItemDelegate(Vue), Regle(Regle), Formater(std::move(Formater)), vue_(Vue)
{
    SuivreClicsDeGrille(Vue);
}

QLineEdit* TDelegueNombre::Editeur() const
{
    for (auto it = editions_.cbegin(); it != editions_.cend(); ++it)
        if (auto* e = qobject_cast<QLineEdit*>(it.key())) return e;
    return nullptr;
}

TRegleNombre TDelegueNombre::RegleDe(const QModelIndex& index) const
{
    TRegleNombre r = Regle;
    if (r.Nom.isEmpty() && index.model()) r.Nom = index.model()->headerData(index.column(), Qt::Horizontal).toString();
    return r;
}

QString TDelegueNombre::Forme(double v) const
{
    return Formater ? Formater(v) : TexteBorne(v);
}

QWidget* TDelegueNombre::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* e = new QLineEdit(parent);
    e->installEventFilter(const_cast<TDelegueNombre*>(this));
    SelectionEntiereAuDoubleClic(e);
    const QString texte = index.data(Qt::DisplayRole).toString();
    editions_.insert(e, {QPersistentModelIndex(index), texte, texte});
    auto* self = const_cast<TDelegueNombre*>(this);
    connect(e, &QLineEdit::textChanged, self, [self, e] { self->Ecrire(e); });
    // What reaches the text without a key (the context menu's paste, a drop) is judged once there.
    connect(e, &QLineEdit::textEdited, self, [self, e](const QString& t) {
        const auto it = self->editions_.constFind(e);
        if (it == self->editions_.constEnd()) return;
        double v = 0;
        const TRefusNombre r = JugerNombre(t, self->RegleDe(it->Index), v);
        // A lone minus sign is the start of a negative number, told with its first digit.
        if (t.trimmed() == QLatin1String("-")) return;
        if (r != TRefusNombre::Aucun && r != TRefusNombre::EnCours)
            self->Refuser(e, r == TRefusNombre::Caractere ? TRefusNombre::PasUnNombre : r, t);
    });
    return e;
}

void TDelegueNombre::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Once, when the editor opens: afterwards the cell follows the editor, not the reverse.
    if (editor->property("duruzi_ouvert").toBool()) return;
    editor->setProperty("duruzi_ouvert", true);
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        e->setText(index.data(Qt::DisplayRole).toString());
        e->selectAll();
    }
}

void TDelegueNombre::Ecrire(QLineEdit* e) const
{
    const auto it = editions_.constFind(e);
    if (it == editions_.constEnd() || !it->Index.isValid()) return;
    double v = 0;
    const bool nombre = JugerNombre(e->text(), RegleDe(it->Index), v) == TRefusNombre::Aucun;
    auto* model = const_cast<QAbstractItemModel*>(it->Index.model());
    const QString texte = nombre ? e->text() : it->Ouverture;
    if (model->data(it->Index, Qt::EditRole).toString() != texte) model->setData(it->Index, texte, Qt::EditRole);
}

void TDelegueNombre::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    const auto it = editions_.constFind(editor);
    if (!e || it == editions_.constEnd()) return;
    double v = 0;
    const bool nombre = JugerNombre(e->text(), RegleDe(index), v) == TRefusNombre::Aucun;
    model->setData(index, nombre ? Forme(v) : it->Ouverture, Qt::EditRole);
}

void TDelegueNombre::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    editions_.remove(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool TDelegueNombre::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (ClicSurCelluleChoisie(vue_, event, index)) return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void TDelegueNombre::Refuser(QLineEdit* e, TRefusNombre Refus, const QString& Texte, bool Rogner)
{
    if (Refus == TRefusNombre::Caractere) Refus = TRefusNombre::PasUnNombre;
    const auto it = editions_.constFind(e);
    if (it == editions_.constEnd()) return;
    const TRegleNombre regle = RegleDe(it->Index);
    // The cell shows again what it showed before the value refused, then the refusal is told.
    const QPointer<QLineEdit> editeur(e);
    e->setText(it->Avant);
    e->selectAll();
    boite_ = true;
    DireRefusNombre(Refus, Rogner ? Texte.trimmed() : Texte, regle);
    boite_ = false;
    if (editeur) {
        editeur->setFocus();
        editeur->selectAll();
    }
}

bool TDelegueNombre::eventFilter(QObject* watched, QEvent* event)
{
    // While a refusal's box is up the editor keeps its focus as far as the grid knows: the grid
    // would otherwise commit, close and delete it inside the box's event loop.
    if (boite_ && event->type() == QEvent::FocusOut) return true;
    auto* e = qobject_cast<QLineEdit*>(watched);
    const auto it = e ? editions_.find(e) : editions_.end();
    if (it == editions_.end() || event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const TRegleNombre regle = RegleDe(it->Index);
    double v = 0;
    switch (k->key()) {
    case Qt::Key_Escape:
        // The cell shows what it showed when the editor opened.
        e->setText(it->Ouverture);
        return QStyledItemDelegate::eventFilter(watched, event);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const TRefusNombre r = JugerNombre(e->text(), regle, v);
        if (r != TRefusNombre::Aucun) {
            Refuser(e, r, e->text());
            return true;
        }
        e->setText(Forme(v));
        const QPersistentModelIndex ici = it->Index;
        const bool fleche = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down;
        // An arrow goes to the cell above or below; with none there, the editor closes here.
        if (fleche && ici.isValid() && !FlecheSansCellule(ici, k->key())) return QStyledItemDelegate::eventFilter(watched, event);
        // Enter goes down to the next row's cell, as in the grids of the marks.
        emit commitData(e);
        emit closeEditor(e, QAbstractItemDelegate::NoHint);
        const QModelIndex suivante = ici.isValid() && !fleche ? ici.sibling(ici.row() + 1, ici.column()) : QModelIndex();
        if (suivante.isValid() && vue_) vue_->setCurrentIndex(suivante);
        return true;
    }
    default: break;
    }
    // A key that replaces or empties the whole text, or that is typed into an emptied cell, starts
    // a value: what a refusal then gives back is the text before it.
    const TFrappeNombre f = LireFrappeNombre(*e, *k);
    if (f.Commence) it->Avant = e->text();
    if (!f.Insere) return QStyledItemDelegate::eventFilter(watched, event);
    TRefusNombre r = JugerFrappeNombre(f, regle);
    if (r == TRefusNombre::Aucun || r == TRefusNombre::EnCours) return QStyledItemDelegate::eventFilter(watched, event);
    if (f.Colle) {
        Refuser(e, r, f.Apres);
        return true;
    }
    const QChar c = f.Insertion.at(0);
    // A minus sign typed over the value (or into an emptied cell) starts a negative number: the
    // digit that follows makes it one, and its refusal names it, as in the grids of the marks.
    if (c == QLatin1Char('-') && f.Apres.trimmed() == QLatin1String("-")) return QStyledItemDelegate::eventFilter(watched, event);
    // A key that has no place in the number (a separator in a whole number, a letter, a blank, a
    // second separator, a sign after a digit) is refused in words as the value it would give: left
    // out with the next keys going in, it would make another number ("12,5" in hours would be 125).
    if (EstSeparateurDecimal(c) && regle.Decimales <= 0) r = TRefusNombre::Decimales;
    else if (r == TRefusNombre::Caractere) r = TRefusNombre::PasUnNombre;
    // Named as typed, a blank at its end too.
    Refuser(e, r, f.Apres, false);
    return true;
}
