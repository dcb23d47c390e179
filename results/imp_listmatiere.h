#pragma once
// The list of the subjects (A4 portrait), printed from the main menu.

#include "EnteteListe.h"

#include <QObject>

class QWidget;

class Timp_listematiere : public QObject {
    Q_OBJECT
public:
    explicit Timp_listematiere(QObject* owner = nullptr);

    static const QString Statement;

    // Asks for confirmation, then runs the statement and shows the modal preview at 100 %.
    static void Imprimer(QWidget* owner);
    void SetDataSet(TDataSet* data);

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRDBText* QRDBText1;  // code
    TQRDBText* QRDBText2;  // lib
    TQRLabel* QRLabelProduit;
};
