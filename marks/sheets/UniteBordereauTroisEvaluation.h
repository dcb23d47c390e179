#pragma once
// The evaluation sheet of a class (A4 portrait): like the blank marks sheet, each student with his
// date and place of birth and four empty cells "A", "CC", "DH" and "Moy" for the two evaluations
// of the sequence and their average. Rows: mat, nom, pnom, sexe, dnais, lnais.

#include "MiseEnPageBordereau.h"

#include <QObject>

class TFormBordereauTroisEvaluation : public QObject, public TBlocEcole {
    Q_OBJECT
public:
    // ParMatiere: a sheet per subject, each headed by its subject and teacher (see FaireFicheParMatiere).
    explicit TFormBordereauTroisEvaluation(QObject* owner = nullptr, bool ParMatiere = false);

    TQuickRep* QuickRep1;
    TQRLabel* TitreQRLabel;
    TQRLabel* QRLabel17;  // the class
    TQRDBText* QRDBText1;  // mat
    TQRDBText* QRDBText2;  // sexe
    TQRDBText* QRDBText3;  // dnais
    TQRDBText* QRDBText4;  // lnais
    TQRExpr* QRExprNoms;
    TQRLabel* QRLabelCopyRight;
    TQRLabel* QRLabelEnseignant = nullptr;  // the teacher and the subject of a sheet per subject
    TQRLabel* QRLabelMatiere = nullptr;

    void SetDataSet(TDataSet* rows);
};
