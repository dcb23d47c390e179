/*
 * Runs a modal dialog in two states: a searchable, sortable list of levels, and an entry panel
 * under it for adding or modifying one. Rafraichirtab reads the rows that answer the search into
 * ClientDataSet1 and draws the grid from it, so grid row r is record r + 1 for the buttons that
 * act on the chosen row. Opening the panel disables the list, and Bouton then tells
 * ChargerNiveauPrecedent and BitBtnValiderClick whether a level is being added or modified.
 * Preparer has to run after construction, since it sets the sort, the rights and the sections the
 * other methods rely on.
 */
#include "UnitManageNiveau.h"

#include "CheminsMenu.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListeVide.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "QuestionFermeture.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Its height showing its list alone, and with its entry panel.
constexpr int kHauteurListe = 415, kHauteurEdition = 615;
// Forces the text of a search field to upper case as it is typed.
void MajusculesALaFrappe(QLineEdit* edit)
{
    // textEdited fires for typing but not for setText, so putting the upper-case text back does
    // not call this again. setText also sends the cursor to the end, hence the saved position: a b
    // typed between A and C gives AbC with the cursor at 2, and ABC keeps it at 2.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        if (t == t.toUpper()) return;
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
}
} // namespace

// In the order of the grid columns: a click on header 0 sorts by code, on header 1 by nom. A
// reordering here must follow the titles given to CreerGrilleListe.
const QStringList TFormManageNiveau::GridFields{QStringLiteral("code"), QStringLiteral("nom")};

TFormManageNiveau::TFormManageNiveau(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormManageNiveau"));
    EditRechercheCode = new QLineEdit(this);
    EditRechercheCode->setObjectName(QStringLiteral("EditRechercheCode"));
    EditRechercheCode->setMaxLength(40);
    EditRechercheLibelle = new QLineEdit(this);
    EditRechercheLibelle->setObjectName(QStringLiteral("EditRechercheLibelle"));
    EditRechercheLibelle->setMaxLength(40);
    MajusculesALaFrappe(EditRechercheCode);
    MajusculesALaFrappe(EditRechercheLibelle);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Code"), QStringLiteral("Nom")});
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 320);
    BitBtnNouveau = new QPushButton(QStringLiteral("&Nouveau"), this);
    BitBtnModifier = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtnSupprimer = new QPushButton(QStringLiteral("&Supprimer"), this);
    BitBtnFermerHaut = new QPushButton(QStringLiteral("&Fermer"), this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    EditCode = new QLineEdit(Panel1);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    EditNom = new QLineEdit(Panel1);
    EditNom->setObjectName(QStringLiteral("EditNom"));
    LimiterAuxColonnes({{EditCode, "niveau.code"}, {EditNom, "niveau.nom"}});
    ComboBoxSection = new QComboBox(Panel1);
    EditNiveauPrecedent = new QLineEdit(Panel1);
    EditNiveauPrecedent->setReadOnly(true);
    EditNiveauPrecedent->setEnabled(false);
    CreerBoutonsPanneau(Panel1, BitBtnValider, BitBtnAnnuler, BitBtnFermerBas);

    ClientDataSet1 = new TClientDataSet(this);

    auto* recherche = new QHBoxLayout;
    recherche->addWidget(new QLabel(QStringLiteral("Code"), this));
    recherche->addWidget(EditRechercheCode);
    recherche->addWidget(new QLabel(QStringLiteral("Libellé"), this));
    recherche->addWidget(EditRechercheLibelle, 1);
    QHBoxLayout* boutons = RangeeBoutons({BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}, BitBtnFermerHaut);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code :"), EditCode);
    f->addRow(QStringLiteral("Libellé :"), EditNom);
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau précédent :"), EditNiveauPrecedent);
    DisposerPanneau(Panel1, f, {BitBtnValider, BitBtnAnnuler, BitBtnFermerBas});
    auto* v = new QVBoxLayout(this);
    v->addLayout(recherche);
    v->addWidget(DBGrid1, 1);
    v->addLayout(boutons);
    v->addWidget(Panel1);
    Panel1->hide();
    resize(520, kHauteurListe);
    // Its entry panel shown, it is taller (more with a large font of the desktop): it opens where it
    // stays whole then too.
    PrevoirTaille(this, QSize(520, HauteurAvecPanneau(this, Panel1, kHauteurEdition)));

    // textChanged also fires when code clears a field, unlike textEdited, so chargement_ is raised
    // around such clears to keep them from reading the list once per field.
    connect(EditRechercheCode, &QLineEdit::textChanged, this, [this] { if (!chargement_) EditRechercheCodeChange(); });
    connect(EditRechercheLibelle, &QLineEdit::textChanged, this, [this] { if (!chargement_) EditRechercheCodeChange(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    // activated comes from a choice by the user, not from setCurrentIndex, so BitBtnModifierClick,
    // which sets the section itself, has to call ChargerNiveauPrecedent afterwards.
    connect(ComboBoxSection, &QComboBox::activated, this, [this] { ComboBoxSectionChange(); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnSupprimerClick);
    connect(BitBtnFermerHaut, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnFermerHautClick);
    connect(BitBtnValider, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnValiderClick);
    connect(BitBtnAnnuler, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnAnnulerClick);
    connect(BitBtnFermerBas, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnFermerBasClick);
}

TFormManageNiveau::~TFormManageNiveau()
{
    // The objects behind the section entries are freed while the combo box still exists: Qt
    // deletes the child widgets only after this body has run.
    TCSection::FreeCombobox(ComboBoxSection);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormManageNiveau::Preparer()
{
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("nom");
    chargement_ = true;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    chargement_ = false;
    Rafraichirtab();
    EditCode->clear();
    EditNom->clear();
    // Kept in a member because ActiverListe needs it each time the list is enabled again.
    droitEcriture_ = Session().CanWrite(QStringLiteral("GESTION_NIVEAUX"));
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(droitEcriture_);
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    ComboBoxSection->setCurrentIndex(-1);
    if (!Garde) Garde = new TGardeSaisie(this, {EditCode, EditNom});
    Garde->Enregistre();
}

void TFormManageNiveau::Ouvrir(QWidget* owner)
{
    TFormManageNiveau form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion des niveaux"));
    ShowModal(&form);
}

void TFormManageNiveau::Rafraichirtab()
{
    TFiltreNiveaux filtre;
    filtre.Code = EditRechercheCode->text().trimmed();
    filtre.Nom = EditRechercheLibelle->text().trimmed();
    filtre.Tri = Trich;
    filtre.Sens = Trisens;
    // Empty, the list says which button makes a level, or that nothing answers the search.
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::ParBouton(QStringLiteral("Aucun niveau : créez-en"), BitBtnNouveau),
                                                      QStringList{filtre.Code, filtre.Nom}.join(QLatin1Char(' '))));
    // The rows are handed over to ClientDataSet1, which outlives this call, because
    // BitBtnModifierClick and BitBtnSupprimerClick read the chosen level from it later.
    const std::unique_ptr<TClientDataSet> lignes = LireNiveaux(filtre);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    AfficherLignesGrille(DBGrid1, ClientDataSet1, GridFields);
}

void TFormManageNiveau::DBGrid1TitleClick(const QString& FieldName)
{
    // Trich goes into the filter of the query, so a name that is not a grid column is ignored.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

bool TFormManageNiveau::SelectionnerCode(const QString& code)
{
    // Compares the whole code, case included, with column 0 and stops at the first match. A level
    // the current search hides is not found, so a caller that must show one clears the search
    // first.
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->text() == code) {
            DBGrid1->selectRow(r);
            DBGrid1->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

bool TFormManageNiveau::PanneauVisible() const
{
    // isHidden gives the panel's own state; isVisible would also be false while the form itself is
    // not on screen.
    return !Panel1->isHidden();
}

void TFormManageNiveau::AfficherPanneau(bool visible)
{
    MontrerPanneau(this, Panel1, visible, visible ? kHauteurEdition : kHauteurListe);
}

void TFormManageNiveau::ActiverListe(bool actif)
{
    // The writing buttons need the right as well as an active list, so closing the panel never
    // hands them to a user who may only read.
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(actif && droitEcriture_);
    BitBtnFermerHaut->setEnabled(actif);
    EditRechercheCode->setEnabled(actif);
    EditRechercheLibelle->setEnabled(actif);
    DBGrid1->setEnabled(actif);
}

int TFormManageNiveau::SectionChoisie() const
{
    auto* s = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    return s ? s->GetId() : 0;
}

void TFormManageNiveau::ChargerNiveauPrecedent()
{
    // Shows the level that comes before the one in the panel and, when adding, works out the order
    // of the new one. Bouton, Code and the chosen section must be set before the call.
    const int section = SectionChoisie();
    if (section <= 0) {
        EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
        ordreCourant = 0;
        return;
    }
    if (Bouton == 0) {
        QString nom;
        int ordre = 0;
        // Adding, the new level goes after the last of the section: if that one has order 3, its
        // name is shown and ordreCourant becomes 4. A section without levels starts at 1.
        if (DernierNiveauDeSection(section, nom, ordre)) {
            EditNiveauPrecedent->setText(nom);
            ordreCourant = ordre + 1;
        } else {
            EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
            ordreCourant = 1;
        }
        return;
    }
    // Modifying, ordreCourant is not touched. Order 1 has nothing before it; for order 3 the name
    // of rank 2 in the chosen section is looked up, and a null answer is shown as "Non renseigné".
    const int ordre = OrdreNiveau(Code);
    if (ordre == 1) {
        EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
        return;
    }
    const QVariant precedent = NomNiveauDeRang(section, ordre - 1);
    EditNiveauPrecedent->setText(precedent.isNull() ? QStringLiteral("Non renseigné") : precedent.toString());
}

void TFormManageNiveau::BitBtnNouveauClick()
{
    // A level belongs to a section: without one, say where sections are made.
    if (ComboBoxSection->count() == 0) {
        PlayFailureSound();
        MessageDlg(MessageAucuneSection(), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The search is emptied so that the new level, once saved, is in the list where
    // BitBtnValiderClick selects it; the search fields stay disabled while the panel is open.
    chargement_ = true;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    chargement_ = false;
    Rafraichirtab();
    EditCode->clear();
    EditNom->clear();
    EditCode->setReadOnly(false);
    ActiverListe(false);
    AfficherPanneau(true);
    EditCode->setFocus();
    // Set before ChargerNiveauPrecedent, which branches on Bouton. Code and name are emptied so
    // that "Annuler" gives blank fields. The section last chosen stays selected, so its last level
    // is shown at once.
    Bouton = 0;
    Code.clear();
    name.clear();
    ChargerNiveauPrecedent();
    CenterForm(this);
}

void TFormManageNiveau::BitBtnModifierClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Aucune ligne sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    name = ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString();
    Code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    // A label missing from the combo box gives -1, leaving no section chosen.
    ComboBoxSection->setCurrentIndex(
        ComboBoxSection->findText(ClientDataSet1->FieldByName(QStringLiteral("libelle_section")).AsString(), Qt::MatchExactly));
    EditNom->setText(name);
    EditCode->setText(Code);
    // The code identifies the level for OrdreNiveau and ModifierNiveau, so it cannot be retyped
    // here.
    EditCode->setReadOnly(true);
    ActiverListe(false);
    AfficherPanneau(true);
    EditNom->setFocus();
    Bouton = 1;
    ChargerNiveauPrecedent();
    if (Garde) Garde->Enregistre();
    CenterForm(this);
}

void TFormManageNiveau::BitBtnValiderClick()
{
    const TSaisieNiveau s{EditCode->text(), EditNom->text(), SectionChoisie()};
    if (const QString r = RefusNiveau(s, Bouton == 0, Code); !r.isEmpty()) {
        PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtError, mbOK);
        return;
    }
    if (Bouton == 0) {
        // The order shown may be out of date when another workstation added a level meanwhile.
        ordreCourant = OrdreSuivantDansSection(s.IdSection);
        if (!AjouterNiveau(s, ordreCourant)) {
            // Refused for a change of the section made meanwhile: the panel shows the section as it is now.
            ChargerNiveauPrecedent();
            return;
        }
        // The level saved, the form leaves the entry of a new one: what is typed next goes to no new
        // level unseen. The list shows the level saved; "Nouveau" starts the next.
        const QString texte = MessageNiveauEnregistre(s.Code, s.Nom, ComboBoxSection->currentText(), ordreCourant);
        // Clears and hides the panel and reads the list again, so the new row exists before
        // SelectionnerCode looks for it.
        BitBtnFermerBasClick();
        SelectionnerCode(s.Code);
        MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (!ModifierNiveau(Code, s)) return;
    const QString section = ComboBoxSection->currentText();
    // Unlike BitBtnNouveauClick, BitBtnModifierClick keeps the search, so it is emptied here: a
    // level found by its name and then renamed might no longer answer it.
    chargement_ = true;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    chargement_ = false;
    EditCode->clear();
    EditNom->clear();
    if (Garde) Garde->Enregistre();
    AfficherPanneau(false);
    ActiverListe(true);
    Rafraichirtab();
    // The list shows the level saved, chosen, as after an addition: the next "Modifier" opens it.
    SelectionnerCode(Code);
    CenterForm(this);
    MessageDlg(MessageNiveauEnregistre(Code, s.Nom, section, 0), TMsgDlgType::mtInformation, mbOK);
}

void TFormManageNiveau::BitBtnAnnulerClick()
{
    // Puts back the values the panel opened with: blank when adding, the stored code and name when
    // modifying. The panel stays open; BitBtnFermerBasClick is what closes it.
    EditCode->setText(Code);
    EditNom->setText(name);
}

void TFormManageNiveau::BitBtnFermerBasClick()
{
    // Also run by BitBtnValiderClick after an addition. The fields are emptied before Garde
    // records them, so the hidden panel holds nothing to ask about.
    EditCode->clear();
    EditNom->clear();
    EditNiveauPrecedent->clear();
    if (Garde) Garde->Enregistre();
    AfficherPanneau(false);
    ActiverListe(true);
    CenterForm(this);
    Rafraichirtab();
}

void TFormManageNiveau::BitBtnSupprimerClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        ShowMessage(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    const QString code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    bool son = false;
    // The check sets son, which picks how the refusal is shown: a warning with the failure sound,
    // or a plain message.
    if (const QString r = RefusSuppressionNiveau(code, &son); !r.isEmpty()) {
        if (son) {
            PlayFailureSound();
            MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        } else {
            ShowMessage(r);
        }
        TQDataModule->CloseAllDataSet();
        return;
    }
    TQDataModule->CloseAllDataSet();
    // The question names the level the row holds, so that a slip of the selection is seen.
    const QString nom = ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString();
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous la suppression du niveau « %1 » (%2) ?").arg(code, nom),
                         TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    // Built before the deletion, because Rafraichirtab replaces the rows of ClientDataSet1 it is
    // read from.
    const QString message = QStringLiteral("Le niveau « %1 » (%2) de la section « %3 » a été supprimé.")
                                .arg(code, nom, ClientDataSet1->FieldByName(QStringLiteral("libelle_section")).AsString());
    if (!SupprimerNiveau(code)) return;
    Rafraichirtab();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}
