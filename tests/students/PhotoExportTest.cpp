// The export of classes and students for the photo application: the files saved in a folder and
// the document pushed to a loopback HTTP server started by the test.

#include "StudentFixture.h"

#include "DonneesTalvenPhoto.h"
#include "FormGenerateDataForTALVENPhoto.h"
#include "Http.h"
#include "System.h"
#include "UnitHttpRequestUtils.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A one-request-at-a-time HTTP server on the loopback interface: records each request and answers
// with the status, body and extra header lines given ("Content-Length" left out when asked).
class ServeurBoucle : public QObject {
public:
    ServeurBoucle(int status, QByteArray corps, QByteArray entetes, bool sansLongueur = false)
        : ServeurBoucle(status, std::move(corps))
    {
        entetes_ = std::move(entetes);
        sansLongueur_ = sansLongueur;
    }
    struct Requete {
        QByteArray Ligne;  // "POST /path HTTP/1.1"
        QMap<QByteArray, QByteArray> Entetes;  // names in lower case
        QByteArray Corps;
    };
    ServeurBoucle(int status, QByteArray corps) : status_(status), corps_(std::move(corps))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Lire(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString Adresse(const QString& chemin) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(chemin);
    }
    QList<Requete> Recues;

private:
    void Lire(QTcpSocket* s)
    {
        QByteArray& tampon = tampons_[s];
        tampon += s->readAll();
        const qsizetype fin = tampon.indexOf("\r\n\r\n");
        if (fin < 0) return;
        Requete r;
        const QList<QByteArray> lignes = tampon.left(fin).split('\n');
        r.Ligne = lignes.value(0).trimmed();
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            const qsizetype p = lignes[i].indexOf(':');
            if (p > 0) r.Entetes.insert(lignes[i].left(p).trimmed().toLower(), lignes[i].mid(p + 1).trimmed());
        }
        const qsizetype longueur = r.Entetes.value("content-length").toLongLong();
        if (tampon.size() - fin - 4 < longueur) return;
        r.Corps = tampon.mid(fin + 4, longueur);
        Recues << r;
        tampons_.remove(s);
        s->write("HTTP/1.1 " + QByteArray::number(status_) + " Etat\r\nContent-Type: text/plain; charset=utf-8\r\n" + entetes_
                 + (sansLongueur_ ? QByteArray() : "Content-Length: " + QByteArray::number(corps_.size()) + "\r\n")
                 + "Connection: close\r\n\r\n" + corps_);
        s->disconnectFromHost();
    }
    QTcpServer server_;
    int status_;
    QByteArray corps_;
    QByteArray entetes_;
    bool sansLongueur_ = false;
    QMap<QTcpSocket*, QByteArray> tampons_;
};

} // namespace

class PhotoExport : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        // A class without a level and its student, and a student without a person row, are left out;
        // a name with a quote and a backslash and an accented place of birth travel intact.
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO classe (code, lib, niv, id_langue, effectif) VALUES ('X1', 'Sans niveau', 'ZZ', 1, 0);
INSERT INTO personne (mat, nom, pnom, nat, typ) VALUES ('E6', 'Hors', 'Niveau', 'CM', 'élève');
INSERT INTO eleve (mat, sexe, idclasse, enregistre_par, redoublant, en_regle, exclu)
  VALUES ('E6', 'M', 'X1', 'admin', '0', '1', '0'), ('E7', 'M', '6A', 'admin', '0', '1', '0');
UPDATE personne SET nom = 'Ab"é\na' WHERE mat = 'E1';
UPDATE eleve SET lnais = 'Ébolowa' WHERE mat = 'E1';
UPDATE eleve SET exclu = '2' WHERE mat = 'E5';
)SQL"));
    }
    // The warning shown before credentials go to a plain http address.
    static QString EnClair(const QString& adresse)
    {
        return QStringLiteral("L'adresse %1 n'est pas sécurisée (http) : le nom d'utilisateur et le mot de passe y circuleront en "
                              "clair.\nVoulez-vous quand même envoyer les données ?")
            .arg(adresse);
    }
    static QByteArray Contenu(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    const QByteArray ClassesAttendues = QByteArray(
        "[{\"code\":\"6A\", \"nom\":\"Sixième A\"}, {\"code\":\"6B\", \"nom\":\"Sixième B\"}, "
        "{\"code\":\"F1A\", \"nom\":\"Form 1 A\"}, {\"code\":\"5A\", \"nom\":\"Cinquième A\"}]");
    // Level order, class code, surname, first names; excluded and suspended students included.
    const QByteArray ElevesAttendus = QByteArray(
        "[{\"matricule\":\"E1\", \"nom\":\"Ab\\\"é\\\\na\", \"prenom\":\"Luc\", \"date_naissance\":\"04/03/2095\", "
        "\"lieu_naissance\":\"Ébolowa\", \"sexe\":\"M\", \"classe\":\"6A\", \"en_regle\":\"1\"}, "
        "{\"matricule\":\"E2\", \"nom\":\"Bella\", \"prenom\":\"Ines\", \"date_naissance\":\"\", \"lieu_naissance\":\"\", "
        "\"sexe\":\"F\", \"classe\":\"6A\", \"en_regle\":\"0\"}, "
        "{\"matricule\":\"E3\", \"nom\":\"Cheng\", \"prenom\":\"Li\", \"date_naissance\":\"\", \"lieu_naissance\":\"\", "
        "\"sexe\":\"M\", \"classe\":\"6A\", \"en_regle\":\"1\"}, "
        "{\"matricule\":\"E'4\\\\\", \"nom\":\"O'Neil\", \"prenom\":\"Ann\", \"date_naissance\":\"\", \"lieu_naissance\":\"\", "
        "\"sexe\":\"F\", \"classe\":\"6A\", \"en_regle\":\"1\"}, "
        "{\"matricule\":\"E5\", \"nom\":\"Ze\", \"prenom\":\"Paul\", \"date_naissance\":\"\", \"lieu_naissance\":\"\", "
        "\"sexe\":\"M\", \"classe\":\"6B\", \"en_regle\":\"1\"}]");
};

TEST_F(PhotoExport, SavedFilesHoldBothArraysInUtf8OneObjectALineAndAreReplaced)
{
    QTemporaryDir dir;
    TFormGenerateDataForTALVENPhotoFrame f;
    f.SetChoix(0);
    EXPECT_EQ(f.BitBtn1->text(), "Enregistrer");
    EXPECT_FALSE(f.EditURL->isEnabled() || f.EditLogin->isEnabled() || f.EditPassword->isEnabled());
    QFile old(dir.filePath("classes.json"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    DialogTest::AnswerPath(QString());  // cancelled: nothing written, nothing said
    f.BitBtn1->click();
    EXPECT_EQ(Contenu(dir.filePath("classes.json")).size(), 5000);
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    DialogTest::AnswerPath(dir.path());
    f.BitBtn1->click();
    // The save says where the files went and how many classes and students they hold.
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Données pour TALVEN Photo enregistrées dans le dossier " + dir.path() +
                                               " :\nclasses.json : 4 classe(s) ;\nstudents.json : 5 élève(s)."});
    auto lignes = [](QByteArray a) { return a.mid(1, a.size() - 2).replace("}, {", "}, \r\n{").prepend("[\r\n").append("\r\n]\r\n"); };
    EXPECT_EQ(Contenu(dir.filePath("classes.json")), lignes(ClassesAttendues));
    EXPECT_EQ(Contenu(dir.filePath("students.json")), lignes(ElevesAttendus));
    for (const char* name : {"classes.json", "students.json"}) {
        QJsonParseError e;
        QJsonDocument::fromJson(Contenu(dir.filePath(name)), &e);
        EXPECT_EQ(e.error, QJsonParseError::NoError) << name;
    }

    // No class at all: empty arrays.
    Exec("DELETE FROM eleve; DELETE FROM classe");
    DialogTest::AnswerPath(dir.path());
    f.BitBtn1->click();
    EXPECT_EQ(Contenu(dir.filePath("classes.json")), "[\r\n\r\n]\r\n");
    EXPECT_EQ(Contenu(dir.filePath("students.json")), "[\r\n\r\n]\r\n");
    EXPECT_TRUE(DialogTest::Texts().value(1).endsWith(" :\nclasses.json : 0 classe(s) ;\nstudents.json : 0 élève(s)."))
        << DialogTest::Texts().join('|').toStdString();
}

TEST_F(PhotoExport, PushSendsOnePostWithBasicAuthAndTheDocumentAndReportsTheReply)
{
    ServeurBoucle serveur(201, "ok");
    TFormGenerateDataForTALVENPhotoFrame f;
    EXPECT_EQ(f.BitBtn1->text(), "Envoyer");
    EXPECT_TRUE(f.EditURL->text().startsWith("https://") && f.EditURL->text().endsWith("/api/vexdrop/pushschooldata"));
    f.EditURL->setText("  " + serveur.Adresse("/api/vexdrop/pushschooldata") + "\t");
    f.EditLogin->setText(QStringLiteral(" lycée "));
    f.EditPassword->setText(QStringLiteral(" mot:passe "));
    DialogTest::Answer(mrYes);
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{EnClair(serveur.Adresse("/api/vexdrop/pushschooldata")),
                                               "La liste des élèves et des classes a été transmise au serveur avec succès."}));
    ASSERT_EQ(serveur.Recues.size(), 1);
    const auto& r = serveur.Recues[0];
    EXPECT_EQ(r.Ligne, "POST /api/vexdrop/pushschooldata HTTP/1.1");
    EXPECT_EQ(r.Entetes.value("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.Entetes.value("accept"), "application/json; charset=utf-8");
    // The login is trimmed, the password kept as typed.
    EXPECT_EQ(r.Entetes.value("authorization"), "Basic " + QStringLiteral("lycée: mot:passe ").toUtf8().toBase64());
    EXPECT_EQ(r.Corps, "{\"classes\":" + ClassesAttendues + ", \"students\":" + ElevesAttendus + "}");
    EXPECT_FALSE(r.Corps.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QJsonDocument::fromJson(r.Corps).object().value("students").toArray().size(), 5);
}

TEST_F(PhotoExport, RefusalsFailedRepliesAndUnreachableServersSayTheirWord)
{
    // Blank login or address: nothing is sent.
    ServeurBoucle refus(401, QStringLiteral("Accès refusé").toUtf8());
    TFormGenerateDataForTALVENPhotoFrame f;
    f.EditURL->setText(refus.Adresse("/p"));
    f.EditLogin->setText("  ");
    f.BitBtn1->click();
    f.EditLogin->setText("ecole");
    f.EditURL->setText(" \t");
    f.BitBtn1->click();
    EXPECT_EQ(refus.Recues.size(), 0);
    const QString vide = "Veuillez saisir le nom de l'utilisateur et l'adresse du service";
    EXPECT_EQ(DialogTest::Texts(), (QStringList{vide, vide}));

    // 401: the body, then the status; an empty password still sends "login:".
    DialogTest::Reset();
    f.EditURL->setText(refus.Adresse("/p"));
    DialogTest::Answer(mrYes);
    f.BitBtn1->click();
    ASSERT_EQ(refus.Recues.size(), 1);
    EXPECT_EQ(refus.Recues[0].Entetes.value("authorization"), "Basic " + QByteArray("ecole:").toBase64());
    EXPECT_EQ(DialogTest::Texts(), (QStringList{EnClair(refus.Adresse("/p")),
                                               "Erreur de communication avec le serveur, les détails ci-dessous : \nAccès refusé",
                                               "HTTP Status = 401"}));

    // 300 is no success either, even with an empty body.
    ServeurBoucle autre(300, "");
    DialogTest::Reset();
    f.EditURL->setText(autre.Adresse("/p"));
    DialogTest::Answer(mrYes);
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{EnClair(autre.Adresse("/p")),
                                               "Erreur de communication avec le serveur, les détails ci-dessous : \n",
                                               "HTTP Status = 300"}));

    // A refused connection (a port nobody listens on any more) and a malformed address: the error word.
    quint16 port = 0;
    {
        QTcpServer libre;
        ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
        port = libre.serverPort();
    }
    // The reason follows in French, on a line of its own.
    const struct {
        QString adresse;
        QString raison;
    } echecs[] = {{QStringLiteral("http://127.0.0.1:%1/p").arg(port), QStringLiteral("Le serveur a refusé la connexion.")},
                  {QStringLiteral("pas une adresse"), QStringLiteral("Adresse invalide : pas une adresse")}};
    for (const auto& c : echecs) {
        SCOPED_TRACE(c.adresse.toStdString());
        DialogTest::Reset();
        f.EditURL->setText(c.adresse);
        const bool enClair = c.adresse.startsWith(QLatin1String("http:"));
        if (enClair) DialogTest::Answer(mrYes);
        f.BitBtn1->click();
        ASSERT_EQ(DialogTest::Messages().size(), enClair ? 2u : 1u);
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtError);
        EXPECT_EQ(DialogTest::Texts().last(), "Une erreur est survenue.\nVeuillez vérifier votre connexion internet ou vos paramètres de "
                                              "connexion.\n" + c.raison);
    }
}

// A redirect is the server's answer: it is not followed, so the data and the credentials reach no
// other server, and the push is no success. The address typed did receive the list: the warning
// says so, names where the redirect points (a relative one as a whole address) and that the list
// may not have reached the service.
TEST_F(PhotoExport, ARedirectIsNotFollowedAndIsNoSuccess)
{
    ServeurBoucle ailleurs(200, "ok");
    TFormGenerateDataForTALVENPhotoFrame f;
    f.EditLogin->setText("ecole");
    f.EditPassword->setText("secret");
    auto averti = [](const QString& adresse, int status, const QString& vers) {
        return "La liste des élèves et des classes a été envoyée à l'adresse " + adresse + ", qui a répondu par une redirection (HTTP "
               + QString::number(status) + ") vers l'adresse " + vers
               + ".\nCette redirection n'a pas été suivie : les données ne sont peut-être pas parvenues au service TALVEN Photo. "
                 "Vérifiez l'adresse à utiliser (le serveur indique "
               + vers + "), corrigez-la dans « Adresse » et envoyez à nouveau.";
    };
    for (int status : {301, 302, 303, 307, 308}) {
        for (bool relative : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(status).arg(relative ? " relative" : "").toStdString());
            DialogTest::Reset();
            ServeurBoucle renvoi(status, "", "Location: " + (relative ? QByteArray("/api/v2/recu") : ailleurs.Adresse("/recu").toUtf8()) + "\r\n");
            f.EditURL->setText(renvoi.Adresse("/p"));
            DialogTest::Answer(mrYes);
            f.BitBtn1->click();
            ASSERT_EQ(renvoi.Recues.size(), 1);
            EXPECT_EQ(renvoi.Recues[0].Ligne, "POST /p HTTP/1.1");
            EXPECT_TRUE(ailleurs.Recues.isEmpty());
            const QString vers = relative ? renvoi.Adresse("/api/v2/recu") : ailleurs.Adresse("/recu");
            EXPECT_EQ(DialogTest::Texts(), (QStringList{EnClair(renvoi.Adresse("/p")), averti(renvoi.Adresse("/p"), status, vers)}));
            ASSERT_EQ(DialogTest::Messages().size(), 2u);
            EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtWarning);
        }
    }
}

// A reply past the limit, announced or not, is cut off there and the push fails.
TEST_F(PhotoExport, AnOversizedReplyIsCutOffAndIsAFailure)
{
    const QByteArray enorme(TailleMaximaleReponseHttp + 1024 * 1024, 'x');
    TFormGenerateDataForTALVENPhotoFrame f;
    f.EditLogin->setText("ecole");
    for (bool annoncee : {true, false}) {
        SCOPED_TRACE(annoncee);
        DialogTest::Reset();
        ServeurBoucle serveur(200, enorme, "", !annoncee);
        f.EditURL->setText(serveur.Adresse("/p"));
        DialogTest::Answer(mrYes);
        f.BitBtn1->click();
        EXPECT_EQ(serveur.Recues.size(), 1);
        ASSERT_EQ(DialogTest::Messages().size(), 2u);
        EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtError);
        EXPECT_EQ(DialogTest::Texts()[1], "Une erreur est survenue.\nVeuillez vérifier votre connexion internet ou vos paramètres de "
                                          "connexion.\nLa réponse du serveur dépasse 4 Mo : l'échange a été interrompu.");
    }
}

// Before credentials go to a plain http address the user is warned; answering No sends nothing.
TEST_F(PhotoExport, APlainHttpAddressIsConfirmedBeforeTheCredentialsGo)
{
    ServeurBoucle serveur(200, "ok");
    TFormGenerateDataForTALVENPhotoFrame f;
    f.EditURL->setText(serveur.Adresse("/p"));
    f.EditLogin->setText("ecole");
    f.EditPassword->setText("secret");
    DialogTest::Answer(mrNo);
    f.BitBtn1->click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(DialogTest::Texts(), QStringList{EnClair(serveur.Adresse("/p"))});
    EXPECT_TRUE(serveur.Recues.isEmpty());
}

// Saving writes both files or neither, and says why in French on a line of its own.
TEST_F(PhotoExport, SavingWritesBothFilesOrNeither)
{
    QTemporaryDir dir;
    QFile ancien(dir.filePath("classes.json"));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("ancien");
    ancien.close();
    // A folder of the second file's name: that file cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("students.json"));
    TFormGenerateDataForTALVENPhotoFrame f;
    f.SetChoix(0);
    DialogTest::AnswerPath(dir.path());
    f.BitBtn1->click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(DialogTest::Texts()[0], "Impossible d'écrire le fichier " + dir.filePath("students.json") + ".\nUn dossier porte ce nom.");
    EXPECT_EQ(Contenu(dir.filePath("classes.json")), "ancien");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"classes.json", "students.json"}));
}

// The folder turns unwritable once the first file is written: the second file cannot be written,
// the former files stay, and the hidden temporary file that cannot be removed is named in the
// message. Replacing the folder by a file of its name stops root as well as anyone; a folder made
// read-only stops only a user other than root.
TEST_F(PhotoExport, AFolderLostHalfWayNamesTheTemporaryFileLeftBehind)
{
    const struct {
        const char* cas;
        bool sousRoot;  // the case holds for root too
        const char* raison;
    } cas[] = {
        {"remplacé par un fichier", true, "Le dossier n'existe pas."},
        {"en lecture seule", false, "Vous n'avez pas le droit d'écrire à cet endroit."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        if (!c.sousRoot && ::geteuid() == 0) continue;  // root writes in a read-only folder
        DialogTest::Reset();
        QTemporaryDir parent;
        const QString dossier = parent.filePath("export");
        ASSERT_TRUE(QDir().mkpath(dossier));
        QFile ancien(dossier + "/classes.json");
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
        ancien.close();
        // Where the folder's content is once it has turned unwritable.
        const bool remplace = c.sousRoot;
        const QString contenu = remplace ? parent.filePath("export.deplace") : dossier;
        QString temporaire;
        FichiersTest::ApresFichierTemporaire([&](const QString& t) {
            if (!temporaire.isEmpty()) return;
            temporaire = t;
            if (remplace) {
                ASSERT_TRUE(QDir().rename(dossier, contenu));
                QFile fichier(dossier);
                ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
            } else {
                ASSERT_TRUE(QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner));
            }
        });
        TFormGenerateDataForTALVENPhotoFrame f;
        f.SetChoix(0);
        DialogTest::AnswerPath(dossier);
        f.BitBtn1->click();
        FichiersTest::ApresFichierTemporaire({});
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString reste = QFileInfo(temporaire).fileName();
        EXPECT_TRUE(reste.startsWith(".classes.json.")) << reste.toStdString();
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(DialogTest::Texts()[0], "Impossible d'écrire le fichier " + dossier + "/students.json.\n" + QString::fromUtf8(c.raison)
                                              + "\nLe fichier temporaire caché " + temporaire
                                              + " n'a pas pu être supprimé : supprimez-le.");
        // The file named is the one left, holding the classes; the former file is untouched.
        EXPECT_EQ(QDir(contenu).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{reste, "classes.json"}));
        EXPECT_EQ(Contenu(contenu + "/classes.json"), "ancien");
        EXPECT_TRUE(Contenu(contenu + "/" + reste).startsWith("[\r\n{\"code\":\"6A\""));
    }
}
