/*
 * Builds the common parts of the printed lists: the page, the school block with its logo, the
 * title, the column headings, the framed row cells and the footer. Positions are in millimetres
 * from the left of the band. The column headings yield a list of edges which the row functions
 * take back, so that cells line up under their titles. Labels are created first and receive their
 * texts later, so the functions that fit a row's height must run once its texts are set. Small
 * helpers at the end ask for confirmation and open the data.
 */
#include "EnteteListe.h"
#include "TextesDansLeursCases.h"

#include "Dialogs.h"
#include "ReportRender.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <algorithm>

const QString LIBELLE_PRODUIT_LISTES = QStringLiteral("TALVEN Duruzi - Gestion des notes et bulletins");

namespace {
constexpr double kLigne = 4;       // height of a header line, mm
constexpr double kMarge = 1;       // space between a cell's frame and its text, mm
} // namespace

TQuickRep* NouveauRapportListe(QObject* owner, TQROrientation orientation, double marge, int taillePolice,
                               const QString& titre)
{
    auto* rep = new TQuickRep(owner, QStringLiteral("QuickRep1"));
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = orientation;
    rep->Page.SetMargins(marge, marge, marge, marge);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = taillePolice;
    rep->ReportTitle = titre;
    return rep;
}

QVector<double> AjouterBandeTitreListe(TQuickRep* rep, TEnteteListe& entete, double largeur, const QString& titre,
                                       const QVector<TColonneListe>& colonnes)
{
    // The band starts with no height because that depends on the header: Bas is 40, and the 6 mm
    // of column titles bring it to 46.
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    entete = AjouterEnteteListe(title, largeur, titre);
    const QVector<double> bords = AjouterTitresColonnes(title, entete.Bas, 6, colonnes);
    title->Height = entete.Bas + 6;
    return bords;
}

namespace {

// Room the school's name takes on a second line: the lines under it move down by as much.
constexpr double kSecondeLigneNom = 2;

// A line of the school block: its text is fitted to its box (smaller down to the smallest size, then
// cut with "…"). The school's name too long for one line even at the smallest size takes two lines,
// in a box higher by kSecondeLigneNom, and the lines under it in its block move down by as much.
class TLigneBlocEcoleListe final : public TQRLabel {
public:
    TLigneBlocEcoleListe(TQRBand* band, const QString& name) : TQRLabel(band, name) { FitText = true; }

    const TLigneBlocEcoleListe* Nom = nullptr;  // under the school's name: that name
    bool EstNom = false;

    // Whether the name needs its second line: whole neither on one line of its box, nor cut short.
    bool SurDeuxLignes() const
    {
        // An empty or disabled name never claims a second line, so the lines under it keep their
        // places.
        if (!EstNom || !Enabled || Caption.isEmpty()) return false;
        const QSizeF boite(Width, Height);
        // Two trials at the smallest size allowed: the normal 4 mm box, then one of 6 mm. A name
        // that neither can hold whole returns false, and so stays in its single line and is cut
        // there.
        if (QRFitText(Font, Caption, boite, false, MinFontSize).Whole) return false;
        return QRFitText(Font, Caption, QSizeF(Width, Height + kSecondeLigneNom), false, MinFontSize).Whole;
    }

    // Decided when the item is made and not when the label is created, because the name's caption
    // is filled in between.
    bool MakeItem(TQRPageItem& item) const override
    {
        if (!TQRLabel::MakeItem(item)) return false;
        if (SurDeuxLignes()) {
            // Only the printed item grows. The label keeps its own Height, on which SurDeuxLignes
            // bases its next answer.
            item.Rect.setHeight(Height + kSecondeLigneNom);
            const TQRFittedText f = QRFitText(Font, Caption, item.Rect.size(), false, MinFontSize);
            // The base class fitted the text to the lower box, so its size, wrapping and text are
            // all replaced by the result for the higher one.
            item.Font.Size = f.Size;
            item.WordWrap = f.WordWrap;
            item.Text = f.Text;
        } else if (Nom && Nom->SurDeuxLignes()) {
            // The motto line, for example, moves from 16 mm to 18 mm. The three national lines
            // have no Nom and stay where they are.
            item.Rect.translate(0, kSecondeLigneNom);
        }
        return true;
    }
};

} // namespace

// No language block reaches under the logo. Every line is fitted to its box (smaller down to the
// smallest readable size, then cut with "…"); a school's name that one line cannot hold even so
// takes two, and the lines under it in its block move down by 2 mm (the block then ends 2 mm
// lower, still above the list's title).
TBlocEcole AjouterBlocEcole(TQRBand* band, double largeur, TFormatBlocEcole format)
{
    TBlocEcole e;
    // Each language block stops short of the logo, so that no text runs under it.
    const double bloc = std::min(format.Bloc, (largeur - format.Logo) / 2 - 1);
    // With largeur 190 and a 30 mm logo, a Bloc of 85 is cut to (190 - 30) / 2 - 1 = 79. The right
    // block then starts at 111 and the logo spans 80 to 110, 1 mm clear on each side.
    const double droite = largeur - bloc;
    // The last name created. The helper holds it by reference, so in each block row 3 must be
    // created before rows 4 to 6; the English name then replaces the French one for the lines that
    // follow it.
    const TLigneBlocEcoleListe* nom = nullptr;
    auto ligne = [band, bloc, &nom](const QString& name, double left, int row, const QString& caption, bool bold) {
        auto* l = new TLigneBlocEcoleListe(band, name);
        l->SetBounds(left, row * kLigne, bloc, kLigne);
        l->Caption = caption;
        l->Alignment = taCenter;
        l->Font.Bold = bold;
        if (row == 3) {
            l->EstNom = true;
            nom = l;
        } else if (row > 3) {
            l->Nom = nom;
        }
        return static_cast<TQRLabel*>(l);
    };
    ligne(QStringLiteral("QRLabelTitre1FR"), 0, 0, QStringLiteral("REPUBLIQUE DU CAMEROUN"), true);
    ligne(QStringLiteral("QRLabelTitre2FR"), 0, 1, QStringLiteral("Paix-Travail-Patrie"), false);
    ligne(QStringLiteral("QRLabelTitre3FR"), 0, 2, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"), true);
    // The rows created with an empty caption are the ones kept in the result, for the caller to
    // fill; the others print fixed texts.
    e.QRLabelNomEtablissementFrancais = ligne(QStringLiteral("QRLabelNomEtablissementFrancais"), 0, 3, QString(), true);
    e.QRLabelDeviseFrancais = ligne(QStringLiteral("QRLabelDeviseFrancais"), 0, 4, QString(), false);
    e.QRLabelBoitePostaleTelephoneVilleFrancais =
        ligne(QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"), 0, 5, QString(), false);
    e.QRLabelAnneeScolaireFrancais = ligne(QStringLiteral("QRLabelAnneeScolaireFrancais"), 0, 6, QString(), false);
    ligne(QStringLiteral("QRLabelTitre1EN"), droite, 0, QStringLiteral("REPUBLIC OF CAMEROON"), true);
    ligne(QStringLiteral("QRLabelTitre2EN"), droite, 1, QStringLiteral("Peace-Work-Fatherland"), false);
    ligne(QStringLiteral("QRLabelTitre3EN"), droite, 2, QStringLiteral("MINISTRY OF SECONDARY EDUCATION"), true);
    e.QRLabelNomEtablissementAnglais = ligne(QStringLiteral("QRLabelNomEtablissementAnglais"), droite, 3, QString(), true);
    e.QRLabelDeviseAnglais = ligne(QStringLiteral("QRLabelDeviseAnglais"), droite, 4, QString(), false);
    e.QRLabelBoitePostaleTelephoneVilleAnglais =
        ligne(QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais"), droite, 5, QString(), false);
    e.QRLabelAnneeScolaireAnglais = ligne(QStringLiteral("QRLabelAnneeScolaireAnglais"), droite, 6, QString(), false);
    e.LogoQRImage = band->AddImage(QStringLiteral("LogoQRImage"), (largeur - format.Logo) / 2, 0, format.Logo, format.Logo);
    e.LogoQRImage->Stretch = true;
    return e;
}

TEnteteListe AjouterEnteteListe(TQRBand* band, double largeur, const QString& titre)
{
    TEnteteListe e;
    // Assigns only the school-block part of the header; the title and Bas are set below.
    static_cast<TBlocEcole&>(e) = AjouterBlocEcole(band, largeur);
    // The title starts at 7 * 4 + 3 = 31 mm. The seven lines end at 28, or at 30 when a name takes
    // two, which leaves at least 1 mm between them.
    e.QRLabelTitre = band->AddLabel(QStringLiteral("QRLabelTitre"), 0, 7 * kLigne + 3, largeur, 6, titre);
    e.QRLabelTitre->Alignment = taCenter;
    e.QRLabelTitre->Font.Size = 12;
    e.QRLabelTitre->Font.Bold = true;
    e.QRLabelTitre->Font.Underline = true;
    // 40 mm: the title ends at 37 and 3 mm stay free before whatever the caller places next.
    e.Bas = 7 * kLigne + 12;
    return e;
}

void TBlocEcole::Remplir(const QString& AnneeScolaire, bool LogoSuitParametre) const
{
    InitDocumentsHeader(LogoSuitParametre, LogoQRImage, QRLabelNomEtablissementFrancais, QRLabelNomEtablissementAnglais,
                        QRLabelDeviseFrancais, QRLabelDeviseAnglais, QRLabelBoitePostaleTelephoneVilleFrancais,
                        QRLabelBoitePostaleTelephoneVilleAnglais, QRLabelAnneeScolaireFrancais, QRLabelAnneeScolaireAnglais,
                        AnneeScolaire);
}

TQRLabel* AjouterPiedListe(TQuickRep* rep, double largeur)
{
    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 6);
    footer->AddShape(QStringLiteral("QRShapePied"), 0, 0, largeur, 0.3, qrsHorLine);
    // Created without a text, and returned so that the caller can set it. The three parts take 45,
    // 35 and 20 percent of the width, so the next offsets, 0.45 and 0.8, must change along with
    // these shares.
    TQRLabel* produit = footer->AddLabel(QStringLiteral("QRLabelProduit"), 0, 1, largeur * 0.45, 4.5);
    TQRSysData* imprime = footer->AddSysData(QStringLiteral("QRSysDataImprime"), largeur * 0.45, 1, largeur * 0.35, 4.5,
                                             qrsDateTime, QStringLiteral("Imprimé le "));
    imprime->Alignment = taCenter;
    TQRSysData* page = footer->AddSysData(QStringLiteral("QRSysDataPage"), largeur * 0.8, 1, largeur * 0.2, 4.5,
                                          qrsPageNumber, QStringLiteral("Page "));
    page->Alignment = taRightJustify;
    return produit;
}

QVector<double> AjouterTitresColonnes(TQRBand* band, double haut, double hauteur, const QVector<TColonneListe>& colonnes)
{
    // The left edge of each column, then the right edge of the last: widths of 30 and 20 mm give
    // 0, 30, 50. Without columns the list is just 0, from which the row functions make no cell.
    QVector<double> bords;
    double x = 0;
    int n = 0;
    for (const TColonneListe& c : colonnes) {
        bords << x;
        const double w = PxToMm(c.LargeurPx);
        TQRLabel* l = band->AddLabel(QStringLiteral("QRLabelColonne%1").arg(++n), x, haut, w, hauteur, QString::fromUtf8(c.Titre));
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Color = QColor(0xD9, 0xD9, 0xD9);
        l->Frame.SetAll(true);
        x += w;
    }
    bords << x;
    return bords;
}

void AjouterCadresLigne(TQRBand* band, const QVector<double>& bords, double hauteur)
{
    // There is one edge more than there are columns, and each frame needs the edge after its own.
    // Writing i + 1 on the left also keeps an empty list out of the loop.
    for (int i = 0; i + 1 < bords.size(); ++i) {
        TQRShape* cadre = band->AddShape(QStringLiteral("QRShapeCadre%1").arg(i + 1), bords[i], 0, bords[i + 1] - bords[i], hauteur);
        cadre->Shape = qrsRectangle;
        // An outline only: a filled rectangle could hide what lies under it.
        cadre->BrushClear = true;
    }
}

QVector<TQRLabel*> AjouterCellulesLigne(TQRBand* band, const QVector<double>& bords, double hauteur,
                                        const QStringList& noms, const QVector<TAlignment>& alignements)
{
    AjouterCadresLigne(band, bords, hauteur);
    QVector<TQRLabel*> cellules;
    // Stops at the shorter of the names and the columns. Columns without a name keep their frame
    // but get no label, and names beyond the last column are ignored.
    for (int i = 0; i < noms.size() && i + 1 < bords.size(); ++i) {
        TQRLabel* l = band->AddLabel(noms[i], GaucheTexte(bords, i), 0.5, LargeurTexte(bords, i), hauteur - 1);
        // A column with no alignment given is set to the left.
        l->Alignment = alignements.value(i, taLeftJustify);
        // A text longer than its cell is printed smaller, wrapped or cut with "…", never past the cell.
        l->FitText = true;
        cellules << l;
    }
    return cellules;
}

// Grows the row to its tallest wrapped text. The extra 1 mm is the half millimetre that
// AjouterCellulesLigne leaves above and below a text: with a minimum of 5, a text 8.2 high gives a
// row of 9.2 and labels of 8.2. It starts from hauteurMin at each call, so a row after a tall one
// shrinks back. Labels that do not wrap do not count.
void AjusterHauteurLigne(TQRBand* band, double hauteurMin)
{
    double h = hauteurMin;
    for (TQRComponent* c : band->Components())
        if (auto* l = qobject_cast<TQRLabel*>(c); l && l->WordWrap && !l->Caption.isEmpty())
            h = std::max(h, QRMeasureText(l->Font, l->Caption, l->Width, true).height() + 1);
    // A second pass, because the final height is known only once all the texts are measured;
    // frames and labels must then share it.
    for (TQRComponent* c : band->Components()) {
        if (qobject_cast<TQRShape*>(c)) c->Height = h;
        else if (qobject_cast<TQRLabel*>(c)) c->Height = h - 1;
    }
    band->Height = h;
}

// Chooses between two fixed heights, unlike AjusterHauteurLigne, which follows the text. The
// higher one is taken as soon as one fitted text is not whole on a single line even at its
// smallest size. A text that merely has to shrink keeps the lower height.
void HauteurLigneSelonTextes(TQRBand* band, double hauteur, double hauteurDeuxLignes)
{
    bool deuxLignes = false;
    for (TQRComponent* c : band->Components()) {
        auto* l = qobject_cast<TQRCustomLabel*>(c);
        if (!l || !l->Enabled || !l->FitText) continue;
        const QString texte = l->PrintedText();
        if (texte.isEmpty()) continue;
        // The box of the one-line row, less the text margins. The floor of 0.1 keeps the width
        // positive when the margins are wider than the label.
        const QSizeF uneLigne(std::max(l->Width - 2 * l->TextMargin, 0.1), hauteur - 1);
        deuxLignes = !QRFitText(l->Font, texte, uneLigne, false, l->MinFontSize).Whole;
        if (deuxLignes) break;
    }
    const double h = deuxLignes ? hauteurDeuxLignes : hauteur;
    // Every label of the band is resized here, including those the measuring loop skipped, so that
    // the whole row keeps one height.
    for (TQRComponent* c : band->Components()) {
        if (qobject_cast<TQRShape*>(c)) c->Height = h;
        else if (qobject_cast<TQRCustomLabel*>(c)) c->Height = h - 1;
    }
    band->Height = h;
}

// With edges 0, 30, 50, the text of column 1 starts at 31 and is 18 mm wide. The column must have
// an edge after it in the list, because LargeurTexte reads that one too.
double GaucheTexte(const QVector<double>& bords, int colonne)
{
    return bords[colonne] + kMarge;
}

double LargeurTexte(const QVector<double>& bords, int colonne)
{
    return bords[colonne + 1] - bords[colonne] - 2 * kMarge;
}

// Reaches only the labels that exist at the time of the call, so it belongs after the whole report
// is built.
void TextesDansLeursCases(TQuickRep* rep)
{
    for (TQRBand* band : rep->Bands())
        for (TQRComponent* c : band->Components())
            if (auto* texte = qobject_cast<TQRCustomLabel*>(c)) texte->FitText = true;
}

bool ConfirmerImpressionListe()
{
    // Any answer other than Yes counts as a refusal.
    return MessageDlg(QStringLiteral("Confirmez-vous l'opération?"), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

TDataSet* OuvrirDonneesListe(const QString& statement)
{
    // The returned dataset is the data module's own: the caller does not free it, and the next
    // call reopens it with other rows.
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, statement);
    return TQDataModule->ClientDataSetDonnees1;
}
