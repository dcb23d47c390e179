// The dialog layer's test mode: scripted answers, records, unexpected messages and forms.

#include "DbTest.h"
#include "Dialogs.h"

#include <QLineEdit>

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
