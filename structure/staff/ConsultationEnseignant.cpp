/*
 * Runs the modal staff list: a search box, a sortable grid, a detail pane and the buttons that
 * add, modify or delete a staff member. Preparer sets the sort, the criterion and the rights, then
 * Rafraichirtab reads the matching records into ClientDataSet1 and fills the grid from it. A
 * change of the search text, a click on a column title and the return from an entry form lead back
 * to Rafraichirtab. The detail pane and the Modifier and Supprimer actions work on the current row
 * of ClientDataSet1, so grid and dataset are reloaded together.
 */
#include "ConsultationEnseignant.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesPersonnel.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "enregpersU.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "StaffListes.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Keeps a popup item enabled exactly while its button is: an item the user may not use (a year
// that may not be written, a right he lacks) shows greyed, as the button does, and its shortcut
// does nothing.
class TItemSuitBouton : public QObject {
public:
    // The action is passed as the QObject parent, so this object lives as long as the popup item
    // and is deleted with it.
    TItemSuitBouton(QAction* item, QPushButton* bouton) : QObject(item), item_(item), bouton_(bouton)
    {
        bouton_->installEventFilter(this);
        item_->setEnabled(bouton_->isEnabled());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
        // value. The filter returns false in every case, so the button still handles the event
        // itself.
        if (watched == bouton_ && event->type() == QEvent::EnabledChange) item_->setEnabled(bouton_->isEnabled());
        return false;
    }

private:
    QAction* item_;
    QPushButton* bouton_;
};
} // namespace

// The order is that of the grid's columns: a clicked section number is turned into a field by
// position, so section 2 gives prenom. The list also serves as the set of accepted sort fields.
const QStringList TConsultationEnseignantForm::GridFields{QStringLiteral("matricule"), QStringLiteral("nom"), QStringLiteral("prenom")};

// Builds the widgets first and connects the signals last, because the handlers use EditRecherche,
// DBGrid1, ClientDataSet1 and the detail fields. The staff records are not read here: Preparer
// loads them.
TConsultationEnseignantForm::TConsultationEnseignantForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ConsultationEnseignantForm"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")});
    auto* recherche = CreerBoiteRecherche(this, EditRecherche, "EditRecherche");
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto champ = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    auto* t1 = new QWidget(PageControl1);
    auto* f1 = new QFormLayout(t1);
    f1->addRow(QStringLiteral("Civilité :"), EditCivilite = champ(t1, "EditCivilite"));
    f1->addRow(QStringLiteral("Nom :"), EditNom = champ(t1, "EditNom"));
    f1->addRow(QStringLiteral("Prénom :"), EditPrenom = champ(t1, "EditPrenom"));
    f1->addRow(QStringLiteral("Nationalité :"), EditNationalite = champ(t1, "EditNationalite"));
    f1->addRow(QStringLiteral("CNI :"), EditCni = champ(t1, "EditCni"));
    PageControl1->addTab(t1, QStringLiteral("État civil"));
    auto* t2 = new QWidget(PageControl1);
    auto* f2 = new QFormLayout(t2);
    f2->addRow(QStringLiteral("Matricule :"), EditMatriculeProfessionnel = champ(t2, "EditMatriculeProfessionnel"));
    f2->addRow(QStringLiteral("Statut :"), EditStatut = champ(t2, "EditStatut"));
    f2->addRow(QStringLiteral("Grade :"), EditGrade = champ(t2, "EditGrade"));
    f2->addRow(QStringLiteral("Spécialité :"), EditSpecialite = champ(t2, "EditSpecialite"));
    f2->addRow(QStringLiteral("Département :"), EditDepartement = champ(t2, "EditDepartement"));
    f2->addRow(QStringLiteral("Fonction :"), EditFonction = champ(t2, "EditFonction"));
    PageControl1->addTab(t2, QStringLiteral("Informations Professionnelles"));
    auto* t3 = new QWidget(PageControl1);
    auto* f3 = new QFormLayout(t3);
    f3->addRow(QStringLiteral("Téléphone :"), EditTelephone = champ(t3, "EditTelephone"));
    MemoAdresse = new QPlainTextEdit(t3);
    MemoAdresse->setObjectName(QStringLiteral("MemoAdresse"));
    MemoAdresse->setReadOnly(true);
    f3->addRow(QStringLiteral("Adresse :"), MemoAdresse);
    PageControl1->addTab(t3, QStringLiteral("Contact"));

    auto* cadrePhoto = new QGroupBox(QStringLiteral("( Photo )"), this);
    DBImagePhoto = new QLabel(cadrePhoto);
    DBImagePhoto->setObjectName(QStringLiteral("DBImagePhoto"));
    DBImagePhoto->setFixedSize(160, 160);
    (new QVBoxLayout(cadrePhoto))->addWidget(DBImagePhoto);

    BitBtnNouveau = CreerBouton(this, "BitBtnNouveau", QStringLiteral("&Nouveau"));
    BitBtnNouveau->setDefault(true);
    BitBtnModifier = CreerBouton(this, "BitBtnModifier", QStringLiteral("&Modifier"));
    BitBtnSupprimer = CreerBouton(this, "BitBtnSupprimer", QStringLiteral("&Supprimer"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    // The grid's popup menu: each item is enabled, and acts, only while its button is.
    PopupMenu1 = new QMenu(this);
    const struct {
        QString texte;
        QKeySequence touche;
        QPushButton* bouton;
    } items[] = {{QStringLiteral("Nouveau"), QKeySequence(Qt::Key_Insert), BitBtnNouveau},
                 {QStringLiteral("Modifier"), QKeySequence(Qt::Key_F2), BitBtnModifier},
                 {QStringLiteral("Supprimer"), QKeySequence(Qt::Key_Delete), BitBtnSupprimer},
                 {QStringLiteral("Fermer"), QKeySequence(Qt::Key_Escape), BitBtnFermer}};
    for (const auto& it : items) {
        if (it.bouton == BitBtnFermer) PopupMenu1->addSeparator();
        QAction* a = PopupMenu1->addAction(it.texte);
        // Fermer gets no shortcut of its own: QDialog already turns Escape into reject(), which is
        // also what BitBtnFermerClick calls.
        if (it.bouton != BitBtnFermer) {
            a->setShortcut(it.touche);
            // The shortcut works only while the grid or one of its children has the focus, so
            // Delete typed in EditRecherche still erases text. For this context to apply, the
            // action must also belong to the grid, hence addAction.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            DBGrid1->addAction(a);
        }
        QPushButton* b = it.bouton;
        new TItemSuitBouton(a, b);
        connect(a, &QAction::triggered, this, [b] {
            if (b->isEnabled()) b->click();
        });
    }
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche, 1);
    auto* detail = new QHBoxLayout;
    detail->addWidget(PageControl1, 1);
    detail->addWidget(cadrePhoto);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer}) boutons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 1);
    v->addLayout(detail);
    v->addLayout(boutons);
    resize(760, 620);

    // idClicked comes from a user's click, not from setChecked. Clearing a non-empty text emits
    // textChanged, which reloads the list with the new criterion; with an empty box nothing is
    // reloaded.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { EditRecherche->clear(); });
    connect(EditRecherche, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is put back: when "a" is typed
        // before "BC", the text becomes "ABC" and typing goes on at position 1. setText does not
        // emit textEdited, so this handler does not call itself.
        if (t != t.toUpper()) {
            const int pos = EditRecherche->cursorPosition();
            EditRecherche->setText(t.toUpper());
            EditRecherche->setCursorPosition(pos);
        }
    });
    connect(EditRecherche, &QLineEdit::textChanged, this, &TConsultationEnseignantForm::EditRechercheChange);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { AfficherDetail(); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TConsultationEnseignantForm::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TConsultationEnseignantForm::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TConsultationEnseignantForm::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TConsultationEnseignantForm::BitBtnFermerClick);
}

void TConsultationEnseignantForm::Ouvrir(QWidget* owner, bool NouveauPermis, const QImage& Photo)
{
    TConsultationEnseignantForm form(owner);
    form.PhotoDefaut = Photo;
    form.Preparer(NouveauPermis);
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion du personnel"));
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

// Sort, criterion and search text are set before the load because Rafraichirtab reads all three.
// Nouveau follows the caller's flag, while Modifier and Supprimer depend on the GESTION_PERSONNEL
// action; the popup items follow their buttons through TItemSuitBouton.
void TConsultationEnseignantForm::Preparer(bool NouveauPermis)
{
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("nom");
    RadioGroup1Items->button(0)->setChecked(true);
    BitBtnNouveau->setEnabled(NouveauPermis);
    BitBtnModifier->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("GESTION_PERSONNEL")));
    BitBtnSupprimer->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("GESTION_PERSONNEL")));
    ViderSansRecherche(EditRecherche);
    Rafraichirtab();
}

int TConsultationEnseignantForm::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

// The criterion changes first: clearing the text may reload the list at once, and that reload
// reads ItemIndex().
void TConsultationEnseignantForm::SetItemIndex(int index)
{
    CocherCritere(RadioGroup1Items, index);
    EditRecherche->clear();
}

void TConsultationEnseignantForm::Rafraichirtab()
{
    const QString texte = EditRecherche->text().trimmed();
    const bool decroissant = Trisens.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    // Sorting by nom is passed as an empty field name, and so is an unknown field. With Trich
    // "prenom" and Trisens "DESC" the call gets "prenom" and true; with "nom" and "ASC" it gets an
    // empty string and false.
    const QString tri = Trich == QLatin1String("nom") || !GridFields.contains(Trich) ? QString() : Trich;
    const std::unique_ptr<TClientDataSet> lignes = LireFichesPersonnel(texte.toUpper(), ItemIndex() == 1, tri, decroissant);
    // The order matters: the grid is filled from ClientDataSet1, so the new rows must be in it
    // first.
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    RemplirGrille(DBGrid1, ClientDataSet1, GridFields);
    PageControl1->setEnabled(!ClientDataSet1->IsEmpty());
    AfficherDetail();
}

void TConsultationEnseignantForm::DBGrid1TitleClick(const QString& FieldName)
{
    // Only a field of the grid can become the sort field; for another name the list stays as it
    // is. BasculerTri works on Trich and Trisens, which the reload then reads.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName);
    Rafraichirtab();
}

void TConsultationEnseignantForm::AfficherDetail()
{
    const bool ligne = LigneCourante(DBGrid1, ClientDataSet1);
    // Without a current row every field is set to an empty string, so nothing of the previous
    // staff member remains in the pane.
    auto s = [this, ligne](const char* f) { return ligne ? ClientDataSet1->FieldByName(QLatin1String(f)).AsString() : QString(); };
    EditCivilite->setText(s("civilite"));
    EditNom->setText(s("nom"));
    EditPrenom->setText(s("prenom"));
    EditNationalite->setText(s("nationalite"));
    EditCni->setText(s("cni"));
    EditMatriculeProfessionnel->setText(s("matricule_professionnel"));
    EditStatut->setText(s("statut"));
    EditGrade->setText(s("code_grade"));
    EditSpecialite->setText(s("specialite"));
    EditDepartement->setText(s("nom_departement"));
    EditFonction->setText(s("nom_fonction"));
    EditTelephone->setText(s("numero_telephone"));
    MemoAdresse->setPlainText(s("adresse"));
    // The photo of the current row only, read when the row is shown.
    const QImage photo = ligne ? LirePhotoPersonnel(s("matricule")) : QImage();
    AfficherPhoto(DBImagePhoto, photo);
}

// The result of the entry form is not tested: the list is read again after a cancel too. Search
// text and sort are kept in this form, so the reload applies them again.
void TConsultationEnseignantForm::BitBtnNouveauClick()
{
    TEnregPers form(this);
    form.PhotoDefaut = PhotoDefaut;
    form.PreparerAjout(true);
    MenuOuverture::Legende(&form, QStringLiteral(" - Enregistrement du Personnel"));
    CenterForm(&form);
    ShowModal(&form);
    Rafraichirtab();
}

void TConsultationEnseignantForm::BitBtnModifierClick()
{
    if (!LigneCourante(DBGrid1, ClientDataSet1)) {
        MessageDlg(QStringLiteral("Vous devez sélectionner un personnel."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TEnregPers form(this);
    form.PhotoDefaut = PhotoDefaut;
    form.PreparerModification(ClientDataSet1);
    MenuOuverture::Legende(&form, QStringLiteral(" - Modification du Personnel"));
    CenterForm(&form);
    ShowModal(&form);
    Rafraichirtab();
}

// Works in a fixed order: row chosen, refusal checked, confirmation asked, record deleted, list
// reloaded. The refusal comes before the question, so the user is not asked to confirm a deletion
// already known to be refused.
void TConsultationEnseignantForm::BitBtnSupprimerClick()
{
    if (!LigneChoisie(DBGrid1, ClientDataSet1)) return;
    const QString matricule = ClientDataSet1->FieldByName(QStringLiteral("matricule")).AsString();
    if (const QString r = RefusSuppressionPersonnel(matricule); !r.isEmpty()) {
        Refuser(r);
        return;
    }
    // No is the default button, so pressing Enter by reflex does not delete.
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous cette suppression?"), TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes) return;
    // The name is taken now because the reload below replaces the rows of ClientDataSet1 and the
    // final message still needs it. trimmed() removes the space left when nom or prenom is empty.
    const QString nom = (ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ')
                         + ClientDataSet1->FieldByName(QStringLiteral("prenom")).AsString())
                            .trimmed();
    QString compte;
    const bool supprime = SupprimerPersonnel(matricule, nom, &compte);
    // Deleted or not (gone meanwhile, refused), the list shows what the server now holds.
    Rafraichirtab();
    if (!supprime) return;
    MessageDlg(MessagePersonnelSupprime(matricule, nom, compte), TMsgDlgType::mtInformation, mbOK);
}

// The visibility of the Nouveau menu item, read at each opening, decides whether the Nouveau
// button of the list is enabled.
void RegisterConsultationEnseignant()
{
    MenuRegistry::Register(QStringLiteral("FichierEnseignantConsulterMenuItem"), [](const TMenuContext& context) {
        TConsultationEnseignantForm::Ouvrir(context.Owner, context.Visible(QStringLiteral("FichierEnseignantNouveauMenuItem")),
                                            context.Photo);
    });
}
