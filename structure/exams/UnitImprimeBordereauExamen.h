#pragma once
// The general nominal list of the candidates of an exam and series, "BORDEREAU NOMINATIF DES
// CANDIDATS" (format "BAC/Probatoire"): one framed line per candidate with his two optional tests,
// the totals, the physical-education figures and the table of the optional tests chosen. With the
// line limit the signature lines of the page footer print on the first page only.

#include "BordereauCandidats.h"

class TFormImprimeBordereauExamen : public TBordereauCandidats {
    Q_OBJECT
public:
    explicit TFormImprimeBordereauExamen(QObject* owner = nullptr);

    int nb_ESF = 0, nb_fille_ESF = 0, nb_garcon_ESF = 0;
    int nb_chimie = 0, nb_fille_Chimie = 0, nb_garcon_chimie = 0;
    int nb_physique = 0, nb_fille_Physique = 0, nb_garcon_Physique = 0;
    int nb_svt = 0, nb_fille_SVT = 0, nb_garcon_SVT = 0;
    int nb_Info = 0, nb_fille_Info = 0, nb_garcon_Info = 0;

    TQRLabel* QRLabeleTABLISSEMENT;
    TQRLabel* QRLabelExamen;
    TQRLabel* QRLabelSERIE;
    TQRLabel* QRLabelSession;
    TQRLabel* QRLabelEF2;
    // Counts of the optional-test table.
    TQRLabel* QRLabelNbChimie;
    TQRLabel* QRLabelNbPhysique;
    TQRLabel* QRLabelNbSVT;
    TQRLabel* QRLabelNbInformatique;
    TQRLabel* QRLabelNbDessin;
    TQRLabel* QRLabelNbESF;
    TQRLabel* QRLabelNbMusique;
    // Page footer.
    TQRLabel* QRLabelSignatureEtablissement;
    TQRLabel* QRLabelSignatureCentre;
    TQRLabel* QRLabelPage;

    void PrintHeader(const TCExamen* Examen, const TCSerie* Serie) override;
    void QuickRep1BeforePrint() override;
    void PageFooterBand1BeforePrint() override;

protected:
    void RemplirStatEF() override;
    void LigneEpreuves(const TCEleveExamen& c) override;
    void RemettreCompteurs() override;

private:
    double hautSignatures_ = 0;  // design top of the signature lines
};
