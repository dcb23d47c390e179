#pragma once
// The printed list of the students to bring before the discipline council for a period, class by
// class: the council's decisions (their days) and the students whose detention or unjustified
// absence hours reached the council's threshold (their hours).

#include "EtatsDiscipline.h"

#include <QObject>

class TEtat_CD : public QObject {
    Q_OBJECT
public:
    explicit TEtat_CD(QObject* owner = nullptr);

    TEtatParClasse Etat;
    TQuickRep* QuickRep1;
    TQRLabel* QRLabelTitre;
    TQRLabel* QRLabelProviseur;  // "Le proviseur", under the list

    // The title of the list for the period.
    static QString Titre(const TPeriodeDiscipline& Periode);
    // Gives it the rows of the list (OuvrirListeConseil), its title and its header.
    void Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode);
};
