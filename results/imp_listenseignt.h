#pragma once
// The list of the staff (A4 landscape): from the main menu every staff member, from the staff-list
// criteria dialog those of one department, grade or function under a title of its own.

#include "EnteteListe.h"

#include <QDate>
#include <QObject>

class QWidget;
class TQRPreview;

class TImp_ListePersonnelForm : public QObject {
    Q_OBJECT
public:
    explicit TImp_ListePersonnelForm(QObject* owner = nullptr);

    int anciennete = 0;  // seniority in years of the line being printed

    // The statement of every staff member; a criterion adds its condition before the ORDER BY.
    static QString Statement(const QString& condition = QString());
    // The seniority text of an entry date, from the year of the server's date: empty for no date
    // or the same year, "1 an", otherwise the number of years and " ans".
    static QString Anciennete(const QDate& entree, int anneeCourante, int* annees = nullptr);

    // Asks for confirmation, then lists every staff member in a preview of its own (not modal);
    // the shared datasets of the data module are closed once it is open. The form is freed with
    // its preview. Returns the preview, nullptr when the user answered No.
    static TQRPreview* Imprimer(QWidget* owner);
    void SetDataSet(TDataSet* data);

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRLabel* QRLabelTitre;  // "Liste des enseignants"
    QVector<TQRDBText*> QRDBTexts;  // QRDBText1 to QRDBText9
    TQRLabel* QRLabelAnciennete;
    TQRBand* Detail;  // one line a staff member, two when a text needs them
    TQRLabel* QRLabelTotal;
    TQRLabel* QRLabelProduit;

    void DetailBand1BeforePrint();

private:
    int anneeServeur_ = 0;
    int lignes_ = 0;
};
