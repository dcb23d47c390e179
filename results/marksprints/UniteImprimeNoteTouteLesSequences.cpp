/*
 * Lays out and fills a printed list in which a row of the data set carries one student's marks for
 * six sequences. The constructor builds the bands and labels once and attaches the three handlers,
 * which write captions while the report runs. Control goes from the reset before the report,
 * through one call per row, to the summary, and the counters carry the totals along that path. The
 * caller sets the rows, MinNote and the title captions before running the report.
 */
#include "UniteImprimeNoteTouteLesSequences.h"

#include "DonneesNotesClasse.h"
#include "TextesDansLeursCases.h"

namespace {
constexpr double kLargeur = 200;
constexpr double kLigne = 5;
// Four columns come before SEQ1, hence index 4 counted from zero. A column added or removed before
// it must change this number, since the mark cells and the summary boxes are both placed by it.
constexpr int kPremiereSequence = 4;  // column of SEQ1
const QVector<TColonneListe> kColonnes = {{"N°", 30},   {"Matricule", 75}, {"Nom(s) et Prénom(s)", 286}, {"Sexe", 35},
                                          {"SEQ1", 55}, {"SEQ2", 55},      {"SEQ3", 55},                 {"SEQ4", 55},
                                          {"SEQ5", 55}, {"SEQ6", 55}};

TQRLabel* Ligne(TQRBand* band, const QString& nom, const QString& libelle, double top)
{
    TQRLabel* l = band->AddLabel(nom + QStringLiteral("Libelle"), 0, top, 20, 5, libelle);
    TQRLabel* v = band->AddLabel(nom, 20, top, 150, 5);
    l->Font.Bold = v->Font.Bold = true;
    return v;
}

// The height of 5.5 equals the step between the summary rows, so the framed boxes touch and form a
// table.
TQRLabel* Case(TQRBand* band, const QString& nom, double left, double top, double width, const QString& texte = QString())
{
    TQRLabel* l = band->AddLabel(nom, left, top, width, 5.5, texte);
    l->Font.Bold = true;
    l->Color = QColor(0xD9, 0xD9, 0xD9);
    l->Frame.SetAll(true);
    l->Alignment = taCenter;
    return l;
}
} // namespace

TFormImprimeNoteTouteLesSequences::TFormImprimeNoteTouteLesSequences(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImprimeNoteTouteLesSequences"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 5, 9, QStringLiteral("Relevé annuel des notes par matières"));

    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QStringLiteral("Relevé annuel des notes par matières"));
    // The rows move down as haut grows inside the calls: class at Bas + 4, subject at Bas + 9.5,
    // teacher at Bas + 15. The band height then comes to Bas + 22, which leaves 2 under the last
    // row.
    double haut = Entete.Bas - 2;
    QRLabelAnnee = title->AddLabel(QStringLiteral("QRLabelAnnee"), 0, haut, kLargeur, 5);
    QRLabelAnnee->Alignment = taCenter;
    QRLabelAnnee->Font.Bold = true;
    QRLabelClasse = Ligne(title, QStringLiteral("QRLabelClasse"), QStringLiteral("Classe:"), haut += 6);
    QRLabelMatiere = Ligne(title, QStringLiteral("QRLabelMatiere"), QStringLiteral("Notes de:  "), haut += 5.5);
    QRLabelEnseignant = Ligne(title, QStringLiteral("QRLabelEnseignant"), QStringLiteral("Enseignant:"), haut += 5.5);
    title->Height = haut + 7;

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    const QVector<double> x = AjouterTitresColonnes(heads, 1, 6, kColonnes);

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    // Names and alignments must keep the order of kColonnes, four fixed entries and then six
    // marks, because the handlers reach the cells by index.
    QStringList noms{QStringLiteral("QRLabelNumero"), QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNom"), QStringLiteral("QRDBTextSexe")};
    QVector<TAlignment> alignements{taRightJustify, taLeftJustify, taLeftJustify, taCenter};
    for (int s = 1; s <= 6; ++s) {
        noms << QStringLiteral("QRLabelNote%1").arg(s);
        alignements << taCenter;
    }
    Cellules = AjouterCellulesLigne(detail, x, kLigne, noms, alignements);
    Cellules[2]->WordWrap = true;
    // The captions are written first, so that the height is adjusted to the current student's
    // wrapped name and not to the previous one's.
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        AjusterHauteurLigne(detail, kLigne);
    };

    // Under the list: the heads SEQ1 to SEQ6 over the sequence columns, then the three rows.
    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 29);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, x.last(), 0.3, qrsHorLine);
    const double gauche = x[kPremiereSequence];
    // The second caption is left empty because it depends on MinNote, which the caller sets after
    // construction; its label is kept aside below for the summary handler.
    const struct {
        const char* nom;
        const char* libelle;
        std::array<TQRLabel*, 6>* valeurs;
    } lignes[] = {{"QRLabelNbEvalue", "Nombre d'élève(s) évalué(s) :", &QRLabelNbEvalue},
                  {"QRLabelNbMoyenne", "", &QRLabelNbMoyenne},
                  {"QRLabelTaux", "Pourcentage de réussite (%) :", &QRLabelTaux}};
    // x holds one more position than there are columns, so x[10] closes the box of SEQ6, which
    // starts at x[9].
    for (int s = 0; s < 6; ++s)
        Case(summary, QStringLiteral("QRLabelSommaireSeq%1").arg(s + 1), x[kPremiereSequence + s], 3,
             x[kPremiereSequence + s + 1] - x[kPremiereSequence + s], QStringLiteral("SEQ%1").arg(s + 1));
    // The heads end at 3 + 5.5 = 8.5; the rows follow at 8.5, 14 and 19.5 and end at 25, inside
    // the band's 29.
    double top = 8.5;
    for (const auto& l : lignes) {
        TQRLabel* libelle = Case(summary, QLatin1String(l.nom) + QStringLiteral("Libelle"), 0, top, gauche, QString::fromUtf8(l.libelle));
        libelle->Alignment = taLeftJustify;
        if (QLatin1String(l.nom) == QLatin1String("QRLabelNbMoyenne")) QRLabelLibelleNbMoyenne = libelle;
        for (int s = 0; s < 6; ++s)
            (*l.valeurs)[size_t(s)] = Case(summary, QLatin1String(l.nom) + QString::number(s + 1), x[kPremiereSequence + s], top,
                                           x[kPremiereSequence + s + 1] - x[kPremiereSequence + s]);
        top += 5.5;
    }
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    // A long class, subject or teacher's name is printed smaller in its box, never past the page.
    TextesDansLeursCases(rep);
}

TFormImprimeNoteTouteLesSequences::~TFormImprimeNoteTouteLesSequences() = default;

void TFormImprimeNoteTouteLesSequences::SetDataSet(std::unique_ptr<TClientDataSet> rows)
{
    // The form owns the rows and the report gets a plain pointer, taken from rows_ because the
    // argument is empty after the move.
    rows_ = std::move(rows);
    QuickRep1->DataSet = rows_.get();
}

void TFormImprimeNoteTouteLesSequences::QuickRep1BeforePrint()
{
    // Without this reset, a second run of the same form would add its marks to the totals of the
    // first.
    Nb_Evalue.fill(0);
    Nb_Moyenne.fill(0);
}

void TFormImprimeNoteTouteLesSequences::DetailBand1BeforePrint()
{
    TDataSet* d = QuickRep1->DataSet;
    Cellules[0]->Caption = QString::number(QuickRep1->DetailNo());
    Cellules[1]->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
    Cellules[2]->Caption = d->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d->FieldByName(QStringLiteral("pnom")).AsString();
    Cellules[3]->Caption = d->FieldByName(QStringLiteral("sexe")).AsString();
    // Each sequence has its own pair of counters. For s = 2 the fields are note3 and dispense3,
    // the counters are at index 2 and the cell is Cellules[6].
    for (int s = 0; s < 6; ++s)
        Cellules[kPremiereSequence + s]->Caption =
            CelluleNote(d->FieldByName(QStringLiteral("note%1").arg(s + 1)).Value(),
                        d->FieldByName(QStringLiteral("dispense%1").arg(s + 1)).AsString(), MinNote, Nb_Evalue[size_t(s)],
                        Nb_Moyenne[size_t(s)]);
}

// Depends on the detail rows having been printed, since the counters are complete only then.
void TFormImprimeNoteTouteLesSequences::SummaryBand1BeforePrint()
{
    QRLabelLibelleNbMoyenne->Caption = LibelleNombreNotesMinimum(MinNote);
    for (size_t s = 0; s < 6; ++s) {
        QRLabelNbEvalue[s]->Caption = QString::number(Nb_Evalue[s]);
        QRLabelNbMoyenne[s]->Caption = QString::number(Nb_Moyenne[s]);
        QRLabelTaux[s]->Caption = TauxReussiteNotes(Nb_Evalue[s], Nb_Moyenne[s]);
    }
}
