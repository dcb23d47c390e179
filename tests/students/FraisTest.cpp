// The fee entity, its loaders and finders, and the fees of a student's access card.

#include "StudentFixture.h"
#include "UniteCFrais.h"
#include "UniteCParamMatricule.h"
#include "UniteFraisEleve.h"

#include <memory>

#include <QComboBox>

namespace {
struct Liste {
    explicit Liste(QList<TCFrais*>* l) : l(l) {}
    ~Liste() { TCFrais::FreeListe(l); }
    QStringList Labels() const
    {
        QStringList out;
        for (const TCFrais* f : *l) out << f->GetLibelle();
        return out;
    }
    QList<TCFrais*>* l;
};

QStringList Texts(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
    return out;
}
} // namespace

class FraisTest : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        // Level 6E: five more compulsory fees validated for E1; fee 2 of E1 not validated; E3 excluded.
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO frais (id, libelle, montant, priorite) VALUES
  (5, 'Cantine', 100, 1), (6, 'Assurance', 200, 2), (7, 'Bus', 300, 5), (8, 'Sport', 400, 6), (9, 'Informatique', 500, 7),
  (10, 'Non validé', 600, 0);
INSERT INTO frais_niveau (id, id_frais, code_niveau, etat, optionnel) VALUES
  (6, 5, '6E', 'V', '0'), (7, 6, '6E', 'V', '0'), (8, 7, '6E', 'V', '0'), (9, 8, '6E', 'V', '0'), (10, 9, '6E', 'V', '0'),
  (11, 10, '6E', 'N', '0');
INSERT INTO tranche (id, id_frais, montant, date_limite_payement) VALUES
  (6, 5, 100, '2107-12-01'), (7, 6, 200, NULL), (8, 7, 300, NULL), (9, 8, 400, NULL), (10, 9, 500, NULL), (11, 10, 600, NULL);
INSERT INTO tranche_eleve (id_tranche, mat_eleve, montant, etat) VALUES
  (1, 'E1', 10000, 'V'), (2, 'E1', 25000, 'N'), (4, 'E1', 5000, 'V'), (6, 'E1', 100, 'V'), (7, 'E1', 200, 'V'),
  (8, 'E1', 300, 'V'), (9, 'E1', 400, 'V'), (10, 'E1', 500, 'V'), (11, 'E1', 600, 'V'), (1, 'E3', 10000, 'V'),
  (1, 'E''4\', 10000, 'V'), (6, 'E''4\', 100, 'V');
INSERT INTO utilisateur (login, nom) VALUES ('caisse', 'Caissier'), ('o''k\', 'Autre');
)SQL"));
    }
    void TearDown() override
    {
        TCFrais::FreeCombobox(&Combo);
        StudentTest::TearDown();
    }
    QComboBox Combo;
};

TEST_F(FraisTest, AccessCardFeesAndDeadlines)
{
    // Compulsory, validated attachment, validated instalment: by priority then label.
    // (Inscription 1 and Cantine 1 tie on priority; Scolarité's instalment is not validated; APE is optional;
    // "Non validé" has an attachment that is not validated.)
    EXPECT_EQ(Liste(GetListeFraisParEleve(QStringLiteral("E1"), 4)).Labels(),
              QStringList({QStringLiteral("Cantine"), QStringLiteral("Inscription"), QStringLiteral("Assurance"),
                           QStringLiteral("Bus")}));
    EXPECT_EQ(Liste(GetListeFraisParEleve(QStringLiteral("E1"), -1)).Labels().size(), 6);
    EXPECT_TRUE(Liste(GetListeFraisParEleve(QStringLiteral("E1"), 0)).Labels().isEmpty());
    EXPECT_TRUE(Liste(GetListeFraisParEleve(QStringLiteral("E3"), -1)).Labels().isEmpty());  // excluded
    EXPECT_EQ(Liste(GetListeFraisParEleve(kOdd, -1)).Labels(), QStringList({QStringLiteral("Cantine"), QStringLiteral("Inscription")}));

    EXPECT_EQ(GetDateLimiteFrais(2), QStringLiteral("31/01/2108"));
    EXPECT_EQ(GetDateLimiteFrais(3), QString());   // no deadline set
    EXPECT_EQ(GetDateLimiteFrais(99), QString());  // no instalment
}

TEST_F(FraisTest, FindersAndListHelpers)
{
    Liste all(TCFrais::FindAll(Year));
    ASSERT_TRUE(all.l);
    EXPECT_EQ(all.l->size(), 10);
    // No authorisation at all: every fee; one row for anybody: only the user's own.
    EXPECT_EQ(Liste(TCFrais::FindFraisUtilisateur(QStringLiteral("caisse"), Year)).Labels().size(), 10);
    Exec(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (1, 'caisse'), (2, 'caisse'), (5, 'o''k\\')"));
    EXPECT_EQ(Liste(TCFrais::FindFraisUtilisateur(QStringLiteral("caisse"), Year)).Labels(),
              QStringList({QStringLiteral("Inscription"), QStringLiteral("Scolarité")}));
    EXPECT_EQ(Liste(TCFrais::FindFraisUtilisateur(QStringLiteral("o'k\\"), Year)).Labels(), QStringList({QStringLiteral("Cantine")}));
    EXPECT_TRUE(Liste(TCFrais::FindFraisUtilisateur(QStringLiteral("personne"), Year)).Labels().isEmpty());
    // Validated instalments the user may handle.
    EXPECT_EQ(Liste(TCFrais::GetFraisToPay(QStringLiteral("caisse"), QStringLiteral("E1"))).Labels(),
              QStringList({QStringLiteral("Inscription")}));
    // A year whose database does not exist: nothing.
    EXPECT_THROW(TCFrais::FindAll(QStringLiteral("1900/1901")), Exception);  // a year without its database

    const TCFrais other(7, QStringLiteral("copie"), 0, 0);
    EXPECT_TRUE(TCFrais::IsInList(all.l, &other));
    const TCFrais absent(70, QString(), 0, 0);
    EXPECT_FALSE(TCFrais::IsInList(all.l, &absent));
    EXPECT_TRUE(other.Equals(all.l->at(6)));
    EXPECT_FALSE(other.Equals(&absent));
    EXPECT_FALSE(other.Equals(nullptr));
    TCFrais a(3, QString(), 0, 0), b(7, QString(), 0, 0), c(12, QString(), 0, 0);
    QList<TCFrais*> three{&a, &b, &c};
    EXPECT_EQ(TCFrais::ListeFraisToListeStringId(&three), QStringLiteral("3, 7, 12"));
    EXPECT_EQ(TCFrais::ListeFraisToListeIntegerId(&three), QList<int>({3, 7, 12}));
    QList<TCFrais*> none;
    EXPECT_EQ(TCFrais::ListeFraisToListeStringId(&none), QString());

    // A validated receipt with a line on a validated attachment of the fee.
    Exec(QStringLiteral("INSERT INTO recu (numero, mat_eleve, etat) VALUES ('R1', 'E1', 'V'), ('R2', 'E1', 'A');"
                        "INSERT INTO recu_frais (numero_recu, id_frais_niveau) VALUES ('R1', 1), ('R2', 2), ('R1', 11)"));
    EXPECT_TRUE(TCFrais::PaymentAlreadyRegistered(1, Year));
    EXPECT_FALSE(TCFrais::PaymentAlreadyRegistered(2, Year));   // cancelled receipt
    EXPECT_FALSE(TCFrais::PaymentAlreadyRegistered(10, Year));  // attachment not validated
}

TEST_F(FraisTest, DropDownLoaders)
{
    TCFrais::LoadComboBox(&Combo, true);
    ASSERT_EQ(Combo.count(), 11);
    EXPECT_EQ(Combo.itemText(0), QStringLiteral("Tout"));
    EXPECT_EQ(ItemObjectAs<TCFrais>(&Combo, 0)->GetId(), -1);
    EXPECT_EQ(ItemObjectAs<TCFrais>(&Combo, 0)->GetPriorite(), -1);
    EXPECT_EQ(Combo.itemText(1), QStringLiteral("APE"));
    EXPECT_EQ(Combo.currentIndex(), 0);
    TCFrais::FreeCombobox(&Combo);
    EXPECT_EQ(Combo.count(), 0);

    // Validated attachments of 6E, by label; then only those with a validated instalment of the student.
    TCFrais::LoadComboBoxByNiveau(&Combo, QStringLiteral("6E"), Year, QString(), QString(), false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("APE"), QStringLiteral("Assurance"), QStringLiteral("Bus"),
                                         QStringLiteral("Cantine"), QStringLiteral("Informatique"), QStringLiteral("Inscription"),
                                         QStringLiteral("Scolarité"), QStringLiteral("Sport")}));
    TCFrais::FreeCombobox(&Combo);
    TCFrais::LoadComboBoxByNiveau(&Combo, QStringLiteral("6E"), Year, kOdd, QString(), true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Tout"), QStringLiteral("Cantine"), QStringLiteral("Inscription")}));
    TCFrais::FreeCombobox(&Combo);
    Exec(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (1, 'o''k\\')"));
    TCFrais::LoadComboBoxByNiveau(&Combo, QStringLiteral("6E"), Year, kOdd, QStringLiteral("o'k\\"), false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Inscription")}));
    TCFrais::FreeCombobox(&Combo);

    // Without the fees that a validated receipt of the student covers.
    Exec(QStringLiteral("INSERT INTO recu (numero, mat_eleve, etat) VALUES ('R9', 'E1', 'V');"
                        "INSERT INTO recu_frais (numero_recu, id_frais_niveau) VALUES ('R9', 6)"));
    TCFrais::LoadComboBoxByNiveauSansVersement(&Combo, QStringLiteral("6E"), Year, QStringLiteral("E1"), QString());
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("APE"), QStringLiteral("Assurance"), QStringLiteral("Bus"),
                                         QStringLiteral("Informatique"), QStringLiteral("Inscription"), QStringLiteral("Sport")}));
    TCFrais::FreeCombobox(&Combo);

    // Fees not validated for 5E, by priority then label, after an empty "all" item.
    TCFrais::LoadComboBoxFraisNotInNiveau(&Combo, QStringLiteral("5E"), Year, true);
    EXPECT_EQ(Texts(Combo), QStringList({QString(), QStringLiteral("Non validé"), QStringLiteral("Cantine"), QStringLiteral("Assurance"),
                                         QStringLiteral("Scolarité"), QStringLiteral("APE"), QStringLiteral("Tenue"),
                                         QStringLiteral("Bus"), QStringLiteral("Sport"), QStringLiteral("Informatique")}));
}

// A database error reaches the caller: no finder answers "nothing" when it could not read.
TEST_F(FraisTest, FindersRaiseDatabaseErrors)
{
    Exec(QStringLiteral("RENAME TABLE frais TO frais_absente"));
    EXPECT_THROW(TCFrais::FindAll(Year), Exception);
    EXPECT_THROW(TCFrais::GetFraisToPay(QStringLiteral("caisse"), QStringLiteral("E1")), Exception);
    EXPECT_THROW(TCFrais::FindFraisUtilisateur(QStringLiteral("caisse"), Year), Exception);
    EXPECT_THROW(GetListeFraisParEleve(QStringLiteral("E1"), -1), Exception);
    Exec(QStringLiteral("RENAME TABLE frais_absente TO frais"));
    std::unique_ptr<QList<TCFrais*>, void (*)(QList<TCFrais*>*)> all(TCFrais::FindAll(Year), &TCFrais::FreeListe);
    ASSERT_NE(all, nullptr);
    EXPECT_FALSE(all->isEmpty());

    Exec(QStringLiteral("RENAME TABLE generation_matricule TO generation_absente"));
    EXPECT_THROW(TCParamMatricule::FindByCodeEntite(QStringLiteral("ECOLE")), Exception);
    EXPECT_THROW(TCParamMatricule::FindByLevelCodeEntite(QStringLiteral("0"), QStringLiteral("ECOLE")), Exception);
    Exec(QStringLiteral("RENAME TABLE generation_absente TO generation_matricule"));
}
