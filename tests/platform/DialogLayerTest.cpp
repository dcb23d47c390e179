// The dialog layer's test mode: scripted answers, records, unexpected messages and forms.

#include "DbTest.h"
#include "Dialogs.h"
#include "QuestionFermeture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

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
