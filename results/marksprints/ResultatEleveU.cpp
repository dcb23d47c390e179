/*
 * Collects the choices for a printed list of class results and runs the preview. The constructor
 * builds the widgets and their connections, while Preparer fills the class list and sets the
 * starting state, so it has to run before the dialog is shown, as Ouvrir does. Clicks on the kind
 * of result reload the period list, and the range box switches its two bounds on or off.
 * BitBtn1Click takes one snapshot of the widgets through Parametres, rejects an incomplete choice,
 * then passes that same snapshot to the rate, the title and the rows so that they describe one
 * selection.
 */
#include "ResultatEleveU.h"

#include "Dialogs.h"
#include "DonneesResultats.h"
#include "EnteteDepuisConfiguration.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "PlaceGardee.h"
#include "SaisieNombre.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"
#include "list_eleveadmisU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds one bound of the range of averages, from 0 to 20 with two decimals. The range and
// decimals are set before the value because the spin box clamps and rounds what setValue receives.
QDoubleSpinBox* Borne(QWidget* owner, const char* name, double valeur, const QString& libelle)
{
    auto* b = new TChampReel(owner, libelle);
    b->setObjectName(QLatin1String(name));
    b->setRange(0, 20);
    b->setDecimals(2);
    b->setValue(valeur);
    return b;
}

} // namespace

// Leaves the class and period lists empty; Preparer fills them. The two average bounds start at 0
// and 20, the whole scale, so ticking the range box without touching them asks for 0 to 20.
TResultatEleve::TResultatEleve(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ResultatEleve"));
    RadioGroup2Items = CreerCriteres(this, RadioGroup2, QStringLiteral("Résultats"),
                                     {QStringLiteral("Séquentiels"), QStringLiteral("Trimestriels"), QStringLiteral("Annuels")}, 0,
                                     "RadioGroup2");
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    Label2 = new QLabel(QStringLiteral("Séquence :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The period row keeps its room while the year hides it: what lies below stays in place.
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(ComboBox2)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // Its label keeps the width of its longest caption: the list beside it stays in place.
    GarderLargeur(Label2, {QStringLiteral("Séquence :"), QStringLiteral("Trimestre :")});
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Classé par ordre"),
                                     {QStringLiteral("Alphabétique sur les noms"), QStringLiteral("Croissant sur les moyennes"),
                                      QStringLiteral("Décroissant sur les moyennes")},
                                     0, "RadioGroup1");
    // The three orders are stacked instead of set side by side. A group whose layout is not a
    // QBoxLayout gives null here and keeps its arrangement.
    if (auto* l = qobject_cast<QBoxLayout*>(RadioGroup1->layout())) l->setDirection(QBoxLayout::TopToBottom);
    CriterImpressionCheckBox = new QCheckBox(QStringLiteral("Moyenne comprise entre"), this);
    CriterImpressionCheckBox->setObjectName(QStringLiteral("CriterImpressionCheckBox"));
    MoyeneMinJvValidateEdit = Borne(this, "MoyeneMinJvValidateEdit", 0, QStringLiteral("Moyenne minimale"));
    MoyenneMaxJvValidateEdit = Borne(this, "MoyenneMaxJvValidateEdit", 20, QStringLiteral("Moyenne maximale"));
    CheckBoxEleveEnregleUniquement = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxEleveEnregleUniquement->setObjectName(QStringLiteral("CheckBoxEleveEnregleUniquement"));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* periode = new QHBoxLayout;
    periode->addWidget(Label2);
    periode->addWidget(ComboBox2, 1);
    auto* intervalle = new QHBoxLayout;
    intervalle->addWidget(CriterImpressionCheckBox);
    intervalle->addWidget(MoyeneMinJvValidateEdit);
    intervalle->addWidget(new QLabel(QStringLiteral("/20 Et"), this));
    intervalle->addWidget(MoyenneMaxJvValidateEdit);
    intervalle->addWidget(new QLabel(QStringLiteral("/20"), this));
    intervalle->addStretch(1);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroup2);
    v->addLayout(f);
    v->addLayout(periode);
    v->addWidget(RadioGroup1);
    v->addLayout(intervalle);
    v->addWidget(CheckBoxEleveEnregleUniquement);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(520, 360);

    // Qt does not support exceptions leaving a slot, so a failure while loading or printing ends
    // here as an error box and the dialog stays open.
    auto garde = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    };
    // idClicked and clicked answer the user's clicks, not setChecked. Code that changes these
    // widgets therefore has to run the matching handler or set the dependent widgets itself, as
    // Preparer does.
    connect(RadioGroup2Items, &QButtonGroup::idClicked, this, [this, garde] { garde([this] { RadioGroup2Click(); }); });
    connect(CriterImpressionCheckBox, &QCheckBox::clicked, this, [this] { CriterImpressionCheckBoxClick(); });
    connect(CheckBoxEleveEnregleUniquement, &QCheckBox::clicked, this, [this] { CriterImpressionCheckBoxClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this, garde] { garde([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TResultatEleve::~TResultatEleve()
{
    // The class items are objects attached to the list, so they are released here, while the combo
    // box still exists; the child widgets go later, in the base destructor.
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

// Puts the period row in its sequence state directly, without going through RadioGroup2Click: the
// list gets the plain numbers 1 to 6, whereas a later click on the sequences loads it through
// FillComboboxSessions.
void TResultatEleve::Preparer()
{
    MenuOuverture::Classes(ComboBoxClasse);
    CocherCritere(RadioGroup2Items, 0);
    Label2->setText(QStringLiteral("Séquence :"));
    Label2->setVisible(true);
    ComboBox2->setVisible(true);
    ComboBox2->clear();
    for (int s = 1; s <= 6; ++s) ComboBox2->addItem(QString::number(s));
    ComboBox2->setCurrentIndex(0);
    CriterImpressionCheckBox->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to grey out both bounds.
    CriterImpressionCheckBoxClick();
    MenuOuverture::Legende(this, QStringLiteral(" - Impression des résultats par classe"));
}

// The dialog lives on the stack for the length of the modal loop; on return its destructor frees
// the class items.
void TResultatEleve::Ouvrir(QWidget* owner)
{
    TResultatEleve form(owner);
    form.Preparer();
    ShowModal(&form);
}

// Reloads the period list for the kind just chosen, then selects its first entry. The year has no
// period: its label and list are hidden, but the entries of the previous kind stay in the list.
void TResultatEleve::RadioGroup2Click()
{
    switch (RadioGroup2Items->checkedId()) {
    case RESULTATS_SEQUENTIELS:
        Label2->setText(QStringLiteral("Séquence :"));
        FillComboboxSessions(ComboBox2, 1);
        break;
    case RESULTATS_TRIMESTRIELS:
        Label2->setText(QStringLiteral("Trimestre :"));
        ComboBox2->clear();
        ComboBox2->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        break;
    default: break;
    }
    const bool periode = RadioGroup2Items->checkedId() != RESULTATS_ANNUELS;
    Label2->setVisible(periode);
    ComboBox2->setVisible(periode);
    // An empty list gets index -1, which Parametres turns into an empty period and BitBtn1Click
    // then refuses for a sequence or a term.
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
}

void TResultatEleve::CriterImpressionCheckBoxClick()
{
    const bool on = CriterImpressionCheckBox->isChecked();
    MoyeneMinJvValidateEdit->setEnabled(on);
    MoyenneMaxJvValidateEdit->setEnabled(on);
}

// Reads the widgets without checking them; BitBtn1Click does the checks. For the year, Periode can
// still hold the first entry of the hidden list, for instance "1", so Type has to be looked at
// before Periode.
TParamsResultats TResultatEleve::Parametres() const
{
    TParamsResultats p;
    // checkedId is -1 when no button is ticked; the kind then falls back to the sequences, and the
    // order below to 0, the alphabetical one.
    p.Type = RadioGroup2Items->checkedId() < 0 ? RESULTATS_SEQUENTIELS : RadioGroup2Items->checkedId();
    // With no class selected the cast gives null and CodeClasse stays empty, the sign BitBtn1Click
    // tests.
    if (auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) p.CodeClasse = c->GetCode();
    p.Periode = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
    p.Ordre = std::max(0, RadioGroup1Items->checkedId());
    // Both bounds are copied even when the box is unticked; Intervalle tells whether they were
    // asked for.
    p.Intervalle = CriterImpressionCheckBox->isChecked();
    p.MoyenneMin = MoyeneMinJvValidateEdit->value();
    p.MoyenneMax = MoyenneMaxJvValidateEdit->value();
    p.EnRegle = CheckBoxEleveEnregleUniquement->isChecked();
    return p;
}

void TResultatEleve::BitBtn1Click()
{
    const TParamsResultats p = Parametres();
    if (ComboBoxClasse->count() == 0 || p.CodeClasse.isEmpty()) {
        MessageDlg(QStringLiteral("Aucune classe sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The year passes both period checks, since it needs none. A sequence entry made of blanks
    // counts as no choice.
    if (p.Type == RESULTATS_SEQUENTIELS && p.Periode.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Aucune séquence sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (p.Type == RESULTATS_TRIMESTRIELS && p.Periode.isEmpty()) {
        MessageDlg(QStringLiteral("Aucun trimestre sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The layout is a local object that ends with this method, hence the modal preview. The rate,
    // title and rows are all set before it opens, and an exception from a read reaches the guard
    // in the constructor before any preview appears.
    Tlist_eleveadmis form(this);
    form.QRLabelReussite->Caption = LibelleReussiteResultats(LireReussiteResultats(p).Taux());
    form.TitreQRLabel->Caption = TitreResultats(p);
    form.SetDataSet(LireResultats(p));
    RemplirEnteteDepuisConfiguration(form.Entete, Session().Annee);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}
