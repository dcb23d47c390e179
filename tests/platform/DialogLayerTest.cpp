// The dialog layer's test mode: scripted answers, records, unexpected messages and forms; and its
// refusal of every window asked for while a transaction is open.

#include "DbTest.h"
#include "Dialogs.h"
#include "Installer.h"
#include "QuestionFermeture.h"
#include "TQDataModuleU.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <thread>
#include <vector>

class DialogLayerTest : public QtTest {};

TEST_F(DialogLayerTest, AnswersFromTheScriptAndRecordsEveryMessage)
{
    DialogTest::Answer(mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("Confirmez-vous ?"), TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("Enregistré."), TMsgDlgType::mtInformation), mrOk);  // OK alone needs no answer
    DialogTest::Answer(mrYes);
    EXPECT_EQ(MessageDlg(QStringLiteral("Encore ?"), TMsgDlgType::mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(DialogTest::Texts(), QStringList({QStringLiteral("Confirmez-vous ?"), QStringLiteral("Enregistré."),
                                                QStringLiteral("Encore ?")}));
    EXPECT_TRUE(DialogTest::Unexpected().empty());
}

TEST_F(DialogLayerTest, UnansweredQuestionsAndFormsAreFlagged)
{
    EXPECT_EQ(MessageDlg(QStringLiteral("Supprimer ?"), TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    QDialog form;
    form.setObjectName(QStringLiteral("FormSansPilote"));
    EXPECT_EQ(ShowModal(&form), int(mrCancel));
    EXPECT_EQ(SelectDirectory(QStringLiteral("Dossier"), QString()), QString());
    EXPECT_EQ(DialogTest::Unexpected().size(), 3u);
    DialogTest::Reset();  // these were provoked on purpose
}

// A question asked for each item of a list may offer one answer for every item left.
TEST_F(DialogLayerTest, AQuestionMayBeAnsweredForAllItemsLeft)
{
    const TMsgDlgButtons boutons = mbYes | mbNo | mbYesToAll | mbNoToAll;
    DialogTest::Answer(mrYesToAll);
    EXPECT_EQ(MessageDlgDefaut(QStringLiteral("Ajouter Abena ?"), TMsgDlgType::mtConfirmation, boutons, mbNo), mrYesToAll);
    DialogTest::Answer(mrNoToAll);
    EXPECT_EQ(MessageDlgDefaut(QStringLiteral("Ajouter Bella ?"), TMsgDlgType::mtConfirmation, boutons, mbNo), mrNoToAll);
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Ajouter Bella ?")), mrNo);
    EXPECT_TRUE(DialogTest::Unexpected().empty());
    // A box without them cannot be answered so.
    DialogTest::Answer(mrNoToAll);
    EXPECT_EQ(MessageDlg(QStringLiteral("Ajouter Cheng ?"), TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(DialogTest::Unexpected().size(), 1u);
    DialogTest::Reset();  // provoked on purpose
}

// The real box, as a user sees it: the four buttons, and Return answers the default one.
TEST_F(DialogLayerTest, TheRealBoxOffersTheAnswersForAllAndReturnGivesItsDefault)
{
    QStringList boutons;
    QTimer fermeur;
    fermeur.setInterval(10);
    QObject::connect(&fermeur, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* b = qobject_cast<QMessageBox*>(w);
            if (!b || !b->isVisible() || !boutons.isEmpty()) continue;
            for (QAbstractButton* x : b->buttons()) boutons << x->text();
            QTest::keyClick(b, Qt::Key_Return);
        }
    });
    fermeur.start();
    DialogTest::Enable(false);
    const TModalResult r = MessageDlgDefaut(QStringLiteral("Ajouter Abena ?"), TMsgDlgType::mtConfirmation,
                                            mbYes | mbNo | mbYesToAll | mbNoToAll, mbNo);
    DialogTest::Enable(true);
    fermeur.stop();
    boutons.sort();
    EXPECT_EQ(boutons, (QStringList{"&Non", "&Oui", "Non pour tou&s", "Oui pour &tous"}));
    EXPECT_EQ(r, mrNo);
}

TEST_F(DialogLayerTest, RegisteredHandlerDrivesAModalForm)
{
    QDialog form;
    form.setObjectName(QStringLiteral("FormSaisie"));
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("EditNom"));
    DialogTest::OnForm(QStringLiteral("FormSaisie"), [](QDialog* f) {
        f->findChild<QLineEdit*>(QStringLiteral("EditNom"))->setText(QStringLiteral("Abéga"));
        return int(mrOk);
    });
    EXPECT_EQ(ShowModal(&form), int(mrOk));
    EXPECT_EQ(edit->text(), QStringLiteral("Abéga"));
    EXPECT_EQ(DialogTest::FormsShown(), QStringList({QStringLiteral("QDialog")}));
    DialogTest::AnswerPath(QStringLiteral("/tmp/x"));
    EXPECT_EQ(SelectDirectory(QStringLiteral("Dossier"), QString()), QStringLiteral("/tmp/x"));
}

// A message belongs to the window that asked for it: it opens over that window and, when the
// window stays on top (the login form, the first-run wizard), stays on top too.
TEST_F(DialogLayerTest, AMessageIsOwnedByTheWindowThatAskedAndStacksOverIt)
{
    QWidget principale;
    principale.setObjectName(QStringLiteral("Principale"));
    principale.show();
    QDialog connexion;  // frameless and on top, as the login form
    connexion.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    connexion.show();
    QApplication::processEvents();

    MessageDlg(QStringLiteral("Mot de passe incorrect."), TMsgDlgType::mtError);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    const DialogTest::Message m = DialogTest::Messages().back();
    EXPECT_EQ(m.owner.data(), &connexion);
    EXPECT_TRUE(m.onTop);
    EXPECT_EQ(m.modality, Qt::ApplicationModal);

    // The window on top gone, the main window owns the quit confirmation, which needs no top layer.
    connexion.hide();
    QApplication::processEvents();
    DialogTest::Answer(mrNo);
    MessageDlg(QStringLiteral("Êtes-vous sûr de vouloir fermer TALVEN Duruzi ?"), TMsgDlgType::mtConfirmation, mbYesNo);
    const DialogTest::Message q = DialogTest::Messages().back();
    EXPECT_EQ(q.owner.data(), &principale);
    EXPECT_FALSE(q.onTop);
    EXPECT_EQ(q.modality, Qt::ApplicationModal);
    EXPECT_EQ(FenetreProprietaire(), &principale);
}

// The running modal form owns the messages it shows, whatever else is on screen.
TEST_F(DialogLayerTest, TheRunningModalFormOwnsItsMessages)
{
    QWidget principale;
    principale.show();
    QDialog assistant(&principale);
    assistant.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    assistant.setWindowModality(Qt::ApplicationModal);
    assistant.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &assistant);
    MessageDlg(QStringLiteral("PARAMÈTRES ENREGISTRÉS AVEC SUCCÈS"), TMsgDlgType::mtInformation);
    const DialogTest::Message m = DialogTest::Messages().back();
    EXPECT_EQ(m.owner.data(), &assistant);
    EXPECT_TRUE(m.onTop);
    assistant.hide();
}

// No window waits for the user while a transaction is open: every kind is refused with its text,
// nothing is shown, and it shows again once the transaction has ended.
class DialogsInTransactionTest : public DbTest {
protected:
    // Each kind of window the layer shows, with the text its refusal names.
    struct TFenetre {
        const char* genre;
        QString texte;
        std::function<void()> montrer;
    };
    std::vector<TFenetre> Fenetres()
    {
        return {
            {"message", QStringLiteral("Enregistrement terminé."), [] { MessageDlg(QStringLiteral("Enregistrement terminé."), TMsgDlgType::mtInformation); }},
            {"question", QStringLiteral("Voulez-vous continuer ?"),
             [] {
                 DialogTest::Answer(mrYes);
                 MessageDlg(QStringLiteral("Voulez-vous continuer ?"), TMsgDlgType::mtConfirmation, mbYesNo);
             }},
            {"simple message", QStringLiteral("Bonjour."), [] { ShowMessage(QStringLiteral("Bonjour.")); }},
            {"closing question", TGardeSaisie::Question,
             [] {
                 DialogTest::Answer(mrYes);
                 ConfirmerFermeture(TGardeSaisie::Question);
             }},
            {"modal form", QStringLiteral("[fiche QDialog] Correction"),
             [] {
                 QDialog form;
                 form.setWindowTitle(QStringLiteral("Correction"));
                 DialogTest::OnForm(QStringLiteral("QDialog"), [](QDialog*) { return int(mrOk); });
                 ShowModal(&form);
             }},
            {"folder picker", QStringLiteral("[sélecteur] Dossier des bulletins"),
             [] {
                 DialogTest::AnswerPath(QStringLiteral("/tmp"));
                 SelectDirectory(QStringLiteral("Dossier des bulletins"), QString());
             }},
            {"file picker", QStringLiteral("[sélecteur] Fichier des notes"),
             [] {
                 DialogTest::AnswerPath(QStringLiteral("/tmp/notes.xlsx"));
                 SelectOpenFile(QStringLiteral("Fichier des notes"), QString(), QString());
             }},
            {"save picker", QStringLiteral("[sélecteur] Enregistrer sous"),
             [] {
                 DialogTest::AnswerPath(QStringLiteral("/tmp/liste.xlsx"));
                 SelectSaveFile(QStringLiteral("Enregistrer sous"), QString(), QString());
             }},
            {"progress window", QStringLiteral("[progression] Calcul des moyennes"), [] { TProgression p(QStringLiteral("Calcul des moyennes"), 3); }},
        };
    }
};

TEST_F(DialogsInTransactionTest, EveryKindOfWindowIsRefusedInsideATransactionAndShowsAfterIt)
{
    TSQLConnection* c = TQDataModule->TQSQLConnection;
    c->StartTransaction();
    for (const TFenetre& f : Fenetres()) {
        try {
            f.montrer();
            ADD_FAILURE() << f.genre << " shown inside a transaction";
        } catch (const EFenetreEnTransaction& e) {
            EXPECT_EQ(e.Message, MessageFenetreEnTransaction + f.texte) << f.genre;
        }
    }
    EXPECT_TRUE(c->InTransaction());
    c->Rollback();
    EXPECT_TRUE(DialogTest::Messages().empty());
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    EXPECT_TRUE(DialogTest::PathCaptions().isEmpty());
    EXPECT_TRUE(DialogTest::Progressions().empty());
    QStringList textes;
    for (const TFenetre& f : Fenetres()) textes << f.texte;
    EXPECT_EQ(DialogTest::RefusEnTransaction(), textes);
    // The test fixture fails a test that reached one, naming it.
    ASSERT_EQ(DialogTest::Unexpected().size(), textes.size());
    EXPECT_EQ(DialogTest::Unexpected()[0].text, QStringLiteral("[fenêtre refusée pendant une transaction] Enregistrement terminé."));

    // Once the transaction has ended, each shows.
    DialogTest::Reset();
    for (const TFenetre& f : Fenetres()) EXPECT_NO_THROW(f.montrer()) << f.genre;
    EXPECT_EQ(DialogTest::Messages().size(), 4u);
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"QDialog"});
    EXPECT_EQ(DialogTest::PathCaptions().size(), 3);
    EXPECT_EQ(DialogTest::Progressions().size(), 1u);
    EXPECT_TRUE(DialogTest::Unexpected().empty());

    // In normal use too: the question raises before any box opens (a box that opened would be
    // closed by the timer, and the check fail).
    DialogTest::Reset();
    DialogTest::Enable(false);
    c->StartTransaction();
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    EXPECT_THROW(MessageDlg(QStringLiteral("Voulez-vous continuer ?"), TMsgDlgType::mtConfirmation, mbYesNo), EFenetreEnTransaction);
    c->Rollback();
    DialogTest::Enable(true);
    EXPECT_TRUE(DialogTest::RefusEnTransaction().isEmpty());
    QApplication::processEvents();
}

// What counts is a transaction of this program that the asking thread opened: one of a connection
// standing for another workstation, or one another thread holds, lets the window show; the other
// thread's own message is refused while its transaction is open.
TEST_F(DialogsInTransactionTest, OnlyTheAskingThreadsOwnTransactionsCount)
{
    Direct->StartTransaction();  // another workstation's
    EXPECT_NO_THROW(MessageDlg(QStringLiteral("Autre poste."), TMsgDlgType::mtInformation));
    Direct->Rollback();

    QSemaphore ouverte, montre, fini;
    QString refusDuFil;
    std::thread fil([&] {
        TSQLConnection c(nullptr, QStringLiteral("FilDeTest"));
        Installer::ConfigureServerConnection(c, Server);
        c.StartTransaction();
        ouverte.release();
        montre.acquire();
        try {
            MessageDlg(QStringLiteral("Depuis le fil."), TMsgDlgType::mtInformation);
        } catch (const EFenetreEnTransaction& e) {
            refusDuFil = e.Message;
        }
        c.Rollback();
        fini.release();
    });
    ouverte.acquire();
    EXPECT_NO_THROW(MessageDlg(QStringLiteral("Fil principal."), TMsgDlgType::mtInformation));
    montre.release();
    fini.acquire();
    fil.join();
    EXPECT_EQ(refusDuFil, MessageFenetreEnTransaction + QStringLiteral("Depuis le fil."));
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Autre poste.", "Fil principal."}));
    EXPECT_EQ(DialogTest::RefusEnTransaction(), QStringList{"Depuis le fil."});
    DialogTest::Reset();  // provoked on purpose

    // A transaction closed with its link no longer counts.
    TQDataModule->TQSQLConnection->StartTransaction();
    TQDataModule->TQSQLConnection->Close();
    EXPECT_NO_THROW(MessageDlg(QStringLiteral("Après la fermeture."), TMsgDlgType::mtInformation));
}

namespace {

// The main window of these tests, shown away from the screen's centre.
void MontrerPrincipale(QWidget& principale)
{
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    principale.setGeometry(zone.x() + 20, zone.y() + 30, zone.width() / 2, zone.height() / 2);
    principale.show();
    QApplication::processEvents();
}

// Runs a form modally as in use and gives what check says of it once shown.
void MontrerPuis(QDialog* form, const std::function<void()>& check)
{
    QTimer::singleShot(0, form, [form, check] {
        QMetaObject::invokeMethod(
            form,
            [form, check] {
                QApplication::processEvents();
                check();
                form->reject();
            },
            Qt::QueuedConnection);
    });
    form->exec();
}

QPoint CentreDuCadre(const QWidget* w)
{
    return w->frameGeometry().center();
}

} // namespace

// A form opens over the window that asked for it, centred on it; one larger than the screen is
// made smaller, its frame and its buttons whole on the screen.
TEST_F(DialogLayerTest, AFormOpensCentredOnItsAskerAndWholeOnTheScreen)
{
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget principale;
    MontrerPrincipale(principale);

    struct Cas {
        const char* nom;
        QSize taille;  // the least size of its content
    } const cas[] = {{"petite", QSize(200, 120)}, {"trop grande", zone.size() + QSize(300, 200)}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QDialog form;  // without parent, as a print dialog
        form.setObjectName(QStringLiteral("FormPlacee"));
        auto* contenu = new QWidget(&form);
        contenu->setMinimumSize(c.taille);
        auto* valider = new QPushButton(QStringLiteral("&Valider"), &form);
        auto* v = new QVBoxLayout(&form);
        v->addWidget(contenu, 1);
        v->addWidget(valider);
        bool vue = false;
        DialogTest::OnForm(QStringLiteral("FormPlacee"), [&](QDialog* f) {
            MontrerPuis(f, [&] {
                vue = true;
                EXPECT_EQ(f->parentWidget(), &principale);
                EXPECT_TRUE(zone.contains(f->frameGeometry()));
                EXPECT_TRUE(zone.contains(QRect(valider->mapToGlobal(QPoint(0, 0)), valider->size())));
                EXPECT_TRUE(f->rect().contains(valider->geometry()));
                EXPECT_EQ(QApplication::activeWindow(), f);
                if (c.taille.width() < zone.width() / 2) {
                    EXPECT_LE((CentreDuCadre(f) - CentreDuCadre(&principale)).manhattanLength(), 3);
                }
            });
            return int(mrOk);
        });
        EXPECT_EQ(ShowModal(&form), int(mrOk));
        EXPECT_TRUE(vue);
    }
}

// A form opened by a modal form stands over it, even when its parent is another window; near the
// screen's edge it stays whole on the screen.
TEST_F(DialogLayerTest, AFormOpenedByAFormStandsOverThatForm)
{
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget principale;
    MontrerPrincipale(principale);
    QDialog premiere(&principale);
    premiere.setObjectName(QStringLiteral("Premiere"));
    premiere.resize(240, 160);
    QDialog seconde(&principale);  // owned by the main window, asked by the first form
    seconde.setObjectName(QStringLiteral("Seconde"));
    seconde.resize(420, 300);
    bool vue = false;
    DialogTest::OnForm(QStringLiteral("Seconde"), [&](QDialog* f) {
        MontrerPuis(f, [&] {
            vue = true;
            ASSERT_NE(f->windowHandle(), nullptr);
            EXPECT_EQ(f->windowHandle()->transientParent(), premiere.windowHandle());
            EXPECT_EQ(f->parentWidget(), &principale);
            EXPECT_TRUE(zone.contains(f->frameGeometry()));
            // Centred on the first form, it would leave the screen by its left and top edges.
            EXPECT_EQ(f->frameGeometry().topLeft(), zone.topLeft());
            EXPECT_EQ(QApplication::activeWindow(), f);
        });
        return int(mrOk);
    });
    DialogTest::OnForm(QStringLiteral("Premiere"), [&](QDialog* f) {
        MontrerPuis(f, [&] {
            // The first form moved to the screen's corner: the second cannot be centred on it.
            f->move(zone.topLeft());
            QApplication::processEvents();
            ShowModal(&seconde);
        });
        return int(mrOk);
    });
    ShowModal(&premiere);
    EXPECT_TRUE(vue);
}
