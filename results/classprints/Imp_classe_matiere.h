#pragma once
// The subjects taught in a class (A4 portrait): subject, coefficient, group and teacher, by
// subject label.

#include "DonneesImpressionsClasse.h"
#include "EnteteListe.h"

#include <QObject>

class QWidget;

class TFormImprimeMatiereParClasse : public QObject {
    Q_OBJECT
public:
    explicit TFormImprimeMatiereParClasse(QObject* owner = nullptr);

    QString Classe;  // class code

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* TitreQRLabel;
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // No, subject, coefficient, group, teacher

    // Fills the list of the class and opens its modal preview.
    static void Imprimer(QWidget* owner, const QString& CodeClasse);

    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();

private:
    QVector<TMatiereEnseignee> lignes_;
    int courant_ = 0;
};
