/*
 * Prints the list of subjects taught in one class. The constructor builds the layout and hooks the
 * events, Imprimer sets the class and the captions, and the rows are read when the report starts.
 * From then on QuickRep1NeedData moves courant_ through lignes_, one subject per detail row, until
 * it returns false.
 */
#include "Imp_classe_matiere.h"

#include "LoginState.h"

#include <QLocale>
#include <QWidget>

namespace {
constexpr double kLargeur = 190;
constexpr double kLigne = 5;
// The pixel widths add up to 718, or 190 mm at 96 dpi, matching kLargeur. The order must stay that
// of the cell names, the alignments and the texts of QuickRep1NeedData.
const QVector<TColonneListe> kColonnes = {
    {"No", 38}, {"Matière", 230}, {"Coefficient", 90}, {"Groupe", 70}, {"Enseignant", 290},
};
} // namespace

TFormImprimeMatiereParClasse::TFormImprimeMatiereParClasse(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImprimeMatiereParClasse"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 9, QStringLiteral("Matières enseignées"));
    // Fills Entete as well as returning the column edges, so the title label can be taken from it
    // only after this call.
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, QString(), kColonnes);
    TitreQRLabel = Entete.QRLabelTitre;
    TitreQRLabel->setObjectName(QStringLiteral("TitreQRLabel"));

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatiere"),
                                     QStringLiteral("QRLabelCoefficient"), QStringLiteral("QRLabelGroupe"),
                                     QStringLiteral("QRLabelEnseignant")},
                                    {taRightJustify, taLeftJustify, taCenter, taCenter, taLeftJustify});
    // Subject and teacher are the two free texts that may wrap, hence the row height adjusted
    // before each detail band prints.
    Cellules[1]->WordWrap = true;
    Cellules[4]->WordWrap = true;
    detail->BeforePrint = [detail](TQRBand&, bool&) { AjusterHauteurLigne(detail, kLigne); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    rep->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TFormImprimeMatiereParClasse::QuickRep1BeforePrint()
{
    // Reading here and not in the constructor lets Classe be set after the form is built; each
    // start of the report reads again and goes back to the first row.
    lignes_ = LireMatieresEnseignees(Classe);
    courant_ = 0;
}

bool TFormImprimeMatiereParClasse::QuickRep1NeedData()
{
    if (courant_ >= lignes_.size()) return false;
    const TMatiereEnseignee& m = lignes_[courant_];
    // The coefficient follows the default locale, for instance for its decimal sign, while the row
    // number and the group are written without regard to it.
    const QStringList textes{QString::number(courant_ + 1), m.Matiere, QLocale().toString(m.Coefficient),
                             QString::number(m.Groupe), m.Enseignant};
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    // Moves on only after the texts are built, since the printed number is courant_ + 1.
    ++courant_;
    return true;
}

void TFormImprimeMatiereParClasse::Imprimer(QWidget* owner, const QString& CodeClasse)
{
    // A local form is enough because the preview is modal: the rows and labels stay alive until
    // the user closes it.
    TFormImprimeMatiereParClasse form(owner);
    form.Classe = CodeClasse;
    form.TitreQRLabel->Caption = QStringLiteral("Liste des matières enseignées en classe de ") + CodeClasse;
    form.Entete.Remplir(Session().Annee);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}
