#pragma once
// The printed conduct record of a class for a sequence: every student of the class with the number
// of his sanctions of each kind in that sequence, in two columns of students per landscape page.

#include "EnteteListe.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class Timpr_conduite : public QObject {
    Q_OBJECT
public:
    explicit Timpr_conduite(QObject* owner = nullptr);

    // The counts printed, in the order of the columns after the name: detentions, late arrivals,
    // "Retenue", "Exclusion temporaire", "Blâme conduite", council referrals.
    static const QStringList Champs;  // csg, rtr, ret, exc, blc, cd

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabel15;  // the title
    TQRLabel* QRLabel17;  // the class
    TQRLabel* QRLabelLegende1;
    TQRLabel* QRLabelLegende2;
    TQRDBText* QRDBTextMat;
    TQRDBText* QRDBTextNom;
    QVector<TQRLabel*> QRLabelComptes;  // one per field of Champs; a count of 0 is left blank
    TQRLabel* QRLabelProduit;

    // Gives it the rows (OuvrirReleveConduite), the class, the sequence and the header.
    void Preparer(TDataSet* donnees, const QString& CodeClasse, const QString& Sequence);
};
