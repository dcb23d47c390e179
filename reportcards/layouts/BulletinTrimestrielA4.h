#pragma once
// The A4 term report card: the card of the Standard term layout on an A4-wide page as long as
// its content. At the start of every run the page length is fitted to the subject lines; a card
// whose group lines need more room continues on a second page, and printing sends every page.
// The group caption is "Résumé  Groupe ", the group average reads "Moyenne : xx.xx/20" and the
// footer expression "Imprimé le : " with the workstation's date and time ("Group summary ",
// "Average : xx.xx/20" and "Printed on : " on an English class's card), an exempted cell shows
// "---" and the not-ranked footnote is the fixed "*NC : Non Classé".

#include "BulletinCommun.h"

class TFormBulletinTrimestrielA4 : public TFormBulletinBase {
    Q_OBJECT
public:
    explicit TFormBulletinTrimestrielA4(QObject* owner = nullptr);

    // The term number as decimal text.
    QString Trimestre;
    // The summary band was filled once for this instance.
    bool SummaryBandPrint = false;

    // Height in pixels of the content of a card of n subject lines, and the page it is fitted to
    // (millimetres: 210.2 wide, height x 1123 / 4240 long).
    static double HauteurContenuPx(int NbLignes);
    static QSizeF PageAjustee(int NbLignes);

    void FormCreate();
    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint();
    void QRBand1BeforePrint();
    void SummaryBand1BeforePrint();

private:
    TLabelsLigne Ligne;
    TQRLabel *QRLabel1, *CoefGroupQRLabel, *PointsGroupQRLabel, *MoyenneGroupQRLabel;
    TQRExpr* QRPExpr1;
};
