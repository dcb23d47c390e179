#pragma once
// The marks statistics of one teacher (A4 landscape): one line per subject and class he gives,
// with the head count, the students evaluated and, each with its share, the marks below 10, from
// 10, from 12 to 13, from 13 to 14 and from 14, then the best, lowest and mean marks of the class
// in the subject; a summary line adds them up.

#include "DonneesStatistiques.h"
#include "EnteteListe.h"

#include <QObject>

#include <memory>

class TFormStatParEnseignant : public QObject {
    Q_OBJECT
public:
    explicit TFormStatParEnseignant(QObject* owner = nullptr);
    ~TFormStatParEnseignant() override;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* TitreMatiereQRLabel;
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // a line: #, Matière, Classe, Effectif, Evalué(s), ..., M.Cls
    QVector<TQRLabel*> Resume;    // the summary: Effectif to M.Cls

    void SetLignes(QVector<TLigneStatMatiere> lignes);
    void DetailBand1BeforePrint();
    void SummaryBand1BeforePrint();

    // The texts of a line and of the summary from "Effectif" on (10 cells each).
    static QStringList TextesLigne(const TLigneStatMatiere& l);
    static QStringList TextesResume(const QVector<TLigneStatMatiere>& lignes);

private:
    QVector<TLigneStatMatiere> lignes_;
    std::unique_ptr<TClientDataSet> rows_;
};
