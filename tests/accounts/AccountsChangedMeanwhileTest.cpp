// Accounts changed by another workstation between what a form read and its save: the write checks
// again under the account's guard row, refuses in French naming what changed, and writes nothing
// (no row, no journal row).

#include "AccountsFixture.h"
#include "Poste.h"

#include "DonneesDroits.h"
#include "DonneesMotDePasse.h"
#include "DonneesUtilisateurs.h"

#include <functional>

class AccountsChangedMeanwhile : public AccountsTest {
protected:
    static void AutrePoste(const std::function<void()>& travail)
    {
        TPoste poste(travail);
        EXPECT_EQ(poste.Attendre(), QString());
    }
};

// The editor checked the login free; another workstation then created an account under it (in
// another letter case): the creation is refused naming that account, never the server's English.
TEST_F(AccountsChangedMeanwhile, ALoginTakenMeanwhileIsRefusedNamingItsAccount)
{
    ASSERT_FALSE(DonneesUtilisateurs::LoginExiste("ABCD"));
    AutrePoste([] { ASSERT_TRUE(DonneesUtilisateurs::CreerCompte("abcd", "Alice Bado", "secret1", false)); });
    const int journal = int(JournalRows().size());
    EXPECT_FALSE(DonneesUtilisateurs::CreerCompte("ABCD", "Autre", "secret2", false));
    EXPECT_EQ(DialogTest::Texts().value(0), "Le login « abcd » est déjà celui du compte de Alice Bado, enregistré sur ce poste ou sur "
                                            "un autre. Rien n'a été enregistré.");
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Rows("SELECT login, nom FROM utilisateur WHERE login = 'abcd'"), (QList<QVariantList>{{"abcd", "Alice Bado"}}));
    EXPECT_EQ(StoredHash("abcd"), Sha1("secret1"));
    EXPECT_EQ(int(JournalRows().size()), journal);
    EXPECT_FALSE(TransactionOpen());
}

// The account a form read was closed or changed meanwhile by another workstation: its rights, its
// password and its new name are refused, naming it; nothing is written, no journal row.
TEST_F(AccountsChangedMeanwhile, WritesOfAnAccountClosedOrChangedMeanwhileAreRefused)
{
    AddUser("carl", "secret1", "Carl");
    Grant("carl", {"NOTE_SAISIE"});
    const QString desactive = "Le compte « carl » a été désactivé, sur ce poste ou sur un autre : %1 Rien n'a été enregistré.";
    const struct {
        const char* cas;
        std::function<void()> autre;
        std::function<bool()> ecriture;
        QString refus;
    } cas[] = {
        {"rights of an account deactivated", [] { ASSERT_TRUE(DonneesUtilisateurs::ChangerEtat("carl", true)); },
         [] { return DonneesDroits::Remplacer("carl", {"NOTE_SAISIE", "NOTE_CALCUL"}, "droits", QStringList{"NOTE_SAISIE"}); },
         desactive.arg("ses droits ne sont pas enregistrés.")},
        {"password of an account deactivated", [] { ASSERT_TRUE(DonneesUtilisateurs::ChangerEtat("carl", true)); },
         [] { return DonneesMotDePasse::Enregistrer("carl", "nouveau1", "mot de passe"); },
         desactive.arg("son mot de passe n'est pas enregistré.")},
        {"rights changed by another editor",
         [] { ASSERT_TRUE(DonneesDroits::Remplacer("carl", {"NOTE_IMPRESSION"}, "droits", QStringList{"NOTE_SAISIE"})); },
         [] { return DonneesDroits::Remplacer("carl", {"NOTE_SAISIE", "NOTE_CALCUL"}, "droits", QStringList{"NOTE_SAISIE"}); },
         "Les droits de l'utilisateur carl ont été modifiés depuis leur lecture, sur ce poste ou sur un autre : choisissez-le de "
         "nouveau pour les relire. Rien n'a été enregistré."},
        {"renaming an account another program removed",
         [] { TQDataModule->TQSQLConnection->Execute("DELETE FROM utilisateur WHERE login = 'carl'"); },
         [] { return DonneesUtilisateurs::Renommer("carl", "Carl Nouveau"); },
         "Le compte « carl » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        AutrePoste(c.autre);
        DialogTest::Reset();
        const QStringList journal = JournalRows();
        const QString hash = StoredHash("carl");
        const QStringList codes = Codes("carl");
        EXPECT_FALSE(c.ecriture());
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(JournalRows(), journal);
        EXPECT_EQ(StoredHash("carl"), hash);
        EXPECT_EQ(Codes("carl"), codes);
        EXPECT_FALSE(TransactionOpen());
        // Carl back as he was for the next case.
        Exec("DELETE FROM utilisateur WHERE login = 'carl'; DELETE FROM droits WHERE utilisateur = 'carl'");
        AddUser("carl", "secret1", "Carl");
        Grant("carl", {"NOTE_SAISIE"});
    }
    // Read as they are stored, the rights are saved.
    DialogTest::Reset();
    EXPECT_TRUE(DonneesDroits::Remplacer("carl", {"NOTE_SAISIE", "NOTE_CALCUL"}, "droits", QStringList{"NOTE_SAISIE"}));
    EXPECT_EQ(Codes("carl"), (QStringList{"NOTE_SAISIE", "NOTE_CALCUL"}));
}
