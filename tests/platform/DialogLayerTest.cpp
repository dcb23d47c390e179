// The dialog layer's test mode: scripted answers, records, unexpected messages and forms.

#include "DbTest.h"
#include "Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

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
