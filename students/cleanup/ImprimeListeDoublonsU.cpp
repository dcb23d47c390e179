/*
 * Lays out the list of duplicates as a report and feeds it one row at a time. The constructor
 * keeps the non-empty rows and builds the bands; when printing starts, QuickRep1BeforePrint
 * rewinds the cursor Ligne and fills the school header, then QuickRep1NeedData fills the cells for
 * each line until the rows run out. Both work on the labels created by the constructor, so the
 * order of the cells must stay that of the columns.
 */
#include "ImprimeListeDoublonsU.h"

#include "EnteteDepuisConfiguration.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"

namespace {
constexpr double kLargeur = 190;
constexpr double kLigne = 5;
const QVector<TColonneListe> kColonnes = {{"N°", 35},  {"Mat.", 80},  {"Nom(s) et Prénom(s)", 230}, {"Né(e) le", 75},
                                          {"A", 110},  {"Sexe", 40},  {"Classe", 60},               {"En règle", 60}};
} // namespace

TFormImprimeListeDoublons::TFormImprimeListeDoublons(QObject* owner, const QList<QStringList>& lignes)
    : QObject(owner)
{
    setObjectName(QStringLiteral("FormImprimeListeDoublons"));
    // An empty search result still leaves one blank row in the grid; it is dropped here so that it
    // does not print as a numbered line.
    for (const QStringList& l : lignes)
        if (!l.value(0).trimmed().isEmpty()) lignes_ << l;
    QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 8, QStringLiteral("Liste des doublons"));
    TQRBand* titre = QuickRep1->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(titre, kLargeur, QStringLiteral("Liste des doublons"));
    // The band is created with height 0, as the depth of the header is known only once its lines
    // are placed.
    titre->Height = Entete.Bas + 2;
    TQRBand* entetes = QuickRep1->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    const QVector<double> bords = AjouterTitresColonnes(entetes, 1, 6, kColonnes);
    // Only the name's head is shaded.
    for (TQRComponent* c : entetes->Components())
        if (auto* l = qobject_cast<TQRLabel*>(c); l && l->objectName() != QLatin1String("QRLabelColonne3")) l->Color = QColor();
    TQRBand* detail = QuickRep1->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    // One name and one alignment per entry of kColonnes, in the same order; the cells reuse the
    // column edges returned for the titles.
    Cellules = AjouterCellulesLigne(detail, bords, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNomPrenom"),
                                     QStringLiteral("QRLabelDateNaissance"), QStringLiteral("QRLabelLieuNaissance"),
                                     QStringLiteral("QRLabelSexe"), QStringLiteral("QRLabelClasse"), QStringLiteral("QRLabelEnRegle")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taLeftJustify, taCenter, taCenter, taCenter});
    QRLabelProduit = AjouterPiedListe(QuickRep1, kLargeur);
    QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    QuickRep1->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    QuickRep1->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TFormImprimeListeDoublons::QuickRep1BeforePrint()
{
    // Each run must start again at the first row, since the previous one leaves Ligne past the
    // end.
    Ligne = 1;
    // Names, mottos and postal lines of both languages and the logo, from the school's row; the
    // national lines are the form's own. Without the row, the school lines stay empty, the year
    // lines are still written.
    const QString annee = Session().Annee;
    RemplirEnteteDepuisConfiguration(Entete, annee);
    Entete.QRLabelAnneeScolaireFrancais->Caption = QStringLiteral("Année scolaire: ") + annee;
    Entete.QRLabelAnneeScolaireAnglais->Caption = QStringLiteral("Academic year: ") + annee;
}

// Returns false when no row is left, which also covers an empty list at the first call. With 3
// rows it returns true for Ligne 1, 2 and 3, then false at 4.
bool TFormImprimeListeDoublons::QuickRep1NeedData()
{
    if (Ligne > lignes_.size()) return false;
    const QStringList& l = lignes_[Ligne - 1];
    Cellules[0]->Caption = QString::number(Ligne);
    // Cell 0 holds the running number, so grid column i goes to cell i + 1. The loop stops before
    // column 7, the amount, and value gives an empty text if a row is short.
    for (int i = 0; i < 7; ++i) Cellules[i + 1]->Caption = l.value(i);
    ++Ligne;
    return true;
}
