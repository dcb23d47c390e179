#pragma once
// The marks statistics per subject (A4 landscape): each subject on a new page, its levels one
// after the other, one line per class (head count, students ranked in the subject, marks at or
// above 10, pass and failure rates, best and lowest marks with the students holding them), the
// level's summary under its classes, then the subject's summary (shares over its head count). A
// class without a mark to rank prints "--" for its best and lowest marks and takes no part in the
// level's and the subject's. The running totals start afresh at each run of the report.

#include "DonneesStatistiques.h"
#include "EnteteListe.h"

#include <QObject>

#include <memory>

class TImp_StatParMatiere : public QObject {
    Q_OBJECT
public:
    explicit TImp_StatParMatiere(QObject* owner = nullptr);
    ~TImp_StatParMatiere() override;

    QString Session;              // the period text
    QString Table_Name;           // the work object the figures were read from (term and year)
    quint8 Type_de_session = 0;   // 0 sequence, 1 term, 2 year
    TCumulStat Niveau;            // the level being printed
    TCumulStat Matiere;           // the subject being printed

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* TitreMatiereQRLabel;
    TQRLabel* TitreResumeQRLabel;
    TQRLabel* QRLabelMatiere;
    TQRLabel* QRLabelNiveau;
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;        // a class line
    QVector<TQRLabel*> CellulesNiveau;  // Effect, Classés, NB. Moy, % Reu, NB. S.M, % Ech of the level
    TQRLabel* QRLabelDernierNiveau;
    TQRLabel* QRLabelPremierNiveau;
    TQRLabel* QRLabelMentionsNiveau;
    QVector<TQRLabel*> LignesResume;  // the subject's summary

    void SetLignes(QVector<TLigneStatMatiere> lignes);

    void InitVriable();
    void DetailBand1BeforePrint();
    void ResumeNiveauQRBandBeforePrint();
    void ResumeMatiereQRBandBeforePrint();

private:
    QVector<TLigneStatMatiere> lignes_;
    std::unique_ptr<TClientDataSet> rows_;
};
