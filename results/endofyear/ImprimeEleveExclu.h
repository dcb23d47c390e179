#pragma once
// The excluded students of a class or a level with the reasons (A4 landscape): when the report
// starts it reads the students of its scope with their annual averages, computes their decisions
// and keeps those excluded; for the levels ending with the Probatoire or the Baccalauréat (order
// 6 or 7) only those excluded for conduct, or only the others, as ExclusionDefinitive says.

#include "DonneesFinAnnee.h"
#include "EnteteListe.h"

#include <QObject>

#include <vector>

class TFormImprimeEleveExclu : public QObject {
    Q_OBJECT
public:
    explicit TFormImprimeEleveExclu(QObject* owner = nullptr);

    bool ParClasse = false;
    bool ExclusionDefinitive = true;  // order 6 or 7: excluded for conduct (true) or the others
    QString Niveau;                   // level name
    int CurrentIndex = 0;
    int OrdreNiveau = -1;             // the level order; -1: every excluded student
    std::vector<TDecisionEleve> Eleves;
    TPerimetreFinAnnee Perimetre;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabel24;  // title
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex, birth date, average, class, motif

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();
};
