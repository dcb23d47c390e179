#pragma once
// The printed transfer request: a letter to the head of another school asking to take the student
// in, with his averages of the year, the end-of-year decision and blank lines for the answer.
// Filled by the request dialog (DemandeTransfertElt).

#include <QObject>
#include <QVector>

class TQRImage;
class TQRLabel;
class TQuickRep;

class TDemandeTransfertForm : public QObject {
    Q_OBJECT
public:
    explicit TDemandeTransfertForm(QObject* owner = nullptr);

    TQuickRep* QuickRepDemandeDeTransfert;

    // Turns off the four frame sides of the label and clears its caption.
    static void hideQRLabel(TQRLabel* Label);

    TQRImage* QRImageLogoEtablissement;
    TQRLabel* QRLabelDelegationRegionale;
    TQRLabel* QRLabelDelegationRegionaleAnglais;
    TQRLabel* QRLabelDelegationDepartementale;
    TQRLabel* QRLabelDelegationDepartementaleAnglais;
    TQRLabel* QRLabelNomEtablissementFrancais;
    TQRLabel* QRLabelNomEtablissementAnglais;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleFrancais;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleAnglais;
    TQRLabel* QRLabelNomResponsable;
    TQRLabel* QRLabelQualiteDuResponsableEtEtablissement;
    TQRLabel* QRLabelObjet;
    TQRLabel* QRLabelNomEleve;
    TQRLabel* QRLabelDateDeNaissanceEleve;
    TQRLabel* QRLabelLieuDeNaissanceEleve;
    TQRLabel* QRLabelAncienneClasseEleve;
    TQRLabel* QRLabelAnneeScolaire;
    QVector<TQRLabel*> QRLabelLabelMoyenne;    // 1 to 6
    QVector<TQRLabel*> QRLabelMoyenneSequence; // 1 to 6
    TQRLabel* QRLabelMoyenneAnnuelle;
    TQRLabel* QRLabelDecisionConseil;
    TQRLabel* QRLabelMotif;
    TQRLabel* QRLabelLocalite;
    TQRLabel* QRLabelResponsable;
    TQRImage* QRImagePhotoEleve;
};
