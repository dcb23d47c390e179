#pragma once
// The blank marks sheet of a class (A4 portrait): the school block, the title, the class, the
// school year, blank places for the teacher and the subject, then one numbered line per student
// (matricule, name, sex) with an empty framed cell for the mark; under the list the pass-rate
// block left blank. The rows come from the dataset given (mat, nom, pnom and, when bound, sexe).

#include "MiseEnPageBordereau.h"

#include <QObject>

class TFichenotes : public QObject, public TBlocEcole {
    Q_OBJECT
public:
    explicit TFichenotes(QObject* owner = nullptr);

    TQuickRep* QuickRep1;
    TQRLabel* TitreQRLabel;  // "Bordereau de notes séquence "
    TQRLabel* QRLabel17;     // the class
    TQRLabel* QRLabel22;     // the school year
    TQRDBText* QRDBText1;    // mat
    TQRDBText* QRDBText2;    // sexe (bound only when the opener wants it)
    TQRExpr* QRExprNoms;     // nom + ' ' + pnom
    TQRLabel* QRLabelCopyRight;

    // The rows of the sheet; the sex column stays empty unless AvecSexe.
    void SetDataSet(TDataSet* rows, bool AvecSexe = true);
};
