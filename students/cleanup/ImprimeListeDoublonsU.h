#pragma once
// The printed list of duplicates (A4 portrait, printed even when empty): the school header with
// the title "Liste des doublons", the column heads, then one line per row of the duplicate search's
// grid (number, matricule, name, date and place of birth, sex, class, standing; not the amount).

#include "EnteteListe.h"

#include <QList>
#include <QObject>
#include <QStringList>

class TFormImprimeListeDoublons : public QObject {
    Q_OBJECT
public:
    // lignes: the grid's rows (its first seven columns), in grid order; empty rows are not printed.
    TFormImprimeListeDoublons(QObject* owner, const QList<QStringList>& lignes);

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // N°, then QRLabelMatricule ... QRLabelEnRegle
    int Ligne = 1;  // the next grid row to print, from 1

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();

private:
    QList<QStringList> lignes_;
};
