#pragma once
// The annual sheet of a class (A4 portrait, one column): the school header, the title, the class,
// the school year, blank places for the teacher and the subject, then one line per student
// (row number, matricule, name, sex) with six empty boxes, one per sequence, to fill in by hand;
// under the list the pass-rate block left blank for the teacher. The rows come from the dataset
// given (mat, nom, pnom, sexe); the layout has no band handler.

#include "MiseEnPageBordereau.h"

#include <QObject>

#include <array>

class TFormBordereauAnnee : public QObject, public TBlocEcole {
    Q_OBJECT
public:
    // ParMatiere: a sheet per subject, each headed by its subject and teacher (see FaireFicheParMatiere).
    explicit TFormBordereauAnnee(QObject* owner = nullptr, bool ParMatiere = false);

    TQuickRep* QuickRep1;
    TQRLabel* TitreQRLabel;  // "Bordereau annuel de notes "
    TQRLabel* QRLabel17;     // the class, after "Classe:"
    TQRLabel* QRLabel22;     // the school year
    TQRLabel* QRLabel21;     // "Enseignant:"
    TQRLabel* QRLabel24;     // "Matiere :"
    std::array<TQRLabel*, 6> QRLabelTitlePeriode{};  // "Seq. 1" to "Seq. 6"
    TQRDBText* QRDBText1;    // mat
    TQRDBText* QRDBText2;    // sexe
    TQRExpr* QRExprNoms;     // nom + " " + pnom
    TQRLabel* QRLabel1;      // "Taux de réussite:"
    TQRLabel* QRLabel7;      // "- Global: "
    TQRLabel* QRLabel8;      // "- Filles: "
    TQRLabel* QRLabel10;     // "- Garçons: "
    TQRLabel* QRLabelCopyRight;
    TQRLabel* QRLabelEnseignant = nullptr;  // the teacher and the subject of a sheet per subject
    TQRLabel* QRLabelMatiere = nullptr;

    // The rows of the sheet: the report and its two data-bound texts read them.
    void SetDataSet(TDataSet* rows);
};
