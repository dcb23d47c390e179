// The student entity: finder, class lists and counts, fee sums and good standing, photo ownership.

#include "StudentFixture.h"
#include "UniteCEleve.h"

#include <QBuffer>
#include <QColor>
#include <memory>

// Drives TCEleve against rows the StudentTest fixture has seeded, with Exec adding what a case
// lacks. The static readers take a matricule or class code, most of them a school year too, and
// return either an object the caller must delete or a plain figure. Lookups that match nothing
// give null, while a blank class code or missing year raises a message. Within a test the steps
// build on one another: later expectations depend on rows changed by earlier Exec calls. The last
// test turns to instances and to who owns the picture and series they hold.
TEST_F(StudentTest, FindByMatriculeBuildsTheWholeStudent)
{
    // The finder returns a heap object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<TCEleve> e(TCEleve::findByMatricule(QStringLiteral("E1")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetMatricule(), QStringLiteral("E1"));
    EXPECT_EQ(e->GetNom(), QStringLiteral("Abena"));
    EXPECT_EQ(e->GetPrenom(), QStringLiteral("Luc"));
    EXPECT_EQ(e->GetNationalite(), QStringLiteral("CM"));
    EXPECT_EQ(e->GetTelephone(), QStringLiteral("699"));
    EXPECT_EQ(e->GetAdresse(), QStringLiteral("Yaoundé"));
    EXPECT_EQ(e->GetIdUnique(), QStringLiteral("N-001"));
    EXPECT_EQ(e->GetPere(), QStringLiteral("Pierre"));
    EXPECT_EQ(e->GetMere(), QStringLiteral("Marie"));
    EXPECT_EQ(e->GetTuteur(), QStringLiteral("Oncle"));
    // Standing and repeating are held as the texts "1" and "0", not as booleans, so callers must
    // compare strings.
    EXPECT_EQ(e->GetEnRegle(), QStringLiteral("1"));
    EXPECT_EQ(e->GetRedoublant(), QStringLiteral("0"));
    EXPECT_EQ(e->GetEnregistrePar(), QStringLiteral("admin"));
    EXPECT_EQ(e->GetLieuNaissance(), QStringLiteral("Douala"));
    EXPECT_EQ(e->GetClasse(), QStringLiteral("6A"));
    EXPECT_EQ(e->GetSexe(), QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(e->GetMontantVerse(), 1500.5);
    EXPECT_EQ(e->GetDateNaissance(), QDate(2095, 3, 4));
    // A student without a picture or series gives null pointers; test them before dereferencing.
    EXPECT_FALSE(e->GetPhoto());
    EXPECT_FALSE(e->GetOrientationSerie());

    // Quote and backslash are data.
    std::unique_ptr<TCEleve> odd(TCEleve::findByMatricule(kOdd));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetNom(), QStringLiteral("O'Neil"));
    EXPECT_EQ(odd->GetAdresse(), QStringLiteral("Rue \\ 1"));
    EXPECT_EQ(odd->GetIdUnique(), QStringLiteral("N'4\\"));

    // A staff member, an unknown matricule, an injection attempt: nothing, no message.
    for (const QString& m : {QStringLiteral("P1"), QStringLiteral("NOPE"), QStringLiteral("x\\' OR 1=1 -- ")})
        EXPECT_EQ(TCEleve::findByMatricule(m), nullptr) << m.toStdString();
}

TEST_F(StudentTest, ClassListsAndHeadCounts)
{
    std::unique_ptr<QStringList> all(TCEleve::getListMatriculeByCodeClasse(QStringLiteral("6A"), false, Year));
    ASSERT_TRUE(all);
    // By surname: Abena, Bella, O'Neil; the excluded Cheng is left out.
    EXPECT_EQ(*all, QStringList({QStringLiteral("E1"), QStringLiteral("E2"), kOdd}));
    // With true, only students in good standing are kept, so E2 drops out and the surname order of
    // the others is unchanged.
    std::unique_ptr<QStringList> regular(TCEleve::getListMatriculeByCodeClasse(QStringLiteral("6A"), true, Year));
    ASSERT_TRUE(regular);
    EXPECT_EQ(*regular, QStringList({QStringLiteral("E1"), kOdd}));

    // Every student excluded, or no student: nothing rather than an empty list.
    Exec(QStringLiteral("UPDATE eleve SET exclu = '1' WHERE idclasse = '6B'"));
    // A null result means callers must check the pointer before looping over the list.
    EXPECT_EQ(TCEleve::getListMatriculeByCodeClasse(QStringLiteral("6B"), false, Year), nullptr);
    EXPECT_EQ(TCEleve::getListMatriculeByCodeClasse(QStringLiteral("5A"), false, Year), nullptr);

    // A code made only of blanks is refused like a missing one, instead of being searched for and
    // answered with null.
    EXPECT_EQ(Raised([&] { TCEleve::getListMatriculeByCodeClasse(QStringLiteral("  "), false, Year); }),
              QStringLiteral("Vous devez passer le code de la classe."));
    EXPECT_EQ(Raised([&] { TCEleve::getListMatriculeByCodeClasse(QStringLiteral("6A"), false, QString()); }),
              QStringLiteral("Vous devez passer l'année scolaire."));

    EXPECT_EQ(TCEleve::CountByClasse(Year, QStringLiteral("6A")), 3);
    // 6B counts 0 because the UPDATE above excluded its students; excluded students are not part
    // of a head count, just as Cheng is missing from the 3 of 6A.
    EXPECT_EQ(TCEleve::CountByClasse(Year, QStringLiteral("6B")), 0);
    // The quotes are part of the code searched for, so no class matches; read as SQL, the OR would
    // be true for every row.
    EXPECT_EQ(TCEleve::CountByClasse(Year, QStringLiteral("6A' OR '1'='1")), 0);
}

TEST_F(StudentTest, FeeSumsAndGoodStanding)
{
    // Each payment names both an instalment and a receipt. E1 owes 10000 + 25000 = 35000, since
    // instalment 12 has state N, and has paid 20000, since R2 has state A. In 'E''4\' the quote is
    // doubled but the backslash is not, which needs a server mode where a backslash is an ordinary
    // character.
    Exec(QString::fromUtf8(R"SQL(
INSERT INTO tranche_eleve (id, id_tranche, mat_eleve, montant, etat) VALUES
  (10, 1, 'E1', 10000, 'V'), (11, 2, 'E1', 25000, 'V'), (12, 3, 'E1', 25000, 'N'),
  (20, 1, 'E2', 10000, 'V'), (30, 1, 'E''4\', 10000, 'V');
INSERT INTO recu (numero, mat_eleve, etat) VALUES ('R1', 'E1', 'V'), ('R2', 'E1', 'A'), ('R3', 'E2', 'V'), ('R4', 'E''4\', 'V');
INSERT INTO versement (montant, id_tranche_eleve, numero_recu) VALUES
  (20000, 10, 'R1'), (10000, 11, 'R2'), (15000, 20, 'R3'), (4000, 30, 'R4');
INSERT INTO reduction_frais (montant, mat_eleve) VALUES (5000, 'E1'), (6000, 'E''4\');
)SQL"));
    // A student is in good standing when due - paid - reduction is exactly 0. E1 leaves 35000 -
    // 20000 - 5000 = 10000 and fails, E2 leaves 10000 - 15000 = -5000 and fails too, and the odd
    // matricule leaves 10000 - 4000 - 6000 = 0 and passes.
    struct Case {
        QString mat;
        double due, paid, reduction;
        bool enRegle;
    };
    const Case cases[] = {
        {QStringLiteral("E1"), 35000, 20000, 5000, false},  // the cancelled receipt and the unvalidated instalment do not count
        {QStringLiteral("E2"), 10000, 15000, 0, false},     // over-payer: the difference must be exactly 0
        {kOdd, 10000, 4000, 6000, true},
        {QStringLiteral("E5"), 0, 0, 0, true},              // nothing due, nothing paid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mat.toStdString());
        EXPECT_DOUBLE_EQ(TCEleve::GetMontantAVerser(c.mat, Year), c.due);
        EXPECT_DOUBLE_EQ(TCEleve::GetMontantTotalVerse(c.mat, Year), c.paid);
        EXPECT_DOUBLE_EQ(TCEleve::GetMontantTotalReduction(c.mat, Year), c.reduction);
        EXPECT_EQ(TCEleve::IsEnRegle(c.mat, Year), c.enRegle);
    }
    // A payment on a valid receipt settles E1.
    Exec(QStringLiteral("INSERT INTO recu (numero, mat_eleve, etat) VALUES ('R5', 'E1', 'V');"
                        "INSERT INTO versement (montant, id_tranche_eleve, numero_recu) VALUES (10000, 11, 'R5')"));
    // Now 20000 + 10000 + 5000 equals the 35000 due; the 10000 on cancelled R2 still counts for
    // nothing.
    EXPECT_TRUE(TCEleve::IsEnRegle(QStringLiteral("E1"), Year));
}

TEST_F(StudentTest, PhotoAndSeriesBelongToTheStudent)
{
    const TCPersonne p(QStringLiteral("E9"), QStringLiteral("Nom"), QStringLiteral("Prenom"), QStringLiteral("CM"),
                       QStringLiteral("1"), QStringLiteral("Adr"));
    TCEleve e(&p, QStringLiteral("N9"), QStringLiteral("Pere"), QStringLiteral("Mere"), QStringLiteral("Tuteur"),
              QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("admin"), QStringLiteral("Kribi"), QStringLiteral("6A"),
              QStringLiteral("F"), 10.5, QDate(2096, 1, 2));
    EXPECT_EQ(e.GetMatricule(), QStringLiteral("E9"));
    EXPECT_EQ(e.GetAdresse(), QStringLiteral("Adr"));
    EXPECT_FALSE(e.GetPhoto());

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The student keeps its own copy: the address it returns differs from that of the local image
    // passed in.
    e.SetPhoto(&red);
    QImage* own = e.GetPhoto();
    ASSERT_TRUE(own);
    EXPECT_NE(own, &red);
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    e.SetPhoto(&blue);
    EXPECT_EQ(e.GetPhoto(), own);  // one picture object, the second image replacing the first
    EXPECT_EQ(e.GetPhoto()->size(), QSize(2, 2));
    EXPECT_EQ(e.GetPhoto()->pixelColor(0, 0), QColor(Qt::blue));
    // A null image removes the picture, so the pointer kept in own must not be read from here on.
    e.SetPhoto(static_cast<const QImage*>(nullptr));
    EXPECT_FALSE(e.GetPhoto());

    // From the stored BMP of table photos.
    QByteArray bmp;
    {
        // The inner block ends the buffer's life, and with it the writing, before bmp is bound to
        // the query.
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "BMP");
    }
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    // A temporary table is visible only to the session that created it, so the query must run on
    // this same connection.
    TQDataModule->TQSQLConnection->Execute(QStringLiteral("CREATE TEMPORARY TABLE photo_lue (photo LONGBLOB)"));
    q.SQL << QStringLiteral("INSERT INTO photo_lue (photo) VALUES (:photo)");
    q.Bind(QStringLiteral("photo"), bmp);
    q.ExecSQL();
    // Assigning replaces the INSERT text; appending with << would leave both statements in the
    // query.
    q.SQL = QStringList{QStringLiteral("SELECT photo FROM photo_lue")};
    q.Open();
    q.First();
    // This shorter constructor takes a blob field instead of an image and decodes it, so the query
    // must still be open on its row. The 4 x 3 size checked below shows that the picture came from
    // the stored bytes.
    TCEleve withPhoto(&p, QStringLiteral("N9"), QString(), QString(), QString(), QStringLiteral("6A"), QStringLiteral("F"),
                      QDate(), q.FieldByName(QStringLiteral("photo")));
    ASSERT_TRUE(withPhoto.GetPhoto());
    EXPECT_EQ(withPhoto.GetPhoto()->size(), QSize(4, 3));

    // Each series is handed over to the student: the test keeps no pointer to delete, and the
    // second call replaces the first series.
    e.SetOrientationSerie(new TCSerie(3, QStringLiteral("D")));
    e.SetOrientationSerie(new TCSerie(4, QStringLiteral("C")));
    EXPECT_EQ(e.GetOrientationSerie()->GetNom(), QStringLiteral("C"));
}
