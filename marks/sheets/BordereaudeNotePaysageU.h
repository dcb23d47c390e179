#pragma once
// The landscape mark sheet of a class for all its subjects (A4 landscape): the school block, the
// title, then one numbered line per student (matricule, name) with 17 framed empty cells, one per
// subject of the class whose code heads the column. The rows (mat, noms) are supplied line by line
// from the student rows given.

#include "MiseEnPageBordereau.h"

#include <QObject>

#include <array>

class TBordereaudeNotePaysageForm : public QObject, public TBlocEcole {
    Q_OBJECT
public:
    static constexpr int NbColonnes = 17;
    explicit TBordereaudeNotePaysageForm(QObject* owner = nullptr);

    TQuickRep* QuickRep1;
    TQRLabel* TitreQRLabel;
    std::array<TQRLabel*, NbColonnes> QRLabelMatiere{};  // QRLabelMatiere1 to QRLabelMatiere17
    TQRLabel* MatriculeQRLabel;
    TQRLabel* NomQRLabel;
    std::array<TQRLabel*, NbColonnes> QRLabelData{};  // QRLabelData1 to QRLabelData17
    TQRLabel* QRLabelCopyRight;

    int NB_Matiere = 0;    // subject columns in use
    int CurrentIndex = 0;  // rows supplied so far
    TDataSet* Eleves = nullptr;  // the student rows (mat, noms)

    // The header of column Colonne + 1 (0 to 16) shows the subject code; the coefficient is not printed.
    void InitEntete(int Colonne, const QString& CodeMatiere, double Coefficient);
    // Empties the headers beyond NB_Matiere when it is between 9 and 16.
    void UpdateEntete();

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();
};
