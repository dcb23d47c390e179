/*
 * Lays out and fills the candidate list for the BEPC, with heads in French and English and a
 * single optional test. The constructor places the bands and labels once, and PrintHeader adds the
 * school codes, region, exam and session. LigneEpreuves prints and counts the optional test of
 * each candidate, and RemplirStatEF writes the totals for Dessin and Musique into the summary. The
 * rest of the printing rests on the base class TBordereauCandidats, to which the constructor hands
 * the finished bands.
 */
#include "UnitImprimeBordereauExamenBEPC.h"

#include "DonneesExamens.h"
#include "LoginState.h"
#include "UniteCEleveExamen.h"

namespace {
// The seven column widths add up to this value (12 + 110 + 28 + 70 + 17 + 17 + 23 = 277), so a
// change to one has to be made up in another.
constexpr double kLargeur = 277;
constexpr double kLigne = 5.5;

// Number, name, birth date, birthplace, sex, PE, optional test (mm).
const double kColonnes[] = {12, 110, 28, 70, 17, 17, 23};

// Left edge of a column counted from 0: Gauche(4) = 12 + 110 + 28 + 70 = 220 for the sex. The last
// column starts at 254 and ends at 277.
double Gauche(int colonne)
{
    double x = 0;
    for (int i = 0; i < colonne; ++i) x += kColonnes[i];
    return x;
}

// Creates a label with its alignment and weight; labels created without a caption get one later or
// stay empty frames.
TQRLabel* Texte(TQRBand* band, const QString& name, double left, double top, double width, double height,
                const QString& caption = QString(), TAlignment alignement = taLeftJustify, bool gras = false)
{
    TQRLabel* l = band->AddLabel(name, left, top, width, height, caption);
    l->Alignment = alignement;
    l->Font.Bold = gras;
    return l;
}
} // namespace

TFormImprimeBordereauExamenBEPC::TFormImprimeBordereauExamenBEPC(QObject* owner) : TBordereauCandidats(owner)
{
    setObjectName(QStringLiteral("FormImprimeBordereauExamenBEPC"));
    TQuickRep* rep = QuickRep1;
    rep->ReportTitle = QStringLiteral("Liste des candidats au BEPC");

    // Both rows of captions fill the full width: 55 + 75 + 80 + 67 = 277 at the top, and 55 + 65 +
    // 52 + 55 + 50 = 277 at 9 mm. The codes drawn with underscores are fixed text and receive no
    // value from the program.
    TQRBand* titre = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 22);
    QRLabelSession = Texte(titre, QStringLiteral("QRLabelSession"), 0, 0, 55, 5, QString(), taLeftJustify, true);
    QRLabelRegion = Texte(titre, QStringLiteral("QRLabelRegion"), 55, 0, 75, 5, QString(), taLeftJustify, true);
    QRLabelDepartement = Texte(titre, QStringLiteral("QRLabelDepartement"), 130, 0, 80, 5, QString(), taLeftJustify, true);
    QRLabelExamen = Texte(titre, QStringLiteral("QRLabelExamen"), 210, 0, 67, 5, QString(), taLeftJustify, true);
    QRLabelCentre = Texte(titre, QStringLiteral("QRLabelCentre"), 0, 9, 55, 5, QString(), taLeftJustify, true);
    QRLabeleTABLISSEMENT = Texte(titre, QStringLiteral("QRLabeleTABLISSEMENT"), 55, 9, 65, 5, QString(), taLeftJustify, true);
    Texte(titre, QStringLiteral("QRLabelCodeCandidat"), 120, 9, 52, 5, QStringLiteral("CODE CANDIDAT :______________"));
    Texte(titre, QStringLiteral("QRLabelCodeOption"), 172, 9, 55, 5, QStringLiteral("CODE OPTION / SERIE : __________"));
    Texte(titre, QStringLiteral("QRLabelCodeHandicap"), 227, 9, 50, 5, QStringLiteral("CODE HANDICAP :_______________"));
    Texte(titre, QStringLiteral("QRLabelSubCenterCode"), 0, 14, 55, 5, QStringLiteral("SUB. CENTER CODE"));
    Texte(titre, QStringLiteral("QRLabelDisable"), 227, 14, 50, 5, QStringLiteral("DISABLE"));

    // Column heads: the French caption over the English one, one framed cell per column.
    TQRBand* entetes = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 10);
    // Each entry belongs to the column of the same index in kColonnes, so the two arrays must keep
    // the same order and length.
    const struct {
        const char* nom;
        QString fr, en;
    } tetes[] = {{"Numero", QStringLiteral("N°"), QString()},
                 {"Nom", QStringLiteral("NOMS ET PRENOMS"), QStringLiteral("NAME")},
                 {"DateNaissance", QStringLiteral("NE(E) LE"), QStringLiteral("BORN ON")},
                 {"LieuNaissance", QStringLiteral("LIEU DE NAISSANCE"), QStringLiteral("PLACE OF BIRTH")},
                 {"Sexe", QStringLiteral("SEXE"), QStringLiteral("SEX")},
                 {"EPS", QStringLiteral("EPS"), QStringLiteral("PE")},
                 {"EF", QStringLiteral("Epr. fac."), QStringLiteral("Opt. Subj.")}};
    for (int i = 0; i < 7; ++i) {
        TQRLabel* fr = Texte(entetes, QStringLiteral("QRLabelTete%1").arg(QLatin1String(tetes[i].nom)), Gauche(i), 0, kColonnes[i], 5,
                             tetes[i].fr, taCenter, true);
        // The French half has no bottom line and the English half no top line, so the two read as
        // one cell 10 mm high. The number column has no English caption, but its empty lower label
        // is still needed to close the frame.
        fr->Frame.DrawTop = fr->Frame.DrawLeft = fr->Frame.DrawRight = true;
        TQRLabel* en = Texte(entetes, QStringLiteral("QRLabelTete%1En").arg(QLatin1String(tetes[i].nom)), Gauche(i), 5, kColonnes[i],
                             5, tetes[i].en, taCenter);
        en->Font.Italic = true;
        en->Frame.DrawBottom = en->Frame.DrawLeft = en->Frame.DrawRight = true;
    }

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    auto cellule = [&](const char* name, int colonne, TAlignment alignement = taLeftJustify) {
        return Cellule(detail, QLatin1String(name), Gauche(colonne), kColonnes[colonne], kLigne, alignement);
    };
    // An empty framed label draws the cell, and the counter lies over it 0.5 mm lower, with its
    // height cut from 5.5 to 5 so that it ends on the same edge.
    Cadre(detail->AddLabel(QStringLiteral("QRSysDataNumeroCadre"), 0, 0, kColonnes[0], kLigne));
    QRSysDataNumero = detail->AddSysData(QStringLiteral("QRSysDataNumero"), 0, 0.5, kColonnes[0], kLigne - 0.5, qrsDetailNo);
    QRSysDataNumero->Alignment = taCenter;
    QRLabelNom = cellule("QRLabelNom", 1);
    QRLabelDateNaissance = cellule("QRLabelDateNaissance", 2, taCenter);
    QRLabelLieuNaissance = cellule("QRLabelLieuNaissance", 3);
    QRLabelSexe = cellule("QRLabelSexe", 4, taCenter);
    QRLabelEPS = cellule("QRLabelEPS", 5, taCenter);
    QRLabelEF1 = cellule("QRLabelEF1", 6, taCenter);

    TQRBand* resume = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 36);
    QRLabelTotal = Texte(resume, QStringLiteral("QRLabelTotal"), 0, 3, 130, 5, QString(), taLeftJustify, true);
    QRLabelTotalFilleGarcon = Texte(resume, QStringLiteral("QRLabelTotalFilleGarcon"), 0, 8, 130, 5);
    QRLabelTotalApte = Texte(resume, QStringLiteral("QRLabelTotalApte"), 147, 3, 130, 5);
    QRLabelTotalInapte = Texte(resume, QStringLiteral("QRLabelTotalInapte"), 147, 8, 130, 5);
    // Two columns of 50 mm from 88 end at 188, which leaves 89 mm on the right and puts the table
    // close to the middle of the page.
    const double gaucheTable = 88, colonne = 50;
    TQRLabel* entete = Texte(resume, QStringLiteral("QRLabelStatEF"), gaucheTable, 16, 2 * colonne, 6,
                             QStringLiteral("Nombre de Candidat(s) ayant choisi"), taCenter, true);
    TQRLabel* dessin = Texte(resume, QStringLiteral("QRLabelDessin"), gaucheTable, 22, colonne, 6, QStringLiteral("Dessin"), taCenter, true);
    TQRLabel* musique =
        Texte(resume, QStringLiteral("QRLabelMusique"), gaucheTable + colonne, 22, colonne, 6, QStringLiteral("Musique"), taCenter, true);
    QRLabelNbDessin = Texte(resume, QStringLiteral("QRLabelNbDessin"), gaucheTable, 28, colonne, 6, QString(), taCenter);
    QRLabelNbMusique = Texte(resume, QStringLiteral("QRLabelNbMusique"), gaucheTable + colonne, 28, colonne, 6, QString(), taCenter);
    // Holds the whole table, heading and counts included, and the loop below frames each label in
    // it; a label added to the table must be listed here to get its frame.
    LabelsStatEF = {entete, dessin, musique, QRLabelNbDessin, QRLabelNbMusique};
    for (TQRLabel* l : LabelsStatEF) Cadre(l);

    TQRBand* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 8);
    QRLabelSessionPiedDePage = Texte(pied, QStringLiteral("QRLabelSessionPiedDePage"), 100, 1, 77, 5, QString(), taCenter);
    QRLabelPage = Texte(pied, QStringLiteral("QRLabelPage"), 207, 1, 70, 5, QString(), taRightJustify);

    // The bands must be complete at this point, since they are handed over here.
    Brancher(entetes, detail, resume, pied);
}

// The series is not used: its place in the heading is a blank "CODE OPTION / SERIE" line.
void TFormImprimeBordereauExamenBEPC::PrintHeader(const TCExamen* Examen, const TCSerie*)
{
    const TConfigurationExamen config = LireConfigurationExamen();
    // Without a configuration these four captions keep their previous text, empty on a new report,
    // while the exam and the session are still written.
    if (config.Existe) {
        QRLabelCentre->Caption = QStringLiteral("CODE S/CENTRE : ") + config.CodeCentre;
        QRLabeleTABLISSEMENT->Caption = QStringLiteral("CODE ETAB./SCHOOL CODE : ") + config.CodeEtablissement;
        QRLabelRegion->Caption = QStringLiteral("REGION : ") + config.Region;
        QRLabelDepartement->Caption = QStringLiteral("DEPARTEMENT : ") + config.Departement;
    }
    QRLabelExamen->Caption = QStringLiteral("EXAMEN : ") + (Examen ? Examen->GetNom() : QString());
    // Computed once so that the heading and the page footer show the same session.
    const QString session = AnneeSession(Session().Annee);
    QRLabelSession->Caption = QStringLiteral("SESSION : ") + session;
    QRLabelSessionPiedDePage->Caption = QStringLiteral("Session ") + session;
}

void TFormImprimeBordereauExamenBEPC::PageFooterBand1BeforePrint()
{
    // Unlike the general layout this footer has no signature lines, so the line limit plays no
    // part here.
    QRLabelPage->Caption = QStringLiteral("PAGE ") + QString::number(QuickRep1->PageNumber()) + QStringLiteral("/............");
}

void TFormImprimeBordereauExamenBEPC::LigneEpreuves(const TCEleveExamen& c)
{
    const QString sexe = c.GetEleve()->GetSexe();
    const QString ef1 = c.GetEpreuveFacultative1();
    QRLabelEF1->Caption = ef1;
    // The codes are three letters here, DES and MUS, where the general layout compares with D and
    // M. Another value still prints on the line but enters no count, and the second optional test
    // is not read.
    if (ef1 == QLatin1String("DES")) Compter(sexe, nb_Dessin, nb_fille_Desin, nb_garcon_Dessin);
    else if (ef1 == QLatin1String("MUS")) Compter(sexe, nb_Musique, nb_fille_Musique, nb_garcon_Musique);
}

void TFormImprimeBordereauExamenBEPC::RemplirStatEF()
{
    // Reads the counters that LigneEpreuves has built up, so a candidate handled after this call
    // would be absent from the table.
    QRLabelNbDessin->Caption = CelluleStat(nb_Dessin, nb_fille_Desin, nb_garcon_Dessin);
    QRLabelNbMusique->Caption = CelluleStat(nb_Musique, nb_fille_Musique, nb_garcon_Musique);
}
