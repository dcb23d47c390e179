// A statement with bound values goes to the server in one round trip, and reads back the values a
// prepared query of the driver reads; the data layer's counter tells the round trips a relay
// between the program and the server sees.

#include "Database.h"
#include "DbTest.h"
#include "RoundTrips.h"
#include "StatementValues.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <cstring>
#include <functional>
#include <chrono>
#include <thread>

namespace {

// A relay on a free loopback port to the test server, counting round trips: one for each link it
// carries (the connection and the server's greeting), and one each time the server answers what
// the program sent. What the program sends without waiting for an answer (closing a statement)
// goes with its next request and is not counted apart. The relay follows the packets the program
// sends (a four-byte head: the length, then a sequence number): an answer the server gives while
// the program is still sending a packet (a statement prepared and executed together, the server
// answering the preparing before the long execution has all come through a busy machine) is not
// the program waiting, and is counted with the answer to the whole packet.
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
    // Returns once the relay has handled all that was sent before the call: a whole turn of its
    // loop begun after the call found nothing to read on any link (what one end writes on a
    // loopback link can be read at once by the other). False if that did not come in two minutes.
    bool AttendreCalme() const
    {
        const qint64 debut = calmes_.load();
        for (int i = 0; i < 24000 && calmes_.load() < debut + 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return calmes_.load() >= debut + 2;
    }

private:
    void Boucle()
    {
        struct Liaison {
            int client, serveur;
            bool clientAParle;
            QByteArray tete;  // the head of the program's packet, while it is incomplete
            qint64 reste = 0;  // what remains to come of the packet's body
            bool suite = false;  // the packet was a full one: the next continues it
            QByteArray debut;  // the first bytes of a command's body, while they come
            bool commande = false;  // the packet coming is the start of a command
            char derniere = 0;  // the last command the program sent
            bool preparationRepondue = false;  // the server answered a preparing, not yet counted
            std::atomic<qint64>* trips = nullptr;
            bool AuMilieu() const { return !tete.isEmpty() || reste > 0 || suite; }
            // A command's start is known: after a preparing the server answered, an execution
            // of "the statement just prepared" (id 0xFFFFFFFF) was sent without waiting for that
            // answer; any other command was sent once it came.
            void Commande(const QByteArray& d)
            {
                if (d.isEmpty()) return;
                const bool direct = (d[0] == 0x17 || d[0] == char(0xFA)) && d.size() >= 5 && d.mid(1, 4) == QByteArray(4, char(0xFF));
                if (preparationRepondue && !direct) ++*trips;
                preparationRepondue = false;
                derniere = d[0];
            }
            void Suivre(const char* p, qint64 n)
            {
                while (n > 0) {
                    if (reste > 0) {
                        const qint64 pris = std::min(reste, n);
                        if (commande && debut.size() < 5) {
                            debut.append(p, int(std::min<qint64>(pris, 5 - debut.size())));
                            if (debut.size() == 5) Commande(debut);
                        }
                        reste -= pris;
                        p += pris;
                        n -= pris;
                        if (reste == 0 && commande && debut.size() < 5) Commande(debut);
                        if (reste == 0) commande = false;
                        continue;
                    }
                    tete.append(*p++);
                    --n;
                    if (tete.size() == 4) {
                        const auto o = [this](int i) { return qint64(quint8(tete[i])); };
                        reste = o(0) | (o(1) << 8) | (o(2) << 16);
                        commande = !suite && tete[3] == 0 && reste > 0;
                        suite = reste == 0xFFFFFF;
                        debut.clear();
                        tete.clear();
                    }
                }
            }
        };
        std::vector<Liaison> liaisons;
        while (!stop_) {
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (const Liaison& l : liaisons) {
                fds.push_back({l.client, POLLIN, 0});
                fds.push_back({l.serveur, POLLIN, 0});
            }
            const int pret = poll(fds.data(), nfds_t(fds.size()), 20);
            if (pret == 0) ++calmes_;
            if (pret <= 0) continue;
            // Only the links polled above have their events in fds; one accepted now waits for the
            // next turn.
            const size_t suivies = liaisons.size();
            if (fds[0].revents & POLLIN) {
                const int c = accept(listen_, nullptr, nullptr);
                const int s = socket(AF_INET, SOCK_STREAM, 0);
                if (c >= 0 && s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&server_), sizeof server_) == 0) {
                    liaisons.push_back({c, s, false, {}});
                    liaisons.back().trips = &trips_;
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
                        l.Suivre(envoi.constData(), envoi.size());
                        if (Ecrire(l.serveur, envoi.constData(), envoi.size())) l.clientAParle = true;
                        else ferme = true;
                    }
                }
                if (!ferme && (rs & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = read(l.serveur, buf, sizeof buf);
                    if (n <= 0) {
                        ferme = true;
                    } else {
                        if (l.clientAParle && !l.AuMilieu()) {
                            // The answer to a preparing is counted once the program shows it
                            // waited for it.
                            if (l.derniere == 0x16) l.preparationRepondue = true;
                            else ++trips_;  // counted before the program can go on
                            l.clientAParle = false;
                        }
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
    std::atomic<qint64> calmes_{0};  // turns of the loop that found nothing to read
    std::thread thread_;
};

class RoundTripTest : public DbTest {
protected:
    // The relay's count once it has handled all that the program sent and received (the round
    // trips it counts come as the program sends, a closing of a statement among them, whenever
    // the relay's thread gets to them on a busy machine).
    static qint64 Compte(const Relais& r)
    {
        EXPECT_TRUE(r.AttendreCalme()) << "the relay did not get to what was sent";
        return r.AllersRetours();
    }

    // What the server counted so far of one kind of command on the session of the connection's
    // link (Com_stmt_prepare, Com_stmt_execute, Com_stmt_close).
    static qint64 Commandes(TSQLConnection& c, const char* nom)
    {
        QSqlQuery q = c.Run(QStringLiteral("SHOW SESSION STATUS LIKE '%1'").arg(QLatin1String(nom)));
        return q.next() ? q.value(1).toLongLong() : -1;
    }

    // The connection's session on the server.
    static qint64 Session(TSQLConnection& c)
    {
        QSqlQuery q = c.Run(QStringLiteral("SELECT CONNECTION_ID()"));
        return q.next() ? q.value(0).toLongLong() : -1;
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
    EXPECT_EQ(Compte(relais), RoundTripsOfOpening);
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
    // The DELETE, the session's default and START TRANSACTION (the link's first), the UPDATE (its
    // first run inside a transaction: its preparation, then its execution), COMMIT.
    attendus += 1 + 2 + 2 + 1;
    EXPECT_EQ(Compte(relais), attendus);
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

// Rows of values for a statement of one row of marks go in one round trip, however many, and write
// what the same values bound one by one in a statement of as many rows write: every kind of value,
// NULLs, texts of every character, a column of mixed kinds; the rows affected are all of them.
TEST_F(RoundTripTest, RowsOfValuesGoInOneRoundTripAndWriteWhatTheValuesOneByOneWrite)
{
    const QString colonnes = QStringLiteral(
        "(n INT PRIMARY KEY, i BIGINT, u BIGINT UNSIGNED, d DOUBLE, dc DECIMAL(12,3), dt DATE, dtt DATETIME, tm TIME, vc VARCHAR(60), "
        "tx TEXT, bl BLOB, m VARCHAR(40), f TINYINT)");
    Exec(QStringLiteral("CREATE TABLE lignes ") + colonnes);
    Exec(QStringLiteral("CREATE TABLE une_a_une ") + colonnes);
    const QString marques = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariantList valeurs{
        1, qlonglong(-9000000000000), qulonglong(18000000000000000000ULL), 12.345678901234567, 1234.5, QDate(2024, 2, 29),
        QDateTime(QDate(2024, 3, 1), QTime(12, 34, 56)), QTime(1, 2, 3), QStringLiteral("Élève 'O''Neil' \\ \"x\" 😀"),
        QString(3000, QChar(0xe9)), QByteArray("\0\xff,'", 4), 5, true,
        //
        2, QVariant(), QVariant(), std::numeric_limits<double>::quiet_NaN(), QVariant(), QVariant(), QVariant(), QVariant(), QString(),
        QStringLiteral(""), QByteArray(), QStringLiteral("texte"), false,
        //
        3, 0, qulonglong(0), -1e-300, -0.001, QDate(1, 1, 1), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), QVariant(),
        QStringLiteral("(?, ?), ?"), QStringLiteral("a\nb\tc"), QByteArray(300, '\x80'), 2.5, QVariant()};
    Relais relais(Server.host, Server.port.toInt());
    ASSERT_GT(relais.Port(), 0);
    TSQLConnection c(nullptr, QStringLiteral("RelaisLignes"));
    c.SetParams(Server.host, YearDb, Server.user, QString::number(relais.Port()), Server.password);
    c.Open();
    EXPECT_EQ(Compte(relais), RoundTripsOfOpening);

    const qint64 compteur = RoundTrips();
    EXPECT_EQ(ExecuteWithRows(c, QStringLiteral("INSERT INTO lignes VALUES ") + marques, 13, valeurs), 3);
    EXPECT_EQ(RoundTrips() - compteur, 1);
    EXPECT_EQ(Compte(relais), RoundTripsOfOpening + 1);
    // The same values one by one: rows whose texts differ are not sent as rows.
    EXPECT_EQ(ExecuteWithValues(c, QStringLiteral("INSERT INTO une_a_une VALUES ") + marques + QStringLiteral(",") + marques
                                       + QStringLiteral(" ,  ") + marques,
                                valeurs),
              3);
    const QString lire = QStringLiteral("SELECT n, i, u, d, dc, dt, dtt, tm, vc, tx, HEX(bl), m, f FROM %1 ORDER BY n");
    const QList<QVariantList> attendu = Rows(lire.arg(QStringLiteral("une_a_une")));
    ASSERT_EQ(attendu.size(), 3);
    EXPECT_EQ(Rows(lire.arg(QStringLiteral("lignes"))), attendu);
    EXPECT_EQ(attendu[0][8].toString(), valeurs[8].toString());
    EXPECT_EQ(attendu[0][9].toString().size(), 3000);
    EXPECT_EQ(attendu[0][10].toString(), QStringLiteral("00FF2C27"));
    EXPECT_EQ((QStringList{attendu[0][11].toString(), attendu[1][11].toString(), attendu[2][11].toString()}),
              (QStringList{"5", "texte", "2.5"}));
    EXPECT_TRUE(attendu[1][3].isNull());  // NaN as NULL
    EXPECT_EQ(attendu[1][8].toString(), QString());  // a null text as an empty one
    EXPECT_FALSE(attendu[1][8].isNull());

    // An INSERT of identical rows given to ExecuteWithValues goes as rows: one round trip, and
    // more values than one statement may carry (65,535) in as few exchanges as their size asks.
    QVariantList beaucoup;
    for (int i = 0; i < 20000; ++i) beaucoup << i << QStringLiteral("v%1").arg(i) << (i % 3 ? QVariant(i * 0.5) : QVariant()) << QDate(2020, 1, 1).addDays(i);
    Exec(QStringLiteral("CREATE TABLE grand (n INT PRIMARY KEY, v VARCHAR(20), x DOUBLE, d DATE)"));
    QString grand = QStringLiteral("INSERT INTO grand (n, v, x, d) VALUES (?, ?, ?, ?)");
    for (int i = 1; i < 20000; ++i) grand += QStringLiteral(", (?, ?, ?, ?)");
    const qint64 avant = RoundTrips();
    EXPECT_EQ(ExecuteWithValues(c, grand, beaucoup), 20000);
    EXPECT_EQ(RoundTrips() - avant, 2);
    EXPECT_EQ(Compte(relais), RoundTripsOfOpening + 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(n), '|', SUM(x), '|', COUNT(x), '|', MAX(d), '|', MAX(v)) FROM grand")).toString(),
              QStringLiteral("20000|199990000|66663333.5|13333|2074-10-03|v9999"));
}

// Rows run as their statement would one by one: an upsert's rows affected counted as the server
// counts them, an update's rows together, and a refused row stops the statement with the server's
// error, the link still good, the transaction rolled back whole.
TEST_F(RoundTripTest, RowsCountAsTheServerCountsThemAndARefusedRowStopsThem)
{
    TSQLConnection& c = *Direct;
    for (const char* t : {"rangs", "texte"}) {
        Exec(QStringLiteral("CREATE TABLE %1 (n INT PRIMARY KEY, v VARCHAR(20))").arg(QLatin1String(t)));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'un'), (2, 'deux')").arg(QLatin1String(t)));
    }
    const QVariantList valeurs{1, QStringLiteral("uno"), 2, QStringLiteral("deux"), 3, QStringLiteral("tres")};
    const QString upsert = QStringLiteral("INSERT INTO %1 (n, v) VALUES %2 ON DUPLICATE KEY UPDATE v = VALUES(v)");
    // Changed (2), unchanged (0), inserted (1).
    EXPECT_EQ(ExecuteWithValues(c, upsert.arg(QStringLiteral("rangs"), QStringLiteral("(?, ?), (?, ?), (?, ?)")), valeurs), 3);
    EXPECT_EQ(ExecuteWithValues(c, upsert.arg(QStringLiteral("texte"), QStringLiteral("(?, ?), (?,?), (?, ?)")), valeurs), 3);
    const QString lire = QStringLiteral("SELECT n, v FROM %1 ORDER BY n");
    EXPECT_EQ(Rows(lire.arg(QStringLiteral("rangs"))), Rows(lire.arg(QStringLiteral("texte"))));
    EXPECT_EQ(Rows(lire.arg(QStringLiteral("rangs"))).size(), 3);

    EXPECT_EQ(ExecuteWithRows(c, QStringLiteral("UPDATE rangs SET v = ? WHERE n >= ?"), 2, {QStringLiteral("a"), 2, QStringLiteral("b"), 3}), 3);
    EXPECT_EQ(Rows(lire.arg(QStringLiteral("rangs"))),
              (QList<QVariantList>{{1, QStringLiteral("uno")}, {2, QStringLiteral("a")}, {3, QStringLiteral("b")}}));
    EXPECT_THROW(ExecuteWithRows(c, QStringLiteral("INSERT INTO rangs VALUES (?, ?)"), 2, {4, QStringLiteral("x"), 5}), EDatabaseError);

    c.StartTransaction();
    try {
        ExecuteWithRows(c, QStringLiteral("INSERT INTO rangs (n, v) VALUES (?, ?)"), 2,
                        {10, QStringLiteral("dix"), 2, QStringLiteral("doublon"), 11, QStringLiteral("onze")});
        ADD_FAILURE() << "doublon accepté";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Code, 1062) << e.Message.toStdString();
    }
    c.Rollback();
    EXPECT_EQ(Count(QStringLiteral("rangs")), 3);
    EXPECT_EQ(ExecuteWithRows(c, QStringLiteral("INSERT INTO rangs (n, v) VALUES (?, ?)"), 2, {10, QStringLiteral("dix")}), 1);
    EXPECT_EQ(Count(QStringLiteral("rangs")), 4);
}

// The rows the servers send back to the queries and datasets are counted, bound or not; a write
// sends none back.
TEST_F(RoundTripTest, TheRowsReadAreCountedAndAWriteReadsNone)
{
    TSQLConnection& c = *Direct;
    Exec(QStringLiteral("CREATE TABLE lues (n INT PRIMARY KEY, v VARCHAR(20))"));
    Exec(QStringLiteral("INSERT INTO lues VALUES (1, 'un'), (2, 'deux'), (3, 'trois')"));
    const auto lignes = [](const std::function<void()>& travail) {
        const qint64 avant = RowsReceived();
        travail();
        return RowsReceived() - avant;
    };
    EXPECT_EQ(lignes([&] {
                  TSQLQuery q(nullptr, &c);
                  q.SQL << QStringLiteral("SELECT n, v FROM lues");
                  q.Open();
              }),
              3);
    EXPECT_EQ(lignes([&] {
                  TSQLQuery q(nullptr, &c);
                  q.SQL << QStringLiteral("SELECT n FROM lues WHERE n >= :min");
                  q.Bind(QStringLiteral("min"), 2);
                  q.Open();
              }),
              2);
    EXPECT_EQ(lignes([&] {
                  TSQLQuery q(nullptr, &c);
                  q.SQL << QStringLiteral("UPDATE lues SET v = :v WHERE n < :n");
                  q.Bind(QStringLiteral("v"), QStringLiteral("x")).Bind(QStringLiteral("n"), 3);
                  EXPECT_EQ(q.ExecSQL(), 2);
                  TSQLQuery i(nullptr, &c);
                  i.SQL << QStringLiteral("INSERT INTO lues VALUES (4, 'quatre')");
                  i.ExecSQL();
              }),
              0);
}

// A statement with values that a link runs again is prepared on the server once, at its first run,
// and every later run is one exchange with the server: the server counts one preparation per
// statement and one execution per run, the relay one round trip per run, the first run outside a
// transaction included (sent with its preparation); inside one, the first run's preparation goes
// alone here, its answer read before the execution goes (ExecuteDirect). A transaction after one
// on a link that only read meanwhile starts in one exchange; a write outside a transaction after
// one first makes the session read-write again.
TEST_F(RoundTripTest, AStatementRunAgainIsPreparedOnceOnItsLinkAndEachRunIsOneExchange)
{
    Exec(QStringLiteral("CREATE TABLE rt (n INT PRIMARY KEY, v VARCHAR(20))"));
    Relais relais(Server.host, Server.port.toInt());
    ASSERT_GT(relais.Port(), 0);
    TSQLConnection c(nullptr, QStringLiteral("RelaisPreparees"));
    c.SetParams(Server.host, YearDb, Server.user, QString::number(relais.Port()), Server.password);
    c.Open();
    const qint64 preparees = Commandes(c, "Com_stmt_prepare"), executees = Commandes(c, "Com_stmt_execute");
    qint64 attendus = RoundTripsOfOpening + 2;
    EXPECT_EQ(Compte(relais), attendus);
    const qint64 compteur = RoundTrips();

    for (int i = 0; i < 5; ++i) {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("INSERT INTO rt (n, v) VALUES (:n, :v)");
        q.Bind(QStringLiteral("n"), i).Bind(QStringLiteral("v"), QStringLiteral("é%1").arg(i));
        EXPECT_EQ(q.ExecSQL(), 1);
    }
    attendus += 5;
    c.StartTransaction();
    for (int i = 0; i < 5; ++i) {
        TSQLQuery l(nullptr, &c);
        l.SQL << QStringLiteral("SELECT n, v FROM rt WHERE n >= :min ORDER BY n");
        l.Bind(QStringLiteral("min"), i);
        l.Open();
        ASSERT_EQ(l.RecordCount(), 5 - i);
        EXPECT_EQ(l.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("é%1").arg(i));
        TSQLQuery u(nullptr, &c);
        u.SQL << QStringLiteral("UPDATE rt SET v = :v WHERE n = :n");
        u.Bind(QStringLiteral("v"), QStringLiteral("t%1").arg(i)).Bind(QStringLiteral("n"), i);
        EXPECT_EQ(u.ExecSQL(), 1);
    }
    c.Commit();
    // The session's default and START TRANSACTION (the link's first), ten statements, the SELECT's
    // and the UPDATE's preparation at their first run (inside a transaction, alone before the
    // execution), COMMIT.
    attendus += 2 + 10 + 2 + 1;
    {
        TSQLQuery l(nullptr, &c);
        l.SQL << QStringLiteral("SELECT v FROM rt WHERE n = :n");
        l.Bind(QStringLiteral("n"), 4);
        l.Open();
        EXPECT_EQ(l.Fields(0).AsString(), QStringLiteral("t4"));
    }
    c.StartTransaction();
    {
        TSQLQuery u(nullptr, &c);
        u.SQL << QStringLiteral("UPDATE rt SET v = :v WHERE n = :n");
        u.Bind(QStringLiteral("v"), QStringLiteral("deux")).Bind(QStringLiteral("n"), 2);
        EXPECT_EQ(u.ExecSQL(), 1);
    }
    c.Commit();
    // The read, START TRANSACTION alone, the UPDATE, COMMIT.
    attendus += 1 + 1 + 1 + 1;
    EXPECT_EQ(Compte(relais), attendus);
    EXPECT_EQ(RoundTrips() - compteur, attendus - RoundTripsOfOpening - 2);
    // The INSERT, the two SELECTs and the UPDATE, each prepared once; 17 runs.
    EXPECT_EQ(Commandes(c, "Com_stmt_prepare") - preparees, 4);
    EXPECT_EQ(Commandes(c, "Com_stmt_execute") - executees, 17);
    attendus += 2;
    // A plain write outside a transaction: the session made read-write again, then the write.
    c.Execute(QStringLiteral("DELETE FROM rt WHERE n = 0"));
    TSQLQuery i(nullptr, &c);
    i.SQL << QStringLiteral("INSERT INTO rt (n, v) VALUES (:n, :v)");
    i.Bind(QStringLiteral("n"), 9).Bind(QStringLiteral("v"), QStringLiteral("neuf"));
    EXPECT_EQ(i.ExecSQL(), 1);
    attendus += 2 + 1;
    EXPECT_EQ(Compte(relais), attendus);
    EXPECT_EQ(Rows(QStringLiteral("SELECT n, v FROM rt ORDER BY n")),
              (QList<QVariantList>{{1, QStringLiteral("t1")}, {2, QStringLiteral("deux")}, {3, QStringLiteral("t3")},
                                   {4, QStringLiteral("t4")}, {9, QStringLiteral("neuf")}}));
}

// A statement the link prepared, run again with values of other kinds, takes each as what it is:
// an integer, a text, no value, a real, a date, bytes; one row, then rows, then one row again; and
// a read whose column has the kind of its value gives that kind each time.
TEST_F(RoundTripTest, AStatementRunAgainWithValuesOfOtherKindsTakesEachAsWhatItIs)
{
    TSQLConnection c(nullptr, QStringLiteral("Genres"));
    c.SetParams(Server.host, YearDb, Server.user, Server.port, Server.password);
    Exec(QStringLiteral("CREATE TABLE genres (n INT PRIMARY KEY, v VARCHAR(40) NULL, b VARBINARY(8) NULL)"));
    const QString inserer = QStringLiteral("INSERT INTO genres (n, v, b) VALUES (?, ?, ?)");
    const QList<QVariantList> seules{{1, 42, QByteArray("\x01", 1)},
                                     {2, QStringLiteral("Élève « 5 »"), QVariant()},
                                     {3, QVariant(), QByteArray("ab")},
                                     {4, 2.5, QStringLiteral("texte")},
                                     {5, QDate(2024, 2, 29), 7}};
    for (const QVariantList& l : seules) EXPECT_EQ(ExecuteWithValues(c, inserer, l), 1);
    EXPECT_EQ(ExecuteWithRows(c, inserer, 3, {6, QStringLiteral("six"), QVariant(), 7, 7.25, QByteArray("\xff", 1)}), 2);
    EXPECT_EQ(ExecuteWithValues(c, inserer, {8, qulonglong(18000000000000000000ULL), QByteArray()}), 1);
    QStringList lu;
    for (const QVariantList& r : Rows(QStringLiteral("SELECT n, IFNULL(v, '-'), IFNULL(HEX(b), '-') FROM genres ORDER BY n")))
        lu << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString();
    EXPECT_EQ(lu, (QStringList{"1|42|01", QStringLiteral("2|Élève « 5 »|-"), "3|-|6162", "4|2.5|7465787465", "5|2024-02-29|37",
                               "6|six|-", "7|7.25|FF", "8|18000000000000000000|"}));

    const struct {
        QVariant valeur;
        int type;
        const char* texte;
    } lectures[] = {{qlonglong(7), QMetaType::LongLong, "7"},
                    {QStringLiteral("sept"), QMetaType::QString, "sept"},
                    {2.5, QMetaType::Double, "2.5"},
                    {QDate(2024, 3, 1), QMetaType::QString, "2024-03-01"},
                    {QVariant(), -1, ""}};
    for (const auto& l : lectures) {
        SCOPED_TRACE(l.texte);
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("SELECT :v AS v, :v IS NULL AS nul");
        q.Bind(QStringLiteral("v"), l.valeur);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1);
        const QVariant v = q.Rows()[0][0];
        EXPECT_EQ(q.Rows()[0][1].toInt(), l.type < 0 ? 1 : 0);
        if (l.type < 0) {
            EXPECT_TRUE(v.isNull());
            continue;
        }
        EXPECT_EQ(v.typeId(), l.type) << v.typeName();
        EXPECT_EQ(v.toString(), QString::fromUtf8(l.texte));
    }
}

// The statements a link prepared go with it. The server closes the link (the session killed): the
// next unit of work opens a new one, on which a read (sent again at once) and a write in a
// transaction run right, each statement prepared again on the new link; and so once more.
TEST_F(RoundTripTest, TheStatementsALinkPreparedGoWithItAndANewLinkPreparesThemAgain)
{
    Exec(QStringLiteral("CREATE TABLE lien (n INT PRIMARY KEY, v VARCHAR(20))"));
    Exec(QStringLiteral("INSERT INTO lien VALUES (1, 'un'), (2, 'deux')"));
    TSQLConnection c(nullptr, QStringLiteral("LienRouvert"));
    c.SetParams(Server.host, YearDb, Server.user, Server.port, Server.password);
    c.Open();
    const auto lire = [&c] {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("SELECT v FROM lien WHERE n = :n");
        q.Bind(QStringLiteral("n"), 2);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    };
    const auto ecrire = [&c](const QString& v) {
        c.StartTransaction();
        try {
            TSQLQuery u(nullptr, &c);
            u.SQL << QStringLiteral("UPDATE lien SET v = :v WHERE n = :n");
            u.Bind(QStringLiteral("v"), v).Bind(QStringLiteral("n"), 2);
            EXPECT_EQ(u.ExecSQL(), 1);
            c.Commit();
        } catch (...) {
            c.Rollback();
            throw;
        }
    };
    // What a link's opening prepares itself (the driver's check of the server).
    const qint64 aLOuverture = Commandes(c, "Com_stmt_prepare");
    EXPECT_EQ(lire(), QStringLiteral("deux"));
    ecrire(QStringLiteral("2"));
    for (const char* v : {"zwei", "dos"}) {
        SCOPED_TRACE(v);
        const qint64 avant = Session(c);
        Direct->Execute(QStringLiteral("KILL CONNECTION %1").arg(avant));
        // The server has closed the session.
        for (int i = 0; i < 1200 && Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(avant)).toInt() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(lire(), QStringLiteral("2"));
        const qint64 apres = Session(c);
        EXPECT_NE(apres, avant);
        EXPECT_NO_THROW(ecrire(QString::fromLatin1(v)));
        EXPECT_EQ(lire(), QString::fromLatin1(v));
        // The SELECT and the UPDATE, prepared on the new link.
        EXPECT_EQ(Commandes(c, "Com_stmt_prepare") - aLOuverture, 2);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT v FROM lien WHERE n = 2")).toString(), QString::fromLatin1(v));
        ecrire(QStringLiteral("2"));
    }
}

// A link keeps at most so many statements prepared: past them, the one run least recently is
// closed (the server told), and a statement closed so is prepared again when it comes back.
TEST_F(RoundTripTest, ALinkKeepsSoManyStatementsPreparedAndClosesTheOneRunLeastRecently)
{
    TSQLConnection c(nullptr, QStringLiteral("Nombreuses"));
    c.SetParams(Server.host, YearDb, Server.user, Server.port, Server.password);
    Exec(QStringLiteral("CREATE TABLE nombreux (n INT PRIMARY KEY)"));
    const int n = TSQLConnection::PrepareesAuPlus;
    const qint64 preparees = Commandes(c, "Com_stmt_prepare"), fermees = Commandes(c, "Com_stmt_close");
    const auto lire = [&c](int i) {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("SELECT %1 + :v AS s").arg(i);
        q.Bind(QStringLiteral("v"), 1);
        q.Open();
        return q.Fields(0).AsInteger();
    };
    for (int i = 0; i < n + 10; ++i) EXPECT_EQ(lire(i), i + 1);
    EXPECT_EQ(Commandes(c, "Com_stmt_prepare") - preparees, n + 10);
    EXPECT_EQ(Commandes(c, "Com_stmt_close") - fermees, 10);
    // The last ones still prepared; the first ones prepared again.
    for (int i = n + 9; i >= 10; --i) EXPECT_EQ(lire(i), i + 1);
    EXPECT_EQ(Commandes(c, "Com_stmt_prepare") - preparees, n + 10);
    EXPECT_EQ(lire(0), 1);
    EXPECT_EQ(Commandes(c, "Com_stmt_prepare") - preparees, n + 11);
}

// A statement of nested SELECTs (a derived table whose column a subquery names), which the server,
// once it prepared it, fails to run a second time ("Unknown column 'S.classe'"), runs right every
// time on one link, with its values of each run.
TEST_F(RoundTripTest, AStatementOfNestedSelectsRunsRightEveryTimeOnOneLink)
{
    TSQLConnection c(nullptr, QStringLiteral("Imbriquees"));
    c.SetParams(Server.host, YearDb, Server.user, Server.port, Server.password);
    c.Open();
    Exec(QStringLiteral("CREATE TABLE e (mat VARCHAR(10) PRIMARY KEY, classe VARCHAR(10))"));
    Exec(QStringLiteral("CREATE TABLE k (code VARCHAR(10) PRIMARY KEY, minimum INT)"));
    Exec(QStringLiteral("CREATE TABLE m (mat VARCHAR(10) PRIMARY KEY, n INT, minimum INT)"));
    Exec(QStringLiteral("INSERT INTO e VALUES ('a', 'k1'), ('b', 'k1'), ('c', 'k2')"));
    Exec(QStringLiteral("INSERT INTO k VALUES ('k1', 3), ('k2', 5)"));
    const QString calcul = QStringLiteral(
        "INSERT INTO m (mat, n, minimum) SELECT Y.mat, Y.n, Y.minimum FROM (SELECT X.mat, X.n + ? AS n, X.minimum FROM "
        "(SELECT S.*, COALESCE((SELECT minimum FROM k WHERE code = S.classe LIMIT 1), 0) AS minimum FROM "
        "(SELECT E.mat, E.classe, COUNT(*) AS n FROM e E WHERE E.classe IN (?) GROUP BY E.mat, E.classe) S) X) Y "
        "ON DUPLICATE KEY UPDATE n = VALUES(n), minimum = VALUES(minimum)");
    for (int fois = 0; fois < 3; ++fois) {
        SCOPED_TRACE(fois);
        for (const char* classe : {"k1", "k2"}) EXPECT_NO_THROW(ExecuteWithValues(c, calcul, {10 * fois, QString::fromLatin1(classe)}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT mat, n, minimum FROM m ORDER BY mat")),
                  (QList<QVariantList>{{QStringLiteral("a"), 1 + 10 * fois, 3}, {QStringLiteral("b"), 1 + 10 * fois, 3},
                                       {QStringLiteral("c"), 1 + 10 * fois, 5}}));
    }
}

// A read the link prepared, run again once its table has another column: the server sends the
// columns of the table as it is now, and the read gives them.
TEST_F(RoundTripTest, AReadPreparedBeforeGivesTheColumnsItsTableHasNow)
{
    TSQLConnection c(nullptr, QStringLiteral("Colonnes"));
    c.SetParams(Server.host, YearDb, Server.user, Server.port, Server.password);
    c.Open();
    Exec(QStringLiteral("CREATE TABLE col (n INT PRIMARY KEY, v VARCHAR(20))"));
    Exec(QStringLiteral("INSERT INTO col VALUES (1, 'un'), (2, 'deux')"));
    const auto lire = [&c] {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("SELECT * FROM col WHERE n = :n");
        q.Bind(QStringLiteral("n"), 2);
        q.Open();
        return q.FieldNames().join(QLatin1Char(',')) + QLatin1Char('=') +
               (q.IsEmpty() ? QString() : q.Fields(q.FieldCount() - 1).AsString());
    };
    EXPECT_EQ(lire(), QStringLiteral("n,v=deux"));
    EXPECT_EQ(lire(), QStringLiteral("n,v=deux"));
    Exec(QStringLiteral("ALTER TABLE col ADD COLUMN w VARCHAR(20) NOT NULL DEFAULT 'deux bis'"));
    EXPECT_EQ(lire(), QStringLiteral("n,v,w=deux bis"));
    EXPECT_EQ(lire(), QStringLiteral("n,v,w=deux bis"));
    Exec(QStringLiteral("ALTER TABLE col DROP COLUMN v"));
    EXPECT_EQ(lire(), QStringLiteral("n,w=deux bis"));
}

// Inside a transaction a statement not yet prepared goes with its preparation in one exchange only
// when the statement the server last prepared on the link is closed: the execution sent with a
// preparation is "the statement last prepared", which a node of a cluster that aborted the
// transaction runs in place of the refused preparation. A statement of nested SELECTs (closed
// after each run) run again goes in one exchange; the first run of another right after a kept
// statement was prepared goes in two (its preparation alone first); a kept statement run again in
// one.
TEST_F(RoundTripTest, InsideATransactionAPreparationGoesWithItsExecutionOnlyWhenTheLastOneOfTheLinkIsClosed)
{
    Exec(QStringLiteral("CREATE TABLE imb (n INT PRIMARY KEY, v INT)"));
    Exec(QStringLiteral("INSERT INTO imb VALUES (1, 10), (2, 20)"));
    Relais relais(Server.host, Server.port.toInt());
    ASSERT_GT(relais.Port(), 0);
    TSQLConnection c(nullptr, QStringLiteral("RelaisDerniere"));
    c.SetParams(Server.host, YearDb, Server.user, QString::number(relais.Port()), Server.password);
    c.Open();
    const QString gardee = QStringLiteral("UPDATE imb SET v = v + ? WHERE n = 1");
    const auto lire = [&] {
        TSQLQuery q(nullptr, &c);
        q.SQL << QStringLiteral("SELECT COUNT(*) AS n FROM (SELECT n FROM imb WHERE v >= :v) X");
        q.Bind(QStringLiteral("v"), 15);
        q.Open();
        return q.Fields(0).AsInteger();
    };
    c.StartTransaction();
    const struct {
        const char* quoi;
        std::function<void()> faire;
        qint64 echanges;
    } pas[] = {
        {"nested, first on the link (the driver's own statements before it)", [&] { EXPECT_EQ(lire(), 1); }, 2},
        {"nested again: the last one prepared is closed", [&] { EXPECT_EQ(lire(), 1); }, 1},
        {"kept, first: the last one prepared is closed", [&] { EXPECT_EQ(ExecuteWithValues(c, gardee, {10}), 1); }, 1},
        {"nested after a kept one was prepared", [&] { EXPECT_EQ(lire(), 2); }, 2},
        {"nested again", [&] { EXPECT_EQ(lire(), 2); }, 1},
        {"kept again", [&] { EXPECT_EQ(ExecuteWithValues(c, gardee, {1}), 1); }, 1},
        {"nested again after the kept one ran", [&] { EXPECT_EQ(lire(), 2); }, 1},
    };
    for (const auto& p : pas) {
        SCOPED_TRACE(p.quoi);
        const qint64 avant = Compte(relais), compteur = RoundTrips();
        p.faire();
        EXPECT_EQ(Compte(relais) - avant, p.echanges);
        EXPECT_EQ(RoundTrips() - compteur, p.echanges);
    }
    c.Commit();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT v FROM imb WHERE n = 1")).toInt(), 21);
}
