/*
 * Runs a five-step setup wizard in a fixed-size dialog. The pages are frames of which one sits at
 * the top while the others wait below the visible area, and Etape holds the number of the step
 * shown. The next button checks the current page before moving on; leaving the year page tests the
 * databases, points the shared connections at them and sets two flags saying which records are
 * still missing. The last step writes only what those flags ask for, then copies the result into
 * the login state and accepts the dialog. The year must therefore be checked before the finish can
 * write anything.
 */
#include "AssistantConfigU.h"
#include "ControleSaisie.h"

#include "Dialogs.h"
#include "DonneesAssistantConfig.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "DroitsCatalogue.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitParametres.h"
#include "Upassword.h"
#include "modifpassuserU.h"
#include "UniteCUtilisateur.h"

#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {
constexpr int kLargeur = 541;
constexpr int kHauteur = 500;
// A page is 60 pixels shorter than the window; the strip left under it holds the three buttons,
// from y = 458 to 490. A taller page would cover them.
constexpr int kHauteurPage = 440;
const QString kErreur = QStringLiteral("Une erreur est survenue. \r\n");

QLabel* Titre(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// The layout of a page of the wizard, with its title at the top.
QVBoxLayout* MiseEnPage(QFrame* page, const QString& titre)
{
    // Passing the page to the constructor installs the layout on it, so the page owns the layout
    // and callers only add to it.
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(24, 24, 24, 24);
    v->addWidget(Titre(titre, page));
    return v;
}

// Adds the fields of a page, one captioned row each, then the free space under them.
void AjouterChamps(QVBoxLayout* page, std::initializer_list<std::pair<QString, QWidget*>> lignes)
{
    // The stretch is the last item of the page's layout. It pushes the rows up, and the password
    // page counts on it being last when it slips its rule in just before it.
    auto* f = new QFormLayout;
    for (const auto& [libelle, champ] : lignes) f->addRow(libelle, champ);
    page->addLayout(f);
    page->addStretch(1);
}

// What the first administrator can do, and how he reaches the rest.
QString TexteDroitsAdministrateur()
{
    // This text quotes menu paths and an installer command word for word, so it has to follow any
    // renaming of them.
    return QStringLiteral(
        "Le compte administrateur ne détient que les droits d'administration : comptes des utilisateurs et "
        "leurs droits, journal, sauvegarde. Une nouvelle année scolaire s'ouvre sur le serveur par le programme "
        "d'installation (duruzi-install --year AAAA/AAAA --admin LOGIN) : le chapitre « Une nouvelle année "
        "scolaire » du manuel (Aide > Sommaire) en donne les étapes.\n\n"
        "Pour paramétrer les classes, imprimer les listes ou lancer les calculs, attribuez-vous les droits "
        "voulus dans Administration > Utilisateur > Droits, puis choisissez Fichier > Déconnexion et reconnectez-vous : "
        "les nouveaux droits prennent effet à la connexion suivante.");
}

// A line of the wizard; a length of 0 leaves the limit to the column the line is saved into, given
// once the year's database is known (VerifierAnnee).
QLineEdit* Champ(QWidget* parent, const char* name, int maxLength, const QString& text = QString())
{
    // With maxLength 0 the line keeps Qt's own default limit until LimiterAuxColonnes() narrows
    // it.
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}
} // namespace

TAssistantConfig::TAssistantConfig(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AssistantConfig"));
    setWindowTitle(QStringLiteral("Tarquelin Version 1.0 -- Assistant de Configuration"));
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button, so
    // the user leaves through the quit button or Escape, which both ask first.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kLargeur, kHauteur);

    auto panel = [this](const char* name) {
        auto* p = new QFrame(this);
        p->setObjectName(QString::fromLatin1(name));
        p->setFrameShape(QFrame::StyledPanel);
        // Each page starts parked at y = 500, just under the bottom edge of the 500-pixel window:
        // it exists and can be filled, but is not seen until AllerA() moves it to y = 0.
        p->setGeometry(0, kHauteur, kLargeur, kHauteurPage);
        return p;
    };

    Panel1 = panel("Panel1");
    {
        QVBoxLayout* v = MiseEnPage(Panel1, QStringLiteral("Bienvenue dans l'Assistant de configuration de Tarquelin"));
        v->addSpacing(16);
        for (const QString& t : {QStringLiteral("Cet Assistant vous aide à :"),
                                 QStringLiteral("- Établir une connexion avec la base de données"),
                                 QStringLiteral("- Enregistrer les informations de votre établissement scolaire"),
                                 QStringLiteral("- Créer le compte administrateur"),
                                 QStringLiteral("- Initialiser la première session scolaire ")}) {
            auto* l = new QLabel(t, Panel1);
            l->setWordWrap(true);
            v->addWidget(l);
        }
        v->addStretch(1);
    }

    Panel5 = panel("Panel5");
    {
        QVBoxLayout* v = MiseEnPage(Panel5, QStringLiteral("Paramètres de connexion de TALVEN Duruzi"));
        v->addSpacing(16);
        // Nine characters are exactly a year written AAAA/AAAA, such as 2026/2027.
        AnneeScolaireEdit = Champ(Panel5, "AnneeScolaireEdit", 9);
        AjouterChamps(v, {{QStringLiteral("Année scolaire :"), AnneeScolaireEdit}});
    }

    Panel4 = panel("Panel4");
    {
        QVBoxLayout* v = MiseEnPage(Panel4, QStringLiteral("Informations sur votre établissement scolaire"));
        auto* sous = new QLabel(QStringLiteral("Entrez les informations demandées sur votre établissement scolaire"),
                                Panel4);
        sous->setWordWrap(true);
        v->addWidget(sous);
        v->addSpacing(12);
        NomEtablissementEdit = Champ(Panel4, "NomEtablissementEdit", 0, QStringLiteral("Lycée bilingue"));
        DeviseEdit = Champ(Panel4, "DeviseEdit", 0);
        LocalisationEdit = Champ(Panel4, "LocalisationEdit", 0, QStringLiteral("Yaoundé"));
        TelephoneEdit = Champ(Panel4, "TelephoneEdit", 0, QStringLiteral("(+237) "));
        AdresseEdit = Champ(Panel4, "AdresseEdit", 0);
        FaxEdit = Champ(Panel4, "FaxEdit", 0);
        AjouterChamps(v, {{QStringLiteral("Nom : *"), NomEtablissementEdit},
                          {QStringLiteral("Devise :"), DeviseEdit},
                          {QStringLiteral("Ville :"), LocalisationEdit},
                          {QStringLiteral("Téléphone :"), TelephoneEdit},
                          {QStringLiteral("Boîte postale :"), AdresseEdit},
                          {QStringLiteral("Fax :"), FaxEdit}});
    }

    Panel2 = panel("Panel2");
    {
        QVBoxLayout* v = MiseEnPage(Panel2, QStringLiteral("Administration et sécurité des informations"));
        v->addWidget(new QLabel(QStringLiteral("Créer et activer le compte administrateur"), Panel2));
        v->addSpacing(12);
        NomUtilisateurEdit = Champ(Panel2, "NomUtilisateurEdit", 0, QStringLiteral("Administrateur"));
        LoginEdit = Champ(Panel2, "LoginEdit", 0, QStringLiteral("admin"));
        // The two password lines have a fixed limit of 30, unlike the other lines of this page:
        // they are not in the list VerifierAnnee() gives to LimiterAuxColonnes(). Both need the
        // same limit, or a long password could never be confirmed.
        MotDePasseSMEdit = Champ(Panel2, "MotDePasseSMEdit", 30);
        MotDePasseSMEdit->setEchoMode(QLineEdit::Password);
        ConfirmMotDePasseEdit = Champ(Panel2, "ConfirmMotDePasseEdit", 30);
        ConfirmMotDePasseEdit->setEchoMode(QLineEdit::Password);
        AjouterChamps(v, {{QStringLiteral("Nom :"), NomUtilisateurEdit},
                          {QStringLiteral("Login : *"), LoginEdit},
                          {QStringLiteral("Mot de passe : *"), MotDePasseSMEdit},
                          {QStringLiteral("Confirmer le mot de passe : *"), ConfirmMotDePasseEdit}});
        auto* regle = new QLabel(QStringLiteral("Le mot de passe doit contenir au moins six caractères."), Panel2);
        regle->setWordWrap(true);
        // The index count() - 1 is the place of the closing stretch, so the rule lands right under
        // the fields. Adding it at the end would send it to the bottom of the page.
        v->insertWidget(v->count() - 1, regle);
    }

    Panel6 = panel("Panel6");
    {
        QVBoxLayout* v = MiseEnPage(Panel6, QStringLiteral("L'Assistant a terminé la configuration de Tarquelin"));
        v->addSpacing(16);
        auto* droits = new QLabel(TexteDroitsAdministrateur(), Panel6);
        droits->setObjectName(QStringLiteral("LabelDroitsAdministrateur"));
        droits->setWordWrap(true);
        v->addWidget(droits);
        v->addStretch(1);
    }

    auto bouton = [this](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // The callers pass x = 205, 315 and 425: buttons 100 wide, 10 apart, ending 16 pixels from
        // the right edge of the 541-pixel window.
        b->setGeometry(x, kHauteurPage + 18, 100, 32);
        return b;
    };
    BitBtn3 = bouton("BitBtn3", QStringLiteral("&Précédent"), kLargeur - 336);
    BitBtn4 = bouton("BitBtn4", QStringLiteral("&Suivant"), kLargeur - 226);
    BitBtn4->setDefault(true);
    BitBtn5 = bouton("BitBtn5", QStringLiteral("&Quitter"), kLargeur - 116);
    connect(BitBtn3, &QPushButton::clicked, this, &TAssistantConfig::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TAssistantConfig::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TAssistantConfig::BitBtn5Click);

    // The flags are reset before the first page is shown, and both calls come last because
    // AfficherAccueil() uses the panels and buttons created above.
    FormCreate();
    AfficherAccueil();
}

void TAssistantConfig::showEvent(QShowEvent* event)
{
    CenterForm(this);
    QDialog::showEvent(event);
}

void TAssistantConfig::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog at once on Escape. Sending the key to BitBtn5Click() keeps
    // the closing question and the end of the program in one path.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn5Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAssistantConfig::FormCreate()
{
    // Both flags at false mean that nothing is to be written. Only VerifierAnnee() raises them,
    // from what it finds in the databases.
    OK = false;
    CONFIGURATION_IS_EMPTY = false;
    BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE = false;
}

QFrame* TAssistantConfig::Page(int page) const
{
    // The panel numbers do not follow the steps: step 1 is Panel5 and step 3 is Panel2. Any number
    // outside 0 to 3 gives the finish page.
    switch (page) {
    case 0: return Panel1;
    case 1: return Panel5;
    case 2: return Panel4;
    case 3: return Panel2;
    default: return Panel6;
    }
}

QFrame* TAssistantConfig::PageCourante() const
{
    // The page shown is deduced from its position, not from Etape, so it relies on AllerA() being
    // the only one to put a panel at y = 0. The result is null when all of them are parked.
    for (QFrame* p : {Panel1, Panel5, Panel4, Panel2, Panel6})
        if (p->y() == 0) return p;
    return nullptr;
}

void TAssistantConfig::AllerA(int page)
{
    // All pages are parked before one is raised, so two can never overlap. Both buttons come back
    // visible each time: a caller that wants the previous button hidden must hide it after this
    // call. The caption of BitBtn4 is left alone, and callers reaching or leaving step 4 set it
    // themselves.
    for (QFrame* p : {Panel1, Panel5, Panel4, Panel2, Panel6}) p->move(0, kHauteur);
    Page(page)->move(0, 0);
    BitBtn3->show();
    BitBtn4->show();
    Etape = page;
}

void TAssistantConfig::AfficherAccueil()
{
    AllerA(0);
    BitBtn3->hide();
    Etape = 0;
    // Num tells whether the school and administrator pages belong to the path. It decides where
    // the previous button leads from the finish page and where Terminer() takes the school's name.
    Num = true;
}

void TAssistantConfig::BitBtn4Click()
{
    // Each step is checked when it is left, and the first refusal returns with the page unchanged,
    // so what was typed stays in place for correction.
    switch (Etape) {
    case 0:
        AllerA(1);
        break;
    case 1:
        // The result is not needed here: VerifierAnnee() moves to the next page itself, or shows
        // its message and stays.
        VerifierAnnee();
        break;
    case 2:
        // A name of blanks would be saved empty.
        if (NomEtablissementEdit->text().trimmed().isEmpty()) {
            MessageDlg(MessageNomEtablissementRequis, TMsgDlgType::mtError, mbOK);
            return;
        }
        AllerA(3);
        break;
    case 3:
        if (LoginEdit->text().length() <= 3) {
            MessageDlg(QStringLiteral("Veuillez entrer un login d'au moins quatre caractères."), TMsgDlgType::mtError, mbOK);
            return;
        }
        // The minimum comes from a shared constant, while the sentence shown on the page spells
        // out six characters. Changing one calls for changing the other.
        if (MotDePasseSMEdit->text().length() < LongueurMinimaleMotDePasse) {
            MessageDlg(MessageMotDePasseTropCourt, TMsgDlgType::mtError, mbOK);
            return;
        }
        // The function returns the reason for the refusal, and an empty text means the password is
        // accepted.
        if (const QString r = RefusCaracteresMotDePasse(MotDePasseSMEdit->text()); !r.isEmpty()) {
            MessageDlg(r, TMsgDlgType::mtError, mbOK);
            return;
        }
        if (MotDePasseSMEdit->text() != ConfirmMotDePasseEdit->text()) {
            MessageDlg(QStringLiteral("La confirmation du mot de passe est incorrecte."), TMsgDlgType::mtError, mbOK);
            return;
        }
        AllerA(4);
        BitBtn4->setText(QStringLiteral("&Terminer"));
        break;
    default:
        Terminer();
        break;
    }
}

bool TAssistantConfig::VerifierAnnee()
{
    TLoginState& s = Session();
    TTQDataModule* dm = TQDataModule;
    const QString annee = AnneeScolaireEdit->text();
    // Terminer() derives the session's database name from the same field with the same function,
    // so the program goes on with the database tested here.
    const QString base = YearDatabaseName(annee);
    try {
        // The central database is the one the settings file names.
        if (!TestConnection(s.BaseDeDonneesTQ, s.Utilisateur, s.MotDePasse, s.Serveur, s.Port)) {
            MessageDlg(QStringLiteral("LA BASE DE DONNÉES N'EXISTE PAS"), TMsgDlgType::mtInformation, mbOK);
            return false;
        }
        if (!TestConnection(base, s.Utilisateur, s.MotDePasse, s.Serveur, s.Port)) {
            MessageDlg(QStringLiteral("LA BASE DE DONNÉES POUR L'ANNÉE ") + annee + QStringLiteral(" N'EXISTE PAS"),
                       TMsgDlgType::mtInformation, mbOK);
            return false;
        }
        // The connections are touched only once both tests have passed, so a mistyped year leaves
        // their parameters as they were. Each one is closed before it gets new parameters, and
        // this comes before the queries below that depend on them.
        dm->TQTarquelinSQLConnection->Close();
        dm->TQTarquelinSQLConnection->SetParams(s.Serveur, s.BaseDeDonneesTQ, s.Utilisateur, s.Port, s.MotDePasse);
        dm->TQSQLConnection->Close();
        dm->TQSQLConnection->SetParams(s.Serveur, base, s.Utilisateur, s.Port, s.MotDePasse);

        CONFIGURATION_IS_EMPTY = ConfigurationVide();
        // Each line holds what its column of the year's database holds.
        LimiterAuxColonnes({{NomEtablissementEdit, "configuration.nom_fr"},
                            {DeviseEdit, "configuration.devise_fr"},
                            {LocalisationEdit, "configuration.ville"},
                            {TelephoneEdit, "configuration.telephone"},
                            {AdresseEdit, "configuration.boite_postale"},
                            {FaxEdit, "configuration.fax"},
                            {NomUtilisateurEdit, "utilisateur.nom"},
                            {LoginEdit, "utilisateur.login"}});
        // The flag is the reverse of the answer: it is true when the year still has to be
        // registered. Both flags are computed again at each pass, so going back to type another
        // year does not keep the findings of the former one.
        const bool anneeConnue = AnneeEnregistreeAuCentral(annee);
        BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE = !anneeConnue;
        // The school and its administrator already recorded (by a run that stopped before the year
        // was registered): only what is missing remains, on the finish page.
        if (!CONFIGURATION_IS_EMPTY) {
            // With Num false the finish page follows directly, and the previous button returns
            // from it to the year page instead of the administrator page. For example, a database
            // already filled whose year is unregistered goes from step 1 to step 4, and Terminer()
            // then does only the registration.
            Num = false;
            AllerA(4);
            BitBtn4->setText(QStringLiteral("&Terminer"));
        } else {
            Num = true;
            AllerA(2);
        }
        return true;
    } catch (const std::exception& e) {
        MessageDlg(kErreur + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

void TAssistantConfig::Terminer()
{
    TLoginState& s = Session();
    TTQDataModule* dm = TQDataModule;
    TSQLConnection* central = dm->TQTarquelinSQLConnection;
    const QString annee = AnneeScolaireEdit->text();
    const QString login = LoginEdit->text();
    QString ecole = NomEtablissementEdit->text().trimmed();  // as the box after the save names it
    // The year database is filled first, the year recorded last: an interrupted finish never leaves
    // an active year without its administrator. Each half commits whole and is not run again by a
    // second press; a later run of the wizard finds what was recorded (VerifierAnnee) and does only
    // the half that is missing, and the start-up opens the wizard again for an active year whose
    // database holds no configuration yet.
    try {
        // The date is the server's, not this computer's, written like 2026/12/10. It is read
        // inside the try, so a lost connection is reported like a failed save.
        const QString today = GetServerDateTime().date().toString(QStringLiteral("yyyy/MM/dd"));
        if (CONFIGURATION_IS_EMPTY) {
            // The order of this list differs from that of the page: the fax comes before the post
            // box, and the login and password before the user's name. All are texts, so a swap
            // would compile and save values in the wrong places.
            EcrireConfigurationInitiale(annee, {NomEtablissementEdit->text().trimmed(), DeviseEdit->text(),
                                                LocalisationEdit->text(), TelephoneEdit->text(), FaxEdit->text(),
                                                AdresseEdit->text(), login, MotDePasseSMEdit->text(),
                                                NomUtilisateurEdit->text()});
            // The flag drops only after the write has returned. If the registration below fails,
            // pressing the button again skips this half and resumes at the next.
            CONFIGURATION_IS_EMPTY = false;
        }
        if (BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE) {
            // The school's name as recorded in the year database when its page was skipped.
            QString nomEtablissement = NomEtablissementEdit->text().trimmed();
            // When the pages were skipped the field is not empty: it still holds the "Lycée
            // bilingue" suggested by the constructor. Without the test on Num, that suggestion
            // would be registered in place of the school's real name.
            if (!Num || nomEtablissement.isEmpty()) nomEtablissement = NomEtablissementEnregistre();
            ecole = nomEtablissement;
            EnregistrerAnneeActive(annee, today, nomEtablissement);
            BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE = false;
        }
    } catch (const std::exception& e) {
        // Either half may have failed, so both connections are rolled back. An error during the
        // central rollback is absorbed here, which leaves the first exception, the one that
        // explains the failure, to be shown to the user.
        dm->RollbackTransaction();
        if (central->InTransaction()) {
            try {
                central->Rollback();
            } catch (const std::exception&) {
                central->Close();  // the server rolls back what the closed session left open
            }
        }
        PlayFailureSound();
        MontrerEchecEcriture(e, kErreur);
        return;
    }
    // Then what was saved: the active year, the school and the administrator's login.
    MessageDlg(QStringLiteral("PARAMÈTRES ENREGISTRÉS AVEC SUCCÈS\r\nAnnée scolaire active : %1%2 ; administrateur : « %3 ».")
                   .arg(annee, ecole.isEmpty() ? QString() : QStringLiteral(" ; établissement : « %1 »").arg(ecole), login),
               TMsgDlgType::mtInformation, mbOK);
    // The session changes only after both halves have gone through. A failure returns earlier,
    // leaving the login state and OK untouched and the wizard open for another try.
    s.AnneeActive = true;
    s.BaseDeDonnees = YearDatabaseName(annee);
    s.Annee = annee;
    s.Login = login;
    s.Pass = MotDePasseSMEdit->text();
    s.Name = NomUtilisateurEdit->text();
    OK = true;
    accept();
}

void TAssistantConfig::BitBtn3Click()
{
    // Going back checks nothing and clears no field, so the text typed is found again. Step 0 has
    // no case, its previous button being hidden.
    switch (Etape) {
    case 1:
        AllerA(0);
        BitBtn3->hide();
        break;
    case 2: AllerA(1); break;
    case 3: AllerA(2); break;
    case 4:
        // With Num true the way back is page 3, otherwise page 1, since pages 2 and 3 were never
        // shown. The caption set on arrival must be put back, or the earlier pages would offer to
        // finish.
        AllerA(Num ? 3 : 1);
        BitBtn4->setText(QStringLiteral("&Suivant"));
        break;
    default: break;
    }
}

void TAssistantConfig::BitBtn5Click()
{
    if (!ConfirmerFermeture(QStringLiteral("Voulez-vous quitter le logiciel et le paramétrer plus tard ?"))) return;
    // When the owner is the login window, its Quit flag is set before this dialog closes, so the
    // login finds it raised when it regains control. With another owner, or none, the cast gives
    // null and this is skipped. OK stays false, as only Terminer() sets it.
    if (auto* login = qobject_cast<TPassword*>(parentWidget())) login->Quit = true;
    ApplicationTerminate();
    reject();
}
