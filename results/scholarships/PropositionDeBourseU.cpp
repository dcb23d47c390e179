/*
 * Offers two ways to propose scholarships and sends the choice to the matching print or export
 * function. The radio choice decides which entry fields show, and both action buttons read it
 * again when clicked, so no separate state has to be kept in step. Preparer must run before the
 * dialog is shown: it selects the default choice and loads the subjects.
 */
#include "PropositionDeBourseU.h"

#include "Dialogs.h"
#include "GridList.h"
#include "ListesBourses.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "SaisieNombre.h"
#include "UniteCMatiere.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormPropositionDeBourse::TFormPropositionDeBourse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPropositionDeBourse"));
    // The position in this list is the id of the choice: ParMatiere tests for 1 and Preparer
    // checks 0, so reordering the texts would swap the two modes.
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Proposition de bourse"),
                                     {QStringLiteral("Moyenne annuelle générale"), QStringLiteral("Moyenne annuelle par matière")});
    Label1 = new QLabel(QStringLiteral("Moyenne minimale :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    JvValidateEditMoyenneMin = new TChampReel(this, QStringLiteral("Moyenne minimale"));
    JvValidateEditMoyenneMin->setObjectName(QStringLiteral("JvValidateEditMoyenneMin"));
    JvValidateEditMoyenneMin->setDecimals(2);
    // The field itself keeps the minimum between 10 and 20, and the print and export handlers pass
    // its value on without a further test.
    JvValidateEditMoyenneMin->setRange(10, 20);
    JvValidateEditMoyenneMin->setValue(10);
    JvValidateEditNombreEleve = new TChampEntier(this, QStringLiteral("Nombre d'élèves"));
    JvValidateEditNombreEleve->setObjectName(QStringLiteral("JvValidateEditNombreEleve"));
    JvValidateEditNombreEleve->setRange(0, 100000);
    Label2 = new QLabel(QStringLiteral("Matière :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBoxMatiere = new QComboBox(this);
    ComboBoxMatiere->setObjectName(QStringLiteral("ComboBoxMatiere"));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("&Exporter"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* nombre = new QHBoxLayout;
    nombre->addWidget(Label1);
    // Both entry fields sit in the same row behind Label1; RadioGroup1Click shows one and hides
    // the other, so the row seems to hold a single field.
    nombre->addWidget(JvValidateEditMoyenneMin);
    nombre->addWidget(JvValidateEditNombreEleve);
    nombre->addStretch();
    auto* matiere = new QHBoxLayout;
    matiere->addWidget(Label2);
    matiere->addWidget(ComboBoxMatiere, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroup1);
    v->addLayout(nombre);
    v->addLayout(matiere);
    v->addStretch();
    v->addLayout(RangeeBoutons({BitBtn1, BitBtn3}, BitBtn2));
    resize(460, 220);

    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormPropositionDeBourse::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormPropositionDeBourse::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormPropositionDeBourse::~TFormPropositionDeBourse()
{
    // Done in the destructor body, while the combo box still exists: child widgets are deleted
    // later, by the base class destructor. The subject objects attached to the items are handled
    // here because a combo box does not delete what its item data points to.
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
}

void TFormPropositionDeBourse::Preparer()
{
    CocherCritere(RadioGroup1Items, 0);
    // idClicked reports clicks, so the handler is called directly to bring labels and fields into
    // line with the choice just set from code.
    RadioGroup1Click();
    TCMatiere::LoadComboboxMatiere(ComboBoxMatiere, Session().Annee);
    MenuOuverture::Legende(this, QStringLiteral(" - Proposition de bourse"));
}

void TFormPropositionDeBourse::Ouvrir(QWidget* owner)
{
    TFormPropositionDeBourse form(owner);
    form.Preparer();
    ShowModal(&form);
}

bool TFormPropositionDeBourse::ParMatiere() const
{
    // checkedId is -1 when nothing is checked, which therefore counts as the general average.
    return RadioGroup1Items->checkedId() == 1;
}

void TFormPropositionDeBourse::RadioGroup1Click()
{
    const bool matiere = ParMatiere();
    Label1->setText(matiere ? QStringLiteral("Nombre d'élève à primer :") : QStringLiteral("Moyenne minimale :"));
    JvValidateEditMoyenneMin->setVisible(!matiere);
    JvValidateEditNombreEleve->setVisible(matiere);
    Label2->setVisible(matiere);
    ComboBoxMatiere->setVisible(matiere);
    // Each switch to the subject mode starts again from the first subject. With an empty list
    // there is nothing to select, and Matiere gives its warning when a button is clicked.
    if (matiere && ComboBoxMatiere->count() > 0) ComboBoxMatiere->setCurrentIndex(0);
}

bool TFormPropositionDeBourse::Matiere(QString& Code, QString& Libelle) const
{
    // The selected item carries a TCMatiere object, from which both code and label are taken.
    // Without one, Code and Libelle are left as they were and the caller must stop.
    const auto* m = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex());
    if (!m) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une matière."), TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    Code = m->GetCode();
    Libelle = m->GetLibelle();
    return true;
}

void TFormPropositionDeBourse::BitBtn1Click()
{
    // The general average needs no subject, so this branch leaves before Matiere could show its
    // warning.
    if (!ParMatiere()) {
        ListesBourses::ImprimerMoyenneGenerale(this, JvValidateEditMoyenneMin->value());
        return;
    }
    QString code, libelle;
    // Printing needs only the code; the label is fetched because Matiere returns both.
    if (Matiere(code, libelle)) ListesBourses::ImprimerParMatiere(this, code, JvValidateEditNombreEleve->value());
}

void TFormPropositionDeBourse::BitBtn3Click()
{
    if (!ParMatiere()) {
        ListesBourses::ExporterMoyenneGenerale(JvValidateEditMoyenneMin->value());
        return;
    }
    QString code, libelle;
    // The label goes along here for the workbook's title, while the code selects the marks and
    // names the file.
    if (Matiere(code, libelle)) ListesBourses::ExporterParMatiere(code, libelle, JvValidateEditNombreEleve->value());
}
