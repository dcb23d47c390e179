/*
 * Builds and runs the dialog in which one user's rights are ticked and saved. Construire makes the
 * tabs and check boxes from the page table and the rights catalogue; Preparer then fills the user
 * list and loads the first user through UpdateRights. From there ListeDroit is the working copy:
 * each click goes through DroitClick, which edits the list and pulls required or dependent rights
 * along, and saving writes that list, not the boxes. Initialized and remplissage_ silence the
 * signals that the code's own changes to boxes and user list raise.
 */
#include "AttributionDroitsU.h"

#include "AnneeModifiable.h"
#include "CheminsMenu.h"
#include "Database.h"
#include "Dialogs.h"
#include "DonneesDroits.h"
#include "DroitsCatalogue.h"
#include "LoginState.h"
#include "QuestionFermeture.h"
#include "TQDataModuleU.h"
#include "UniteCUtilisateur.h"
#include "modifpassuserU.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A select-all box: a click checks it from the indeterminate or cleared state, clears it from the
// checked state. Its state follows the boxes it stands for.
class TCaseToutSelectionner : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt's own three-state cycle goes from cleared to indeterminate; without this override a first
    // click would leave the box half checked and ToutSelectionnerClick would take it as an order
    // to clear.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// One page of boxes. An empty SubTab means the page sits directly in the outer tab widget;
// otherwise it goes into the inner tab widget of Tab.
struct TPage {
    const char* Tab;
    const char* SubTab;
    const char* ToutSelectionner;  // nullptr: none
};

// Tab and SubTab must match the catalogue's texts exactly, accents included: they are the only
// link between a right and its page, and a right that matches no row gets no box. Row order is tab
// order.
const TPage kPages[] = {
    {"Bases", "", "CheckBoxToutSelectionnerBase"},
    {"Élèves", "", "CheckBoxToutSelectionnerEleves"},
    {"TALVEN Schooling", "Versements", "CheckBoxToutSemectionnerSchoolingVersements"},
    {"TALVEN Schooling", "Paramètres", "CheckBoxToutSelectionnerSchoolingParametres"},
    {"TALVEN Schooling", "Autres", nullptr},
    {"TALVEN Duruzi", "Notes", "CheckBoxToutSelectionnerNotes"},
    {"TALVEN Duruzi", "Discipline", "CheckBoxToutSelectionnerDiscipline"},
    {"TALVEN Duruzi", "Paramètres", "CheckBoxToutSelectionnerParametresReport"},
    {"TALVEN Duruzi", "Autres", "CheckBoxToutSelectionnerReportAutres"},
    {"TALVEN TimeTable", "Emplois de temps", "CheckBoxToutSelectionnerEmploisDeTemps"},
    {"TALVEN TimeTable", "Cahier de texte", "CheckBoxToutSelectionnerCahierDeTexte"},
    {"Autres privilèges", "", "CheckBoxToutSelectionnerAutresPrivilleges"},
    {"Administrateur", "", "CheckBoxToutSelectionnerAdministrateur"},
};

// The tabs, and the boxes of "Autres privilèges", open only in a year the user may write in.
const QStringList kTabsEcriture{QStringLiteral("Bases"),           QStringLiteral("Élèves"),
                                QStringLiteral("TALVEN Schooling"), QStringLiteral("TALVEN Duruzi"),
                                QStringLiteral("TALVEN TimeTable"), QStringLiteral("Administrateur")};
const QStringList kBoxesEcriture{QStringLiteral("CheckBoxParametresGlobaux"), QStringLiteral("CheckBoxParametresDesExamens"),
                                 QStringLiteral("CheckBoxSaisisCandidatsAuxExamens")};

// Looks up what a right requires; null when it requires nothing. The pointer goes into the
// container behind DroitsRequis(), so that container must outlive the call.
const TDroitRequis* LienDe(const QString& code)
{
    for (const TDroitRequis& r : DroitsRequis())
        if (r.Code == code) return &r;
    return nullptr;
}

// Finds a page by its visible title, so renaming a tab also means changing the lists that name it.
// Null when no tab has that title.
QWidget* OngletDe(QTabWidget* tabs, const QString& text)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == text) return tabs->widget(i);
    return nullptr;
}

} // namespace

TAttributionDroitsForm::TAttributionDroitsForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AttributionDroitsForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Construire();
}

TAttributionDroitsForm::~TAttributionDroitsForm()
{
    remplissage_ = true;  // emptying the list is no choice of a user
    // The list is freed here, while the combo box still exists: child widgets are destroyed only
    // after this body. After a failed Preparer it has already been freed once, so FreeCombobox
    // must accept an emptied list.
    TCUtilisateur::FreeCombobox(ComboBoxUtilisateur);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Creates every widget and connection but reads no user. The boxes stay inert until UpdateRights
// sets Initialized.
void TAttributionDroitsForm::Construire()
{
    Label1 = new QLabel(QStringLiteral("Utilisateur"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBoxUtilisateur = new QComboBox(this);
    ComboBoxUtilisateur->setObjectName(QStringLiteral("ComboBoxUtilisateur"));
    ComboBoxUtilisateur->setEditable(false);
    LabelAnneeNonModifiable = CreerLabelAnneeNonModifiable(this);
    PageContro = new QTabWidget(this);
    PageContro->setObjectName(QStringLiteral("PageContro"));
    PageControlSchooling = new QTabWidget;
    PageControlSchooling->setObjectName(QStringLiteral("PageControlSchooling"));
    PageControlReport = new QTabWidget;
    PageControlReport->setObjectName(QStringLiteral("PageControlReport"));
    PageControlTimetable = new QTabWidget;
    PageControlTimetable->setObjectName(QStringLiteral("PageControlTimetable"));
    const QHash<QString, QTabWidget*> inner{{QStringLiteral("TALVEN Schooling"), PageControlSchooling},
                                            {QStringLiteral("TALVEN Duruzi"), PageControlReport},
                                            {QStringLiteral("TALVEN TimeTable"), PageControlTimetable}};

    // An outer tab with inner pages is added when its first row comes up, and OngletDe keeps the
    // following rows from adding it again. Tabs missing from the inner map give a null parent,
    // hence a plain page.
    for (const TPage& page : kPages) {
        const QString tab = QString::fromUtf8(page.Tab);
        const QString subTab = QString::fromUtf8(page.SubTab);
        QTabWidget* parent = inner.value(tab);
        if (parent && !OngletDe(PageContro, tab)) PageContro->addTab(parent, tab);
        auto* w = new QWidget;
        if (parent)
            parent->addTab(w, subTab);
        else
            PageContro->addTab(w, tab);

        // Addresses of catalogue entries are kept in droitDe_ for the life of the form, so the
        // catalogue must neither move nor be rebuilt meanwhile.
        QVector<const TDroitBox*> droits;
        for (const TDroitBox& d : DroitsCatalogue())
            if (d.Tab == tab && d.SubTab == subTab) droits << &d;
        auto* grid = new QGridLayout(w);
        // Two columns when one would not fit the height of the page.
        const int parColonne = droits.size() > 12 ? (int(droits.size()) + 1) / 2 : int(droits.size());
        // Fills column by column. With 13 rights parColonne is 7: index 6 ends the first column,
        // index 7 lands in row 0 of column 1. With 12 there is a single column.
        for (int i = 0; i < droits.size(); ++i) {
            auto* box = new QCheckBox(droits[i]->Caption, w);
            box->setObjectName(droits[i]->Box);
            grid->addWidget(box, i % parColonne, i / parColonne);
            boxes_ << box;
            droitDe_.insert(box, droits[i]);
            connect(box, &QCheckBox::toggled, this, [this, box] {
                if (Initialized) DroitClick(box);
            });
        }
        // The empty row below the boxes takes the spare height, which keeps the boxes together at
        // the top and the select-all box at the bottom.
        grid->setRowStretch(parColonne, 1);
        // Rounds up, so 13 rights at 7 a column give 2. A page without rights counts as one
        // column, which also avoids dividing by zero.
        const int colonnes = parColonne > 0 ? (int(droits.size()) + parColonne - 1) / parColonne : 1;
        if (page.ToutSelectionner) {
            auto* tout = new TCaseToutSelectionner(QStringLiteral("Tout sélectionner"), w);
            tout->setObjectName(QString::fromLatin1(page.ToutSelectionner));
            tout->setTristate(true);
            tout->setCheckState(Qt::Unchecked);
            // Under the boxes, across every column: it takes no width from their labels.
            grid->addWidget(tout, parColonne + 1, 0, 1, colonnes, Qt::AlignRight | Qt::AlignBottom);
            toutSelectionner_.push_back({tout, tab, subTab});
            // Connected to clicked, not toggled: clicked comes from the user only, so the
            // setCheckState calls in SuivreLesBoxes don't come back here.
            connect(tout, &QCheckBox::clicked, this, [this, tout] { ToutSelectionnerClick(tout); });
        }
    }
    PageContro->setCurrentWidget(PageControlSchooling);
    PageControlSchooling->setCurrentIndex(0);

    ButtonEnregistrerSchooling = new QPushButton(QStringLiteral("Enregistrer"), this);
    ButtonEnregistrerSchooling->setObjectName(QStringLiteral("ButtonEnregistrerSchooling"));
    ButtonEnregistrerSchooling->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(ComboBoxUtilisateur, 1);
    layout->addLayout(top);
    layout->addWidget(LabelAnneeNonModifiable);
    layout->addWidget(PageContro, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ButtonEnregistrerSchooling);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    // The default size, grown to what the largest page needs so that every label shows whole.
    layout->activate();
    setFixedSize(sizeHint().expandedTo(QSize(596, 519)));

    // This signal also fires when the code fills or empties the list; remplissage_ keeps those
    // changes from loading rights.
    connect(ComboBoxUtilisateur, &QComboBox::currentIndexChanged, this, [this] {
        if (!remplissage_) ComboBoxUtilisateurChange();
    });
    connect(ButtonEnregistrerSchooling, &QPushButton::clicked, this, &TAttributionDroitsForm::ButtonEnregistrerClick);
    connect(Button1, &QPushButton::clicked, this, &TAttributionDroitsForm::ButtonFermerClick);
}

QCheckBox* TAttributionDroitsForm::Box(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

// Runs the form modally from the stack. When Preparer returns false it has already told the user
// why, and the form is never shown.
void TAttributionDroitsForm::Ouvrir(QWidget* owner)
{
    TAttributionDroitsForm form(owner);
    if (!form.Preparer()) return;
    ShowModal(&form);
}

// Loads the users, then the rights of the selected one, then disables what the year forbids. The
// flag is reset on both the normal and the error path, otherwise later choices in the list would
// be ignored.
bool TAttributionDroitsForm::Preparer()
{
    const TLoginState& s = Session();
    try {
        remplissage_ = true;
        TCUtilisateur::LoadCombobox(ComboBoxUtilisateur, s.Annee, true, false);
        remplissage_ = false;
    } catch (const std::exception& e) {
        remplissage_ = false;
        TCUtilisateur::FreeCombobox(ComboBoxUtilisateur);
        Avertir(ExceptionMessage(e), TMsgDlgType::mtError);
        return false;
    }
    if (ComboBoxUtilisateur->count() == 0) {
        ShowMessage(QStringLiteral("Aucun utilisateur n'est enregistré.\r\nCréez-en dans ") + CheminMenuUtilisateurs + QLatin1Char('.'));
        TCUtilisateur::FreeCombobox(ComboBoxUtilisateur);
        return false;
    }
    SwitchInitializedTo(false);
    // Called by hand because the selection made during the filling was ignored.
    ComboBoxUtilisateurChange();
    for (const QString& tab : kTabsEcriture)
        if (QWidget* w = OngletDe(PageContro, tab)) w->setEnabled(s.CanEditArchive);
    for (const QString& name : kBoxesEcriture)
        if (QCheckBox* b = Box(name)) b->setEnabled(s.CanEditArchive);
    // A year the login may not write: every right is only shown, the user list still chooses whose.
    if (!SignalerAnneeNonModifiable(LabelAnneeNonModifiable).isEmpty())
        for (int i = 0; i < PageContro->count(); ++i) PageContro->widget(i)->setEnabled(false);
    setWindowTitle(QStringLiteral("Gestion des droits des utilisateurs"));
    return true;
}

// Loads the selected user. loginCharge_ names the user whose rights are really in ListeDroit, and
// saving relies on it rather than on the combo box.
void TAttributionDroitsForm::ComboBoxUtilisateurChange()
{
    auto* u = ItemObjectAs<TCUtilisateur>(ComboBoxUtilisateur, ComboBoxUtilisateur->currentIndex());
    if (!u) return;
    try {
        UpdateRights(u->GetLogin());
        nomCharge_ = u->GetNom();
    } catch (const std::exception& e) {
        // The boxes still show the previous user: nothing may be saved until a load succeeds.
        loginCharge_.clear();
        ButtonEnregistrerSchooling->setEnabled(false);
        Avertir(ExceptionMessage(e), TMsgDlgType::mtError);
    }
}

// Reads before touching anything: if Lire throws, the list, the boxes and the reference values all
// stay those of the previous user.
void TAttributionDroitsForm::UpdateRights(const QString& Login)
{
    const QStringList codes = DonneesDroits::Lire(Login);

    // Holds every code read, including one that has no box on the form; such a code is therefore
    // written back on saving instead of being lost.
    ListeDroit = codes;
    AncienneDroits = codes.join(QStringLiteral(", "));
    droitsLus_ = codes;
    // Checking boxes emits toggled; with Initialized on, DroitClick would add and remove rights in
    // the list being displayed.
    SwitchInitializedTo(false);
    for (QCheckBox* box : boxes_) box->setChecked(ListeDroit.contains(droitDe_.value(box)->Code));
    SwitchInitializedTo(true);
    SuivreLesBoxes();
    loginCharge_ = Login;
    ButtonEnregistrerSchooling->setEnabled(RefusAnneeNonModifiable().isEmpty());
}

// Sets the box of a right without running DroitClick. It leaves ListeDroit alone, so the caller
// must update it too. The earlier value of Initialized is restored, not forced to true, so calls
// can nest.
void TAttributionDroitsForm::CocherSansAction(const QString& code, bool checked)
{
    const bool was = Initialized;
    SwitchInitializedTo(false);
    for (QCheckBox* box : boxes_)
        if (droitDe_.value(box)->Code == code) box->setChecked(checked);
    SwitchInitializedTo(was);
}

QVector<QCheckBox*> TAttributionDroitsForm::BoxesDuTab(const TToutSelectionner& t) const
{
    QVector<QCheckBox*> out;
    for (QCheckBox* box : boxes_) {
        const TDroitBox* d = droitDe_.value(box);
        if (d->Tab == t.Tab && d->SubTab == t.SubTab) out << box;
    }
    return out;
}

// Expects the box already in its new state and brings ListeDroit in line. Checking a right adds
// those it requires; clearing it removes those that depend on it.
void TAttributionDroitsForm::DroitClick(QCheckBox* box)
{
    const TDroitBox* droit = droitDe_.value(box);
    if (!droit) return;
    const QString& code = droit->Code;
    if (box->isChecked()) {
        const TDroitRequis* lien = LienDe(code);
        const bool requisEnPremier = lien && lien->RequisEnPremier;
        // RequisEnPremier decides the order in the list. If B requires A, checking B gives "A, B"
        // with it and "B, A" without. The contains tests prevent duplicates.
        if (!requisEnPremier && !ListeDroit.contains(code)) ListeDroit << code;
        if (lien)
            for (const QString& requis : lien->Requis)
                if (!ListeDroit.contains(requis)) {
                    CocherSansAction(requis, true);
                    ListeDroit << requis;
                }
        if (requisEnPremier && !ListeDroit.contains(code)) ListeDroit << code;
    } else {
        // Every occurrence goes: a code stored twice must not survive its box being cleared.
        ListeDroit.removeAll(code);
        // If B depends on A, clearing A also drops B and clears its box, so no right remains
        // without the one it needs.
        for (const QString& dependant : DroitsDependantsDe(code))
            if (ListeDroit.contains(dependant)) {
                ListeDroit.removeAll(dependant);
                CocherSansAction(dependant, false);
            }
    }
    SuivreLesBoxes();
}

QVector<QCheckBox*> TAttributionDroitsForm::CiblesDe(const TToutSelectionner& t) const
{
    // For this page the select-all box stands for these two boxes only, whatever else the page
    // holds. Both names must exist in the catalogue, since callers use the pointers without a
    // test.
    if (t.SubTab == QLatin1String("Versements"))
        return {Box(QStringLiteral("CheckBoxCreationDesFrais")), Box(QStringLiteral("CheckBoxAjoutVersement"))};
    return BoxesDuTab(t);
}

// Recomputes each select-all box from its targets: of 5 boxes, 0 checked gives cleared, 3
// indeterminate, 5 checked. Without targets it is cleared.
void TAttributionDroitsForm::SuivreLesBoxes()
{
    for (const TToutSelectionner& t : toutSelectionner_) {
        int coches = 0;
        const QVector<QCheckBox*> cibles = CiblesDe(t);
        for (QCheckBox* b : cibles)
            if (b->isChecked()) ++coches;
        t.Box->setCheckState(coches == 0 ? Qt::Unchecked : coches == cibles.size() ? Qt::Checked : Qt::PartiallyChecked);
    }
}

void TAttributionDroitsForm::ToutSelectionnerClick(QCheckBox* box)
{
    const TToutSelectionner* tout = nullptr;
    for (const TToutSelectionner& t : toutSelectionner_)
        if (t.Box == box) tout = &t;
    if (!tout) return;
    // The click has set the box: checked checks its boxes, cleared clears them.
    const bool cocher = box->checkState() == Qt::Checked;
    // The wanted state was taken before the loop because DroitClick recomputes the select-all box
    // at each pass. The isChecked test is made afresh each time, since an earlier pass may already
    // have switched a linked box.
    for (QCheckBox* cible : CiblesDe(*tout)) {
        if (!cible->isEnabled() || cible->isChecked() == cocher) continue;
        const bool was = Initialized;
        SwitchInitializedTo(false);
        cible->setChecked(cocher);
        SwitchInitializedTo(was);
        DroitClick(cible);
    }
    // Needed even when every target was skipped: the click changed the select-all box itself,
    // which must again show the real state.
    SuivreLesBoxes();
}

void TAttributionDroitsForm::ButtonEnregistrerClick()
{
    // Empty after a failed load, when the boxes don't belong to the selected user.
    if (loginCharge_.isEmpty()) return;
    if (const QString refus = RefusAnneeNonModifiable(); !refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString login = loginCharge_;
    NouveauxDroits = ListeDroit.join(QStringLiteral(", "));
    if (ListeDroit.isEmpty()
        && MessageDlgDefaut(QStringLiteral("L'utilisateur '") + nomCharge_
                                + QStringLiteral("' n'aura plus de droits, voulez-vous continuer?"),
                            TMsgDlgType::mtConfirmation, mbYesNo, mbNo)
               != mrYes) {
        // On refusal the rights are read again from the database, which brings back the boxes that
        // had been cleared.
        ComboBoxUtilisateurChange();
        return;
    }
    // Compares texts, order included: with "A, B", clearing then checking A again gives "B, A",
    // which counts as a change.
    const bool change = NouveauxDroits != AncienneDroits;
    const QString libelle = !change
                                ? QString()
                                : QStringLiteral("Modification des droits de l'utilisateur :  ") + login
                                      + QStringLiteral("\r\n Anciens Droits : ") + AncienneDroits
                                      + QStringLiteral("\r\nNouveaux Droits : ") + NouveauxDroits;
    // Taken before AncienneDroits is replaced below. Skipping empty parts makes a user without
    // rights an empty list, not a list of one empty code.
    const QStringList avant = AncienneDroits.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    const bool enregistre = DonneesDroits::Remplacer(login, ListeDroit, libelle, droitsLus_);
    // Nothing was stored: the reference values stay as they were and the user's choices remain on
    // screen.
    if (!enregistre) return;
    // The saved rights become the new reference, so a second save in the same session is compared
    // with them and not with those first loaded.
    AncienneDroits = NouveauxDroits;
    droitsLus_ = ListeDroit;
    QString texte = DonneesDroits::MessageEnregistres(login, nomCharge_, avant, ListeDroit);
    // Rights are read at login: whoever changes his own must log in again to use them.
    if (change && login.compare(Session().Login, Qt::CaseInsensitive) == 0)
        texte += QStringLiteral("\r\nVos droits ont été enregistrés. Ils prendront effet à votre prochaine connexion "
                                "(Fichier > Déconnexion, puis reconnectez-vous).");
    ShowMessage(texte);
}
