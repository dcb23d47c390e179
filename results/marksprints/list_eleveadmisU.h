#pragma once
// The results list of a class (A4 portrait, two columns): the list header with its title and the
// column heads of both columns; one line per student with his average ("NC" for a student without
// an average); under the list the pass rate of the class.

#include "EnteteListe.h"

#include <QObject>

#include <memory>

class Tlist_eleveadmis : public QObject {
    Q_OBJECT
public:
    explicit Tlist_eleveadmis(QObject* owner = nullptr);
    ~Tlist_eleveadmis() override;

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* TitreQRLabel;
    TQRLabel* QRLabelReussite;  // "Pourcentage de Réussite : ..."
    TQRLabel* QRLabelProduit;
    QVector<TQRLabel*> Cellules;  // N°, matricule, name, average

    // The rows the list prints (mat, nom, pnom, moyenne, classe); the report keeps them.
    void SetDataSet(std::unique_ptr<TClientDataSet> rows);
    void DetailBand1BeforePrint();

private:
    std::unique_ptr<TClientDataSet> rows_;
};
