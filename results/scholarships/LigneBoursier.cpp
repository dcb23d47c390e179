/*
 * Defines the seven columns of a student line and writes the current dataset row into them.
 * Ajouter must run once on the detail band before Remplir, which then runs for each printed row.
 * The heads, the cells and the texts are matched by position alone, so a column added or moved
 * must change in all three lists.
 */
#include "LigneBoursier.h"

#include "Database.h"
#include "ReportTypes.h"

namespace {
constexpr double kLigne = 5;
} // namespace

QVector<TColonneListe> ColonnesBoursiers()
{
    // The widths add up to 695 for a list 190 mm wide, so they are not millimetres.
    return {{"N°", 35}, {"Matricule", 95}, {"Nom(s) et Prénom(s)", 270}, {"Sexe", 40}, {"Né(e) Le", 85}, {"Classe", 100}, {"Moyenne", 70}};
}

void TLigneBoursier::Ajouter(TQRBand* Detail, const QVector<double>& Bords)
{
    Detail->Height = kLigne;
    Cellules = AjouterCellulesLigne(Detail, Bords, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNoms"),
                                     QStringLiteral("QRLabelSexe"), QStringLiteral("QRLabelDateNaissance"),
                                     QStringLiteral("QRLabelClasse"), QStringLiteral("QRLabelNote")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taCenter, taCenter, taRightJustify});
    // The names are the text most likely to exceed its column; it wraps instead of being cut.
    Cellules[2]->WordWrap = true;
}

QString TLigneBoursier::Remplir(TDataSet& d, int Numero, const QString& ChampNote) const
{
    const QDate naissance = d.FieldByName(QStringLiteral("dnais")).AsDate();
    const QString sexe = d.FieldByName(QStringLiteral("sexe")).AsString();
    const QStringList textes{QString::number(Numero),
                             d.FieldByName(QStringLiteral("mat")).AsString(),
                             d.FieldByName(QStringLiteral("noms")).AsString(),
                             sexe,
                             naissance.isValid() ? naissance.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                             d.FieldByName(QStringLiteral("classe")).AsString(),
                             FormatMask(QStringLiteral("00.00"), d.FieldByName(ChampNote).AsFloat())};
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    // Comes after the captions because the height needed depends on the text just written; kLigne
    // is the height of an ordinary line.
    AjusterHauteurLigne(Cellules[0]->Band(), kLigne);
    return sexe;
}
