/*
 * Turns the verdict of Inclusion on a band's bounds into the state of a checkbox.
 */
#include "InclusionBande.h"

#include "UniteRegleBandes.h"

#include <QCheckBox>

namespace RegleBandes {

void AppliquerInclusion(QCheckBox* Case, double Inf, double Sup)
{
    switch (Inclusion(Inf, Sup)) {
    case TInclusion::Forcee:
        Case->setEnabled(false);
        Case->setChecked(true);
        break;
    // Keeps the present tick, even one set by an earlier forced case.
    case TInclusion::AuChoix:
        Case->setEnabled(true);
        break;
    case TInclusion::Exclue:
        Case->setEnabled(false);
        Case->setChecked(false);
        break;
    }
}

} // namespace RegleBandes
