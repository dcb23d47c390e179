#pragma once
// The blank marks sheet of a class (A4 portrait): the school block, the title, the class, the
// school year, blank places for the teacher and the subject, then one numbered line per student
// (matricule, name, sex) with an empty framed cell for the mark; under the list the pass-rate
// block left blank. The rows come from the dataset given (mat, nom, pnom and, when bound, sexe).
// A sheet per subject (ParMatiere) takes the students once per subject (see FaireFicheParMatiere):
// each subject on pages of its own, headed by the subject and its teacher.

#include "MiseEnPageBordereau.h"

#include <QObject>

class TFichenotes : public QObject, public TBlocEcole {
    Q_OBJECT
public:
    explicit TFichenotes(QObject* owner = nullptr, bool ParMatiere = false);

    TQuickRep* QuickRep1;
    TQRLabel* TitreQRLabel;  // "Bordereau de notes séquence "
    TQRLabel* QRLabel17;     // the class
    TQRLabel* QRLabel22;     // the school year
    TQRDBText* QRDBText1;    // mat
    TQRDBText* QRDBText2;    // sexe (bound only when the opener wants it)
    TQRExpr* QRExprNoms;     // nom + ' ' + pnom
    TQRLabel* QRLabelCopyRight;
    TQRLabel* QRLabelEnseignant = nullptr;  // the teacher and the subject of a sheet per subject
    TQRLabel* QRLabelMatiere = nullptr;

    // The rows of the sheet; the sex column stays empty unless AvecSexe.
    void SetDataSet(TDataSet* rows, bool AvecSexe = true);
};
