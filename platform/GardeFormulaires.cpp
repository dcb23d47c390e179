#include "GardeFormulaires.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWheelEvent>

namespace {

const char* const kValiderParEntree = "duruzi_valider_par_entree";

// The spin box or the list a widget is, or belongs to (the line inside it); null for any other.
QWidget* ChampAMolette(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) return w;
        // Only a spin box's or a list's own line: any other widget stops the search.
        if (!qobject_cast<QLineEdit*>(w)) return nullptr;
    }
    return nullptr;
}

// Whether the widget has the keyboard in its window (the window's focus is its own or one of its
// children's, as the line of a list one types in), the window active or not: the keys typed in the
// window go to it.
bool AChoisi(const QWidget* w)
{
    const QWidget* f = w->window()->focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// The window system's and Qt's own dialogs (a file or a printer to choose, a message box, a text
// asked for): Return validates them, as everywhere else.
bool DialogueDuSysteme(const QDialog* d)
{
    for (const char* classe : {"QFileDialog", "QMessageBox", "QInputDialog", "QColorDialog", "QFontDialog", "QErrorMessage",
                               "QPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog", "QProgressDialog"})
        if (d->inherits(classe)) return true;
    return false;
}

class TGardeFormulaires : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // A spin box or a list takes the keyboard by a click or Tab, never by the wheel alone.
            if (auto* w = qobject_cast<QWidget*>(watched); w && (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) &&
                                                            w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::Wheel: {
            QWidget* champ = ChampAMolette(watched);
            if (!champ || AChoisi(champ)) return false;
            // Not chosen: the wheel goes on to what holds it (a page that scrolls), unused here.
            event->ignore();
            return true;
        }
        case QEvent::KeyPress: {
            // Return comes to the dialog when the widget that has the keyboard left it unused.
            auto* dialogue = qobject_cast<QDialog*>(watched);
            if (!dialogue) return false;
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
            if (dialogue->property(kValiderParEntree).toBool() || DialogueDuSysteme(dialogue)) return false;
            // The widget the dialog gives its keys to, active or not.
            QWidget* focus = dialogue->focusWidget();
            if (!focus || !EstChampDeFormulaire(focus)) return false;
            return true;  // spent in the field: no default button runs
        }
        default: return false;
        }
    }
};

} // namespace

bool EstChampDeFormulaire(const QWidget* Widget)
{
    // A line of its own, or the line of a spin box or of a list (which has the keyboard for it), a
    // grid's cell editor among them.
    return qobject_cast<const QLineEdit*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget) ||
           qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QCheckBox*>(Widget) || qobject_cast<const QRadioButton*>(Widget);
}

void InstallerGardeFormulaires(QApplication* Application)
{
    const QString nom = QStringLiteral("GardeFormulaires");
    if (!Application || Application->findChild<QObject*>(nom, Qt::FindDirectChildrenOnly)) return;
    auto* garde = new TGardeFormulaires(Application);
    garde->setObjectName(nom);
    Application->installEventFilter(garde);
}

void ValiderParEntree(QDialog* Dialogue)
{
    if (Dialogue) Dialogue->setProperty(kValiderParEntree, true);
}
