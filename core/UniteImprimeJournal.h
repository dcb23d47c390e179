#pragma once
// The printout of the audit journal (A4 landscape): the school header in both languages, the
// title and the period, then one line per journal row with its event text growing downwards.

#include "QuickRep.h"

#include <QObject>

class TDataSet;

class TImprimeJournal : public QObject {
    Q_OBJECT
public:
    explicit TImprimeJournal(QObject* owner = nullptr);

    // Binds the report and its six data-bound texts to the rows to print.
    void SetDataSet(TDataSet* data);
    // Fills the school header (logo by the logo parameter) for the school year.
    void InitHeader(const QString& AnneeScolaire);
    // Gives the six other texts of the line the height of the tallest one (the event text).
    void SetDetailBandHeight();

    TQuickRep* QuickRep1;
    TQRLabel* QRLabelTitre;
    TQRLabel* QRLabelPeriode;
    TQRImage* LogoQRImage;
    TQRLabel* QRLabelNomEtablissementFrancais;
    TQRLabel* QRLabelNomEtablissementAnglais;
    TQRLabel* QRLabelDeviseFrancais;
    TQRLabel* QRLabelDeviseAnglais;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleFrancais;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleAnglais;
    TQRLabel* QRLabelAnneeScolaireFrancais;
    TQRLabel* QRLabelAnneeScolaireAnglais;
    TQRBand* DetailBand1;
    QVector<TQRCustomLabel*> LineTexts;  // the seven texts of a line, left to right
    TQRDBText* QRDBTextLibelle;
};
