/*
 * Adds the parts common to the student lists to a report and hands back pointers to the labels,
 * whose captions the callers fill in later.
 */
#include "PartiesListeEleves.h"

#include <QDate>
#include <QLocale>

TPartiesListeEleves AjouterPartiesListeEleves(TQuickRep* rep, double largeur)
{
    TPartiesListeEleves p;
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    p.Entete = AjouterEnteteListe(title, largeur, QString());
    p.QRLabel1 = p.Entete.QRLabelTitre;
    p.QRLabel1->setObjectName(QStringLiteral("QRLabel1"));
    p.QRLabel1->Font.Underline = false;
    p.QRLabel1->WordWrap = true;
    p.QRLabel1->AutoStretch = true;
    // The band is created with height 0 and gets its real height here, once the header has
    // reported where it ends.
    title->Height = p.BasTitre = p.Entete.Bas;
    p.QRLabelProduit = AjouterPiedListe(rep, largeur);
    return p;
}

void AjouterSignature(TQRBand* band, double droite, double haut, TQRLabel*& Localisation, TQRLabel*& Responsable)
{
    constexpr double kLargeur = 90;
    Localisation = band->AddLabel(QStringLiteral("QRLabelLocalisation"), droite - kLargeur, haut, kLargeur, 5);
    // The second line starts 8 below the first and is 5 high, so the band needs at least 13 below
    // `haut`.
    Responsable = band->AddLabel(QStringLiteral("QRLabelResponsable"), droite - kLargeur, haut + 8, kLargeur, 5);
    for (TQRLabel* l : {Localisation, Responsable}) {
        l->Alignment = taRightJustify;
        l->Font.Bold = true;
    }
}

QString LigneLieuDate(const QString& Lieu)
{
    return Lieu + QStringLiteral(" le ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}
