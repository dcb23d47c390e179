/*
 * Chains the section, level, class and period lists into one selection and shows the competences
 * found for it in a grid. A change in one list reloads the lists that depend on it and ends in the
 * signal Change, on which the editor rereads its rows. While code fills the lists, chargement_
 * mutes their handlers, so one cascade emits Change once. The editor keeps lignes_ in step with
 * the grid, and its buttons act on the current row, then reread. Preparer must run first: the
 * constructors leave the lists empty and no period kind chosen.
 */
#include "UnitParametreCompetences.h"

#include "AnneeModifiable.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "PlaceGardee.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitInsertUpdateCompetences.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// Class and period selector

TSelecteurClassePeriode::TSelecteurClassePeriode(const QString& Suffixe, QWidget* parent) : QWidget(parent)
{
    // Hands back the widget with its own type, so creation and naming fit in one assignment. With
    // the suffix "Source", "ComboBoxClasse" becomes "ComboBoxClasseSource", which keeps two
    // selectors of one dialog apart by name.
    auto nomme = [&](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom) + Suffixe);
        return w;
    };
    ComboBoxSection = nomme(new QComboBox(this), "ComboBoxSection");
    ComboBoxNiveau = nomme(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = nomme(new QComboBox(this), "ComboBoxClasse");
    RadioGroupTypeSession = nomme(new QGroupBox(QStringLiteral("Type Session"), this), "RadioGroupTypeSession");
    ComboBoxSequenceTrimestre = nomme(new QComboBox(this), "ComboBoxSequenceTrimestre");
    TypesSession = new QButtonGroup(this);
    auto* types = new QHBoxLayout(RadioGroupTypeSession);
    // The ids follow the order of the labels below (0, 1, 2), and TypeSession returns them as the
    // period kind used for reading and writing: reordering the labels would change what is read
    // and stored.
    int id = 0;
    for (const QString& t : {QStringLiteral("Séquence"), QStringLiteral("Trimestre"), QStringLiteral("Annuel")}) {
        auto* b = new QRadioButton(t, RadioGroupTypeSession);
        TypesSession->addButton(b, id++);
        types->addWidget(b);
    }

    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Section :"), this), 0, 0);
    g->addWidget(ComboBoxSection, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Niveau :"), this), 1, 0);
    g->addWidget(ComboBoxNiveau, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Classe :"), this), 2, 0);
    g->addWidget(ComboBoxClasse, 2, 1);
    g->addWidget(RadioGroupTypeSession, 3, 0, 1, 2);
    g->addWidget(ComboBoxSequenceTrimestre, 4, 0, 1, 2);
    // The period list keeps its room while the year hides it: what lies below stays in place.
    GarderPlace({ComboBoxSequenceTrimestre});

    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxSectionChange(); });
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxNiveauChange(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) emit Change(); });
    connect(ComboBoxSequenceTrimestre, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) emit Change(); });
    // idClicked answers clicks only, not setChecked, which is why ChoisirTypeSession calls the
    // handler itself.
    connect(TypesSession, &QButtonGroup::idClicked, this, [this] { RadioGroupTypeSessionClick(); });
}

TSelecteurClassePeriode::~TSelecteurClassePeriode()
{
    // The owner is already half destroyed: emptying the lists must not reach it.
    chargement_ = true;
    // chargement_ silences the handlers of the lists; this also holds back any signal of the
    // selector itself.
    blockSignals(true);
    // The lists still exist here: Qt deletes child widgets in the base class destructor, after
    // this body.
    TCSection::FreeCombobox(ComboBoxSection);
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

void TSelecteurClassePeriode::Preparer()
{
    // Raised for the whole load, because clearing and filling a list moves its current index and
    // would start the cascade on a half-filled list.
    chargement_ = true;
    ListeVide::Signaler(ComboBoxNiveau, ListeVide::Niveaux());
    ListeVide::Attendre(ComboBoxNiveau, ComboBoxSection);
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    TCSection::FreeCombobox(ComboBoxSection);
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
    chargement_ = false;
    // Called by hand since the load was muted. On the first opening no radio button is checked
    // yet, so the Change it ends in finds a kind of -1 and the editor only empties its grid;
    // ChoisirTypeSession then emits a second Change, with the period known.
    ComboBoxSectionChange();
    ChoisirTypeSession(0);
}

void TSelecteurClassePeriode::ComboBoxSectionChange()
{
    chargement_ = true;
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    // Without a section the level list stays empty, but the cascade below still runs, so that the
    // classes of the former section go too.
    if (auto* s = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex())) {
        TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, s->GetId(), false);
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    }
    // The flag is a plain bool, not a counter: it is lowered here, and the next step raises it
    // again for its own load. Calling that step inside the muted part would lower the flag too
    // early.
    chargement_ = false;
    ComboBoxNiveauChange();
}

void TSelecteurClassePeriode::ComboBoxNiveauChange()
{
    chargement_ = true;
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex())) {
        const TLoginState& s = Session();
        // A teacher's list is loaded by his login, so the classes offered already respect what he
        // teaches.
        if (s.IsEnseignant) TCClasse::LoadComboboxClasseByEnseignant(ComboBoxClasse, s.Annee, n->GetCode(), s.Login, false);
        else TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, n->GetCode(), false);
        ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    }
    chargement_ = false;
    // Emitted even when no class was found: listeners must then drop the rows of the former class.
    emit Change();
}

void TSelecteurClassePeriode::RadioGroupTypeSessionClick()
{
    // Muted because clear() and the first addItem both move the current index, and each move would
    // emit Change before the list is complete.
    chargement_ = true;
    ComboBoxSequenceTrimestre->clear();
    const int type = TypeSession();
    if (type == 0)
        for (int i = 1; i <= 6; ++i) ComboBoxSequenceTrimestre->addItem(QStringLiteral("Séquence %1").arg(i));
    else if (type == 1)
        for (int i = 1; i <= 3; ++i) ComboBoxSequenceTrimestre->addItem(QStringLiteral("Trimestre %1").arg(i));
    ComboBoxSequenceTrimestre->setVisible(type == 0 || type == 1);
    // For the year the list is empty and the index is -1, which NumeroSession turns into 0.
    ComboBoxSequenceTrimestre->setCurrentIndex(ComboBoxSequenceTrimestre->count() > 0 ? 0 : -1);
    chargement_ = false;
    emit Change();
}

void TSelecteurClassePeriode::ChoisirTypeSession(int Type)
{
    // An unknown id has no button: the earlier choice stays checked, while the period list is
    // still refilled and Change emitted.
    if (QAbstractButton* b = TypesSession->button(Type)) b->setChecked(true);
    RadioGroupTypeSessionClick();
}

TCClasse* TSelecteurClassePeriode::Classe() const
{
    return ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
}

int TSelecteurClassePeriode::TypeSession() const
{
    return TypesSession->checkedId();
}

int TSelecteurClassePeriode::NumeroSession() const
{
    const int t = TypeSession();
    // List positions start at 0 and period numbers at 1: "Séquence 3" stands at index 2 and gives
    // 3.
    return (t == 0 || t == 1) ? ComboBoxSequenceTrimestre->currentIndex() + 1 : 0;
}

QString TSelecteurClassePeriode::Designation() const
{
    const TCClasse* c = Classe();
    const QString classe = QStringLiteral("classe ") + (c ? c->GetCode() : QString());
    switch (TypeSession()) {
    case 0: return classe + QStringLiteral(", séquence %1").arg(NumeroSession());
    case 1: return classe + QStringLiteral(", trimestre %1").arg(NumeroSession());
    default: return classe + QStringLiteral(", année");
    }
}

// ---------------------------------------------------------------------------------------------
// Editor

TFormParametreCompetences::TFormParametreCompetences(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParametreCompetences"));
    Selection = new TSelecteurClassePeriode(QString(), this);
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Matière"), QStringLiteral("Compétences")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnWidth(0, 200);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    BitBtnAjouter = new QPushButton(QStringLiteral("Définir/Modifier la compétence"), this);
    BitBtnAjouter->setObjectName(QStringLiteral("BitBtnAjouter"));
    BitBtnRetirer = new QPushButton(QStringLiteral("Annuler la compétence"), this);
    BitBtnRetirer->setObjectName(QStringLiteral("BitBtnRetirer"));
    ButtonFermer = new QPushButton(QStringLiteral("Fermer"), this);
    ButtonFermer->setObjectName(QStringLiteral("ButtonFermer"));

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BitBtnAjouter);
    boutons->addWidget(BitBtnRetirer);
    boutons->addStretch();
    boutons->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Selection);
    v->addWidget(DBGrid1, 1);
    v->addLayout(boutons);
    resize(680, 520);

    // Connected before Preparer fills the selector, so the grid is first loaded by the signal and
    // not by a separate call.
    connect(Selection, &TSelecteurClassePeriode::Change, this, &TFormParametreCompetences::RefreshTab);
    connect(BitBtnAjouter, &QPushButton::clicked, this, &TFormParametreCompetences::BitBtnAjouterClick);
    connect(BitBtnRetirer, &QPushButton::clicked, this, &TFormParametreCompetences::BitBtnRetirerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormParametreCompetences::Preparer()
{
    Selection->Preparer();
    // The permission governs the two writing buttons only; without it the competences can still be
    // browsed.
    const bool ecrire = MenuOuverture::ActionEnseignantPermise(QStringLiteral("PARAMETRES_COMPETENCES"));
    BitBtnAjouter->setEnabled(ecrire);
    BitBtnRetirer->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Configurer les compétences"));
}

void TFormParametreCompetences::Ouvrir(QWidget* owner)
{
    TFormParametreCompetences form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

void TFormParametreCompetences::RefreshTab()
{
    TCClasse* classe = Selection->Classe();
    const int type = Selection->TypeSession();
    // Taken before the rows are removed, since emptying the grid loses the current row.
    const int ancien = DBGrid1->currentRow();
    // Without a class the grid is emptied, so that no row of the former class can be changed.
    DBGrid1->setRowCount(0);
    // Emptied together with the grid: LigneCourante uses a grid row number as an index into this
    // list, so both must hold the same rows in the same order.
    lignes_.clear();
    if (!classe || type < 0) return;
    // If the read throws, lignes_ is still empty from above, so after the error box the grid
    // simply shows no rows.
    try {
        lignes_ = LireCompetences(classe->GetCode(), type, Selection->NumeroSession(),
                                  Session().IsEnseignant ? Session().Login : QString());
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
    DBGrid1->setRowCount(int(lignes_.size()));
    for (int r = 0; r < lignes_.size(); ++r) {
        DBGrid1->setItem(r, 0, new QTableWidgetItem(lignes_[r].LibMatiere));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(lignes_[r].LibCompetence));
    }
    // Keeps the position, not the subject. With row 7 current and a new class of 5 subjects,
    // qBound(0, 7, 4) selects row 4; when no row was current, -1 becomes 0.
    if (!lignes_.isEmpty()) DBGrid1->setCurrentCell(qBound(0, ancien, int(lignes_.size()) - 1), 0);
}

const TCompetenceMatiere* TFormParametreCompetences::LigneCourante()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= lignes_.size()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner une matière."), TMsgDlgType::mtWarning, mbOK);
        return nullptr;
    }
    // Points into lignes_, so it holds only until the next RefreshTab, which clears and replaces
    // the list.
    return &lignes_[r];
}

void TFormParametreCompetences::BitBtnAjouterClick()
{
    const TCompetenceMatiere* ligne = LigneCourante();
    if (!ligne) return;
    TFormInsertUpdateCompetences dlg(this);
    // A null id marks a subject without a competence for this period; -1 tells the dialog to
    // create one, and its memo stays empty.
    if (ligne->IdCompetence.isNull()) {
        dlg.id_competence = -1;
    } else {
        dlg.id_competence = ligne->IdCompetence.toInt();
        dlg.MemoLibCompetences->setPlainText(ligne->LibCompetence);
    }
    dlg.id_calsse_matiere = ligne->IdClasseMatiere;
    dlg.typesession = Selection->TypeSession();
    dlg.session = Selection->NumeroSession();
    dlg.Designation = QStringLiteral("de la matière %1 (%2)").arg(ligne->LibMatiere, Selection->Designation());
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Insérer ou modifier une compétence"));
    ShowModal(&dlg);
    // Reread whatever the outcome of the dialog; ligne must not be used after this.
    RefreshTab();
}

void TFormParametreCompetences::BitBtnRetirerClick()
{
    const TCompetenceMatiere* ligne = LigneCourante();
    if (!ligne) return;
    if (ligne->IdCompetence.isNull()) {
        MessageDlg(QStringLiteral("Aucune compétence n'est définie pour cette matière et cette période."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // No is passed as the default button, and anything but mrYes leaves the competence in place.
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous vraiment annuler cette configuration?"), TMsgDlgType::mtConfirmation, mbYesNo, mbNo)
        != mrYes)
        return;
    // The id and the message are built now because RefreshTab, below, clears the list ligne points
    // into, and the message is shown after it.
    const int id = ligne->IdCompetence.toInt();
    const QString message =
        QStringLiteral("La compétence de la matière %1 (%2) a été supprimée.").arg(ligne->LibMatiere, Selection->Designation());
    const bool fait = EcrireEnTransaction([&] { SupprimerCompetence(id); }, {}, false, MessageOperationAnnulee, true);
    // Run after a failed deletion as well, so the grid shows what is stored; the success box then
    // appears over the updated list.
    RefreshTab();
    if (fait) MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}
