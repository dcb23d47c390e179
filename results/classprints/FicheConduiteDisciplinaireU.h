#pragma once
// The conduct sheet of a class for one sequence (A4 portrait, two columns): the list header, the
// title with the sequence, the class, a "Responsable :" line and the legend of the columns; one
// line per student with three empty boxes to fill in by hand (absence hours, late arrivals,
// detentions).

#include "EnteteListe.h"

#include <QObject>

class TFicheConduiteDisciplinaire : public QObject {
    Q_OBJECT
public:
    explicit TFicheConduiteDisciplinaire(QObject* owner = nullptr);

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelTitre;  // "Bordereau conduite disciplinaire séquence "
    TQRLabel* QRLabelClasse;
    TQRLabel* QRLabelProduit;
    TQRDBText* QRDBTextMat;

    // The rows of the sheet (mat, nom, pnom): the report and its matricule read them.
    void SetDataSet(TDataSet* rows);
};
