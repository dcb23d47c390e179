/*
 * Builds a class list with birth details and four empty mark cells per student, either as one
 * sheet for the class or as sheets by subject. The constructor delegates the parts it shares with
 * other sheets to helpers and adds its own columns between them, all placed by one list of edges.
 * SetDataSet then connects the rows and must be called before the report runs.
 */
#include "UniteBordereauTroisEvaluation.h"

namespace {
constexpr double kLargeur = 190;
constexpr double kLigne = 9;
// Ten edges make nine columns, the last ending at kLargeur. The four mark columns are 14 mm each,
// from 134 to 190.
const QVector<double> kBords{0, 8, 28, 86, 96, 134, 148, 162, 176, 190};
} // namespace

TFormBordereauTroisEvaluation::TFormBordereauTroisEvaluation(QObject* owner, bool ParMatiere) : QObject(owner)
{
    setObjectName(QStringLiteral("FormBordereauTroisEvaluation"));
    TQuickRep* rep = QuickRep1 = NouveauBordereau(this, poPortrait, QStringLiteral("Bordereau de notes"));
    // A page header is printed again on each page, whereas a title band is printed once at the
    // start of the report; sheets by subject need their heading on every page.
    TQRBand* title = ParMatiere ? rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), 56)
                                : rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 56);
    // The cast selects the TBlocEcole part of this form, so the assignment fills the inherited
    // label pointers and leaves the other members alone.
    static_cast<TBlocEcole&>(*this) = AjouterBlocEcole(title, kLargeur, FORMAT_BLOC_BORDEREAU);
    TitreQRLabel = TexteBordereau(title, QStringLiteral("TitreQRLabel"), 0, 31, kLargeur, QStringLiteral("Bordereau de notes "), true, taCenter);
    TitreQRLabel->Height = 6;
    TitreQRLabel->Font.Size = 12;
    TitreQRLabel->Font.Underline = true;
    TexteBordereau(title, QStringLiteral("QRLabelClasseLibelle"), 0, 40, 16, QStringLiteral("Classe:"), true);
    QRLabel17 = TexteBordereau(title, QStringLiteral("QRLabel17"), 16, 40, 80, QString(), true);
    TexteBordereau(title, QStringLiteral("QRLabel21"), 0, 46, 100, QStringLiteral("Enseignant:"), true);
    TexteBordereau(title, QStringLiteral("QRLabel24"), 110, 46, 80, QStringLiteral("Matiere :"), true);

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    // One title per column: adding an edge to kBords calls for a title here as well.
    AjouterTetes(heads, kBords, {QStringLiteral("N°"), QStringLiteral("Matricule"), QStringLiteral("Nom(s) et Prénom(s)"),
                                 QStringLiteral("Sexe"), QStringLiteral("Né(e) le"), QStringLiteral("A"), QStringLiteral("CC"),
                                 QStringLiteral("DH"), QStringLiteral("Moy")});
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadres(detail, kBords, kLigne);
    TQRSysData* numero = detail->AddSysData(QStringLiteral("QRSysDataNumero"), 0.5, 1, kBords[1] - 1, 4, qrsDetailNo);
    numero->Alignment = taRightJustify;
    // Texts sit 1 mm inside their column on both sides: column 4 is 38 mm wide, so its texts get
    // 36.
    auto texte = [&](const char* nom, int col, double top, const char* champ) {
        return detail->AddDBText(QLatin1String(nom), kBords[col] + 1, top, kBords[col + 1] - kBords[col] - 2, 4, QLatin1String(champ));
    };
    QRDBText1 = texte("QRDBText1", 1, 1, "mat");
    // The name's box goes down to the line's bottom: a long name holds on two lines there.
    QRExprNoms = detail->AddExpr(QStringLiteral("QRExprNoms"), kBords[2] + 1, 1, kBords[3] - kBords[2] - 2, kLigne - 1,
                                 QStringLiteral("nom + ' ' + pnom"));
    QRDBText2 = texte("QRDBText2", 3, 1, "sexe");
    QRDBText2->Alignment = taCenter;
    // Date and place share a column, one above the other: 0.5 to 4.5 mm, then 4.5 to 8.5, within
    // the 9 mm row.
    QRDBText3 = texte("QRDBText3", 4, 0.5, "dnais");
    QRDBText4 = texte("QRDBText4", 4, 4.5, "lnais");
    // 46 and 110 repeat the position of the "Matiere :" label above, so they must change together.
    // Without ParMatiere the two pointers keep their null default, and callers must test them.
    if (ParMatiere) {
        const TFicheMatiere fiche = FaireFicheParMatiere(rep, title, detail, numero, kLargeur, 46, 110);
        QRLabelEnseignant = fiche.Enseignant;
        QRLabelMatiere = fiche.Matiere;
    } else {
        AjouterTauxReussite(rep, kLargeur);
    }
    QRLabelCopyRight = AjouterPiedBordereau(rep, kLargeur);
    // Comes last because it works on the whole report, including the texts added by either branch.
    TextesDansLeursCases(rep);
}

void TFormBordereauTroisEvaluation::SetDataSet(TDataSet* rows)
{
    QuickRep1->DataSet = rows;
    for (TQRDBText* t : {QRDBText1, QRDBText2, QRDBText3, QRDBText4}) t->DataSet = rows;
}
