#pragma once
// The students of one class in two columns per page (A4 portrait): number, matricule, name and
// sex; the head count by sex on a page of its own at the end, with the place, the date and the
// head's line.

#include "PartiesListeEleves.h"

#include <QObject>

#include <memory>

class Timp_listinsc_classe : public QObject {
    Q_OBJECT
public:
    explicit Timp_listinsc_classe(QObject* owner = nullptr);
    ~Timp_listinsc_classe() override;

    // The rows to print (the form keeps them).
    void SetDataSet(std::unique_ptr<TClientDataSet> rows);

    TQuickRep* QuickRep1;
    TPartiesListeEleves Parties;
    TQRLabel* QRLabel1;  // title
    TQRLabel* QRLabelResponsable;
    TQRLabel* QRLabelLocalisation;
    TQRLabel* QRLabelEffectif;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void SummaryBand1BeforePrint();

private:
    std::unique_ptr<TClientDataSet> rows_;
    int effectif_ = 0, filles_ = 0, garcons_ = 0;
};
