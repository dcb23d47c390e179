/*
 * Works as a cascade: the level chosen fills the list of classes, the class chosen fills the
 * header fields and the grid of its subjects, and the grid row chosen decides which buttons are
 * enabled. The rows are read into ClientDataSet1 and shown in DBGrid1 in the same order, so grid
 * row r is record r + 1, and the handlers find the record to change or remove that way. After an
 * addition, a change or a removal the grid is read again from the database by Rafraichirtab. The
 * constructor loads no data: Preparer must run before the form is shown.
 */
#include "ParametresParClasseU.h"

#include "CheminsMenu.h"
#include "Database.h"
#include "Dialogs.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "SelectMatiereEnseignantU.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCDepartement.h"
#include "UniteCLangue.h"
#include "UniteCNiveau.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// Form

const QStringList TParametresParClasse::GridFields{QStringLiteral("matiere"), QStringLiteral("enseignant"),
                                                   QStringLiteral("groupe"), QStringLiteral("coefficient")};

TParametresParClasse::TParametresParClasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ParametresParClasse"));
    ComboBoxNiveau = new QComboBox(this);
    ComboBoxClasse = new QComboBox(this);
    EditSerie = new QLineEdit(this);
    EditMatriculeProfTitulaire = new QLineEdit(this);
    EditNomsProfTitulaire = new QLineEdit(this);
    EditMincoefficient = new QLineEdit(this);
    // These four fields show what is recorded for the class, and nothing in this form writes them
    // back, so typing is blocked.
    for (QLineEdit* e : {EditSerie, EditMatriculeProfTitulaire, EditNomsProfTitulaire, EditMincoefficient}) e->setReadOnly(true);
    LabelNombeMatiere = new QLabel(this);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Matière"), QStringLiteral("Enseignant"), QStringLiteral("Groupe"), QStringLiteral("Coeff.")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setColumnWidth(0, 220);
    BitBtnAjouter = new QPushButton(QStringLiteral("&Ajouter"), this);
    BitBtnModifier = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtnRetirer = new QPushButton(QStringLiteral("&Retirer"), this);
    ButtonFermer = new QPushButton(QStringLiteral("Fermer"), this);

    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Série"), EditSerie);
    auto* prof = new QHBoxLayout;
    prof->addWidget(EditMatriculeProfTitulaire);
    prof->addWidget(EditNomsProfTitulaire, 1);
    f->addRow(QStringLiteral("Prof. principal :"), prof);
    f->addRow(QStringLiteral("Nombre min. de coefficients dispensés pour être non classé :"), EditMincoefficient);
    auto* b = new QHBoxLayout;
    for (QPushButton* x : {BitBtnAjouter, BitBtnModifier, BitBtnRetirer}) b->addWidget(x);
    b->addStretch(1);
    b->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(LabelNombeMatiere);
    v->addWidget(DBGrid1, 1);
    v->addLayout(b);
    resize(677, 630);

    // currentIndexChanged and currentCellChanged fire for changes made by code as well as by the
    // user. The handlers therefore test chargement_ when the signal arrives, and a method that
    // fills a list raises the flag first, then calls the next step itself.
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxNiveauChange(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxClasseChange(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { if (!chargement_) ClientDataSet1AfterScroll(); });
    connect(BitBtnAjouter, &QPushButton::clicked, this, &TParametresParClasse::BitBtnAjouterClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TParametresParClasse::BitBtnModifierClick);
    connect(BitBtnRetirer, &QPushButton::clicked, this, &TParametresParClasse::BitBtnRetirerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &TParametresParClasse::ButtonFermerClick);
}

TParametresParClasse::~TParametresParClasse()
{
    // The entries of both lists carry objects that are released here, while the combo boxes still
    // exist: Qt deletes the child widgets after this body has run.
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    // The data module is a global pointer, tested so that the form can also be destroyed when it
    // is null.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TParametresParClasse::Preparer()
{
    // Without the right to write, the three buttons are disabled here and stay so: BitBtnAjouter
    // is not touched again, and ClientDataSet1AfterScroll returns before it would enable the other
    // two.
    const bool ecriture = MenuOuverture::ActionPermise();
    for (QPushButton* b : {BitBtnAjouter, BitBtnRetirer, BitBtnModifier}) b->setEnabled(ecriture);
    chargement_ = true;
    ListeVide::Signaler(ComboBoxClasse, ListeVide::Classes());
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    // The subjects of the class chosen: "Ajouter" gives it one.
    ListeVide::Signaler(DBGrid1, ListeVide::ParBouton(QStringLiteral("Aucune matière dans cette classe : ajoutez-en"), BitBtnAjouter));
    ListeVide::Attendre(DBGrid1, ComboBoxClasse);
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, -1, false);
    chargement_ = false;
    // The levels were loaded with the signals ignored, so the cascade is started by hand. With no
    // level to select it still runs, and leaves the class list, the fields and the grid empty.
    ComboBoxNiveauChange();
}

void TParametresParClasse::Ouvrir(QWidget* owner)
{
    // The form lives on the stack: it is filled before it is shown, and its destructor releases
    // the lists once ShowModal returns.
    TParametresParClasse form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral(" - Paramètres par classe"));
    ShowModal(&form);
}

QString TParametresParClasse::ClasseChoisie() const
{
    // The code comes from the object attached to the entry, not from its text. With nothing
    // selected there is no object and the result is empty, which the callers take as "no class".
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TParametresParClasse::ComboBoxNiveauChange()
{
    // Refilling the list changes its current index on the way. The flag keeps ComboBoxClasseChange
    // from reading the database for those passing states; it is called once, when the list is
    // complete.
    chargement_ = true;
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
        TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, n->GetCode(), false);
    else
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
    chargement_ = false;
    ComboBoxClasseChange();
}

void TParametresParClasse::ComboBoxClasseChange()
{
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) {
        // No class chosen (a level without class): nothing of another class stays on show.
        for (QLineEdit* e : {EditSerie, EditMatriculeProfTitulaire, EditNomsProfTitulaire, EditMincoefficient}) e->clear();
        // With no class this closes the dataset, sets the count to 0 and disables the change and
        // remove buttons.
        Rafraichirtab();
        return;
    }
    // A class may have no series object; the field then says so instead of staying blank.
    EditSerie->setText(classe->GetSerie() ? classe->GetSerie()->GetNom() : QStringLiteral("Aucune"));
    const TTitulaireClasse t = LireTitulaireClasse(classe->GetCode());
    EditMatriculeProfTitulaire->setText(t.Matricule);
    EditNomsProfTitulaire->setText(t.Nom + QLatin1Char(' ') + t.Prenom);
    // A null minimum leaves the field empty, so that "not set" can be told from a real 0. The 'g'
    // format drops useless zeros: 12.50 shows as 12,5 in a French locale.
    EditMincoefficient->setText(t.MinCoefficient.isNull() ? QString() : QLocale().toString(t.MinCoefficient.toDouble(), 'g', 15));
    TQDataModule->CloseAllDataSet();
    Rafraichirtab();
}

// Rereads the subjects of the class and brings the grid, the label and the buttons in line with
// them. The order matters: the grid is filled first, then the total runs through the records, and
// last ClientDataSet1AfterScroll moves the dataset back to the row selected in the grid.
void TParametresParClasse::Rafraichirtab()
{
    const QString classe = ClasseChoisie();
    if (classe.isEmpty()) {
        ClientDataSet1->Close();
    } else {
        // The dataset returned is destroyed at the end of this block, so its field names and rows
        // are handed to ClientDataSet1, which lives as long as the form.
        const std::unique_ptr<TClientDataSet> lignes = LireMatieresEnseigneesClasse(classe);
        ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    }
    // Filling the grid can move its current cell. The flag holds back the row handler, which would
    // otherwise compare the new grid with buttons and totals not yet up to date.
    chargement_ = true;
    AfficherLignesGrille(DBGrid1, ClientDataSet1, GridFields);
    chargement_ = false;
    CalculNombreMatiereTotalCoefficient();
    ClientDataSet1AfterScroll();
}

void TParametresParClasse::CalculNombreMatiereTotalCoefficient()
{
    // The count and the total are those of the rows listed, read once with them.
    const int nombre = ClientDataSet1->Active() ? ClientDataSet1->RecordCount() : 0;
    // Summing moves the current record of the dataset, hence the return to the first one
    // afterwards. A caller that needs a given record must set it again.
    double total = 0;
    if (nombre > 0)
        for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next())
            total += ClientDataSet1->FieldByName(QStringLiteral("coefficient")).AsFloat();
    if (nombre > 0) ClientDataSet1->First();
    // Three subjects with coefficients 4, 3.5 and 2 give "3 Matière(s) --> Coefficient 9,5" in a
    // French locale. With no row, the number after "Coefficient" is left out.
    LabelNombeMatiere->setText(QString::number(nombre) + QStringLiteral(" Matière(s) --> Coefficient ") +
                               (nombre == 0 ? QString() : QLocale().toString(total, 'g', 15)));
}

// Aligns the dataset with the selected grid row and sets the two buttons that act on it. It runs
// when the user changes row, and by direct call after a refill or a search.
void TParametresParClasse::ClientDataSet1AfterScroll()
{
    const int row = LigneChoisie(DBGrid1);
    // No row selected, a closed dataset, or a row beyond the records: there is nothing to act on,
    // so both buttons go off.
    if (row < 0 || !ClientDataSet1->Active() || row >= ClientDataSet1->RecordCount()) {
        BitBtnModifier->setEnabled(false);
        BitBtnRetirer->setEnabled(false);
        return;
    }
    if (!MenuOuverture::ActionPermise()) return;
    // Grid rows count from 0 and records from 1: row 2 is record 3.
    ClientDataSet1->SetRecNo(row + 1);
    BitBtnModifier->setEnabled(true);
    // The answer is asked again for each row selected, since it depends on the subject.
    // BitBtnRetirerClick makes its own check at the time of the click, as the data may have
    // changed since.
    BitBtnRetirer->setEnabled(
        !MatiereClasseANotes(ClasseChoisie(), ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString()));
}

// Selects the row of a subject by its code. The counter advances with the dataset, so it is the
// grid row of the record being compared. Returns false if the dataset is closed or the code is not
// listed, and then leaves the grid selection as it was.
bool TParametresParClasse::SelectionnerMatiere(const QString& codeMatiere)
{
    if (!ClientDataSet1->Active()) return false;
    int row = 0;
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next(), ++row)
        if (ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString() == codeMatiere) {
            DBGrid1->setCurrentCell(row, 0);
            DBGrid1->selectRow(row);
            // Called directly because setCurrentCell sends no signal when that cell is already the
            // current one.
            ClientDataSet1AfterScroll();
            return true;
        }
    return false;
}

void TParametresParClasse::BitBtnAjouterClick()
{
    if (ClasseChoisie().isEmpty()) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TFormSelectMatiereEnseignant dialogue(this);
    dialogue.Ajout = true;
    // LoadMatiere reads CodeClasse, and RafraichirTab reads the sort and the search fields, so
    // these are set before either is called.
    dialogue.CodeClasse = ClasseChoisie();
    dialogue.CodeMatiere.clear();
    dialogue.IDClasseMatiere = -1;
    dialogue.Trich = QStringLiteral("noms");
    dialogue.Trisens = QStringLiteral("ASC");
    dialogue.LoadMatiere();
    TCDepartement::LoadCombobox(dialogue.ComboBoxDepartement, Session().Annee, true);
    dialogue.ComboBoxDepartement->setCurrentIndex(0);
    dialogue.ComboBoxRecherche->setCurrentIndex(0);
    dialogue.EditRecherche->clear();
    dialogue.RafraichirTab();
    // The lists the dialog offers must have something: else say where it is made.
    if (dialogue.ComboBoxMatiere->count() == 0 || dialogue.DBGrid1->rowCount() == 0) {
        // An empty subject list has two causes, told apart here: no subject exists, or the class
        // already has them all. If the teacher list is empty too, the subject message wins. The
        // dialog is then dropped without having been shown.
        const bool aucuneMatiere = !ExisteMatiereEnregistree();
        QString message;
        if (dialogue.ComboBoxMatiere->count() == 0)
            message = aucuneMatiere ? QStringLiteral("Aucune matière n'est enregistrée : créez les matières dans ") + CheminMenuMatieres
                                          + QLatin1Char('.')
                                    : QStringLiteral("Toutes les matières enregistrées sont déjà enseignées dans cette classe.\r\n"
                                                     "Une autre matière se crée dans ")
                                          + CheminMenuMatieres + QLatin1Char('.');
        else
            message = QStringLiteral("Aucun enseignant n'est enregistré : une matière de la classe a son enseignant.\r\n"
                                     "Enregistrez d'abord les enseignants dans ")
                      + CheminMenuNouveauPersonnel + QLatin1Char('.');
        PlayFailureSound();
        MessageDlg(message, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    dialogue.JvValidateEditGroupe->setValue(1);
    dialogue.JvValidateEditCoefficient->setValue(1);
    TCLangue::LoadComboboxLangue(dialogue.ComboBoxLangue, Session().Annee);
    // No language is preselected; left so, BitBtn1Click of the dialog does not set IdLangue.
    dialogue.ComboBoxLangue->setCurrentIndex(-1);
    MenuOuverture::Legende(&dialogue, QStringLiteral(" - Paramétrer une matière dans une classe"));
    ShowModal(&dialogue);
    // Done however the dialog was closed: it stays open after each addition, so several subjects
    // may have been saved before the user leaves it.
    Rafraichirtab();
}

void TParametresParClasse::BitBtnModifierClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (ClasseChoisie().isEmpty() || row < 0) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une matière de la classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The values below come from this record, not from the grid, which does not show the subject
    // code, the row number or the language.
    ClientDataSet1->SetRecNo(row + 1);
    TFormSelectMatiereEnseignant dialogue(this);
    // Must be false before RafraichirTab is called: in this mode it selects the current teacher
    // again after filling the list.
    dialogue.Ajout = false;
    dialogue.Trich = QStringLiteral("noms");
    dialogue.Trisens = QStringLiteral("ASC");
    dialogue.NumDepartement = -1;
    TCDepartement::LoadCombobox(dialogue.ComboBoxDepartement, Session().Annee, true);
    dialogue.ComboBoxDepartement->setCurrentIndex(0);
    dialogue.MatriculeEnseignant = ClientDataSet1->FieldByName(QStringLiteral("mat")).AsString();
    dialogue.CodeClasse = ClasseChoisie();
    dialogue.CodeMatiere = ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString();
    // Identifies the row that the dialog passes to ModifierMatiereClasse when it saves.
    dialogue.IDClasseMatiere = ClientDataSet1->FieldByName(QStringLiteral("num_classe_matiere")).AsInteger();
    dialogue.LoadMatiere(dialogue.CodeMatiere);
    dialogue.ComboBoxRecherche->setCurrentIndex(0);
    dialogue.EditRecherche->clear();
    dialogue.RafraichirTab();
    dialogue.JvValidateEditGroupe->setValue(ClientDataSet1->FieldByName(QStringLiteral("groupe")).AsInteger());
    dialogue.JvValidateEditCoefficient->setValue(ClientDataSet1->FieldByName(QStringLiteral("coefficient")).AsFloat());
    TCLangue::LoadComboboxLangue(dialogue.ComboBoxLangue, Session().Annee);
    const int idLangue = ClientDataSet1->FieldByName(QStringLiteral("id_langue")).AsInteger();
    // An id of 0 or less means no language and is not looked up. Otherwise the language is found
    // by id, then matched by its exact label; if either step fails, the list is left without a
    // choice.
    std::unique_ptr<TCLangue> langue(idLangue > 0 ? TCLangue::FindById(Session().Annee, idLangue) : nullptr);
    dialogue.ComboBoxLangue->setCurrentIndex(langue ? dialogue.ComboBoxLangue->findText(langue->GetLibelle(), Qt::MatchExactly) : -1);
    dialogue.SelectionnerEnseignant(dialogue.MatriculeEnseignant);
    MenuOuverture::Legende(&dialogue, QStringLiteral(" - Paramétrer une matière dans une classe"));
    ShowModal(&dialogue);
    Rafraichirtab();
}

void TParametresParClasse::BitBtnRetirerClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (ClasseChoisie().isEmpty() || row < 0) return;
    // "No" is the default answer, so pressing Enter by reflex removes nothing.
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous vraiment retirer cette matière de cette classe ?"), TMsgDlgType::mtConfirmation,
                         mbYesNo, mbNo) != mrYes)
        return;
    ClientDataSet1->SetRecNo(row + 1);
    const QString matiere = ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString();
    // An empty text means the removal is allowed; otherwise it is the reason shown to the user.
    // The check comes after the confirmation, as close as possible to the removal.
    if (const QString r = RefusRetraitMatiere(ClasseChoisie(), matiere); !r.isEmpty()) {
        PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The box names the subject and its teacher as the list showed them.
    const QString enseignant = ClientDataSet1->FieldByName(QStringLiteral("enseignant")).AsString();
    // The text is built before the removal because Rafraichirtab replaces the records it is taken
    // from. The three values go into a single arg call, so a "%2" inside a subject name would not
    // be replaced in turn.
    const QString message = QStringLiteral("La matière %1 (enseignant : %2) a été retirée de la classe %3, avec son paramétrage "
                                           "des devoirs et ses compétences.")
                                .arg(ClientDataSet1->FieldByName(QStringLiteral("matiere")).AsString(),
                                     enseignant.isEmpty() ? QStringLiteral("aucun") : enseignant, ClasseChoisie());
    const bool retiree =
        RetirerMatiereClasse(ClientDataSet1->FieldByName(QStringLiteral("num_classe_matiere")).AsInteger(), ClasseChoisie(), matiere);
    // The list is read again even if the removal failed, so that it shows what is really recorded;
    // success is announced only when retiree is true.
    Rafraichirtab();
    if (retiree) MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}
