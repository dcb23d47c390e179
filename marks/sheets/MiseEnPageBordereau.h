#pragma once
// What the printed mark sheets and the marks statement share: the school block of the title band
// (the national lines, the school's names, mottos, postal lines and school year in French at the
// left and in English at the right, the logo between them), framed column heads and cells, and
// the page footer (product caption, print date and time, page number).

#include "QuickRep.h"

#include <QStringList>
#include <QVector>

struct TBlocEcole {
    TQRImage* LogoQRImage = nullptr;
    TQRLabel* QRLabelNomEtablissementFrancais = nullptr;
    TQRLabel* QRLabelNomEtablissementAnglais = nullptr;
    TQRLabel* QRLabelDeviseFrancais = nullptr;
    TQRLabel* QRLabelDeviseAnglais = nullptr;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleFrancais = nullptr;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleAnglais = nullptr;
    TQRLabel* QRLabelAnneeScolaireFrancais = nullptr;
    TQRLabel* QRLabelAnneeScolaireAnglais = nullptr;
};

// A report on A4 paper named QuickRep1, Arial 9.
TQuickRep* NouveauBordereau(QObject* owner, TQROrientation orientation, const QString& titre);
// The school block at the top of the band (seven lines of 4 mm), across the given width.
TBlocEcole AjouterBlocEcole(TQRBand* band, double largeur);
// A text of one line (4 mm high).
TQRLabel* TexteBordereau(TQRBand* band, const QString& nom, double left, double top, double width, const QString& texte = QString(),
                         bool gras = false, TAlignment alignement = taLeftJustify);
// Shaded framed heads side by side on the band (edges in mm), named QRLabelColonne1, ...
void AjouterTetes(TQRBand* band, const QVector<double>& bords, const QStringList& titres, double hauteur = 6);
// A frame per column of a line.
void AjouterCadres(TQRBand* band, const QVector<double>& bords, double hauteur);
// The page footer; returns its product caption QRLabelCopyRight.
TQRLabel* AjouterPiedBordereau(TQuickRep* rep, double largeur);
// The pass-rate block left blank for the teacher ("Taux de réussite:", "- Global: ", "- Filles: ",
// "- Garçons: ") in a summary band.
void AjouterTauxReussite(TQuickRep* rep, double largeur);

// The caption of the footer of the mark sheets and the statement.
extern const QString LIBELLE_PRODUIT_NOTES;
