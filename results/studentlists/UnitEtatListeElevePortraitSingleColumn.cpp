/*
 * Lays out the detailed single-column student list and counts the students while it prints. The
 * constructor builds the bands and hooks their events; the caller then sets typeliste and the
 * dataset before starting. When the report begins, the counters go back to zero and the class
 * heading is shown or hidden. Each detail row adds to the counters and fills its cells, and the
 * summary prints the totals, so the figures depend on every row having passed through the detail
 * event.
 */
#include "UnitEtatListeElevePortraitSingleColumn.h"

#include "LoginState.h"
#include "TALVENFonctionsU.h"

namespace {
constexpr double kLargeur = 201;
constexpr double kLigne = 5;
const QVector<TColonneListe> kColonnes = {
    {"N°", 35},       {"Matricule", 75}, {"Nom(s) et Prénom(s)", 192}, {"Sexe", 30},    {"Red", 30},
    {"Né(e) le", 74}, {"A", 74},         {"Parents", 129},             {"Contact", 74}, {"Classe", 45},
};
// Zero-based index of the class column. The names of headings and cell frames count from 1, hence
// the kClasse + 1 in the lookups, which gives 10.
constexpr int kClasse = 9;

// The text of a field of the current row, nothing when it is null.
QString Texte(TDataSet* d, const char* champ)
{
    const TField f = d->FieldByName(QLatin1String(champ));
    return f.IsNull() ? QString() : f.AsString();
}
} // namespace

TFormEtatListeElevePortraitSingleColumn::TFormEtatListeElevePortraitSingleColumn(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormEtatListeElevePortraitSingleColumn"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 4.5, 8, QStringLiteral("Liste des élèves"));
    Parties = AjouterPartiesListeEleves(rep, kLargeur);
    QRLabel1 = Parties.QRLabel1;

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    const QVector<double> x = AjouterTitresColonnes(heads, 1, 6, kColonnes);
    for (TQRComponent* c : heads->Components())
        if (auto* l = qobject_cast<TQRLabel*>(c)) l->Color = QColor();

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(
        detail, x, kLigne,
        {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNom"), QStringLiteral("QRLabelSexe"),
         QStringLiteral("QRLabelRedoublant"), QStringLiteral("QRLabelDateNaissance"), QStringLiteral("QRLabelLieuNaissance"),
         QStringLiteral("QRLabelParent"), QStringLiteral("QRLabelContact"), QStringLiteral("QRLabelClasse")},
        {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taCenter, taCenter, taLeftJustify, taLeftJustify, taLeftJustify,
         taCenter});
    // The name, place of birth and parents columns may hold long texts. They wrap, and the line
    // height is adjusted once the captions are known.
    for (int i : {2, 6, 7}) Cellules[i]->WordWrap = true;
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        AjusterHauteurLigne(detail, kLigne);
    };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 32);
    const QVector<TColonneListe> stats = {{"Effectif", 90}, {"Garçons", 90}, {"Filles", 90}, {"Redoublants", 90}};
    // The width matches the four columns of 90 below it. Vertically the box is stacked without
    // gaps: this title from 3 to 9, the headings from 9 to 15, the values from 15 to 21.
    TQRLabel* cadre = summary->AddLabel(QStringLiteral("QRLabelStatistiques"), 0, 3, PxToMm(360), 6, QStringLiteral("STATISTIQUES"));
    cadre->Alignment = taCenter;
    cadre->Font.Bold = true;
    cadre->Frame.SetAll(true);
    const QVector<double> xs = AjouterTitresColonnes(summary, 9, 6, stats);
    // The helper gives these headings the same name prefix as those of the column header band.
    // Renaming them keeps that prefix for the page headings, which QuickRep1BeforePrint finds by
    // name.
    for (TQRComponent* c : summary->Components())
        if (c->objectName().startsWith(QLatin1String("QRLabelColonne")))
            c->setObjectName(c->objectName().replace(QLatin1String("QRLabelColonne"), QLatin1String("QRLabelStatistique")));
    // The values under the headings of the box.
    const QStringList noms{QStringLiteral("QRLabelEffectif"), QStringLiteral("QRLabelGarcons"), QStringLiteral("QRLabelFilles"),
                           QStringLiteral("QRLabelRedoublants")};
    QVector<TQRLabel*> valeurs;
    for (int i = 0; i < noms.size(); ++i) {
        // xs holds the column edges, one more than there are columns, so cell i runs from xs[i] to
        // xs[i + 1].
        TQRLabel* l = summary->AddLabel(noms[i], xs[i], 15, xs[i + 1] - xs[i], 6);
        l->Alignment = taCenter;
        l->Frame.SetAll(true);
        valeurs << l;
    }
    QRLabelEffectif = valeurs[0];
    QRLabelGarcons = valeurs[1];
    QRLabelFilles = valeurs[2];
    QRLabelRedoublants = valeurs[3];
    // The two signature lines take 5 to 10 and 13 to 18 of the band, to the left of the right edge
    // at 201.
    AjouterSignature(summary, kLargeur, 5, QRLabelLocalisation, QRLabelResponsable);
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
}

TFormEtatListeElevePortraitSingleColumn::~TFormEtatListeElevePortraitSingleColumn() = default;

// The form owns the rows and the report only points to them, so the form must stay alive until
// printing or previewing has ended.
void TFormEtatListeElevePortraitSingleColumn::SetDataSet(std::unique_ptr<TClientDataSet> rows)
{
    rows_ = std::move(rows);
    QuickRep1->DataSet = rows_.get();
}

void TFormEtatListeElevePortraitSingleColumn::QuickRep1BeforePrint()
{
    InitReportHeader(QuickRep1, Session().Annee);
    // The counters start again with each run; otherwise a second run of the same report would
    // continue the numbering and double the totals.
    effectif_ = filles_ = garcons_ = redoublants_ = 0;
    // The heading is looked up by name since no member keeps it. Its caption, frame and enabled
    // state change together, so a list of one class shows no empty box.
    if (auto* entete = QuickRep1->Find<TQRLabel>(QStringLiteral("QRLabelColonne%1").arg(kClasse + 1))) {
        const bool classe = typeliste != 0;
        entete->Caption = classe ? QStringLiteral("Classe") : QString();
        entete->Frame.SetAll(classe);
        entete->Enabled = classe;
    }
}

// The running count is also the line number, so the first row prints 1 and the last row's number
// equals the total in the summary.
void TFormEtatListeElevePortraitSingleColumn::DetailBand1BeforePrint()
{
    TDataSet* d = QuickRep1->DataSet;
    const QString sexe = Texte(d, "sexe");
    const bool redoublant = Texte(d, "redoublant") == QLatin1String("1");
    ++effectif_;
    // Any other value of the field counts in the total only. With 30 rows, 15 "M", 14 "F" and one
    // empty, the summary shows 30, 15 and 14.
    if (sexe == QLatin1String("F")) ++filles_;
    else if (sexe == QLatin1String("M")) ++garcons_;
    if (redoublant) ++redoublants_;
    const TField dnais = d->FieldByName(QStringLiteral("dnais"));
    QString parent = Texte(d, "pere");
    // The father comes first, then the mother, then the guardian. Only a null field passes the
    // choice on to the next one.
    if (d->FieldByName(QStringLiteral("pere")).IsNull())
        parent = d->FieldByName(QStringLiteral("mere")).IsNull() ? Texte(d, "tuteur") : Texte(d, "mere");
    const QStringList textes{QString::number(effectif_),
                             Texte(d, "mat"),
                             Texte(d, "nom") + QLatin1Char(' ') + Texte(d, "pnom"),
                             sexe,
                             redoublant ? QStringLiteral("O") : QString(),
                             dnais.IsNull() ? QString() : dnais.AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                             Texte(d, "lnais"),
                             parent,
                             Texte(d, "tel"),
                             typeliste != 0 ? Texte(d, "classe") : QString()};
    // The texts are matched to the cells by position, in the order of kColonnes.
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    // The class cell and its frame print only when the list covers several classes.
    for (TQRComponent* c : Cellules[kClasse]->Band()->Components())
        if (c->objectName() == QStringLiteral("QRShapeCadre%1").arg(kClasse + 1)) c->Enabled = typeliste != 0;
    Cellules[kClasse]->Enabled = typeliste != 0;
}

void TFormEtatListeElevePortraitSingleColumn::SummaryBand1BeforePrint()
{
    // The summary band follows the last detail row, so the counters are final at this point.
    QRLabelEffectif->Caption = QString::number(effectif_);
    QRLabelGarcons->Caption = QString::number(garcons_);
    QRLabelFilles->Caption = QString::number(filles_);
    QRLabelRedoublants->Caption = QString::number(redoublants_);
}
