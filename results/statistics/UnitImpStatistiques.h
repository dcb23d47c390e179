#pragma once
// The general statistics (A4 landscape): one line per class with its head counts by sex, its
// students evaluated, those with a pass average (by sex), the pass rate, the best, lowest and mean
// averages and the head teacher; then the totals and the school's general average for the period.
// A class without any average prints "--" for its averages and takes no part in the best and
// lowest of the totals.

#include "DonneesStatistiques.h"
#include "EnteteListe.h"

#include <QObject>

#include <memory>

class TFormImpStatistiques : public QObject {
    Q_OBJECT
public:
    explicit TFormImpStatistiques(QObject* owner = nullptr);
    ~TFormImpStatistiques() override;

    QString CodeSession;            // "S1".."S6", "T1".."T3" or "AN"
    bool OnlyEleveEnRegle = false;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelTitre;
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Titres;    // the column heads
    QVector<TQRLabel*> Cellules;  // a class line
    QVector<TQRLabel*> Totaux;    // the summary line

    // The three heads of the pass average: "Moyenne >= m", "Moy >= m -- Filles", "Moy >= m -- Garçons".
    void SetCaptionsMoyenne(const QString& Minimum);
    void SetLignes(QVector<TLigneStatGenerale> lignes);

    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();

    static QStringList TextesLigne(const TLigneStatGenerale& l);
    static QStringList TextesTotaux(const QVector<TLigneStatGenerale>& lignes, double MoyenneGenerale);

private:
    QVector<TLigneStatGenerale> lignes_;
    std::unique_ptr<TClientDataSet> rows_;
};
