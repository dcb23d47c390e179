#pragma once
// The Golden term report card: one student, one term (1 to 3). Each subject line shows the marks of
// the term's two sequences, the term mark, coefficient, points, rank, the class average, lowest and
// highest marks, the teacher or the competences targeted, and the appreciation word; each subject
// group closes with its coefficient, points and average. The summary is filled on the first run
// of an instance only; a later run (printing from the preview) keeps the captions of the first.

#include "BulletinGoldenCommun.h"

class TFormBulletinTrimestrielGolden : public TFormBulletinGolden {
    Q_OBJECT
public:
    explicit TFormBulletinTrimestrielGolden(QObject* owner = nullptr);

    // The term number as text ("1".."3").
    QString Trimestre;
    // Print the competences column (REPORT_DISPLAY_COMPETENCES_ON_REPORT "1").
    bool DisplayCompetencesOnReport = false;
    // The competences column was arranged once for this instance.
    bool ReportPrint = false;
    // The summary routine ran once for this instance.
    bool SummaryBandPrint = false;

    void FormCreate();
    void QuickRepGoldenBeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
    void PageFooterBand1BeforePrint();

private:
    TQRBand* DetailBand1;
    TQRDBText* QRDBTextLibMatiere;
    TQRLabel *QRLabelEnseignant, *QRLabelCompetences, *NoteSequence1QRLabel, *NoteSequence2QRLabel, *NoteTrimQRLabel,
        *PointTrimQRLabel, *RangMatiereQRLabel, *AppreciationMatiereQRLabel;
    TQRLabel *QRLabelGroupSummary, *CoefGroupQRLabel, *PointsGroupQRLabel, *MoyenneGroupQRLabel;
    TQRLabel* QRLabelFooterNote;
};
