// The one quoting routine and the object names built from a login.

#include "Database.h"
#include "DbTest.h"

class QuotingTest : public QtTest {};

TEST_F(QuotingTest, LiteralsOfEachKind)
{
    EXPECT_EQ(SqlLiteral(QVariant()), QStringLiteral("NULL"));
    // Connections run with NO_BACKSLASH_ESCAPES: a quote is doubled, a backslash stays as it is.
    EXPECT_EQ(SqlLiteral(QStringLiteral("O'Neil\\")), QStringLiteral("'O''Neil\\'"));
    EXPECT_EQ(SqlLiteral(12), QStringLiteral("12"));
    EXPECT_EQ(SqlLiteral(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(SqlLiteral(QDate(2020, 3, 15)), QStringLiteral("'2020-03-15'"));
    EXPECT_EQ(SqlLiteral(QByteArray("\x01\xff", 2)), QStringLiteral("X'01ff'"));
    EXPECT_EQ(FloatToSql(1.0 / 3.0).left(6), QStringLiteral("0.3333"));
}

TEST_F(QuotingTest, ParametersOutsideQuotesOnly)
{
    const QMap<QString, QVariant> v{{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), 2}};
    EXPECT_EQ(BindParameters(QStringLiteral("SELECT ':a', `:a`, :a, :B, @r:=1 -- :a\n"), v),
              QStringLiteral("SELECT ':a', `:a`, 'x', 2, @r:=1 -- :a\n"));
    EXPECT_EQ(BindParameters(QStringLiteral("SELECT 'it''s :a', \"q\"\" :a\", :a"), v),
              QStringLiteral("SELECT 'it''s :a', \"q\"\" :a\", 'x'"));
    // A backslash ends nothing and escapes nothing: the text closes at the quote after it.
    EXPECT_EQ(BindParameters(QStringLiteral("SELECT 'a\\', :a"), v), QStringLiteral("SELECT 'a\\', 'x'"));
    EXPECT_THROW(BindParameters(QStringLiteral("SELECT :c"), v), EDatabaseError);
}

TEST_F(QuotingTest, ObjectNamesFromLogins)
{
    EXPECT_EQ(UserObjectName(QStringLiteral("notes_trimestrielles_"), QStringLiteral("admin_1")),
              QStringLiteral("notes_trimestrielles_admin_1"));
    EXPECT_EQ(SanitizeIdentifierPart(QStringLiteral("a b'`")), QStringLiteral("a0020b00270060"));
    EXPECT_EQ(UserObjectName(QStringLiteral("Notes_Trim_Enseignant_"), QString(60, QLatin1Char('x'))).size(), 64);
    EXPECT_EQ(QuoteIdentifier(QStringLiteral("a`b")), QStringLiteral("`a``b`"));
}

TEST_F(QuotingTest, DataDefinitionDetection)
{
    EXPECT_TRUE(IsDataDefinition(QStringLiteral("create view x as select 1")));
    EXPECT_TRUE(IsDataDefinition(QStringLiteral("-- c\nDROP TABLE x")));
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("CREATE TEMPORARY TABLE x (a int)")));
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS x")));
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("SELECT 'CREATE VIEW'")));
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("INSERT INTO t VALUES(1)")));
}
