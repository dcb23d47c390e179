// The three password dialogs: change one's own, reset another's, a teacher's first password.

#include "AccountsFixture.h"
#include "DernierMessage.h"

#include "InitMotDePasse.h"
#include "System.h"
#include "UnitResetPwd.h"
#include "UniteCUtilisateur.h"
#include "Upassword.h"
#include "enreguserU.h"
#include "modifpassuserU.h"

#include <QLineEdit>

#include <functional>

namespace {
// Fills the fields of the password dialogs and calls their button handlers directly, then compares
// the texts shown, the stored hash and the journal rows. The helpers Change, Reset and Init build
// a new dialog for a call, while the database and Session() carry over from one call to the next
// within a test. Change takes its account from Session().Login, whereas Reset and Init are given
// the login. DialogTest gathers the boxes shown, so a test resets it before an attempt whose list
// of texts it compares whole.
const QString kCourt = QStringLiteral("Le mot de passe doit contenir au moins six (06) caractères.");
const QString kConfirmation = QStringLiteral("La confirmation du mot de passe est incorrecte.");
const QString kMatricule = QStringLiteral("Veuillez saisir un mot de passe différent de votre matricule.");
// The box each dialog shows once its password is stored: whose password it is, and what follows.
QString Enregistre(const std::string& dialogue, const QString& login)
{
    // The key must match the names in the tests' tables letter for letter, accents included.
    // "premier mot de passe" has no branch of its own and reaches the last return, as a misspelt
    // key would.
    if (dialogue == "nouveau compte") return QStringLiteral("Le compte de l'utilisateur « %1 » (Nouveau) a été créé ; il est actif.").arg(login);
    if (dialogue == "modification")
        return QStringLiteral("Votre mot de passe (utilisateur %1) a été modifié : vous vous connecterez désormais avec le nouveau.").arg(login);
    if (dialogue == "réinitialisation")
        return QStringLiteral("Le mot de passe de l'utilisateur %1 a été réinitialisé : il se connectera désormais avec le nouveau.").arg(login);
    // The login is ignored here: this text names no account, so a caller may pass whichever it has
    // at hand.
    return TFormInitMotDePasse::MessageMotDePasseInitialise;
}
} // namespace

class PasswordDialogs : public AccountsTest {
protected:
    // T0001 starts with its own login as password, so Sha1("T0001") means "unchanged" in the tests
    // below. The second login holds a quote, a backslash and a space, which breaks a statement or
    // a message that does not carry it over exactly.
    void SetUp() override
    {
        AccountsTest::SetUp();
        AddUser("T0001", "T0001", "Professeur", "1", "1");
        AddUser("o'b\\ x", "ancien1", "Zoé");
    }
    // Runs the change dialog of the logged-in user.
    void Change(const QString& ancien, const QString& nouveau, const QString& confirmation)
    {
        // No login is handed over: the account is the session's, so a test that renames the
        // account must rename it in Session() too.
        TModifPassUser d;
        d.Edit1->setText(ancien);
        d.Edit2->setText(nouveau);
        d.Edit3->setText(confirmation);
        d.BitBtn1Click();
        // The dialog is never run modally, so its result becomes Accepted only if the handler
        // itself accepts it. A refusal leaves it open, and closed_ false.
        closed_ = d.result() == QDialog::Accepted;
    }
    void Reset(const QString& login, const QString& nouveau, const QString& confirmation)
    {
        TFormResetPwd d(nullptr, login);
        d.EditNewPwd->setText(nouveau);
        d.EditConfirmNewPwd->setText(confirmation);
        d.BitBtn1Click();
        closed_ = d.result() == QDialog::Accepted;
    }
    // Unlike Change and Reset, this leaves closed_ as it was: for the first password the tests
    // look at the termination requests instead.
    void Init(const QString& login, const QString& nouveau, const QString& confirmation)
    {
        TFormInitMotDePasse d;
        d.Login = login;
        d.EditNewPass1->setText(nouveau);
        d.EditNewPass2->setText(confirmation);
        d.BitBtn1Click();
    }
    // Holds the outcome of the latest Change or Reset, so it must be read before the next one
    // runs.
    bool closed_ = false;
};

TEST_F(PasswordDialogs, ChangeChecksTheOldPasswordThenStoresAndJournals)
{
    // Each case breaks one rule and keeps the others, so the text shown tells which check refused
    // it: five characters with the right old password, then a wrong old password with a valid new
    // one, then two new passwords that differ.
    struct Case {
        QString ancien, nouveau, confirmation, message;
    } refused[] = {
        {"secret", "12345", "12345", kCourt},
        {"Secret", "nouveau1", "nouveau1", "L'ancien mot de passe est erroné."},  // case counts
        {"secret", "nouveau1", "nouveau2", kConfirmation},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.message.toStdString());
        DialogTest::Reset();
        Change(c.ancien, c.nouveau, c.confirmation);
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message});
        EXPECT_FALSE(closed_);
    }
    // Checked once after the three refusals: a write by one of them would show here, since none of
    // the cases restores the old password.
    EXPECT_EQ(StoredHash("admin"), Sha1("secret"));
    EXPECT_TRUE(JournalRows().isEmpty());

    DialogTest::Reset();
    // Exactly six characters, though "é" takes two bytes in UTF-8 and makes seven. It passes at
    // the limit and also checks that an accented letter is hashed as expected.
    Change("secret", "nouvé1", "nouvé1");
    // One box says whose password was stored, over the dialog before it closes.
    EXPECT_EQ(DialogTest::Texts(), QStringList{Enregistre("modification", "admin")});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(closed_);
    EXPECT_EQ(StoredHash("admin"), Sha1("nouvé1"));
    EXPECT_EQ(JournalRows(), QStringList{Row("admin", "Modification", "Modification du mot de passe de l'utilisateur: admin")});
}

TEST_F(PasswordDialogs, ATeacherMayNotTakeHisMatriculeButMayChangeItsCase)
{
    Session().Login = "T0001";
    Session().IsEnseignant = true;
    Change("T0001", "T0001", "T0001");
    EXPECT_EQ(DialogTest::Texts(), QStringList{kCourt});  // five characters: the length rule comes first
    // T0001 has five characters, so the length rule would hide the matricule rule. With the login
    // lengthened to T00001, the same word as password has six and reaches the second check.
    Exec("UPDATE utilisateur SET login = 'T00001' WHERE login = 'T0001'");
    Session().Login = "T00001";
    // The rename kept the old hash, that of "T0001". A new known password lets the old-password
    // check pass without using a form of the matricule.
    Exec("UPDATE utilisateur SET pass = SHA1('ancien') WHERE login = 'T00001'");
    DialogTest::Reset();
    Change("ancien", "T00001", "T00001");
    EXPECT_EQ(DialogTest::Texts(), QStringList{kMatricule});
    DialogTest::Reset();
    // Differs from the matricule by the case of one letter and is accepted, so the comparison with
    // the login is exact.
    Change("ancien", "t00001", "t00001");
    EXPECT_EQ(DialogTest::Texts(), QStringList{Enregistre("modification", "T00001")});
    EXPECT_EQ(StoredHash("T00001"), Sha1("t00001"));
}

TEST_F(PasswordDialogs, ResetIsJournalledUnderTheAdministrator)
{
    Reset("o'b\\ x", "neuf12", "neuf13");
    EXPECT_EQ(DialogTest::Texts(), QStringList{kConfirmation});
    DialogTest::Reset();
    Reset("o'b\\ x", "neuf12", "neuf12");
    EXPECT_EQ(DialogTest::Texts(), QStringList{Enregistre("réinitialisation", "o'b\\ x")});
    EXPECT_TRUE(closed_);
    EXPECT_EQ(StoredHash("o'b\\ x"), Sha1("neuf12"));
    // The session belongs to admin: his unchanged hash shows that the reset wrote to the login
    // given to the dialog, not to the one logged in.
    EXPECT_EQ(StoredHash("admin"), Sha1("secret"));
    // The row names who did it (admin) and whose password it was.
    EXPECT_EQ(JournalRows(),
              QStringList{Row("admin", "Modification", "Modification du mot de passe de l'utilisateur: o'b\\ x")});

    // The matricule rule applies only when the one resetting is a teacher.
    Session().IsEnseignant = true;
    DialogTest::Reset();
    // Contains the matricule without being equal to it: six characters and a different word, hence
    // accepted even with the teacher flag on.
    Reset("T0001", "T0001x", "T0001x");
    EXPECT_EQ(DialogTest::Texts(), QStringList{Enregistre("réinitialisation", "T0001")});
    DialogTest::Reset();
    Exec("UPDATE utilisateur SET login = 'T00001' WHERE login = 'T0001'");
    // The password is compared with the login being reset, since the session is still admin's. The
    // refusal has its own wording here, not that of kMatricule.
    Reset("T00001", "T00001", "T00001");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Vous devez saisir un mot de passe différent de votre matricule."});
    // The next call repeats the same three values with the flag off, so the flag alone explains
    // why it is now accepted.
    Session().IsEnseignant = false;
    DialogTest::Reset();
    Reset("T00001", "T00001", "T00001");
    EXPECT_EQ(DialogTest::Texts(), QStringList{Enregistre("réinitialisation", "T00001")});
    EXPECT_EQ(StoredHash("T00001"), Sha1("T00001"));
}

TEST_F(PasswordDialogs, FirstPasswordStoresJournalsAndEndsTheProgram)
{
    Session().Login = "T0001";
    Session().IsEnseignant = true;
    Init("T0001", "nouveau1", "nouveau2");
    EXPECT_EQ(DialogTest::Texts(), QStringList{kConfirmation});
    DialogTest::Reset();
    Init("T0001", "T0001", "T0001");
    EXPECT_EQ(DialogTest::Texts(), QStringList{kCourt});
    EXPECT_EQ(StoredHash("T0001"), Sha1("T0001"));
    EXPECT_TRUE(JournalRows().isEmpty());
    // A refused attempt must not end the program, or the teacher would lose the chance to correct
    // his entry.
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);

    DialogTest::Reset();
    Init("T0001", "t0001x", "t0001x");
    // The program closes right after the save: the teacher is told so and when the password applies.
    EXPECT_EQ(DialogTest::Texts(), QStringList{TFormInitMotDePasse::MessageMotDePasseInitialise});
    // The comparison above uses the same constant on the expected side and would follow a change
    // of wording. This one pins the part that tells the teacher when the password applies.
    EXPECT_TRUE(TFormInitMotDePasse::MessageMotDePasseInitialise.contains(QStringLiteral("prochain démarrage")));
    EXPECT_EQ(StoredHash("T0001"), Sha1("t0001x"));
    EXPECT_EQ(JournalRows(),
              QStringList{Row("T0001", "Modification", "Initialisation du mot de passe par l'utilisateur: T0001")});
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 1);
}

TEST_F(PasswordDialogs, TheLoginOpensTheFirstPasswordDialogWhichAlwaysEndsTheProgram)
{
    TPassword login;
    EXPECT_FALSE(login.InitialiserMotDePasse);
    TFormInitMotDePasse::Brancher(&login);
    // Until Brancher runs, the login form has no handler. ASSERT stops the test here, because the
    // handler is called further down.
    ASSERT_TRUE(login.InitialiserMotDePasse);
    // Registered before the dialog opens: the lambda plays the user, checks what the login form
    // handed over and returns the modal result.
    DialogTest::OnForm("TFormInitMotDePasse", [](QDialog* d) {
        auto* f = static_cast<TFormInitMotDePasse*>(d);
        EXPECT_EQ(f->Login, "T0001");
        EXPECT_EQ(f->windowTitle(), "Titre -- Initialisation du mot de passe.");
        f->BitBtn2Click();  // "&Fermer"
        return int(mrClose);
    });
    login.InitialiserMotDePasse(&login, "T0001", "Titre -- Initialisation du mot de passe.");
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TFormInitMotDePasse"});
    // The dialog was closed without a save and the program still ends once, while the password
    // checked below stays the initial one.
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 1);
    EXPECT_EQ(StoredHash("T0001"), Sha1("T0001"));
}

TEST_F(PasswordDialogs, EveryDialogSettingAPasswordHasTheSameMinimumLength)
{
    // Both lengths come from the constant the dialogs share, one below it and exactly at it. The
    // letters differ, so the hashes at the end can match only the accepted password.
    const QString five(LongueurMinimaleMotDePasse - 1, QLatin1Char('a'));
    const QString six(LongueurMinimaleMotDePasse, QLatin1Char('b'));
    const std::pair<const char*, std::function<void(const QString&)>> dialogs[] = {
        {"nouveau compte",
         [](const QString& p) {
             TEnregUser e;
             e.PreparerNouveau();
             e.EditLogin->setText("nouveau");
             e.EditNom->setText("Nouveau");
             e.EditPassword1->setText(p);
             e.EditPassword2->setText(p);
             e.BitBtn1Click();
         }},
        {"modification", [this](const QString& p) { Change("secret", p, p); }},
        {"réinitialisation", [this](const QString& p) { Reset("o'b\\ x", p, p); }},
        {"premier mot de passe", [this](const QString& p) { Init("T0001", p, p); }},
    };
    for (const auto& [name, run] : dialogs) {
        SCOPED_TRACE(name);
        DialogTest::Reset();
        // The journal grows from one dialog to the next, so the counts are compared with this one:
        // a refusal adds nothing, a save adds one row.
        const int rows = JournalRows().size();
        // The refusal must come first for "modification": it leaves "secret" in place, which the
        // accepted change still needs as old password.
        run(five);
        EXPECT_EQ(DialogTest::Texts(), QStringList{kCourt});
        EXPECT_EQ(JournalRows().size(), rows);
        DialogTest::Reset();
        run(six);
        // Each says whose password it stored (the first password, that the program closes).
        const QString login = std::string(name) == "nouveau compte" ? QStringLiteral("nouveau")
                              : std::string(name) == "modification" ? QStringLiteral("admin")
                                                                      : QStringLiteral("o'b\\ x");
        EXPECT_EQ(DialogTest::Texts(), QStringList{Enregistre(name, login)});
        EXPECT_EQ(JournalRows().size(), rows + 1);
    }
    // The four dialogs write to four different accounts, so each hash vouches for one dialog.
    EXPECT_EQ(StoredHash("nouveau"), Sha1(six));
    EXPECT_EQ(StoredHash("admin"), Sha1(six));
    EXPECT_EQ(StoredHash("o'b\\ x"), Sha1(six));
    EXPECT_EQ(StoredHash("T0001"), Sha1(six));
}

TEST_F(PasswordDialogs, ARefusedUpdateLeavesThePasswordAndTheJournalUntouched)
{
    // Makes the server refuse the UPDATE, so the entry passes the dialog's own checks and fails
    // only while being stored.
    Refuse("utilisateur", "UPDATE");
    Reset("o'b\\ x", "neuf12", "neuf12");
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    // Only the fixed opening of the text is compared; what follows it is left free.
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_FALSE(closed_);
    EXPECT_EQ(StoredHash("o'b\\ x"), Sha1("ancien1"));
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_FALSE(TransactionOpen());
}

// The stored hash is taken over the password written in the server's latin1, where any other
// character becomes "?": six emoji, "пароль" and "??????" would be one password. Every dialog
// setting a password refuses those characters and names them.
TEST_F(PasswordDialogs, EveryDialogSettingAPasswordRefusesCharactersTheHashCannotTellApart)
{
    const std::pair<const char*, std::function<void(const QString&)>> dialogs[] = {
        {"nouveau compte",
         [](const QString& p) {
             TEnregUser e;
             e.PreparerNouveau();
             e.EditLogin->setText("nouveau");
             e.EditNom->setText("Nouveau");
             e.EditPassword1->setText(p);
             e.EditPassword2->setText(p);
             e.BitBtn1Click();
         }},
        {"modification", [this](const QString& p) { Change("secret", p, p); }},
        {"réinitialisation", [this](const QString& p) { Reset("o'b\\ x", p, p); }},
        {"premier mot de passe", [this](const QString& p) { Init("T0001", p, p); }},
    };
    // A refused character is named once, in order of appearance: "пароль" gives six, the six
    // identical emoji give one, and "secret→1" gives the arrow alone. Each password has at least
    // six characters, so the length rule does not answer first.
    const struct {
        QString motDePasse, refuses;
    } refused[] = {
        {QStringLiteral("пароль"), QStringLiteral("« п », « а », « р », « о », « л », « ь »")},
        {QString::fromUtf8("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"), QString::fromUtf8("« \U0001F600 »")},
        {QStringLiteral("secret→1"), QStringLiteral("« → »")},
    };
    for (const auto& [name, run] : dialogs) {
        SCOPED_TRACE(name);
        const int rows = JournalRows().size();
        for (const auto& c : refused) {
            DialogTest::Reset();
            run(c.motDePasse);
            // Must stop the test on failure, as the next line reads the first text.
            ASSERT_EQ(DialogTest::Texts().size(), 1);
            const QString texte = DialogTest::Texts()[0];
            EXPECT_TRUE(texte.contains(c.refuses)) << texte.toStdString();
            EXPECT_TRUE(texte.contains(QStringLiteral("lettres de l'alphabet latin, accentuées ou non"))) << texte.toStdString();
            EXPECT_EQ(JournalRows().size(), rows);
        }
        // The Western European letters and signs, those of the server's latin1 beyond Latin-1 too.
        DialogTest::Reset();
        run(QStringLiteral("Œuvre€ très sûre"));
        // Each says whose password it stored (the first password, that the program closes).
        const QString login = std::string(name) == "nouveau compte" ? QStringLiteral("nouveau")
                              : std::string(name) == "modification" ? QStringLiteral("admin")
                                                                      : QStringLiteral("o'b\\ x");
        EXPECT_EQ(DialogTest::Texts(), QStringList{Enregistre(name, login)});
        EXPECT_EQ(JournalRows().size(), rows + 1);
    }
    // The expected hash is computed by the server from its own conversion, because "Œ" and "€"
    // exist in its latin1 but not in ISO 8859-1.
    const QString attendu = Scalar("SELECT SHA1(CONVERT('Œuvre€ très sûre' USING latin1))").toString();
    for (const char* login : {"nouveau", "admin", "o'b\\ x", "T0001"}) EXPECT_EQ(StoredHash(login), attendu) << login;
    // Guards the expected value itself: had the conversion lost "Œ", "€", "è" and "û", it would
    // equal this hash and the comparisons above would prove nothing.
    EXPECT_NE(attendu, Scalar("SELECT SHA1('?uvre? tr?s s?re')").toString());
}

// The characters accepted are exactly those the server's latin1 writes.
TEST_F(PasswordDialogs, TheAcceptedCharactersAreThoseTheServerWritesInLatin1)
{
    QString tous;
    QList<char32_t> points;
    // Starts at 1 to leave out the null character and stops far below the surrogates. The four
    // points added next cover higher values, two of them beyond 16 bits.
    for (char32_t c = 1; c < 0x3000; ++c) points << c;
    for (char32_t c : {0xFFFDu, 0xFB01u, 0x1F600u, 0x10348u}) points << c;
    for (char32_t c : points) tous += QString::fromUcs4(&c, 1);
    // One query converts the whole string, and HEX brings the bytes back as plain digits that no
    // client character set can alter.
    const QByteArray octets =
        QByteArray::fromHex(Scalar(QStringLiteral("SELECT HEX(CONVERT(%1 USING latin1))").arg(QuotedStr(tous))).toByteArray());
    // latin1 gives one byte per character, a "?" for those it lacks. Equal sizes are what lets
    // byte i be matched with point i.
    ASSERT_EQ(octets.size(), points.size());
    int admis = 0;
    for (int i = 0; i < points.size(); ++i) {
        // A "?" byte means a lost character, except where the point was a real question mark.
        const bool ecrit = octets[i] != '?' || points[i] == U'?';
        EXPECT_EQ(CaractereMotDePasseAdmis(points[i]), ecrit) << std::hex << uint(points[i]);
        admis += ecrit;
    }
    // The values a byte can take without zero: 256 - 1 = 255. Control characters count among them.
    EXPECT_EQ(admis, 255);
    EXPECT_TRUE(RefusCaracteresMotDePasse(QStringLiteral("Ça va, l'été ? 100 % «sûr» ÿ€")).isEmpty());
}
