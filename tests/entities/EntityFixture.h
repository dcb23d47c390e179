/*
 * Gives each entity test the same known rows, a combo box to load and helpers to read the outcome.
 * The base set-up runs first, then one SQL script fills the tables; a test then calls the loaders
 * on the shared Combo and compares its texts, in order or as a set. Refusals are checked through
 * Raised, which turns an exception into its message. TearDown frees the objects attached to the
 * items before the base cleans up. The expected counts in the tests come straight from the script,
 * so a row added there can change them.
 */
#pragma once
// A small school year: two sections (French, English), levels with and without exams, classes,
// subjects, staff, users, and appreciation and grade-letter scales in both languages. Some codes
// and names hold a quote or a backslash.

#include "DbTest.h"
#include "ObjectLists.h"

#include <functional>

#include <QComboBox>
#include <QSet>
#include <QStringList>

// Some rows point at nothing: class 6B has series 99 and room 77, X has level ZZ, Y has language
// 9, staff member P3 has grade 99 and level F'3 has exam 99. Tests use them to see whether a
// loader drops the row or leaves the linked object unset, so "repairing" them would void those
// checks.
class EntityTest : public DbTest {
protected:
    void SetUp() override
    {
        // Must come before the script, which inserts into existing tables and adds no languages:
        // ids 1 and 2 have to be there already, and the class tests read them as FR and EN.
        DbTest::SetUp();
        // The raw string passes quotes and backslashes on unchanged. The script needs a server
        // mode where a backslash is an ordinary character: otherwise 'F\4' would lose it, and the
        // one in 'o''k\' would swallow the closing quote. A quote is therefore doubled, never
        // escaped. The appreciations are deleted first so that only the four rows given here
        // remain.
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO examens (num, nom) VALUES (1, 'BEPC'), (2, 'GCE O Level'), (3, 'Probatoire');
INSERT INTO series (num, nom) VALUES (1, 'C'), (2, 'A4'), (3, 'D');
INSERT INTO examens_series (num_examen, num_serie) VALUES (3, 1), (3, 2), (2, 3);
INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'ESG', 'Enseignement général', 1), (2, 'ANG', 'Anglophone', 2);
INSERT INTO niveau (code, nom, ordre, id_section, examen, ex_req_pro) VALUES
  ('6E', 'Sixième', 1, 1, NULL, '0'), ('5E', 'Cinquième', 2, 1, 0, '1'), ('3E', 'Troisième', 3, 1, 1, ''),
  ('F1', 'Form 1', 1, 2, NULL, '0'), ('F2', 'Form 2', 2, 2, 3, '1'), ('F''3', 'Form 3', 3, 2, 99, '0'),
  ('F\4', 'Form 4', 4, 2, 2, '0');
INSERT INTO salle (id, nom, description, capacite) VALUES (1, 'Salle B', 'Etage', 40), (2, 'Salle A', 'Rez', 30);
INSERT INTO classe (code, lib, niv, id_langue, serie, id_salle, min_coefficient, prof_titulaire, effectif) VALUES
  ('6A', 'Sixième A', '6E', 1, NULL, 1, 8.5, 'P1', 30),
  ('6B', 'Sixième B', '6E', 1, 99, 77, NULL, 'P2', 25),
  ('5''A', 'Cinquième A', '5E', 1, 1, NULL, NULL, NULL, 0),
  ('F1A', 'Form 1 A', 'F1', 2, 2, 2, NULL, 'P1', 12),
  ('F\4', 'Form 4 bis', 'F\4', 2, NULL, NULL, NULL, NULL, 0),
  ('X', 'Sans niveau', 'ZZ', 1, NULL, NULL, NULL, NULL, 0),
  ('Y', 'Sans langue', '6E', 9, NULL, NULL, NULL, NULL, 0);
INSERT INTO grade (id, code, intitule, volume_horaire_hebdomadaire) VALUES
  (1, 'PLEG', 'Professeur des lycées', 18), (2, 'PCEG', 'Professeur des CEG', 20);
INSERT INTO fonction (id, code, nom, description) VALUES
  (1, 'ENS', 'Enseignant', 'Cours'), (2, 'C''E', 'Censeur', NULL), (3, 'ENS2', 'Enseignant', 'Vacataire');
INSERT INTO departement (num, nom) VALUES (1, 'Sciences'), (2, 'Lettres');
INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES
  ('P1', 'Mbarga', 'Jean', 'CM', '699', 'Yaoundé', 'personnel'),
  ('P2', 'N''Diaye', 'Awa', 'SN', '677', NULL, 'personnel'),
  ('P3', 'Zoa', 'Paul', 'CM', NULL, NULL, 'personnel'),
  ('E1', 'Abena', 'Luc', 'CM', NULL, NULL, 'élève'), ('E2', 'Bella', 'Ines', 'CM', NULL, NULL, 'élève'),
  ('E3', 'Cheng', 'Li', 'CN', NULL, NULL, 'élève');
INSERT INTO personnel (mat, civilite, stat, niv, spec, dept, cni, id_fonction, id_grade) VALUES
  ('P1', 'Monsieur', 'Titulaire', 'Licence', 'Maths', 1, '123', 1, 1),
  ('P2', 'Madame', 'Vacataire', 'Master', 'Lettres', NULL, '456', 2, 2),
  ('P3', 'Monsieur', 'Titulaire', 'Licence', 'SVT', 2, '789', 1, 99);
INSERT INTO eleve (mat, idclasse, exclu, en_regle) VALUES ('E1', '6A', '0', '1'), ('E2', '6A', '0', '0'), ('E3', '6A', '1', '1');
INSERT INTO matiere (code, lib) VALUES ('MATH', 'Mathématiques'), ('FR', 'Français'), ('ANG', 'Anglais'), ('M''X', 'Musique');
INSERT INTO classe_matiere (num, classe, matiere, enseignant) VALUES
  (1, '6A', 'MATH', 'P1'), (2, '6A', 'FR', 'P2'), (3, 'F1A', 'MATH', 'P1'), (4, '6B', 'MATH', 'P1'), (5, '6A', 'M''X', 'P1');
INSERT INTO classe_lecon (code_classe, id_salle) VALUES ('6A', 2), ('6A', 2), ('F1A', 2), ('6B', 1);
INSERT INTO subject_registration (id_classe_matiere, id_exam_session) VALUES (1, 7), (2, 7), (3, 7), (1, 8);
INSERT INTO config_nb_devoir_seq (id, classe, matiere, `sequence`) VALUES
  (1, '6A', 'MATH', '1'), (2, '6A', 'FR', '1'), (3, '6A', 'MATH', '2'), (4, '6A', 'M''X', '2');
INSERT INTO proportion_devoirs (id, intitule, proportion, idconfig) VALUES
  (1, 'Devoir 1', 50, 1), (2, 'Devoir 2', 50, 1), (3, 'Devoir 1', 50, 2), (4, 'Interro', 100, 3), (5, 'O''Brien \ 1', 100, 4);
INSERT INTO competences (id_classe_matiere, typesession, session, lib_competence) VALUES
  (1, '0', '2', 'Calculer'), (1, '1', '2', 'Raisonner'), (5, '0', '2''', 'Chanter');
DELETE FROM appreciations;
INSERT INTO appreciations (code, libelle, id_langue, inf, sup, inc_sup) VALUES
  ('INS', 'Insuffisant', 1, 0, 10, '0'), ('BIEN', 'Bien', 1, 10, 20, '1'),
  ('WEAK', 'Weak', 2, 0, 12, '0'), ('GOOD', 'Good', 2, 12, 20, '0');
INSERT INTO cotes (cote, id_langue, inf, sup, inc_sup) VALUES
  ('D', 1, 0, 10, '0'), ('A', 1, 10, 20, '1'), ('F', 2, 0, 12, '0'), ('A+', 2, 12, 20, '1');
INSERT INTO utilisateur (login, pass, etat, nom, is_enseignant) VALUES
  ('admin', SHA1('x'), '1', 'Administrateur', '0'), ('zed', NULL, '0', 'Albert', '0'),
  ('o''k\', NULL, '1', 'Bernard', '1');
)SQL"));
    }
    void TearDown() override
    {
        // Done while the items still exist, since the objects are reached through them and a combo
        // box does not delete what raw pointers in its items point to.
        FreeItemObjects(&Combo);
        DbTest::TearDown();
    }

    // The texts of the list's items, in order.
    static QStringList Texts(const QComboBox& c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }

    // For lists whose order is not fixed. A set also hides duplicates, so a test that must rule
    // them out checks count() as well.
    static QSet<QString> TextSet(const QComboBox& c)
    {
        // Kept in a variable because begin and end must come from the same list; two calls of
        // Texts would give iterators into two different ones.
        const QStringList texts = Texts(c);
        return QSet<QString>(texts.begin(), texts.end());
    }

    // Each test gets a new fixture object and so starts with an empty list; within a test,
    // successive loads replace its items, and pointers taken from an earlier load must not be used
    // after the next. Being a widget, it needs the QApplication to exist before the fixture is
    // built.
    QComboBox Combo;
};

// The message of the exception a call raises, empty when it raises none.
template <class F> QString Raised(F&& call)
{
    // Only Exception is caught; any other type passes through and fails the test instead of being
    // taken for a refusal.
    try {
        call();
    } catch (const Exception& e) {
        return e.Message;
    }
    // An exception with an empty message gives this same result, so an empty text proves success
    // only for calls whose exceptions carry a message.
    return QString();
}
