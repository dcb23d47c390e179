/*
 * Builds a printable class list with an empty grid beside it, wholly from code and in millimetres.
 * The constructor creates the bands from top to bottom and places everything by the same column
 * edges, so headings, boxes and data stay aligned. It keeps pointers to the labels whose text
 * varies, and those created empty wait for a caption from whoever uses the form. SetDataSet then
 * connects the rows, which has to happen before the report runs.
 */
#include "UniteBordereauAnnee.h"

namespace {
// Usable width: the 210 mm of an A4 page less two margins of 10 mm.
constexpr double kLargeur = 190;
// Two blocks of 75 mm leave 40 mm between them, from 75 to 115, which is where the logo goes.
constexpr double kBloc = 75;
constexpr double kLigne = 6;
constexpr double kHaut = 4;  // height of a header line
// Column edges (mm): N°, Matricule, name, sex, then the six sequences.
constexpr double kBords[] = {0, 9, 31, 98, 108, 121, 134, 147, 160, 173, 186};
// Titles of the first four columns only, in the order of kBords; the sequence titles are numbered
// in a loop. The accents are UTF-8, hence the fromUtf8 where they are used.
const char* const kTitres[] = {"N°", "Matricule", "Nom(s) et Prénom(s)", "Sexe"};

// Every text starts with the height kHaut; a caller that needs a larger font must raise Height
// itself, as is done for the main title.
TQRLabel* Texte(TQRBand* band, const QString& nom, double left, double top, double width, const QString& texte = QString(),
                bool gras = false, TAlignment alignement = taLeftJustify)
{
    TQRLabel* l = band->AddLabel(nom, left, top, width, kHaut, texte);
    l->Font.Bold = gras;
    l->Alignment = alignement;
    return l;
}
} // namespace

TFormBordereauAnnee::TFormBordereauAnnee(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormBordereauAnnee"));
    TQuickRep* rep = QuickRep1 = new TQuickRep(this, QStringLiteral("QuickRep1"));
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = poPortrait;
    rep->Page.SetMargins(10, 10, 8, 8);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 9;
    rep->ReportTitle = QStringLiteral("Bordereau annuel");

    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 62);
    const double droite = kLargeur - kBloc;
    auto bloc = [title](const char* nom, double left, int ligne, const QString& texte, bool gras) {
        return Texte(title, QLatin1String(nom), left, ligne * kHaut, kBloc, texte, gras, taCenter);
    };
    bloc("QRLabelTitre1FR", 0, 0, QStringLiteral("REPUBLIQUE DU CAMEROUN"), true);
    bloc("QRLabelTitre2FR", 0, 1, QStringLiteral("Paix-Travail-Patrie"), false);
    bloc("QRLabelTitre3FR", 0, 2, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"), true);
    // From here the pointers kept are the fields inherited from TBlocEcole, so code that knows
    // only that base can fill the school's lines.
    QRLabelNomEtablissementFrancais = bloc("QRLabelNomEtablissementFrancais", 0, 3, QString(), true);
    QRLabelDeviseFrancais = bloc("QRLabelDeviseFrancais", 0, 4, QString(), false);
    QRLabelBoitePostaleTelephoneVilleFrancais = bloc("QRLabelBoitePostaleTelephoneVilleFrancais", 0, 5, QString(), false);
    QRLabelAnneeScolaireFrancais = bloc("QRLabelAnneeScolaireFrancais", 0, 6, QString(), false);
    bloc("QRLabelTitre1EN", droite, 0, QStringLiteral("REPUBLIC OF CAMEROON"), true);
    bloc("QRLabelTitre2EN", droite, 1, QStringLiteral("Peace-Work-Fatherland"), false);
    bloc("QRLabelTitre3EN", droite, 2, QStringLiteral("MINISTRY OF SECONDARY EDUCATION"), true);
    QRLabelNomEtablissementAnglais = bloc("QRLabelNomEtablissementAnglais", droite, 3, QString(), true);
    QRLabelDeviseAnglais = bloc("QRLabelDeviseAnglais", droite, 4, QString(), false);
    QRLabelBoitePostaleTelephoneVilleAnglais = bloc("QRLabelBoitePostaleTelephoneVilleAnglais", droite, 5, QString(), false);
    QRLabelAnneeScolaireAnglais = bloc("QRLabelAnneeScolaireAnglais", droite, 6, QString(), false);
    // Centred: (190 - 26) / 2 = 82, so the logo spans 82 to 108 mm and touches neither block.
    LogoQRImage = title->AddImage(QStringLiteral("LogoQRImage"), (kLargeur - 26) / 2, 0, 26, 26);
    LogoQRImage->Stretch = true;
    TitreQRLabel = Texte(title, QStringLiteral("TitreQRLabel"), 0, 31, kLargeur, QStringLiteral("Bordereau annuel de notes "), true, taCenter);
    // The 12 point title needs more than kHaut. With 6 mm it ends at 37, still clear of the class
    // line at 40.
    TitreQRLabel->Height = 6;
    TitreQRLabel->Font.Size = 12;
    TitreQRLabel->Font.Underline = true;
    Texte(title, QStringLiteral("QRLabelClasseLibelle"), 0, 40, 16, QStringLiteral("Classe:"), true);
    QRLabel17 = Texte(title, QStringLiteral("QRLabel17"), 16, 40, 80, QString(), true);
    QRLabel22 = Texte(title, QStringLiteral("QRLabel22"), 110, 40, 80, QStringLiteral("Année :"), true);
    QRLabel21 = Texte(title, QStringLiteral("QRLabel21"), 0, 46, 100, QStringLiteral("Enseignant:"), true);
    QRLabel24 = Texte(title, QStringLiteral("QRLabel24"), 110, 46, 80, QStringLiteral("Matiere :"), true);

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    // A heading's width is the distance to the next edge, so column 4 runs from 108 to 121 and is
    // 13 mm wide. The highest valid column is 9, since colonne + 1 must still be an index of
    // kBords. Starting at 1 with a height of 6, the boxes reach the bottom of the 7 mm band and
    // meet the first row.
    auto tete = [heads](const QString& nom, int colonne, const QString& texte) {
        TQRLabel* l = heads->AddLabel(nom, kBords[colonne], 1, kBords[colonne + 1] - kBords[colonne], kLigne, texte);
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Color = QColor(0xD9, 0xD9, 0xD9);
        l->Frame.SetAll(true);
        return l;
    };
    for (int c = 0; c < 4; ++c) tete(QStringLiteral("QRLabelColonne%1").arg(c + 1), c, QString::fromUtf8(kTitres[c]));
    // The sequences follow the four fixed columns: s = 0 gives column 4 and "Seq. 1", s = 5 gives
    // column 9 and "Seq. 6".
    for (int s = 0; s < 6; ++s)
        QRLabelTitlePeriode[size_t(s)] = tete(QStringLiteral("QRLabelTitlePeriode%1").arg(s + 1), 4 + s, QStringLiteral("Seq. %1").arg(s + 1));

    // The band is exactly as high as its boxes; a higher band would leave gaps between the rows of
    // the grid.
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    for (int c = 0; c < 10; ++c) {
        TQRShape* cadre = detail->AddShape(QStringLiteral("QRShapeCadre%1").arg(c + 1), kBords[c], 0, kBords[c + 1] - kBords[c], kLigne);
        cadre->BrushClear = true;
    }
    // The row number comes from the report's detail counter, not from a field, so the dataset
    // needs no numbering of its own.
    TQRSysData* numero = detail->AddSysData(QStringLiteral("QRSysDataNumero"), kBords[0] + 0.5, 1, kBords[1] - kBords[0] - 1, kHaut,
                                            qrsDetailNo);
    numero->Alignment = taRightJustify;
    QRDBText1 = detail->AddDBText(QStringLiteral("QRDBText1"), kBords[1] + 1, 1, kBords[2] - kBords[1] - 2, kHaut, QStringLiteral("mat"));
    // The expression refers to the fields nom and pnom by name, so renaming either in the query
    // breaks this column without a compile error.
    QRExprNoms = detail->AddExpr(QStringLiteral("QRExprNoms"), kBords[2] + 1, 1, kBords[3] - kBords[2] - 2, kHaut,
                                 QStringLiteral("nom + ' ' + pnom"));
    QRDBText2 = detail->AddDBText(QStringLiteral("QRDBText2"), kBords[3] + 1, 1, kBords[4] - kBords[3] - 2, kHaut, QStringLiteral("sexe"));
    QRDBText2->Alignment = taCenter;

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 24);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, kLargeur, 0.3, qrsHorLine);
    QRLabel1 = Texte(summary, QStringLiteral("QRLabel1"), 0, 3, 60, QStringLiteral("Taux de réussite:"), true);
    QRLabel7 = Texte(summary, QStringLiteral("QRLabel7"), 5, 8, 60, QStringLiteral("- Global: "));
    QRLabel8 = Texte(summary, QStringLiteral("QRLabel8"), 5, 13, 60, QStringLiteral("- Filles: "));
    QRLabel10 = Texte(summary, QStringLiteral("QRLabel10"), 5, 18, 60, QStringLiteral("- Garçons: "));

    // The three footer texts share the width without overlap: 85 + 65 + 40 = 190.
    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 6);
    footer->AddShape(QStringLiteral("QRShapePied"), 0, 0, kLargeur, 0.3, qrsHorLine);
    QRLabelCopyRight = Texte(footer, QStringLiteral("QRLabelCopyRight"), 0, 1, 85, QString());
    TQRSysData* imprime = footer->AddSysData(QStringLiteral("QRSysDataImprime"), 85, 1, 65, kHaut, qrsDateTime, QStringLiteral("Imprimé le "));
    imprime->Alignment = taCenter;
    TQRSysData* page = footer->AddSysData(QStringLiteral("QRSysDataPage"), 150, 1, 40, kHaut, qrsPageNumber, QStringLiteral("Page "));
    page->Alignment = taRightJustify;
}

// The report and both texts must get the same dataset: the report moves through the rows while the
// texts read the current one. The dataset is neither opened nor positioned here.
void TFormBordereauAnnee::SetDataSet(TDataSet* rows)
{
    QuickRep1->DataSet = rows;
    QRDBText1->DataSet = rows;
    QRDBText2->DataSet = rows;
}
