#pragma once
// The printed list of the definitive exclusions of a sequence or a term, class by class.

#include "EtatsDiscipline.h"

#include <QObject>

class TEtatExclusionDefinitives : public QObject {
    Q_OBJECT
public:
    explicit TEtatExclusionDefinitives(QObject* owner = nullptr);

    TEtatParClasse Etat;
    TQuickRep* QuickRep1;
    TQRLabel* QRLabel24;  // the title
    TQRLabel* QRLabelTotal;

    // The title for a sequence or a term (the year has no list).
    static QString Titre(const TPeriodeDiscipline& Periode);
    // Gives it the rows of the list (OuvrirExclusionsDefinitives), its title and its header.
    void Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode);
};
