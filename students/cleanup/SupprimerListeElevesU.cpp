/*
 * Shows the students of one class in a grid and passes the selected rows on for deletion. Preparer
 * has to follow the constructor, since it is what loads the class combos. The search text, the
 * check box and the class cascade then each lead to RefreshGrid, which reads its filters straight
 * from the widgets, so the form holds no second copy of them. The grid layout, its filling and the
 * deletion come from helpers shared with the duplicate search.
 */
#include "SupprimerListeElevesU.h"

#include "Dialogs.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "RechercheDesDoublonsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormSupprimerListeEleves::TFormSupprimerListeEleves(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSupprimerListeEleves"));
    setWindowTitle(QStringLiteral("Suppression groupée des élèves"));
    // Generic so that it returns the widget's own pointer type: creating, naming and storing a
    // widget fit in one statement.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxSection = named(new QComboBox(this), "ComboBoxSection");
    ComboBoxNiveau = named(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = named(new QComboBox(this), "ComboBoxClasse");
    ComboBoxRecherche = named(new QComboBox(this), "ComboBoxRecherche");
    ComboBoxRecherche->addItems({QStringLiteral("Matricule"), QStringLiteral("Noms et prénoms")});
    // The order of the items matters: RefreshGrid takes index 0 as the matricule and any other
    // index as the name.
    ComboBoxRecherche->setCurrentIndex(1);
    EditRecherche = named(new QLineEdit(this), "EditRecherche");
    Majuscules(EditRecherche);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Afficher uniquement les élèves n'ayant pas effectué de versement"), this), "CheckBox1");
    StringGridDoublons = named(new QTableWidget(this), "StringGridDoublons");
    PreparerGrilleDoublons(StringGridDoublons);
    ButtonImprimer = named(new QPushButton(QStringLiteral("&Supprimer"), this), "ButtonImprimer");
    BoutonFermer = named(new QPushButton(QStringLiteral("Fermer"), this), "BoutonFermer");

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* recherche = new QHBoxLayout;
    recherche->addWidget(ComboBoxRecherche);
    recherche->addWidget(EditRecherche, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(CheckBox1);
    boutons->addStretch();
    boutons->addWidget(ButtonImprimer);
    boutons->addWidget(BoutonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(recherche);
    v->addWidget(StringGridDoublons, 1);
    v->addLayout(boutons);
    resize(960, 560);

    // Built only now because it is given the three combos, which must already exist.
    cascade_ = std::make_unique<MenuOuverture::TCascadeClasses>(ComboBoxSection, ComboBoxNiveau, ComboBoxClasse);
    cascade_->Apres = [this] { RefreshGrid(); };
    // Wraps a member handler so that a signal runs it inside SansErreur. The handler pointer is
    // captured by value because the returned lambda outlives this call.
    auto garde = [this](void (TFormSupprimerListeEleves::*handler)()) {
        return [this, handler] { SansErreur([this, handler] { (this->*handler)(); }); };
    };
    connect(EditRecherche, &QLineEdit::textChanged, this, garde(&TFormSupprimerListeEleves::RefreshGrid));
    connect(CheckBox1, &QCheckBox::toggled, this, garde(&TFormSupprimerListeEleves::RefreshGrid));
    connect(ButtonImprimer, &QPushButton::clicked, this, garde(&TFormSupprimerListeEleves::ButtonImprimerClick));
    connect(BoutonFermer, &QPushButton::clicked, this, &QDialog::close);
}

// Defined here because destroying cascade_ needs the complete TCascadeClasses, which the header
// only declares.
TFormSupprimerListeEleves::~TFormSupprimerListeEleves() = default;

void TFormSupprimerListeEleves::Preparer()
{
    // The combos come first: RefreshGrid looks up the class at the current index.
    cascade_->Remplir();
    RefreshGrid();
}

void TFormSupprimerListeEleves::Ouvrir(QWidget* owner)
{
    TFormSupprimerListeEleves form(owner);
    form.Preparer();
    MenuOuverture::Legende(&form, QStringLiteral(" - Suppression groupée des élèves"));
    ShowModal(&form);
}

void TFormSupprimerListeEleves::RefreshGrid()
{
    // Without a class object at the current index the grid is emptied, so that rows of an earlier
    // class do not stay there to be selected and deleted.
    const auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) {
        RemplirGrilleDoublons(StringGridDoublons, {});
        return;
    }
    const TChampRecherche champ = ComboBoxRecherche->currentIndex() == 0 ? TChampRecherche::Matricule : TChampRecherche::NomPrenom;
    RemplirGrilleDoublons(StringGridDoublons, LireElevesASupprimer(classe->GetCode(), champ, EditRecherche->text(), CheckBox1->isChecked()));
}

// The button deletes, whatever its name says. The grid is read again only after a deletion,
// because refilling it would lose the selection the user may want to try again.
void TFormSupprimerListeEleves::ButtonImprimerClick()
{
    if (SupprimerElevesChoisis(ElevesSelectionnes(StringGridDoublons))) RefreshGrid();
}
