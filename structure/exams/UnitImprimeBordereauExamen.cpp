/*
 * Lays out and fills the general nominal list of candidates, in millimetres across a width of 277.
 * The constructor creates the bands and labels once; PrintHeader then writes the captions that
 * depend on the exam, the series and the session. For each candidate LigneEpreuves prints the two
 * optional tests and adds them to the counters, which RemplirStatEF turns into the cells of the
 * summary table. The base class TBordereauCandidats supplies the report and part of the labels and
 * counters, and the overrides here add what is particular to this layout.
 */
#include "UnitImprimeBordereauExamen.h"

#include "DonneesExamens.h"
#include "LoginState.h"
#include "UniteCEleveExamen.h"

namespace {
constexpr double kLargeur = 277;
constexpr double kLigne = 5.5;

// The columns of the list: number, name, birth date, birthplace, sex, EPS, first and second
// optional tests (mm).
const double kColonnes[] = {12, 105, 25, 70, 15, 15, 17.5, 17.5};

// Sums the widths of the columns before this one: Gauche(3) = 12 + 105 + 25 = 142, the left edge
// of the birthplace. The index counts from 0 and must not exceed 8, the number of widths.
double Gauche(int colonne)
{
    double x = 0;
    for (int i = 0; i < colonne; ++i) x += kColonnes[i];
    return x;
}

// Adds a label and sets its alignment and weight in one call. The label is returned for captions
// that are filled in later; fixed texts ignore the result.
TQRLabel* Texte(TQRBand* band, const QString& name, double left, double top, double width, double height,
                const QString& caption = QString(), TAlignment alignement = taLeftJustify, bool gras = false)
{
    TQRLabel* l = band->AddLabel(name, left, top, width, height, caption);
    l->Alignment = alignement;
    l->Font.Bold = gras;
    return l;
}
} // namespace

TFormImprimeBordereauExamen::TFormImprimeBordereauExamen(QObject* owner) : TBordereauCandidats(owner)
{
    setObjectName(QStringLiteral("FormImprimeBordereauExamen"));
    TQuickRep* rep = QuickRep1;
    rep->ReportTitle = QStringLiteral("Bordereau nominatif des candidats");

    TQRBand* titre = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 42);
    Texte(titre, QStringLiteral("QRLabelOffice"), 0, 0, 100, 5, QStringLiteral("OFFICE DU BACCALAUREAT DU CAMEROUN"), taCenter, true);
    Texte(titre, QStringLiteral("QRLabelDirection"), 0, 5, 100, 5, QStringLiteral("DIRECTION"), taCenter);
    Texte(titre, QStringLiteral("QRLabelDivision"), 0, 10, 100, 5, QStringLiteral("DIVISION DES EXAMENS"), taCenter);
    Texte(titre, QStringLiteral("QRLabelRepublique"), 177, 0, 100, 5, QStringLiteral("REPUBLIQUE DU CAMEROUN"), taCenter, true);
    Texte(titre, QStringLiteral("QRLabelDevise"), 177, 5, 100, 5, QStringLiteral("Paix-Travail-Patrie"), taCenter);
    TQRLabel* grand = Texte(titre, QStringLiteral("QRLabelTitre"), 0, 17, kLargeur, 7, QStringLiteral("BORDEREAU NOMINATIF DES CANDIDATS"),
                            taCenter, true);
    grand->Font.Size = 14;
    Texte(titre, QStringLiteral("QRLabelSousTitre"), 20, 25, 200, 5,
          QStringLiteral("PAR ETABLISSEMENT, PAR SERIE/SPECIALITE ET PAR TRANCHE DE PENALITE "), taCenter, true);
    QRLabelSession = Texte(titre, QStringLiteral("QRLabelSession"), 222, 25, 55, 5, QString(), taLeftJustify, true);
    // The four labels of this row touch without overlapping: 0 to 105, 105 to 160, 160 to 227 and
    // 227 to 277. A longer caption has to take its room from a neighbour.
    QRLabeleTABLISSEMENT = Texte(titre, QStringLiteral("QRLabeleTABLISSEMENT"), 0, 34, 105, 5);
    QRLabelExamen = Texte(titre, QStringLiteral("QRLabelExamen"), 105, 34, 55, 5);
    QRLabelSERIE = Texte(titre, QStringLiteral("QRLabelSERIE"), 160, 34, 67, 5);
    Texte(titre, QStringLiteral("QRLabelTranche"), 227, 34, 50, 5, QStringLiteral("TRANCHE DE PENALITE _____"));

    // Column heads, framed, on every page.
    TQRBand* entetes = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 10);
    // Frames one head over one or more columns, adding up their widths. The birth head starts at
    // column 2 and spans two: left 117, width 25 + 70 = 95.
    auto tete = [&](const char* name, int colonne, int colonnes, double haut, double hauteur, const QString& caption) {
        double largeur = 0;
        for (int i = colonne; i < colonne + colonnes; ++i) largeur += kColonnes[i];
        TQRLabel* l = Texte(entetes, QLatin1String(name), Gauche(colonne), haut, largeur, hauteur, caption, taCenter, true);
        Cadre(l);
    };
    tete("QRLabelTeteNumero", 0, 1, 0, 10, QStringLiteral("N°"));
    tete("QRLabelTeteNom", 1, 1, 0, 10, QStringLiteral("NOMS ET PRENOMS"));
    tete("QRLabelTeteNaissance", 2, 2, 0, 10, QStringLiteral("DATE ET LIEU DE NAISSANCE"));
    tete("QRLabelTeteSexe", 4, 1, 0, 10, QStringLiteral("SEXE"));
    tete("QRLabelTeteEPS", 5, 1, 0, 10, QStringLiteral("EPS"));
    // This head fills only the upper 5 mm of the band; the heads "1" and "2" take the lower 5 mm,
    // each over its own column. The three together are as high as the other heads.
    tete("QRLabelTeteEF", 6, 2, 0, 5, QStringLiteral("EPR. FAC."));
    tete("QRLabelTeteEF1", 6, 1, 5, 5, QStringLiteral("1"));
    tete("QRLabelTeteEF2", 7, 1, 5, 5, QStringLiteral("2"));

    // One framed line per candidate.
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    // Position and width come from the same column index as the heads, which keeps each cell under
    // its head.
    auto cellule = [&](const char* name, int colonne, TAlignment alignement = taLeftJustify) {
        return Cellule(detail, QLatin1String(name), Gauche(colonne), kColonnes[colonne], kLigne, alignement);
    };
    // The number needs two labels: an empty framed one as high as the line, and over it the
    // counter, set 0.5 mm lower and 5 mm high so that it stays inside the frame.
    Cadre(detail->AddLabel(QStringLiteral("QRSysDataNumeroCadre"), 0, 0, kColonnes[0], kLigne));
    QRSysDataNumero = detail->AddSysData(QStringLiteral("QRSysDataNumero"), 0, 0.5, kColonnes[0], kLigne - 0.5, qrsDetailNo);
    QRSysDataNumero->Alignment = taCenter;
    QRLabelNom = cellule("QRLabelNom", 1);
    QRLabelDateNaissance = cellule("QRLabelDateNaissance", 2, taCenter);
    QRLabelLieuNaissance = cellule("QRLabelLieuNaissance", 3);
    QRLabelSexe = cellule("QRLabelSexe", 4, taCenter);
    QRLabelEPS = cellule("QRLabelEPS", 5, taCenter);
    QRLabelEF1 = cellule("QRLabelEF1", 6, taCenter);
    QRLabelEF2 = cellule("QRLabelEF2", 7, taCenter);

    // Totals, physical education, and the table of the optional tests.
    TQRBand* resume = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 36);
    QRLabelTotal = Texte(resume, QStringLiteral("QRLabelTotal"), 0, 3, 130, 5, QString(), taLeftJustify, true);
    QRLabelTotalFilleGarcon = Texte(resume, QStringLiteral("QRLabelTotalFilleGarcon"), 0, 8, 130, 5);
    QRLabelTotalApte = Texte(resume, QStringLiteral("QRLabelTotalApte"), 147, 3, 130, 5);
    QRLabelTotalInapte = Texte(resume, QStringLiteral("QRLabelTotalInapte"), 147, 8, 130, 5);
    // Seven columns of 35 mm make 245 mm, and a left edge of 16 leaves the same 16 mm on the right
    // (16 + 245 + 16 = 277). The three rows start at 16, 22 and 28 and end at 34, within the 36 mm
    // band.
    const double gaucheTable = 16, colonne = 35;
    TQRLabel* entete = Texte(resume, QStringLiteral("QRLabelStatEF"), gaucheTable, 16, 7 * colonne, 6,
                             QStringLiteral("Nombre de Candidat ayant choisi"), taCenter, true);
    Cadre(entete);
    LabelsStatEF << entete;
    // The order of these rows is binding: comptes is filled in the same order and read back by
    // index below, so moving a test here means moving its assignment too.
    const struct {
        const char* nom;
        const char* compte;
        QString titre;
    } epreuves[] = {{"QRLabelChimie", "QRLabelNbChimie", QStringLiteral("T.P de Chimie")},
                    {"QRLabelPhysique", "QRLabelNbPhysique", QStringLiteral("T.P de Physique")},
                    {"QRLabelSVT", "QRLabelNbSVT", QStringLiteral("T.P de SVT")},
                    {"QRLabelInformatique", "QRLabelNbInformatique", QStringLiteral("Informatique")},
                    {"QRLabelDessin", "QRLabelNbDessin", QStringLiteral("Dessin")},
                    {"QRLabelESF", "QRLabelNbESF", QStringLiteral("ESF")},
                    {"QRLabelMusique", "QRLabelNbMusique", QStringLiteral("Musique")}};
    QList<TQRLabel*> comptes;
    for (int i = 0; i < 7; ++i) {
        TQRLabel* nom = Texte(resume, QLatin1String(epreuves[i].nom), gaucheTable + i * colonne, 22, colonne, 6, epreuves[i].titre,
                              taCenter, true);
        Cadre(nom);
        TQRLabel* compte = Texte(resume, QLatin1String(epreuves[i].compte), gaucheTable + i * colonne, 28, colonne, 6, QString(), taCenter);
        Cadre(compte);
        LabelsStatEF << nom;
        comptes << compte;
    }
    // The counts are appended after the loop, so LabelsStatEF holds the heading, the seven names
    // and then the seven counts, fifteen labels that cover the whole table.
    LabelsStatEF << comptes;
    QRLabelNbChimie = comptes[0];
    QRLabelNbPhysique = comptes[1];
    QRLabelNbSVT = comptes[2];
    QRLabelNbInformatique = comptes[3];
    QRLabelNbDessin = comptes[4];
    QRLabelNbESF = comptes[5];
    QRLabelNbMusique = comptes[6];

    TQRBand* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 14);
    // Kept in a member because the signature labels are moved during printing and need this value
    // to return to their place.
    hautSignatures_ = 1;
    QRLabelSignatureEtablissement = Texte(pied, QStringLiteral("QRLabelSignatureEtablissement"), 0, hautSignatures_, 100, 5,
                                          QStringLiteral("Date, signature et cachet du Chef d'Etablissement"), taLeftJustify, true);
    QRLabelSignatureCentre = Texte(pied, QStringLiteral("QRLabelSignatureCentre"), 177, hautSignatures_, 100, 5,
                                   QStringLiteral("Date, signature et cachet du Chef de Centre d'inscription"), taRightJustify, true);
    QRLabelPage = Texte(pied, QStringLiteral("QRLabelPage"), 100, 8, 77, 5, QString(), taCenter);

    // Comes last because it takes bands that must already exist.
    Brancher(entetes, detail, resume, pied);
}

void TFormImprimeBordereauExamen::PrintHeader(const TCExamen* Examen, const TCSerie* Serie)
{
    const TConfigurationExamen config = LireConfigurationExamen();
    // Without a configuration the school caption is left as it was, which is empty on a new
    // report. A null exam or series prints its heading with nothing after the colon.
    if (config.Existe) QRLabeleTABLISSEMENT->Caption = QStringLiteral("ETABLISSEMENT : ") + config.NomFr;
    QRLabelExamen->Caption = QStringLiteral("EXAMEN : ") + (Examen ? Examen->GetNom() : QString());
    QRLabelSERIE->Caption = QStringLiteral("SERIE/SPECIALITE : ") + (Serie ? Serie->GetNom() : QString());
    QRLabelSession->Caption = QStringLiteral("SESSION : ") + AnneeSession(Session().Annee);
}

void TFormImprimeBordereauExamen::QuickRep1BeforePrint()
{
    TBordereauCandidats::QuickRep1BeforePrint();
    // A print run with the line limit can end with the signatures moved off the page, so each run
    // starts by putting them back at their design height.
    QRLabelSignatureEtablissement->Top = hautSignatures_;
    QRLabelSignatureCentre->Top = hautSignatures_;
}

void TFormImprimeBordereauExamen::RemettreCompteurs()
{
    // Resets just the counters declared in this class. Those of Dessin and Musique are inherited
    // and are not touched here.
    nb_ESF = nb_fille_ESF = nb_garcon_ESF = 0;
    nb_chimie = nb_fille_Chimie = nb_garcon_chimie = 0;
    nb_physique = nb_fille_Physique = nb_garcon_Physique = 0;
    nb_svt = nb_fille_SVT = nb_garcon_SVT = 0;
    nb_Info = nb_fille_Info = nb_garcon_Info = 0;
}

void TFormImprimeBordereauExamen::LigneEpreuves(const TCEleveExamen& c)
{
    const QString sexe = c.GetEleve()->GetSexe();
    const QString ef1 = c.GetEpreuveFacultative1(), ef2 = c.GetEpreuveFacultative2();
    QRLabelEF1->Caption = ef1;
    QRLabelEF2->Caption = ef2;
    // The first test is compared with D, E and M, the second with P, T, S and I. A candidate with
    // E and S therefore counts once under ESF and once under SVT, so the table can add up to more
    // than the number of candidates. Another code, or one in the other column, is printed on the
    // line but not counted.
    if (ef1 == QLatin1String("D")) Compter(sexe, nb_Dessin, nb_fille_Desin, nb_garcon_Dessin);
    else if (ef1 == QLatin1String("E")) Compter(sexe, nb_ESF, nb_fille_ESF, nb_garcon_ESF);
    else if (ef1 == QLatin1String("M")) Compter(sexe, nb_Musique, nb_fille_Musique, nb_garcon_Musique);
    if (ef2 == QLatin1String("P")) Compter(sexe, nb_chimie, nb_fille_Chimie, nb_garcon_chimie);
    else if (ef2 == QLatin1String("T")) Compter(sexe, nb_physique, nb_fille_Physique, nb_garcon_Physique);
    else if (ef2 == QLatin1String("S")) Compter(sexe, nb_svt, nb_fille_SVT, nb_garcon_SVT);
    else if (ef2 == QLatin1String("I")) Compter(sexe, nb_Info, nb_fille_Info, nb_garcon_Info);
}

void TFormImprimeBordereauExamen::RemplirStatEF()
{
    // The captions copy the counters as they stand, so the candidates must have gone through
    // LigneEpreuves before. The arguments follow the order used with Compter: total, girls, boys.
    QRLabelNbChimie->Caption = CelluleStat(nb_chimie, nb_fille_Chimie, nb_garcon_chimie);
    QRLabelNbPhysique->Caption = CelluleStat(nb_physique, nb_fille_Physique, nb_garcon_Physique);
    QRLabelNbSVT->Caption = CelluleStat(nb_svt, nb_fille_SVT, nb_garcon_SVT);
    QRLabelNbInformatique->Caption = CelluleStat(nb_Info, nb_fille_Info, nb_garcon_Info);
    QRLabelNbDessin->Caption = CelluleStat(nb_Dessin, nb_fille_Desin, nb_garcon_Dessin);
    QRLabelNbESF->Caption = CelluleStat(nb_ESF, nb_fille_ESF, nb_garcon_ESF);
    QRLabelNbMusique->Caption = CelluleStat(nb_Musique, nb_fille_Musique, nb_garcon_Musique);
}

void TFormImprimeBordereauExamen::PageFooterBand1BeforePrint()
{
    // The number of pages is left as dots after the slash; just the current page number is
    // printed.
    QRLabelPage->Caption = QStringLiteral("Page : ") + QString::number(QuickRep1->PageNumber()) + QStringLiteral("/............");
    // With the line limit the signature lines go on the first page only: on the others they are
    // moved above the band, out of the printed area.
    const bool ailleurs = Limite_Number_Line_Per_Page && page_count > 1;
    // With a label height of 5 this gives -(5 + 10) = -15, so the text ends 10 mm above the band.
    // The other case restores the design top, which makes the result independent of the page
    // printed before.
    const double haut = ailleurs ? -(QRLabelSignatureEtablissement->Height + 10) : hautSignatures_;
    QRLabelSignatureEtablissement->Top = haut;
    QRLabelSignatureCentre->Top = haut;
}
