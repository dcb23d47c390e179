// The school-year database as sql/year builds it: its tables, their keys, engine and character
// set, the spellings the program's statements use, the defaults writers rely on and the seed rows.

#include "ClesUniques.h"
#include "DbTest.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "VerrouLignes.h"
#include "TQDataModuleU.h"

#include <QSet>
#include <QStringList>

namespace {

// Every permanent table of a school-year database.
const QStringList kYearTables = {
    // administration
    "journal", "parametres", "parametres_values", "configuration", "utilisateur", "droits",
    // school structure
    "langue", "section", "examens", "series", "examens_series", "niveau", "salle", "classe", "classe_lecon",
    "lecon", "matiere", "classe_matiere", "subject_registration", "departement", "grade", "fonction",
    // people
    "personne", "personnel", "eleve", "photos", "generation_matricule",
    // marks, averages and decisions
    "config_nb_devoir_seq", "proportion_devoirs", "note", "notes_sequentielles", "moyenne_seq", "moyenne_trim",
    "moyenne_an", "decision", "moyenne_evaluation", "modifications_notes", "competences", "appreciations", "cotes",
    // discipline and exams
    "absenceelv", "sanction", "derogation", "eleve_examen",
    // fees
    "frais", "frais_niveau", "tranche", "tranche_eleve", "versement", "recu", "recu_frais", "reduction_frais",
    "auth_frais",
    // other modules
    "sms",
    // guards between workstations
    "verrou_ligne", "garde_eleve", "garde_classe", "garde_niveau", "garde_examen"};

QSet<QString> FirstColumn(const QList<QVariantList>& rows)
{
    QSet<QString> out;
    for (const QVariantList& r : rows) out.insert(r.value(0).toString());
    return out;
}

std::string Sorted(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QLatin1Char(' ')).toStdString();
}

// Names missing from the database, then names it has beyond the list (both empty when equal).
void ExpectSameNames(const QSet<QString>& actual, const QSet<QString>& expected, const char* what)
{
    EXPECT_EQ(Sorted(QSet<QString>(expected).subtract(actual)), "") << what << ": missing";
    EXPECT_EQ(Sorted(QSet<QString>(actual).subtract(expected)), "") << what << ": not expected";
}

} // namespace

class YearSchema : public DbTest {
protected:
    // A statement on information_schema restricted to this test's year database.
    QList<QVariantList> AboutYearDb(const QString& sql)
    {
        return Rows(BindParameters(sql, {{QStringLiteral("db"), YearDb}}));
    }
};

TEST_F(YearSchema, EveryTableIsThereWithPrimaryKeyInnoDbAndUnicodeCollation)
{
    const QSet<QString> expected(kYearTables.begin(), kYearTables.end());
    ASSERT_EQ(expected.size(), kYearTables.size()) << "table listed twice";

    const auto tables = AboutYearDb(QStringLiteral(
        "SELECT table_name, engine, table_collation FROM information_schema.tables "
        "WHERE table_schema = :db AND table_type = 'BASE TABLE'"));
    ExpectSameNames(FirstColumn(tables), expected, "tables");
    for (const QVariantList& t : tables) {
        EXPECT_EQ(t.value(1).toString().toStdString(), "InnoDB") << t.value(0).toString().toStdString();
        EXPECT_EQ(t.value(2).toString().toStdString(), "utf8mb4_unicode_ci") << t.value(0).toString().toStdString();
    }

    const auto withKey = AboutYearDb(QStringLiteral(
        "SELECT table_name FROM information_schema.table_constraints "
        "WHERE table_schema = :db AND constraint_type = 'PRIMARY KEY'"));
    ExpectSameNames(FirstColumn(withKey), expected, "tables with a primary key");

    // Text columns follow the table's character set; column names are all lower case.
    const auto odd = AboutYearDb(QStringLiteral(
        "SELECT CONCAT(table_name, '.', column_name) FROM information_schema.columns "
        "WHERE table_schema = :db AND (BINARY column_name <> BINARY LOWER(column_name) "
        "OR (collation_name IS NOT NULL AND collation_name <> 'utf8mb4_unicode_ci'))"));
    EXPECT_EQ(Sorted(FirstColumn(odd)), "");
}

TEST_F(YearSchema, LangueHoldsFrenchAndEnglish)
{
    const auto rows = Rows(QStringLiteral("SELECT code, libelle FROM langue ORDER BY id"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toString().toStdString(), "FR");
    EXPECT_EQ(rows[0].value(1).toString().toStdString(), "Français");
    EXPECT_EQ(rows[1].value(0).toString().toStdString(), "EN");
    EXPECT_EQ(rows[1].value(1).toString().toStdString(), "English");
    // Stored as UTF-8 text, not as the bytes of another encoding.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CHAR_LENGTH(libelle) FROM langue WHERE code = 'FR'")).toInt(), 8);
}

// On a cluster node AUTO_INCREMENT is stepped by the number of nodes: the seeded languages keep the
// ids the rest of the program names (FR 1, EN 2) while later rows follow the server's step.
TEST_F(YearSchema, LanguageIdsHoldWhenTheServerStepsAutoIncrement)
{
    // A node of a cluster applies its own step and offset (from the size of the cluster and its place
    // in it) whatever a session asks for: the one the server applies is read back.
    Exec(QStringLiteral("SET SESSION auto_increment_increment = 3; SET SESSION auto_increment_offset = 2"));
    const int pas = Scalar(QStringLiteral("SELECT @@SESSION.auto_increment_increment")).toInt();
    const int decalage = Scalar(QStringLiteral("SELECT @@SESSION.auto_increment_offset")).toInt();
    const QString other = YearDatabaseName(AddYear(1));
    const auto rows = Rows(QStringLiteral("SELECT id, code FROM %1.langue ORDER BY id").arg(other));
    Exec(QStringLiteral("INSERT INTO %1.langue(code, libelle) VALUES('DE', 'Deutsch')").arg(other));
    const int next = Scalar(QStringLiteral("SELECT id FROM %1.langue WHERE code = 'DE'").arg(other)).toInt();
    Exec(QStringLiteral("SET SESSION auto_increment_increment = DEFAULT; SET SESSION auto_increment_offset = DEFAULT"));
    ASSERT_GT(pas, 1) << "the server applies no step: the test shows nothing";
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toInt(), 1);
    EXPECT_EQ(rows[0].value(1).toString(), QStringLiteral("FR"));
    EXPECT_EQ(rows[1].value(0).toInt(), 2);
    EXPECT_EQ(rows[1].value(1).toString(), QStringLiteral("EN"));
    EXPECT_EQ(next % pas, decalage % pas) << next;  // the step applied to the rows after the seed
}

// Statements of the program spell tables and columns in several letter cases, and some name the
// year database: each spelling must reach the one lower-case table.
TEST_F(YearSchema, MixedCaseSpellingsReachTheirTables)
{
    struct Case {
        QString write;   // statement that writes one row
        QString read;    // another spelling of the table, read back
        QString table;   // the table as created
        QString where;   // the row written
    };
    const QString db = QuoteIdentifier(YearDb);
    const QList<Case> cases = {
        {"INSERT INTO NOTES_SEQUENTIELLES(ELEVE, MATIERE, SEQUENCE, NOTE, DISPENSE, VALIDE) "
         "VALUES('20K001', 'MATH', '1', 12.5, '0', '1')",
         "Notes_Sequentielles", "notes_sequentielles", "eleve = '20K001' AND sequence = '1' AND note = 12.5"},
        {"INSERT INTO Classe_Matiere(classe, matiere, enseignant, coefficient, groupe, id_langue) "
         "VALUES('6E1', 'MATH', 'P0001', 4, 1, 1)",
         "CLASSE_MATIERE", "classe_matiere", "classe = '6E1' AND matiere = 'MATH'"},
        {"INSERT INTO Personne(MAT, NOM, PNOM, NAT, TYP) VALUES('20K001', 'MBALLA', 'Jean', 'Camerounaise', 'élève')",
         "PERSONNE", "personne", "mat = '20K001' AND typ = 'élève'"},
        {"INSERT INTO DROITS(UTILISATEUR, DROIT) VALUES('admin', 'USR_CREATION')",
         "Droits", "droits", "utilisateur = 'admin' AND droit = 'USR_CREATION'"},
        {"INSERT INTO Moyenne_Seq(eleve, Sequence, moyenne, classe) VALUES('20K001', '2', 11.25, '1')",
         "MOYENNE_SEQ", "moyenne_seq", "eleve = '20K001' AND sequence = '2'"},
        {"INSERT INTO " + db + ".Eleve(mat, idclasse, sexe) VALUES('20K001', '6E1', 'M')",
         db + ".ELEVE", "eleve", "mat = '20K001' AND idclasse = '6E1'"},
        {"INSERT INTO UTILISATEUR(login, pass, etat, nom, IS_ENSEIGNANT) VALUES('P0001', SHA1('P0001'), '1', 'NGONO Marie', '1')",
         "Utilisateur", "utilisateur", "login = 'P0001' AND is_enseignant = '1'"},
        {"INSERT INTO NIVEAU(code, nom, ordre, id_section, AGE_MAX, MOYENNE_MIN_ADMI) VALUES('6E', 'Sixième', 1, 1, 14, 10)",
         "Niveau", "niveau", "code = '6E' AND age_max = 14 AND moyenne_min_admi = 10"},
        {"INSERT INTO proportion_devoirs(intitule, proportion, idConfig) VALUES('Evaluation séquentielle', 100.0, 7)",
         "PROPORTION_DEVOIRS", "proportion_devoirs", "idconfig = 7"},
        {"INSERT INTO MODIFICATIONS_NOTES(ID_NOTE, ANCIENNE_NOTE, NOUVELLE_NOTE, LOGIN_INITIATEUR, DATE_OPERATION, "
         "POSTE_DE_TRAVAIL) VALUES(3, -1, 12, 'admin', NOW(), 'PC-127.0.0.1')",
         "Modifications_Notes", "modifications_notes", "id_note = 3 AND nouvelle_note = 12"},
        {"INSERT INTO TRANCHE_ELEVE(ID_TRANCHE, MAT_ELEVE, MONTANT, ETAT) VALUES(1, '20K001', 5000, 'V')",
         "Tranche_Eleve", "tranche_eleve", "mat_eleve = '20K001'"},
        {"INSERT INTO FRAIS_NIVEAU(ID_FRAIS, CODE_NIVEAU, ETAT, OPTIONNEL) VALUES(1, '6E', 'V', '0')",
         "Frais_Niveau", "frais_niveau", "code_niveau = '6E'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write.toStdString());
        Exec(c.write);
        EXPECT_EQ(Count(c.table, c.where), 1);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + c.read + " WHERE " + c.where).toInt(), 1);
    }
}

// Writers that leave a column out rely on its default: the first-run wizard creates its
// administrator without is_enseignant, a new level leaves its thresholds to the table (NULL = no
// limit), a new class is counted up from its stored head count, a student is attending unless
// marked otherwise, and an exam candidacy without optional papers holds "" and never NULL.
TEST_F(YearSchema, OmittedColumnsTakeTheDefaultsReadersRelyOn)
{
    struct Case {
        QString write;
        QString read;
        QVariant expected;
    };
    const QList<Case> cases = {
        {"INSERT INTO utilisateur(login, pass, etat, nom) VALUES('admin', SHA1('secret'), '1', 'Administrateur')",
         "SELECT is_enseignant FROM utilisateur WHERE login = 'admin'", "0"},
        {"INSERT INTO niveau(code, nom, ordre, id_section) VALUES('4E', 'Quatrième', 3, 1)",
         "SELECT CONCAT_WS('|', ex_req_pro, COALESCE(age_max, 'n'), COALESCE(moyenne_min, 'n'), "
         "COALESCE(moyenne_min_admi, 'n'), COALESCE(absence_max, 'n'), COALESCE(versement_min, 'n')) "
         "FROM niveau WHERE code = '4E'",
         "0|n|n|n|n|n"},
        {"INSERT INTO classe(code, lib, niv, id_langue) VALUES('4E2', 'Quatrième 2', '4E', 1);\n"
         "UPDATE classe SET effectif = effectif + 1 WHERE code = '4E2'",
         "SELECT effectif FROM classe WHERE code = '4E2'", 1},
        {"INSERT INTO eleve(mat, idclasse, sexe) VALUES('20K002', '4E2', 'F')",
         "SELECT CONCAT_WS('|', exclu, montant_verse, en_regle, redoublant) FROM eleve WHERE mat = '20K002'",
         "0|0|0|0"},
        {"INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps) VALUES('20K002', 1, 1, 'A')",
         "SELECT CONCAT('[', epreuve_facultative1, '][', epreuve_facultative2, ']') FROM eleve_examen", "[][]"},
        {"INSERT INTO parametres(nom, valeur_text, description, type_param) VALUES('REPORT_X', '1', 'x', 'B')",
         "SELECT display FROM parametres WHERE nom = 'REPORT_X'", "1"},
        {"INSERT INTO competences(id_classe_matiere, typesession, lib_competence) VALUES(5, '2', 'Lire')",
         "SELECT COALESCE(session, 'n') FROM competences WHERE id_classe_matiere = 5", "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write.toStdString());
        Exec(c.write);
        EXPECT_EQ(Scalar(c.read).toString().toStdString(), c.expected.toString().toStdString());
    }
}

// Rows the program allows only once per key are refused a second time (titles and codes compared
// without regard to case); the neighbour that differs in one part of the key goes in.
TEST_F(YearSchema, KeysRefuseTheSecondRowOnly)
{
    struct Case {
        QString first;
        QString again;      // refused
        QString neighbour;  // accepted
        QString table;
    };
    const QList<Case> cases = {
        {"INSERT INTO proportion_devoirs(intitule, proportion, idconfig) VALUES('Evaluation séquentielle', 100, 1)",
         "INSERT INTO proportion_devoirs(intitule, proportion, idconfig) VALUES('EVALUATION SÉQUENTIELLE', 50, 1)",
         "INSERT INTO proportion_devoirs(intitule, proportion, idconfig) VALUES('Evaluation séquentielle', 100, 2)",
         "proportion_devoirs"},
        {"INSERT INTO config_nb_devoir_seq(classe, matiere, sequence, nb_devoirs) VALUES('6E1', 'MATH', '1', 1)",
         "INSERT INTO config_nb_devoir_seq(classe, matiere, sequence, nb_devoirs) VALUES('6e1', 'math', '1', 2)",
         "INSERT INTO config_nb_devoir_seq(classe, matiere, sequence, nb_devoirs) VALUES('6E1', 'MATH', '7', 1)",
         "config_nb_devoir_seq"},
        {"INSERT INTO note(eleve, note, id_proportion, proportion) VALUES('20K001', 12, 1, 100)",
         "INSERT INTO note(eleve, note, id_proportion, proportion) VALUES('20K001', 15, 1, 100)",
         "INSERT INTO note(eleve, note, id_proportion, proportion) VALUES('20K001', 15, 2, 100)", "note"},
        {"INSERT INTO notes_sequentielles(eleve, matiere, sequence, note, dispense, valide) VALUES('20K001', 'MATH', '1', 12, '0', '1')",
         "INSERT INTO notes_sequentielles(eleve, matiere, sequence, note, dispense, valide) VALUES('20K001', 'MATH', '1', 14, '0', '1')",
         "INSERT INTO notes_sequentielles(eleve, matiere, sequence, note, dispense, valide) VALUES('20K001', 'MATH', '2', 14, '0', '1')",
         "notes_sequentielles"},
        {"INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES('20K001', '1', 12, '1')",
         "INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES('20K001', '1', -1, '0')",
         "INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES('20K001', '2', -1, '0')", "moyenne_trim"},
        {"INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, id_langue) VALUES('6E1', 'MATH', 4, 1, 1)",
         "INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, id_langue) VALUES('6E1', 'MATH', 2, 2, 1)",
         "INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, id_langue) VALUES('6E2', 'MATH', 4, 1, 1)",
         "classe_matiere"},
        {"INSERT INTO langue(code, libelle) VALUES('DE', 'Deutsch')",
         "INSERT INTO langue(code, libelle) VALUES('fr', 'français')",
         "INSERT INTO langue(code, libelle) VALUES('ES', 'Español')", "langue"},
        {"INSERT INTO absenceelv(heures, justifie, eleve, sequence) VALUES(4, 2, '20K001', '1')",
         "INSERT INTO absenceelv(heures, justifie, eleve, sequence) VALUES(6, 0, '20K001', '1')",
         "INSERT INTO absenceelv(heures, justifie, eleve, sequence) VALUES(6, 0, '20K001', '2')", "absenceelv"},
        {"INSERT INTO derogation(eleve, type, session, motif, date, valeur) VALUES('20K001', 'Travail', '7', 'm', NOW(), '0')",
         "INSERT INTO derogation(eleve, type, session, motif, date, valeur) VALUES('20K001', 'Travail', '7', 'n', NOW(), '0')",
         "INSERT INTO derogation(eleve, type, session, motif, date, valeur) VALUES('20K001', 'Âge', '7', 'n', NOW(), '0')",
         "derogation"},
        {"INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps) VALUES('20K001', 1, 1, 'A')",
         "INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps) VALUES('20K001', 2, 1, 'A')",
         "INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps) VALUES('20K002', 1, 1, 'A')", "eleve_examen"},
        {"INSERT INTO generation_matricule(prefixe, infixe, suffixe, level, code_entite) VALUES('*', '#', '*', '1', 'ESG')",
         "INSERT INTO generation_matricule(prefixe, infixe, suffixe, level, code_entite) VALUES('#', '#', '*', '1', 'ESG')",
         "INSERT INTO generation_matricule(prefixe, infixe, suffixe, level, code_entite) VALUES('*', '#', '*', '2', 'ESG')",
         "generation_matricule"},
        {"INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) VALUES(1, '0', '1', 'a')",
         "INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) VALUES(1, '0', '1', 'b')",
         "INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) VALUES(1, '1', '1', 'b')",
         "competences"},
        // Names and labels as the forms compare them: spaces and letter case aside.
        {"INSERT INTO section(code, libelle, id_langue) VALUES('ESG', 'Enseignement général', 1)",
         "INSERT INTO section(code, libelle, id_langue) VALUES('ESG2', 'ENSEIGNEMENT GÉNÉRAL ', 1)",
         "INSERT INTO section(code, libelle, id_langue) VALUES('EST', 'Enseignement technique', 1)", "section"},
        {"INSERT INTO matiere(code, lib) VALUES('MATH', 'Mathématiques')",
         "INSERT INTO matiere(code, lib) VALUES('MATHS', 'MATHÉ MATIQUES')",
         "INSERT INTO matiere(code, lib) VALUES('PHY', 'Physique')", "matiere"},
        {"INSERT INTO salle(nom, capacite) VALUES('Salle 1', 40)", "INSERT INTO salle(nom, capacite) VALUES('SALLE1', 60)",
         "INSERT INTO salle(nom, capacite) VALUES('Salle 2', 40)", "salle"},
        {"INSERT INTO departement(nom) VALUES('Sciences')", "INSERT INTO departement(nom) VALUES('sciences')",
         "INSERT INTO departement(nom) VALUES('Lettres')", "departement"},
        {"INSERT INTO examens(nom) VALUES('BEPC')", "INSERT INTO examens(nom) VALUES('B E P C')",
         "INSERT INTO examens(nom) VALUES('Probatoire')", "examens"},
        {"INSERT INTO series(nom) VALUES('C')", "INSERT INTO series(nom) VALUES('c')", "INSERT INTO series(nom) VALUES('D')",
         "series"},
        {"INSERT INTO eleve(mat, mat_nationnal, sexe) VALUES('20K001', 'CM-123', 'M')",
         "INSERT INTO eleve(mat, mat_nationnal, sexe) VALUES('20K002', 'cm-123', 'F')",
         "INSERT INTO eleve(mat, mat_nationnal, sexe) VALUES('20K003', 'CM-124', 'F')", "eleve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        const int before = Count(c.table);
        Exec(c.first);
        EXPECT_THROW(Exec(c.again), Exception);
        Exec(c.neighbour);
        EXPECT_EQ(Count(c.table), before + 2);
    }

    // Students without a national matricule (none, or an empty one) are as many as they need.
    Exec(QStringLiteral("INSERT INTO eleve(mat, mat_nationnal, sexe) VALUES('20K004', NULL, 'M'), ('20K005', NULL, 'M'), "
                        "('20K006', '', 'F'), ('20K007', ' ', 'F')"));

    // Right codes carry no uniqueness: other modules of the suite may write a code twice.
    Exec(QStringLiteral("INSERT INTO droits(utilisateur, droit) VALUES('admin', 'USR_CREATION'), ('admin', 'USR_CREATION')"));
    EXPECT_EQ(Count(QStringLiteral("droits")), 2);
}

// A year database made before the guard rows existed gets their table at the first write of a
// workstation there, outside any transaction, and the write goes through.
TEST_F(YearSchema, AnOlderYearGetsTheGuardTableAtItsFirstWrite)
{
    Exec(QStringLiteral("DROP TABLE verrou_ligne"));
    Exec(QStringLiteral("INSERT INTO personne(mat, nom) VALUES('E1', 'Abena')"));
    Exec(QStringLiteral("INSERT INTO eleve(mat, sexe) VALUES('E1', 'M')"));
    ExecuterEnTransaction([] { VerrouillerLignes(QStringLiteral("eleve"), {QStringLiteral("E1")}); });
    EXPECT_EQ(Count(QStringLiteral("information_schema.TABLES"), QStringLiteral("table_schema = DATABASE() AND table_name = 'verrou_ligne'")), 1);
    // A guard row lives as long as its write: none stays once it committed, even one a former
    // version of the program left.
    Exec(QStringLiteral("INSERT INTO verrou_ligne(nom_table, cle, n) VALUES('eleve', 'E1', 7)"));
    ExecuterEnTransaction([] { VerrouillerLignes(QStringLiteral("eleve"), {QStringLiteral("E1")}); });
    EXPECT_EQ(Count(QStringLiteral("verrou_ligne")), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// A year database made before a unique key of names gets it at the first write that can add it,
// unless two rows there already share a value (they stay, and the key waits); a row the server then
// refuses for the key is refused in French naming the value and what it is, never in the server's
// English, and nothing of the write stays.
TEST_F(YearSchema, AnOlderYearGetsAUniqueKeyOnceItsValuesDifferAndItsRefusalIsInFrench)
{
    auto cles = [this] {
        return Count(QStringLiteral("information_schema.STATISTICS"),
                     QStringLiteral("table_schema = DATABASE() AND table_name = 'salle' AND index_name = 'uq_salle_nom'"));
    };
    Exec(QStringLiteral("ALTER TABLE salle DROP INDEX uq_salle_nom, DROP COLUMN cle_nom"));
    Exec(QStringLiteral("INSERT INTO salle(nom, capacite) VALUES('Salle 1', 40), ('SALLE1', 60), (NULL, 10), (NULL, 10)"));
    AssurerCleUnique(CleNomSalle);
    EXPECT_EQ(cles(), 0);
    Exec(QStringLiteral("UPDATE salle SET nom = 'Salle 2' WHERE nom = 'SALLE1'"));
    AssurerCleUnique(CleNomSalle);
    EXPECT_EQ(cles(), 1);
    AssurerCleUnique(CleNomSalle);  // present: nothing to do
    EXPECT_EQ(cles(), 1);

    const int journal = Count(QStringLiteral("journal"));
    try {
        ExecuterEnTransaction(
            [] {
                TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO salle(nom, capacite) VALUES(:nom, 30)"),
                                    {{QStringLiteral("nom"), QStringLiteral("salle 2")}});
            },
            {QStringLiteral("admin"), QStringLiteral("Ajout de la salle"), QStringLiteral("Ajout"), QStringLiteral("Gestion des elements de base")});
        ADD_FAILURE() << "the server took a second room of one name";
    } catch (const std::exception& e) {
        EXPECT_TRUE(EstRefus(e));
        EXPECT_EQ(TexteEchecEcriture(e),
                  QStringLiteral("« SALLE2 » est déjà le nom d'une salle (sur ce poste ou sur un autre). Rien n'a été enregistré."));
    }
    EXPECT_EQ(Count(QStringLiteral("salle")), 4);
    EXPECT_EQ(Count(QStringLiteral("journal")), journal);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}
