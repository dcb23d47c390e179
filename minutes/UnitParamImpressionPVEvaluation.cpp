/*
 * Lets the user pick a class, a sequence and one of its evaluations, then previews the minutes of
 * that evaluation. The cascade links section, level and class and reports back through Apres,
 * while a change of sequence reloads the evaluation titles. BitBtn1Click reads the subjects, fills
 * a TParamsPV, loads the data and hands both to a TFormImprimePVEvaluation. The report and its
 * rows are kept by the dialog after the preview closes, and the report must not outlive the rows.
 */
#include "UnitParamImpressionPVEvaluation.h"

#include "Dialogs.h"
#include "DonneesPV.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitImprimePVEvaluation.h"
#include "UniteCClasse.h"
#include "UniteFunctionsBulletin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormParamImpressionPVEvaluation::TFormParamImpressionPVEvaluation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParamImpressionPVEvaluation"));
    ComboBoxSection = new QComboBox(this);
    ComboBoxNiveau = new QComboBox(this);
    ComboBoxClasse = new QComboBox(this);
    ComboBoxSequence = new QComboBox(this);
    // The six sequences are fixed here, and the entry's text, not its index, is what the
    // evaluation list and the report parameters use.
    for (int i = 1; i <= 6; ++i) ComboBoxSequence->addItem(QString::number(i));
    ComboBoxSequence->setCurrentIndex(0);
    ComboBoxEvaluation = new QComboBox(this);
    auto* boiteTri = new QGroupBox(QStringLiteral("Trier par...."), this);
    auto* triLayout = new QVBoxLayout(boiteTri);
    RadioGroupTris = new QButtonGroup(this);
    const QStringList tris{QStringLiteral("Alphabétique"), QStringLiteral("Moyenne décroissante"), QStringLiteral("Moyenne croissante")};
    for (int i = 0; i < tris.size(); ++i) {
        auto* b = new QRadioButton(tris[i], boiteTri);
        // The id is passed on as the sort order, so it must keep the order of the texts: 0
        // alphabetical, 1 descending average, 2 ascending average.
        RadioGroupTris->addButton(b, i);
        triLayout->addWidget(b);
    }
    RadioGroupTris->button(0)->setChecked(true);
    CheckBoxEleveEnRegle = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimer"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Section :"), ComboBoxSection);
    form->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    form->addRow(QStringLiteral("Classe : "), ComboBoxClasse);
    form->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    form->addRow(QStringLiteral("Evaluation :"), ComboBoxEvaluation);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(boiteTri);
    v->addWidget(CheckBoxEleveEnRegle);
    v->addLayout(boutons);
    resize(468, 479);
    cascade_ = std::make_unique<MenuOuverture::TCascadeClasses>(ComboBoxSection, ComboBoxNiveau, ComboBoxClasse);
    // Set before Preparer calls Remplir, so the callback is in place when the cascade fills its
    // lists.
    cascade_->Apres = [this] { ComboBoxClasseChange(); };
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxSequenceChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormParamImpressionPVEvaluation::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormParamImpressionPVEvaluation::BitBtn2Click);
}

TFormParamImpressionPVEvaluation::~TFormParamImpressionPVEvaluation()
{
    // The report is destroyed first because it works on the rows held in lignes_. The flag then
    // keeps the sequence handler quiet while the widgets go.
    imp_.reset();
    chargement_ = true;
}

void TFormParamImpressionPVEvaluation::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" -- Impression des PV par évaluation"));
    ListeVide::Attendre(ComboBoxEvaluation, ComboBoxClasse);
    ListeVide::Signaler(ComboBoxEvaluation, ListeVide::Evaluations());
    cascade_->Remplir();
    // The evaluation list follows the class shown from the start.
    LoadCOmboboxEvaluation();
}

void TFormParamImpressionPVEvaluation::Ouvrir(QWidget* owner)
{
    TFormParamImpressionPVEvaluation f(owner);
    f.Preparer();
    ShowModal(&f);
}

void TFormParamImpressionPVEvaluation::LoadCOmboboxEvaluation()
{
    // Emptied before the class is looked up, so that with no class selected the list does not keep
    // the titles of another one.
    ComboBoxEvaluation->clear();
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) return;
    ComboBoxEvaluation->addItems(EvaluationsClassePV(classe->GetCode(), ComboBoxSequence->currentText()));
    // Selects the first title, or nothing (-1) when the class has no evaluation in this sequence.
    ComboBoxEvaluation->setCurrentIndex(ComboBoxEvaluation->count() > 0 ? 0 : -1);
}

void TFormParamImpressionPVEvaluation::BitBtn1Click()
{
    const QString annee = Session().Annee;
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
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
    // Follows the two checks above, so it runs only for a class that has subjects.
    SignalerMatieresOmisesPV(matieres);
    TParamsPV p;
    p.Type = PV_EVALUATION;
    p.PeriodeTexte = ComboBoxSequence->currentText();
    p.Evaluation = ComboBoxEvaluation->currentText();
    ParamsClassePV(p, classe, annee, CheckBoxEleveEnRegle->isChecked(), RadioGroupTris->checkedId());
    // The labels are in French here whatever the school's setting, unlike the minutes dialog,
    // which takes their language from a parameter. Set after ParamsClassePV, so this value is the
    // one that counts.
    p.LangueLibelles = QStringLiteral("FR");
    TDonneesPV donnees = ChargerDonneesPV(p);

    // Replaces the report of an earlier print while lignes_ still holds the rows it used.
    imp_ = std::make_unique<TFormImprimePVEvaluation>();
    // These two fields belong to the derived class, so the inherited Preparer cannot see them; it
    // gets the same values through p.
    imp_->Sequence = p.PeriodeTexte;
    imp_->Evaluation = p.Evaluation;
    imp_->Preparer(p, classe, donnees);
    // Takes over the rows that would otherwise be freed with donnees on return, while the report
    // stays reachable in imp_.
    lignes_ = std::move(donnees.Lignes);
    imp_->QuickRep1->PreviewModal();
}

void RegisterParamImpressionPVEvaluation()
{
    MenuRegistry::Register(QStringLiteral("PVEvaluations1"),
                           [](const TMenuContext& context) { TFormParamImpressionPVEvaluation::Ouvrir(context.Owner); });
}
