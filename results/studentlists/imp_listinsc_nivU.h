#pragma once
// The students of several classes (a level, a section or the school) in two columns per page
// (A4 portrait): number, matricule, name, sex and class; the head count by sex at the end, with
// the place, the date and the head's line.

#include "PartiesListeEleves.h"

#include <QObject>

#include <memory>

class Timp_listinsc_niv : public QObject {
    Q_OBJECT
public:
    explicit Timp_listinsc_niv(QObject* owner = nullptr);
    ~Timp_listinsc_niv() override;

    void SetDataSet(std::unique_ptr<TClientDataSet> rows);

    TQuickRep* QuickRep1;
    TPartiesListeEleves Parties;
    TQRLabel* QRLabel1;  // title
    TQRLabel* QRLabelResponsable;
    TQRLabel* QRLabelLocalisation;
    TQRLabel* QRLabelEffectif;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex, class

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void SummaryBand1BeforePrint();

private:
    std::unique_ptr<TClientDataSet> rows_;
    int effectif_ = 0, filles_ = 0, garcons_ = 0;
};
