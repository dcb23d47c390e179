#pragma once
// The printed list of the temporary exclusions of a period, class by class: the days the council
// decided, and the days that a student's detention or unjustified absence hours call for.

#include "EtatsDiscipline.h"

#include <QObject>

class TEtatExclusionsTemporaires : public QObject {
    Q_OBJECT
public:
    explicit TEtatExclusionsTemporaires(QObject* owner = nullptr);

    TEtatParClasse Etat;
    TQuickRep* QuickRep1;
    TQRLabel* QRLabel24;  // the title
    TQRLabel* QRLabelTotal;

    static QString Titre(const TPeriodeDiscipline& Periode);
    // Gives it the rows of the list (OuvrirExclusionsTemporaires), its title and its header.
    void Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode);
};
