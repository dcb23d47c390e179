#pragma once
// The summary bands of the Standard and A4 report-card layouts, built from the measures of each
// layout (millimetres inside the band). The components carry the names the filling routines
// address; the frames and grey heading cells are shapes.

#include "BulletinCommun.h"

// Sequence cards: discipline (two columns of captions and values), student work, class profile,
// then work appreciation, observations and the head's visa, and the parent's and head teacher's
// visas.
struct TGeoResumeSequentiel {
    double Tete = 5.3;  // height of the heading cells
    double HautBas = 27.0;  // bottom of the three upper blocks
    double DiscG = 0, DiscD = 0, CapG1 = 0, ValG1 = 0, CapG2 = 0, ValG2 = 0, CapSize = 6;
    double Lignes[4] = {};
    double TravG = 0, TravD = 0, PointsG = 0, CoefG = 0, CapTop = 0, TotTop = 0, MoyG = 0, MoySize = 10;
    double MoyTops[3] = {};
    double ProfG = 0, ProfD = 0, PCap1 = 0, PVal1 = 0, PCap2 = 0, PVal2 = 0;
    double PTops[3] = {};
    double ExplG = 0, ExplTop = 0;
    double Top2 = 0, AppG = 0, AppD = 0, ObsG = 0, ObsD = 0, VisaG = 0, VisaD = 0, VisaBas = 0;
    double AppTops[2] = {};
    double DateTop = 0, DateSize = 8, RespG = 0, RespTop = 0, SigG = 0, SigTop = 0;
    double ParTop = 0, ParBas = 0;
};
void AjouterResumeSequentiel(TQRBand* Band, const TGeoResumeSequentiel& G);

// Term cards: discipline per sequence and for the term (named row cells and rules), student work
// with the two sequence averages, class profile (named rows), recall of averages, then the lower
// blocks as on sequence cards. A4 names a few components differently.
struct TGeoResumeTrimestriel {
    bool A4 = false;
    double Tete = 5.0;
    double DiscG = 0, DiscD = 0, DiscBas = 0, CapG = 0, CapSize = 7, TitreDiscG = 0;
    double TitresG[3] = {}, ReglesG[3] = {};
    double Lignes[8] = {};
    double TravG = 0, TravD = 0, TCapG = 0, TValG = 0, TRegle = 0, MoyG = 0, MoySize = 10;
    double TLignes[4] = {};
    double MoyTops[3] = {};
    double ProfG = 0, ProfD = 0, PCapG = 0, PValG = 0, PRegle = 0, FormG = 0, FormTop = 0;
    double PLignes[6] = {};
    double RapG = 0, RapD = 0, RapTextG = 0;
    double RapTops[4] = {};
    double ExplG = 0, ExplTop = 0;
    double Top2 = 0, AppG = 0, AppD = 0, ObsG = 0, ObsD = 0, VisaG = 0, VisaD = 0, VisaBas = 0;
    double AppTops[2] = {};
    double DateG = 0, DateTop = 0, DateSize = 8, RespG = 0, RespTop = 0, SigG = 0, SigTop = 0;
    double ParTop = 0, ParBas = 0;
};
void AjouterResumeTrimestriel(TQRBand* Band, const TGeoResumeTrimestriel& G);
