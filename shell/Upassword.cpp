#include "Upassword.h"

#include "AccueilU.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

TPassword* Password = nullptr;

namespace {
const QString kConnectionFailed = QStringLiteral(
    "Impossible de se connecter au serveur de base de données.\r\nParamètres de connexion incorrectes.\r\n\r\n");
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

    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Label4 = named(new QLabel(QStringLiteral("Entrer votre identifiant..."), this), "Label4");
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
    setTabOrder(EditLogin, Edit2);
    setTabOrder(Edit2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, ComboBoxAnnees);
    setTabOrder(ComboBoxAnnees, BitBtn3);

    connect(BitBtn2, &QPushButton::clicked, this, &TPassword::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TPassword::BitBtn3Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &TPassword::Timer1Timer);
}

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

    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    s.BaseDeDonneesTQ = DecryptText(ini.value(QStringLiteral("name")).toString(), CIPHER_KEY);
    s.Serveur = DecryptText(ini.value(QStringLiteral("server")).toString(), CIPHER_KEY);
    s.Port = DecryptText(ini.value(QStringLiteral("port")).toString(), CIPHER_KEY);
    s.Utilisateur = DecryptText(ini.value(QStringLiteral("user")).toString(), CIPHER_KEY);
    s.MotDePasse = DecryptText(ini.value(QStringLiteral("password")).toString(), CIPHER_KEY);
    ini.endGroup();

    TTQDataModule* dm = TQDataModule;
    try {
        dm->TQTarquelinSQLConnection->SetParams(s.Serveur, s.BaseDeDonneesTQ, s.Utilisateur, s.Port, s.MotDePasse);
        dm->TQTarquelinSQLConnection->Open();
        dm->TQTarquelinSQLConnection->Close();
    } catch (const std::exception& e) {
        Stop(kConnectionFailed + ExceptionMessage(e));
        return;
    }

    try {
        TTQDataModule::OpenChain(dm->TarquelinSQLQueryDonnee, dm->TarquelinClientDataSetDonnee,
                                 QStringLiteral("SELECT COUNT(*) AS annees FROM annee_scolaire"));
        const int annees = dm->TarquelinClientDataSetDonnee->FieldByName(QStringLiteral("annees")).AsInteger();
        if (annees == 0) {
            // The first school year is created by the configuration wizard, which this version
            // does not offer yet.
            Stop(QStringLiteral("Aucune année scolaire n'est enregistrée dans la base centrale \"%1\".\r\n"
                                "Créez la première année scolaire et son administrateur avec l'installateur "
                                "(duruzi-install --year ... --admin ...) puis "
                                "relancez le logiciel.")
                     .arg(s.BaseDeDonneesTQ));
            return;
        }
        TTQDataModule::OpenChain(dm->TarquelinSQLQueryDonnee, dm->TarquelinClientDataSetDonnee,
                                 QStringLiteral("SELECT COUNT(*) AS actives FROM annee_scolaire WHERE active = '1' "));
        if (dm->TarquelinClientDataSetDonnee->FieldByName(QStringLiteral("actives")).AsInteger() != 1) {
            Stop(kInconsistent);
            return;
        }
        TTQDataModule::OpenChain(dm->TarquelinSQLQueryDonnee, dm->TarquelinClientDataSetDonnee,
                                 QStringLiteral("SELECT code, active FROM annee_scolaire WHERE active = '1'"));
        s.AnneeActive = dm->TarquelinClientDataSetDonnee->FieldByName(QStringLiteral("active")).AsString() == QLatin1String("1");
        s.Annee = dm->TarquelinClientDataSetDonnee->FieldByName(QStringLiteral("code")).AsString();
        s.BaseDeDonnees = YearDatabaseName(s.Annee);
        dm->CloseAllDataSet();
    } catch (const std::exception& e) {
        Stop(QStringLiteral("Une erreur est survenue : \r\n") + ExceptionMessage(e));
        return;
    }

    try {
        dm->TQSQLConnection->SetParams(s.Serveur, s.BaseDeDonnees, s.Utilisateur, s.Port, s.MotDePasse);
        dm->TQSQLConnection->Open();
        dm->TQSQLConnection->Close();
    } catch (const std::exception& e) {
        Stop(kConnectionFailed + ExceptionMessage(e));
        return;
    }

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
    if (Accueil) Accueil->hide();
    show();
}

void TPassword::InitData()
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->TarquelinSQLQueryDonnee, dm->TarquelinClientDataSetDonnee,
                             QStringLiteral("SELECT code, active FROM annee_scolaire ORDER BY active DESC"));
    QStringList codes;
    for (TClientDataSet* d = dm->TarquelinClientDataSetDonnee; !d->Eof(); d->Next())
        codes << d->FieldByName(QStringLiteral("code")).AsString();
    codes.sort();  // the list keeps itself in alphabetical order
    ComboBoxAnnees->clear();
    ComboBoxAnnees->addItems(codes);
    ComboBoxAnnees->setCurrentIndex(int(codes.indexOf(Session().Annee)));
    dm->CloseTarquelinConnection();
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

void TPassword::showEvent(QShowEvent* event)
{
    PeutFermer = false;
    CenterForm(this);
    QDialog::showEvent(event);
}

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
