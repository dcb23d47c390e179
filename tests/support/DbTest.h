#pragma once
// Test fixtures.
//
//  - QtTest: a test without a database (dialogs in test mode, checked at the end).
//  - DbTest: a test on fresh databases of its own: a central database holding one active school
//    year, and that year's database created from sql/ (tables and seed rows, no configuration row
//    and no user). The data module is created and connected, the login state (Session()) holds the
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

protected:
    Installer::ServerSettings Server;
    TSQLConnection* Direct = nullptr;  // the test's own connection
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

// Gives the login every right code, in a school year that may be written: for a test of a form
// opened through the menu registry, not of the rights that open it.
void DonnerTousLesDroits();

// The settings of the throwaway test server.
Installer::ServerSettings TestServerSettings();
// A number no other test of this run has taken (a counter shared by the test processes).
int NextTestNumber();
