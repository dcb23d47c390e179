/*
 * Builds the common parts of the mark sheets on a report: page setup, texts, column heads, frames,
 * footer and pass-rate block. FaireFicheParMatiere turns a laid-out sheet into one sheet per
 * subject by adding a group on the subject code and handlers that run while printing. Those
 * handlers share a line counter and read the report's dataset as it advances, so the dataset may
 * be bound after the layout but must be sorted by subject.
 */
#include "MiseEnPageBordereau.h"

#include <memory>

const QString LIBELLE_PRODUIT_NOTES = QStringLiteral("TALVEN Duruzi - Gestion des notes et bulletins");

namespace {
constexpr double kHaut = 4;
} // namespace

// The portrait sheets draw on 190 mm, which leaves 20 mm of the 210 mm of A4 for the side margins.
TQuickRep* NouveauBordereau(QObject* owner, TQROrientation orientation, const QString& titre)
{
    auto* rep = new TQuickRep(owner, QStringLiteral("QuickRep1"));
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = orientation;
    rep->Page.SetMargins(10, 10, 8, 8);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 9;
    rep->ReportTitle = titre;
    return rep;
}

TQRLabel* TexteBordereau(TQRBand* band, const QString& nom, double left, double top, double width, const QString& texte, bool gras,
                         TAlignment alignement)
{
    TQRLabel* l = band->AddLabel(nom, left, top, width, kHaut, texte);
    l->Font.Bold = gras;
    l->Alignment = alignement;
    return l;
}

// Stops at the shorter of the titles and the columns left, so a surplus title gets no head. Names
// count from 1 whatever the first column: with premiere = 2, the first head is QRLabelColonne1 but
// sits at bords[2].
QVector<TQRLabel*> AjouterTetes(TQRBand* band, const QVector<double>& bords, const QStringList& titres, double hauteur, int premiere,
                                const QString& nom)
{
    QVector<TQRLabel*> tetes;
    for (int i = 0, c = premiere; i < titres.size() && c + 1 < bords.size(); ++i, ++c) {
        TQRLabel* l = band->AddLabel(nom.arg(i + 1), bords[c], 1, bords[c + 1] - bords[c], hauteur, titres[i]);
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Color = QColor(0xD9, 0xD9, 0xD9);
        l->Frame.SetAll(true);
        tetes << l;
    }
    return tetes;
}

void AjouterCadres(TQRBand* band, const QVector<double>& bords, double hauteur)
{
    for (int c = 0; c + 1 < bords.size(); ++c) {
        TQRShape* cadre = band->AddShape(QStringLiteral("QRShapeCadre%1").arg(c + 1), bords[c], 0, bords[c + 1] - bords[c], hauteur);
        // The inside is left unpainted so that the frame does not hide the texts of its cell.
        cadre->BrushClear = true;
    }
}

TQRLabel* AjouterPiedBordereau(TQuickRep* rep, double largeur)
{
    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 6);
    footer->AddShape(QStringLiteral("QRShapePied"), 0, 0, largeur, 0.3, qrsHorLine);
    TQRLabel* copyright = TexteBordereau(footer, QStringLiteral("QRLabelCopyRight"), 0, 1, 85, LIBELLE_PRODUIT_NOTES);
    TQRSysData* imprime = footer->AddSysData(QStringLiteral("QRSysDataImprime"), 85, 1, 65, kHaut, qrsDateTime, QStringLiteral("Imprimé le "));
    imprime->Alignment = taCenter;
    // The caption and the print date take up the first 150 mm and the page number the last 40, so
    // a width under 190 would make them overlap.
    TQRSysData* page = footer->AddSysData(QStringLiteral("QRSysDataPage"), largeur - 40, 1, 40, kHaut, qrsPageNumber, QStringLiteral("Page "));
    page->Alignment = taRightJustify;
    return copyright;
}

QVector<TQRLabel*> AjouterTauxReussite(TQuickRep* rep, double largeur)
{
    return AjouterTauxReussite(rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 24), largeur);
}

QVector<TQRLabel*> AjouterTauxReussite(TQRBand* band, double largeur)
{
    band->AddShape(QStringLiteral("QRShapeFin"), 0, 1, largeur, 0.3, qrsHorLine);
    // The last line ends at 18 + 4 = 22 mm, inside the 24 mm given to the bands that hold this
    // block.
    return {TexteBordereau(band, QStringLiteral("QRLabel1"), 0, 3, 60, QStringLiteral("Taux de réussite:"), true),
            TexteBordereau(band, QStringLiteral("QRLabel7"), 5, 8, 60, QStringLiteral("- Global: ")),
            TexteBordereau(band, QStringLiteral("QRLabel8"), 5, 13, 60, QStringLiteral("- Filles: ")),
            TexteBordereau(band, QStringLiteral("QRLabel10"), 5, 18, 60, QStringLiteral("- Garçons: "))};
}

TFicheMatiere FaireFicheParMatiere(TQuickRep* rep, TQRBand* entete, TQRBand* detail, TQRSysData* numero, double largeur, double haut,
                                   double gaucheMatiere)
{
    TFicheMatiere f;
    f.Enseignant = TexteBordereau(entete, QStringLiteral("QRLabelEnseignant"), 21, haut, gaucheMatiere - 23, QString(), true);
    f.Matiere = TexteBordereau(entete, QStringLiteral("QRLabelMatiere"), gaucheMatiere + 17, haut, largeur - gaucheMatiere - 17, QString(), true);
    // Replaces whatever handler the header had. The captions come from the row the dataset stands
    // on when the header prints; no dataset, its end or a missing column gives an empty text. f is
    // copied here before Taux is filled, which does no harm as the two labels alone are used.
    entete->BeforePrint = [rep, f](TQRBand&, bool&) {
        const auto champ = [rep](const QString& nom) {
            TDataSet* d = rep->DataSet;
            return d && !d->Eof() && d->FieldNames().contains(nom, Qt::CaseInsensitive) ? d->FieldByName(nom).AsString() : QString();
        };
        f.Enseignant->Caption = champ(QStringLiteral("enseignant"));
        f.Matiere->Caption = champ(QStringLiteral("lib_matiere"));
    };

    // Each subject on pages of its own, its lines numbered from 1, closed by its pass-rate block.
    auto ligne = std::make_shared<int>(0);
    // The group breaks whenever matiere changes from one row to the next, so rows of one subject
    // that were not consecutive would open several sheets for it.
    TQRGroup* groupe = rep->AddGroup(QStringLiteral("QRGroupMatiere"), QStringLiteral("matiere"), 0);
    groupe->ForceNewPage = true;
    // The counter is held by shared pointer because both handlers outlive this function. Zeroed at
    // each subject and incremented before use, it numbers three students 1, 2, 3, then starts the
    // next subject at 1.
    groupe->BeforePrint = [ligne](TQRBand&, bool&) { *ligne = 0; };
    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("PiedMatiereBand"), 24);
    groupe->FooterBand = pied;
    f.Taux = AjouterTauxReussite(pied, largeur);

    numero->Enabled = false;
    TQRLabel* rang = detail->AddLabel(QStringLiteral("QRLabelNumero"), numero->Left, numero->Top, numero->Width, numero->Height);
    rang->Alignment = numero->Alignment;
    // The detail's earlier handler is kept and run after the number is set. A handler assigned to
    // the band after this call would instead replace the numbering.
    const TQRBandBeforePrint avant = detail->BeforePrint;
    detail->BeforePrint = [ligne, rang, avant](TQRBand& band, bool& imprimer) {
        rang->Caption = QString::number(++*ligne);
        if (avant) avant(band, imprimer);
    };
    return f;
}
