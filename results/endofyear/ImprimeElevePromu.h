#pragma once
// The promoted or the repeating students of a class or a level (A4 portrait): when the report
// starts it reads the students of its scope with their annual averages and keeps those whose
// decision, computed now, promotes them (TypeEtat 1) or makes them repeat (TypeEtat 2); one line
// each. Printing again from the preview reads the database again.

#include "DonneesFinAnnee.h"
#include "EnteteListe.h"

#include <QObject>

#include <vector>

class TFormImprimeElevePromu : public QObject {
    Q_OBJECT
public:
    explicit TFormImprimeElevePromu(QObject* owner = nullptr);

    bool ParClasse = false;  // one class: the class column stays empty
    QString Classe;          // class code (class picker)
    QString Niveau;          // level name (level picker)
    int CurrentIndex = 0;    // next entry of Eleves to print
    quint8 TypeEtat = 1;     // 1 promoted students, 2 repeating students
    std::vector<TDecisionEleve> Eleves;  // the students retained, built when the report starts
    TPerimetreFinAnnee Perimetre;        // the students read

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabel24;  // title
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex, birth date, average, class

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();
};
