/*
 * Lists the classes in a searchable, sortable grid and adds, changes or deletes them, the entry
 * being made in a panel that opens in the same dialog. Rows go from LireClasses into
 * ClientDataSet1 and then into DBGrid1 in the same order, so the chosen grid row r is record r +
 * 1. Bouton says what the open panel is for, 0 an addition and 1 a change, while Code and name
 * keep the stored values of the class being changed. The list is disabled as long as the panel is
 * open. Preparer must run before the form is shown, as Ouvrir does.
 */
#include "UnitManageClasse.h"

#include "CheminsMenu.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListesReference.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "QuestionFermeture.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitCreateNewNiveau.h"
#include "UnitManageNiveau.h"
#include "UniteCClasse.h"
#include "UniteCLangue.h"
#include "UniteCNiveau.h"
#include "UniteCSerie.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The height its entry panel adds.
constexpr int kHauteurPanneau = 193;
} // namespace

// Points to the form built last and goes back to null when that form is destroyed.
TFormManageClasse* FormManageClasse = nullptr;

// One field per grid column, in column order: a click on header 1 sorts by « lib ». The same list
// fills the cells, so it must follow the titles given to CreerGrilleListe.
const QStringList TFormManageClasse::GridFields{QStringLiteral("code"), QStringLiteral("lib"), QStringLiteral("niv")};

TFormManageClasse::TFormManageClasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormManageClasse"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")}, -1, nullptr);
    auto* recherche = new QGroupBox(QStringLiteral("Recherche"), this);
    Edit1 = new QLineEdit(recherche);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ComboBoxNiveauRecherche = new QComboBox(recherche);
    auto* re = new QHBoxLayout(recherche);
    re->addWidget(Edit1);
    re->addWidget(ComboBoxNiveauRecherche);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")});
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 250);
    DBGrid1->setColumnWidth(2, 120);
    BitBtn3 = new QPushButton(QStringLiteral("&Nouvelle"), this);
    BitBtn4 = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtn5 = new QPushButton(QStringLiteral("&Supprimer"), this);
    BitBtn6 = new QPushButton(QStringLiteral("&Fermer"), this);

    Panel1 = new QWidget(this);
    EditCode = new QLineEdit(Panel1);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    connect(EditCode, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText does not emit textEdited, so the rewriting below does not call this handler
        // again. It does move the cursor to the end, hence the saved position: without it, a
        // letter typed in the middle of a code would throw the next one to the end.
        if (t == t.toUpper()) return;
        const int pos = EditCode->cursorPosition();
        EditCode->setText(t.toUpper());
        EditCode->setCursorPosition(pos);
    });
    EditLibelle = new QLineEdit(Panel1);
    EditLibelle->setObjectName(QStringLiteral("EditLibelle"));
    LimiterAuxColonnes({{EditCode, "classe.code"}, {EditLibelle, "classe.lib"}});
    ComboBoxNiveau = new QComboBox(Panel1);
    BitBtn7 = new QPushButton(QStringLiteral("+"), Panel1);
    BitBtn7->setToolTip(QStringLiteral("Enregistrer un niveau d'étude"));
    BitBtn7->setFixedWidth(32);
    LabelExamen = new QLabel(Panel1);
    ComboBoxSerie = new QComboBox(Panel1);
    ComboBoxLangue = new QComboBox(Panel1);
    CreerBoutonsPanneau(Panel1, BitBtn1, BitBtn2, BitBtn8);

    ClientDataSet1 = new TClientDataSet(this);

    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche, 1);
    QHBoxLayout* boutons = RangeeBoutons({BitBtn3, BitBtn4, BitBtn5}, BitBtn6);
    auto* niveau = new QHBoxLayout;
    niveau->addWidget(ComboBoxNiveau, 1);
    niveau->addWidget(BitBtn7);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code :"), EditCode);
    f->addRow(QStringLiteral("Libellé :"), EditLibelle);
    f->addRow(QStringLiteral("Niveau :"), niveau);
    f->addRow(QStringLiteral("Examen :"), LabelExamen);
    f->addRow(QStringLiteral("Série :"), ComboBoxSerie);
    f->addRow(QStringLiteral("Langue :"), ComboBoxLangue);
    DisposerPanneau(Panel1, f, {BitBtn1, BitBtn2, BitBtn8});
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 1);
    v->addLayout(boutons);
    v->addWidget(Panel1);
    Panel1->hide();
    resize(525, 420);
    // Its entry panel shown, it is taller (more with a large font of the desktop): it opens where it
    // stays whole then too.
    PrevoirTaille(this, QSize(525, HauteurAvecPanneau(this, Panel1, std::max(420, minimumSizeHint().height()) + kHauteurPanneau)));

    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    // chargement_ mutes the two search fields while code fills or clears them, so that the list is
    // read once, when everything is set, and not at each change.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { if (!chargement_) Rafraichirtab(); });
    connect(ComboBoxNiveauRecherche, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) Rafraichirtab(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    // activated answers the user only. Code that sets the level and needs the exam and the series
    // to follow has to call ComboBoxNiveauChange itself.
    connect(ComboBoxNiveau, &QComboBox::activated, this, [this] { ComboBoxNiveauChange(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFormManageClasse::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormManageClasse::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormManageClasse::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormManageClasse::BitBtn6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormManageClasse::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormManageClasse::BitBtn2Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormManageClasse::BitBtn8Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormManageClasse::BitBtn7Click);
    FormManageClasse = this;
}

TFormManageClasse::~TFormManageClasse()
{
    if (FormManageClasse == this) FormManageClasse = nullptr;
    // The items of these lists carry objects. They are released here, while the combo boxes still
    // exist: Qt destroys the child widgets after this body has run.
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveauRecherche);
    TCSerie::FreeComboboxSerie(ComboBoxSerie);
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormManageClasse::Preparer()
{
    const QString annee = Session().Annee;
    // Filling ComboBoxNiveauRecherche changes its index, which would read the classes before the
    // sort and the criterion are set.
    chargement_ = true;
    // The series offered are those of the exam of the chosen level.
    ListeVide::Attendre(ComboBoxSerie, ComboBoxNiveau);
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveauRecherche, annee, -1, false);
    ComboBoxNiveauRecherche->setCurrentIndex(-1);
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, annee, -1, false);
    ComboBoxNiveau->setCurrentIndex(-1);
    // With no level chosen, this clears the exam label and frees the series list.
    ComboBoxNiveauChange();
    TCLangue::LoadComboboxLangue(ComboBoxLangue, annee);
    ComboBoxLangue->setCurrentIndex(-1);
    AfficherPanneau(false);
    Trisens = QStringLiteral("ASC");
    Trich.clear();
    chargement_ = false;
    // Opens on the label criterion and does the first reading of the list, so Trich and Trisens
    // must be set before it.
    SetItemIndex(1);
    ComboBoxNiveauRecherche->setCurrentIndex(ComboBoxNiveauRecherche->count() > 0 ? 0 : -1);
    // The right is kept in a field because ActiverListe needs it whenever the panel closes;
    // without it the three writing buttons would come back for a user who may only read.
    droitEcriture_ = Session().CanWrite(QStringLiteral("GESTION_CLASSES"));
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(droitEcriture_);
    // The guard is created on the first call only, so that a repeated Preparer does not add a
    // second one to the form.
    if (!Garde) Garde = new TGardeSaisie(this, {EditCode, EditLibelle});
    Garde->Enregistre();
}

void TFormManageClasse::Ouvrir(QWidget* owner)
{
    // The form lives on the stack: ShowModal returns once it is closed, and the destructor then
    // releases the lists.
    TFormManageClasse form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion des classes"));
    ShowModal(&form);
}

int TFormManageClasse::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TFormManageClasse::SetItemIndex(int index)
{
    CocherCritere(RadioGroup1Items, index);
    RadioGroup1Click();
}

void TFormManageClasse::RadioGroup1Click()
{
    // Criterion 2 searches by a level picked in the list, 0 and 1 by the text typed. Only the
    // field in use is shown, and it starts afresh, on the first level or empty.
    const bool parNiveau = ItemIndex() == 2;
    Edit1->setVisible(!parNiveau);
    ComboBoxNiveauRecherche->setVisible(parNiveau);
    // Without this the change below would read the list through its signal, and the last line
    // would read it a second time.
    chargement_ = true;
    if (parNiveau) ComboBoxNiveauRecherche->setCurrentIndex(ComboBoxNiveauRecherche->count() > 0 ? 0 : -1);
    else Edit1->clear();
    chargement_ = false;
    Rafraichirtab();
}

void TFormManageClasse::Rafraichirtab()
{
    TFiltreClasses filtre;
    // checkedId is -1 when no button is checked; that case falls to the label search, as index 1
    // does.
    filtre.Critere = ItemIndex() == 0   ? TFiltreClasses::Code
                     : ItemIndex() == 2 ? TFiltreClasses::Niveau
                                        : TFiltreClasses::Libelle;
    filtre.Texte = Edit1->text();
    if (ItemIndex() == 2) {
        auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveauRecherche, ComboBoxNiveauRecherche->currentIndex());
        filtre.CodeNiveau = niveau ? niveau->GetCode() : QString();
    }
    filtre.Tri = Trich;
    filtre.Sens = Trisens;
    // Empty, the list says which button makes a class, or that nothing answers the search.
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::ParBouton(QStringLiteral("Aucune classe : créez-en"), BitBtn3),
                                                      ItemIndex() == 2 ? QString() : filtre.Texte));
    const std::unique_ptr<TClientDataSet> lignes = LireClasses(filtre);
    // lignes ends with this call, while the buttons read the records later by their number, so the
    // rows go into the form's own dataset.
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    AfficherLignesGrille(DBGrid1, ClientDataSet1, GridFields);
}

void TFormManageClasse::DBGrid1TitleClick(const QString& FieldName)
{
    // value gives an empty string for a section beyond the fields, and such a click stops here.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

int TFormManageClasse::IndexDuTexte(const QComboBox* liste, const QString& texte)
{
    return liste->findText(texte, Qt::MatchExactly);
}

void TFormManageClasse::ComboBoxNiveauChange()
{
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    // The series depend on the level: with none chosen, the list and the objects its items carry
    // are released.
    if (!niveau) {
        TCSerie::FreeComboboxSerie(ComboBoxSerie);
        LabelExamen->clear();
        return;
    }
    LabelExamen->setText(niveau->GetExamen() ? niveau->GetExamen()->GetNom() : QStringLiteral("(Aucun)"));
    LoadSerie();
}

void TFormManageClasse::LoadSerie()
{
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    // A level with an exam loads the series by its code. A level without one, or no level, goes
    // through the other overload, which receives no level at all.
    if (niveau && niveau->GetExamen()) TCSerie::LoadComboboxSerie(ComboBoxSerie, Session().Annee, niveau->GetCode());
    else TCSerie::LoadComboboxSerie(ComboBoxSerie, Session().Annee, false);
    // Loading drops any earlier choice. A caller that wants a given series must therefore set the
    // level first, let this run, and choose the series last.
    ComboBoxSerie->setCurrentIndex(-1);
}

bool TFormManageClasse::PanneauVisible() const
{
    // isHidden gives the panel's own state. isVisible would also be false as long as the dialog is
    // not shown, and Preparer already calls AfficherPanneau before that.
    return !Panel1->isHidden();
}

bool TFormManageClasse::SelectionnerCode(const QString& code)
{
    // The comparison is exact, case and spaces included, so the code must be given as the grid
    // shows it.
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->text() == code) {
            DBGrid1->selectRow(r);
            // LigneChoisie reads the current cell and not the selection, so both are set.
            DBGrid1->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

void TFormManageClasse::AfficherPanneau(bool visible)
{
    // Asking for the state already in place does nothing. A second opening would otherwise record
    // the enlarged height as the height without the panel.
    if (visible == PanneauVisible()) return;
    if (visible) hauteurSansPanneau_ = height();
    // A form 420 high asks for 420 + 193 = 613 when the panel opens, and for 420 again when it
    // closes.
    MontrerPanneau(this, Panel1, visible, visible ? hauteurSansPanneau_ + kHauteurPanneau : hauteurSansPanneau_);
}

void TFormManageClasse::ActiverListe(bool actif)
{
    // With the list disabled during an entry, the current row stays that of the class being
    // changed, which BitBtn2Click relies on. The writing buttons come back only for a user who
    // holds the right.
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(actif && droitEcriture_);
    BitBtn6->setEnabled(actif);
    DBGrid1->setEnabled(actif);
    Edit1->setEnabled(actif);
    ComboBoxNiveauRecherche->setEnabled(actif);
    RadioGroup1->setEnabled(actif);
}

TSaisieClasse TFormManageClasse::Saisie() const
{
    // A list without a choice leaves its members at the defaults of TSaisieClasse, and the texts
    // are taken as typed, without trimming; judging them is left to RefusClasse.
    TSaisieClasse s;
    s.Code = EditCode->text();
    s.Libelle = EditLibelle->text();
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex())) s.CodeNiveau = n->GetCode();
    if (auto* l = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) {
        s.IdLangue = l->GetId();
        s.NomLangue = ComboBoxLangue->currentText();
    }
    if (auto* se = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex())) {
        s.NumSerie = se->GetNum();
        s.NomSerie = ComboBoxSerie->currentText();
    }
    return s;
}

void TFormManageClasse::BitBtn3Click()
{
    // A class belongs to a level: without one, say where levels are made (the panel's "+" makes one too).
    if (ComboBoxNiveau->count() == 0) {
        // The message does not stop the entry: the panel opens all the same, since its « + » can
        // make the level that is lacking.
        MessageDlg(QStringLiteral("Aucun niveau n'est enregistré : une classe appartient à un niveau.\r\nCréez d'abord les "
                                  "niveaux dans ")
                       + CheminMenuNiveaux + QStringLiteral(", ou avec le bouton « + » de la fiche de la classe."),
                   TMsgDlgType::mtInformation, mbOK);
    }
    ComboBoxLangue->setCurrentIndex(-1);
    EditCode->clear();
    // BitBtn4Click makes the code read-only, so it has to be opened again for a new class.
    EditCode->setReadOnly(false);
    EditLibelle->clear();
    ActiverListe(false);
    AfficherPanneau(true);
    ComboBoxNiveau->setCurrentIndex(-1);
    EditCode->setFocus();
    Bouton = 0;
    // Values left by an earlier change would reach RefusClasse as those of the class being
    // changed.
    Code.clear();
    name.clear();
    CenterForm(this);
}

void TFormManageClasse::BitBtn4Click()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // Grid rows count from 0 and records from 1: the third line is row 2 and record 3.
    ClientDataSet1->SetRecNo(row + 1);
    name = ClientDataSet1->FieldByName(QStringLiteral("lib")).AsString();
    Code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    // The object is held only for this call; its texts serve to find the matching entries of the
    // combo boxes.
    std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(Code, Session().Annee));
    EditCode->setText(Code);
    EditCode->setReadOnly(true);
    EditLibelle->setText(name);
    if (classe) {
        ComboBoxLangue->setCurrentIndex(classe->GetLangue() ? IndexDuTexte(ComboBoxLangue, classe->GetLangue()->GetLibelle()) : -1);
        ComboBoxNiveau->setCurrentIndex(classe->GetCNiveau() ? IndexDuTexte(ComboBoxNiveau, classe->GetCNiveau()->GetNom()) : -1);
        // Reloads the series for the level just set. It must come before the series is chosen,
        // since LoadSerie ends with nothing selected.
        ComboBoxNiveauChange();
        ComboBoxSerie->setCurrentIndex(classe->GetSerie() ? IndexDuTexte(ComboBoxSerie, classe->GetSerie()->GetNom()) : -1);
    }
    ActiverListe(false);
    AfficherPanneau(true);
    EditLibelle->setFocus();
    Bouton = 1;
    // The values just loaded become the guard's reference, so that closing without typing anything
    // does not count as unsaved input.
    if (Garde) Garde->Enregistre();
    CenterForm(this);
}

void TFormManageClasse::BitBtn1Click()
{
    // Read once and before anything is cleared: the message and MontrerClasse still need these
    // values after BitBtn8Click has emptied the fields.
    const TSaisieClasse s = Saisie();
    // RefusClasse receives the address of son and can turn it off for a refusal shown without the
    // failure sound.
    bool son = true;
    if (const QString r = RefusClasse(s, Bouton == 0, Code, &son); !r.isEmpty()) {
        if (son) PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtError, mbOK);
        TQDataModule->CloseAllDataSet();
        return;
    }
    const QString niveau = ComboBoxNiveau->currentText();
    // The box names the level, language and series as the lists show them.
    const auto message = [&](bool ajout) {
        return MessageClasseEnregistree(s, ajout, ComboBoxNiveau->currentText(), ComboBoxLangue->currentText(),
                                        ComboBoxSerie->currentIndex() < 0 ? QString() : ComboBoxSerie->currentText());
    };
    if (Bouton == 0) {
        // A failed write returns with the panel still open and the entry intact.
        if (!AjouterClasse(s)) return;
        // The class saved, the form leaves the entry of a new one: what is typed next goes to no new
        // class unseen. The list shows the class saved; "Nouvelle" starts the next.
        const QString texte = message(true);
        // Closes the panel and reads the list again; only then can MontrerClasse find the new row
        // in the grid.
        BitBtn8Click();
        // s.Code is as typed and SelectionnerCode compares exactly, so the outer spaces go first:
        // « 6A » followed by a space is looked for as « 6A ».
        MontrerClasse(s.Code.trimmed(), niveau);
        MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (!ModifierClasse(s)) return;
    const QString texte = message(false);
    BitBtn8Click();
    // The list shows the class saved, chosen, as after an addition: the next "Modifier" opens it.
    MontrerClasse(s.Code, niveau);
    MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
}

void TFormManageClasse::MontrerClasse(const QString& code, const QString& niveau)
{
    // When the search in place still shows the class, it is left as the user set it.
    if (SelectionnerCode(code)) return;
    // The search hides it (another start of code or label, another level): the list shows every
    // class, or those of its level.
    chargement_ = true;
    // A class moved to another level while the list shows the former one is found again by
    // switching the search to its new level.
    if (ItemIndex() == 2) ComboBoxNiveauRecherche->setCurrentIndex(IndexDuTexte(ComboBoxNiveauRecherche, niveau));
    else Edit1->clear();
    // The change above was made with the signals muted, so this is followed by a single reading
    // and a second attempt to select the row.
    chargement_ = false;
    Rafraichirtab();
    SelectionnerCode(code);
}

void TFormManageClasse::BitBtn2Click()
{
    // Puts the entry back without closing the panel: empty texts for a new class, the stored
    // values for one being changed.
    if (Bouton == 0) {
        EditCode->clear();
        EditLibelle->clear();
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
        ComboBoxNiveauChange();
        EditCode->setFocus();
        return;
    }
    EditCode->setText(Code);
    EditLibelle->setText(name);
    // The level and the series come from the record already in memory, with no new read of the
    // class.
    const int row = LigneChoisie(DBGrid1);
    if (row >= 0) {
        ClientDataSet1->SetRecNo(row + 1);
        ComboBoxNiveau->setCurrentIndex(IndexDuTexte(ComboBoxNiveau, ClientDataSet1->FieldByName(QStringLiteral("nom_niveau")).AsString()));
        ComboBoxNiveauChange();
        const TField serie = ClientDataSet1->FieldByName(QStringLiteral("numero_serie"));
        // Whether the class has a series is decided on its number: a null numero_serie leaves the
        // list without a choice, and the name is not looked up.
        ComboBoxSerie->setCurrentIndex(
            serie.IsNull() ? -1 : IndexDuTexte(ComboBoxSerie, ClientDataSet1->FieldByName(QStringLiteral("nom_serie")).AsString()));
    }
    EditLibelle->setFocus();
}

void TFormManageClasse::BitBtn8Click()
{
    // Leaves the panel, on a cancel as well as after a save. The fields are emptied before the
    // guard is told, so that abandoned text does not count as unsaved input.
    EditCode->clear();
    EditLibelle->clear();
    if (Garde) Garde->Enregistre();
    AfficherPanneau(false);
    ActiverListe(true);
    Rafraichirtab();
    CenterForm(this);
}

void TFormManageClasse::BitBtn7Click()
{
    // The dialog receives this form and adds the level it stores to both level lists directly,
    // which spares reloading them.
    TFormCreateNewNiveau dialogue(this);
    dialogue.Preparer();
    // Known only once Preparer has loaded the sections. A level needs a section, so without one
    // the dialog is not shown.
    if (dialogue.ComboBoxSection->count() == 0) {
        PlayFailureSound();
        MessageDlg(MessageAucuneSection(), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    MenuOuverture::Legende(&dialogue, QStringLiteral(" - Enregistrer un niveau d'étude"));
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() - 1);
    ComboBoxNiveauChange();
    ShowModal(&dialogue);
}

void TFormManageClasse::BitBtn5Click()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide."),
                   TMsgDlgType::mtWarning, mbOK);
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    // Code and label are taken out of the record before Rafraichirtab replaces the rows, because
    // the last message still names the class.
    const QString code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    // The refusal comes before the question, so that nobody confirms a deletion that will then be
    // turned down.
    if (const QString r = RefusSuppressionClasse(code); !r.isEmpty()) {
        PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        TQDataModule->CloseAllDataSet();
        return;
    }
    TQDataModule->CloseAllDataSet();
    // The question names the class the row holds, so that a slip of the selection is seen.
    const QString libelle = ClientDataSet1->FieldByName(QStringLiteral("lib")).AsString();
    // « Non » is the default button, and an answer other than mrYes deletes nothing.
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous la suppression de la classe « %1 » (%2) ?").arg(code, libelle),
                         TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    int matieres = 0;
    // Fills matieres for the closing message; when it returns false, neither the refresh nor the
    // message follows.
    if (!SupprimerClasse(code, &matieres)) return;
    Rafraichirtab();
    MessageDlg(QStringLiteral("La classe « %1 » (%2) a été supprimée, avec %3 matière(s) de son bulletin et leur paramétrage des devoirs.")
                   .arg(code, libelle, QString::number(matieres)),
               TMsgDlgType::mtInformation, mbOK);
}
