/*
 * Prints the students of a class with their averages, in two columns per page. Unlike a list that
 * counts as it prints, it keeps no totals: the detail handler only copies the current row into the
 * cells, and the title and the pass-rate line are labels for the caller to fill. The rows must be
 * set before the report runs, and the form has to live as long as the run.
 */
#include "list_eleveadmisU.h"

#include "DonneesResultats.h"

namespace {
constexpr double kLargeur = 200;
constexpr double kEspace = 2;
// A line holds two lines of a long name at the readable size.
constexpr double kLigne = 5.5;
const QVector<TColonneListe> kColonnes = {{"N°", 30}, {"Mat.", 80}, {"Nom(s) et Prénom(s)", 204}, {"Moy", 60}};
} // namespace

Tlist_eleveadmis::Tlist_eleveadmis(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("list_eleveadmis"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 5, 9, QStringLiteral("Résultats des élèves"));
    rep->Page.Columns = 2;
    rep->Page.ColumnSpace = kEspace;

    // The title band holds the column heads of both columns, once.
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    TitreQRLabel = Entete.QRLabelTitre;
    // The header's title label gets a name of its own and a second pointer; TitreQRLabel and
    // Entete.QRLabelTitre are the same object.
    TitreQRLabel->setObjectName(QStringLiteral("TitreQRLabel"));
    const QVector<double> x = AjouterTitresColonnes(title, Entete.Bas, 6, kColonnes);
    // Left edge of the second column: (200 - 2) / 2 + 2 = 101, that is, a first column of 99 and
    // then the gap of 2.
    const double decalage = (kLargeur - kEspace) / 2 + kEspace;
    // Starting from the four columns, the second set of heads is named QRLabelColonne5 to
    // QRLabelColonne8.
    int n = int(kColonnes.size());
    for (int i = 0; i < kColonnes.size(); ++i) {
        TQRLabel* l = title->AddLabel(QStringLiteral("QRLabelColonne%1").arg(++n), decalage + x[i], Entete.Bas, x[i + 1] - x[i], 6,
                                      QString::fromUtf8(kColonnes[i].Titre));
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Color = QColor(0xD9, 0xD9, 0xD9);
        l->Frame.SetAll(true);
    }
    title->Height = Entete.Bas + 6;

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNom"),
                                     QStringLiteral("QRLabelMoyenne")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter});
    // A long name is printed smaller, down to the readable size, then on two lines: its box goes
    // down to the line's bottom frame, so that every line keeps its height.
    Cellules[2]->FitText = true;
    // The 0.2 keeps the box clear of the bottom frame. With a Top of 0.5, for example, the height
    // would be 5.5 - 0.5 - 0.2 = 4.8.
    Cellules[2]->Height = kLigne - Cellules[2]->Top - 0.2;
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 9);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, kLargeur, 0.3, qrsHorLine);
    QRLabelReussite = summary->AddLabel(QStringLiteral("QRLabelReussite"), 0, 3, kLargeur, 5);
    QRLabelReussite->Font.Bold = true;

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
}

Tlist_eleveadmis::~Tlist_eleveadmis() = default;

void Tlist_eleveadmis::SetDataSet(std::unique_ptr<TClientDataSet> rows)
{
    // The move comes first, because the report must point to the object now held by rows_.
    rows_ = std::move(rows);
    QuickRep1->DataSet = rows_.get();
}

void Tlist_eleveadmis::DetailBand1BeforePrint()
{
    TDataSet* d = QuickRep1->DataSet;
    Cellules[0]->Caption = QString::number(QuickRep1->DetailNo());
    Cellules[1]->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
    Cellules[2]->Caption = d->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d->FieldByName(QStringLiteral("pnom")).AsString();
    // The average is read as a number and its wording is left to TexteMoyenneResultat, so the cell
    // may hold text in place of a figure.
    Cellules[3]->Caption = TexteMoyenneResultat(d->FieldByName(QStringLiteral("moyenne")).AsFloat());
}
