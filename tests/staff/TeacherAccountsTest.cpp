// Teacher accounts: who is listed, the accounts written, the journal row, a failed batch, and the
// first login of a new account.

#include "AccueilU.h"
#include "CreerCompteEnseignant.h"
#include "Installer.h"
#include "StaffFixture.h"
#include "UniteCUtilisateur.h"
#include "Upassword.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// Texts come back in row order, so comparing the result with a list checks the sort order as well
// as the content.
QStringList Lignes(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}
} // namespace

// Every test starts with the two utilisateur rows added here, so a count of 2 further down means
// that nothing was created. The listed staff are A01, A02 and B01: the C01 account hides its
// owner, while the login made of A01 plus "x" matches no matricule and leaves A01 listed.
class TeacherAccountsTest : public StaffTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the insert below already uses its database.
        StaffTest::SetUp();
        // An account under a matricule hides its owner; one under another login hides nobody.
        Exec(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom, is_enseignant) VALUES "
                            "('%1', SHA1('x'), '1', 'Orphelin', '1'), ('%2x', SHA1('x'), '1', 'Autre', '0')")
                 .arg(M("C01"), M("A01")));
    }
};

TEST_F(TeacherAccountsTest, CheckedStaffGetOneAccountEachAndOneJournalRow)
{
    TFormCreerCompteEnseignant f;
    f.RefreshCheckListBoxEnseignant();
    // Rows 0, 1 and 2 are therefore A01, A02 and B01, the order the row indexes passed to
    // CocherLigne rely on. "ZOA " keeps the space that separates surname from first name, although
    // nothing follows it.
    EXPECT_EQ(Lignes(f.CheckListBoxEnseignants),
              (QStringList{"Monsieur MBARGA Jean Paul", "Madame N'DIAYE Awa", "Monsieur ZOA "}));
    EXPECT_EQ(f.LabelTotal->text(), QStringLiteral("Total : 3"));

    // Nothing checked: a warning.
    f.BitBtnCreerCompteClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Vous devez sélectionner au moins un enseignant.")});

    // The box shows the selection: some, all, none.
    f.CocherLigne(0, true);
    // One row of three is checked, which is neither none nor all, hence the middle state.
    EXPECT_EQ(f.CheckBoxEnseignantSelectionner->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 1"));
    f.CocherLigne(1, true);
    f.CocherLigne(2, true);
    EXPECT_EQ(f.CheckBoxEnseignantSelectionner->checkState(), Qt::Checked);
    f.CheckBoxEnseignantSelectionner->click();  // unchecks every line
    EXPECT_EQ(f.NombreCoches(), 0);
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 0"));
    // From unchecked, a single click has to reach all three rows, without stopping at the partial
    // state the box can also show.
    f.CheckBoxEnseignantSelectionner->click();  // checks every line
    EXPECT_EQ(f.NombreCoches(), 3);

    // No: nothing written.
    DialogTest::Reset();
    // The answer is set before the click because the question is asked and answered inside the
    // handler.
    DialogTest::Answer(mrNo);
    f.BitBtnCreerCompteClick();
    EXPECT_EQ(Count(QStringLiteral("utilisateur")), 2);

    DialogTest::Answer(mrYes);
    f.BitBtnCreerCompteClick();
    // The confirmation names what is created; the end says what to hand to each teacher.
    const QString question = QStringLiteral("Confirmez-vous la création des comptes de ces 3 enseignants ?");
    // Texts accumulate since the last Reset: the question answered No, the question answered Yes,
    // then the summary. Each matricule appears twice in its line because it serves as both login
    // and first password. The summary drops the trailing space of "ZOA ".
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{question, question,
                           QStringLiteral("3 comptes créés, à remettre à chaque enseignant :\r\n"
                                          "- Monsieur MBARGA Jean Paul : identifiant %1, premier mot de passe %1\r\n"
                                          "- Madame N'DIAYE Awa : identifiant %2, premier mot de passe %2\r\n"
                                          "- Monsieur ZOA : identifiant %3, premier mot de passe %3\r\n"
                                          "À sa première connexion, l'enseignant choisit son propre mot de passe.")
                               .arg(M("A01"), M("A02"), M("B01"))}));
    EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtInformation);
    // The database itself compares the stored hash with SHA1(login), so 1 in the second column
    // means the password is the matricule. The IN clause leaves out the two rows of SetUp. Here
    // nom keeps the trailing space of "ZOA ".
    EXPECT_EQ(Rows(QStringLiteral("SELECT login, pass = SHA1(login), etat, nom, is_enseignant FROM utilisateur "
                                  "WHERE login IN ('%1', '%2', '%3') ORDER BY login")
                       .arg(M("A01"), M("A02"), M("B01"))),
              (QList<QVariantList>{{M("A01"), 1, QStringLiteral("1"), QStringLiteral("MBARGA Jean Paul"), QStringLiteral("1")},
                                   {M("A02"), 1, QStringLiteral("1"), QStringLiteral("N'DIAYE Awa"), QStringLiteral("1")},
                                   {M("B01"), 1, QStringLiteral("1"), QStringLiteral("ZOA "), QStringLiteral("1")}}));
    // Creating an account grants no rights: the teacher is marked by is_enseignant alone.
    EXPECT_EQ(Count(QStringLiteral("droits")), 0);
    const auto journal = Rows(QStringLiteral("SELECT utilisateur, operation, domaine, libelle FROM journal"));
    // Three accounts share one row, which lists their matricules in list order. The assertion
    // stops the test before journal[0] is read from an empty result.
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0], (QVariantList{QStringLiteral("admin"), QStringLiteral("Ajout"),
                                        QStringLiteral("Administration de la Base de donnees"),
                                        QStringLiteral("Ajout des enseignant [%1,%2,%3] comme utilisateur").arg(M("A01"), M("A02"), M("B01"))}));
    // The new account holders are no longer listed.
    EXPECT_EQ(f.CheckListBoxEnseignants->count(), 0);
    EXPECT_EQ(f.LabelTotal->text(), QStringLiteral("Total : 0"));
}

TEST_F(TeacherAccountsTest, AFailedBatchCreatesNoAccountAndNoJournalRow)
{
    // From here inserts into utilisateur fail, so the error arises after the confirmation, while
    // the batch is being written.
    RefuseInserts(QStringLiteral("utilisateur"));
    TFormCreerCompteEnseignant f;
    f.RefreshCheckListBoxEnseignant();
    f.CocherLigne(0, true);
    f.CocherLigne(2, true);
    DialogTest::Answer(mrYes);
    f.BitBtnCreerCompteClick();
    // The two texts are the question and then the error; the size is asserted because index 1 is
    // read next.
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_TRUE(DialogTest::Texts()[1].startsWith(QStringLiteral("Une erreur est survenue : \r\n")));
    EXPECT_EQ(Count(QStringLiteral("utilisateur")), 2);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    // A transaction left open would swallow whatever the connection writes next, so a failure has
    // to close it too.
    EXPECT_FALSE(TransactionOpen());
    // The list stays as it was.
    EXPECT_EQ(f.CheckListBoxEnseignants->count(), 3);
    // The checks survive as well, so the user can try again without selecting the teachers a
    // second time.
    EXPECT_EQ(f.NombreCoches(), 2);
}

// In a past year, without "Modifier les Archives", "Créer" is greyed and the form says why; reached
// anyway, the creation is refused before any question, as a warning in its own words; nothing is
// written.
TEST_F(TeacherAccountsTest, InAPastYearTheRefusalIsAWarningInItsOwnWords)
{
    const QString refus = QStringLiteral("L'année scolaire %1 n'est pas l'année active : ses données ne peuvent être modifiées "
                                         "que par un utilisateur ayant le droit « Modifier les Archives ».")
                              .arg(Year);
    for (bool archives : {false, true}) {
        SCOPED_TRACE(archives);
        // Both flags are set before the form is built, so that its constructor and the refresh see
        // the same session.
        Session().AnneeActive = false;
        Session().CanEditArchive = archives;
        TFormCreerCompteEnseignant f;
        f.RefreshCheckListBoxEnseignant();
        EXPECT_EQ(f.BitBtnCreerCompte->isEnabled(), archives);
        EXPECT_EQ(f.BitBtnCreerCompte->toolTip(), archives ? QString() : refus);
        // The note is looked up by object name, and findChild returns null when nothing matches,
        // hence the assertion before it is used.
        auto* note = f.findChild<QLabel*>(QStringLiteral("LabelAnneeNonModifiable"));
        ASSERT_NE(note, nullptr);
        // The form is never shown, so isVisible() would be false in both passes; isVisibleTo tells
        // whether the label would appear along with the form.
        EXPECT_EQ(note->isVisibleTo(&f), !archives);
        EXPECT_EQ(note->text(), archives ? QString() : refus);
        // The pass with the right only checks the display; what follows concerns the refusal.
        if (archives) continue;
        f.CocherLigne(0, true);
        // Yes is ready in case a question is asked: if the refusal came too late, accounts would
        // be written and the counts below would change.
        DialogTest::Answer(mrYes);
        // Calling the handler directly bypasses the disabled button, so this exercises the check
        // made inside the creation itself.
        f.BitBtnCreerCompteClick();
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Texts()[0], refus);
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Count(QStringLiteral("utilisateur")), 2);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
        EXPECT_FALSE(TransactionOpen());
        EXPECT_EQ(f.CheckListBoxEnseignants->count(), 3);
    }
}

TEST_F(TeacherAccountsTest, TheNewAccountLogsInAndMustChooseAPassword)
{
    Installer::SeedAdministrator(*Direct, Year, QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Lycée de Test"));
    // The callback stands in for the user once the form opens, so it has to be registered before
    // the menu entry is opened. It never refreshes the list, so checking row 1 works only if
    // opening the form has filled it.
    DialogTest::OnForm(QStringLiteral("TFormCreerCompteEnseignant"), [](QDialog* d) {
        auto* f = static_cast<TFormCreerCompteEnseignant*>(d);
        f->CocherLigne(1, true);  // N'DIAYE
        DialogTest::Answer(mrYes);
        f->BitBtnCreerCompteClick();
        // Cancel merely ends the dialog; the account was already written by the click above.
        return int(mrCancel);
    });
    // The right is added before the menu entry is opened, and the entry is expected to open with
    // it.
    Session().Droits << QStringLiteral("USR_CREATION");
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("AdministrationUtilisateurCompteEnseignant"), TMenuContext{}));
    ASSERT_EQ(Count(QStringLiteral("utilisateur"), QStringLiteral("login = '%1'").arg(M("A02"))), 1);

    // The administrator's login and rights are wiped so that the values checked after the login
    // can only come from the new account.
    Session().Login.clear();
    Session().Droits.clear();
    Accueil = new TAccueil();
    Password = new TPassword(Accueil);
    Password->InitData();
    Password->show();
    QStringList appels;
    // This hook replaces the step where a new password is chosen and just records the login it is
    // called for. It captures appels by reference, so the list has to outlive the click below.
    Password->InitialiserMotDePasse = [&](TPassword*, const QString& login, const QString&) { appels << login; };
    Password->EditLogin->setText(M("A02"));
    Password->Edit2->setText(M("A02"));
    Password->BitBtn1Click();
    EXPECT_TRUE(Accueil->isVisible() && !Password->isVisible());
    EXPECT_EQ(Session().Login, M("A02"));
    EXPECT_TRUE(Session().IsEnseignant);
    EXPECT_EQ(appels, QStringList{M("A02")});  // the first password must be chosen
    // Password was created with Accueil as its parent and is destroyed with it. Both globals are
    // then cleared so that no later test meets a dangling pointer.
    delete Accueil;
    Accueil = nullptr;
    Password = nullptr;
}

// A teacher's initial password is his matricule: one holding a character the stored hash cannot
// tell apart from "?" creates no account, for him or for the others of the batch.
TEST_F(TeacherAccountsTest, AMatriculeThatCannotBeAPasswordCreatesNoAccount)
{
    // The valid account comes first in the batch, so the counts below show that it is not written
    // before the bad one is found.
    const TCUtilisateur bon(QStringLiteral("T90001"), QStringLiteral("T90001"), QStringLiteral("1"), QStringLiteral("Bon"), QStringLiteral("1"));
    const TCUtilisateur mauvais(QStringLiteral("ŁT9002"), QStringLiteral("ŁT9002"), QStringLiteral("1"), QStringLiteral("Łukasz"),
                                QStringLiteral("1"));
    // The function is called without the form, so no question precedes its message and a single
    // text is expected.
    EXPECT_FALSE(CreerComptesEnseignants({&bon, &mauvais}));
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral(
        "Aucun compte n'a été créé : le mot de passe initial d'un enseignant est son matricule, et celui de ŁT9002 ne peut pas "
        "servir de mot de passe.\r\nLe mot de passe contient un caractère non accepté : « Ł ».")))
        << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(Count(QStringLiteral("utilisateur")), 2);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    DialogTest::Reset();
    // An account is made for a staff member: he is one.
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, typ) VALUES('T90001', 'Bon', 'personnel');"
                        "INSERT INTO personnel(mat, dept) VALUES('T90001', 1)"));
    // The same account passes once it is alone, so the earlier refusal was due to its neighbour.
    // Success is silent here: the question and the summary belong to the form's button.
    EXPECT_TRUE(CreerComptesEnseignants({&bon}));
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("utilisateur"), QStringLiteral("login = 'T90001' AND pass = SHA1('T90001')")), 1);
}
