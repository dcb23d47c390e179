/*
 * Runs the modal dialog that lists the functions and edits one in a panel under the list. A
 * search, a change of criterion or a click on a header ends in Rafraichirtab, which replaces the
 * rows of ClientDataSet1 and refills the grid from them; the modify and delete buttons then work
 * on the record matching the grid's current row. Bouton tells the save whether it adds or
 * modifies, and ModeEdition freezes the list while the panel is open, so that this row cannot
 * change under the edit. The list is read again after a save.
 */
#include "FonctionPersonnel.h"

#include "ControleSaisie.h"
#include "DonneesFonctions.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "ListesReference.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "StaffListes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Its height showing its list alone, and with its entry panel.
constexpr int kHauteurListe = 346, kHauteurEdition = 553;
} // namespace

// In the order of the grid's columns: a clicked header section is turned into a field name by its
// index here, and RemplirGrille fills the columns in the same order. Inserting a column means
// changing the titles given to DBGrid1 too.
const QStringList TFormFonctionPersonnel::GridFields{QStringLiteral("code"), QStringLiteral("nom"), QStringLiteral("description")};

TFormFonctionPersonnel::TFormFonctionPersonnel(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormFonctionPersonnel"));
    // The order counts: ItemIndex() == 0, the first criterion, is what Rafraichirtab takes as a
    // search by code.
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère"),
                                     {QStringLiteral("Code"), QStringLiteral("Intitulé")}, 1);
    GroupBox1 = CreerBoiteRecherche(this, EditRecherche, "EditRecherche");
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    EditRecherche->setMaxLength(40);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Description")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    BitBtnNouveau = CreerBouton(this, "BitBtnNouveau", QStringLiteral("&Nouveau"));
    BitBtnNouveau->setDefault(true);
    BitBtnModifier = CreerBouton(this, "BitBtnModifier", QStringLiteral("&Modifier"));
    BitBtnSupprimer = CreerBouton(this, "BitBtnSupprimer", QStringLiteral("&Supprimer"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    PanelEdition = new QWidget(this);
    PanelEdition->setObjectName(QStringLiteral("PanelEdition"));
    EditCode = new QLineEdit(PanelEdition);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    EditNom = new QLineEdit(PanelEdition);
    EditNom->setObjectName(QStringLiteral("EditNom"));
    MemoDescription = new QPlainTextEdit(PanelEdition);
    MemoDescription->setObjectName(QStringLiteral("MemoDescription"));
    MemoDescription->setMaximumHeight(90);
    LimiterAuxColonnes({{EditCode, "fonction.code"}, {EditNom, "fonction.nom"}, {MemoDescription, "fonction.description"}});
    BitBtnEnregistrer = CreerBouton(PanelEdition, "BitBtnEnregistrer", QStringLiteral("&Enregistrer"));
    BitBtnAnnuler = CreerBouton(PanelEdition, "BitBtnAnnuler", QStringLiteral("&Annuler"));
    BitBtnFermerFormulaire = CreerBouton(PanelEdition, "BitBtnFermerFormulaire", QStringLiteral("&Fermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code :"), EditCode);
    f->addRow(QStringLiteral("Nom :"), EditNom);
    f->addRow(QStringLiteral("Description :"), MemoDescription);
    auto* pb = new QHBoxLayout;
    pb->addStretch(1);
    for (QPushButton* b : {BitBtnEnregistrer, BitBtnAnnuler, BitBtnFermerFormulaire}) pb->addWidget(b);
    auto* pv = new QVBoxLayout(PanelEdition);
    pv->addLayout(f);
    pv->addLayout(pb);

    ClientDataSet1 = new TClientDataSet(this);

    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(GroupBox1, 1);
    auto* lb = new QHBoxLayout;
    lb->addStretch(1);
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer}) lb->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 1);
    v->addLayout(lb);
    v->addWidget(PanelEdition);
    PanelEdition->hide();
    resize(640, kHauteurListe);
    // Its entry panel shown, it is taller: it opens where it stays whole then too.
    PrevoirTaille(this, QSize(640, kHauteurEdition));
    Garde = new TGardeSaisie(this, {EditCode, EditNom, MemoDescription});

    // clear() emits textChanged when there was text, which reads the list again with the criterion
    // just clicked; with an empty search nothing is read.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { EditRecherche->clear(); });
    // textEdited comes from the user's typing alone, so the setText below does not call this
    // handler again. setText sends the cursor to the end, hence the saved position: typing "d"
    // between the letters of "AB" gives "AdB" with the cursor at 2, then "ADB" with the cursor put
    // back at 2 instead of 3.
    connect(EditRecherche, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = EditRecherche->cursorPosition();
            EditRecherche->setText(t.toUpper());
            EditRecherche->setCursorPosition(pos);
        }
    });
    connect(EditRecherche, &QLineEdit::textChanged, this, &TFormFonctionPersonnel::EditRechercheChange);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormFonctionPersonnel::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormFonctionPersonnel::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormFonctionPersonnel::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormFonctionPersonnel::BitBtnFermerClick);
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFormFonctionPersonnel::BitBtnEnregistrerClick);
    connect(BitBtnAnnuler, &QPushButton::clicked, this, &TFormFonctionPersonnel::BitBtnAnnulerClick);
    connect(BitBtnFermerFormulaire, &QPushButton::clicked, this, &TFormFonctionPersonnel::BitBtnFermerFormulaireClick);
}

void TFormFonctionPersonnel::Ouvrir(QWidget* owner)
{
    // Lives on the stack for the length of the call, so each opening starts from a new form with
    // no state left from the last one.
    TFormFonctionPersonnel form(owner);
    form.Preparer();
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion des fonctions du personnel"));
    CenterForm(&form);
    ShowModal(&form);
}

// Sets the state the list depends on before reading it: Rafraichirtab uses the search text, the
// criterion, Trich and Trisens, so it comes last.
void TFormFonctionPersonnel::Preparer()
{
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("code");
    // Before ModeEdition, which reads it to enable the buttons; set later, they would stay
    // disabled until the next change of mode.
    boutonsPermis_ = MenuOuverture::ActionPermise(QStringLiteral("GESTION_PERSONNEL"));
    ModeEdition(false);
    ViderSansRecherche(EditRecherche);
    Rafraichirtab();
}

int TFormFonctionPersonnel::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TFormFonctionPersonnel::SetItemIndex(int index)
{
    // The criterion is checked before the text is cleared, because the clearing can set off a
    // reading that looks at ItemIndex().
    CocherCritere(RadioGroup1Items, index);
    EditRecherche->clear();
}

// Reads everything again and hands the rows to ClientDataSet1, so the temporary set can go at the
// end of the call. RemplirGrille selects the first row afterwards: the user's selection is not
// kept.
void TFormFonctionPersonnel::Rafraichirtab()
{
    const std::unique_ptr<TClientDataSet> lignes = LireFonctions(EditRecherche->text(), ItemIndex() == 0, Trich, Trisens);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    RemplirGrille(DBGrid1, ClientDataSet1, GridFields);
}

void TFormFonctionPersonnel::DBGrid1TitleClick(const QString& FieldName)
{
    // GridFields.value() gives an empty name for a section out of range; it stops here, so that
    // only a column of the grid can become the sort.
    if (!GridFields.contains(FieldName)) return;
    // "desc" after "asc", "asc" after anything else: the "ASC" of the opening sorts ascending first.
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

void TFormFonctionPersonnel::ModeEdition(bool edition)
{
    // These three need both the list mode and the permission. Without the permission they stay
    // disabled in either mode, while BitBtnFermer below depends on the mode alone, so that the
    // list can still be closed.
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(!edition && boutonsPermis_);
    BitBtnFermer->setEnabled(!edition);
    // Keeps the grid's current row in place during a change: CopierLigne and
    // BitBtnEnregistrerClick find the function being modified through it. The list's type is
    // spelled out because the pointers are of different widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{EditRecherche, DBGrid1, RadioGroup1, GroupBox1}) w->setEnabled(!edition);
    BitBtnEnregistrer->setEnabled(true);
    PanelEdition->setVisible(edition);
    // Only the height follows the mode, 346 for the list and 553 with the panel; a width the user
    // has chosen is kept.
    resize(width(), edition ? kHauteurEdition : kHauteurListe);
    CenterForm(this);
}

void TFormFonctionPersonnel::CopierLigne()
{
    // Also moves the data set to the grid's row, which the three reads below rely on. With an
    // empty list the fields keep what they hold.
    if (!LigneCourante(DBGrid1, ClientDataSet1)) return;
    EditCode->setText(ClientDataSet1->FieldByName(QStringLiteral("code")).AsString());
    EditNom->setText(ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString());
    MemoDescription->setPlainText(ClientDataSet1->FieldByName(QStringLiteral("description")).AsString());
}

void TFormFonctionPersonnel::BitBtnNouveauClick()
{
    ModeEdition(true);
    EditCode->clear();
    EditNom->clear();
    MemoDescription->clear();
    Bouton = 0;
    EditCode->setFocus();
    // Last, once the fields have their starting content, so that the emptying above does not count
    // as typed data.
    Garde->Enregistre();
}

void TFormFonctionPersonnel::BitBtnModifierClick()
{
    // Refuses before the panel opens, so the edit mode is never entered for a change without a
    // row.
    if (!LigneChoisie(DBGrid1, ClientDataSet1)) return;
    CopierLigne();
    ModeEdition(true);
    Bouton = 1;
    EditNom->setFocus();
    Garde->Enregistre();
}

// Undoes the typing but stays in the panel: an addition goes back to blank fields, a change to the
// values of the row as the list last read them, without a new query. BitBtnFermerFormulaireClick
// is what returns to the list.
void TFormFonctionPersonnel::BitBtnAnnulerClick()
{
    if (Bouton == 0) {
        EditCode->clear();
        EditNom->clear();
        MemoDescription->clear();
        EditCode->setFocus();
    } else {
        CopierLigne();
        EditNom->setFocus();
    }
}

void TFormFonctionPersonnel::BitBtnFermerFormulaireClick()
{
    EditCode->clear();
    EditNom->clear();
    MemoDescription->clear();
    ModeEdition(false);
    Rafraichirtab();
    Garde->Enregistre();
}

// Checks, then writes, then refreshes. Each refusal returns before anything is cleared, so the
// user corrects his text in the open panel.
void TFormFonctionPersonnel::BitBtnEnregistrerClick()
{
    const QString code = EditCode->text();
    const QString nom = EditNom->text();
    const QString description = MemoDescription->toPlainText();
    if (code.trimmed().isEmpty()) {
        Refuser(QStringLiteral("Veuillez saisir le code de la fonction"));
        return;
    }
    if (nom.trimmed().isEmpty()) {
        Refuser(QStringLiteral("Veuillez saisir le nom de la fonction."));
        return;
    }
    const bool ajout = Bouton == 0;
    // An addition is checked without its outer blanks, a change as typed: " D1 " is checked as
    // "D1" when added and as " D1 " when modified.
    if (const QString r = RefusSaisie({{QStringLiteral("Le code de la fonction"), ajout ? code.trimmed() : code,
                                        QStringLiteral("fonction"), QStringLiteral("code"), true},
                                       {QStringLiteral("Le nom de la fonction"), ajout ? nom.trimmed() : nom, QStringLiteral("fonction"),
                                        QStringLiteral("nom")},
                                       {QStringLiteral("La description de la fonction"), description, QStringLiteral("fonction"),
                                        QStringLiteral("description")}});
        !r.isEmpty()) {
        Refuser(r);
        return;
    }
    // -1 for an addition, which has no row yet. For a change, LigneCourante first puts the data
    // set on the grid's row; the id here and the former code below are both read from that record.
    const int id = ajout || !LigneCourante(DBGrid1, ClientDataSet1) ? -1 : ClientDataSet1->FieldByName(QStringLiteral("id")).AsInteger();
    const TDoublon doublon = DoublonFonction(nom, code, id);
    if (doublon == TDoublon::Code) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Il existe une fonction avec ce code."), ajout ? TMsgDlgType::mtWarning : TMsgDlgType::mtError, mbOK);
        return;
    }
    if (doublon == TDoublon::Nom) {
        Refuser(QStringLiteral("Il existe une fonction avec ce nom."));
        return;
    }
    // The box names the function as stored; a change names it by the code it had.
    const QString ancien = ajout ? QString() : ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    // The texts go to one arg() call, which replaces all the markers in a single pass: a name
    // containing "%1" is shown as typed.
    const QString message = ajout ? QStringLiteral("La fonction « %1 » (%2) a été enregistrée.").arg(code.trimmed(), nom.trimmed())
                                  : QStringLiteral("La fonction « %1 » a été modifiée : code « %2 », nom « %3 ».").arg(ancien, code, nom);
    // On a failure the panel stays as it is, with the typed text, and the list is not read again.
    if (!(ajout ? AjouterFonction(code, nom, description) : ModifierFonction(id, code, nom, description, ancien))) return;
    EditCode->clear();
    EditNom->clear();
    MemoDescription->clear();
    // After an addition the panel stays open, with Bouton still 0, ready for the next function;
    // after a change the form returns to its list.
    if (ajout) {
        Rafraichirtab();
        EditNom->setFocus();
    } else {
        ModeEdition(false);
        Rafraichirtab();
    }
    // Before the box, so that the emptied fields are already the reference while it is shown.
    Garde->Enregistre();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

void TFormFonctionPersonnel::BitBtnSupprimerClick()
{
    // The box names the function as the list showed it.
    const auto fait = [this] {
        return QStringLiteral("La fonction « %1 » (%2) a été supprimée.")
            .arg(ClientDataSet1->FieldByName(QStringLiteral("code")).AsString(), ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString());
    };
    // The code is read when the deletion runs, from the record that LigneChoisie has set in
    // SupprimerReferencePersonnel.
    const auto supprimer = [this](int id) { return SupprimerFonction(id, ClientDataSet1->FieldByName(QStringLiteral("code")).AsString()); };
    // The overload taking callbacks: it picks the row, and these functions supply the refusal, the
    // deletion, the final text and the new reading.
    SupprimerReferencePersonnel(DBGrid1, ClientDataSet1, RefusSuppressionFonction, supprimer, fait, [this] { Rafraichirtab(); });
}

void RegisterFonctionPersonnel()
{
    MenuRegistry::Register(QStringLiteral("MenuFichierPersonnelFonction"),
                           [](const TMenuContext& context) { TFormFonctionPersonnel::Ouvrir(context.Owner); });
}
