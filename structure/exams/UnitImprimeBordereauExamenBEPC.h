#pragma once
// The bilingual nominal list of the candidates of the BEPC (format "BEPC"): the centre and school
// codes, one framed line per candidate with his first optional test, the totals, the physical-
// education figures and the drawing and music counts. The series is not printed.

#include "BordereauCandidats.h"

class TFormImprimeBordereauExamenBEPC : public TBordereauCandidats {
    Q_OBJECT
public:
    explicit TFormImprimeBordereauExamenBEPC(QObject* owner = nullptr);

    TQRLabel* QRLabelCentre;
    TQRLabel* QRLabeleTABLISSEMENT;
    TQRLabel* QRLabelRegion;
    TQRLabel* QRLabelDepartement;
    TQRLabel* QRLabelExamen;
    TQRLabel* QRLabelSession;
    TQRLabel* QRLabelSessionPiedDePage;
    TQRLabel* QRLabelNbDessin;
    TQRLabel* QRLabelNbMusique;
    TQRLabel* QRLabelPage;

    void PrintHeader(const TCExamen* Examen, const TCSerie* Serie) override;
    void PageFooterBand1BeforePrint() override;

protected:
    void RemplirStatEF() override;
    void LigneEpreuves(const TCEleveExamen& c) override;
};
