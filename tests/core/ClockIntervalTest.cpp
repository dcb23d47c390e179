// The clock interval the tests check a printed or stored moment against, on a clock made up to
// cross New Year's midnight between its two readings: every moment between them passes, a moment
// outside them fails.

#include "DbTest.h"
#include "IntervalleHorloge.h"

#include <gtest/gtest-spi.h>

#include <QQueue>

namespace {

// A clock that answers the given moments, one per reading.
std::function<QDateTime()> Horloge(std::initializer_list<QDateTime> Moments)
{
    auto restants = std::make_shared<QQueue<QDateTime>>();
    for (const QDateTime& m : Moments) *restants << m;
    return [restants] { return restants->isEmpty() ? QDateTime() : restants->dequeue(); };
}

const QDateTime kAvantMinuit(QDate(2025, 12, 31), QTime(23, 59, 58, 600));
const QDateTime kApresMinuit(QDate(2026, 1, 1), QTime(0, 0, 1, 200));

} // namespace

class ClockInterval : public QtTest {};

TEST_F(ClockInterval, EverySecondBetweenTwoReadingsAcrossNewYear)
{
    TIntervalleHorloge b(Horloge({kAvantMinuit, kApresMinuit}));
    b.Fermer();
    EXPECT_EQ(b.Debut(), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(b.Jours(), (QList<QDate>{QDate(2025, 12, 31), QDate(2026, 1, 1)}));
    EXPECT_EQ(b.Annees(), (QList<int>{2025, 2026}));
    EXPECT_EQ(b.Textes(QStringLiteral("HH:mm:ss")), (QStringList{"23:59:58", "23:59:59", "00:00:00", "00:00:01"}));
    EXPECT_EQ(b.Textes(QStringLiteral("dd/MM/yyyy"), QStringLiteral("le %1 à")), (QStringList{"le 31/12/2025 à", "le 01/01/2026 à"}));

    // The program's reading cut to the second, as the server's NOW() cuts it; the end's second.
    const struct {
        QDateTime moment;
        bool dedans;
    } cas[] = {{QDateTime(QDate(2025, 12, 31), QTime(23, 59, 57, 999)), false},
               {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)), true},
               {QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), true},
               {kApresMinuit, true},
               {QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1, 201)), false},
               {QDateTime(), false}};
    for (const auto& c : cas) EXPECT_EQ(b.Contient(c.moment), c.dedans) << c.moment.toString(Qt::ISODateWithMs).toStdString();

    // A footer printed just before midnight, read after it: the date of the end alone (a third
    // reading after the print) misses it; the interval holds it; a day outside it fails.
    const QString pied = QStringLiteral("Lycée -- Imprimé le 31/12/2025 à 23:59:59");
    EXPECT_FALSE(pied.contains(QStringLiteral("Imprimé le ") + kApresMinuit.date().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(ContientLUn(pied, b.Textes(QStringLiteral("dd/MM/yyyy"), QStringLiteral("Imprimé le %1 à "))));
    EXPECT_FALSE(ContientLUn(QStringLiteral("Imprimé le 30/12/2025 à 23:59:59"),
                             b.Textes(QStringLiteral("dd/MM/yyyy"), QStringLiteral("Imprimé le %1 à "))));
    EXPECT_TRUE(EstLUn(QStringLiteral("00:00:00"), b.Textes(QStringLiteral("HH:mm:ss"))));
    EXPECT_FALSE(EstLUn(QStringLiteral("00:00:02"), b.Textes(QStringLiteral("HH:mm:ss"))));

    // Two printouts on either side of midnight compare equal once masked; a third day still shows.
    EXPECT_EQ(b.Masquer(pied, QStringLiteral("dd/MM/yyyy")),
              b.Masquer(QStringLiteral("Lycée -- Imprimé le 01/01/2026 à 23:59:59"), QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(b.Masquer(QStringLiteral("le 02/01/2026"), QStringLiteral("dd/MM/yyyy")), QStringLiteral("le 02/01/2026"));
}

TEST_F(ClockInterval, OneReadingOrABackwardClockIsATestsMistake)
{
    TIntervalleHorloge ouvert(Horloge({kAvantMinuit}));
    EXPECT_NONFATAL_FAILURE(ouvert.Contient(kAvantMinuit), "not closed");
    TIntervalleHorloge arriere(Horloge({kApresMinuit, kAvantMinuit}));
    arriere.Fermer();
    EXPECT_NONFATAL_FAILURE(arriere.Jours(), "a clock interval from");
}

TEST_F(ClockInterval, AYearCheckIsRunAgainWhenItsRunCrossedNewYear)
{
    QList<int> annees;
    const int resultat = SurUneAnnee(Horloge({kAvantMinuit, kApresMinuit, kApresMinuit, kApresMinuit.addSecs(1)}), [&](int annee) {
        annees << annee;
        return annee * 10;
    });
    EXPECT_EQ(annees, (QList<int>{2025, 2026}));
    EXPECT_EQ(resultat, 20260);
    annees.clear();
    EXPECT_EQ(SurUneAnnee(Horloge({kApresMinuit, kApresMinuit.addSecs(5)}), [&](int annee) {
                  annees << annee;
                  return annee;
              }),
              2026);
    EXPECT_EQ(annees, QList<int>{2026});
}
