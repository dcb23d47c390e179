/*
 * Gives a test a small set of known rows and the means to write more, read them back as text and
 * drive the forms that work on them. SetUp prepares the base and the menu registry before it
 * inserts the rows; TearDown undoes this and ends with the base. The writing helpers go straight
 * to the tables, past the checks of the editors, so a test can also build states the forms would
 * refuse. The reading helpers return plain strings or lists, compared whole with the expected
 * ones.
 */
#pragma once
// Seed rows of the exam, candidacy and candidate-list tests: a section "FR" (id 1) with the levels
// 3E (order 4; its exam is the BEPC) and TLE (order 7); classes 3A, 3B of 3E and TA of TLE; the
// exams BEPC (num 1) with the series ALL (1), and BAC (2) with the series A4 (2) and C (3).

#include "DbTest.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "StructureMenu.h"
#include "TQDataModuleU.h"

#include <QDir>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

class ExamsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Emptied before registering, so that the registry holds the structure forms alone,
        // whatever was registered earlier.
        MenuRegistry::Clear();
        RegisterStructureForms();
        DonnerTousLesDroits();  // the menu items that open the forms; a test of rights sets its own
        // Rows come after those they name: examens and series before examens_series, section
        // before niveau, niveau before classe. TLE has no exam, so no level holds the BAC: only
        // its candidates can block its deletion.
        Exec(QStringLiteral(
            "INSERT INTO section(id, code, libelle, id_langue) VALUES (1, 'FR', 'Francophone', 1);"
            "INSERT INTO examens(num, nom) VALUES (1, 'BEPC'), (2, 'BAC');"
            "INSERT INTO series(num, nom) VALUES (1, 'ALL'), (2, 'A4'), (3, 'C');"
            "INSERT INTO examens_series(num_examen, num_serie) VALUES (1, 1), (2, 2), (2, 3);"
            "INSERT INTO niveau(code, nom, ordre, id_section, examen) VALUES ('3E', 'Troisième', 4, 1, 1), "
            "('TLE', 'Terminale', 7, 1, NULL);"
            "INSERT INTO classe(code, lib, niv, id_langue) VALUES ('3A', '3e A', '3E', 1), ('3B', '3e B', '3E', 1), "
            "('TA', 'Tle A', 'TLE', 1)"));
    }
    void TearDown() override
    {
        // Only RefuseJournal creates this trigger, hence IF EXISTS. Left in place it would make
        // later inserts into journal fail.
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_journal"));
        MenuRegistry::Clear();
        DbTest::TearDown();
    }

    // Filled by position: {"E1", "TA", "ABENA", "Marie"} leaves sexe at M, enRegle at 1 and exclu
    // at 0. A new field belongs at the end, or the existing calls shift.
    struct Eleve {
        QString mat, classe, nom, pnom;
        QString sexe = QStringLiteral("M");
        QString enRegle = QStringLiteral("1");
        QString exclu = QStringLiteral("0");
    };
    void AddStudent(const Eleve& e)
    {
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES ('%1', '%2', '%3')").arg(e.mat, e.nom, e.pnom));
        // The mat serves twice: E1 also gives the national number NE1.
        Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, sexe, en_regle, exclu, dnais, lnais, mat_nationnal) "
                            "VALUES ('%1', '%2', '%3', '%4', '%5', '2008-05-14', 'Douala', 'N%1')")
                 .arg(e.mat, e.classe, e.sexe, e.enRegle, e.exclu));
    }
    void AddCandidacy(const QString& mat, int examen, int serie, const QString& eps = QStringLiteral("A"),
                      const QString& ef1 = QString(), const QString& ef2 = QString())
    {
        // Optional papers left out are stored as empty strings, not NULL: ("E1", 2, 2) writes
        // ('E1', 2, 2, 'A', '', '').
        Exec(QStringLiteral("INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps, epreuve_facultative1, "
                            "epreuve_facultative2) VALUES ('%1', %2, %3, '%4', '%5', '%6')")
                 .arg(mat)
                 .arg(examen)
                 .arg(serie)
                 .arg(eps, ef1, ef2));
    }
    // The candidacy of a student: "exam/series eps ef1 ef2", empty when he has none.
    QString Candidacy(const QString& mat)
    {
        const auto rows = Rows(QStringLiteral("SELECT num_examen, num_serie, eps, epreuve_facultative1, epreuve_facultative2 "
                                              "FROM eleve_examen WHERE mat_eleve = '%1'")
                                   .arg(mat));
        if (rows.isEmpty()) return {};
        const QVariantList& r = rows.first();
        // The separators stay when a paper is empty: BAC, series A4, eps A gives "2/2 A" followed
        // by two spaces.
        return QStringLiteral("%1/%2 %3 %4 %5").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString());
    }
    QStringList JournalTexts()
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT libelle FROM journal ORDER BY numero"))) out << r.value(0).toString();
        return out;
    }
    // The series of an exam, by name.
    QStringList SeriesOf(int examen)
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT S.nom FROM examens_series ES INNER JOIN series S ON S.num = "
                                                         "ES.num_serie WHERE ES.num_examen = %1 ORDER BY S.nom")
                                              .arg(examen)))
            out << r.value(0).toString();
        return out;
    }
    static QStringList Column(const QTableWidget* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
        return out;
    }
    static void Choose(QTableWidget* grid, const QString& text)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == text) {
                grid->setCurrentCell(r, 0);
                return;
            }
        // Does not stop the test: the steps after it run on the row that was current before.
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    // The messages shown by a step of a test.
    template <class F> static QStringList Shown(F&& step)
    {
        // The list of texts grows during a test, so its length marks where the step begins: with 3
        // texts before and 2 shown, the result is those at 3 and 4.
        const qsizetype before = DialogTest::Texts().size();
        step();
        return DialogTest::Texts().mid(before);
    }
    static QString PdfText(const QString& path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // Waits without a time limit. If pdftotext cannot start, the text returned is empty.
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void RefuseJournal()
    {
        Exec(QStringLiteral("CREATE TRIGGER refus_journal BEFORE INSERT ON journal FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'journal refusé'"));
    }

    QTemporaryDir Dir;
};
