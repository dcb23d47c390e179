#pragma once
// The results synthesis (A4 landscape): one page per level, one line per class (head count, ranked
// students, students at or above 10, pass and failure rates, best and lowest averages with the
// names, an empty observations cell), the level's summary under its classes, then on a page of its
// own the summary of the school (counts by sex, rates, best and lowest students with their
// classes, honour bands). A class without ranked students prints "--" for its best and lowest
// averages and takes no part in the level's and the school's. The running totals start afresh at
// each run of the report.

#include "DonneesBilanPedagogique.h"
#include "EnteteListe.h"

#include <QObject>

#include <memory>

class TImp_BilanPedagogique : public QObject {
    Q_OBJECT
public:
    explicit TImp_BilanPedagogique(QObject* owner = nullptr);
    ~TImp_BilanPedagogique() override;

    QString Session;              // the period text
    quint8 Type_de_session = 0;   // 0 sequence, 1 term, 2 year
    TCumulBilan Niveau;           // the level being printed
    TCumulBilan Total;            // the school

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelTitre;
    TQRLabel* QRLabelNiveau;
    TQRLabel* QRLabelTitreResume;
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;        // a class line
    QVector<TQRLabel*> CellulesNiveau;  // Effect, Classés, NB. Moy, % Reu, NB. S.M, % Ech of the level
    TQRLabel* QRLabelPremierNiveau;
    TQRLabel* QRLabelDernierNiveau;
    TQRLabel* QRLabelMentionsNiveau;
    QVector<TQRLabel*> LignesResume;  // the seven lines of the school summary

    // The classes the synthesis prints, in their order.
    void SetClasses(QVector<TClasseBilan> classes);

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void GroupFooterBeforePrint();
    void SummaryBand1BeforePrint();

private:
    QVector<TClasseBilan> classes_;
    std::unique_ptr<TClientDataSet> rows_;
};
