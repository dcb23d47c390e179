/*
 * Builds a landscape report with a fixed set of subject columns and feeds it one student per line.
 * The constructor lays out the bands and hooks the two report events. The caller sets Eleves and
 * NB_Matiere and fills the headers through InitEntete, with UpdateEntete clearing the unused ones.
 * On printing, the rows are rewound, then read one by one until the end.
 */
#include "BordereaudeNotePaysageU.h"

#include "Database.h"

namespace {
constexpr double kLargeur = 277;
constexpr double kLigne = 6;
constexpr double kGauche = 90;  // N°, matricule and name before the subject columns
// The subject columns share what the first three leave: (277 - 90) / 17 = 11 each. Changing
// kGauche or NbColonnes resizes them all.
constexpr double kCase = (kLargeur - kGauche) / TBordereaudeNotePaysageForm::NbColonnes;
} // namespace

TBordereaudeNotePaysageForm::TBordereaudeNotePaysageForm(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("BordereaudeNotePaysageForm"));
    TQuickRep* rep = QuickRep1 = NouveauBordereau(this, poLandscape, QStringLiteral("Bordereau de notes"));
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 40);
    // Assigns only the TBlocEcole part of the form, so all the members of the school block are set
    // at once.
    static_cast<TBlocEcole&>(*this) = AjouterBlocEcole(title, kLargeur, FORMAT_BLOC_BORDEREAU);
    TitreQRLabel = TexteBordereau(title, QStringLiteral("TitreQRLabel"), 0, 31, kLargeur, QStringLiteral("Bordereau de notes "), true, taCenter);
    TitreQRLabel->Height = 6;
    TitreQRLabel->Font.Size = 12;
    TitreQRLabel->Font.Underline = true;

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    // Holds the vertical edges. The headings use the first four, for three columns; the loop then
    // adds the right edge of each subject column (101, 112, up to 277), and AjouterCadres needs
    // the complete list.
    QVector<double> bords{0, 8, 30, kGauche};
    AjouterTetes(heads, bords, {QStringLiteral("N°"), QStringLiteral("Matricule"), QStringLiteral("Matière :")});
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    for (int c = 0; c < NbColonnes; ++c) {
        const double left = kGauche + c * kCase;
        TQRLabel* h = heads->AddLabel(QStringLiteral("QRLabelMatiere%1").arg(c + 1), left, 1, kCase, 6);
        h->Font.Bold = true;
        h->Font.Size = 7;
        h->Alignment = taCenter;
        h->Frame.SetAll(true);
        QRLabelMatiere[size_t(c)] = h;
        bords << left + kCase;
    }
    AjouterCadres(detail, bords, kLigne);
    TQRSysData* numero = detail->AddSysData(QStringLiteral("QRSysDataNumero"), 0.5, 1, 7, 4, qrsDetailNo);
    numero->Alignment = taRightJustify;
    MatriculeQRLabel = detail->AddLabel(QStringLiteral("MatriculeQRLabel"), 9, 1, 20, 4);
    // The name's box goes down to the line's bottom: a long name holds on two lines there.
    NomQRLabel = detail->AddLabel(QStringLiteral("NomQRLabel"), 31, 1, kGauche - 32, kLigne - 1);
    for (int c = 0; c < NbColonnes; ++c)
        QRLabelData[size_t(c)] = detail->AddLabel(QStringLiteral("QRLabelData%1").arg(c + 1), kGauche + c * kCase + 0.5, 1, kCase - 1, 4);
    QRLabelCopyRight = AjouterPiedBordereau(rep, kLargeur);
    TextesDansLeursCases(rep);

    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    rep->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TBordereaudeNotePaysageForm::InitEntete(int Colonne, const QString& CodeMatiere, double)
{
    // A column outside 0 to 16 is ignored, which keeps the index within the array.
    if (Colonne >= 0 && Colonne < NbColonnes) QRLabelMatiere[size_t(Colonne)]->Caption = CodeMatiere;
}

void TBordereaudeNotePaysageForm::UpdateEntete()
{
    if (NB_Matiere < 9 || NB_Matiere > 16) return;
    // With 12 subjects, indexes 12 to 16 are emptied.
    for (int c = NB_Matiere; c < NbColonnes; ++c) QRLabelMatiere[size_t(c)]->Caption.clear();
}

// Rewinding here lets the same report run again, for instance after a preview, from the first
// student.
void TBordereaudeNotePaysageForm::QuickRep1BeforePrint()
{
    CurrentIndex = 0;
    if (Eleves) Eleves->First();
}

bool TBordereaudeNotePaysageForm::QuickRep1NeedData()
{
    // Returning false ends the detail lines; without student rows there are none at all.
    if (!Eleves || Eleves->Eof()) return false;
    MatriculeQRLabel->Caption = Eleves->FieldByName(QStringLiteral("mat")).AsString();
    NomQRLabel->Caption = Eleves->FieldByName(QStringLiteral("noms")).AsString();
    for (TQRLabel* l : QRLabelData) l->Caption.clear();
    // Advances only after the fields are read, otherwise the first student would be skipped.
    Eleves->Next();
    ++CurrentIndex;
    return true;
}
