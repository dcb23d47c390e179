// Term marks: the per-user term view and its statement, the per-teacher term table, and the two
// checks shared by the averages, the cards and the decisions.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "AnneeModifiable.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "ReglesParametres.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QCryptographicHash>

#include <tuple>

using MarksSql::Exec;

namespace {

// Term marks are derived here from a pair of sequences, as SQL text that is either run directly or
// stored as a view. The Select functions touch no marks themselves: they return a statement, which
// CreateViewNotesTrimestrielles turns into a view whose name depends on the suffix and on the
// connection's token. A view must therefore be dropped with the same suffix and year, over the
// same connection. ExistentNotesTrimestrielles repeats the joins of those statements as a
// condition, so the two have to change together. The teacher's table is built apart: it always
// combines the two sequence marks, whatever method the year has chosen.
const QString PREFIXE_VUE = QStringLiteral("notes_trimestrielles_");

// " AND column = 'value'" for a filter that is not blank, nothing otherwise.
QString Filtre(const QString& column, const QString& value)
{
    // The text begins with AND, so it can only follow an existing ON or WHERE condition. Both
    // values go in through one arg call, so a percent sign inside the value is not taken for a
    // placeholder.
    const QString v = value.trimmed();
    return v.isEmpty() ? QString() : QStringLiteral(" AND %1 = %2").arg(column, QuotedStr(v));
}

// A student gets a row for a subject only when both sequences hold one, because S1 and S2 are
// inner joined. With neither dispensed the mark is their mean (12 and 15 give 13.5); with one
// dispensed it is the other mark alone (12 stays 12); with both it is -1. The row is invalid only
// when both sequences are.
QString SelectParSequences(const QString& annee, const QString& s1, const QString& s2, int trimestre,
                           const QString& classe, const QString& matiere, const QString& enseignant, const QString& eleve)
{
    auto t = [&](const char* table) { return YearTable(annee, QString::fromLatin1(table)); };
    // The single arg call fills %1, the lowest placeholder, and the next call fills the three
    // table names. The filters are appended after substitution, so their values are never scanned
    // for placeholders. The first three extend the ON clause of C, and the student's filter
    // extends the WHERE.
    return QStringLiteral(
               "SELECT S1.`sequence` AS seq1, S2.`sequence` AS seq2, S1.note AS note1, S2.note AS note2, "
               "S1.dispense AS dispense1, S2.dispense AS dispense2, "
               "IF(S1.dispense = '1' AND S2.dispense = '1', '1', '0') AS dispense, C.coefficient, C.groupe, "
               "IF(S1.dispense = '0' AND S2.dispense = '0', (S1.note + S2.note) / 2, "
               "IF(S1.dispense = '1' AND S2.dispense = '1', -1, IF(S1.dispense = '0', S1.note, S2.note))) AS note, "
               "IF(S1.valide = '0' AND S2.valide = '0', '0', '1') AS valide, S1.matiere, C.classe, S1.eleve, %1 AS trimestre "
               "FROM %2 S1 INNER JOIN %2 S2 ON S1.ELEVE = S2.ELEVE AND S1.MATIERE = S2.MATIERE "
               "INNER JOIN %3 E ON E.MAT = S1.ELEVE "
               "INNER JOIN %4 C ON C.classe = E.IDCLASSE AND C.matiere = S1.matiere")
               .arg(trimestre)
               .arg(t("notes_sequentielles"), t("eleve"), t("classe_matiere")) +
           Filtre(QStringLiteral("C.classe"), classe) + Filtre(QStringLiteral("C.matiere"), matiere) +
           Filtre(QStringLiteral("C.enseignant"), enseignant) +
           QStringLiteral(" WHERE S1.`sequence` = %1 AND S2.`sequence` = %2").arg(QuotedStr(s1), QuotedStr(s2)) +
           Filtre(QStringLiteral("S1.eleve"), eleve);
}

// The rows of "MOY_EVAL" and of the weighted method: every student with every subject of his class
// and the assignments of the two sequences; ParEvaluation chooses the plain mean of the counted
// marks (-1 when none), otherwise their weighted mean (NULL when none).
QString SelectParEvaluations(const QString& annee, const QString& s1, const QString& s2, int trimestre, bool parEvaluation,
                             const QString& classe, const QString& matiere, const QString& enseignant, const QString& eleve)
{
    auto t = [&](const char* table) { return YearTable(annee, QString::fromLatin1(table)); };
    // An assignment without a mark for the student arrives from the LEFT JOIN as NULL, which fails
    // this test like a negative mark does.
    const QString compte = QStringLiteral("N.note >= 0 AND N.proportion <> 0");
    // Marks that do not count become NULL, which AVG and SUM skip. Marks 10 with weight 1 and 16
    // with weight 3 give a plain mean of 13 and a weighted one of (10 + 48) / 4 = 14.5.
    const QString note = parEvaluation
        ? QStringLiteral("COALESCE(AVG(IF(%1, N.note, NULL)), -1)").arg(compte)
        : QStringLiteral("SUM(IF(%1, N.note * N.proportion, NULL)) / SUM(IF(%1, N.proportion, NULL))").arg(compte);
    // Without a year the function is looked up in the connection's current database; with one it
    // must be qualified, as the tables are, or the validity would come from another year's data.
    const QString fonction = annee.isEmpty() ? QStringLiteral("is_subject_valid_term")
                                             : QuoteIdentifier(YearDatabaseName(annee)) + QStringLiteral(".is_subject_valid_term");
    // The joins produce one line per assignment of the two sequences, folded by the final GROUP BY
    // into one per student and subject. CF and PD are inner joined, so a subject with no
    // assignment in either sequence gives no row, while N, S1 and S2 are left joined, so a student
    // without marks keeps a row with dispense '1'. Each piece has its own placeholder numbering
    // and is filled before being joined to the next.
    QString sql =
        QStringLiteral(
            "SELECT %1 AS seq1, %2 AS seq2, S1.note AS note1, S2.note AS note2, S1.dispense AS dispense1, S2.dispense AS dispense2, "
            "IF(COUNT(IF(%3, 1, NULL)) = 0, '1', '0') AS dispense, CM.coefficient, CM.groupe, %4 AS note, "
            "%5(M.code, C.code, %1, %2) AS valide, CM.matiere, C.code AS classe, E.mat AS eleve, %6 AS trimestre ")
            .arg(QuotedStr(s1), QuotedStr(s2), compte, note, fonction)
            .arg(trimestre) +
        QStringLiteral("FROM %1 E INNER JOIN %2 C ON C.code = E.idclasse INNER JOIN %3 CM ON C.code = CM.classe")
            .arg(t("eleve"), t("classe"), t("classe_matiere")) +
        Filtre(QStringLiteral("CM.classe"), classe) + Filtre(QStringLiteral("CM.matiere"), matiere) +
        Filtre(QStringLiteral("CM.enseignant"), enseignant) +
        QStringLiteral(" INNER JOIN %1 M ON M.code = CM.matiere "
                       "INNER JOIN %2 CF ON (CF.classe = CM.classe AND CF.matiere = CM.matiere AND (CF.`sequence` = %5 OR CF.`sequence` = %6)) "
                       "INNER JOIN %3 PD ON PD.idconfig = CF.id "
                       "LEFT JOIN %4 N ON (N.id_proportion = PD.id AND N.eleve = E.mat) ")
            .arg(t("matiere"), t("config_nb_devoir_seq"), t("proportion_devoirs"), t("note"), QuotedStr(s1), QuotedStr(s2)) +
        QStringLiteral("LEFT JOIN %1 S1 ON (S1.eleve = E.mat AND S1.matiere = CM.matiere AND S1.`sequence` = %2) "
                       "LEFT JOIN %1 S2 ON (S2.eleve = E.mat AND S2.matiere = CM.matiere AND S2.`sequence` = %3)")
            .arg(t("notes_sequentielles"), QuotedStr(s1), QuotedStr(s2));
    const QString filtreEleve = Filtre(QStringLiteral("E.mat"), eleve);
    // The filter starts with AND, so it needs a condition before it; 1 = 1 provides one without
    // excluding anything.
    if (!filtreEleve.isEmpty()) sql += QStringLiteral(" WHERE 1 = 1") + filtreEleve;
    return sql + QStringLiteral(" GROUP BY E.mat, CM.matiere");
}

// The term index ("0" to "2") and the numbers of its two sequences; raises for another index.
std::tuple<int, QString, QString> SequencesDuTrimestre(const QString& Trimestre)
{
    const QString index = Trimestre.trimmed();
    if (index != QLatin1String("0") && index != QLatin1String("1") && index != QLatin1String("2"))
        throw Exception(QStringLiteral("Trimestre non défini."));
    // Index 0 covers sequences 1 and 2, index 1 covers 3 and 4, index 2 covers 5 and 6.
    const int i = index.toInt();
    return {i, QString::number(2 * i + 1), QString::number(2 * i + 2)};
}

} // namespace

QString MethodeNoteTrimestrielle(const QString& Annee)
{
    const QString annee = Annee.isEmpty() ? Session().Annee : Annee;
    // One of the methods the year lists for the key, else the computation stops (ReglesParametres.h).
    return LireParametreRegle(annee, QStringLiteral("REPORT_TERM_MARK_COMPUTE_METHOD"), QStringLiteral("LOV"), METHODE_NOTE_TRIM_SEQUENCES);
}

// The method is read again on each call. A caller that already knows it, or needs several
// statements to agree on it, can pass it to SelectNotesTrimestriellesSelon.
QString SelectNotesTrimestrielles(const QString& Annee, const QString& Trimestre, const QString& CodeClasse,
                                  const QString& CodeMatiere, const QString& MatEnseignant, const QString& Matricule)
{
    return SelectNotesTrimestriellesSelon(MethodeNoteTrimestrielle(Annee), Annee, Trimestre, CodeClasse, CodeMatiere, MatEnseignant,
                                          Matricule);
}

// Only two methods are tested by name, and any other value gets the weighted mean. A new method
// needs its own branch here and a matching one in ExistentNotesTrimestrielles. The index becomes a
// term number from 1 to 3 in the trimestre column.
QString SelectNotesTrimestriellesSelon(const QString& methode, const QString& Annee, const QString& Trimestre, const QString& CodeClasse,
                                       const QString& CodeMatiere, const QString& MatEnseignant, const QString& Matricule)
{
    const auto [i, s1, s2] = SequencesDuTrimestre(Trimestre);
    if (methode == METHODE_NOTE_TRIM_SEQUENCES)
        return SelectParSequences(Annee, s1, s2, i + 1, CodeClasse, CodeMatiere, MatEnseignant, Matricule);
    return SelectParEvaluations(Annee, s1, s2, i + 1, methode == METHODE_NOTE_TRIM_EVALUATIONS, CodeClasse, CodeMatiere,
                                MatEnseignant, Matricule);
}

// Returns a condition to place in a larger statement. Eleve goes in unquoted, as an SQL expression
// such as a column of the outer query, unlike the Matricule of the Select functions. It must not
// use an alias defined inside the subquery (S1, S2, E2, C, CM, M, CF, PD), which would hide the
// outer one.
QString ExistentNotesTrimestrielles(const QString& Annee, const QString& Trimestre, const QString& Methode, const QString& Eleve)
{
    const auto [i, sequence1, sequence2] = SequencesDuTrimestre(Trimestre);
    const QString s1 = QuotedStr(sequence1), s2 = QuotedStr(sequence2);
    auto t = [&](const char* table) { return YearTable(Annee, QString::fromLatin1(table)); };
    // The joins that make the rows of SelectParSequences and SelectParEvaluations, without the marks;
    // a subquery of one row rather than EXISTS, which the server turns into a read of every student.
    if (Methode == METHODE_NOTE_TRIM_SEQUENCES)
        return QStringLiteral("(SELECT 1 FROM %1 S1 INNER JOIN %1 S2 ON S1.eleve = S2.eleve AND S1.matiere = S2.matiere "
                              "INNER JOIN %2 E2 ON E2.mat = S1.eleve INNER JOIN %3 C ON C.classe = E2.idclasse AND C.matiere = S1.matiere "
                              "WHERE S1.eleve = %4 AND S1.`sequence` = %5 AND S2.`sequence` = %6 LIMIT 1) IS NOT NULL")
            .arg(t("notes_sequentielles"), t("eleve"), t("classe_matiere"), Eleve, s1, s2);
    // One assignment set up in either sequence is enough, even if the student has no mark in it,
    // because SelectParEvaluations returns a row in that case too.
    return QStringLiteral("(SELECT 1 FROM %1 E2 INNER JOIN %2 C ON C.code = E2.idclasse INNER JOIN %3 CM ON C.code = CM.classe "
                          "INNER JOIN %4 M ON M.code = CM.matiere "
                          "INNER JOIN %5 CF ON (CF.classe = CM.classe AND CF.matiere = CM.matiere AND (CF.`sequence` = %7 OR CF.`sequence` = %8)) "
                          "INNER JOIN %6 PD ON PD.idconfig = CF.id WHERE E2.mat = %9 LIMIT 1) IS NOT NULL")
        .arg(t("eleve"), t("classe"), t("classe_matiere"), t("matiere"), t("config_nb_devoir_seq"), t("proportion_devoirs"), s1, s2, Eleve);
}

QString NomVueNotesTrimestrielles(const QString& Suffixe)
{
    // The digest is taken from the raw suffix, so two suffixes that become alike once sanitized or
    // cut still give different names.
    const QString empreinte =
        QString::fromLatin1(QCryptographicHash::hash(Suffixe.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const QString fin = QLatin1Char('_') + empreinte + QLatin1Char('_') + TQDataModule->TQSQLConnection->Jeton();
    // MySQL limits an identifier to 64 characters, and only the readable middle is shortened, so
    // digest and token stay whole. The prefix takes 21; with a token of 8, for instance, fin takes
    // 18 and the suffix keeps at most 25. The token may have up to 33 characters before the count
    // turns negative.
    return PREFIXE_VUE + SanitizeIdentifierPart(Suffixe).left(64 - PREFIXE_VUE.size() - fin.size()) + fin;
}

namespace {
// The view's name qualified by the database of its school year (the login's year when none).
QString NomQualifieVue(const QString& Annee, const QString& Suffixe)
{
    // Creation and removal both resolve an empty year here, so they name the same view as long as
    // the login's year has not changed in between.
    const QString annee = Annee.isEmpty() ? Session().Annee : Annee;
    return QuoteIdentifier(YearDatabaseName(annee)) + QLatin1Char('.') + QuoteIdentifier(NomVueNotesTrimestrielles(Suffixe));
}
} // namespace

// In MySQL, creating or dropping a view commits the open transaction, so this must not be called
// in the middle of one. The method and the filters are fixed in the view when it is created, while
// the marks are read afresh at each query.
void CreateViewNotesTrimestrielles(const QString& Annee, const QString& Trimestre, const QString& CodeClasse,
                                   const QString& CodeMatiere, const QString& MatEnseignant, const QString& Suffixe)
{
    try {
        // Built before the old view is dropped: an undefined term or an unreadable method raises
        // here and leaves that view in place.
        const QString select = SelectNotesTrimestrielles(Annee, Trimestre, CodeClasse, CodeMatiere, MatEnseignant);
        const QString vue = NomQualifieVue(Annee, Suffixe);
        Exec(QStringLiteral("DROP VIEW IF EXISTS ") + vue);
        // A view definition cannot contain bound parameters, which is why the statement carries
        // its values as quoted literals.
        Exec(QStringLiteral("CREATE VIEW ") + vue + QStringLiteral(" AS ") + select);
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue :\r\n"));
    }
}

// Suffixe comes before Annee here, the reverse of CreateViewNotesTrimestrielles. Both are strings,
// so swapped arguments would compile and name another view. Dropping a view that was never created
// raises nothing.
void DropViewNotesTrimestrielles(const QString& Suffixe, const QString& Annee)
{
    try {
        Exec(QStringLiteral("DROP VIEW IF EXISTS ") + NomQualifieVue(Annee, Suffixe));
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue :\r\n"));
    }
}

QString NomTableNotesTrimEnseignant(const QString& Login)
{
    return UserObjectName(QStringLiteral("Notes_Trim_Enseignant_"), Login);
}

// The term is a number from 1 to 3 here, not the text index "0" to "2" used by the other
// functions. The table is temporary, so only the connection that built it can read it.
void CreateTableNotesTrimEnseignant(int Trimestre, const QString& MatEnseignant)
{
    QString s1, s2;
    if (Trimestre >= 1 && Trimestre <= 3) {
        s1 = MarksSql::FirstSequence(Trimestre);
        s2 = MarksSql::SecondSequence(Trimestre);
    }
    const QString table = QuoteIdentifier(NomTableNotesTrimEnseignant(Session().Login));
    try {
        // It has to remain a named object declared outside the lambda, so that it lives until the
        // transaction has ended.
        const TEcritureHorsAnneeModifiable tableDeTravail;  // temporary: built in any school year
        ExecuterEnTransaction([&] {
            // With TEMPORARY, MySQL can drop only a temporary table of that name, and the
            // statement does not commit the transaction as a plain DROP TABLE would.
            Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + table);
            Exec(QStringLiteral("CREATE TEMPORARY TABLE ") + table +
                 QStringLiteral(" (note DECIMAL(4, 2), dispense VARCHAR(2), valide varchar(2), matiere VARCHAR(40), eleve VARCHAR(30))"));
            // The term mark rounded as the sequence marks are stored, then to two decimals by the
            // column, halves away from zero (12.25 and 12.00 give 12.13).
            const QString termes = QStringLiteral(
                "SELECT IF(S1.dispense = '0' AND S2.dispense = '0', (S1.note + S2.note) / 2e0, "
                "IF(S1.dispense = '1', S2.note, S1.note)) AS x, "
                "IF(S1.dispense = '1' AND S2.dispense = '1', '1', '0') AS dispense, "
                "IF(S1.valide = '0' AND S2.valide = '0', '0', '1') AS valide, S1.matiere, S1.eleve "
                "FROM notes_sequentielles S1 INNER JOIN notes_sequentielles S2 "
                "ON (S1.`sequence` = :sequence1 AND S2.`sequence` = :sequence2 AND S1.eleve = S2.eleve) "
                "INNER JOIN eleve E ON E.mat = S1.eleve "
                "INNER JOIN classe_matiere C ON (C.enseignant = :enseignant AND S1.matiere = C.matiere "
                "AND S2.matiere = C.matiere AND C.classe = E.idClasse) "
                "INNER JOIN matiere M ON M.code = S1.matiere");
            // ValeurStockee expects its source to expose the value as x along with the columns
            // listed, so that list and the select in termes must agree. When both sequences are
            // dispensed, x is the second mark, which the sequence computation stores as -1, and
            // values at or below zero pass through unrounded.
            Exec(QStringLiteral("INSERT INTO ") + table +
                     QStringLiteral("(note, dispense, valide, matiere, eleve) SELECT note, dispense, valide, matiere, eleve FROM (") +
                     MarksSql::ValeurStockee(QStringLiteral("dispense, valide, matiere, eleve"), termes, QStringLiteral("note")) +
                     QStringLiteral(") R"),
                 {{QStringLiteral("sequence1"), s1}, {QStringLiteral("sequence2"), s2}, {QStringLiteral("enseignant"), MatEnseignant}});
        });
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
    }
}

// Looks for a single counter-example, so a class with no attending student in order also returns
// true.
bool MoyenneAnnuelleEstCalculee(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("providerdonneeMoyenneAnnuelleEstCalculee"), true);
    // The eleve column of moyenne_an must hold no NULL, since NOT IN would then match no student
    // and the class would pass as computed.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat FROM eleve E WHERE E.exclu = '0' AND E.idclasse = :classe "
                                               "AND E.en_regle = '1' AND E.mat NOT IN("),
                                QStringLiteral("SELECT eleve FROM moyenne_an) LIMIT 1")},
                               {{QStringLiteral("classe"), CodeClasse}});
    return d.IsEmpty();
}

// The parameter Session hides the Session() function used elsewhere here, so the login state
// cannot be reached by that name in this body.
bool BeneficieDerogation(const QString& Matricule, const QString& TypeDerogation, const QString& Session)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneeBeneficieDerogation"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT ELEVE FROM DEROGATION D WHERE D.ELEVE = :eleve"),
                                    QStringLiteral("and d.session = :session and d.type = :type")},
                                   {{QStringLiteral("eleve"), Matricule},
                                    {QStringLiteral("session"), Session},
                                    {QStringLiteral("type"), TypeDerogation}});
        return !d.IsEmpty();
    } catch (const std::exception&) {
        // Datasets are closed before the bare throw, which passes on the same exception with its
        // type intact.
        TQDataModule->CloseAllDataSet();
        throw;
    }
}
