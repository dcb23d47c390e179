/*
 * Lists the user accounts in a grid, with a search, an active filter and the actions on the
 * selected account. Rafraichir reads the dataset and rebuilds the grid from it; selecting a row
 * then moves the dataset to the matching record. The actions work on that current record, so grid
 * row and dataset position must stay in step. ClientDataSet1AfterScroll sets the actions that
 * depend on the record, and EcrituresPermises holds back the ones that write. Preparer must run
 * before the form is shown, as Ouvrir does.
 */
#include "ListeUtilisateursU.h"

#include "AnneeModifiable.h"
#include "Database.h"
#include "Dialogs.h"
#include "DonneesMotDePasse.h"
#include "DonneesUtilisateurs.h"
#include "GridList.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "UnitResetPwd.h"
#include "enreguserU.h"
#include "modifpassuserU.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {
// Dataset fields in column order: index c here is grid column c, so this list and the captions
// given to CreerGrilleListe must change together.
const QStringList kChamps{QStringLiteral("login"), QStringLiteral("nom"), QStringLiteral("etat"),
                          QStringLiteral("enseignant")};
} // namespace

TListeUtilisateurs::TListeUtilisateurs(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ListeUtilisateurs"));
    // Names the object and returns it with its own type, so creation, naming and assignment fit in
    // one expression.
    auto make = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Login"), QStringLiteral("Nom"), QStringLiteral("Actif"), QStringLiteral("Enseignant")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenuUtilisateur = make(new QMenu(this), "PopupMenuUtilisateur");
    PopupMenuUtilisateur->setToolTipsVisible(true);  // a greyed item says why
    MenuItemResetPwd = make(PopupMenuUtilisateur->addAction(QStringLiteral("Réinitialiser le mot de passe")),
                            "MenuItemResetPwd");

    RadioGroupRecherche = make(new QGroupBox(QStringLiteral("Recherche"), this), "RadioGroupRecherche");
    RadioGroupRechercheItems = new QButtonGroup(this);
    auto* radios = new QHBoxLayout(RadioGroupRecherche);
    int i = 0;
    for (const QString& text : {QStringLiteral("Login"), QStringLiteral("Nom")}) {
        auto* b = new QRadioButton(text, RadioGroupRecherche);
        // The ids follow the order of the texts: 0 for Login, 1 for Nom. Rafraichir relies on 0
        // meaning a search by login.
        RadioGroupRechercheItems->addButton(b, i++);
        radios->addWidget(b);
    }
    RadioGroupRechercheItems->button(0)->setChecked(true);
    EditRecherche = make(new QLineEdit(this), "EditRecherche");
    CheckBoxActifInactif = make(new QCheckBox(QStringLiteral("Afficher les utilisateurs actifs"), this), "CheckBoxActifInactif");
    CheckBoxActifInactif->setChecked(true);
    ButtonNouveau = make(new QPushButton(QStringLiteral("Nouveau"), this), "ButtonNouveau");
    ButtonModifier = make(new QPushButton(QStringLiteral("Modifier"), this), "ButtonModifier");
    ButtonActiverDesactiver = make(new QPushButton(QStringLiteral("Désactiver"), this), "ButtonActiverDesactiver");
    ButtonFermer = make(new QPushButton(QStringLiteral("Fermer"), this), "ButtonFermer");
    LabelAnneeNonModifiable = CreerLabelAnneeNonModifiable(this);

    ClientDataSet1 = DonneesUtilisateurs::CreerLecture(this, DataSetProvider1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(RadioGroupRecherche, 0, 0);
    grid->addWidget(EditRecherche, 0, 1);
    grid->addWidget(CheckBoxActifInactif, 0, 2);
    grid->addWidget(LabelAnneeNonModifiable, 1, 0, 1, 3);
    grid->addWidget(DBGrid1, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonNouveau, ButtonModifier, ButtonActiverDesactiver}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ButtonFermer);
    grid->addLayout(buttons, 3, 0, 1, 3);
    resize(640, 420);

    connect(EditRecherche, &QLineEdit::textChanged, this, [this] { Rafraichir(); });
    connect(CheckBoxActifInactif, &QCheckBox::clicked, this, [this] { Rafraichir(); });
    // idClicked comes from a user's click and not from setChecked, so the setChecked in
    // SetItemIndex does not call it again.
    connect(RadioGroupRechercheItems, &QButtonGroup::idClicked, this, [this](int id) { SetItemIndex(id); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Grid rows count from 0 and records from 1: selecting row 4 moves the dataset to record
        // 5. Changes made while the grid is being filled are ignored, as is row -1, which means no
        // current cell.
        if (remplissage_ || row < 0) return;
        ClientDataSet1->SetRecNo(row + 1);
        ClientDataSet1AfterScroll();
    });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuUtilisateur->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
    connect(MenuItemResetPwd, &QAction::triggered, this, &TListeUtilisateurs::MenuItemResetPwdClick);
    connect(ButtonNouveau, &QPushButton::clicked, this, &TListeUtilisateurs::ButtonNouveauClick);
    connect(ButtonModifier, &QPushButton::clicked, this, &TListeUtilisateurs::ButtonModifierClick);
    connect(ButtonActiverDesactiver, &QPushButton::clicked, this, &TListeUtilisateurs::ButtonActiverDesactiverClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &TListeUtilisateurs::ButtonFermerClick);
}

TListeUtilisateurs::~TListeUtilisateurs()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TListeUtilisateurs::Ouvrir(QWidget* owner)
{
    TListeUtilisateurs form(owner);
    form.Preparer();
    ShowModal(&form);
}

void TListeUtilisateurs::Preparer()
{
    // This button depends on the year alone and not on the selected row, so it is set once here;
    // the others are worked out again on each refresh.
    ButtonNouveau->setEnabled(EcrituresPermises());
    // A year the login may not write: the accounts are only listed, and the list says why.
    const QString refus = SignalerAnneeNonModifiable(LabelAnneeNonModifiable);
    for (QPushButton* b : {ButtonNouveau, ButtonModifier, ButtonActiverDesactiver}) b->setToolTip(refus);
    // Without a refusal the item keeps its own text as tooltip, since the menu shows tooltips for
    // its items.
    MenuItemResetPwd->setToolTip(refus.isEmpty() ? MenuItemResetPwd->text() : refus);
    setWindowTitle(QStringLiteral("Gestion des utilisateurs"));
    Rafraichir();
}

bool TListeUtilisateurs::EcrituresPermises() const
{
    return Session().CanEditArchive && RefusAnneeNonModifiable().isEmpty();
}

bool TListeUtilisateurs::EstUtilisateurConnecte(const QString& login) const
{
    // As the server compares logins: without regard to case or trailing blanks.
    return DonneesMotDePasse::EstLeCompteConnecte(login);
}

int TListeUtilisateurs::ItemIndex() const
{
    return RadioGroupRechercheItems->checkedId();
}

// The index must be 0 or 1, because button() returns null for an id outside the group. Changing
// the search field empties the text; with signals blocked, clear() does not trigger a refresh of
// its own, and the list is read once instead of twice.
void TListeUtilisateurs::SetItemIndex(int index)
{
    RadioGroupRechercheItems->button(index)->setChecked(true);
    const QSignalBlocker bloque(EditRecherche);
    EditRecherche->clear();
    Rafraichir();
}

// Reads the accounts again with the current text, search field and filter, then rebuilds the grid
// and the state of the buttons. The selection goes back to the first row, so a caller that still
// needs the former record must copy its values beforehand.
void TListeUtilisateurs::Rafraichir()
{
    const QString texte = EditRecherche->text();
    const bool parLogin = ItemIndex() == 0;
    try {
        DonneesUtilisateurs::Lire(ClientDataSet1, texte, parLogin, CheckBoxActifInactif->isChecked());
    } catch (const std::exception& e) {
        // After a failed read the method carries on with the closed dataset, so the cells of the
        // previous list are cleared too.
        ClientDataSet1->Close();
        Avertir(ExceptionMessage(e), TMsgDlgType::mtError);
    }

    // Resizing the grid and setting its current cell can emit currentCellChanged; the flag keeps
    // that handler from moving the dataset during the loop below.
    remplissage_ = true;
    DBGrid1->clearContents();
    DBGrid1->setRowCount(ClientDataSet1->RecordCount());
    int row = 0;
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next(), ++row)
        for (int c = 0; c < kChamps.size(); ++c)
            DBGrid1->setItem(row, c, new QTableWidgetItem(ClientDataSet1->FieldByName(kChamps[c]).AsString()));
    // The loop leaves the dataset at its end. Going back to the first record matches the selection
    // of row 0.
    ClientDataSet1->First();
    if (row > 0) DBGrid1->setCurrentCell(0, 0);
    remplissage_ = false;

    const bool lignes = ClientDataSet1->RecordCount() > 0;
    ButtonModifier->setEnabled(EcrituresPermises() && lignes);
    // Called directly because the selection handler was muted during the filling.
    ClientDataSet1AfterScroll();
}

QString TListeUtilisateurs::LoginCourant() const
{
    if (ClientDataSet1->IsEmpty()) return QString();
    return ClientDataSet1->FieldByName(QStringLiteral("login")).AsString();
}

QString TListeUtilisateurs::ActifCourant() const
{
    if (ClientDataSet1->IsEmpty()) return QString();
    return ClientDataSet1->FieldByName(QStringLiteral("etat")).AsString();
}

// Sets the actions for the current record; both the selection handler and Rafraichir call it. For
// another user's account with "Oui", the button reads "Désactiver" and the password reset is
// offered; with another value it reads "Activer" and the reset is greyed. On the connected user's
// own account, or with no record, both are disabled.
void TListeUtilisateurs::ClientDataSet1AfterScroll()
{
    const bool ligne = !ClientDataSet1->IsEmpty();
    const bool autre = ligne && !EstUtilisateurConnecte(LoginCourant());
    ButtonActiverDesactiver->setEnabled(EcrituresPermises() && autre);
    ButtonActiverDesactiver->setText(ActifCourant() == QLatin1String("Oui") ? QStringLiteral("Désactiver")
                                                                             : QStringLiteral("Activer"));
    // Another user's password is an account of the year, written as the others are.
    MenuItemResetPwd->setEnabled(EcrituresPermises() && autre && ActifCourant() == QLatin1String("Oui"));
}

void TListeUtilisateurs::ButtonNouveauClick()
{
    if (!ButtonNouveau->isEnabled()) return;
    TEnregUser editeur(this);
    editeur.PreparerNouveau();
    ShowModal(&editeur);
    // The list is read again however the editor was closed.
    Rafraichir();
}

void TListeUtilisateurs::ButtonModifierClick()
{
    if (!ButtonModifier->isEnabled() || ClientDataSet1->IsEmpty()) return;
    TEnregUser editeur(this);
    editeur.PreparerModification(LoginCourant(), ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString());
    ShowModal(&editeur);
    Rafraichir();
}

void TListeUtilisateurs::ButtonActiverDesactiverClick()
{
    if (!ButtonActiverDesactiver->isEnabled() || ClientDataSet1->IsEmpty()) return;
    const QString login = LoginCourant();
    // The direction comes from the button's caption, so this text must stay identical to the one
    // set in ClientDataSet1AfterScroll.
    const bool desactiver = ButtonActiverDesactiver->text() == QStringLiteral("Désactiver");
    const QString question = (desactiver ? QStringLiteral("Voulez-vous désactiver l'utilisateur ")
                                         : QStringLiteral("Voulez-vous activer l'utilisateur "))
                             + login + QStringLiteral(" ?");
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    // Name and login are copied before Rafraichir, which moves the dataset to the first record;
    // read later, they could belong to another account.
    const QString nom = ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString().trimmed();
    if (!DonneesUtilisateurs::ChangerEtat(login, desactiver)) return;
    Rafraichir();
    // Login "A12" with name "Test" gives "A12 (Test)"; a blank name leaves just "A12".
    const QString qui = nom.isEmpty() ? login : login + QStringLiteral(" (") + nom + QLatin1Char(')');
    MessageDlg(desactiver ? QStringLiteral("Le compte de l'utilisateur %1 a été désactivé : il ne peut plus se connecter.").arg(qui)
                          : QStringLiteral("Le compte de l'utilisateur %1 a été activé : il peut de nouveau se connecter.").arg(qui),
               TMsgDlgType::mtInformation, mbOK);
}

void TListeUtilisateurs::MenuItemResetPwdClick()
{
    if (!MenuItemResetPwd->isEnabled() || ClientDataSet1->IsEmpty()) return;
    // No refresh follows, since none of the grid's columns shows the password.
    TFormResetPwd::Ouvrir(this, LoginCourant());
}
