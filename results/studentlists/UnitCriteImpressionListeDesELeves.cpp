/*
 * Runs the dialog that chooses a student list and sends it to a workbook, a preview or the
 * printer. Preparer sets the document kind, the product name and the choice lists, so it has to
 * run before the dialog is used; Ouvrir does this and then shows it modally. A click on the print
 * button reads the widgets into criteria, loads the rows and builds the title, then picks the
 * output. Each report layout takes over the rows and receives its captions before printing starts.
 */
#include "UnitCriteImpressionListeDesELeves.h"

#include "Dialogs.h"
#include "DonneesListeEleves.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "ReportPreview.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UnitEtatListeElevePortraitSingleColumn.h"
#include "imp_listinsc_cls.h"
#include "imp_listinsc_nivU.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows an exception as an error message instead of letting it leave a Qt slot, which the event
// loop does not support. The dialog stays usable afterwards.
void Garde(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

QComboBox* Liste(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QLatin1String(name));
    return c;
}

QCheckBox* Case(QWidget* owner, const char* name, const QString& texte)
{
    auto* c = new QCheckBox(texte, owner);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Fills the texts shared by the three layouts and prints or previews.
template <class Form> void Remplir(Form& form, const QString& titre, const TSignataire& s, const QString& produit)
{
    // The template relies on member names only: a layout must offer QRLabel1, QRLabelResponsable,
    // QRLabelLocalisation and Parties. The caller starts the printing or the preview afterwards.
    form.QRLabel1->Caption = titre;
    form.QRLabelResponsable->Caption = s.Responsable;
    form.QRLabelLocalisation->Caption = LigneLieuDate(s.Lieu);
    form.Parties.QRLabelProduit->Caption = produit;
}
} // namespace

TFormCriteImpressionListeDesELeves::TFormCriteImpressionListeDesELeves(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCriteImpressionListeDesELeves"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont gras = Label4->font();
    gras.setBold(true);
    Label4->setFont(gras);
    ComboBoxSection = Liste(this, "ComboBoxSection");
    ComboBoxNiveau = Liste(this, "ComboBoxNiveau");
    ComboBoxClasse = Liste(this, "ComboBoxClasse");
    // The button ids follow the order of these texts, and BitBtn1Click tests for id 1, so swapping
    // the texts would swap the layouts.
    RadioGroupFormatEtatItems = CreerCriteres(this, RadioGroupFormatEtat, QStringLiteral("Format du document"),
                                              {QStringLiteral("Deux colonnes par page"), QStringLiteral("Une colonne par page")}, 0,
                                              "RadioGroupFormatEtat");
    CheckBox1 = Case(this, "CheckBox1", QStringLiteral("Prévisualiser"));
    CheckBox1->setChecked(true);
    CheckBoxExportToExcel = Case(this, "CheckBoxExportToExcel", QStringLiteral("Exporter vers Excel"));
    CheckBoxStudentWithoutPicture = Case(this, "CheckBoxStudentWithoutPicture", QStringLiteral("Elèves sans photo"));
    EditTitre = new QLineEdit(QStringLiteral("Liste des élèves"), this);
    EditTitre->setObjectName(QStringLiteral("EditTitre"));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Section :"), ComboBoxSection);
    champs->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    champs->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    champs->addRow(QStringLiteral("Titre"), EditTitre);
    auto* cases = new QHBoxLayout;
    cases->addWidget(CheckBox1);
    cases->addWidget(CheckBoxExportToExcel);
    cases->addWidget(CheckBoxStudentWithoutPicture);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label4);
    v->addLayout(champs);
    v->addWidget(RadioGroupFormatEtat);
    v->addLayout(cases);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(480, 320);

    // The cascade works on the three combo boxes, so they must exist before it is created. Its
    // lists are filled later, by Preparer.
    cascade_ = std::make_unique<MenuOuverture::TCascadeClasses>(ComboBoxSection, ComboBoxNiveau, ComboBoxClasse,
                                                                MenuOuverture::TOptionsCascade{true, true});
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Garde([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// Defined here because the header only declares TCascadeClasses, and unique_ptr needs the complete
// type to destroy it.
TFormCriteImpressionListeDesELeves::~TFormCriteImpressionListeDesELeves() = default;

// Resets the layout to two columns and refills the lists. The title and the check boxes keep the
// values they have.
void TFormCriteImpressionListeDesELeves::Preparer(const QString& Entete, quint8 Document)
{
    AppName = LIBELLE_PRODUIT_LISTES;
    Label4->setText(Entete);
    DocumentToPrint = Document;
    CocherCritere(RadioGroupFormatEtatItems, 0);
    cascade_->Remplir();
    MenuOuverture::Legende(this, QStringLiteral(" - Sélectionner une classe"));
}

void TFormCriteImpressionListeDesELeves::Ouvrir(QWidget* owner, const QString& Entete, quint8 Document)
{
    TFormCriteImpressionListeDesELeves form(owner);
    form.Preparer(Entete, Document);
    ShowModal(&form);
}

// The three choices are read independently, so a class may come with its level and section. The
// query then applies all of them, while the title names only the narrowest.
TCriteresListeEleves TFormCriteImpressionListeDesELeves::Criteres() const
{
    TCriteresListeEleves c;
    c.DocumentToPrint = DocumentToPrint;
    // Index 0 is the "all" entry and -1 means no selection. Both leave the criterion at its
    // default, which does not restrict the list.
    if (ComboBoxSection->currentIndex() > 0)
        if (auto* s = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex())) {
            c.IdSection = s->GetId();
            c.LibelleSection = s->GetLibelle();
        }
    if (ComboBoxNiveau->currentIndex() > 0)
        if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex())) {
            c.CodeNiveau = n->GetCode();
            c.NomNiveau = n->GetNom();
        }
    if (ComboBoxClasse->currentIndex() > 0)
        if (auto* k = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) {
            c.CodeClasse = k->GetCode();
            c.LibelleClasse = k->GetLibelle();
        }
    c.SansPhoto = CheckBoxStudentWithoutPicture->isChecked();
    c.Titre = EditTitre->text();
    return c;
}

// The order of the tests sets the priority: an empty result stops everything, the workbook comes
// before any printing, and only then do the layout and preview choices matter.
void TFormCriteImpressionListeDesELeves::BitBtn1Click()
{
    const TCriteresListeEleves c = Criteres();
    std::unique_ptr<TClientDataSet> lignes = LireListeEleves(c, Session().Annee);
    if (lignes->IsEmpty()) {
        MessageDlg(QStringLiteral("Aucun élève ne respecte ces critères."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString titre = TitreListeEleves(c);
    if (CheckBoxExportToExcel->isChecked()) {
        // The export uses the rows directly, so neither the signature nor a report is needed on
        // this path.
        ExportDataSetToExcel(lignes.get(), NomFichierListeEleves(), titre, QString(), false);
        return;
    }
    const TSignataire signataire = LireSignataire();
    const bool apercu = CheckBox1->isChecked();
    // The single-column layout serves every selection. The two-column choice has one layout for a
    // single class and another for wider lists.
    if (RadioGroupFormatEtatItems->checkedId() == 1) {
        TFormEtatListeElevePortraitSingleColumn form(this);
        Remplir(form, titre, signataire, AppName);
        // 0 stands for one class, 1 for a level, 2 for a section and 3 for the whole school. It
        // must be set before printing because the layout uses it to decide whether the class
        // column appears: a level chosen without a class gives 1, and the column prints.
        form.typeliste = !c.CodeClasse.isEmpty() ? 0 : !c.CodeNiveau.isEmpty() ? 1 : c.IdSection > 0 ? 2 : 3;
        // After the move `lignes` is null; the layout owns the rows for as long as it prints.
        form.SetDataSet(std::move(lignes));
        if (apercu) form.QuickRep1->PreviewModal();
        else form.QuickRep1->Print();
    } else if (!c.CodeClasse.isEmpty()) {
        // This layout is created on the heap because its preview outlives the function. The dialog
        // is its parent and deletes it at the latest when it is itself destroyed.
        auto* form = new Timp_listinsc_classe(this);
        Remplir(*form, titre, signataire, AppName);
        form->SetDataSet(std::move(lignes));
        if (!apercu) {
            // When printing directly nothing needs the layout afterwards, so it is deleted on
            // leaving this block, even if Print throws.
            std::unique_ptr<Timp_listinsc_classe> garde(form);
            form->QuickRep1->Print();
            return;
        }
        // The preview does not block the dialog; the layout goes with it.
        TQRPreview* preview = nullptr;
        try {
            preview = form->QuickRep1->Preview();
        } catch (...) {
            // No preview exists yet whose end could release the layout, so it is deleted here
            // before the error goes on to the message box.
            delete form;
            throw;
        }
        // deleteLater postpones the deletion to the event loop, so the layout is not destroyed in
        // the middle of the preview's own destruction.
        connect(preview, &QObject::destroyed, form, &QObject::deleteLater);
    } else {
        // A local object is enough here, since the preview is modal and the layout is no longer
        // needed once the call returns.
        Timp_listinsc_niv form(this);
        Remplir(form, titre, signataire, AppName);
        form.SetDataSet(std::move(lignes));
        if (apercu) form.QuickRep1->PreviewModal();
        else form.QuickRep1->Print();
    }
}
