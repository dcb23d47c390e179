#pragma once
// The list of the best marks of the school in one subject, or of the school's best students by
// annual average (A4 portrait): the school header, the title and the column heads once; one
// numbered line per student; the count of girls and boys and the first place (names of every
// student sharing the best mark, separated by ", ") under the list.

#include "EnteteListe.h"
#include "LigneBoursier.h"

#include <QObject>

class TDataSet;

class TFormBourseParMatiere : public QObject {
    Q_OBJECT
public:
    explicit TFormBourseParMatiere(QObject* owner = nullptr);

    int NombreFille = 0;
    int NombreGarcon = 0;
    double NoteDuPremier = 0;
    QString NomDuPremier;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelTitreGroupe;  // the title of the list
    TQRLabel* QRLabelNoteMoyenne;  // head of the last column: "Note" or "Moyenne"
    TLigneBoursier Ligne;          // detail band QRBand1
    TQRLabel* QRLabelEffectif;     // summary
    TQRLabel* QRLabelPremier;
    TQRLabel* QRLabelProduit;

    // The rows (fields mat, noms, note, classe, sexe, dnais).
    void SetDataSet(TDataSet* Donnees);

    void QuickRep1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();

private:
    int numero_ = 0;
};
