/*
 * Turns the user's choice of kind, class, period and order into a previewed report of the
 * class-council minutes. Ouvrir builds the dialog on the stack, lets Preparer fill the lists, then
 * shows it modally. RadioGroup1Click keeps the period list in step with the kind, and BitBtn1Click
 * relies on that when it reads the list's index and text. A print runs through the checks,
 * ChargerDonneesPV, a new TImp_PV and its preview. The report works on a dataset that the dialog
 * owns, so the two are replaced and freed in a fixed order: the report first, its rows after.
 */
#include "ImprimePV.h"

#include "Dialogs.h"
#include "DonneesPV.h"
#include "Imp_PVU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"
#include "UniteFunctionsBulletin.h"
#include "UnitParametres.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The id of each button is its place in textes. The dialog uses that id as the kind of minutes or
// as the sort order, so reordering the texts changes what a choice means. The list must hold at
// least one text, because button 0 is checked at the end.
QButtonGroup* Groupe(QWidget* parent, QGroupBox* boite, const QStringList& textes, bool horizontal)
{
    auto* g = new QButtonGroup(parent);
    // The cast gives both branches of the conditional the same pointer type; the two layout
    // classes have no implicit conversion to each other.
    QBoxLayout* l = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(boite)) : new QVBoxLayout(boite);
    for (int i = 0; i < textes.size(); ++i) {
        auto* b = new QRadioButton(textes[i], boite);
        g->addButton(b, i);
        l->addWidget(b);
    }
    g->button(0)->setChecked(true);
    return g;
}
} // namespace

TFormImprimePV::TFormImprimePV(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormImprimePV"));
    auto* boiteType = new QGroupBox(QStringLiteral("Procès verbaux"), this);
    RadioGroup1 = Groupe(this, boiteType, {QStringLiteral("Séquentiels"), QStringLiteral("Trimestriels"), QStringLiteral("Annuels")}, true);
    Label2 = new QLabel(QStringLiteral("Classe :"), this);
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    Label1 = new QLabel(QStringLiteral("Séquence :"), this);
    ComboBoxSequence = new QComboBox(this);
    ComboBoxSequence->setObjectName(QStringLiteral("ComboBoxSequence"));
    // The period row keeps its room while the year hides it: what lies below stays in place.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ComboBoxSequence)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    CheckBoxEleveEnRegle = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    auto* boiteTri = new QGroupBox(QStringLiteral("Trier par...."), this);
    RadioGroupTris = Groupe(this, boiteTri,
                            {QStringLiteral("Alphabétique"), QStringLiteral("Moyenne décroissante"), QStringLiteral("Moyenne croissante")}, false);
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimer"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* grille = new QGridLayout;
    grille->addWidget(Label2, 0, 0);
    grille->addWidget(ComboBoxClasse, 0, 1);
    grille->addWidget(Label1, 1, 0);
    grille->addWidget(ComboBoxSequence, 1, 1);
    grille->addWidget(CheckBoxEleveEnRegle, 2, 0, 1, 2);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(boiteType);
    v->addLayout(grille);
    v->addWidget(boiteTri);
    v->addLayout(boutons);
    resize(551, 245);
    // idClicked follows a click by the user and not setChecked, so the default choice does not
    // fill the period list; Preparer does that.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int) { RadioGroup1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormImprimePV::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormImprimePV::BitBtn2Click);
}

TFormImprimePV::~TFormImprimePV()
{
    // The report goes before its rows. Left to the members' own destruction, lignes_ would be
    // freed first, as it is declared after imp_.
    imp_.reset();
    // The class objects are freed while the combo box still exists; child widgets are destroyed
    // later, in the base class destructor.
    FreeItemObjects(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormImprimePV::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" - Impression du procès verbal"));
    MenuOuverture::ClassesTitulaire(ComboBoxClasse);
    CheckBoxEleveEnRegle->setChecked(Session().SaisirUniquementLesNotesDesElevesEnRegle);
    FillComboboxSessions(ComboBoxSequence, 0);
}

void TFormImprimePV::Ouvrir(QWidget* owner)
{
    TFormImprimePV f(owner);
    f.Preparer();
    ShowModal(&f);
}

void TFormImprimePV::RadioGroup1Click()
{
    const int kind = RadioGroup1->checkedId();
    // Kind 2, the year, has no period. Its hidden list keeps the entries of the former kind, which
    // is why BitBtn1Click does not read it for the year.
    Label1->setVisible(kind != 2);
    ComboBoxSequence->setVisible(kind != 2);
    if (kind == 0) {
        Label1->setText(QStringLiteral("Séquence :"));
        FillComboboxSessions(ComboBoxSequence, 0);
    } else if (kind == 1) {
        Label1->setText(QStringLiteral("Trimestre :"));
        ComboBoxSequence->clear();
        ComboBoxSequence->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        ComboBoxSequence->setCurrentIndex(0);
    }
}

void TFormImprimePV::BitBtn1Click()
{
    const QString annee = Session().Annee;
    const QString langue = TParametre::GetParamValueText(annee, QStringLiteral("TALVEN_SCHOOL_DEFAULT_LANGUAGE"), QStringLiteral("FR"));
    // With no class selected the index is -1 and the pointer stays null, which the next test
    // reports.
    const TCClasse* classe = ComboBoxClasse->currentIndex() < 0 ? nullptr : ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QVector<TMatierePV> matieres = MatieresClassePV(classe->GetCode());
    if (matieres.isEmpty()) {
        MessageDlg(QStringLiteral("Aucune matière n'est enseignée dans cette classe."), TMsgDlgType::mtWarning, mbOK);
        TQDataModule->CloseAllDataSet();
        return;
    }
    const int kind = RadioGroup1->checkedId();
    if (kind == 2 && !MoyenneAnnuelleEstCalculee(classe->GetCode())) {
        MessageDlg(QStringLiteral("Veuillez calculer les moyennes des élèves dans cette classe"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (kind != 2 && ComboBoxSequence->currentIndex() < 0) {
        MessageDlg(kind == 0 ? QStringLiteral("Veuillez sélectionner une séquence.") : QStringLiteral("Veuillez sélectionner un trimestre."),
                   TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Comes after the checks, so a refused print does not also warn about left-out subjects.
    SignalerMatieresOmisesPV(matieres);

    TParamsPV p;
    p.Type = TTypePV(kind);
    // Session counts from zero while the text is what the list shows: the second term gives
    // Session 1 and PeriodeTexte "2". The year gives 0 and an empty text.
    p.Session = kind == 2 ? 0 : ComboBoxSequence->currentIndex();
    p.PeriodeTexte = kind == 2 ? QString() : ComboBoxSequence->currentText();
    ParamsClassePV(p, classe, annee, CheckBoxEleveEnRegle->isChecked(), RadioGroupTris->checkedId());
    p.LangueLibelles = langue;
    TDonneesPV donnees = ChargerDonneesPV(p);

    // Assigning here destroys the report of an earlier print while its rows are still held in
    // lignes_; those are replaced only further down.
    imp_ = std::make_unique<TImp_PV>(nullptr, false);
    imp_->Session = p.Session;
    imp_->Type_de_pv = quint8(kind);
    imp_->LastIndex = -12;
    imp_->Preparer(p, classe, donnees);
    // The rows stay with the report for printing and saving from the preview.
    lignes_ = std::move(donnees.Lignes);
    imp_->QuickRep1->PreviewModal();
}

void RegisterImprimePV()
{
    MenuRegistry::Register(QStringLiteral("EtaEtImpressionPVTrimestrielMenuItem"),
                           [](const TMenuContext& context) { TFormImprimePV::Ouvrir(context.Owner); });
}
