#include "GrilleNombre.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>

namespace {

const char* const NomDernierClic = "duruzi_dernier_clic";

// What was last done on the cells of a grid: its left button released over them, no key pressed
// since in the grid or in one of its editors.
// An editor that opens then was opened by that click: at once (the cell made current by its press)
// or a double-click interval after it (a click on the cell already current).
class TDernierClic : public QObject {
public:
    explicit TDernierClic(QAbstractItemView* Vue) : QObject(Vue->viewport()), viewport_(Vue->viewport())
    {
        setObjectName(QLatin1String(NomDernierClic));
        Vue->installEventFilter(this);
        viewport_->installEventFilter(this);
    }
    static TDernierClic* De(const QWidget* Viewport)
    {
        return Viewport ? Viewport->findChild<TDernierClic*>(QLatin1String(NomDernierClic), Qt::FindDirectChildrenOnly) : nullptr;
    }
    // A key pressed in an editor of the grid.
    void Touche() { clic_ = false; }
    // True when the last thing done on the grid is a click.
    bool Clic() const { return clic_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (watched == viewport_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) clic_ = true;
            break;
        case QEvent::KeyPress: clic_ = false; break;
        default: break;
        }
        return false;
    }

private:
    QWidget* viewport_;
    bool clic_ = false;
};

// The editor of a number opened on its whole value, however it opened (SelectionEntiereAuDoubleClic).
class TSelectionEntiere : public QObject {
public:
    explicit TSelectionEntiere(QLineEdit* e) : QObject(e), editeur_(e) { e->installEventFilter(this); }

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
            focus_ = true;
            if (auto* d = TDernierClic::De(editeur_->parentWidget())) d->Touche();
            return false;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            editeur_->selectAll();
            // The editor has had its clicks: the next one places the caret.
            presse_ = geste_ = true;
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
            if (!premier || m->button() != Qt::LeftButton || !SecondClic()) return false;
            // The second click of the one that opened the editor: no caret put where it lands.
            editeur_->selectAll();
            geste_ = true;
            return true;
        }
        default: return false;
        }
    }

private:
    // The first press in an editor that a click opened, nothing typed since: the second click of a
    // double click slow enough for the editor to open between its clicks, or the same cell clicked
    // again, however long after (a user who clicks a cell he has just chosen means the cell, not a
    // place between its digits).
    bool SecondClic() const
    {
        const TDernierClic* d = TDernierClic::De(editeur_->parentWidget());
        return d && d->Clic();
    }
    QLineEdit* editeur_;
    bool geste_ = false;
    bool focus_ = false;   // the editor has had its focus, or a key or a click
    bool presse_ = false;  // a button was pressed in it
};

} // namespace

void SuivreClicsDeGrille(QAbstractItemView* Vue)
{
    if (Vue && Vue->viewport() && !TDernierClic::De(Vue->viewport())) new TDernierClic(Vue);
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

void TDelegueNombre::Refuser(QLineEdit* e, TRefusNombre Refus, const QString& Texte)
{
    if (Refus == TRefusNombre::Caractere) {
        QApplication::beep();
        return;
    }
    const auto it = editions_.constFind(e);
    if (it == editions_.constEnd()) return;
    const TRegleNombre regle = RegleDe(it->Index);
    // The cell shows again what it showed before the value refused, then the refusal is told.
    const QPointer<QLineEdit> editeur(e);
    e->setText(it->Avant);
    e->selectAll();
    boite_ = true;
    DireRefusNombre(Refus, Texte.trimmed(), regle);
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
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) return QStyledItemDelegate::eventFilter(watched, event);
        emit commitData(e);
        emit closeEditor(e, QAbstractItemDelegate::NoHint);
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
    // A key typed that has no place in a number (a minus sign among them, in these grids) is
    // refused alone, with a beep.
    if (!f.Colle) {
        const QChar c = f.Insertion.at(0);
        if (!(c.isDigit() || EstSeparateurDecimal(c)) || r == TRefusNombre::PasUnNombre || r == TRefusNombre::Negatif ||
            (EstSeparateurDecimal(c) && regle.Decimales <= 0))
            r = TRefusNombre::Caractere;
    }
    Refuser(e, r, f.Apres);
    return true;
}
