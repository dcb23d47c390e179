/*
 * Lays out and fills the conduct record of one class for one sequence. The constructor builds a
 * title band across the page, then column titles and detail lines that run in two page columns.
 * Preparer binds the rows and writes the class, sequence and header texts, and has to run before
 * the preview. The counts are written into plain labels by the detail handler, while number, code
 * and name are filled by the report's own fields.
 */
#include "impr_conduiteU.h"

#include "EtatsDiscipline.h"
#include "LoginState.h"
#include "TextesDansLeursCases.h"

namespace {
constexpr double kLargeur = 277;  // printable width of A4 landscape with 10 mm margins
constexpr double kLigne = 5;
// Nine columns: the six after the name follow the order of Champs, so both lists must change
// together. The captions differ from the field names: "Rte" shows the field ret and "Excl" shows
// exc.
const QVector<TColonneListe> kColonnes = {{"N°", 30},  {"Mat.", 75}, {"Nom(s) et Prénom(s)", 223}, {"Csg", 31}, {"Rtr", 31},
                                          {"Rte", 31}, {"Excl", 31}, {"Blc", 31},                 {"CD", 31}};
} // namespace

const QStringList Timpr_conduite::Champs{QStringLiteral("csg"), QStringLiteral("rtr"), QStringLiteral("ret"),
                                         QStringLiteral("exc"), QStringLiteral("blc"), QStringLiteral("cd")};

Timpr_conduite::Timpr_conduite(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("impr_conduite"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 10, 9, QString());
    // Two columns with a gap of 5 leave (277 - 5) / 2 = 136 mm for each, and the nine table
    // columns have to fit in that.
    rep->Page.Columns = 2;
    rep->Page.ColumnSpace = 5;
    // A class without rows still gives a page with its title instead of no report.
    rep->Options.PrintIfEmpty = true;

    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    QRLabel15 = Entete.QRLabelTitre;
    QRLabel15->setObjectName(QStringLiteral("QRLabel15"));
    // The labels below are placed from the bottom of the school header, so they follow it if its
    // height changes.
    const double bas = Entete.Bas;
    title->AddLabel(QStringLiteral("QRLabel16"), 0, bas, 14, 5, QStringLiteral("Classe:"))->Font.Bold = true;
    QRLabel17 = title->AddLabel(QStringLiteral("QRLabel17"), 14, bas, 60, 5);
    QRLabel17->Font.Bold = true;
    title->AddLabel(QStringLiteral("QRLabelResponsable"), 0, bas + 6, 100, 5, QStringLiteral("Responsable :"));
    // What the columns count.
    QRLabelLegende1 = title->AddLabel(QStringLiteral("QRLabelLegende1"), kLargeur - 130, bas, 130, 5,
                                      QStringLiteral("Csg : nbr de consigne, Rtr : nbr de retard, Rte : nbr de retenue"));
    QRLabelLegende2 = title->AddLabel(QStringLiteral("QRLabelLegende2"), kLargeur - 130, bas + 6, 130, 5,
                                      QStringLiteral("Excl : nbr d'exclusion temporaire, Blc : nbr blâme conduite, CD : nbr de traduction au CD"));
    for (TQRLabel* l : {QRLabelLegende1, QRLabelLegende2}) {
        l->Alignment = taRightJustify;
        l->Font.Size = 8;
    }
    // The lowest labels start at bas + 6 and are 5 high, ending at bas + 11; the band adds 2 of
    // space under them.
    title->Height = bas + 13;

    TQRBand* entetes = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 6);
    const QVector<double> x = AjouterTitresColonnes(entetes, 0, 6, kColonnes);

    // Both helpers refer to the local x and are valid only during construction, so the detail
    // handler does not use them.
    auto g = [&x](int i) { return GaucheTexte(x, i); };
    auto w = [&x](int i) { return LargeurTexte(x, i); };
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadresLigne(detail, x, kLigne);
    detail->AddSysData(QStringLiteral("QRSysData1"), g(0), 0.5, w(0), kLigne - 1, qrsDetailNo)->Alignment = taRightJustify;
    QRDBTextMat = detail->AddDBText(QStringLiteral("QRDBTextMat"), g(1), 0.5, w(1), kLigne - 1, QStringLiteral("mat"));
    QRDBTextNom = detail->AddDBText(QStringLiteral("QRDBTextNom"), g(2), 0.5, w(2), kLigne - 1, QStringLiteral("nom"));
    // Number, code and name take columns 0 to 2, so csg (c = 0) goes to column 3 and cd (c = 5) to
    // column 8.
    for (int c = 0; c < Champs.size(); ++c) {
        TQRLabel* l = detail->AddLabel(QStringLiteral("QRLabel_") + Champs[c], g(c + 3), 0.5, w(c + 3), kLigne - 1);
        l->Alignment = taCenter;
        QRLabelComptes << l;
    }
    // Runs before each line and reads the current row through the report's dataset, so the labels
    // need no dataset of their own.
    detail->BeforePrint = [this](TQRBand&, bool&) {
        for (int c = 0; c < Champs.size(); ++c)
            QRLabelComptes[c]->Caption = EntierOuVide(QuickRep1->DataSet->FieldByName(Champs[c]).AsFloat());
    };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // A long name is printed smaller in its cell, or cut with "…", never past the cell.
    TextesDansLeursCases(rep);
}

// The class and sequence serve for the texts alone: nothing here filters the rows, which must
// already be those of that class and sequence. The two database texts need the dataset as well as
// the report, or they would not follow its rows.
void Timpr_conduite::Preparer(TDataSet* donnees, const QString& CodeClasse, const QString& Sequence)
{
    QuickRep1->DataSet = donnees;
    QRDBTextMat->DataSet = donnees;
    QRDBTextNom->DataSet = donnees;
    QRLabel17->Caption = CodeClasse;
    QRLabel15->Caption = QStringLiteral("Relevé conduite disciplinaire séquence ") + Sequence;
    QuickRep1->ReportTitle = QRLabel15->Caption;
    Entete.Remplir(Session().Annee);
    QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
}
