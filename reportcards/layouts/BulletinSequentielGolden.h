#pragma once
// The Golden sequence report card: one student, one sequence (1 to 6, or 7 for the make-up
// session). Each subject line shows the mark, coefficient, points, rank, the class average, lowest
// and highest marks, the competences assessed, the grade letter and the appreciation word; the
// teacher is printed under the subject. Every cell is a label filled by the detail handler; the
// school header and the summary are filled again at every run.

#include "BulletinGoldenCommun.h"

class TFormBulletinSequentielGolden : public TFormBulletinGolden {
    Q_OBJECT
public:
    explicit TFormBulletinSequentielGolden(QObject* owner = nullptr);

    // The sequence number as text ("1".."7").
    QString Sequence;

    void QuickRepGoldenBeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
    void PageFooterBand1BeforePrint();

private:
    TQRLabel *MatiereQRLabel, *EnseignantQRLabel, *NoteQRLabel, *CoefficientQRLabel, *TotalNoteCoefficieQRLabel,
        *RangMatiereQRLabel, *MoyClasseQRLabel, *MinClasseQRLabel, *MaxClasseQRLabel, *QRLabelCompetences, *QRLabelCote,
        *QRLabelMentionMatiere;
    TQRLabel *QRLabelGroupSummary, *SommeGroupCoefQRLabel, *SommeQRLabel, *MoyenneGroupeQRLabel;
    TQRLabel* QRLabelFooterNote;
};
