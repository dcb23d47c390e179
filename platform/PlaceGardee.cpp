/*
 * Holds the geometry of a window steady while its parts are hidden, shown or given another
 * caption. Widgets and labels reserve their room once, through size policies and minimum widths.
 * For whole windows, a larger size is remembered as a property and read back by TailleAGarder,
 * while MontrerPanneau resizes at the moment the panel changes, with the height HauteurAvecPanneau
 * computes.
 */
#include "PlaceGardee.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kTaillePrevue = "duruzi_taille_prevue";

// The form layout holding the widget itself in one of its cells, with that cell.
QFormLayout* LigneDuFormulaire(QWidget* w, int& ligne, QFormLayout::ItemRole& role)
{
    QWidget* parent = w->parentWidget();
    if (!parent) return nullptr;
    for (QFormLayout* f : parent->findChildren<QFormLayout*>()) {
        // The search also goes down into nested widgets, so layouts managing another widget are
        // passed over.
        if (f->parentWidget() != parent) continue;
        ligne = -1;
        f->getWidgetPosition(w, &ligne, &role);
        if (ligne >= 0) return f;
    }
    return nullptr;
}

} // namespace

void GarderPlace(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) {
        if (!w) continue;
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        int ligne = -1;
        QFormLayout::ItemRole role = QFormLayout::FieldRole;
        QFormLayout* f = LigneDuFormulaire(w, ligne, role);
        if (!f) continue;
        // The box stays shown: its own layout keeps the room of the widget it holds.
        auto* boite = new QWidget(w->parentWidget());
        boite->setObjectName(w->objectName() + QStringLiteral("_place"));
        auto* h = new QHBoxLayout(boite);
        h->setContentsMargins(0, 0, 0, 0);
        // Taken out without deleting its row, so the box can go into the same cell. The widget
        // then has the box as parent, and a second call finds no form layout and adds no second
        // box.
        f->removeWidget(w);
        h->addWidget(w);
        f->setWidget(ligne, role, boite);
    }
}

void GarderLargeur(QLabel* label, const QStringList& legendes)
{
    if (!label) return;
    const QString legende = label->text();
    // Starting from the present minimum, the width never shrinks: 80 with captions of 60 and 120
    // gives 120.
    int largeur = label->minimumWidth();
    for (const QString& l : legendes) {
        label->setText(l);
        largeur = std::max(largeur, label->sizeHint().width());
    }
    label->setText(legende);
    label->setMinimumWidth(largeur);
}

void PrevoirTaille(QWidget* fenetre, const QSize& plusGrande)
{
    if (fenetre) fenetre->setProperty(kTaillePrevue, plusGrande);
}

QSize TailleAGarder(const QWidget* fenetre)
{
    const QSize prevue = fenetre->property(kTaillePrevue).toSize();
    // Each dimension is compared separately: 400 x 300 with 350 x 500 planned gives 400 x 500.
    return prevue.isValid() ? fenetre->size().expandedTo(prevue) : fenetre->size();
}

int HauteurAvecPanneau(const QWidget* fenetre, const QWidget* panneau, int Hauteur)
{
    const QLayout* l = fenetre ? fenetre->layout() : nullptr;
    if (!l || !panneau) return Hauteur;
    // The layout's least height, the panel counted once whether it is shown or not.
    int h = l->totalMinimumSize().height();
    // A layout minimum of 200, a hidden panel of 120 and a spacing of 6 make 326. A negative
    // spacing counts as zero.
    if (panneau->isHidden()) h += panneau->minimumSizeHint().height() + std::max(0, l->spacing());
    return std::max(Hauteur, h);
}

int MontrerPanneau(QWidget* fenetre, QWidget* panneau, bool visible, int Hauteur)
{
    if (!fenetre || !panneau) return 0;
    const int h = visible ? HauteurAvecPanneau(fenetre, panneau, Hauteur) : Hauteur;
    panneau->setVisible(visible);
    if (QLayout* l = fenetre->layout()) l->activate();
    fenetre->resize(fenetre->width(), std::max(h, fenetre->minimumSizeHint().height()));
    // Read back from the window, since its size limits may have altered the height requested.
    return fenetre->height();
}
