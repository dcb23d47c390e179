// The slots that keep the tests' databases apart (tests/support/DbTest.h): every slot's years fit
// the school-year code, no two slots share a year, and the claims on the server give the lowest
// free slot, so that any number of tests, one after the other or several at once, finds one.

#include "DbTest.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

class TestSlots : public DbTest {
protected:
    // Lock names of this test's own, so that its claims never meet those of the tests running
    // beside it.
    QString Prefix() const { return QStringLiteral("duruzi_essai_%1_").arg(CentralDb); }
};

TEST_F(TestSlots, EverySlotsYearsFitTheYearCodeAndNoTwoSlotsShareOne)
{
    const int largeur = Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' "
                                              "AND TABLE_NAME = 'annee_scolaire' AND COLUMN_NAME = 'code'")
                                   .arg(CentralDb))
                            .toInt();
    ASSERT_GT(largeur, 0);
    EXPECT_GE(TestSlot::Count, 1000);
    QSet<int> debuts;
    QSet<QString> centrales;
    for (int k = 0; k < TestSlot::Count; ++k) {
        const int premiere = TestSlot::FirstYear(k);
        for (int decalage = -2; decalage <= 3; ++decalage) {  // the offsets AddYear takes
            const int debut = premiere + decalage;
            const QString code = QStringLiteral("%1/%2").arg(debut).arg(debut + 1);
            ASSERT_LE(code.size(), largeur) << "slot " << k << ": " << code.toStdString();
            ASSERT_EQ(code.size(), 9) << "slot " << k << ": " << code.toStdString();
            ASSERT_GE(debut, 2100) << "slot " << k;  // above every year a test names itself
            ASSERT_FALSE(debuts.contains(debut)) << "slot " << k << " shares the year " << debut;
            debuts.insert(debut);
        }
        centrales.insert(TestSlot::CentralDb(k));
    }
    EXPECT_EQ(centrales.size(), TestSlot::Count);
    EXPECT_THROW(TestSlot::FirstYear(TestSlot::Count), Exception);
    EXPECT_THROW(TestSlot::FirstYear(-1), Exception);
}

TEST_F(TestSlots, AClaimTakesTheLowestFreeSlotAndGivesItBackAtItsEnd)
{
    auto a = std::make_unique<TestSlot>(Server, Prefix());
    auto b = std::make_unique<TestSlot>(Server, Prefix());
    EXPECT_EQ(a->Number(), 0);
    EXPECT_EQ(b->Number(), 1);
    a.reset();
    TestSlot c(Server, Prefix());
    EXPECT_EQ(c.Number(), 0);
    TestSlot d(Server, Prefix());
    EXPECT_EQ(d.Number(), 2);

    // Far more tests one after the other than there are slots: each finds one.
    for (int i = 0; i < TestSlot::Count + 200; ++i) {
        TestSlot e(Server, Prefix());
        ASSERT_EQ(e.Number(), 3) << "claim " << i;
    }
    b.reset();
    EXPECT_EQ(TestSlot(Server, Prefix()).Number(), 1);
}

TEST_F(TestSlots, EverySlotHeldRefusesTheNextClaimUntilOneIsGivenBack)
{
    // Another run holds every slot of the server (on one link, as many named locks as it likes).
    TSQLConnection autre(nullptr, QStringLiteral("AutreExecution"));
    Installer::ConfigureServerConnection(autre, Server);
    autre.Open();
    int prises = 0;
    for (int debut = 0; debut < TestSlot::Count; debut += 100) {
        QStringList locks;
        for (int k = debut; k < std::min(debut + 100, TestSlot::Count); ++k) locks << QStringLiteral("GET_LOCK('%1%2', 0)").arg(Prefix()).arg(k);
        TSQLQuery q(nullptr, &autre);
        q.SQL << QStringLiteral("SELECT %1").arg(locks.join(QLatin1String(", ")));
        q.Open();
        for (const QVariant& v : q.Rows().first()) prises += v.toInt();
    }
    ASSERT_EQ(prises, TestSlot::Count);

    try {
        TestSlot s(Server, Prefix());
        ADD_FAILURE() << "slot " << s.Number() << " claimed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Les %1 emplacements de test du serveur sont tous pris.").arg(TestSlot::Count));
    }

    const int rendu = TestSlot::Count - 3;
    autre.Execute(QStringLiteral("DO RELEASE_LOCK('%1%2')").arg(Prefix()).arg(rendu));
    TestSlot s(Server, Prefix());
    EXPECT_EQ(s.Number(), rendu);
    EXPECT_EQ(QString::number(TestSlot::FirstYear(s.Number()) + 4).size(), 4);
    autre.Close();
}
