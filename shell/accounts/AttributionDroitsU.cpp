#include "AttributionDroitsU.h"

#include "Database.h"
#include "Dialogs.h"
#include "DroitsCatalogue.h"
#include "JournalU.h"
#include "LoginState.h"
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
// checked state.
class TCaseToutSelectionner : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

struct TPage {
    const char* Tab;
    const char* SubTab;
    const char* ToutSelectionner;  // nullptr: none
    bool Indetermine;              // starts indeterminate
    bool Marque;                   // its boxes put it back to indeterminate
};

const TPage kPages[] = {
    {"Bases", "", "CheckBoxToutSelectionnerBase", true, true},
    {"Elèves", "", "CheckBoxToutSelectionnerEleves", true, true},
    {"TALVEN Schooling", "Versements", "CheckBoxToutSemectionnerSchoolingVersements", true, false},
    {"TALVEN Schooling", "Paramètres", "CheckBoxToutSelectionnerSchoolingParametres", false, false},
    {"TALVEN Schooling", "Autres", nullptr, false, false},
    {"TALVEN Duruzi", "Notes", "CheckBoxToutSelectionnerNotes", true, true},
    {"TALVEN Duruzi", "Discipline", "CheckBoxToutSelectionnerDiscipline", true, true},
    {"TALVEN Duruzi", "Paramètres", "CheckBoxToutSelectionnerParametresReport", true, true},
    {"TALVEN Duruzi", "Autres", "CheckBoxToutSelectionnerReportAutres", true, true},
    {"TALVEN TimeTable", "Emplois de temps", "CheckBoxToutSelectionnerEmploisDeTemps", false, false},
    {"TALVEN TimeTable", "Cahier de texte", "CheckBoxToutSelectionnerCahierDeTexte", false, false},
    {"Autres Privillèges", "", "CheckBoxToutSelectionnerAutresPrivilleges", false, false},
    {"Administrateur", "", "CheckBoxToutSelectionnerAdministrateur", false, false},
};

// The tabs, and the boxes of "Autres Privillèges", open only in a year the user may write in.
const QStringList kTabsEcriture{QStringLiteral("Bases"),           QStringLiteral("Elèves"),
                                QStringLiteral("TALVEN Schooling"), QStringLiteral("TALVEN Duruzi"),
                                QStringLiteral("TALVEN TimeTable"), QStringLiteral("Administrateur")};
const QStringList kBoxesEcriture{QStringLiteral("CheckBoxParametresGlobaux"), QStringLiteral("CheckBoxParametresDesExamens"),
                                 QStringLiteral("CheckBoxSaisisCandidatsAuxExamens")};

const TDroitRequis* LienDe(const QString& code)
{
    for (const TDroitRequis& r : DroitsRequis())
        if (r.Code == code) return &r;
    return nullptr;
}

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
    TCUtilisateur::FreeCombobox(ComboBoxUtilisateur);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TAttributionDroitsForm::Construire()
{
    Label1 = new QLabel(QStringLiteral("Utilisateur"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBoxUtilisateur = new QComboBox(this);
    ComboBoxUtilisateur->setObjectName(QStringLiteral("ComboBoxUtilisateur"));
    ComboBoxUtilisateur->setEditable(false);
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

        QVector<const TDroitBox*> droits;
        for (const TDroitBox& d : DroitsCatalogue())
            if (d.Tab == tab && d.SubTab == subTab) droits << &d;
        auto* grid = new QGridLayout(w);
        const int parColonne = subTab == QLatin1String("Notes") ? (int(droits.size()) + 1) / 2 : int(droits.size());
        for (int i = 0; i < droits.size(); ++i) {
            auto* box = new QCheckBox(droits[i]->Caption, w);
            box->setObjectName(droits[i]->Box);
            grid->addWidget(box, i % parColonne, i / parColonne, Qt::AlignLeft);
            boxes_ << box;
            droitDe_.insert(box, droits[i]);
            connect(box, &QCheckBox::toggled, this, [this, box] {
                if (Initialized) DroitClick(box);
            });
        }
        grid->setRowStretch(parColonne, 1);
        grid->setColumnStretch(2, 1);
        if (page.ToutSelectionner) {
            auto* tout = new TCaseToutSelectionner(QStringLiteral("Tout sélectionner"), w);
            tout->setObjectName(QString::fromLatin1(page.ToutSelectionner));
            tout->setTristate(true);
            tout->setCheckState(page.Indetermine ? Qt::PartiallyChecked : Qt::Unchecked);
            grid->addWidget(tout, parColonne + 1, 2, Qt::AlignRight | Qt::AlignBottom);
            toutSelectionner_.push_back({tout, tab, subTab, page.Marque});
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
    layout->addWidget(PageContro, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ButtonEnregistrerSchooling);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    setFixedSize(596, 519);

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

void TAttributionDroitsForm::Ouvrir(QWidget* owner)
{
    TAttributionDroitsForm form(owner);
    if (!form.Preparer()) return;
    ShowModal(&form);
}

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
        ShowMessage(QStringLiteral("Aucun utilisateur n'est enregistré."));
        TCUtilisateur::FreeCombobox(ComboBoxUtilisateur);
        return false;
    }
    SwitchInitializedTo(false);
    ComboBoxUtilisateurChange();
    for (const QString& tab : kTabsEcriture)
        if (QWidget* w = OngletDe(PageContro, tab)) w->setEnabled(s.CanEditArchive);
    for (const QString& name : kBoxesEcriture)
        if (QCheckBox* b = Box(name)) b->setEnabled(s.CanEditArchive);
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" - Gestion des droits des utilisateurs"));
    return true;
}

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

void TAttributionDroitsForm::UpdateRights(const QString& Login)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT droit FROM DROITS WHERE utilisateur = :login"),
                             {{QStringLiteral("login"), Login}});
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    QStringList codes;
    for (d->First(); !d->Eof(); d->Next()) codes << d->FieldByName(QStringLiteral("droit")).AsString();
    dm->CloseAllDataSet();

    ListeDroit = codes;
    AncienneDroits = codes.join(QStringLiteral(", "));
    SwitchInitializedTo(false);
    for (QCheckBox* box : boxes_) box->setChecked(ListeDroit.contains(droitDe_.value(box)->Code));
    SwitchInitializedTo(true);
    loginCharge_ = Login;
    ButtonEnregistrerSchooling->setEnabled(true);
}

void TAttributionDroitsForm::CocherSansAction(const QString& code, bool checked)
{
    const bool was = Initialized;
    SwitchInitializedTo(false);
    for (QCheckBox* box : boxes_)
        if (droitDe_.value(box)->Code == code) box->setChecked(checked);
    SwitchInitializedTo(was);
}

const TAttributionDroitsForm::TToutSelectionner* TAttributionDroitsForm::ToutSelectionnerDe(const QString& tab,
                                                                                           const QString& subTab) const
{
    for (const TToutSelectionner& t : toutSelectionner_)
        if (t.Tab == tab && t.SubTab == subTab) return &t;
    return nullptr;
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

void TAttributionDroitsForm::DroitClick(QCheckBox* box)
{
    const TDroitBox* droit = droitDe_.value(box);
    if (!droit) return;
    const QString& code = droit->Code;
    if (box->isChecked()) {
        const TDroitRequis* lien = LienDe(code);
        const bool requisEnPremier = lien && lien->RequisEnPremier;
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
        for (const QString& dependant : DroitsDependantsDe(code))
            if (ListeDroit.contains(dependant)) {
                ListeDroit.removeAll(dependant);
                CocherSansAction(dependant, false);
            }
    }
    const TToutSelectionner* tout = ToutSelectionnerDe(droit->Tab, droit->SubTab);
    if (tout && tout->Marque) tout->Box->setCheckState(Qt::PartiallyChecked);
}

void TAttributionDroitsForm::ToutSelectionnerClick(QCheckBox* box)
{
    const TToutSelectionner* tout = nullptr;
    for (const TToutSelectionner& t : toutSelectionner_)
        if (t.Box == box) tout = &t;
    if (!tout) return;
    QVector<QCheckBox*> cibles = BoxesDuTab(*tout);
    if (tout->Marque) {
        box->setCheckState(Qt::Checked);
    } else {
        if (box->checkState() != Qt::Checked) return;
        // "Versements": only the two boxes that start a payment.
        if (tout->SubTab == QLatin1String("Versements"))
            cibles = {Box(QStringLiteral("CheckBoxCreationDesFrais")), Box(QStringLiteral("CheckBoxAjoutVersement"))};
    }
    for (QCheckBox* cible : cibles) {
        if (!cible->isEnabled()) continue;
        const bool was = Initialized;
        SwitchInitializedTo(false);
        cible->setChecked(true);
        SwitchInitializedTo(was);
        DroitClick(cible);
    }
}

void TAttributionDroitsForm::ButtonEnregistrerClick()
{
    if (loginCharge_.isEmpty()) return;
    const QString login = loginCharge_;
    QStringList valeurs;
    for (const QString& code : ListeDroit)
        valeurs << QStringLiteral("(") + QuotedStr(code) + QStringLiteral(", ") + QuotedStr(login) + QStringLiteral(")");
    NouveauxDroits = ListeDroit.join(QStringLiteral(", "));
    if (ListeDroit.isEmpty()
        && MessageDlg(QStringLiteral("L'utilisateur '") + nomCharge_
                          + QStringLiteral("' n'aura plus de droits, voulez-vous continuer?"),
                      TMsgDlgType::mtConfirmation, mbYesNo)
               != mrYes) {
        ComboBoxUtilisateurChange();
        return;
    }
    const QString libelle = NouveauxDroits == AncienneDroits
                                ? QString()
                                : QStringLiteral("Modification des droits de l'utilisateur :  ") + login
                                      + QStringLiteral("\r\n Anciens Droits : ") + AncienneDroits
                                      + QStringLiteral("\r\nNouveaux Droits : ") + NouveauxDroits;
    // A failed save shows its message without a sound.
    EcrireEnTransaction(
        [&] {
            TTQDataModule* dm = TQDataModule;
            TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM DROITS WHERE utilisateur = :login"),
                                {{QStringLiteral("login"), login}});
            if (!valeurs.isEmpty())
                TTQDataModule::Exec(dm->SQLQuery2,
                                    QStringLiteral("INSERT INTO droits (droit, utilisateur) VALUES ") + valeurs.join(QStringLiteral(", ")));
        },
        {Session().Login, libelle, QStringLiteral("Modification"), DomaineAdministration}, false,
        QStringLiteral("Opération annulée. Une erreur s'est produite "));
}
