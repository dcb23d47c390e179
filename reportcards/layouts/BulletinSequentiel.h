#pragma once
// The Standard sequence report card: one student, one sequence (1 to 6, 7 the make-up session), on
// a 160 x 243 mm page. Bands: page header (school header, title, identity, photo, column titles),
// a group on `groupe`, one line per subject, the group summary line, the summary band (discipline,
// student work, class profile, work appreciation, observations, visas) and the page footer.

#include "BulletinCommun.h"

class TFormBulletinSequentiel : public TFormBulletinBase {
    Q_OBJECT
public:
    explicit TFormBulletinSequentiel(QObject* owner = nullptr);

    // The sequence number as decimal text.
    QString Sequence;

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
    void PageFooterBand1BeforePrint();

private:
    TLabelsLigne Ligne;
    TQRLabel *QRLabelGroupSummary, *SommeGroupCoefQRLabel, *SommeQRLabel, *MoyenneGroupeQRLabel;
    TQRLabel* QRLabelFooterNote;
};
