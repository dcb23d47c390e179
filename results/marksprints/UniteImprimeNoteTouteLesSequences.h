#pragma once
// The yearly marks sheet of a subject (A4 portrait, one column): the list header, "Relevé annuel
// des notes par matières", the school year, the class, the subject and its teacher; one line per
// student with his six sequence marks; under the list, per sequence, the number of students
// evaluated, of marks at or above the minimum and the pass rate. The counters start afresh at
// each run of the report.

#include "EnteteListe.h"

#include <QObject>

#include <array>
#include <memory>

class TFormImprimeNoteTouteLesSequences : public QObject {
    Q_OBJECT
public:
    explicit TFormImprimeNoteTouteLesSequences(QObject* owner = nullptr);
    ~TFormImprimeNoteTouteLesSequences() override;

    double MinNote = 10;
    std::array<int, 6> Nb_Evalue{};   // per sequence 1 to 6 (index 0 to 5)
    std::array<int, 6> Nb_Moyenne{};

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelAnnee;  // the school-year code under the title
    TQRLabel* QRLabelClasse;
    TQRLabel* QRLabelMatiere;
    TQRLabel* QRLabelEnseignant;
    TQRLabel* QRLabelProduit;
    TQRLabel* QRLabelLibelleNbMoyenne;
    std::array<TQRLabel*, 6> QRLabelNbEvalue{};
    std::array<TQRLabel*, 6> QRLabelNbMoyenne{};
    std::array<TQRLabel*, 6> QRLabelTaux{};
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sex, SEQ1 to SEQ6

    // The rows the sheet prints (nom, pnom, mat, sexe, note1..6, dispense1..6); the report keeps them.
    void SetDataSet(std::unique_ptr<TClientDataSet> rows);

    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void SummaryBand1BeforePrint();

private:
    std::unique_ptr<TClientDataSet> rows_;
};
