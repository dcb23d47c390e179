/*
 * Drives the printing of a candidate list, while derived classes supply the title, the optional
 * tests and their table. A derived layout creates the bands and labels, then passes the bands to
 * Brancher, which ties them to the handlers. Each run begins in QuickRep1BeforePrint, which clears
 * the counters; QuickRep1NeedData then fills the line's labels and counts one candidate per call.
 * QuickRep1StartPage and DetailBand1BeforePrint share NB_LIGNE and ligneEnCours_ to hold the line
 * limit. The summary comes last because it prints what the rows have added up.
 */
#include "BordereauCandidats.h"

#include "TextesDansLeursCases.h"
#include "UniteCEleveExamen.h"

TBordereauCandidats::TBordereauCandidats(QObject* owner) : QObject(owner)
{
    QuickRep1 = new TQuickRep(this, QStringLiteral("QuickRep1"));
    QuickRep1->Page.PaperSize = psA4;
    QuickRep1->Page.Orientation = poLandscape;
    QuickRep1->Page.SetMargins(10, 10, 10, 10);
    QuickRep1->Font.Name = QStringLiteral("Times New Roman");
    QuickRep1->Font.Size = 9;
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    QuickRep1->Options.PrintIfEmpty = true;
    QuickRep1->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    QuickRep1->OnNeedData = [this] { return QuickRep1NeedData(); };
}

TBordereauCandidats::~TBordereauCandidats()
{
    qDeleteAll(ListeCandidat);
    ListeCandidat.clear();
}

void TBordereauCandidats::Imprimer(bool Apercu)
{
    QuickRep1->PreviewMaximized = true;
    if (Apercu) QuickRep1->PreviewModal();
    else QuickRep1->Print();
}

QString TBordereauCandidats::RefusLignesParPage(bool Limite, int Lignes)
{
    // The number matters only when the limit is ticked: 0 is then refused and 1 accepted, while
    // without the limit even 0 passes.
    return Limite && Lignes < 1 ? QStringLiteral("Le nombre de lignes par page est incorrect.") : QString();
}

void TBordereauCandidats::Brancher(TQRBand* entetes, TQRBand* detail, TQRBand* resume, TQRBand* pied)
{
    // Kept because the page and run handlers must reach the band's ForceNewPage without being
    // handed the band.
    DetailBand1 = detail;
    entetes->BeforePrint = [this](TQRBand&, bool&) { QuickRep1StartPage(); };
    detail->BeforePrint = [this](TQRBand& band, bool&) { DetailBand1BeforePrint(band); };
    resume->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
    // A long school, exam or series name and a long candidate's name are printed smaller, on the
    // two lines of their box or cut with "…", never past their box.
    TextesDansLeursCases(QuickRep1);
}

void TBordereauCandidats::Cadre(TQRCustomLabel* texte)
{
    texte->Frame.SetAll(true);
}

TQRLabel* TBordereauCandidats::Cellule(TQRBand* band, const QString& name, double left, double width, double height,
                                       TAlignment alignement)
{
    Cadre(band->AddLabel(name + QStringLiteral("Cadre"), left, 0, width, height));
    constexpr double marge = 1;
    // The text sits inside its frame: a cell at left 20 and width 30 gets a frame of 30 and a text
    // starting at 21, 28 wide.
    TQRLabel* texte = band->AddLabel(name, left + marge, 0.5, width - 2 * marge, height - 0.5);
    texte->Alignment = alignement;
    return texte;
}

void TBordereauCandidats::QuickRep1BeforePrint()
{
    Index = 0;
    UnCandidat = nullptr;
    NB_LIGNE = 0;
    page_count = 0;
    ligneEnCours_ = false;
    nb_fille = nb_garcon = 0;
    nb_apte = nb_apte_fille = nb_apte_garcon = 0;
    nb_inapte = nb_inapte_fille = nb_inapte_garcon = 0;
    nb_Dessin = nb_fille_Desin = nb_garcon_Dessin = 0;
    nb_Musique = nb_fille_Musique = nb_garcon_Musique = 0;
    RemettreCompteurs();
    // A previous run may have stopped with the flag raised, which would push the first line of
    // this one to a new page.
    if (DetailBand1) DetailBand1->ForceNewPage = false;
}

void TBordereauCandidats::QuickRep1StartPage()
{
    ++page_count;
    if (!Limite_Number_Line_Per_Page) return;
    NB_LIGNE = NB_LIGNE_PAR_PAGE;
    if (DetailBand1) DetailBand1->ForceNewPage = false;
    // The line whose placing opened this page is its first.
    if (ligneEnCours_) --NB_LIGNE;
}

void TBordereauCandidats::DetailBand1BeforePrint(TQRBand& band)
{
    band.ForceNewPage = false;
    if (Limite_Number_Line_Per_Page) {
        // A full page: this line goes to the next one, whose start counts it.
        if (NB_LIGNE <= 0) band.ForceNewPage = true;
        else --NB_LIGNE;
    }
    // Stays true until the next run, so only a page started before the first candidate line gets
    // its full allowance.
    ligneEnCours_ = true;
}

bool TBordereauCandidats::QuickRep1NeedData()
{
    // An empty list ends the rows at the first call, and the summary then shows zeros.
    if (Index >= ListeCandidat.size()) return false;
    UnCandidat = ListeCandidat[Index];
    const TCEleveExamen& c = *UnCandidat;
    const TCEleve* e = c.GetEleve();
    const QString sexe = e->GetSexe();
    QRLabelNom->Caption = e->GetNom() + QLatin1Char(' ') + e->GetPrenom();
    QRLabelDateNaissance->Caption = e->GetDateNaissance().toString(QStringLiteral("dd/MM/yyyy"));
    QRLabelLieuNaissance->Caption = e->GetLieuNaissance();
    QRLabelSexe->Caption = sexe;
    QRLabelEPS->Caption = c.GetEPS();
    // A throwaway total: Compter needs one, but the summary takes the number of candidates from
    // the list's size.
    int personne = 0;
    Compter(sexe, personne, nb_fille, nb_garcon);
    // Any code other than "A" or "I" is counted in neither group, so the two totals can add up to
    // less than the list.
    if (c.GetEPS() == QLatin1String("A")) Compter(sexe, nb_apte, nb_apte_fille, nb_apte_garcon);
    else if (c.GetEPS() == QLatin1String("I")) Compter(sexe, nb_inapte, nb_inapte_fille, nb_inapte_garcon);
    LigneEpreuves(c);
    ++Index;
    return true;
}

void TBordereauCandidats::SummaryBand1BeforePrint()
{
    // The %1 is left open for the boys' number, and the girls' number is put in front: 12 and 8
    // give "Soit 12 Fille(s) et 8 Garçon(s)".
    const QString fillesGarcons = QStringLiteral(" Fille(s) et %1 Garçon(s)");
    if (Afficher_Effectif_Total) {
        QRLabelTotal->Caption = QStringLiteral("Nombre de candidat(s) : ") + QString::number(ListeCandidat.size());
        QRLabelTotalFilleGarcon->Caption = QStringLiteral("Soit ") + QString::number(nb_fille) + fillesGarcons.arg(nb_garcon);
    } else {
        Masquer_Effectif_Total();
    }
    if (Afficher_Stat_EPS) {
        QRLabelTotalApte->Caption = QString::number(nb_apte) + QStringLiteral(" Candidat(s) Apte(s), ") +
                                    QString::number(nb_apte_fille) + fillesGarcons.arg(nb_apte_garcon);
        QRLabelTotalInapte->Caption = QString::number(nb_inapte) + QStringLiteral(" Candidat(s) Inapte(s), ") +
                                      QString::number(nb_inapte_fille) + fillesGarcons.arg(nb_inapte_garcon);
    } else {
        Masquer_Stat_EPS();
    }
    // The table is filled only here, once LigneEpreuves has seen every candidate.
    if (Afficher_Stat_EF) RemplirStatEF();
    else Masquer_Stat_EF();
}

namespace {
void Masquer(TQRLabel* l)
{
    l->Caption.clear();
    l->Frame.SetAll(false);
}
} // namespace

void TBordereauCandidats::Masquer_Effectif_Total()
{
    Masquer(QRLabelTotal);
    Masquer(QRLabelTotalFilleGarcon);
}

void TBordereauCandidats::Masquer_Stat_EPS()
{
    Masquer(QRLabelTotalApte);
    Masquer(QRLabelTotalInapte);
}

void TBordereauCandidats::Masquer_Stat_EF()
{
    // Covers just the labels the derived layout has put in LabelsStatEF; one left out would stay
    // printed.
    for (TQRLabel* l : LabelsStatEF) Masquer(l);
}

QString TBordereauCandidats::CelluleStat(int total, int filles, int garcons)
{
    return QStringLiteral("%1 (%2F et %3M)").arg(total).arg(filles).arg(garcons);
}

void TBordereauCandidats::Compter(const QString& sexe, int& total, int& filles, int& garcons)
{
    // The total grows whatever the sex, so it can exceed the split: "F", "M" and an empty sex give
    // 3 in total, 1 girl and 1 boy.
    ++total;
    if (sexe == QLatin1String("F")) ++filles;
    else if (sexe == QLatin1String("M")) ++garcons;
}
