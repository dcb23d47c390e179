#pragma once
// The resigned students of a class or a level (annual average below 0), A4 portrait: every
// student of the statement, one line each; no decision is computed.

#include "DonneesFinAnnee.h"
#include "EnteteListe.h"

#include <QObject>

class TFormImprimeEleveDemissionnaire : public QObject {
    Q_OBJECT
public:
    explicit TFormImprimeEleveDemissionnaire(QObject* owner = nullptr);

    bool ParClasse = false;
    QString Niveau;  // level name
    TPerimetreFinAnnee Perimetre;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabel24;  // title
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex, birth date, class

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();

private:
    QVector<TEleveFinAnnee> lignes_;
    int courant_ = 0;
};
