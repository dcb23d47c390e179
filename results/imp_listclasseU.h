#pragma once
// The list of the classes with their head counts (A4 portrait), printed from the main menu.

#include "EnteteListe.h"

#include <QObject>

class QWidget;

class Timp_listclasse : public QObject {
    Q_OBJECT
public:
    explicit Timp_listclasse(QObject* owner = nullptr);

    // Running totals over the classes printed.
    int Effectif = 0, En_regle = 0, Garcon = 0, Fille = 0, Garcon_en_regle = 0, Fille_en_regle = 0;

    // The statement of the list: one row per class with its counts of students.
    static const QString Statement;

    // Asks for confirmation, then runs the statement and shows the modal preview.
    static void Imprimer(QWidget* owner);
    // Binds the report and its data fields to the rows to print.
    void SetDataSet(TDataSet* data);

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRDBText* QRDBText1;  // code
    TQRDBText* QRDBText2;  // lib
    TQRDBText* QRDBText3;  // niv
    TQRLabel* QRLabelEffectif;
    TQRLabel* QRLabelEnRegle;
    TQRLabel* QRLabelTotalEffectif;
    TQRLabel* QRLabelTotalEnRegle;
    TQRLabel* QRLabelProduit;

    void QuickRep1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();
};
