#pragma once
// The evaluation sheet of a class (A4 portrait): like the blank marks sheet, each student with his
// date and place of birth and four empty cells "A", "CC", "DH" and "Moy" for the two evaluations
// of the sequence and their average. Rows: mat, nom, pnom, sexe, dnais, lnais.

#include "MiseEnPageBordereau.h"

#include <QObject>

class TFormBordereauTroisEvaluation : public QObject, public TBlocEcole {
    Q_OBJECT
public:
    explicit TFormBordereauTroisEvaluation(QObject* owner = nullptr);

    TQuickRep* QuickRep1;
    TQRLabel* TitreQRLabel;
    TQRLabel* QRLabel17;  // the class
    TQRDBText* QRDBText1;  // mat
    TQRDBText* QRDBText2;  // sexe
    TQRDBText* QRDBText3;  // dnais
    TQRDBText* QRDBText4;  // lnais
    TQRExpr* QRExprNoms;
    TQRLabel* QRLabelCopyRight;

    void SetDataSet(TDataSet* rows);
};
