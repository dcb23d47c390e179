/*
 * Prints the list of classes with their headcounts, and how many of those students are marked
 * en_regle, both split into boys and girls. Imprimer opens the rows of Statement, ties them to the
 * report and shows the preview. While the report runs, the handler of the detail band writes the
 * counts of the current row and adds them to totals kept in members, which the summary band prints
 * at the end. Those totals are right only if they are zeroed at the start of a run and the row
 * handler runs once per class.
 */
#include "imp_listclasseU.h"
#include "TextesDansLeursCases.h"

#include "LoginState.h"

#include <QWidget>

// Counting in subqueries keeps a class without students in the list, with zeros; a class whose
// level is missing from niveau drops out through the join. The totals come from eleve alone, while
// the counts by sex also ask for a row in personne and a sexe of 'M' or 'F', so boys and girls
// need not add up to the total. The column names and aliases are those the cells and the row
// handler read.
const QString Timp_listclasse::Statement = QStringList{
    QStringLiteral("SELECT C.code, C.lib, C.niv, N.ordre,"),
    QStringLiteral("(SELECT COUNT(*) FROM eleve E WHERE E.idClasse = C.code) AS effectif,"),
    QStringLiteral("(SELECT COUNT(*) FROM eleve E where E.en_regle = '1' and E.idClasse = C.code) AS en_regle,"),
    QStringLiteral("(SELECT COUNT(*) FROM eleve E, personne P where E.mat = P.mat and E.sexe = 'F' and E.en_regle = '1' and E.idClasse = C.code) as Fille_en_regle,"),
    QStringLiteral("(SELECT COUNT(*) FROM eleve E, personne P where E.mat = P.mat and E.sexe = 'M' and E.en_regle = '1' and E.idClasse = C.code) as Garcon_en_regle,"),
    QStringLiteral("(SELECT COUNT(*) FROM eleve E, personne P where E.mat = P.mat and E.sexe = 'M' and E.idClasse = C.code) as Garcon,"),
    QStringLiteral("(SELECT COUNT(*) FROM eleve E, personne P where E.mat = P.mat and E.sexe = 'F' and E.idClasse = C.code) as Fille"),
    QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv"),
    QStringLiteral("ORDER by ordre ASC, code ASC, lib ASC"),
}.join(QLatin1Char('\n'));

namespace {
constexpr double kLargeur = 190;
// Height of a row whose texts fit on one line. Its cells take 4 of it, with 0.5 left above and
// below.
constexpr double kLigne = 5;
// A line whose code or label needs two lines: two lines of 9 points in each cell.
constexpr double kDeuxLignes = 8.6;
// The code column holds a class code of 15 characters, smaller or on two lines; the counts
// ("120 -- 60 G et 60 F") keep room to spare.
const QVector<TColonneListe> kColonnes = {
    {"N°", 44}, {"Code", 110}, {"Libellé", 227}, {"Niveau", 80}, {"Effectif", 130}, {"Élèves en règle", 130},
};
} // namespace

Timp_listclasse::Timp_listclasse(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("imp_listclasse"));
    const QString titre = QStringLiteral("Liste des classes");
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 9, titre);
    // x holds the positions of the columns, and the numbers 0 to 5 given to g and w below are
    // ranks in kColonnes: a column inserted there shifts the cells after it.
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, titre, kColonnes);

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("QRBand1"), kLigne);
    AjouterCadresLigne(detail, x, kLigne);
    // Generic, so that it takes a label, a data text or a system field and hands back the same
    // type, ready to store in its member.
    auto cell = [&](auto* c, TAlignment a) {
        c->Alignment = a;
        return c;
    };
    auto g = [&x](int i) { return GaucheTexte(x, i); };
    auto w = [&x](int i) { return LargeurTexte(x, i); };
    cell(detail->AddSysData(QStringLiteral("QRSysData1"), g(0), 0.5, w(0), kLigne - 1, qrsDetailNo), taRightJustify);
    QRDBText1 = cell(detail->AddDBText(QStringLiteral("QRDBText1"), g(1), 0.5, w(1), kLigne - 1, QStringLiteral("code")), taLeftJustify);
    QRDBText2 = cell(detail->AddDBText(QStringLiteral("QRDBText2"), g(2), 0.5, w(2), kLigne - 1, QStringLiteral("lib")), taLeftJustify);
    QRDBText3 = cell(detail->AddDBText(QStringLiteral("QRDBText3"), g(3), 0.5, w(3), kLigne - 1, QStringLiteral("niv")), taLeftJustify);
    QRLabelEffectif = cell(detail->AddLabel(QStringLiteral("QRLabelEffectif"), g(4), 0.5, w(4), kLigne - 1), taRightJustify);
    QRLabelEnRegle = cell(detail->AddLabel(QStringLiteral("QRLabelEnRegle"), g(5), 0.5, w(5), kLigne - 1), taRightJustify);
    // The captions come first, because the height of the row, 5 or 8.6, is then chosen from the
    // texts it holds.
    detail->BeforePrint = [this](TQRBand& band, bool&) {
        QRBand1BeforePrint();
        HauteurLigneSelonTextes(&band, kLigne, kDeuxLignes);
    };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 14);
    QRLabelTotalEffectif = summary->AddLabel(QStringLiteral("QRLabelTotalEffectif"), 0, 2, kLargeur, 5);
    QRLabelTotalEnRegle = summary->AddLabel(QStringLiteral("QRLabelTotalEnRegle"), 0, 8, kLargeur, 5);
    QRLabelTotalEffectif->Font.Bold = true;
    QRLabelTotalEnRegle->Font.Bold = true;
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // A long code, label or level is printed smaller in its cell, else on two lines (the line grows
    // for it), else cut with "…": never past its cell.
    TextesDansLeursCases(rep);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
}

void Timp_listclasse::SetDataSet(TDataSet* data)
{
    // The report steps through the rows and the three texts read their fields from the current
    // one, so both need the same data set.
    QuickRep1->DataSet = data;
    for (TQRDBText* t : {QRDBText1, QRDBText2, QRDBText3}) t->DataSet = data;
}

void Timp_listclasse::QuickRep1BeforePrint()
{
    // Zeroed when a run starts, not when the form is created: a second run of the same report
    // would otherwise add to the totals of the first.
    Effectif = En_regle = Garcon = Fille = Garcon_en_regle = Fille_en_regle = 0;
}

void Timp_listclasse::QRBand1BeforePrint()
{
    // The report has already moved to the row being printed, so the fields are read and the data
    // set is not moved here.
    TDataSet* d = QuickRep1->DataSet;
    auto value = [d](const char* field) { return d->FieldByName(QLatin1String(field)).AsInteger(); };
    const int effectif = value("effectif"), enRegle = value("en_regle"), garcon = value("Garcon"), fille = value("Fille"),
              garconEnRegle = value("Garcon_en_regle"), filleEnRegle = value("Fille_en_regle");
    // A class of 120 with 60 boys and 60 girls reads "120 -- 60 G et 60 F".
    QRLabelEffectif->Caption = QStringLiteral("%1 -- %2 G et %3 F").arg(effectif).arg(garcon).arg(fille);
    QRLabelEnRegle->Caption = QStringLiteral("%1 -- %2 G et %3 F").arg(enRegle).arg(garconEnRegle).arg(filleEnRegle);
    Effectif += effectif;
    En_regle += enRegle;
    Garcon += garcon;
    Fille += fille;
    Garcon_en_regle += garconEnRegle;
    Fille_en_regle += filleEnRegle;
}

void Timp_listclasse::SummaryBand1BeforePrint()
{
    // After two classes of 120 and 95 students the total here is 215. The text is built at this
    // point because the totals are complete only after the last row.
    QRLabelTotalEffectif->Caption =
        QStringLiteral("Effectif : %1 soit %2 Garçon(s) et %3 Fille(s)").arg(Effectif).arg(Garcon).arg(Fille);
    QRLabelTotalEnRegle->Caption = QStringLiteral("Élèves en règle : %1 soit %2 Garçon(s) et %3 Fille(s)")
                                       .arg(En_regle)
                                       .arg(Garcon_en_regle)
                                       .arg(Fille_en_regle);
}

void Timp_listclasse::Imprimer(QWidget* owner)
{
    // Asked before anything is opened, so a refusal costs no query.
    if (!ConfirmerImpressionListe()) return;
    Timp_listclasse form(owner);
    TDataSet* data = OuvrirDonneesListe(Statement);
    // The session's year goes into the page header alone; the query has no condition on the year.
    // Header, footer and data must all be in place before the preview, which runs the report.
    form.Entete.Remplir(Session().Annee);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.SetDataSet(data);
    form.QuickRep1->PreviewModal();
}
