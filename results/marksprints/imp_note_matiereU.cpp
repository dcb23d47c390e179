/*
 * Prints the marks of one subject for a single sequence, in two columns per page. The constructor
 * fixes the layout and connects the handlers; at print time the counters are cleared, each row
 * writes its cells and passes the counters to CelluleNote, and the summary turns the totals into
 * captions. The rows, Min_Note and the title captions must be set before the report is run,
 * because the handlers read the rows and the minimum while it prints.
 */
#include "imp_note_matiereU.h"

#include "DonneesNotesClasse.h"
#include "TextesDansLeursCases.h"

namespace {
constexpr double kLargeur = 200;
constexpr double kEspace = 2;
constexpr double kLigne = 5;
// The order is relied on by position: the cell names and alignments in the constructor and the
// Cellules indices in the detail handler all follow it.
const QVector<TColonneListe> kColonnes = {{"N°", 28}, {"Matricule", 70}, {"Nom(s) et Prénom(s)", 196}, {"Sexe", 35}, {"Note", 45}};

// A caption in bold and the value beside it.
TQRLabel* Ligne(TQRBand* band, const QString& nom, const QString& libelle, double left, double top, double largeurLibelle,
                double largeurValeur)
{
    // The value starts exactly where the caption ends. For the sequence, the caption runs from 110
    // to 132 and the value from 132 to 200, the full width of the sheet.
    TQRLabel* l = band->AddLabel(nom + QStringLiteral("Libelle"), left, top, largeurLibelle, 5, libelle);
    l->Font.Bold = true;
    TQRLabel* v = band->AddLabel(nom, left + largeurLibelle, top, largeurValeur, 5);
    v->Font.Bold = true;
    return v;
}

// A row of the grey table under the list: its caption and its value, framed.
TQRLabel* LigneTableau(TQRBand* band, const QString& nom, const QString& libelle, double top, TQRLabel** libelleOut = nullptr)
{
    // Caption and value meet at 80, so the two frames read as one table row. libelleOut is for a
    // row whose caption must be rewritten at print time; the other rows leave it null.
    TQRLabel* l = band->AddLabel(nom + QStringLiteral("Libelle"), 0, top, 80, 5.5, libelle);
    TQRLabel* v = band->AddLabel(nom, 80, top, 25, 5.5);
    for (TQRLabel* x : {l, v}) {
        x->Font.Bold = true;
        x->Color = QColor(0xD9, 0xD9, 0xD9);
        x->Frame.SetAll(true);
    }
    v->Alignment = taCenter;
    if (libelleOut) *libelleOut = l;
    return v;
}
} // namespace

Timp_note_matiere::Timp_note_matiere(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("imp_note_matiere"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 5, 9, QStringLiteral("Notes par classe"));
    rep->Page.Columns = 2;
    rep->Page.ColumnSpace = kEspace;

    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    // The header's own title is not printed. Its top position is reused for the class and sequence
    // line, so the title band stays compact.
    Entete.QRLabelTitre->Enabled = false;
    const double haut = Entete.QRLabelTitre->Top;
    QRLabelClasse = Ligne(title, QStringLiteral("QRLabelClasse"), QStringLiteral("Classe:"), 0, haut, 18, 80);
    QRLabelSequence = Ligne(title, QStringLiteral("QRLabelSequence"), QStringLiteral("Séquence :"), 110, haut, 22, 68);
    QRLabelMatiere = Ligne(title, QStringLiteral("QRLabelMatiere"), QStringLiteral("Notes de:  "), 0, haut + 5.5, 18, 90);
    QRLabelEnseignant = Ligne(title, QStringLiteral("QRLabelEnseignant"), QStringLiteral("Enseignant:"), 110, haut + 5.5, 22, 68);
    // The second line starts at haut + 5.5 and ends at haut + 10.5, which leaves 2.5 before the
    // column heads.
    title->Height = haut + 13;

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    const QVector<double> x = AjouterTitresColonnes(heads, 1, 6, kColonnes);

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNom"),
                                     QStringLiteral("QRDBTextSexe"), QStringLiteral("QRLabelNote")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taCenter});
    Cellules[2]->WordWrap = true;
    // Filling comes before the height adjustment, because a wrapped name can need more than kLigne
    // and the adjustment must see this row's text.
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        AjusterHauteurLigne(detail, kLigne);
    };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 22);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, kLargeur, 0.3, qrsHorLine);
    // The three rows start at 3, 8.5 and 14, each 5.5 high, and end at 19.5 within the band's 22.
    // The middle caption is empty until the minimum is known.
    QRLabelNbEvalue = LigneTableau(summary, QStringLiteral("QRLabelNbEvalue"), QStringLiteral("Nombre d'élève(s) évalué(s) :"), 3);
    QRLabelNbMoyenne = LigneTableau(summary, QStringLiteral("QRLabelNbMoyenne"), QString(), 8.5, &QRLabelLibelleNbMoyenne);
    QRLabelTaux = LigneTableau(summary, QStringLiteral("QRLabelTaux"), QStringLiteral("Pourcentage de réussite (%) :"), 14);
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    // A long class, subject or teacher's name is printed smaller in its box, never past the page.
    TextesDansLeursCases(rep);
}

Timp_note_matiere::~Timp_note_matiere() = default;

void Timp_note_matiere::SetDataSet(std::unique_ptr<TClientDataSet> rows)
{
    // Ownership passes to the form, which must outlive the report run, since the report reads
    // through the plain pointer set next.
    rows_ = std::move(rows);
    QuickRep1->DataSet = rows_.get();
}

void Timp_note_matiere::QuickRep1BeforePrint()
{
    // The form can be run more than once, so the totals must not carry over from an earlier run.
    Nb_Evalue = 0;
    Nb_Moyenne = 0;
}

void Timp_note_matiere::DetailBand1BeforePrint()
{
    TDataSet* d = QuickRep1->DataSet;
    // The number printed is the report's own line count, so it follows the order of the rows and
    // needs no field in them.
    Cellules[0]->Caption = QString::number(QuickRep1->DetailNo());
    Cellules[1]->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
    Cellules[2]->Caption = d->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d->FieldByName(QStringLiteral("pnom")).AsString();
    Cellules[3]->Caption = d->FieldByName(QStringLiteral("sexe")).AsString();
    // The mark is handed over as a raw value together with the dispensation, not as a number, and
    // the two counters go along so that the text and the totals come from the same call.
    Cellules[4]->Caption = CelluleNote(d->FieldByName(QStringLiteral("note")).Value(), d->FieldByName(QStringLiteral("dispense")).AsString(),
                                       Min_Note, Nb_Evalue, Nb_Moyenne);
}

void Timp_note_matiere::SummaryBand1BeforePrint()
{
    // Written here and not in the constructor, because Min_Note may be changed up to the moment
    // the report is run.
    QRLabelLibelleNbMoyenne->Caption = LibelleNombreNotesMinimum(Min_Note);
    QRLabelNbEvalue->Caption = QString::number(Nb_Evalue);
    QRLabelNbMoyenne->Caption = QString::number(Nb_Moyenne);
    QRLabelTaux->Caption = TauxReussiteNotes(Nb_Evalue, Nb_Moyenne);
}
