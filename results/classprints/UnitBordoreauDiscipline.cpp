/*
 * Lets the user choose a class and a kind of conduct sheet, then previews it. Ouvrir builds the
 * dialog, calls Preparer to fill the lists and set the defaults, and shows it modally. The
 * validate button goes through BitBtn1Click to one of two print methods, which check the choices,
 * read the students into a dataset of their own, and hand it to a report form that lives only as
 * long as its preview. The dialog stays open afterwards, so several sheets can be printed in a
 * row.
 */
#include "UnitBordoreauDiscipline.h"

#include "Dialogs.h"
#include "DonneesBordereauDiscipline.h"
#include "EnteteDepuisConfiguration.h"
#include "FicheConduiteDisciplinaireU.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "UniteBordereauAnnee.h"
#include "UniteCClasse.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormBordoreauDiscipline::TFormBordoreauDiscipline(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormBordoreauDiscipline"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Index 0 to 5 stands for sequence 1 to 6; the text, not the index, goes into the sheet title.
    for (int s = 1; s <= 6; ++s) ComboBox2->addItem(QString::number(s));
    EditTitre = new QLineEdit(QStringLiteral("Bordereau Annuel des Absences"), this);
    EditTitre->setObjectName(QStringLiteral("EditTitre"));
    // Sets RadioGroup1 as well as returning its button group. The order of the two choices
    // matters: BitBtn1Click takes id 1 to be the yearly sheet.
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QString(),
                                     {QStringLiteral("Deux colonnes, un bordereau par séquence"),
                                      QStringLiteral("Une seule colonne, un bordereau pour toute l'année")},
                                     0, "RadioGroup1");
    // Stacks the two long choices one above the other; with a layout of another kind the cast
    // gives null and nothing changes.
    if (auto* l = qobject_cast<QBoxLayout*>(RadioGroup1->layout())) l->setDirection(QBoxLayout::TopToBottom);
    CheckBoxFiltre = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxFiltre->setObjectName(QStringLiteral("CheckBoxFiltre"));
    CheckBoxFiltre->setChecked(true);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Valider"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Séquence :"), ComboBox2);
    f->addRow(QStringLiteral("Titre:"), EditTitre);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(RadioGroup1);
    v->addWidget(CheckBoxFiltre);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(460, 280);

    // Qt does not support exceptions leaving a slot, so a failure while reading or printing is
    // caught here and shown, and the dialog remains usable.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        try {
            BitBtn1Click();
        } catch (const std::exception& e) {
            MessageDlg(QStringLiteral("Une erreur est survenue :\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormBordoreauDiscipline::~TFormBordoreauDiscipline()
{
    // The items carry TCClasse objects, which the combo box does not delete itself. It still
    // exists at this point, since Qt deletes child widgets after this body has run.
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

void TFormBordoreauDiscipline::Preparer()
{
    MenuOuverture::Classes(ComboBoxClasse);
    ComboBox2->setCurrentIndex(0);
    CocherCritere(RadioGroup1Items, 0);
    MenuOuverture::Legende(this, QStringLiteral(" - Choisir la classe et la séquence."));
}

void TFormBordoreauDiscipline::Ouvrir(QWidget* owner)
{
    TFormBordoreauDiscipline form(owner);
    // Must come before the dialog is shown: the constructor leaves the class list empty.
    form.Preparer();
    ShowModal(&form);
}

void TFormBordoreauDiscipline::BitBtn1Click()
{
    // Any id other than 1 leads to the sheet per sequence, including -1 when no choice is checked.
    if (RadioGroup1Items->checkedId() == 1) ImprimerAnnee();
    else ImprimerSequence();
}

void TFormBordoreauDiscipline::ImprimerSequence()
{
    // Null when the current row has no class object; the test below gives the same message for
    // that and for an empty list.
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (ComboBoxClasse->count() == 0 || !classe) {
        MessageDlg(QStringLiteral("Aucune classe sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (ComboBox2->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Aucune séquence sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The last argument is false here and true for the yearly sheet. The sequence is not part of
    // the read: it appears only in the title.
    std::unique_ptr<TClientDataSet> eleves = LireElevesBordereauDiscipline(classe->GetCode(), CheckBoxFiltre->isChecked(), false);
    if (eleves->IsEmpty()) {
        MessageDlg(QStringLiteral("Aucun élève inscrit dans cette classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TFicheConduiteDisciplinaire form(this);
    // The form gets a bare pointer and eleves keeps ownership. As eleves is declared before the
    // form, it is destroyed after it, so the dataset outlasts the report that reads it.
    form.SetDataSet(eleves.get());
    form.QRLabelClasse->Caption = classe->GetLibelle();
    // Appends to the caption the form was built with, which works because the form is new each
    // time; on a reused one, sequence 1 followed by 2 would end in "12".
    form.QRLabelTitre->Caption += ComboBox2->currentText();
    form.Entete.Remplir(Session().Annee);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}

void TFormBordoreauDiscipline::ImprimerAnnee()
{
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (ComboBoxClasse->count() == 0 || !classe) {
        MessageDlg(QStringLiteral("Aucune classe sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Same class and fee filter as the sheet per sequence, but read for the whole year, so no
    // sequence is checked.
    std::unique_ptr<TClientDataSet> eleves = LireElevesBordereauDiscipline(classe->GetCode(), CheckBoxFiltre->isChecked(), true);
    const QString annee = Session().Annee;
    TFormBordereauAnnee form(this);
    form.SetDataSet(eleves.get());
    form.QRLabel22->Caption = QStringLiteral("Année scolaire :") + annee;
    form.QRLabel17->Caption = classe->GetLibelle();
    form.TitreQRLabel->Caption = EditTitre->text().trimmed();
    // Empties these labels before the heading is filled from the configuration, so their design
    // texts cannot show through. The order matters: clearing them afterwards could wipe out what
    // was just written.
    for (TQRLabel* l : {form.QRLabel21, form.QRLabel24, form.QRLabel1, form.QRLabel7, form.QRLabel8, form.QRLabel10}) l->Caption.clear();
    RemplirEnteteDepuisConfiguration(form, annee, QStringLiteral("School year: "));
    form.QRLabelCopyRight->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}
