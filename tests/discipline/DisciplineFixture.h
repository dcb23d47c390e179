#pragma once
// The small school year of the student routines, with the discipline forms registered with the
// menu and the helpers their tests share: the rows of a table as text, the journal rows written.

#include "../students/StudentFixture.h"

#include "DisciplineMenu.h"
#include "MenuRegistry.h"

class DisciplineTest : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        MenuRegistry::Clear();
        RegisterDisciplineForms();
        DonnerTousLesDroits();  // the menu items that open the forms; a test of rights sets its own
    }
    void TearDown() override
    {
        MenuRegistry::Clear();
        StudentTest::TearDown();
    }

    // The journal rows as "operation|domaine|libelle", in order of writing.
    QStringList JournalRows()
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT operation, domaine, libelle, utilisateur FROM journal ORDER BY numero")))
            out << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString();
        return out;
    }

    // Statements of a kind ("update", "delete", "insert") run by the data module's connection so far.
    int Statements(const char* kind)
    {
        return ModuleScalar(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_%1'").arg(QLatin1String(kind)), 1).toInt();
    }
};
