/*
 * Lets the user pick a teacher, a subject and a period, then previews one of two marks reports.
 * Preparer fills the lists while pret_ is false; from then on the signal handlers keep the subject
 * box and the period list in step with the teacher and the kind of period. BitBtn1Click reads the
 * widgets when it is pressed, and either hands over to printStatParEnseignant or reads the rows
 * itself and fills the report per subject. The objects attached to the teacher and subject lists
 * are released in the destructor, so pointers taken from them must not outlive the dialog.
 */
#include "StatistiquesU.h"

#include "Dialogs.h"
#include "DonneesStatistiques.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "StatParMatiereU.h"
#include "TQDataModuleU.h"
#include "UniteCEnseignant.h"
#include "UniteCMatiere.h"
#include "UnitStatParEnseignant.h"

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

namespace {
// Runs f and shows a std::exception as an error box. Qt does not support exceptions thrown out of
// a slot, so work that can fail on the database or in a report goes through here.
void Garde(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}
} // namespace

TStatistiques::TStatistiques(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Statistiques"));
    setWindowTitle(QStringLiteral("Statistiques"));
    Label1 = new QLabel(QStringLiteral("Sélectionner un Enseignant"), this);
    ComboBoxEnseignant = new QComboBox(this);
    ComboBoxEnseignant->setObjectName(QStringLiteral("ComboBoxEnseignant"));
    CheckBoxMatiere = new QCheckBox(QStringLiteral("Sélectionner la matière"), this);
    CheckBoxMatiere->setObjectName(QStringLiteral("CheckBoxMatiere"));
    ComboBoxMatiere = new QComboBox(this);
    ComboBoxMatiere->setObjectName(QStringLiteral("ComboBoxMatiere"));
    auto* groupe = new QGroupBox(this);
    groupe->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1 = new QButtonGroup(this);
    RadioSequentiel = new QRadioButton(QStringLiteral("Séquentiel"), groupe);
    RadioTrimestriel = new QRadioButton(QStringLiteral("Trimestriel"), groupe);
    RadioAnnuel = new QRadioButton(QStringLiteral("Annuel"), groupe);
    // The button ids are the STAT_ constants, so checkedId() can be compared with them and passed
    // on as the type without a conversion.
    RadioGroup1->addButton(RadioSequentiel, STAT_SEQUENTIEL);
    RadioGroup1->addButton(RadioTrimestriel, STAT_TRIMESTRIEL);
    RadioGroup1->addButton(RadioAnnuel, STAT_ANNUEL);
    auto* h = new QHBoxLayout(groupe);
    h->addWidget(RadioSequentiel);
    h->addWidget(RadioTrimestriel);
    h->addWidget(RadioAnnuel);
    LabelSession = new QLabel(QStringLiteral("Séquence : "), this);
    LabelSession->setObjectName(QStringLiteral("LabelSession"));
    ComboBoxSession = new QComboBox(this);
    ComboBoxSession->setObjectName(QStringLiteral("ComboBoxSession"));
    // The period row keeps its room while the year hides it: what lies below stays in place.
    for (QWidget* w : {static_cast<QWidget*>(LabelSession), static_cast<QWidget*>(ComboBoxSession)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(Label1, ComboBoxEnseignant);
    f->addRow(CheckBoxMatiere, ComboBoxMatiere);
    f->addRow(groupe);
    f->addRow(LabelSession, ComboBoxSession);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(480, 240);

    // clicked() is emitted for the user's clicks and not for setChecked(), so the handlers below
    // can tick or untick the box without coming back here.
    connect(CheckBoxMatiere, &QCheckBox::clicked, this, [this] { CheckBoxMatiereClick(); });
    // currentIndexChanged also fires when code fills or moves the list; pret_ keeps the handler
    // quiet until Preparer has finished.
    connect(ComboBoxEnseignant, &QComboBox::currentIndexChanged, this, [this] {
        if (pret_) ComboBoxEnseignantChange();
    });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] {
        if (pret_) RadioGroup1Click();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Garde([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TStatistiques::~TStatistiques()
{
    // The combo boxes are child widgets, destroyed by the base class after this body, so their
    // item objects can still be reached and released here.
    FreeItemObjects(ComboBoxEnseignant);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    // The staff list left the shared read chain open on its rows.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Puts the dialog in its opening state with the handlers silenced. The order matters at the end:
// pret_ turns true only once the lists and boxes agree with each other.
void TStatistiques::Preparer()
{
    pret_ = false;
    TCMatiere::LoadComboboxMatiere(ComboBoxMatiere, Session().Annee);
    CheckBoxMatiere->setChecked(false);
    ComboBoxMatiere->setEnabled(false);
    RadioSequentiel->setChecked(true);
    // setChecked() does not emit idClicked, so the period list has to be filled by a direct call.
    RadioGroup1Click();
    TCEnseignant::LoadComboBox(ComboBoxEnseignant, true, Session().Annee);
    ComboBoxEnseignant->setCurrentIndex(0);
    // With pret_ still false, the index change above did not run ComboBoxEnseignantChange; these
    // lines set the state it gives for index 0.
    CheckBoxMatiere->setChecked(true);
    CheckBoxMatiere->setEnabled(true);
    ComboBoxMatiere->setEnabled(true);
    MenuOuverture::Legende(this, QStringLiteral(" - Bilan pédagogique"));
    pret_ = true;
}

void TStatistiques::Ouvrir(QWidget* owner)
{
    TStatistiques form(owner);
    form.Preparer();
    ShowModal(&form);
}

// Index 0 is the entry for all the teachers and -1 means no selection; both give nullptr. The
// object stays attached to the list, so callers must not delete it.
TCEnseignant* TStatistiques::Enseignant() const
{
    if (ComboBoxEnseignant->currentIndex() <= 0) return nullptr;
    return ItemObjectAs<TCEnseignant>(ComboBoxEnseignant, ComboBoxEnseignant->currentIndex());
}

void TStatistiques::CheckBoxMatiereClick()
{
    ComboBoxMatiere->setEnabled(CheckBoxMatiere->isChecked());
}

// Choosing one teacher unticks and locks the subject box, which sends BitBtn1Click to the report
// per teacher. Going back to index 0 ticks and unlocks it.
void TStatistiques::ComboBoxEnseignantChange()
{
    const bool unEnseignant = ComboBoxEnseignant->currentIndex() > 0;
    CheckBoxMatiere->setChecked(!unEnseignant);
    CheckBoxMatiere->setEnabled(!unEnseignant);
    ComboBoxMatiere->setEnabled(!unEnseignant);
}

// Rebuilds the period list for the checked kind of period and adjusts the subject box to it.
// Clicking the button already checked refills the list too, which returns to the first period.
void TStatistiques::RadioGroup1Click()
{
    const int type = RadioGroup1->checkedId();
    ComboBoxSession->clear();
    if (type == STAT_SEQUENTIEL) {
        // This holds even with one teacher chosen, so a sequence can combine a teacher with a
        // subject; BitBtn1Click then passes both to the reading.
        CheckBoxMatiere->setEnabled(true);
        LabelSession->setText(QStringLiteral("Séquence : "));
        for (int s = 1; s <= 6; ++s) ComboBoxSession->addItem(QString::number(s));
    } else {
        // For a term or the year, one teacher excludes a subject: the box is cleared and locked,
        // so printing takes the report per teacher.
        if (ComboBoxEnseignant->currentIndex() > 0) {
            ComboBoxMatiere->setEnabled(false);
            CheckBoxMatiere->setChecked(false);
            CheckBoxMatiere->setEnabled(false);
        } else {
            // A subject is then required.
            ComboBoxMatiere->setEnabled(true);
            CheckBoxMatiere->setChecked(true);
            CheckBoxMatiere->setEnabled(false);
        }
        if (type == STAT_TRIMESTRIEL) {
            LabelSession->setText(QStringLiteral("Trimestre : "));
            ComboBoxSession->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        }
    }
    LabelSession->setVisible(type != STAT_ANNUEL);
    ComboBoxSession->setVisible(type != STAT_ANNUEL);
    // The year adds no entry, so the index is -1 and currentText() gives an empty period.
    ComboBoxSession->setCurrentIndex(ComboBoxSession->count() > 0 ? 0 : -1);
}

void TStatistiques::BitBtn1Click()
{
    // One teacher without a subject has his own report; the code below handles the other
    // combinations.
    if (!CheckBoxMatiere->isChecked() && Enseignant()) return printStatParEnseignant();
    // checkedId() is -1 when no button is checked; the floor of 0 turns that into a sequence.
    const int type = std::max(0, RadioGroup1->checkedId());
    const QString n = ComboBoxSession->currentText();
    auto* matiere = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex());
    const bool uneMatiere = CheckBoxMatiere->isChecked();
    // This is the same condition as the one guarding matiere->GetCode() below, so matiere is not
    // null there. In the other cases it may be null, hence the test when the label is read.
    if ((uneMatiere || type == STAT_ANNUEL) && !matiere) {
        MessageDlg(QStringLiteral("Vous devez choisir une matière."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TParamsStatMatiere p;
    p.Type = type;
    p.Periode = n;
    // The year holds the annual marks of the subject shown in the list, whether the box is ticked or not.
    if (uneMatiere || type == STAT_ANNUEL) p.CodeMatiere = matiere->GetCode();
    if (type == STAT_SEQUENTIEL && uneMatiere && Enseignant()) p.MatEnseignant = Enseignant()->GetMatricule();
    const QString libelle = matiere ? matiere->GetLibelle() : QString();

    TImp_StatParMatiere form(this);
    form.Session = n;
    form.Type_de_session = quint8(type);
    form.Entete.Remplir(Session().Annee);
    form.TitreMatiereQRLabel->Caption = TitreStatMatiere(type, uneMatiere, libelle, n);
    form.TitreResumeQRLabel->Caption = TitreStatMatiere(type, uneMatiere, libelle, n) + QStringLiteral("/Résumé Général");
    // The rows and captions must be in place before PreviewModal, which lays out the pages from
    // them.
    form.SetLignes(LireStatistiquesParMatiere(p));
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}

void TStatistiques::printStatParEnseignant()
{
    TCEnseignant* e = Enseignant();
    // BitBtn1Click has already checked this, but the method is public and may be called with no
    // teacher selected.
    if (!e) return;
    const int type = std::max(0, RadioGroup1->checkedId());
    // The year is turned away before any reading, so the caption below only has to tell a sequence
    // from a term.
    if (type == STAT_ANNUEL) {
        MessageDlg(QStringLiteral("Non implémentée"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const QString n = ComboBoxSession->currentText();
    TFormStatParEnseignant form(this);
    form.Entete.Remplir(Session().Annee);
    form.TitreMatiereQRLabel->Caption = QStringLiteral("Statistiques de ") + e->GetCivilite() + QLatin1Char(' ') + e->GetNom() +
                                        QLatin1Char(' ') + e->GetPrenom() + QStringLiteral(", par matière, par Classe et par Niveau, ") +
                                        (type == STAT_SEQUENTIEL ? QStringLiteral("Séquence ") : QStringLiteral("Trimestre ")) + n;
    form.SetLignes(LireStatistiquesParEnseignant(type, n, e->GetMatricule()));
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}
