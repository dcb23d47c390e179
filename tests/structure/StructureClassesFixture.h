#pragma once
// Seed rows of the level, class and class-subject tests: two sections (French "A-FR" id 1 with the
// levels 6E order 1 and 5E order 2; English "B-EN" id 2 with none), two staff members of two
// departments and four subjects. The languages French (id 1) and English (id 2) come with the
// year database.

#include "DbTest.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "StructureMenu.h"
#include "TQDataModuleU.h"

#include <QComboBox>
#include <QTableWidget>

class StructureClassesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        MenuRegistry::Clear();
        RegisterStructureForms();
        Session().Droits = {QStringLiteral("GESTION_NIVEAUX"), QStringLiteral("GESTION_CLASSES")};
        Exec(QStringLiteral(
            "INSERT INTO section(id, code, libelle, id_langue) VALUES (1, 'A-FR', 'Francophone', 1), (2, 'B-EN', 'Anglophone', 2);"
            "INSERT INTO niveau(code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1), ('5E', 'Cinquième', 2, 1);"
            "INSERT INTO departement(num, nom) VALUES (1, 'Sciences'), (2, 'Lettres');"
            "INSERT INTO personne(mat, nom, pnom, typ) VALUES ('26A01', 'Ngono', 'Paul', 'personnel'), "
            "('26A02', 'Fotso', 'Marie', 'personnel');"
            "INSERT INTO personnel(mat, civilite, dept) VALUES ('26A01', 'M.', 1), ('26A02', 'Mme', 2);"
            "INSERT INTO matiere(code, lib) VALUES ('MATH', 'Mathématiques'), ('FRAN', 'Français'), ('ANG', 'Anglais'), "
            "('HIST', 'Histoire')"));
    }
    void TearDown() override
    {
        for (const char* t : {"refus_niveau", "refus_generation", "refus_notes_seq", "refus_classe_matiere"})
            Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t)));
        MenuRegistry::Clear();
        DbTest::TearDown();
    }

    void AddClass(const QString& code, const QString& niveau = QStringLiteral("6E"))
    {
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, id_langue) VALUES ('%1', 'Classe %1', '%2', 1)").arg(code, niveau));
    }
    void AddStudent(const QString& mat, const QString& classe)
    {
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES ('%1', 'Nom%1', 'Prenom%1')").arg(mat));
        Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, en_regle) VALUES ('%1', '%2', '1')").arg(mat, classe));
    }
    // A subject of a class as the class-subject editor leaves it: its row and six set-ups with one
    // assignment each.
    void AddClassSubject(const QString& classe, const QString& matiere, const QString& enseignant, double coefficient)
    {
        Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere, enseignant, coefficient, groupe, id_langue) "
                            "VALUES ('%1', '%2', '%3', %4, 1, 1)")
                 .arg(classe, matiere, enseignant)
                 .arg(coefficient));
        for (int s = 1; s <= 6; ++s) {
            Exec(QStringLiteral("INSERT INTO config_nb_devoir_seq(classe, matiere, `sequence`, nb_devoirs) VALUES ('%1', '%2', '%3', 1)")
                     .arg(classe, matiere)
                     .arg(s));
            Exec(QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) SELECT 'Evaluation séquentielle', 100, id "
                                "FROM config_nb_devoir_seq WHERE classe = '%1' AND matiere = '%2' AND `sequence` = '%3'")
                     .arg(classe, matiere)
                     .arg(s));
        }
    }
    // The assignment of a subject of a class for a sequence.
    int Assignment(const QString& classe, const QString& matiere, int sequence)
    {
        return Scalar(QStringLiteral("SELECT P.id FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                                     "WHERE C.classe = '%1' AND C.matiere = '%2' AND C.`sequence` = '%3'")
                          .arg(classe, matiere)
                          .arg(sequence))
            .toInt();
    }
    QStringList JournalTexts()
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT libelle FROM journal ORDER BY numero"))) out << r.value(0).toString();
        return out;
    }
    static QStringList Column(const QTableWidget* grid, int column = 0)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, column)->text();
        return out;
    }
    static QStringList Items(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
    // The messages shown by a step of a test.
    template <class F> static QStringList Shown(F&& step)
    {
        const qsizetype before = DialogTest::Texts().size();
        step();
        return DialogTest::Texts().mid(before);
    }
};
