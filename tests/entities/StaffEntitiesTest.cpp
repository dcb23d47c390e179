// Staff, departments, grades, functions, the staff matricule and the user accounts.

#include "EntityFixture.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDepartement.h"
#include "UniteCEnseignant.h"
#include "UniteCFonctionPersonnel.h"
#include "UniteCGrade.h"
#include "UniteCUtilisateur.h"

#include <QRegularExpression>
#include <memory>

// Checks how staff members, their departments, grades and functions, and user accounts are read
// from the database, and how a new staff matricule is proposed. Finders return objects that the
// test owns, and loaders put objects behind the items of the fixture's combo box, sometimes after
// a catch-all entry. The classes do not share one convention for special cases: an unmatched
// search or a duplicate may give null or raise depending on the finder, and a loader may keep or
// replace the items already there. The matricule test fills the staff table step by step, so its
// parts must stay in order.
template <class T> using Own = std::unique_ptr<T>;

TEST_F(EntityTest, StaffMemberByMatricule)
{
    Own<TCEnseignant> p1(TCEnseignant::findByMatricule(QStringLiteral("P1")));
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1->GetNom(), QStringLiteral("Mbarga"));
    EXPECT_EQ(p1->GetAdresse(), QStringLiteral("Yaoundé"));
    EXPECT_EQ(p1->GetStatut(), QStringLiteral("Titulaire"));
    EXPECT_EQ(p1->GetCivilite(), QStringLiteral("Monsieur"));
    // The lines below dereference all three pointers, so the test stops here if one is null.
    ASSERT_TRUE(p1->GetGrade() && p1->GetFonction() && p1->GetDepartement());
    EXPECT_EQ(p1->GetGrade()->GetVolumeHoraireHebdomadaire(), 18);
    EXPECT_EQ(p1->GetFonction()->GetCode(), QStringLiteral("ENS"));
    EXPECT_EQ(p1->GetDepartement()->GetNom(), QStringLiteral("Sciences"));

    Own<TCEnseignant> p2(TCEnseignant::findByMatricule(QStringLiteral("P2"), Year));
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->GetNom(), QStringLiteral("N'Diaye"));
    // A member without a department is still found and has a null pointer there, so callers must
    // check it. An unknown grade is treated differently: P3 is not found at all.
    EXPECT_FALSE(p2->GetDepartement());
    EXPECT_FALSE(Own<TCEnseignant>(TCEnseignant::findByMatricule(QStringLiteral("P3"))));  // unknown grade
    EXPECT_FALSE(Own<TCEnseignant>(TCEnseignant::findByMatricule(QStringLiteral("nobody"))));

    // Copies own copies of the grade, department and function.
    Own<TCEnseignant> copy(new TCEnseignant(p1.get()));
    // Both objects are destroyed when the test ends, so a shared grade would be deleted twice.
    EXPECT_NE(copy->GetGrade(), p1->GetGrade());
    EXPECT_EQ(copy->GetGrade()->GetCode(), QStringLiteral("PLEG"));
    EXPECT_EQ(copy->GetDepartement()->GetNum(), 1);
    // Copying must also cope with a null department and leave it null.
    Own<TCEnseignant> copy2(new TCEnseignant(p2.get()));
    EXPECT_FALSE(copy2->GetDepartement());
    copy2->SetMatrivule(QStringLiteral("P9"));
    EXPECT_EQ(copy2->GetMatricule(), QStringLiteral("P9"));
}

TEST_F(EntityTest, StaffList)
{
    // This loader adds after the items already present instead of replacing them, and the
    // selection stays on the earlier item 0.
    Combo.addItem(QStringLiteral("déjà là"));
    TCEnseignant::LoadComboBox(&Combo, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("déjà là"), QStringLiteral("Tous les enseignants "),
                                         QStringLiteral("Mbarga Jean"), QStringLiteral("N'Diaye Awa"), QStringLiteral("Zoa Paul")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
    // Index 3, because the earlier item and the catch-all entry take 0 and 1 and Mbarga takes 2.
    auto* p2 = ItemObjectAs<TCEnseignant>(&Combo, 3);
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->GetCni(), QStringLiteral("456"));
    EXPECT_EQ(p2->GetCivilite(), QStringLiteral("Madame"));
    // Items from this list have no grade object here; findByMatricule is the call shown to supply
    // one.
    EXPECT_FALSE(p2->GetGrade());
    EXPECT_EQ(TQDataModule->ClientDataSetDonnees1->RecordCount(), 3);  // the chain stays on the staff rows
}

TEST_F(EntityTest, DepartmentsGradesAndFunctions)
{
    TCDepartement::LoadCombobox(&Combo, Year, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Tous les départements"), QStringLiteral("Lettres"), QStringLiteral("Sciences")}));
    // Num -1 marks the catch-all entry, so code reading the selection must test for it before
    // using it as a department.
    EXPECT_EQ(ItemObjectAs<TCDepartement>(&Combo, 0)->GetNum(), -1);
    EXPECT_EQ(Combo.currentIndex(), 0);
    Own<TCDepartement> lettres(TCDepartement::FindByNom(Year, QStringLiteral("Lettres")));
    ASSERT_TRUE(lettres);
    EXPECT_EQ(lettres->GetNum(), 2);
    EXPECT_EQ(Raised([&] { TCDepartement::FindByNom(QString(), QStringLiteral("x")); }), QStringLiteral("Vous devez passer l'année scolaire."));
    EXPECT_EQ(Raised([&] { TCDepartement::FindByNom(Year, QStringLiteral(" ")); }), QStringLiteral("Vous devez passer le nom du département."));

    LoadComboboxGrade(&Combo, true);
    EXPECT_EQ(Texts(Combo), QStringList({QString(), QStringLiteral("Professeur des CEG"), QStringLiteral("Professeur des lycées")}));
    // The blank entry is backed by a grade object too, with -1 hours as its mark.
    EXPECT_EQ(ItemObjectAs<TCGrade>(&Combo, 0)->GetVolumeHoraireHebdomadaire(), -1);
    EXPECT_EQ(Combo.currentIndex(), 0);

    struct Case { bool all, empty; QStringList texts; };
    // When both flags are set, the first wins: Tout appears and no blank line is added. The row
    // without either flag must stay last, because the index used after the loop counts on a list
    // with no leading entry.
    const Case cases[] = {
        {true, true, {QStringLiteral("Tout"), QStringLiteral("Censeur"), QStringLiteral("Enseignant"), QStringLiteral("Enseignant")}},
        {false, true, {QString(), QStringLiteral("Censeur"), QStringLiteral("Enseignant"), QStringLiteral("Enseignant")}},
        {false, false, {QStringLiteral("Censeur"), QStringLiteral("Enseignant"), QStringLiteral("Enseignant")}}};
    for (const Case& c : cases) {
        TCFonctionPersonnel::LoadComboboxFonctionPersonnel(&Combo, c.all, c.empty);
        EXPECT_EQ(Texts(Combo), c.texts);
        EXPECT_EQ(Combo.currentIndex(), -1);
    }
    // Name then code: ENS before ENS2.
    EXPECT_EQ(ItemObjectAs<TCFonctionPersonnel>(&Combo, 1)->GetCode(), QStringLiteral("ENS"));
    TCFonctionPersonnel::FreeComboboxFonctionPersonnel(&Combo);

    Own<TCFonctionPersonnel> censeur(TCFonctionPersonnel::FindByCode(QStringLiteral("C'E")));
    ASSERT_TRUE(censeur);
    EXPECT_EQ(censeur->GetNom(), QStringLiteral("Censeur"));
    EXPECT_EQ(censeur->GetDescription(), QString());
    // A name shared by two rows gives null here, the same answer as no match, and no error.
    EXPECT_FALSE(Own<TCFonctionPersonnel>(TCFonctionPersonnel::FindByNom(QStringLiteral("Enseignant"))));  // two rows
    Own<TCFonctionPersonnel> byId(TCFonctionPersonnel::FindById(3, Year));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->GetCode(), QStringLiteral("ENS2"));
    // Id 0 gives null as well, where the grading scale finders raise.
    EXPECT_FALSE(Own<TCFonctionPersonnel>(TCFonctionPersonnel::FindById(0)));
}

TEST_F(EntityTest, StaffMatricule)
{
    // Characters 7 and 8 of the year are the last two digits of its second half: 2019-2020 gives
    // 20, so a matricule looks like 20K01.
    const QRegularExpression shape(QStringLiteral("^%1[A-Z][0-9]{2}$").arg(Year.mid(7, 2)));
    const QString first = CreateMatPers(Year);
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("01")));

    // Numbers 01 and 02 of every letter taken: the proposal is 03 of the letter drawn.
    const QString prefix = Year.mid(7, 2);
    // Two numbers for each of 26 letters make 52 values, padded to two digits so that 1 is written
    // 01 as in the matricule.
    QStringList values;
    for (char l = 'A'; l <= 'Z'; ++l)
        for (int n = 1; n <= 2; ++n) values << QStringLiteral("('%1%2%3')").arg(prefix).arg(QLatin1Char(l)).arg(n, 2, 10, QLatin1Char('0'));
    Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ") + values.join(QLatin1Char(',')));
    // The letter is not known in advance, so only the number is checked.
    EXPECT_TRUE(CreateMatPers(Year).endsWith(QStringLiteral("03")));

    // Every number taken but one: that one is found whatever letter is drawn first.
    values.clear();
    for (char l = 'A'; l <= 'Z'; ++l)
        for (int n = 3; n <= 99; ++n)
            if (!(l == 'Q' && n == 57)) values << QStringLiteral("('%1%2%3')").arg(prefix).arg(QLatin1Char(l)).arg(n, 2, 10, QLatin1Char('0'));
    Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ") + values.join(QLatin1Char(',')));
    EXPECT_EQ(CreateMatPers(Year), prefix + QStringLiteral("Q57"));

    // None left: an error, not an endless search.
    Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ('%1Q57')").arg(prefix));
    // Only the start of the message is compared, so the rest may change.
    EXPECT_TRUE(Raised([&] { CreateMatPers(Year); }).startsWith(QStringLiteral("Aucun matricule libre")));
    // A year too short to hold characters 7 and 8 must raise, whatever the text.
    EXPECT_FALSE(Raised([&] { CreateMatPers(QStringLiteral("2019")); }).isEmpty());
}

TEST_F(EntityTest, UserAccounts)
{
    // The third argument set to true leaves Albert out; the fourth adds the entry Tout, whose
    // object carries Tout as login and 0 as state.
    TCUtilisateur::LoadCombobox(&Combo, Year, true, false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Administrateur"), QStringLiteral("Bernard")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
    TCUtilisateur::LoadCombobox(&Combo, Year, false, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Tout"), QStringLiteral("Administrateur"), QStringLiteral("Albert"),
                                         QStringLiteral("Bernard")}));
    auto* all = ItemObjectAs<TCUtilisateur>(&Combo, 0);
    EXPECT_EQ(all->GetLogin(), QStringLiteral("Tout"));
    EXPECT_EQ(all->GetEtat(), QStringLiteral("0"));
    auto* bernard = ItemObjectAs<TCUtilisateur>(&Combo, 3);
    EXPECT_EQ(bernard->GetLogin(), QStringLiteral("o'k\\"));
    EXPECT_EQ(bernard->GetIsEnseignant(), QStringLiteral("1"));
    EXPECT_EQ(ItemObjectAs<TCUtilisateur>(&Combo, 1)->GetMotDePasse().size(), 40);

    // With no accounts left, the list is empty and the index is -1, but the catch-all entry is
    // still added on request and then selected.
    Exec(QStringLiteral("DELETE FROM utilisateur"));
    TCUtilisateur::LoadCombobox(&Combo, Year, true, false);
    EXPECT_EQ(Combo.count(), 0);
    EXPECT_EQ(Combo.currentIndex(), -1);
    TCUtilisateur::LoadCombobox(&Combo, Year, true, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Tout")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
    TCUtilisateur::FreeCombobox(&Combo);
    EXPECT_EQ(Combo.count(), 0);
}

TEST_F(EntityTest, UserExists)
{
    EXPECT_TRUE(TCUtilisateur::Exists(QStringLiteral("admin"), Year));
    EXPECT_TRUE(TCUtilisateur::Exists(QStringLiteral("o'k\\"), Year));
    // Without its final backslash the login is a different one, so the comparison has to be exact.
    EXPECT_FALSE(TCUtilisateur::Exists(QStringLiteral("o'k"), Year));
    // Placed unescaped between quotes, this text would add a condition true for every row. It must
    // be compared as one plain login, which nobody has.
    EXPECT_FALSE(TCUtilisateur::Exists(QStringLiteral("x' OR '1'='1"), Year));
}
