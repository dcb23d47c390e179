/*
 * Offers two kinds of exclusion and, on printing, builds a report form on the stack, fills it from
 * the dialog's public fields and the choice, and previews it modally. The opener sets Classe or
 * Niveau, OrdreNiveau and ParClasse; they are read only when the title or the list is made, so
 * they can be set after construction.
 */
#include "FiltreExclusionPremiereterminaleU.h"

#include "Dialogs.h"
#include "EnteteDepuisConfiguration.h"
#include "GridList.h"
#include "ImprimeEleveExclu.h"
#include "LoginState.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TFormFiltreExclusionPremiereterminale::TFormFiltreExclusionPremiereterminale(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormFiltreExclusionPremiereterminale"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QString(),
                                     {QStringLiteral("Exclusion définitive"), QStringLiteral("Exclu(e) en cas d'échec à l'examen")}, 0);
    // Stacks the two long labels. The cast gives null for a layout of another kind, which is then
    // left as it is.
    if (auto* l = qobject_cast<QBoxLayout*>(RadioGroup1->layout())) l->setDirection(QBoxLayout::TopToBottom);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroup1);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    // Caught here because an exception must not pass out of a slot into Qt's event loop.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        try {
            BitBtn1Click();
        } catch (const std::exception& e) {
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

QString TFormFiltreExclusionPremiereterminale::Titre(int choix) const
{
    // Any choice other than 1, even the -1 of a group with nothing checked, means exclusion for
    // good; BitBtn1Click uses the same test, so title and content agree. With choice 1,
    // OrdreNiveau 7, ParClasse true and class "TC", the title is "Liste des élèves exclus en cas
    // d'échec au Baccalauréat : classe de TC".
    QString t;
    if (choix != 1) t = QStringLiteral("Liste des élèves exclus");
    else if (OrdreNiveau == 7) t = QStringLiteral("Liste des élèves exclus en cas d'échec au Baccalauréat");
    else t = QStringLiteral("Liste des élèves exclus en cas d'échec au Probatoire");
    return t + (ParClasse ? QStringLiteral(" : classe de ") + Classe : QStringLiteral(" : Niveau ") + Niveau);
}

void TFormFiltreExclusionPremiereterminale::BitBtn1Click()
{
    const int choix = RadioGroup1Items->checkedId();
    TFormImprimeEleveExclu form(this);
    RemplirEnteteDepuisConfiguration(form.Entete, Session().Annee);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.OrdreNiveau = OrdreNiveau;
    form.ParClasse = ParClasse;
    form.Niveau = Niveau;
    if (ParClasse) {
        form.Perimetre = TPerimetreFinAnnee::DeClasse(Classe);
    } else {
        form.Perimetre = TPerimetreFinAnnee::DuNomDeNiveau(Niveau);
        // This read only tells whether the level has any student with year-end data; its rows are
        // not kept. Returning here drops the form before any preview, and the dialog stays open.
        if (LireElevesFinAnnee(form.Perimetre).isEmpty()) {
            ShowMessage(QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans ce Niveau"));
            return;
        }
    }
    form.ExclusionDefinitive = choix != 1;
    form.QRLabel24->Caption = Titre(choix);
    form.QuickRep1->PreviewModal();
}
