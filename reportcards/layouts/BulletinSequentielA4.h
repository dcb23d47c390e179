#pragma once
// The A4 sequence report card: the card of the Standard sequence layout on A4 paper with larger
// type. The French and English national header lines are fixed texts, the group caption is
// "Résumé  Groupe ", the group average reads "Moyenne : xx.xx/20" ("Group summary " and
// "Average : xx.xx/20" on an English class's card), and an exempted cell shows "---".

#include "BulletinCommun.h"

class TFormBulletinSequentielA4 : public TFormBulletinBase {
    Q_OBJECT
public:
    explicit TFormBulletinSequentielA4(QObject* owner = nullptr);

    // The sequence number as decimal text.
    QString Sequence;

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
    void PageFooterBand1BeforePrint();

private:
    TLabelsLigne Ligne;
    TQRLabel *QRLabel1, *SommeGroupCoefQRLabel, *SommeQRLabel, *MoyenneGroupeQRLabel;
    TQRLabel* QRLabelFooterNote;
};
