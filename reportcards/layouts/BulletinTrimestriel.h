#pragma once
// The Standard term report card: one student, one term (1 to 3) made of two sequences, on a
// 160 x 243 mm page. Besides the term mark, each subject line shows the marks of the term's two
// sequences; the summary band shows the discipline per sequence and for the term, the two sequence
// averages, the class profile and the recall of earlier averages. The summary is filled on the
// first run of an instance only; a later run prints the captions of the first.

#include "BulletinCommun.h"

class TFormBulletinTrimestriel : public TFormBulletinBase {
    Q_OBJECT
public:
    explicit TFormBulletinTrimestriel(QObject* owner = nullptr);

    // The term number as decimal text.
    QString Trimestre;
    // The summary band was filled once for this instance.
    bool SummaryBandPrint = false;

    void FormCreate();
    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
    void PageFooterBand1BeforePrint();

private:
    TLabelsLigne Ligne;
    TQRLabel *QRLabelGroupSummary, *CoefGroupQRLabel, *PointsGroupQRLabel, *MoyenneGroupQRLabel;
    TQRLabel* QRLabelFooterNote;
};
