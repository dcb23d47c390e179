#pragma once
// The detailed list of students, one column (A4 portrait): number, matricule, name, sex, repeating,
// birth date and place, parent, contact and class; a box of statistics at the end (head count,
// boys, girls, repeating students) with the place, the date and the head's line.

#include "PartiesListeEleves.h"

#include <QObject>

#include <memory>

class TFormEtatListeElevePortraitSingleColumn : public QObject {
    Q_OBJECT
public:
    explicit TFormEtatListeElevePortraitSingleColumn(QObject* owner = nullptr);
    ~TFormEtatListeElevePortraitSingleColumn() override;

    // 0 the list covers one class (the class column is hidden), 1 one level, 2 one section, 3 the
    // whole school.
    quint8 typeliste = 3;

    void SetDataSet(std::unique_ptr<TClientDataSet> rows);

    TQuickRep* QuickRep1;
    TPartiesListeEleves Parties;
    TQRLabel* QRLabel1;  // title
    TQRLabel* QRLabelResponsable;
    TQRLabel* QRLabelLocalisation;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex, red, birth date, place, parent, contact, class
    TQRLabel* QRLabelEffectif;
    TQRLabel* QRLabelGarcons;
    TQRLabel* QRLabelFilles;
    TQRLabel* QRLabelRedoublants;

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void SummaryBand1BeforePrint();

private:
    std::unique_ptr<TClientDataSet> rows_;
    int effectif_ = 0, filles_ = 0, garcons_ = 0, redoublants_ = 0;
};
