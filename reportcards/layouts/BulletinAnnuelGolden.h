#pragma once
// The Golden annual report cards of one student. The annual card shows the six sequence marks of
// every subject beside the annual mark; the annual card by terms (UnitBulletinAnnuelTroisTrimestre.h)
// shows the three term marks instead. Dispensed cells print "---". For school years before
// "2019/2020" the card writes its summary captions itself (at every run); from "2019/2020" on the
// summary routine writes them once per instance. The footer prints the workstation's date and time, in
// the card's language.

#include "BulletinGoldenCommun.h"
#include "LignesMatiere.h"

class TFormBulletinAnnuelGoldenBase : public TFormBulletinGolden {
    Q_OBJECT
public:
    // The student's orientation series (stored by the per-student dialog; the card does not read it).
    QString OrientationSerie;
    // The summary routine ran once for this instance.
    bool SummaryBandPrint = false;

    void QuickRepGoldenBeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();

protected:
    // Periods: 6 sequences or 3 terms, with the x and width of each mark column and of the columns
    // after them.
    struct TGeometrie {
        int NbPeriodes;
        QString MotPeriode;  // column titles "Seq1".. or "Trim1"..
        QString CadreNote;   // frame names of the mark cells, followed by the period number
        double Periodes[6];
        double LargeurPeriode;
        double Moy[2], Coef[2], Total[2], Rang[2], MCla[2], Min[2], Max[2], App[2];
    };
    TFormBulletinAnnuelGoldenBase(QObject* owner, const QString& name, const TGeometrie& G);

private:
    int nbPeriodes_;
    TQRLabel* QRLabelEnseignant;
    TLignesMatiere LignesMatiere;
    TQRLabel* NoteSequence[6] = {};
    TQRLabel *NoteAnnuelleQRLabel, *PointAnnuelQRLabel, *RangMatiereQRLabel, *AppreciationMatiereQRLabel;
    TQRLabel *QRLabelGroupSummary, *CoefGroupQRLabel, *PointsGroupQRLabel, *MoyenneGroupQRLabel;
};

class TFormBulletinAnnuelGolden : public TFormBulletinAnnuelGoldenBase {
    Q_OBJECT
public:
    explicit TFormBulletinAnnuelGolden(QObject* owner = nullptr);
};
