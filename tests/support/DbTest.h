#pragma once
// Test fixtures.
//
//  - QtTest: a test without a database (dialogs in test mode, checked at the end).
//  - DbTest: a test on fresh databases of its own (those of its TestSlot): a central database
//    holding one active school year, and that year's database created from sql/ (tables and seed
//    rows, no configuration row and no user). The data module is created and connected, the login state (Session()) holds the
//    year, the server settings and the login "admin". Every message dialog is recorded; one that
//    needed a scripted answer and had none fails the test.

#include "Database.h"
#include "Dialogs.h"
#include "Installer.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <QVariant>

// Texts, points and rectangles in the failures of the tests, readable.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << '(' << r.x() << ", " << r.y() << ") " << r.width() << 'x' << r.height();
}

class QtTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    // Each test has a temporary folder of its own (TMPDIR), so work folders left by one test are
    // never seen by another.
    std::unique_ptr<QTemporaryDir> tmp_;
    QByteArray tmpAvant_;
};

// What keeps the tests' databases apart: each test claims, on the test server, a slot no other
// test holds while it runs (of this run, or of any other run or machine using that server), the
// lowest one free, and gives it back at its end. Slot k owns the school years that start from
// 2100 + 6k to 2105 + 6k (the test's first year is 2102 + 6k, its other years offsets -2 to 3 from
// it) and the central database talven_t<k>: any number of tests, one after the other, fits in
// four-digit years. A slot is a named lock of the server (GET_LOCK), held by a connection of the
// claim's own and so given back even when the test process dies; a node of a cluster keeps its
// named locks to itself.
class TestSlot {
public:
    static constexpr int FirstYearOfSlot0 = 2102;
    // The slots whose years keep four digits (the last one's years end at 9999 at the latest).
    static constexpr int Count = (9999 - 4 - FirstYearOfSlot0) / 6 + 1;
    // The first year of a slot (a test's FirstYear), its central database.
    static int FirstYear(int slot);
    static QString CentralDb(int slot);

    // Claims the lowest free slot on the server, under the lock names prefix + number (for a test
    // of the claims themselves, a prefix of its own); raises when every slot is held.
    explicit TestSlot(const Installer::ServerSettings& server, const QString& prefix = QStringLiteral("duruzi_test_slot_"));
    ~TestSlot();
    TestSlot(const TestSlot&) = delete;
    TestSlot& operator=(const TestSlot&) = delete;
    int Number() const { return number_; }

private:
    std::unique_ptr<TSQLConnection> connection_;
    QString lock_;
    int number_ = -1;
};

class DbTest : public QtTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on a connection of the test's own (outside the data module and its
    // transaction), in the year database unless the statement names another.
    void Exec(const QString& sql);
    QVariant Scalar(const QString& sql);
    QList<QVariantList> Rows(const QString& sql);
    int Count(const QString& table, const QString& where = QString());

    // Another school year of this test (offset -2 to 3 from the first year), created in the central
    // database and on the server.
    QString AddYear(int offset = 1, bool active = false);

    QString Year;        // such as "2108/2109"
    QString YearDb;      // such as "bd_2108_2109"
    QString CentralDb;   // such as "talven_t7"
    int FirstYear = 0;   // 2108

private:
    void DropOwnYears();
    std::unique_ptr<TestSlot> slot_;

protected:
    Installer::ServerSettings Server;
    TSQLConnection* Direct = nullptr;  // the test's own connection (another workstation: AutrePoste)
};

// Sets the server's GLOBAL sql_mode for the time of one test and restores it after (new sessions
// start in it; every connection of the program then sets its own mode).
class GlobalSqlMode {
public:
    GlobalSqlMode(TSQLConnection& connection, const QString& mode);
    ~GlobalSqlMode();

private:
    TSQLConnection& connection_;
    QString saved_;
};

// The source tree of this clone (test data, scripts).
QString SourceDir();
// The installer program of this build; the user manual the build made, and its Markdown source.
QString InstallerProgram();
QString ManualPdf();
QString ManualMarkdown();

// Gives the login every right code, in a school year that may be written: for a test of a form
// opened through the menu registry, not of the rights that open it.
void DonnerTousLesDroits();

// The settings of the throwaway test server.
Installer::ServerSettings TestServerSettings();
