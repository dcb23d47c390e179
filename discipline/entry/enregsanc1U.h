#pragma once
// The late-arrival and detention grid of a class for one sequence: hours of late arrival
// ("Retard") and of detention ("Consigne") per student, for new entries (the students who have
// neither yet) or for corrections (every student of the class). "&Enregistrer" saves the grid
// with its journal row.

#include "DonneesDiscipline.h"

#include <QDialog>
#include <QVector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TGrilleHeures;
class TGardeSaisie;

class TEnregSanc1 : public QDialog {
    Q_OBJECT
public:
    explicit TEnregSanc1(QWidget* owner = nullptr);
    ~TEnregSanc1() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QString Seq;  // the sequence
    quint8 App = 1;  // 1 new entries, 0 corrections

    QLineEdit* EditCodeClasse;
    QLineEdit* EditSequence;
    QTableWidget* SG1;
    TGrilleHeures* Grille;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    // Fills the grid for a class and a sequence; the caption follows the mode.
    void Preparer(quint8 app, const QString& CodeClasse, const QString& Sequence, const QVector<TLigneHeures>& Lignes);

    void BitBtnEnregistrerClick();
};
