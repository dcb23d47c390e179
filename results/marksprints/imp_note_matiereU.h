#pragma once
// The marks sheet of a subject for one sequence (A4 portrait, two columns): the list header with
// the class, the sequence, the subject and its teacher; one line per student with his mark ("--"
// dispensed, empty without a mark); under the list the number of students evaluated, of marks at
// or above the minimum and the pass rate. The counters start afresh at each run of the report.

#include "EnteteListe.h"

#include <QObject>

#include <memory>

class Timp_note_matiere : public QObject {
    Q_OBJECT
public:
    explicit Timp_note_matiere(QObject* owner = nullptr);
    ~Timp_note_matiere() override;

    double Min_Note = 10;  // the minimum mark
    int Nb_Evalue = 0;     // students evaluated so far
    int Nb_Moyenne = 0;    // of them at or above the minimum

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelClasse;
    TQRLabel* QRLabelSequence;
    TQRLabel* QRLabelMatiere;
    TQRLabel* QRLabelEnseignant;
    TQRLabel* QRLabelProduit;
    TQRLabel* QRLabelNbEvalue;
    TQRLabel* QRLabelLibelleNbMoyenne;  // "Nombre de note(s) >= 00.00 :"
    TQRLabel* QRLabelNbMoyenne;
    TQRLabel* QRLabelTaux;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex, mark

    // The rows the sheet prints (nom, pnom, mat, sexe, note, dispense); the report keeps them.
    void SetDataSet(std::unique_ptr<TClientDataSet> rows);

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void SummaryBand1BeforePrint();

private:
    std::unique_ptr<TClientDataSet> rows_;
};
