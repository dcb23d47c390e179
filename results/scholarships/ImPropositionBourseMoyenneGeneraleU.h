#pragma once
// The scholarship proposals by general average (A4 portrait): one group per level of a section,
// each on a new page under the school header, the title "Proposition de bourse Niveau : " and the
// column heads; one line per student numbered from 1 within the level; the level's count of girls
// and boys under it. The rows come from LireBoursiersMoyenneGenerale, grouped on their field
// groupe (section and level), so that two levels of two sections sharing an order never merge.

#include "EnteteListe.h"
#include "LigneBoursier.h"

#include <QObject>

class TDataSet;

class TFormImPropositionBourseMoyenneGenerale : public QObject {
    Q_OBJECT
public:
    explicit TFormImPropositionBourseMoyenneGenerale(QObject* owner = nullptr);

    int NombreFille = 0;
    int NombreGarcon = 0;
    int NumeroLigne = 0;

    TQuickRep* QuickRep1;
    TQRGroup* QRGroup1;        // per level, new page
    TEnteteListe Entete;       // in the group header; its title is the level's
    TLigneBoursier Ligne;      // detail band QRBand1
    TQRLabel* QRLabelEffectif;  // group footer QRBand2
    TQRLabel* QRLabelProduit;

    void SetDataSet(TDataSet* Donnees);

    void QuickRep1BeforePrint();
    void QRGroup1BeforePrint();
    void QRBand1BeforePrint();
    void QRBand2BeforePrint();
};
