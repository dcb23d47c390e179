/*
 * Lays out the blank marks sheet band by band and leaves its variable captions to the opener. The
 * constructor builds a plain class sheet or, through FaireFicheParMatiere, one sheet per subject;
 * heads, frames and texts take their places from the same column edges and so stay aligned.
 * SetDataSet then binds the rows, before the preview.
 */
#include "FichenotesU.h"

namespace {
constexpr double kLargeur = 190;
constexpr double kLigne = 6;
// Left edges of the columns in mm, closed by the right edge of the last one: six edges make five
// columns, the matricule running from 10 to 35. They must stay in step with the five heads given
// to AjouterTetes.
const QVector<double> kBords{0, 10, 35, 125, 140, 170};
} // namespace

TFichenotes::TFichenotes(QObject* owner, bool ParMatiere) : QObject(owner)
{
    setObjectName(QStringLiteral("Fichenotes"));
    TQuickRep* rep = QuickRep1 = NouveauBordereau(this, poPortrait, QStringLiteral("Bordereau de notes"));
    // A title band prints once, a page header on each page; the sheet per subject needs the latter
    // because its teacher and subject change along the report.
    TQRBand* title = ParMatiere ? rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), 56)
                                : rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 56);
    static_cast<TBlocEcole&>(*this) = AjouterBlocEcole(title, kLargeur, FORMAT_BLOC_BORDEREAU);
    TitreQRLabel = TexteBordereau(title, QStringLiteral("TitreQRLabel"), 0, 31, kLargeur, QStringLiteral("Bordereau de notes séquence "),
                                  true, taCenter);
    TitreQRLabel->Height = 6;
    TitreQRLabel->Font.Size = 12;
    TitreQRLabel->Font.Underline = true;
    TexteBordereau(title, QStringLiteral("QRLabelClasseLibelle"), 0, 40, 16, QStringLiteral("Classe:"), true);
    QRLabel17 = TexteBordereau(title, QStringLiteral("QRLabel17"), 16, 40, 80, QString(), true);
    QRLabel22 = TexteBordereau(title, QStringLiteral("QRLabel22"), 110, 40, 80, QStringLiteral("Année :"), true);
    TexteBordereau(title, QStringLiteral("QRLabel21"), 0, 46, 100, QStringLiteral("Enseignant:"), true);
    TexteBordereau(title, QStringLiteral("QRLabel24"), 110, 46, 80, QStringLiteral("Matiere :"), true);

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    AjouterTetes(heads, kBords, {QStringLiteral("N°"), QStringLiteral("Matricule"), QStringLiteral("Nom(s) et Prénom(s)"),
                                 QStringLiteral("Sexe"), QStringLiteral("Note")});
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadres(detail, kBords, kLigne);
    TQRSysData* numero = detail->AddSysData(QStringLiteral("QRSysDataNumero"), 0.5, 1, kBords[1] - 1, 4, qrsDetailNo);
    numero->Alignment = taRightJustify;
    // Texts keep 1 mm from the frame on both sides: here left 11 and width 35 - 10 - 2 = 23.
    QRDBText1 = detail->AddDBText(QStringLiteral("QRDBText1"), kBords[1] + 1, 1, kBords[2] - kBords[1] - 2, 4, QStringLiteral("mat"));
    // The name's box goes down to the line's bottom: a long name holds on two lines there.
    QRExprNoms = detail->AddExpr(QStringLiteral("QRExprNoms"), kBords[2] + 1, 1, kBords[3] - kBords[2] - 2, kLigne - 1,
                                 QStringLiteral("nom + ' ' + pnom"));
    QRDBText2 = detail->AddDBText(QStringLiteral("QRDBText2"), kBords[3] + 1, 1, kBords[4] - kBords[3] - 2, 4, QStringLiteral("sexe"));
    QRDBText2->Alignment = taCenter;
    if (ParMatiere) {
        // Called once numero has its box and alignment, since both are copied to the label that
        // replaces it.
        const TFicheMatiere fiche = FaireFicheParMatiere(rep, title, detail, numero, kLargeur, 46, 110);
        QRLabelEnseignant = fiche.Enseignant;
        QRLabelMatiere = fiche.Matiere;
    } else {
        AjouterTauxReussite(rep, kLargeur);
    }
    QRLabelCopyRight = AjouterPiedBordereau(rep, kLargeur);
    TextesDansLeursCases(rep);
}

// The report borrows the rows, so they must outlive the preview. Without AvecSexe the sex text is
// unbound and disabled, its framed column staying in place.
void TFichenotes::SetDataSet(TDataSet* rows, bool AvecSexe)
{
    QuickRep1->DataSet = rows;
    QRDBText1->DataSet = rows;
    QRDBText2->DataSet = AvecSexe ? rows : nullptr;
    QRDBText2->Enabled = AvecSexe;
}
