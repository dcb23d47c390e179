#pragma once
// A small school year for the student routines: two sections, three levels, four classes, students
// (one excluded, one whose matricule holds a quote and a backslash), a staff member, and the fees
// of the levels 6E and 5E; rows of a student in every table that holds them, and their counts.

#include "DbTest.h"
#include "TQDataModuleU.h"

#include <QStringList>

#include <span>

// A matricule holding a quote and a backslash: E'4\ .
inline const QString kOdd = QStringLiteral("E'4\\");

class StudentTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'ESG', 'Général', 1), (2, 'ANG', 'Anglophone', 2);
INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1), ('5E', 'Cinquième', 2, 1), ('F1', 'Form 1', 1, 2);
INSERT INTO classe (code, lib, niv, id_langue, effectif) VALUES
  ('6A', 'Sixième A', '6E', 1, 9), ('6B', 'Sixième B', '6E', 1, 9), ('5A', 'Cinquième A', '5E', 1, 0),
  ('F1A', 'Form 1 A', 'F1', 2, 0);
INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES
  ('E1', 'Abena', 'Luc', 'CM', '699', 'Yaoundé', 'élève'), ('E2', 'Bella', 'Ines', 'CM', NULL, NULL, 'élève'),
  ('E3', 'Cheng', 'Li', 'CN', NULL, NULL, 'élève'), ('E''4\', 'O''Neil', 'Ann', 'IE', NULL, 'Rue \ 1', 'élève'),
  ('E5', 'Ze', 'Paul', 'CM', NULL, NULL, 'élève'), ('P1', 'Mbarga', 'Jean', 'CM', NULL, NULL, 'personnel');
INSERT INTO eleve (mat, mat_nationnal, pere, mere, tuteur, dnais, lnais, sexe, idclasse, enregistre_par, redoublant,
                   en_regle, montant_verse, exclu) VALUES
  ('E1', 'N-001', 'Pierre', 'Marie', 'Oncle', '2095-03-04', 'Douala', 'M', '6A', 'admin', '0', '1', 1500.5, '0'),
  ('E2', 'N-002', NULL, NULL, NULL, NULL, NULL, 'F', '6A', 'admin', '1', '0', 0, '0'),
  ('E3', NULL, NULL, NULL, NULL, NULL, NULL, 'M', '6A', 'admin', '0', '1', 0, '1'),
  ('E''4\', 'N''4\', NULL, NULL, NULL, NULL, NULL, 'F', '6A', 'admin', '0', '1', 0, '0'),
  ('E5', NULL, NULL, NULL, NULL, NULL, NULL, 'M', '6B', 'admin', '0', '1', 0, '0');
INSERT INTO frais (id, libelle, montant, priorite) VALUES
  (1, 'Inscription', 10000, 1), (2, 'Scolarité', 50000, 2), (3, 'APE', 5000, 3), (4, 'Tenue', 12500.5, 4);
INSERT INTO frais_niveau (id, id_frais, code_niveau, etat, optionnel) VALUES
  (1, 1, '6E', 'V', '0'), (2, 2, '6E', 'V', '0'), (3, 3, '6E', 'V', '1'), (4, 1, '5E', 'V', '0'), (5, 4, '5E', 'N', '0');
INSERT INTO tranche (id, id_frais, montant, date_limite_payement) VALUES
  (1, 1, 10000, '2107-09-30'), (2, 2, 25000, '2107-10-31'), (3, 2, 25000, '2108-01-31'), (4, 3, 5000, NULL),
  (5, 4, 12500.5, '2107-11-15');
)SQL"));
    }

    // The rows of a table of the year database, as text, in a stable order.
    QStringList Dump(const QString& table, const QString& columns, const QString& where = QString())
    {
        QStringList out;
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1")
                                .arg(columns, table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        for (const QVariantList& row : Rows(sql)) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The first value of a statement run on the data module's connection (inside its transaction).
    QVariant ModuleScalar(const QString& sql, int column = 0)
    {
        TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
        q.SQL << sql;
        q.Open();
        q.First();
        return q.IsEmpty() ? QVariant() : q.Fields(column).Value();
    }

    // INSERT statements run by the data module's connection so far.
    int Inserts() { return ModuleScalar(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_insert'"), 1).toInt(); }

    // One row of the student in every table that holds a student's rows.
    void GiveRows(const QString& mat)
    {
        const QString m = QuotedStr(mat);
        const QString r = QuotedStr(QStringLiteral("R-") + mat);
        Exec(QStringLiteral("INSERT INTO sanction (eleve, typ, `sequence`) VALUES (%1, 'Blâme', '1');"
                            "INSERT INTO absenceelv (eleve, `sequence`, heures) VALUES (%1, '1', 2);"
                            "INSERT INTO moyenne_an (eleve, moyenne) VALUES (%1, 11);"
                            "INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES (%1, '1', 11);"
                            "INSERT INTO moyenne_seq (eleve, `sequence`, moyenne) VALUES (%1, '2', 11);"
                            "INSERT INTO moyenne_evaluation (matricule_eleve, evaluation, `sequence`, moyenne) VALUES (%1, 'D1', '1', 12);"
                            "INSERT INTO notes_sequentielles (eleve, matiere, `sequence`, note) VALUES (%1, 'FR', '2', 11);"
                            "INSERT INTO note (eleve, note, id_proportion) VALUES (%1, 11, 9);"
                            "INSERT INTO modifications_notes (id_note, ancienne_note, nouvelle_note) VALUES (LAST_INSERT_ID(), 10, 11);"
                            "INSERT INTO decision (mat, decision) VALUES (%1, 'Admis');"
                            "INSERT INTO derogation (eleve, type, session) VALUES (%1, 'Age', '7');"
                            "INSERT INTO eleve_examen (mat_eleve) VALUES (%1);"
                            "INSERT INTO photos (matricule) VALUES (%1);"
                            "INSERT INTO recu (numero, mat_eleve, etat) VALUES (%2, %1, 'V');"
                            "INSERT INTO recu_frais (numero_recu, id_frais_niveau) VALUES (%2, 1);"
                            "INSERT INTO tranche_eleve (id_tranche, mat_eleve, montant, etat) VALUES (1, %1, 10000, 'V');"
                            "INSERT INTO versement (montant, id_tranche_eleve, numero_recu) VALUES (100, LAST_INSERT_ID(), %2);"
                            "INSERT INTO reduction_frais (montant, mat_eleve) VALUES (10, %1);"
                            "INSERT INTO sms (mat_eleve) VALUES (%1)")
                 .arg(m, r));
    }

    // The number of rows of the student in each table of Tables, in table order.
    QList<int> RowsOf(const QString& mat)
    {
        QList<int> out;
        for (const auto& t : Tables)
            out << Count(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]).replace(QStringLiteral(":m"), QuotedStr(mat)));
        return out;
    }
    // n rows in each table of Tables.
    QList<int> All(int n) const { return QList<int>(int(Tables.size()), n); }

    // The tables RowsOf counts, each with the condition that finds a student's rows (:m is his
    // matricule); set by the test.
    std::span<const char* const[2]> Tables;
};

// The message of the exception a call raises, empty when it raises none.
template <class F> QString Raised(F&& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message;
    }
    return QString();
}
