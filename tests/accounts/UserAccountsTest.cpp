// The account editor and the user list, driven headless.

#include "AccountsFixture.h"
#include "DernierMessage.h"

#include "ListeUtilisateursU.h"
#include "UnitResetPwd.h"
#include "enreguserU.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Only the opening of the error box: the tests compare with startsWith because more text follows
// it in the same box.
const QString kErreur = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

// An aggregate filled in the order of the fields; teacher comes last with a default, so a case
// that isn't about teachers can leave it out.
struct NewAccount {
    QString login, nom, pass1, pass2;
    bool teacher = false;
};

// Writes straight into the widgets and validates nothing. Call it after PreparerNouveau and before
// BitBtn1Click, which runs the checks on these values.
void Fill(TEnregUser& e, const NewAccount& a)
{
    e.EditLogin->setText(a.login);
    e.EditNom->setText(a.nom);
    e.EditPassword1->setText(a.pass1);
    e.EditPassword2->setText(a.pass2);
    e.CheckBox1->setChecked(a.teacher);
}
} // namespace

class UserAccounts : public AccountsTest {};

TEST_F(UserAccounts, NewAccountStoresTheServerDigestAndTheTextsAsTyped)
{
    // Quotes, backslashes and blanks (leading, inner, trailing) reach the table unchanged.
    const QString login = QStringLiteral(" o'b\\ x ");
    const QString nom = QStringLiteral("D'Arc \\ Jeanne ");
    const QString pass = QStringLiteral("élève1");  // accented: hashed over its 8-bit bytes, as the login does
    TEnregUser e;
    e.PreparerNouveau();
    Fill(e, {login, nom, pass, pass});
    e.BitBtn1Click();

    // One box names the account created, its login as typed, over the form before it closes.
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Le compte de l'utilisateur «  o'b\\ x  » (D'Arc \\ Jeanne) a été créé ; il est actif."});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(e.result(), QDialog::Accepted);
    // The login is bound rather than written into the SQL, since its quote and backslash would
    // otherwise have to be escaped here too.
    const auto rows = Rows(BindParameters(
        QStringLiteral("SELECT login, nom, pass, etat, is_enseignant FROM utilisateur WHERE login = :l"),
        {{QStringLiteral("l"), login}}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), login);
    // The trailing blank of the name is still in the table, although the message above shows the
    // name without it.
    EXPECT_EQ(rows[0][1].toString(), nom);
    EXPECT_EQ(rows[0][2].toString(), Sha1(pass));
    EXPECT_EQ(rows[0][3].toString(), "1");
    EXPECT_EQ(rows[0][4].toString(), "0");
    // Comparing the whole list also proves that one creation writes exactly one journal row, with
    // the blanks of the login kept.
    EXPECT_EQ(JournalRows(), QStringList{Row("admin", "Ajout", "Ajout de l'utilisateur: " + login)});
    EXPECT_FALSE(TransactionOpen());
}

TEST_F(UserAccounts, NewAccountIsRefusedWithTheFirstFailedCheck)
{
    // Stored in capitals so that the "t0001" case below shows that the duplicate check ignores
    // letter case.
    AddUser("T0001", "T0001", "Professeur", "1", "1");
    // Gives the last case, the teacher P0001, a matricule to match; "abcd" has none, so ticking
    // the teacher box with it is refused.
    Exec("INSERT INTO personnel(mat) VALUES('P0001')");
    // Each refused case breaks one rule and respects those tested before it. "abcd" is refused
    // several times before it is accepted, which would fail as a duplicate if a refusal had left a
    // row behind.
    struct Case {
        NewAccount account;
        QString message;  // empty: accepted
    } cases[] = {
        {{"abc", "Nom", "secret1", "secret1"}, "Veuillez entrer un login d'au moins quatre caractères."},
        {{"abcd", "   ", "secret1", "secret1"}, "Veuillez saisir le nom de l'utilisateur"},
        {{"abcd", "Nom", "12345", "12345"}, "Le mot de passe doit contenir au moins six (06) caractères."},
        {{"abcd", "Nom", "secret1", "Secret1"}, "La confirmation du mot de passe est incorrecte."},
        {{"abcd", "Nom", "secret1", "secret1", true},
         "Si cet utilisateur est un enseignant, son login doit correspondre à son matricule\r\n"
         " Ce n'est pas le cas avec le login saisi."},
        {{"admin", "Nom", "secret1", "secret1"}, "Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."},
        {{"ADMIN", "Nom", "secret1", "secret1"}, "Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."},
        {{"t0001", "Nom", "secret1", "secret1"}, "Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."},
        // The limits themselves are accepted: a 4-character login, a 6-character password.
        {{"abcd", "Nom", "123456", "123456"}, ""},
        {{"P0001", "Professeur P", "123456", "123456", true}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.login.toStdString() + " / " + c.message.toStdString());
        // Drops the boxes of the previous case, so that Texts() holds the single message of this
        // one.
        DialogTest::Reset();
        // Counted again for each case, because the accepted ones add a row for good.
        const int before = Count("utilisateur");
        TEnregUser e;
        e.PreparerNouveau();
        Fill(e, c.account);
        e.BitBtn1Click();
        if (c.message.isEmpty()) {
            // %3 is empty for an ordinary account. For P0001 the text reads "« P0001 » (Professeur
            // P) a été créé pour un enseignant ; il est actif."
            EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le compte de l'utilisateur « %1 » (%2) a été créé%3 ; il est actif.")
                                                           .arg(c.account.login, c.account.nom,
                                                                c.account.teacher ? QStringLiteral(" pour un enseignant") : QString())});
            EXPECT_EQ(Count("utilisateur"), before + 1);
        } else {
            EXPECT_EQ(DialogTest::Texts(), QStringList{c.message});
            EXPECT_EQ(Count("utilisateur"), before);
            EXPECT_NE(e.result(), QDialog::Accepted);
        }
    }
    EXPECT_EQ(Scalar("SELECT is_enseignant FROM utilisateur WHERE login = 'P0001'").toString(), "1");
    // One row for each of the two accepted cases; the eight refusals wrote nothing to the journal.
    EXPECT_EQ(JournalRows().size(), 2);
}

TEST_F(UserAccounts, ModifyingAnAccountChangesItsNameOnly)
{
    // The teacher flag starts at 0, so that the final check can tell whether ticking the box
    // changed it.
    AddUser("P0001", "motdepasse", "Ancien nom", "1", "0");
    Exec("INSERT INTO personnel(mat) VALUES('P0001')");
    TEnregUser e;
    e.PreparerModification("P0001", "Ancien nom");
    EXPECT_TRUE(e.EditLogin->isReadOnly());
    // isHidden and not isVisible: the dialog is never shown here, so isVisible would be false even
    // for a field left in place.
    EXPECT_TRUE(e.EditPassword1->isHidden());
    EXPECT_TRUE(e.LabelMotDePasse2->isHidden());
    e.EditNom->setText("O'Neil \\ nouveau");
    e.CheckBox1->setChecked(true);  // only triggers the matricule check
    e.BitBtn1Click();

    EXPECT_EQ(DialogTest::Texts(), QStringList{"Le compte de l'utilisateur « P0001 » a été renommé : « O'Neil \\ nouveau »."});
    const auto rows = Rows("SELECT nom, pass, etat, is_enseignant FROM utilisateur WHERE login = 'P0001'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "O'Neil \\ nouveau");
    // The password fields are hidden and empty in this mode; saving must not replace the digest
    // with that of an empty text.
    EXPECT_EQ(rows[0][1].toString(), Sha1("motdepasse"));
    EXPECT_EQ(rows[0][2].toString(), "1");
    EXPECT_EQ(rows[0][3].toString(), "0");
    EXPECT_EQ(JournalRows(), QStringList{Row("admin", "Modification", "Modification de l'utilisateur: P0001")});
}

TEST_F(UserAccounts, AFailedWriteLeavesNoAccountAndNoJournalRow)
{
    // From here the server rejects inserts into utilisateur, so the form passes its own checks and
    // fails only at the write.
    Refuse("utilisateur", "INSERT");
    TEnregUser e;
    e.PreparerNouveau();
    Fill(e, {"nouveau", "Nom", "secret1", "secret1"});
    e.BitBtn1Click();

    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(kErreur));
    // The server's own reason must follow the general sentence in the same box.
    EXPECT_TRUE(DialogTest::Texts()[0].contains("refus du serveur"));
    EXPECT_NE(e.result(), QDialog::Accepted);
    EXPECT_EQ(Count("utilisateur", "login = 'nouveau'"), 0);
    // Account and journal row stand or fall together: a row left here would record a creation that
    // never took place.
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_FALSE(TransactionOpen());
}

// Four accounts on top of admin, each there for a reason: a login with a quote and a backslash,
// one with an underscore, an inactive one and a teacher.
class UserList : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        AddUser("o'b\\ x", "secret1", "Zoé O'Brien");
        AddUser("o_bx", "secret1", "Autre");
        AddUser("bob", "secret1", "Bob l'inactif", "0");
        AddUser("carl", "secret1", "Carl", "1", "1");
    }
    // Reads the first column in the order shown, so it reflects the filter and the search in force
    // at the moment of the call.
    QStringList Logins(TListeUtilisateurs& l)
    {
        QStringList out;
        for (int r = 0; r < l.DBGrid1->rowCount(); ++r) out << l.DBGrid1->item(r, 0)->text();
        return out;
    }
    // The same, sorted here (the server's collation orders punctuation its own way).
    QStringList Sorted(TListeUtilisateurs& l)
    {
        QStringList out = Logins(l);
        out.sort();
        return out;
    }
    // Finds the row by its login because positions shift with the filter. ASSERT_GE needs a void
    // function and leaves only this one: the calling test goes on after a failure.
    void Select(TListeUtilisateurs& l, const QString& login)
    {
        const QStringList logins = Logins(l);
        const int r = int(logins.indexOf(login));
        ASSERT_GE(r, 0) << login.toStdString();
        l.DBGrid1->setCurrentCell(r, 0);
    }
};

TEST_F(UserList, ListsActiveOrInactiveAccountsAndSearchesAPrefixAsTyped)
{
    TListeUtilisateurs l;
    l.Preparer();
    EXPECT_EQ(Sorted(l), (QStringList{"admin", "carl", "o'b\\ x", "o_bx"}));
    // Rows 0 and 1 can be checked by position, since admin and carl begin with letters whose order
    // doesn't depend on how punctuation is sorted.
    EXPECT_EQ(l.DBGrid1->item(0, 0)->text(), "admin");
    EXPECT_EQ(l.DBGrid1->item(1, 3)->text(), "Oui");  // carl is a teacher
    EXPECT_EQ(l.DBGrid1->item(0, 3)->text(), "Non");
    EXPECT_EQ(l.DBGrid1->item(1, 2)->text(), "Oui");

    // The box switches between the two states and never mixes them: bob alone appears, without the
    // active accounts.
    l.CheckBoxActifInactif->click();
    EXPECT_EQ(Logins(l), QStringList{"bob"});
    // Back to the active accounts for the searches; bob would otherwise match the prefix "b",
    // which must find nothing.
    l.CheckBoxActifInactif->click();

    struct Case {
        int column;
        QString text;
        QStringList logins;
    } cases[] = {
        {0, "o'b\\", {"o'b\\ x"}},            // quote and backslash matched as typed
        {0, "o_", {"o_bx"}},                   // "_" is a letter, not a wildcard
        {0, "o", {"o'b\\ x", "o_bx"}},
        {0, "b", {}},                          // a prefix, not a part
        {1, "Zoé O'", {"o'b\\ x"}},
        {1, "Carl", {"carl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Changing the search column empties the search text, so a prefix typed for logins is not
        // applied to names.
        l.SetItemIndex(c.column);
        EXPECT_TRUE(l.EditRecherche->text().isEmpty());
        l.EditRecherche->setText(c.text);
        EXPECT_EQ(Sorted(l), c.logins);
    }
}

TEST_F(UserList, NobodyDeactivatesHimselfNorResetsAnInactiveAccount)
{
    TListeUtilisateurs l;
    l.Preparer();
    Select(l, "admin");
    EXPECT_FALSE(l.ButtonActiverDesactiver->isEnabled());
    EXPECT_FALSE(l.MenuItemResetPwd->isEnabled());
    Session().Login = "ADMIN";  // logged in with another letter case: still his own account
    // The list is refilled before selecting again: choosing the cell that is already current would
    // signal no change, and the buttons would keep their earlier state.
    l.Rafraichir();
    Select(l, "admin");
    EXPECT_FALSE(l.ButtonActiverDesactiver->isEnabled());
    // The checks on carl and bob below need the usual user back.
    Session().Login = "admin";

    Select(l, "carl");
    EXPECT_TRUE(l.ButtonActiverDesactiver->isEnabled());
    EXPECT_EQ(l.ButtonActiverDesactiver->text(), "Désactiver");
    EXPECT_TRUE(l.MenuItemResetPwd->isEnabled());

    l.CheckBoxActifInactif->click();
    Select(l, "bob");
    EXPECT_EQ(l.ButtonActiverDesactiver->text(), "Activer");
    // An inactive account can be activated but its password can't be reset first.
    EXPECT_FALSE(l.MenuItemResetPwd->isEnabled());
}

TEST_F(UserList, ActivationAsksThenWritesTheStateWithItsJournalRow)
{
    TListeUtilisateurs l;
    l.Preparer();
    Select(l, "o'b\\ x");
    // The answer is set before the click, because the question box opens and closes inside the
    // call.
    DialogTest::Answer(mrNo);
    l.ButtonActiverDesactiverClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Voulez-vous désactiver l'utilisateur o'b\\ x ?"});
    EXPECT_EQ(Scalar("SELECT etat FROM utilisateur WHERE login = 'o''b\\ x'").toString(), "1");
    EXPECT_TRUE(JournalRows().isEmpty());

    DialogTest::Answer(mrYes);
    l.ButtonActiverDesactiverClick();
    EXPECT_EQ(Scalar("SELECT etat FROM utilisateur WHERE login = 'o''b\\ x'").toString(), "0");
    // The list is refreshed after the write: the account leaves the active view at once.
    EXPECT_FALSE(Logins(l).contains("o'b\\ x"));
    // Each change of state names the account and what it means.
    EXPECT_EQ(DernierMessage().text, "Le compte de l'utilisateur o'b\\ x (Zoé O'Brien) a été désactivé : il ne peut plus se connecter.");

    l.CheckBoxActifInactif->click();
    Select(l, "bob");
    DialogTest::Answer(mrYes);
    l.ButtonActiverDesactiverClick();
    EXPECT_EQ(Scalar("SELECT etat FROM utilisateur WHERE login = 'bob'").toString(), "1");
    EXPECT_EQ(DernierMessage().text, "Le compte de l'utilisateur bob (Bob l'inactif) a été activé : il peut de nouveau se connecter.");
    EXPECT_EQ(JournalRows(), (QStringList{Row("admin", "Modification", "Désactivation de l'utilisateur o'b\\ x"),
                                          Row("admin", "Modification", "Activation de l'utilisateur bob")}));

    // A refused statement: nothing changes, the plain error message is shown.
    Refuse("utilisateur", "UPDATE");
    l.CheckBoxActifInactif->click();
    Select(l, "carl");
    // Clears the earlier boxes, leaving the question at index 0 and the error at index 1.
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    l.ButtonActiverDesactiverClick();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_TRUE(DialogTest::Texts()[1].startsWith("Une erreur est survenue. Opération annulée.\r"));
    EXPECT_EQ(Scalar("SELECT etat FROM utilisateur WHERE login = 'carl'").toString(), "1");
    // Still the two rows of the successful changes; the refused one added none.
    EXPECT_EQ(JournalRows().size(), 2);
    EXPECT_FALSE(TransactionOpen());
}

TEST_F(UserList, WriteButtonsFollowTheYearAndOpenTheEditorAndTheReset)
{
    Session().AnneeActive = false;
    Session().CanEditArchive = false;
    {
        TListeUtilisateurs l;
        l.Preparer();
        // A search refills the list, which must not enable the buttons again while the year is
        // closed.
        l.EditRecherche->setText("c");
        EXPECT_FALSE(l.ButtonNouveau->isEnabled());
        EXPECT_FALSE(l.ButtonModifier->isEnabled());
        EXPECT_FALSE(l.ButtonActiverDesactiver->isEnabled());
        // Another user's password is an account of the year like the others.
        EXPECT_FALSE(l.MenuItemResetPwd->isEnabled());
    }
    Session().AnneeActive = true;
    Session().CanEditArchive = true;
    TListeUtilisateurs l;
    l.Preparer();
    // Registered before the click, since the form runs modally inside it; the value returned
    // stands for the user's way of closing it.
    DialogTest::OnForm("TEnregUser", [](QDialog* d) {
        auto* e = static_cast<TEnregUser*>(d);
        EXPECT_FALSE(e->Edit);
        e->EditLogin->setText("dora");
        e->EditNom->setText("Dora");
        e->EditPassword1->setText("secret1");
        e->EditPassword2->setText("secret1");
        e->BitBtn1Click();
        return e->result();
    });
    l.ButtonNouveauClick();
    EXPECT_TRUE(Logins(l).contains("dora"));

    Select(l, "dora");
    DialogTest::OnForm("TFormResetPwd", [](QDialog* d) {
        auto* r = static_cast<TFormResetPwd*>(d);
        EXPECT_EQ(r->Login, "dora");
        r->EditNewPwd->setText("neuf123");
        r->EditConfirmNewPwd->setText("neuf123");
        r->BitBtn1Click();
        return r->result();
    });
    // A disabled action ignores trigger(), so the new digest below also proves that the menu item
    // was enabled for dora.
    l.MenuItemResetPwd->trigger();
    EXPECT_EQ(StoredHash("dora"), Sha1("neuf123"));
}
