// A statement with bound values goes to the server in one round trip, and reads back the values a
// prepared query of the driver reads; the data layer's counter tells the round trips a relay
// between the program and the server sees.

#include "Database.h"
#include "DbTest.h"
#include "RoundTrips.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// A relay on a free loopback port to the test server, counting round trips: one for each link it
// carries (the connection and the server's greeting), and one each time the server answers what
// the program sent. What the program sends without waiting for an answer (closing a statement)
// goes with its next request and is not counted apart.
class Relais {
public:
    Relais(const QString& host, int port)
    {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 4) != 0) return;
        socklen_t l = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &l);
        port_ = ntohs(a.sin_port);
        server_.sin_family = AF_INET;
        server_.sin_port = htons(quint16(port));
        inet_pton(AF_INET, host.toLatin1().constData(), &server_.sin_addr);
        thread_ = std::thread([this] { Boucle(); });
    }
    ~Relais()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) close(listen_);
    }
    int Port() const { return port_; }
    qint64 AllersRetours() const { return trips_.load(); }

private:
    void Boucle()
    {
        struct Liaison {
            int client, serveur;
            bool clientAParle;
        };
        std::vector<Liaison> liaisons;
        while (!stop_) {
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (const Liaison& l : liaisons) {
                fds.push_back({l.client, POLLIN, 0});
                fds.push_back({l.serveur, POLLIN, 0});
            }
            if (poll(fds.data(), nfds_t(fds.size()), 20) <= 0) continue;
            // Only the links polled above have their events in fds; one accepted now waits for the
            // next turn.
            const size_t suivies = liaisons.size();
            if (fds[0].revents & POLLIN) {
                const int c = accept(listen_, nullptr, nullptr);
                const int s = socket(AF_INET, SOCK_STREAM, 0);
                if (c >= 0 && s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&server_), sizeof server_) == 0) {
                    liaisons.push_back({c, s, false});
                    ++trips_;
                } else {
                    if (c >= 0) close(c);
                    if (s >= 0) close(s);
                }
            }
            for (size_t i = 0; i < suivies; ++i) {
                Liaison& l = liaisons[i];
                const short rc = fds[1 + 2 * i].revents, rs = fds[2 + 2 * i].revents;
                char buf[65536];
                bool ferme = false;
                // What the program sends first: requests sent one after the other without waiting
                // (a statement prepared and executed together) are taken together.
                if (rc & (POLLIN | POLLHUP | POLLERR)) {
                    QByteArray envoi;
                    for (;;) {
                        const ssize_t n = read(l.client, buf, sizeof buf);
                        if (n <= 0) {
                            ferme = true;
                            break;
                        }
                        envoi.append(buf, n);
                        pollfd encore{l.client, POLLIN, 0};
                        if (poll(&encore, 1, 3) <= 0) break;
                    }
                    if (!envoi.isEmpty()) {
                        if (Ecrire(l.serveur, envoi.constData(), envoi.size())) l.clientAParle = true;
                        else ferme = true;
                    }
                }
                if (!ferme && (rs & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = read(l.serveur, buf, sizeof buf);
                    if (n <= 0) {
                        ferme = true;
                    } else {
                        if (l.clientAParle) ++trips_;  // counted before the program can go on
                        l.clientAParle = false;
                        if (!Ecrire(l.client, buf, n)) ferme = true;
                    }
                }
                if (ferme) {
                    close(l.client);
                    close(l.serveur);
                    l.client = l.serveur = -1;
                }
            }
            std::erase_if(liaisons, [](const Liaison& l) { return l.client < 0; });
        }
        for (const Liaison& l : liaisons) {
            close(l.client);
            close(l.serveur);
        }
    }
    static bool Ecrire(int fd, const char* p, ssize_t n)
    {
        while (n > 0) {
            const ssize_t w = write(fd, p, size_t(n));
            if (w <= 0) return false;
            p += w;
            n -= w;
        }
        return true;
    }
    int listen_ = -1;
    int port_ = 0;
    sockaddr_in server_{};
    std::atomic<bool> stop_{false};
    std::atomic<qint64> trips_{0};
    std::thread thread_;
};

class RoundTripTest : public DbTest {
protected:
    // Waits until the relay has counted at least `n` round trips (its thread forwards them as
    // they come), then returns its count.
    static qint64 Compte(const Relais& r, qint64 n)
    {
        for (int i = 0; i < 100 && r.AllersRetours() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return r.AllersRetours();
    }
};

} // namespace

TEST_F(RoundTripTest, EachStatementIsOneRoundTripAndTheCounterSaysSo)
{
    Exec(QStringLiteral("CREATE TABLE rt (n INT PRIMARY KEY, v VARCHAR(20))"));
    Relais relais(Server.host, Server.port.toInt());
    ASSERT_GT(relais.Port(), 0);
    TSQLConnection c(nullptr, QStringLiteral("RelaisTest"));
    c.SetParams(Server.host, YearDb, Server.user, QString::number(relais.Port()), Server.password);

    qint64 compteur = RoundTrips();
    c.Open();
    EXPECT_EQ(Compte(relais, RoundTripsOfOpening), RoundTripsOfOpening);
    EXPECT_EQ(RoundTrips() - compteur, RoundTripsOfOpening);

    // Writes and reads with bound values, the same statement again, a statement the server
    // refuses, plain statements, a transaction.
    qint64 attendus = RoundTripsOfOpening;
    compteur = RoundTrips();
    for (int i = 0; i < 5; ++i) {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("INSERT INTO rt (n, v) VALUES (:n, :v)");
        q.Bind(QStringLiteral("n"), i).Bind(QStringLiteral("v"), QStringLiteral("é%1").arg(i));
        EXPECT_EQ(q.ExecSQL(), 1);
    }
    attendus += 5;
    {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("SELECT n, v FROM rt WHERE n >= :min ORDER BY n");
        q.Bind(QStringLiteral("min"), 3);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 2);
        EXPECT_EQ(q.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("é3"));
        TSQLQuery u(nullptr, &c);
        u.SQL << QStringLiteral("UPDATE rt SET v = :v WHERE n < :n");
        u.Bind(QStringLiteral("v"), QStringLiteral("x")).Bind(QStringLiteral("n"), 2);
        EXPECT_EQ(u.ExecSQL(), 2);
        TSQLQuery faux(nullptr, &c);
        faux.SQL << QStringLiteral("INSERT INTO rt (n, v) VALUES (:n, :v)");
        faux.Bind(QStringLiteral("n"), 1).Bind(QStringLiteral("v"), QStringLiteral("doublon"));
        EXPECT_THROW(faux.ExecSQL(), EDatabaseError);
        TSQLQuery inconnu(nullptr, &c);
        inconnu.SQL << QStringLiteral("SELECT nulle_part FROM rt WHERE n = :n");
        inconnu.Bind(QStringLiteral("n"), 1);
        EXPECT_THROW(inconnu.Open(), EDatabaseError);
    }
    attendus += 4;
    c.Execute(QStringLiteral("DELETE FROM rt WHERE n = 4"));
    c.StartTransaction();
    {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("UPDATE rt SET v = :v");
        q.Bind(QStringLiteral("v"), QStringLiteral("y"));
        EXPECT_EQ(q.ExecSQL(), 4);
    }
    c.Commit();
    attendus += 1 + 2 + 1 + 1;
    EXPECT_EQ(Compte(relais, attendus), attendus);
    EXPECT_EQ(RoundTrips() - compteur, attendus - RoundTripsOfOpening);
    EXPECT_EQ(Count(QStringLiteral("rt"), QStringLiteral("v = 'y'")), 4);  // the link still serves after the refusals
}

// The values a bound statement reads have the type and the bits the driver's prepared query gives
// them, column type by column type, NULLs and computed columns included.
TEST_F(RoundTripTest, BoundStatementsReadWhatThePreparedQueryOfTheDriverReads)
{
    Exec(QStringLiteral(
        "CREATE TABLE types (n INT PRIMARY KEY, ti TINYINT, tu TINYINT UNSIGNED, si SMALLINT, su SMALLINT UNSIGNED, mi MEDIUMINT, "
        "i INT, iu INT UNSIGNED, bi BIGINT, bu BIGINT UNSIGNED, y YEAR, d DOUBLE, dc DECIMAL(10,3), dt DATE, dtt DATETIME, "
        "ts TIMESTAMP NULL, tm TIME, c CHAR(3), vc VARCHAR(40), tx TEXT, bl BLOB, vb VARBINARY(8), e ENUM('0','1'))"));
    Exec(QStringLiteral(
        "INSERT INTO types VALUES (1, -5, 200, -300, 60000, -70000, -2000000000, 4000000000, -9000000000000, 18000000000000000000, "
        "2024, 12.345678901234567, 1234567.125, '2024-02-29', '2024-03-01 12:34:56', '2024-03-01 01:02:03', '-12:30:00', 'ab', "
        "'Élève '' \\\\ x', REPEAT('été ', 3000), X'00FF10', X'0102', '1'), "
        "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL), "
        "(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1901, 1e-300, -0.001, '1000-01-01', '9999-12-31 23:59:59', NULL, '00:00:00', '', '', '', "
        "'', '', '0')"));
    const QString select = QStringLiteral(
        "SELECT T.*, d / 7 AS quotient, d * 3 + 1e200 AS grand, SUM(i) OVER () AS somme, AVG(dc) OVER () AS moyenne, "
        "COUNT(*) OVER () AS nombre, CONCAT(c, vc) AS texte, IF(n = 1, 0.1e0 + 0.2e0, NULL) AS vingt, CAST(n AS CHAR) AS car, "
        "n > 1 AS vrai FROM types T WHERE n > ? AND ? <> 'x' AND ? > 0 AND ? < 0 ORDER BY n");
    const QVariantList valeurs{0, QStringLiteral("lié"), 2.5, qlonglong(-7)};

    // The driver's prepared query, as the data layer used to send a statement with values.
    QSqlQuery q(Direct->Handle());
    q.setForwardOnly(true);
    ASSERT_TRUE(q.prepare(select));
    for (const QVariant& v : valeurs) q.addBindValue(v);
    ASSERT_TRUE(q.exec());
    QList<QVector<QVariant>> attendus;
    const QSqlRecord rec = q.record();
    while (q.next()) {
        QVector<QVariant> ligne(rec.count());
        for (int i = 0; i < rec.count(); ++i) ligne[i] = q.value(i);
        attendus << ligne;
    }
    ASSERT_EQ(attendus.size(), 3);

    // The data layer's query, named values in place of the marks.
    TSQLQuery r(nullptr, Direct);
    QString texte = select;
    for (int i = 0; i < valeurs.size(); ++i) {
        texte.replace(texte.indexOf(QLatin1Char('?')), 1, QStringLiteral(":v%1").arg(i));
        r.Bind(QStringLiteral("v%1").arg(i), valeurs[i]);
    }
    r.SQL << texte;
    r.Open();
    ASSERT_EQ(r.RecordCount(), 3);
    ASSERT_EQ(r.FieldNames().size(), rec.count());
    for (int l = 0; l < 3; ++l) {
        for (int i = 0; i < rec.count(); ++i) {
            SCOPED_TRACE(QStringLiteral("ligne %1, %2").arg(l).arg(rec.fieldName(i)).toStdString());
            EXPECT_EQ(r.FieldNames()[i], rec.fieldName(i));
            const QVariant& a = attendus[l][i];
            const QVariant& b = r.Rows()[l][i];
            EXPECT_EQ(b.metaType(), a.metaType()) << a.typeName() << " / " << b.typeName();
            EXPECT_EQ(b.isNull(), a.isNull());
            if (a.typeId() == QMetaType::Double) {
                const double x = a.toDouble(), y = b.toDouble();
                EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << x << " / " << y;
            } else {
                EXPECT_EQ(b, a) << a.toString().left(40).toStdString() << " / " << b.toString().left(40).toStdString();
                if (a.typeId() == QMetaType::QDateTime) EXPECT_EQ(b.toDateTime().timeSpec(), a.toDateTime().timeSpec());
            }
        }
    }
    EXPECT_EQ(r.Rows()[0][r.FieldNames().indexOf(QStringLiteral("tx"))].toString().size(), 12000);  // a long text whole
}
