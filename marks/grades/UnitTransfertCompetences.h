#pragma once
// The copy of the competences of one class and period to another class and period, subject by
// subject (a subject the destination does not teach is skipped). The destination period must have
// no competence yet; a teacher copies only between the subjects he teaches. Nothing here writes a
// journal row.

#include "DonneesCompetences.h"

#include <QDialog>

class QPushButton;
class TSelecteurClassePeriode;

class TFormTransfertCompetences : public QDialog {
    Q_OBJECT
public:
    explicit TFormTransfertCompetences(QWidget* owner = nullptr);

    TSelecteurClassePeriode* Source;       // "De la classe de"
    TSelecteurClassePeriode* Destination;  // "Vers la classe de"
    QPushButton* BitBtnAjouter;            // "Transférer"
    QPushButton* ButtonFermer;

    void Preparer();
    static void Ouvrir(QWidget* owner);

    void BitBtnAjouterClick();
};
