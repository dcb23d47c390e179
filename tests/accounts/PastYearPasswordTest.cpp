// In a year that is not the active one, another user's password is an account of the year: only a
// user holding "Modifier les Archives" sets it (else a user who manages the accounts would set the
// password of one who holds that right, log in with it and write the year); one's own password
// stays his to change.

#include "AccountsFixture.h"

#include "AccueilU.h"
#include "DonneesMotDePasse.h"
#include "DroitsCatalogue.h"
#include "InitMotDePasse.h"
#include "ListeUtilisateursU.h"
#include "UnitResetPwd.h"
#include "Upassword.h"
#include "modifpassuserU.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

class PastYearPasswords : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        AddUser("gestion", "gestion1", "Gestionnaire");
        Grant("gestion", {Droit::USR_CREATION, Droit::CONSULTER_LES_ARCHIVES});
        AddUser("archives", "archives1", "Archiviste");
        Grant("archives", {Droit::USR_CREATION, Droit::CONSULTER_LES_ARCHIVES, Droit::IMPRIMER_LES_ARCHIVES,
                           Droit::MODIFIER_LES_ARCHIVES});
        // The next year opens: the year of the test is now a past year.
        Installer::ActivateSchoolYear(*Direct, CentralDb, AddYear(1, false));
        Session().Login.clear();
        Session().Droits.clear();
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
        Password->InitData();
    }
    void TearDown() override
    {
        delete Accueil;  // owns the login form
        Accueil = nullptr;
        Password = nullptr;
        AccountsTest::TearDown();
    }
    // Logs in to the year of the test as the user does; whether the main window opened.
    bool Connecter(const QString& login, const QString& pass)
    {
        Accueil->hide();
        Password->show();
        Password->ComboBoxAnnees->setCurrentIndex(Password->ComboBoxAnnees->findText(Year));
        Password->ComboBoxAnneesChange();
        Password->EditLogin->setText(login);
        Password->Edit2->setText(pass);
        Password->BitBtn1Click();
        return Accueil->isVisible() && !Password->isVisible();
    }
    void Deconnecter()
    {
        DialogTest::Answer(mrYes);
        Accueil->FichierDeconnexionMenuItemClick();
    }
    static void Choisir(TListeUtilisateurs& l, const QString& login)
    {
        for (int r = 0; r < l.DBGrid1->rowCount(); ++r)
            if (l.DBGrid1->item(r, 0)->text() == login) return l.DBGrid1->setCurrentCell(r, 0);
        ADD_FAILURE() << "pas de ligne " << login.toStdString();
    }
    // The password changes journalled, as "author|text".
    QStringList ChangementsJournal()
    {
        QStringList out;
        for (const QVariantList& r : Rows("SELECT utilisateur, libelle FROM journal WHERE libelle LIKE '%du mot de passe%' ORDER BY numero"))
            out << r[0].toString() + '|' + r[1].toString();
        return out;
    }
    QString Refus() const
    {
        return "L'année scolaire " + Year + " n'est pas l'année active : ses données ne peuvent être modifiées que par un "
               "utilisateur ayant le droit « Modifier les Archives ».";
    }
};

TEST_F(PastYearPasswords, AManagerWithoutTheArchiveRightResetsNobodysPassword)
{
    ASSERT_TRUE(Connecter("gestion", "gestion1"));
    ASSERT_FALSE(Session().AnneeActive);
    ASSERT_FALSE(Session().CanEditArchive);

    {
        // The user list: the reset is greyed on the archive holder's row, as "Nouveau", "Modifier"
        // and "Activer" are, and the list says why.
        TListeUtilisateurs l;
        l.Preparer();
        Choisir(l, "archives");
        EXPECT_FALSE(l.MenuItemResetPwd->isEnabled());
        EXPECT_EQ(l.MenuItemResetPwd->toolTip(), Refus());
        EXPECT_TRUE(l.PopupMenuUtilisateur->toolTipsVisible());
        for (QPushButton* b : {l.ButtonNouveau, l.ButtonModifier, l.ButtonActiverDesactiver}) {
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_EQ(b->toolTip(), Refus());
        }
        const auto* note = l.findChild<QLabel*>("LabelAnneeNonModifiable");
        EXPECT_TRUE(note && note->isVisibleTo(&l));
        EXPECT_EQ(note ? note->text() : QString(), Refus());
        l.MenuItemResetPwdClick();  // reached anyway: nothing opens
        EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    }

    // The reset dialog reached by other means: refused with the reason, as a warning.
    DialogTest::Reset();
    {
        TFormResetPwd d(nullptr, "archives");
        d.EditNewPwd->setText("pirate1");
        d.EditConfirmNewPwd->setText("pirate1");
        d.BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{Refus()});
        for (const DialogTest::Message& d : DialogTest::Messages()) EXPECT_EQ(d.type, TMsgDlgType::mtWarning);
        EXPECT_NE(d.result(), int(QDialog::Accepted));
    }
    // The routine refuses whichever form calls it.
    DialogTest::Reset();
    EXPECT_FALSE(DonneesMotDePasse::Enregistrer("archives", "pirate1", "Modification du mot de passe de l'utilisateur: archives"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Refus()});
    EXPECT_EQ(StoredHash("archives"), Sha1("archives1"));
    EXPECT_TRUE(ChangementsJournal().isEmpty());
    EXPECT_FALSE(TransactionOpen());

    // His own password stays his to change.
    DialogTest::Reset();
    {
        TModifPassUser d;
        d.Edit1->setText("gestion1");
        d.Edit2->setText("gestion2");
        d.Edit3->setText("gestion2");
        d.BitBtn1Click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(StoredHash("gestion"), Sha1("gestion2"));

    // The archive holder's account is still his alone: the attempted password opens nothing.
    Deconnecter();
    DialogTest::Reset();
    EXPECT_FALSE(Connecter("archives", "pirate1"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Nom d'utilisateur ou mot de passe incorrect..."});
    EXPECT_TRUE(Session().Login.isEmpty());
    EXPECT_FALSE(Session().CanEditArchive);

    // The archive holder may write the year: he resets the manager's password from the list.
    DialogTest::Reset();
    ASSERT_TRUE(Connecter("archives", "archives1"));
    ASSERT_TRUE(Session().CanEditArchive);
    {
        TListeUtilisateurs l;
        l.Preparer();
        const auto* note = l.findChild<QLabel*>("LabelAnneeNonModifiable");
        EXPECT_TRUE(note && !note->isVisibleTo(&l));
        Choisir(l, "gestion");
        EXPECT_TRUE(l.MenuItemResetPwd->isEnabled());
        DialogTest::OnForm("TFormResetPwd", [](QDialog* d) {
            auto* r = static_cast<TFormResetPwd*>(d);
            r->EditNewPwd->setText("neuf123");
            r->EditConfirmNewPwd->setText("neuf123");
            r->BitBtn1Click();
            return r->result();
        });
        l.MenuItemResetPwd->trigger();
    }
    EXPECT_EQ(StoredHash("gestion"), Sha1("neuf123"));
    EXPECT_EQ(ChangementsJournal(), (QStringList{"gestion|Modification du mot de passe de l'utilisateur: gestion",
                                                 "archives|Modification du mot de passe de l'utilisateur: gestion"}));
}

// Whose password a user sets, in a past year without "Modifier les Archives": his own (the server
// compares logins without regard to case or trailing blanks), never another's; the first password
// a teacher chooses at his first login is his own.
TEST_F(PastYearPasswords, OnlyOnesOwnPasswordGoesPastTheYear)
{
    AddUser("T0009", "T0009", "Professeur", "1", "1");
    Exec("INSERT INTO personnel(mat) VALUES('T0009')");  // a teacher's login is his staff matricule
    Grant("T0009", {Droit::CONSULTER_LES_ARCHIVES});
    QStringList choisis;
    Password->InitialiserMotDePasse = [&](TPassword*, const QString& login, const QString&) { choisis << login; };
    ASSERT_TRUE(Connecter("T0009", "T0009"));
    ASSERT_EQ(choisis, QStringList{"T0009"});  // his first password to choose
    {
        TFormInitMotDePasse d;
        d.Login = "T0009";
        d.EditNewPass1->setText("premier1");
        d.EditNewPass2->setText("premier1");
        d.BitBtn1Click();
    }
    EXPECT_EQ(StoredHash("T0009"), Sha1("premier1"));

    const struct {
        const char* login;
        bool ecrit;
    } cases[] = {{"T0009", true}, {"t0009  ", true}, {"gestion", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        DialogTest::Reset();
        EXPECT_EQ(DonneesMotDePasse::Enregistrer(c.login, "autre12", "Modification du mot de passe"), c.ecrit);
        EXPECT_EQ(DialogTest::Texts(), c.ecrit ? QStringList{} : QStringList{Refus()});
    }
    EXPECT_EQ(StoredHash("T0009"), Sha1("autre12"));
    EXPECT_EQ(StoredHash("gestion"), Sha1("gestion1"));
}
