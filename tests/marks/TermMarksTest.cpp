// The term view under each term-mark method, its per-user name, the per-teacher term table and
// the two shared checks.

#include "MarksFixture.h"

#include "LoginState.h"
#include "TALVENFonctionsU.h"

#include <memory>

namespace {

const double D = -1;
const double NUL = NAN;  // NULL expected

struct MethodCase {
    const char* method;
    std::vector<MarkRow> rows;  // term 1 of class 6A, by student and subject
};

// Computed by hand from the fixture (sequences 1 and 2).
const std::vector<MethodCase> kMethods = {
    // Mean of the two sequence marks, the one not dispensed, -1 when both are; only students
    // holding both rows (X has none).
    {"MOY_SEQU",
     {{"A", "ANG", 13, "0", "1"}, {"A", "FRAN", 12.5, "0", "1"}, {"A", "MATH", 13.5, "0", "1"}, {"A", "SPORT", D, "1", "0"},
      {"B", "ANG", 13, "0", "1"}, {"B", "FRAN", 10.5, "0", "1"}, {"B", "MATH", 10.5, "0", "1"}, {"B", "SPORT", D, "1", "0"},
      {"C", "ANG", 10, "0", "1"}, {"C", "FRAN", 14, "0", "1"}, {"C", "MATH", 12, "0", "1"}, {"C", "SPORT", D, "1", "0"},
      {"D", "ANG", 16, "0", "1"}, {"D", "FRAN", 9.875, "0", "1"}, {"D", "MATH", 8, "0", "1"}, {"D", "SPORT", D, "1", "0"}}},
    // Plain mean of the counted assignment marks of both sequences, weights ignored; every student.
    {"MOY_EVAL",
     {{"A", "ANG", 13, "0", "1"}, {"A", "FRAN", 12, "0", "1"}, {"A", "MATH", 13, "0", "1"}, {"A", "SPORT", D, "1", "0"},
      {"B", "ANG", 13, "0", "1"}, {"B", "FRAN", 31.0 / 3, "0", "1"}, {"B", "MATH", 10.5, "0", "1"}, {"B", "SPORT", D, "1", "0"},
      {"C", "ANG", 10, "0", "1"}, {"C", "FRAN", 14, "0", "1"}, {"C", "MATH", 12, "0", "1"}, {"C", "SPORT", D, "1", "0"},
      {"D", "ANG", 16, "0", "1"}, {"D", "FRAN", 28.0 / 3, "0", "1"}, {"D", "MATH", 8, "0", "1"}, {"D", "SPORT", D, "1", "0"},
      {"X", "ANG", D, "1", "1"}, {"X", "FRAN", D, "1", "1"}, {"X", "MATH", 20, "0", "1"}, {"X", "SPORT", D, "1", "0"}}},
    // Weighted mean of the counted assignment marks; NULL when none counts.
    {"MOY_PONDEREE",
     {{"A", "ANG", 13, "0", "1"}, {"A", "FRAN", 2240.0 / 180, "0", "1"}, {"A", "MATH", 13.5, "0", "1"}, {"A", "SPORT", NUL, "1", "0"},
      {"B", "ANG", 13, "0", "1"}, {"B", "FRAN", 1900.0 / 180, "0", "1"}, {"B", "MATH", 1380.0 / 140, "0", "1"}, {"B", "SPORT", NUL, "1", "0"},
      {"C", "ANG", 10, "0", "1"}, {"C", "FRAN", 14, "0", "1"}, {"C", "MATH", 12, "0", "1"}, {"C", "SPORT", NUL, "1", "0"},
      {"D", "ANG", 16, "0", "1"}, {"D", "FRAN", 1780.0 / 180, "0", "1"}, {"D", "MATH", 8, "0", "1"}, {"D", "SPORT", NUL, "1", "0"},
      {"X", "ANG", NUL, "1", "1"}, {"X", "FRAN", NUL, "1", "1"}, {"X", "MATH", 20, "0", "1"}, {"X", "SPORT", NUL, "1", "0"}}},
};

const QStringList kViewColumns = {"seq1", "seq2", "note1", "note2", "dispense1", "dispense2", "dispense", "coefficient",
                                  "groupe", "note", "valide", "matiere", "classe", "eleve", "trimestre"};

} // namespace

class TermMarks : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        // The year lists a third method, the weighted mean of the assignment marks.
        Exec("INSERT INTO parametres_values(nom_parametre, valeur) VALUES('REPORT_TERM_MARK_COMPUTE_METHOD', 'MOY_PONDEREE')");
        SeedClass6A();
        ComputeSequence("1");
        ComputeSequence("2");
    }

    QStringList ViewColumns(const QString& view)
    {
        QStringList out;
        for (const auto& r : Rows(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = '%1' "
                                                 "AND table_name = '%2' ORDER BY ordinal_position").arg(YearDb, view)))
            out << r.value(0).toString();
        return out;
    }

    bool ViewExists(const QString& view)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.views WHERE table_schema = '%1' AND table_name = '%2'")
                          .arg(YearDb, view))
                   .toInt() == 1;
    }
};

TEST_F(TermMarks, ViewRowsEqualHandTablesUnderEveryMethod)
{
    for (const MethodCase& c : kMethods) {
        SCOPED_TRACE(c.method);
        SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", QString::fromLatin1(c.method));
        CreateViewNotesTrimestrielles(Year, "0", "6A", "", "", Session().Login);
        const QString view = NomVueNotesTrimestrielles(Session().Login);
        EXPECT_EQ(ViewColumns(view), kViewColumns);
        ExpectMarks(QStringLiteral("SELECT eleve, matiere, note, dispense, valide FROM %1 ORDER BY eleve, matiere").arg(view), c.rows);
        const auto keys = Rows(QStringLiteral("SELECT DISTINCT trimestre, seq1, seq2, classe FROM %1").arg(view));
        ASSERT_EQ(keys.size(), 1);
        EXPECT_EQ(keys[0].value(0).toInt(), 1);
        EXPECT_EQ(QStringList({keys[0].value(1).toString(), keys[0].value(2).toString(), keys[0].value(3).toString()}),
                  QStringList({"1", "2", "6A"}));
        DropViewNotesTrimestrielles(Session().Login);
        EXPECT_FALSE(ViewExists(view));
    }
}

TEST_F(TermMarks, ViewFiltersBySubjectAndTeacher)
{
    for (const char* method : {"MOY_SEQU", "MOY_EVAL"}) {
        SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", QString::fromLatin1(method));
        CreateViewNotesTrimestrielles(Year, "0", "", "FRAN", "", Session().Login);
        const QString view = NomVueNotesTrimestrielles(Session().Login);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT matiere) FROM %1").arg(view)).toInt(), 1) << method;
        CreateViewNotesTrimestrielles(Year, "0", "", "", "PMATH", Session().Login);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT matiere) FROM %1").arg(view)).toString(), "MATH") << method;
        DropViewNotesTrimestrielles(Session().Login);
    }
}

// A view made for another school year than the connection's is dropped from that year's database:
// none of the user's term views is left behind on the server.
TEST_F(TermMarks, ViewOfAnotherYearIsDroppedWhereItWasMade)
{
    const QString earlier = AddYear(-1);
    const QString view = NomVueNotesTrimestrielles(Session().Login);
    CreateViewNotesTrimestrielles(earlier, "0", "6A", "", "", Session().Login);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM information_schema.views WHERE table_name = '%1' "
                                         "AND table_schema IN ('%2', '%3')")
                              .arg(view, YearDatabaseName(earlier), YearDb);
    EXPECT_EQ(Scalar(count).toInt(), 1);
    DropViewNotesTrimestrielles(Session().Login, earlier);
    EXPECT_EQ(Scalar(count).toInt(), 0);
}

TEST_F(TermMarks, WrongTermIndexIsRefused)
{
    for (const QString& index : {QStringLiteral("3"), QString(), QStringLiteral("   ")}) {
        try {
            CreateViewNotesTrimestrielles(Year, index, "6A", "", "", Session().Login);
            ADD_FAILURE() << "accepted \"" << index.toStdString() << "\"";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Une erreur est survenue :\r\nTrimestre non défini.");
        }
    }
}

TEST_F(TermMarks, ViewNameCarriesTheSanitisedLoginAndTheConnection)
{
    Session().Login = QStringLiteral("o'hara.x");
    const QString mine = NomVueNotesTrimestrielles(Session().Login);
    EXPECT_TRUE(mine.startsWith("notes_trimestrielles_o0027hara002ex_")) << mine.toStdString();
    CreateViewNotesTrimestrielles(Year, "0", "6A", "", "", Session().Login);
    EXPECT_TRUE(ViewExists(mine));

    // A second workstation: another login, then the same login, each with a view of its own.
    auto* first = TQDataModule;
    auto second = std::make_unique<TTQDataModule>();
    second->ConfigureConnections();
    TQDataModule = second.get();
    const QString other = NomVueNotesTrimestrielles(QStringLiteral("bob"));
    const QString sameLogin = NomVueNotesTrimestrielles(Session().Login);
    EXPECT_NE(sameLogin, mine);
    CreateViewNotesTrimestrielles(Year, "1", "6A", "", "", QStringLiteral("bob"));
    CreateViewNotesTrimestrielles(Year, "0", "6A", "MATH", "", Session().Login);
    EXPECT_TRUE(ViewExists(other));
    EXPECT_TRUE(ViewExists(sameLogin));
    EXPECT_EQ(Count(mine), 16);
    EXPECT_EQ(Count(sameLogin), 4);
    DropViewNotesTrimestrielles(Session().Login);
    DropViewNotesTrimestrielles(QStringLiteral("bob"));
    TQDataModule = first;
    second.reset();
    TQDataModule = first;

    EXPECT_TRUE(ViewExists(mine));
    EXPECT_FALSE(ViewExists(sameLogin));
    DropViewNotesTrimestrielles(Session().Login);
    EXPECT_FALSE(ViewExists(mine));
}

// On a cluster each node hands out session numbers from 1, and the making safe of a login maps "aé"
// and "a00e9" to one text: the name holds neither alone. It stays the same when the link is opened
// again, so that the view is still dropped.
TEST_F(TermMarks, ViewNameIsTheConnectionsOwnAndOutlivesALinkOpenedAgain)
{
    const QString accent = NomVueNotesTrimestrielles(QStringLiteral("aé"));
    const QString chiffres = NomVueNotesTrimestrielles(QStringLiteral("a00e9"));
    EXPECT_NE(accent, chiffres);
    EXPECT_LE(accent.size(), 64);
    CreateViewNotesTrimestrielles(Year, "0", "6A", "", "", QStringLiteral("aé"));
    CreateViewNotesTrimestrielles(Year, "0", "6A", "MATH", "", QStringLiteral("a00e9"));
    EXPECT_EQ(Count(accent), 16);
    EXPECT_EQ(Count(chiffres), 4);

    // The server drops the link; the next unit of work opens another, with another session number.
    QSqlQuery q = TQDataModule->TQSQLConnection->Run(QStringLiteral("SELECT CONNECTION_ID()"));
    ASSERT_TRUE(q.next());
    const qint64 avant = q.value(0).toLongLong();
    Exec(QStringLiteral("KILL CONNECTION %1").arg(avant));
    QSqlQuery r = TQDataModule->TQSQLConnection->Run(QStringLiteral("SELECT CONNECTION_ID()"));
    ASSERT_TRUE(r.next());
    EXPECT_NE(r.value(0).toLongLong(), avant);
    EXPECT_EQ(NomVueNotesTrimestrielles(QStringLiteral("aé")), accent);
    DropViewNotesTrimestrielles(QStringLiteral("aé"));
    DropViewNotesTrimestrielles(QStringLiteral("a00e9"));
    EXPECT_FALSE(ViewExists(accent));
    EXPECT_FALSE(ViewExists(chiffres));

    // Another connection never takes the same name.
    auto* first = TQDataModule;
    auto second = std::make_unique<TTQDataModule>();
    second->ConfigureConnections();
    TQDataModule = second.get();
    EXPECT_NE(NomVueNotesTrimestrielles(QStringLiteral("aé")), accent);
    TQDataModule = first;
}

TEST_F(TermMarks, ViewIsNeverBuiltInsideAnOpenTransaction)
{
    TQDataModule->StartTransaction();
    EXPECT_THROW(CreateViewNotesTrimestrielles(Year, "0", "6A", "", "", Session().Login), Exception);
    EXPECT_TRUE(TQDataModule->TQSQLConnection->InTransaction());
    TQDataModule->RollbackTransaction();
    EXPECT_FALSE(ViewExists(NomVueNotesTrimestrielles(Session().Login)));
}

TEST_F(TermMarks, TeacherTableHoldsTheTermMarksOfHisSubjects)
{
    Session().Login = QStringLiteral("prof.math");
    auto read = [&]() {
        TEntityQuery q;
        TClientDataSet& d = q.Open({QStringLiteral("SELECT eleve, matiere, note, dispense, valide FROM %1 ORDER BY matiere, eleve")
                                        .arg(QuoteIdentifier(NomTableNotesTrimEnseignant(Session().Login)))});
        QList<QVariantList> out;
        for (const auto& r : d.Rows()) out << QVariantList(r.begin(), r.end());
        return out;
    };
    CreateTableNotesTrimEnseignant(1, "PMATH");
    EXPECT_EQ(NomTableNotesTrimEnseignant(Session().Login), "Notes_Trim_Enseignant_prof002emath");
    const auto rows = read();
    ASSERT_EQ(rows.size(), 4);
    const double expected[] = {13.5, 10.5, 12, 8};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(rows[i].value(2).toDouble(), expected[i]);

    // Both sequences dispensed: the second sequence's stored mark, dispensed, not valid.
    CreateTableNotesTrimEnseignant(1, "PSPORT");
    const auto sport = read();
    ASSERT_EQ(sport.size(), 4);
    EXPECT_EQ(sport[0].value(0).toString(), "A");
    EXPECT_EQ(sport[0].value(1).toString(), "SPORT");
    EXPECT_DOUBLE_EQ(sport[0].value(2).toDouble(), 0.0);
    EXPECT_EQ(sport[0].value(3).toString(), "1");
    EXPECT_EQ(sport[0].value(4).toString(), "0");
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    // A temporary table of this connection: invisible to other connections.
    EXPECT_EQ(Count("information_schema.tables", QStringLiteral("table_name LIKE 'notes_trim_enseignant%'")), 0);
}

TEST_F(TermMarks, AnnualAveragesComputedAndDerogationChecks)
{
    for (const char* m : {"A", "B", "C"})
        Exec(QStringLiteral("INSERT INTO moyenne_an VALUES('%1', 10, '1')").arg(QString::fromLatin1(m)));
    EXPECT_FALSE(MoyenneAnnuelleEstCalculee("6A"));
    Exec("UPDATE eleve SET en_regle = '0' WHERE mat = 'D'");
    EXPECT_TRUE(MoyenneAnnuelleEstCalculee("6A")) << "students not in good standing are ignored";

    EXPECT_TRUE(BeneficieDerogation("C", "Classement séquentiel", "1"));
    EXPECT_FALSE(BeneficieDerogation("C", "Classement séquentiel", "2"));
    EXPECT_FALSE(BeneficieDerogation("C", "Classement annuel", "1"));
}
