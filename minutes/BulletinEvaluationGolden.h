#pragma once
// The evaluation transcript of one student, in the Golden family: the student's marks in the
// assignments of one class and sequence bearing one title, subject by subject (coefficient, points,
// rank in the subject, class average, lowest and highest mark, teacher, appreciation), grouped by
// subject group, then his evaluation average and rank and the class profile. A4 portrait.
//
// The printing code creates one form per transcript, fills it with the report-card routines,
// binds the subject lines (one row per subject), outputs the report and frees the form.

#include "QuickRep.h"

#include <QObject>
#include <QString>

class TCClasse;
class TDataSet;

class TBulletinEvaluationGoldenForm : public QObject {
    Q_OBJECT
public:
    explicit TBulletinEvaluationGoldenForm(QObject* owner = nullptr);

    const TCClasse* SelectedClass = nullptr;
    QString intitulle;
    QString AlgoMoyenne;
    QString Annee;
    bool DisplayLecturerName = true;
    double Somme_coef_cur = 0, Total_points_cur = 0, Somme_coef = 0, Total_point = 0;

    TQuickRep* QuickRepGolden = nullptr;
    // Binds the report and its data-aware texts to the subject lines.
    void SetDataSet(TDataSet* Data);

    void QuickRepGoldenBeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
    void PageFooterBand1BeforePrint();

private:
    QString Langue() const;
};
