#pragma once
// The copy of the competences of one class and period to another class and period, subject by
// subject (a subject the destination does not teach is skipped). The destination period must have
// no competence yet; a teacher copies only between the subjects he teaches. Nothing here writes a
// journal row.

#include <QDialog>

class QPushButton;
class TSelecteurClassePeriode;

// A class and a period (TypeSession 0 sequence, 1 term, 2 year; Session ignored for the year).
struct TClassePeriode {
    QString Classe;
    int TypeSession = 0;
    int Session = 1;
};

// The competences stored for the subjects of the class and period (only the subjects the teacher
// teaches when Enseignant is not empty).
int NombreCompetences(const TClassePeriode& Periode, const QString& Enseignant = QString());
// The copy, in the caller's transaction; returns the number of competences copied. A destination
// subject that already has a competence for the destination period keeps it.
int TransfererCompetences(const TClassePeriode& Source, const TClassePeriode& Destination,
                          const QString& Enseignant = QString());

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
