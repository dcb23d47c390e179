#pragma once
// The Golden term report card with evaluation marks: for every subject, the mark of each evaluation
// (assignment) of the term's two sequences, in place of the two sequence marks. The card has four
// evaluation columns. Before the first run the caller gives the number of evaluations of the term
// (HideAndAdjustReport): the columns not needed are hidden and every column to their right moves
// left, the page narrowing by as much. A term with more than four evaluations prints the first four
// and the user is told that the others were left out. The page is as long as the card needs.

#include "BulletinGoldenCommun.h"

#include <QStringList>

class TFormBUlletinTrimestrielWithEval : public TFormBulletinGolden {
    Q_OBJECT
public:
    explicit TFormBUlletinTrimestrielWithEval(QObject* owner = nullptr);

    QString Trimestre;
    // The term's sequences, 2t-1 and 2t.
    QString Sequence1, Sequence2;
    // The student's registration number.
    QString Matricule;
    // Evaluation titles of Sequence1 and of Sequence2 in column order (owned by the caller).
    QStringList* ListeEvaluations1 = nullptr;
    QStringList* ListeEvaluations2 = nullptr;
    bool DisplayCompetencesOnReport = false;
    bool ReportPrint = false;
    bool SummaryBandPrint = false;
    // Tell the user when evaluations beyond the fourth are left out (a class batch tells it once).
    bool SignalerEvaluationsOmises = true;

    // Number of evaluation columns of the layout.
    static constexpr int NbColonnesEvaluation = 4;
    // Warns the user, when a term has more evaluations than the card has columns, that the rest
    // are left out (shown on the main thread; a class batch calls it once before its cards).
    static void AvertirEvaluationsOmises(int NbEvaluations);

    // Hides the evaluation columns beyond nb_eval and moves the following columns left by 40
    // pixels per hidden column; above four, warns that the rest are left out. Only the first call
    // of an instance arranges the columns.
    void HideAndAdjustReport(int nb_eval);

    void FormCreate();
    void QuickRepGoldenBeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
    void PageFooterBand1BeforePrint();

private:
    // The titles in column order with the sequence each comes from (1 or 2), at most four.
    QVector<std::pair<QString, int>> Evaluations() const;

    bool colonnesAjustees_ = false;
    TQRBand *PageHeaderBand1, *DetailBand1, *QRBand1, *SummaryBand1, *PageFooterBand1;
    TQRDBText* QRDBTextLibMatiere;
    TQRLabel *QRLabelEnseignant, *QRLabelCompetences, *NoteTrimQRLabel, *PointTrimQRLabel, *RangMatiereQRLabel,
        *AppreciationMatiereQRLabel;
    TQRLabel *QRLabelGroupSummary, *CoefGroupQRLabel, *PointsGroupQRLabel, *MoyenneGroupQRLabel;
    TQRLabel* QRLabelFooterNote;
};
