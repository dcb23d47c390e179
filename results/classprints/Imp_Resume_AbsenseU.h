#pragma once
// The absences summary of a class (A4 portrait): one line per student who has at least one absence
// row, his justified and unjustified hours per sequence and in all, written "X(Y)", and the totals
// of the class.

#include "DonneesImpressionsClasse.h"
#include "EnteteListe.h"

#include <QObject>

class QWidget;

class TImp_Resume_Absense : public QObject {
    Q_OBJECT
public:
    explicit TImp_Resume_Absense(QObject* owner = nullptr);

    QString Classe;  // class code

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabel15;  // title
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, sequences 1 to 6, total
    QVector<TQRLabel*> Totaux;    // sequences 1 to 6, total

    // Fills the summary of the class, then previews it (modal) or prints it at once.
    static void Imprimer(QWidget* owner, const QString& CodeClasse, bool Apercu);

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();
    void SummaryBand1BeforePrint();

private:
    QVector<TAbsencesEleve> lignes_;
    int courant_ = 0;
};
