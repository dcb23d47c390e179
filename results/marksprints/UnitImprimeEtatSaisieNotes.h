#pragma once
// The marks-entry status (A4 portrait): the list header, the title, three boxed columns (two named
// by the caller, then "Observation") and one framed line per row: per assignment of a class (subject,
// assignment) or per class of a section (level, class).

#include "EnteteListe.h"

#include <QObject>

#include <memory>

class TFormImprimeEtatSaisieNotes : public QObject {
    Q_OBJECT
public:
    explicit TFormImprimeEtatSaisieNotes(QObject* owner = nullptr);
    ~TFormImprimeEtatSaisieNotes() override;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelTitre;
    TQRLabel* QRLabelColonne1;
    TQRLabel* QRLabelColonne2;
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // first field, second field, observation

    // The fields and captions of the first two columns.
    void SetColonnes(const QString& Champ1, const QString& Libelle1, const QString& Champ2, const QString& Libelle2);
    // The rows printed (the two fields and observation); the report keeps them.
    void SetDataSet(std::unique_ptr<TClientDataSet> rows);
    void DetailBand1BeforePrint();

private:
    QString champ1_, champ2_;
    std::unique_ptr<TClientDataSet> rows_;
};
