/*
 * Login form of the program and the start-up checks that precede it. Timer1Timer reads the
 * connection settings, tests the central and the year's databases, runs the configuration wizard
 * where needed, then fills the year list and shows the form. BitBtn1Click checks the account,
 * fills the login state in Session() and opens the main window, while ComboBoxAnneesChange moves
 * that state to another school year. The methods share the attempt counter, reset at each showing,
 * and PeutFermer, which must be true before the form accepts being closed.
 */
#include "Upassword.h"

#include "AccueilU.h"
#include "AssistantConfigU.h"
#include "ColonnesBulletin.h"
#include "Dialogs.h"
#include "DonneesConnexion.h"
#include "DroitsCatalogue.h"
#include "FichierParametres.h"
#include "GardeFormulaires.h"
#include "JournalU.h"
#include "LoginState.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

TPassword* Password = nullptr;

namespace {
// Ends with a blank line because the exception's text is always appended to it, whereas
// kSwitchFailed is also shown alone.
const QString kConnectionFailed = QStringLiteral(
    "Impossible de se connecter au serveur de base de données.\r\nParamètres de connexion incorrectes.\r\n\r\n");
const QString kSwitchFailed = QStringLiteral(
    "Impossible de se connecter au serveur de base de données.\r\nVeuillez vérifier les paramètres de connexion.");
const QString kTitreApplication = QStringLiteral("TALVEN Duruzi 2019");
const QString kOperationConnexion = QStringLiteral("Connexion");
const QString kDomaineAdministration = QStringLiteral("Administration de la Base de donnees");

// Login attempts since the login form was last shown.
int gTentatives = 0;

// Common start of the journal text of an attempt; callers append the outcome. For login "abc", a
// second failed try gives "[abc] - Duruzi - Tentative de connexion, Essai 2. Login ou mot de passe
// incorrect."
QString AttemptText(const QString& login)
{
    return QStringLiteral("[") + login + QStringLiteral("] - Duruzi - Tentative de connexion, ");
}

// Shown at start-up when school years exist but the number of active ones is not exactly 1.
const QString kInconsistent = QStringLiteral(
    "Il y'a des incohérences au niveau de la base de données. Pour assurer un bon fonctionnement de votre "
    "application, vous devez contacter votre fournisseur");
} // namespace

TPassword::TPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Password"));
    setWindowTitle(QStringLiteral("Connexion"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(350, 240);

    // Sets the object name and returns the widget with its own pointer type, so creation, naming
    // and assignment fit in one statement.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Label4 = named(new QLabel(QStringLiteral("Entrez votre identifiant..."), this), "Label4");
    Label1 = named(new QLabel(QStringLiteral("Année :"), this), "Label1");
    Label2 = named(new QLabel(QStringLiteral("Login :"), this), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Mot de passe :"), this), "Label3");
    ComboBoxAnnees = named(new QComboBox(this), "ComboBoxAnnees");
    EditLogin = named(new QLineEdit(this), "EditLogin");
    EditLogin->setMaxLength(30);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setMaxLength(30);
    Edit2->setEchoMode(QLineEdit::Password);
    BitBtn1 = named(new QPushButton(QStringLiteral("&Valider"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    // The login and the password are validated by Return, as every login box is.
    ValiderParEntree(this);
    BitBtn2 = named(new QPushButton(QStringLiteral("&Annuler"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("&Quitter"), this), "BitBtn3");
    Image2 = named(new QLabel(this), "Image2");
    Image2->setFixedSize(48, 48);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBoxAnnees, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(EditLogin, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    auto* head = new QHBoxLayout;
    head->addWidget(Image2);
    head->addWidget(Label4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Tab goes from the login to the password and Valider first; the year list comes late in the
    // order although it stands at the top, since the year is already chosen when the form appears.
    setTabOrder(EditLogin, Edit2);
    setTabOrder(Edit2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, ComboBoxAnnees);
    setTabOrder(ComboBoxAnnees, BitBtn3);

    connect(BitBtn1, &QPushButton::clicked, this, &TPassword::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TPassword::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TPassword::BitBtn3Click);
    // The user's choice only: filling the list at start-up switches nothing.
    connect(ComboBoxAnnees, &QComboBox::activated, this, &TPassword::ComboBoxAnneesChange);

    // Only prepared here, not started. The timer repeats, so Timer1Timer has to stop it itself to
    // run once per start.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &TPassword::Timer1Timer);
}

// Ends the program after a start-up failure. PeutFermer must be set before close(), as closeEvent
// ignores the request otherwise. Callers return right after this call, so that no later start-up
// step runs.
void TPassword::Stop(const QString& message, bool warning)
{
    MessageDlg(message, warning ? TMsgDlgType::mtWarning : TMsgDlgType::mtError, mbOK);
    PeutFermer = true;
    close();
    ApplicationTerminate();
}

void TPassword::Timer1Timer()
{
    Quit = false;
    // Stopped before anything else: the message boxes and the wizard below run their own event
    // loops, in which a 10 ms repeating timer would fire again and start this method a second
    // time.
    Timer1->stop();
    TLoginState& s = Session();

    const QString path = GetConfigFilePath();
    if (!QFile::exists(path)) {
        Stop(QStringLiteral("Le fichier de paramètres de connexion \"%1\" est introuvable.\r\n"
                            "Veuillez d'abord exécuter l'installateur du serveur de base de données de TALVEN "
                            "(duruzi-install) avant de continuer.")
                 .arg(path),
             true);
        return;
    }

    // A damaged or incomplete file is told as such, before any connection is tried with its values.
    try {
        const TParametresConnexion p = LireFichierParametres(path);
        s.BaseDeDonneesTQ = p.BaseDeDonnees;
        s.Serveur = p.Serveur;
        s.Port = p.Port;
        s.Utilisateur = p.Utilisateur;
        s.MotDePasse = p.MotDePasse;
    } catch (const Exception& e) {
        Stop(e.Message, true);
        return;
    }

    TTQDataModule* dm = TQDataModule;
    // The configuration wizard records the school year, the school and its administrator,
    // and sets the year of the login; false when the user left it.
    auto assistant = [&](const QString& annee) {
        dm->CloseTarquelinConnection();
        TAssistantConfig w(this);
        w.AnneeScolaireEdit->setText(annee);
        w.AfficherAccueil();
        ShowModal(&w);
        if (w.OK) return true;
        PeutFermer = true;
        ApplicationTerminate();
        return false;
    };
    // Becomes true only when a year was already registered. A year just created by the wizard is
    // not checked for its configuration again below.
    bool verifierConfiguration = false;
    try {
        // Opening and closing at once is a test: it proves the settings reach the central database
        // and leaves them set on the connection for the reads that follow.
        dm->TQTarquelinSQLConnection->SetParams(s.Serveur, s.BaseDeDonneesTQ, s.Utilisateur, s.Port, s.MotDePasse);
        dm->TQTarquelinSQLConnection->Open();
        dm->TQTarquelinSQLConnection->Close();
    } catch (const std::exception& e) {
        Stop(kConnectionFailed + ExceptionMessage(e));
        return;
    }

    try {
        // Three cases: no year at all starts the wizard with the current school year proposed;
        // years with exactly one active take that one for the login; zero or several active years
        // stop the program, because no year could be chosen for the user.
        const int annees = DonneesConnexion::NombreAnnees();
        if (annees == 0) {
            if (!assistant(GetAnneeScolaireCourante())) return;
        } else {
            if (DonneesConnexion::NombreAnneesActives() != 1) {
                Stop(kInconsistent);
                return;
            }
            const DonneesConnexion::TAnnee active = DonneesConnexion::AnneeActive();
            s.AnneeActive = active.Active;
            s.Annee = active.Code;
            s.BaseDeDonnees = YearDatabaseName(s.Annee);
            verifierConfiguration = true;
        }
        dm->CloseAllDataSet();
    } catch (const std::exception& e) {
        Stop(QStringLiteral("Une erreur est survenue : \r\n") + ExceptionMessage(e));
        return;
    }

    try {
        // Same test for the year's database. It must come after the block above, which settles
        // s.BaseDeDonnees either from the active year or through the wizard.
        dm->TQSQLConnection->SetParams(s.Serveur, s.BaseDeDonnees, s.Utilisateur, s.Port, s.MotDePasse);
        dm->TQSQLConnection->Open();
        dm->TQSQLConnection->Close();
    } catch (const std::exception& e) {
        Stop(kConnectionFailed + ExceptionMessage(e));
        return;
    }

    // A year registered before its database was configured (a first run that stopped halfway):
    // the wizard finishes it.
    if (verifierConfiguration) {
        bool configuree = true;
        try {
            configuree = DonneesConnexion::AnneeConfiguree();
        } catch (const std::exception& e) {
            Stop(QStringLiteral("Une erreur est survenue : \r\n") + ExceptionMessage(e));
            return;
        }
        if (!configuree && !assistant(s.Annee)) return;
    }

    // Quit was cleared on entry, so it can be true here only if it was set while the steps above
    // ran.
    if (Quit) {
        PeutFermer = true;
        ApplicationTerminate();
        return;
    }

    try {
        InitData();
    } catch (const std::exception& e) {
        Stop(QStringLiteral("Une erreur est survenue : \r\n") + ExceptionMessage(e));
        return;
    }
    // show() leads to showEvent, which resets the attempt counter and locks the form against
    // closing until a login succeeds or the program ends.
    if (Accueil) Accueil->hide();
    show();
}

// Fills the year list from the central database and selects the year of the login state. The codes
// are sorted before indexOf, so that the index found is also the row in the list; a year not found
// gives -1, which leaves no row selected.
void TPassword::InitData()
{
    TTQDataModule* dm = TQDataModule;
    QStringList codes = DonneesConnexion::CodesAnnees();
    codes.sort();  // the list keeps itself in alphabetical order
    ComboBoxAnnees->clear();
    ComboBoxAnnees->addItems(codes);
    ComboBoxAnnees->setCurrentIndex(int(codes.indexOf(Session().Annee)));
    dm->CloseTarquelinConnection();
}

// Refreshes the year list when the years may have changed since it was filled. The years are read
// in full before the list is touched, so a failed read leaves both the list and the login state as
// they were. The central connection is closed on both paths.
void TPassword::RelireAnnees()
{
    TLoginState& s = Session();
    QList<DonneesConnexion::TAnnee> annees;
    try {
        annees = DonneesConnexion::Annees();
    } catch (const std::exception& e) {
        TQDataModule->CloseTarquelinConnection();
        MessageDlg(QStringLiteral("Impossible de relire les années scolaires de la base centrale : la liste reste "
                                  "celle qui était affichée.\r\n\r\n")
                       + ExceptionMessage(e),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    TQDataModule->CloseTarquelinConnection();
    QStringList codes;
    QStringList actives;
    for (const DonneesConnexion::TAnnee& a : annees) {
        codes << a.Code;
        if (a.Active) actives << a.Code;
        // The year of the last login may have been closed since (another became active).
        if (a.Code == s.Annee) s.AnneeActive = a.Active;
    }
    codes.sort();  // the list keeps itself in alphabetical order
    ComboBoxAnnees->clear();
    ComboBoxAnnees->addItems(codes);
    ComboBoxAnnees->setCurrentIndex(int(codes.indexOf(s.Annee)));
    // The active year is chosen, as at start; without exactly one, the year of the last login stays.
    if (actives.size() == 1 && actives.first() != s.Annee) {
        ComboBoxAnnees->setCurrentIndex(int(codes.indexOf(actives.first())));
        // Called by hand because setCurrentIndex does not emit activated, the only signal
        // connected. If the switch fails, it goes back to the previous year with the active flag
        // the loop has just refreshed.
        ComboBoxAnneesChange();
    }
}

void TPassword::BitBtn2Click()
{
    EditLogin->clear();
    Edit2->clear();
    EditLogin->setFocus();
}

void TPassword::BitBtn3Click()
{
    if (MessageDlg(QStringLiteral("Êtes-vous sûr de vouloir fermer le logiciel ?"), TMsgDlgType::mtConfirmation, mbYesNo)
        == mrYes) {
        PeutFermer = true;
        ApplicationTerminate();
    }
}

// Lets code outside this unit read the counter, which is local to the file.
int TPassword::Tentatives()
{
    return gTentatives;
}

// Each showing starts a new series of attempts and forbids closing again, since a successful login
// left PeutFermer true.
void TPassword::FormShow()
{
    PeutFermer = false;
    gTentatives = 0;
}

void TPassword::showEvent(QShowEvent* event)
{
    FormShow();
    CenterForm(this);
    QDialog::showEvent(event);
}

// While PeutFermer is false, close requests are ignored. Code that really wants the form closed
// sets the flag first.
void TPassword::closeEvent(QCloseEvent* event)
{
    if (PeutFermer) event->accept();
    else event->ignore();
}

void TPassword::reject()
{
    // Escape does not close the form unless it may close.
    if (PeutFermer) QDialog::reject();
}

// Common end of every refused login: journal, sound, then message. BitBtn1Click has already
// counted the attempt, so essai starts at 1. Tries 1, 2 and 4 show the plain message, try 3 adds
// that two remain, and try 5 ends the program without a message. clearPassword is true only for
// wrong credentials; a disabled account or one without a staff record keeps the typed password.
void TPassword::Refuse(const QString& login, const QString& reason, const QString& message, bool clearPassword)
{
    const int essai = gTentatives;
    // No account matched: the attempt is journalled under the text typed.
    TJournal::UpdateJournal(login,
                            AttemptText(login) + QStringLiteral("Essai ") + QString::number(essai) + QStringLiteral(". ")
                                + reason,
                            kOperationConnexion, kDomaineAdministration);
    PlayFailureSound();
    if (essai == 5) {
        PeutFermer = true;
        ApplicationTerminate();
        return;
    }
    if (clearPassword) {
        Edit2->clear();
        Edit2->setFocus();
    }
    MessageDlg(essai == 3 ? message + QStringLiteral("\r\nIl vous reste 2 essais...") : message, TMsgDlgType::mtError,
               mbOK);
}

// Validates the typed credentials and opens the session. The refusals come in a fixed order:
// unknown account, disabled account, teacher without a staff record, then archived year without
// the right to consult it. The login state is written only once the first three have passed.
void TPassword::BitBtn1Click()
{
    TLoginState& s = Session();
    const QString login = EditLogin->text();
    try {
        const std::optional<DonneesConnexion::TCompte> compte = DonneesConnexion::Compte(login, Edit2->text());
        // Counted after the query returned: if reading the account throws, the message below is
        // shown and the attempt does not count.
        ++gTentatives;
        if (!compte) {
            Refuse(login, QStringLiteral("Login ou mot de passe incorrect."),
                   QStringLiteral("Nom d'utilisateur ou mot de passe incorrect..."), true);
            return;
        }
        if (compte->Etat == QLatin1String("0")) {
            Refuse(login, QStringLiteral("Compte désactivé."), QStringLiteral("Votre compte n'est pas opérationnel..."),
                   false);
            return;
        }
        // A teacher's account is that of his staff record (its login is his matricule): once the
        // record is deleted, the account opens nothing.
        if (compte->Enseignant && !compte->Personnel) {
            Refuse(login, QStringLiteral("Compte d'enseignant sans membre du personnel."),
                   QStringLiteral("Votre compte d'enseignant ne correspond plus à aucun membre du personnel : il n'est pas "
                                  "opérationnel. Adressez-vous à l'administrateur."),
                   false);
            return;
        }

        // The password is right and the account active.
        const int essais = gTentatives;
        // The next failure makes the counter 6, which is past both values Refuse tests (3 and 5).
        gTentatives = 5;  // later failures in this showing of the form never end the program
        // The account's own login (the comparison ignores case and trailing blanks): the author of
        // every journal row and the name of the user's objects.
        s.ClearUser();
        s.Login = compte->Login;
        s.Pass = Edit2->text();
        s.Name = compte->Nom;
        s.IsEnseignant = compte->Enseignant;

        // Loaded before the archive test below, which asks the login state for a right.
        s.Droits = DonneesConnexion::Droits(s.Login);

        // A past school year needs the right to consult the archives. The refusal is journalled as
        // such, and nothing of the refused login stays in the login state.
        const QString essaisText = AttemptText(login) + QStringLiteral("Nombre d'essais: ") + QString::number(essais);
        if (!s.AnneeActive && !s.HasRight(Droit::CONSULTER_LES_ARCHIVES)) {
            // Journalled before ClearUser, since the row is written under s.Login.
            TJournal::UpdateJournal(s.Login, essaisText + QStringLiteral(". Connexion refusée (année archivée)."),
                                    kOperationConnexion, kDomaineAdministration);
            MessageDlg(QStringLiteral("Vous n'êtes pas autorisé à vous connecter pour l'année scolaire ") + s.Annee,
                       TMsgDlgType::mtError, mbOK);
            Edit2->clear();
            s.ClearUser();
            return;
        }
        Deconnexion = false;
        TJournal::UpdateJournal(s.Login, essaisText + QStringLiteral(". Connexion réussie."), kOperationConnexion,
                                kDomaineAdministration);

        AfficherEtablissement(Accueil, s.Annee);
        RelireReglagesDeSession(s.Annee);
        // Writing is allowed in the active year for everyone who logs in, and in an archived one
        // only with the right to modify archives. It is set before ShapeMenu, because the menu
        // depends on the right to write in the school year.
        s.CanEditArchive = s.AnneeActive || s.HasRight(Droit::MODIFIER_LES_ARCHIVES);
        if (Accueil && Accueil->ShapeMenu) Accueil->ShapeMenu();
        PlaySoundFile(QStringLiteral("son/ouverture.wav"));
        PeutFermer = true;
        hide();
        // A teacher whose password is still his login is sent to the password form before the main
        // window appears. The test compares the account's own login with the password as typed,
        // and InitialiserMotDePasse is checked first because it may not be set.
        if (s.IsEnseignant && s.Login == s.Pass && InitialiserMotDePasse)
            InitialiserMotDePasse(this, s.Login, QStringLiteral("Initialisation du mot de passe"));
        if (Accueil) {
            Accueil->RefreshUserPanel();
            Accueil->show();
        }
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// Moves the login state and the year's connection to the year selected in the list. The new values
// are written to the state first and tested after, so every failure path must call restore before
// it returns.
void TPassword::ComboBoxAnneesChange()
{
    TLoginState& s = Session();
    TTQDataModule* dm = TQDataModule;
    const QString chosen = ComboBoxAnnees->currentText();
    const QString previousAnnee = s.Annee;
    const bool previousActive = s.AnneeActive;
    const QString previousBase = s.BaseDeDonnees;
    // A failed switch leaves the login on the year whose database the connection still reaches.
    auto restore = [&] {
        s.Annee = previousAnnee;
        s.AnneeActive = previousActive;
        s.BaseDeDonnees = previousBase;
        dm->TQSQLConnection->Close();
        dm->TQSQLConnection->SetParams(s.Serveur, s.BaseDeDonnees, s.Utilisateur, s.Port, s.MotDePasse);
        ComboBoxAnnees->setCurrentIndex(ComboBoxAnnees->findText(previousAnnee));
    };

    std::optional<DonneesConnexion::TAnnee> year;
    try {
        year = DonneesConnexion::Annee(chosen);
    } catch (const std::exception& e) {
        dm->CloseTarquelinConnection();
        restore();
        MessageDlg(kSwitchFailed + QStringLiteral("\r\n\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The chosen code no longer matches a registered year: the previous one is selected again
    // without a message.
    if (!year) {
        dm->CloseTarquelinConnection();
        dm->CloseAllDataSet();
        restore();
        return;
    }
    s.AnneeActive = year->Active;
    s.Annee = year->Code;
    s.BaseDeDonnees = YearDatabaseName(chosen);
    dm->CloseTarquelinConnection();

    // Tries the new database apart from the program's own connection, which is changed only once
    // this succeeds.
    if (!TestConnection(s.BaseDeDonnees, s.Utilisateur, s.MotDePasse, s.Serveur, s.Port)) {
        restore();
        MessageDlg(kSwitchFailed, TMsgDlgType::mtError, mbOK);
        return;
    }
    try {
        // Closed before the new settings are given, then opened once to prove they work. It ends
        // closed, as at start-up, with the new year's settings in place.
        dm->TQSQLConnection->Close();
        dm->TQSQLConnection->SetParams(s.Serveur, s.BaseDeDonnees, s.Utilisateur, s.Port, s.MotDePasse);
        dm->TQSQLConnection->Open();
        dm->TQSQLConnection->Close();
    } catch (const std::exception&) {
        restore();
        MessageDlg(kSwitchFailed, TMsgDlgType::mtError, mbOK);
        return;
    }
    // Done last, once the switch has succeeded, so that no data set stays open on rows of the
    // previous year.
    dm->CloseAllDataSet();
}

// Shows the school's identity for the given year: logo, names and mottos on the main window, and
// the title everywhere. Accueil may be null; the application's name and display name are then
// still set, and only the window is skipped.
void AfficherEtablissement(TAccueil* Accueil, const QString& Annee)
{
    const QString nomFr = DonneesConnexion::NomEtablissement();
    const QImage logo = TParametre::GetParamValueBlob(Annee, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QImage());
    const QString title = kTitreApplication + QStringLiteral(" - ") + nomFr;
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(title);
    // Reads one text setting of the year. It captures Annee by reference, which is enough because
    // it is used only within this function.
    auto param = [&Annee](const char* key) { return TParametre::GetParamValueText(Annee, QLatin1String(key), QString()); };
    // The French name comes from NomEtablissement, the English one from the year's settings. The "
    // -- " is added whatever the settings return, for the names as for the mottos.
    const QString names = nomFr + QStringLiteral(" -- ") + param("TALVEN_SCHOOL_NAME_EN");
    const QString mottos = param("TALVEN_SCHOOL_DEVISE_FR") + QStringLiteral(" -- ") + param("TALVEN_SCHOOL_DEVISE_EN");
    if (Accueil) {
        Accueil->ImageLogo->SetPicture(logo);
        Accueil->SetBanner(names, mottos);
        Accueil->setWindowTitle(title);
    }
}
