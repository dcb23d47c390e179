/*
 * Prints the staff list as a landscape report with one line per person and a closing head count.
 * The constructor builds the bands and hooks; Imprimer then opens the rows, fills the heading,
 * binds the data and shows the preview. While printing, the report's hook resets the line counter
 * and reads the server's year, the detail hook counts a line and works out its seniority, and the
 * summary prints the count. SetDataSet must therefore run before the report prints, since the
 * detail hook reads the entry date from the bound dataset.
 */
#include "imp_listenseignt.h"
#include "TextesDansLeursCases.h"

#include "LoginState.h"
#include "ReportPreview.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QWidget>

namespace {
constexpr double kLargeur = 281;
// Cell texts start at 0.5 and are kLigne - 1 = 4 high, which leaves 0.5 free above and below them
// in a one-line row.
constexpr double kLigne = 5;
// A line whose text needs two lines (two telephone numbers): two lines of 8 points in each cell.
constexpr double kDeuxLignes = 7.8;
// The position in this table is the column number used in the constructor: 2 for the name, 10 for
// the seniority and the numbers in champs. Inserting or moving a column means renumbering them
// there too.
const QVector<TColonneListe> kColonnes = {
    {"N°", 35},         {"Mat.", 45},         {"Nom(s) et Prénom(s)", 200}, {"Matricule Prof.", 100},
    {"Civilité", 52},   {"Fonction", 95},     {"Département", 107},         {"Grade", 60},
    {"Spécialité", 120}, {"Statut", 73},      {"Ancienneté", 80},           {"Téléphone", 92},
};
} // namespace

// The condition lands between the joins and ORDER BY with nothing added, so it must bring its own
// WHERE and use the aliases E, P, D, F or G. The inner join on Departement drops a person without
// a matching department, while the left joins keep one without function or grade, with those
// fields null.
QString TImp_ListePersonnelForm::Statement(const QString& condition)
{
    QStringList sql{
        QStringLiteral("SELECT E.mat, E.matricule_professionnel, P.nom, P.pnom, civilite, F.nom AS fonction, D.nom AS dept, "
                       "G.code AS grade, spec, stat, date_entree_administration, tel"),
        QStringLiteral("FROM Personnel E INNER JOIN Personne P ON P.mat = E.mat"),
        QStringLiteral("INNER JOIN Departement D ON D.num = E.dept LEFT JOIN Fonction F ON F.id = E.id_fonction"),
        QStringLiteral("LEFT JOIN Grade G ON G.id = E.id_grade"),
    };
    if (!condition.isEmpty()) sql << condition;
    // P.mat separates people who share both names, so their order stays the same from one print to
    // the next.
    sql << QStringLiteral("ORDER BY P.nom ASC, pnom ASC, P.mat ASC, D.nom ASC, G.intitule ASC, spec ASC");
    return sql.join(QLatin1Char('\n'));
}

QString TImp_ListePersonnelForm::Anciennete(const QDate& entree, int anneeCourante, int* annees)
{
    // Calendar years are subtracted and month and day ignored: an entry on 31 December 2019
    // already gives 5 in January 2024, hence "5 ans".
    const int n = entree.isValid() ? anneeCourante - entree.year() : 0;
    // Written before the early return, so the caller's number is reset to 0 for a missing date and
    // does not keep the previous line's value.
    if (annees) *annees = n;
    if (!entree.isValid() || n == 0) return QString();
    return n == 1 ? QStringLiteral("1 an") : QString::number(n) + QStringLiteral(" ans");
}

TImp_ListePersonnelForm::TImp_ListePersonnelForm(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Imp_ListePersonnelForm"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 8, 8, QStringLiteral("Liste du personnel"));

    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QStringLiteral("Liste des enseignants"));
    QRLabelTitre = Entete.QRLabelTitre;
    title->Height = Entete.Bas;

    // Column heads at the top of every page.
    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    const QVector<double> x = AjouterTitresColonnes(heads, 0.5, 6, kColonnes);

    TQRBand* detail = Detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadresLigne(detail, x, kLigne);
    auto g = [&x](int i) { return GaucheTexte(x, i); };
    auto w = [&x](int i) { return LargeurTexte(x, i); };
    TQRSysData* numero = detail->AddSysData(QStringLiteral("QRSysData1"), g(0), 0.5, w(0), kLigne - 1, qrsDetailNo);
    numero->Alignment = taRightJustify;
    // Data fields of the columns, left to right (the name and the seniority have texts of their own).
    const struct {
        int column;
        const char* field;
    } champs[] = {{1, "mat"},  {3, "matricule_professionnel"}, {4, "civilite"}, {5, "fonction"}, {6, "dept"},
                  {7, "grade"}, {8, "spec"},                   {9, "stat"},     {11, "tel"}};
    // The counter names the fields QRDBText1 to QRDBText9 in table order, independently of the
    // column: "tel" is QRDBText9 but stands in column 11.
    int n = 0;
    for (const auto& c : champs)
        QRDBTexts << detail->AddDBText(QStringLiteral("QRDBText%1").arg(++n), g(c.column), 0.5, w(c.column), kLigne - 1,
                                       QLatin1String(c.field));
    detail->AddExpr(QStringLiteral("QRExprNom"), g(2), 0.5, w(2), kLigne - 1, QStringLiteral("nom + ' ' + pnom"));
    QRLabelAnciennete = detail->AddLabel(QStringLiteral("QRLabelAnciennete"), g(10), 0.5, w(10), kLigne - 1);
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 8);
    QRLabelTotal = summary->AddLabel(QStringLiteral("QRLabelTotal"), 0, 2, kLargeur, 5);
    QRLabelTotal->Font.Bold = true;
    summary->BeforePrint = [this](TQRBand&, bool&) {
        QRLabelTotal->Caption = QStringLiteral("Soit un effectif de : ") + QString::number(lignes_);
    };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // A long name, function, department, grade or telephone is printed smaller in its cell, else on
    // two lines (the line grows for it), else cut with "…"; a long function in the title likewise:
    // never past its box.
    TextesDansLeursCases(rep);
    // Both values are set anew when the report starts; without the reset, a second run of the same
    // report would add its lines to the first count.
    rep->BeforePrint = [this](TQuickRep&, bool&) {
        lignes_ = 0;
        anneeServeur_ = GetServerDateTime().date().year();
    };
}

void TImp_ListePersonnelForm::SetDataSet(TDataSet* data)
{
    QuickRep1->DataSet = data;
    for (TQRDBText* t : QRDBTexts) t->DataSet = data;
}

// The caption is set before the height is computed, because the height depends on the texts of the
// line. A null date is passed on as an invalid QDate, which gives an empty seniority.
void TImp_ListePersonnelForm::DetailBand1BeforePrint()
{
    ++lignes_;
    const TField& entree = QuickRep1->DataSet->FieldByName(QStringLiteral("date_entree_administration"));
    QRLabelAnciennete->Caption = Anciennete(entree.IsNull() ? QDate() : entree.AsDate(), anneeServeur_, &anciennete);
    HauteurLigneSelonTextes(Detail, kLigne, kDeuxLignes);
}

TQRPreview* TImp_ListePersonnelForm::Imprimer(QWidget* owner)
{
    if (!ConfirmerImpressionListe()) return nullptr;
    // Allocated on the heap because the preview is not modal: the report must outlive this
    // function.
    auto* form = new TImp_ListePersonnelForm(owner);
    try {
        TDataSet* data = OuvrirDonneesListe(Statement());
        form->Entete.Remplir(Session().Annee);
        form->QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
        form->SetDataSet(data);
        TQRPreview* preview = form->QuickRep1->Preview();
        // From here the preview's end frees the form; before this connection, the catch block
        // below is what frees it if a step throws.
        QObject::connect(preview, &QObject::destroyed, form, &QObject::deleteLater);
        TQDataModule->CloseAllDataSet();
        return preview;
    } catch (...) {
        delete form;
        throw;
    }
}
