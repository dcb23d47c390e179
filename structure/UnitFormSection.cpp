/*
 * Lists the school's sections with their language and opens the dialogs that add, change or delete
 * one. RefreshGrid fills ClientDataSetSection from LireSections and copies it to the grid; the
 * handlers then take the section's values from the dataset's current record. Preparer loads the
 * rows and applies the user's right, so it must be called between construction and ShowModal.
 */
#include "UnitFormSection.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "DlgSection.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListeVide.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCLangue.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

TFormSection::TFormSection(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSection"));
    DBGridSection = CreerGrilleListe(this, "DBGridSection",
                                     {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Langue")});
    DBGridSection->setColumnWidth(0, 120);
    DBGridSection->setColumnWidth(1, 165);
    DBGridSection->setColumnWidth(2, 109);
    // Has to come before ListeVide::Signaler and the connect calls, which use the button pointers
    // it fills.
    QHBoxLayout* boutons = CreerBoutonsListe(this, BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer);
    ClientDataSetSection = new TClientDataSet(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGridSection, 1);
    v->addLayout(boutons);
    resize(440, 320);
    SuivreGrille(DBGridSection, ClientDataSetSection);
    // A new school has no section: the list says which button makes one.
    ListeVide::Signaler(DBGridSection, ListeVide::ParBouton(QStringLiteral("Aucune section : créez-en"), BitBtnNouveau));
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormSection::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormSection::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormSection::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormSection::BitBtnFermerClick);
}

TFormSection::~TFormSection()
{
    // The module pointer is global and is tested first, so the form can also be destroyed when no
    // module exists.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormSection::Preparer()
{
    RefreshGrid();
    const bool ecrire = Session().CanEditArchive;
    // The loop depends on the right alone, not on the number of rows, so the handlers check for an
    // empty list themselves.
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des Sections"));
}

void TFormSection::RefreshGrid()
{
    OuvrirListe(ClientDataSetSection, LireSections);
    // One field per column, in the order of the constructor's headings; a column added there needs
    // its field here too.
    AfficherLignes(DBGridSection, ClientDataSetSection,
                  {QStringLiteral("code"), QStringLiteral("libelle"), QStringLiteral("libelle_langue")});
}

void TFormSection::BitBtnNouveauClick()
{
    TFrmDlgSection dlg(this);
    dlg.Liste = this;
    dlg.Edit = false;
    TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
    // Filling an empty combo box makes Qt select its first entry; -1 undoes that, so a new section
    // does not start with a language nobody chose.
    dlg.ComboBoxLangue->setCurrentIndex(-1);
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Nouvelle Section"));
    ShowModal(&dlg);
}

void TFormSection::BitBtnModifierClick()
{
    if (ClientDataSetSection->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    TFrmDlgSection dlg(this);
    dlg.Liste = this;
    dlg.Edit = true;
    dlg.EditCode->setText(ClientDataSetSection->FieldByName(QStringLiteral("code")).AsString());
    // The code is shown but locked: a change covers the label and the language.
    dlg.EditCode->setEnabled(false);
    dlg.EditLibelle->setText(ClientDataSetSection->FieldByName(QStringLiteral("libelle")).AsString());
    TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
    // The section's row gives the language's id while the combo box is searched by label, so the
    // language is looked up first. The unique_ptr frees the object when the handler ends.
    const std::unique_ptr<TCLangue> langue(
        TCLangue::FindById(Session().Annee, ClientDataSetSection->FieldByName(QStringLiteral("id_langue")).AsInteger()));
    // The list must already be filled for findText to succeed. A language that is not found gives
    // -1, and so does a label absent from the list; in both cases the box shows no choice.
    dlg.ComboBoxLangue->setCurrentIndex(langue ? dlg.ComboBoxLangue->findText(langue->GetLibelle()) : -1);
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Gestion des sections - Modification"));
    ShowModal(&dlg);
}

void TFormSection::BitBtnSupprimerClick()
{
    // The text is built when the lambda is called, from the record that is current at that moment.
    auto question = [this] {
        return QStringLiteral("Êtes-vous sûr de vouloir supprimer la section \"")
               + ClientDataSetSection->FieldByName(QStringLiteral("libelle")).AsString() + QStringLiteral("\" ?");
    };
    // The box names the section as the list showed it.
    const auto fait = [this] {
        return QStringLiteral("La section « %1 » (%2) a été supprimée.")
            .arg(ClientDataSetSection->FieldByName(QStringLiteral("code")).AsString(),
                 ClientDataSetSection->FieldByName(QStringLiteral("libelle")).AsString());
    };
    // The int argument is the type of the row's key, handed to the last lambda as id. That lambda
    // adds the section's code, read from the record before the deletion is carried out.
    SupprimerLigne<int>(ClientDataSetSection,
                        {.Aucune = QStringLiteral("Vous devez sélectionner une section."), .Question = question,
                         .QuestionAvantControle = true, .SonSiNon = true, .Fait = fait, .Relire = [this] { RefreshGrid(); }},
                        RefusSuppressionSection, [this](int id) {
                            return SupprimerSection(id, ClientDataSetSection->FieldByName(QStringLiteral("code")).AsString());
                        });
}

void RegisterSection()
{
    // Nothing is built at registration. Each opening creates a fresh form on the stack, loads it
    // and destroys it when the modal loop ends.
    MenuRegistry::Register(QStringLiteral("Sections1"), [](const TMenuContext& context) {
        TFormSection form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
