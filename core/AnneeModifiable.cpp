/*
 * One RefusAnneeNonModifiable call drives the label's text, its visibility and the returned value,
 * so the three agree; a null label skips only the display.
 */
#include "AnneeModifiable.h"

#include <QLabel>

QLabel* CreerLabelAnneeNonModifiable(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("LabelAnneeNonModifiable"));
    l->setWordWrap(true);
    l->hide();
    return l;
}

QString SignalerAnneeNonModifiable(QLabel* label)
{
    const QString refus = RefusAnneeNonModifiable();
    if (label) {
        label->setText(refus);
        label->setVisible(!refus.isEmpty());
    }
    return refus;
}
