#pragma once
// The class-council decisions of a class (A4 landscape, two columns per page): when the report
// starts it reads the students of the class who have an annual average and computes each one's
// decision now (the stored decisions of the level are not read).

#include "DonneesFinAnnee.h"
#include "EnteteListe.h"

#include <QObject>

class TEtatDecisionConseilDeClasse : public QObject {
    Q_OBJECT
public:
    explicit TEtatDecisionConseilDeClasse(QObject* owner = nullptr);

    QString Classe;  // class code
    int RecordCount = 0;
    int CurrentIndex = 0;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabel24;  // title
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, decision

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();

private:
    QVector<TDecisionConseil> lignes_;
};
