#pragma once
// What the printed mark sheets and the marks statement share: the size of the school block of the
// title band (the block itself is the printed lists' one), framed column heads and cells, and the
// page footer (product caption, print date and time, page number).

#include "EnteteListe.h"
#include "QuickRep.h"

#include <QStringList>
#include <QVector>

// The school block of the sheets: the lists' block, narrower (language blocks of 75 mm, a logo
// of 26 mm), at the top of the title band.
constexpr TFormatBlocEcole FORMAT_BLOC_BORDEREAU{75, 26};

// A report on A4 paper named QuickRep1, Arial 9.
TQuickRep* NouveauBordereau(QObject* owner, TQROrientation orientation, const QString& titre);
// A text of one line (4 mm high).
TQRLabel* TexteBordereau(TQRBand* band, const QString& nom, double left, double top, double width, const QString& texte = QString(),
                         bool gras = false, TAlignment alignement = taLeftJustify);
// Shaded framed heads side by side on the band (edges in mm), from the column `premiere` on, named
// from `nom` (QRLabelColonne1, ... unless said); returns them.
QVector<TQRLabel*> AjouterTetes(TQRBand* band, const QVector<double>& bords, const QStringList& titres, double hauteur = 6,
                                int premiere = 0, const QString& nom = QStringLiteral("QRLabelColonne%1"));
// A frame per column of a line.
void AjouterCadres(TQRBand* band, const QVector<double>& bords, double hauteur);
// The page footer; returns its product caption QRLabelCopyRight.
TQRLabel* AjouterPiedBordereau(TQuickRep* rep, double largeur);
// The pass-rate block left blank for the teacher ("Taux de réussite:", "- Global: ", "- Filles: ",
// "- Garçons: ") in a summary band; returns those four texts.
QVector<TQRLabel*> AjouterTauxReussite(TQuickRep* rep, double largeur);
// The same block at the top of the band given.
QVector<TQRLabel*> AjouterTauxReussite(TQRBand* band, double largeur);

// A sheet per subject. Its rows are the class's students once per subject, in subject order, each
// row carrying the subject's code (matiere), label (lib_matiere) and teacher (enseignant). Each
// subject starts a page; the header band given (a page header, so that every page of a subject
// names it) shows the teacher and the subject beside "Enseignant:" and "Matiere :" (their tops at
// `haut`, the subject's from `gaucheMatiere`); the lines are numbered from 1 in each subject, in
// place of `numero`; the pass-rate block closes each subject.
struct TFicheMatiere {
    TQRLabel* Enseignant = nullptr;  // QRLabelEnseignant
    TQRLabel* Matiere = nullptr;     // QRLabelMatiere
    QVector<TQRLabel*> Taux;         // the pass-rate block
};
TFicheMatiere FaireFicheParMatiere(TQuickRep* rep, TQRBand* entete, TQRBand* detail, TQRSysData* numero, double largeur, double haut,
                                   double gaucheMatiere);

// Every text of the report stays whole inside its box: a text longer than its box (a long name,
// the ministry's line of the school block, a long class or subject label, a teacher's name) is
// printed in a smaller size, and its line keeps its height. Called once the report is laid out.
void TextesDansLeursCases(TQuickRep* rep);

// The caption of the footer of the mark sheets and the statement.
extern const QString LIBELLE_PRODUIT_NOTES;
