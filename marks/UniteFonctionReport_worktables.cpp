// The work tables behind the annual statistics per subject, the scholarship proposals and the list
// of the school's best students. Temporary tables of the connection: two workstations never see
// each other's rows, and nothing is left behind once the connection closes.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "AnneeModifiable.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "TQDataModuleU.h"

#include <algorithm>

using MarksSql::Params;

namespace {

QString Nom(const char* prefixe)
{
    return UserObjectName(QString::fromLatin1(prefixe), Session().Login);
}

void Exec(const QString& sql, const Params& p = {})
{
    MarksSql::Exec(sql, p);
}

// Runs the building of a table in its own transaction; any failure raises the usual message. The
// tables are temporary: a printout builds them in any school year.
bool Construire(const std::function<void()>& travail)
{
    try {
        const TEcritureHorsAnneeModifiable tablesDeTravail;
        ExecuterEnTransaction(travail);
        return true;
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
    }
}

void Creer(const QString& nom, const char* colonnes)
{
    Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + QuoteIdentifier(nom));
    Exec(QStringLiteral("CREATE TEMPORARY TABLE ") + QuoteIdentifier(nom) + QStringLiteral(" (") + QString::fromLatin1(colonnes) +
         QLatin1Char(')'));
}

// The students a work table may hold: those with a ranked annual average (excluded since or not,
// as the results lists count them; the end-of-year decision leaves out whom it excludes), each
// with his class and level.
const QString Candidats = QStringLiteral(
    "FROM eleve E INNER JOIN personne P ON E.mat = P.mat INNER JOIN moyenne_an M ON M.eleve = P.mat "
    "INNER JOIN classe C ON C.code = E.idclasse INNER JOIN niveau N ON N.code = C.niv");
const QString Candidat = QStringLiteral("M.classe = '1'");

// What a work table takes: its columns and the expressions that fill them, the candidates (joins
// after Candidats, condition after Candidat, their parameters) and their order.
struct TSelection {
    QStringList Colonnes, Expressions;
    QString Jointures, Condition, Ordre;
    Params P;
};

// The order of the candidates by annual average, as the lists print them: by average as printed,
// then by rank (two averages closer than EcartExAequo being equal), then by name, so that the
// first places go to the students the list puts first.
QString OrdreParMoyenne()
{
    return SqlOrdreImprime(QStringLiteral("M.moyenne"), true) +
           QStringLiteral(", CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, '')) ASC, P.mat ASC");
}

// The candidates in their order (matricule, class, annual average), from the Debut-th, at most
// Nombre of them (all when -1).
QList<TCandidatDecision> LireCandidats(const TSelection& s, int Debut, int Nombre)
{
    QStringList sql{QStringLiteral("SELECT P.mat, C.code AS classe, M.moyenne"), Candidats, s.Jointures,
                    QStringLiteral("WHERE ") + Candidat + s.Condition, QStringLiteral("ORDER BY ") + s.Ordre};
    if (Nombre >= 0) sql << QStringLiteral("LIMIT %1 OFFSET %2").arg(Nombre).arg(Debut);
    TEntityQuery q(QStringLiteral("ProviderDonneeCandidats"), true);
    TClientDataSet& d = q.Open(sql, s.P);
    QList<TCandidatDecision> r;
    for (d.First(); !d.Eof(); d.Next())
        r.append({d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("classe")).AsString(),
                  d.FieldByName(QStringLiteral("moyenne")).AsFloat()});
    return r;
}

// Writes the candidates' rows into the table: every candidate but those excluded, or the ones
// retained, by one INSERT ... SELECT.
void Inserer(const QString& table, const TSelection& s, const QString& choix, const Params& p)
{
    Exec(QStringLiteral("INSERT INTO ") + QuoteIdentifier(table) + QStringLiteral(" (") + s.Colonnes.join(QStringLiteral(", ")) +
             QStringLiteral(") SELECT ") + s.Expressions.join(QStringLiteral(", ")) + QLatin1Char(' ') + Candidats + QLatin1Char(' ') +
             s.Jointures + QStringLiteral(" WHERE ") + Candidat + s.Condition + choix,
         p);
}

// Fills the table with every candidate whose decision excludes no one: the candidates are written
// by one INSERT ... SELECT, their decisions computed from the rows written (their records read
// through the table, whatever their number), and the few the decisions exclude removed. The
// table has the columns MAT and CLASSE of the candidates.
void InsererTousRetenus(const QString& table, const TSelection& s)
{
    Inserer(table, s, QString(), s.P);
    const QString t = QuoteIdentifier(table);
    const QSet<QString> exclus =
        ElevesExclusParDecision(QStringLiteral("SELECT B.MAT AS mat, B.CLASSE AS classe, M.moyenne FROM ") + t +
                                    QStringLiteral(" B INNER JOIN moyenne_an M ON M.eleve = B.MAT"),
                                QStringLiteral("SELECT MAT FROM ") + t, {});
    if (exclus.isEmpty()) return;
    Params p;
    const QString liste = InListe(QStringList(exclus.cbegin(), exclus.cend()), p, QStringLiteral("x"));
    Exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE MAT IN (") + liste + QLatin1Char(')'), p);
}

// Fills the table with the first Limite candidates whose decision excludes no one. The candidates
// are walked in their order a block at a time (so that a short list of the school reads only its
// first students), their decisions computed together; then one INSERT ... SELECT writes the ones
// retained.
void InsererRetenus(const QString& table, const TSelection& s, int Limite)
{
    if (Limite < 0) {
        InsererTousRetenus(table, s);
        return;
    }
    QStringList retenus;
    const int bloc = std::max(2 * Limite, 100);
    for (int debut = 0; retenus.size() < Limite; debut += bloc) {
        const QList<TCandidatDecision> c = LireCandidats(s, debut, bloc);
        const QSet<QString> exclusBloc = ElevesExclusParDecision(c);
        for (const TCandidatDecision& e : c)
            if (!exclusBloc.contains(e.Matricule) && retenus.size() < Limite) retenus << e.Matricule;
        if (c.size() < bloc) break;
    }
    if (retenus.isEmpty()) return;
    Params p = s.P;
    Inserer(table, s, QStringLiteral(" AND P.mat IN (") + InListe(retenus, p, QStringLiteral("r")) + QLatin1Char(')'), p);
}

} // namespace

QString NomTableNotesAnnuellesTout() { return QStringLiteral("notes_annuelles_tout"); }
QString NomTableBourseGenerale() { return Nom("Bourse_Generale"); }
QString NomTableNotesAn() { return Nom("Notes_An"); }
QString NomTableBourseParMatiere() { return Nom("Bourse_Par_Matiere"); }
QString NomTableLesPremiers() { return Nom("Les_Premiers"); }

void DropTableDeTravail(const QString& Nom)
{
    Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + QuoteIdentifier(Nom));
}

void CreateTableNotesAnnuellesTout(const QString& CodeMatiere)
{
    Construire([&] {
        Creer(NomTableNotesAnnuellesTout(), "note DECIMAL(4, 2), dispense VARCHAR(2), valide VARCHAR(2), matiere VARCHAR(40), eleve VARCHAR(30)");
        Exec(QStringLiteral("CALL CREATE_TABLE_NOTES_ANNUELLES(:code_matiere)"), {{QStringLiteral("code_matiere"), CodeMatiere}});
    });
}

bool CreateTableBourseGenerale(double MoyenneMin)
{
    return Construire([&] {
        const QString table = NomTableBourseGenerale();
        Creer(table, "MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), MOYENNE DECIMAL(4,2), CLASSE VARCHAR(15), SEXE VARCHAR(2), "
                     "DNAIS DATE, LNAIS VARCHAR(60), NIVEAU VARCHAR(40)");
        TSelection s;
        s.Colonnes = QStringList{"MAT", "NOM", "PNOM", "MOYENNE", "CLASSE", "SEXE", "DNAIS", "LNAIS", "NIVEAU"};
        // The table keeps the average as it prints, and the minimum is judged on it.
        const QString moyenne = SqlMoyenneImprimee(QStringLiteral("M.moyenne"));
        s.Expressions = QStringList{"P.mat", "P.nom", "P.pnom", moyenne, "C.code", "E.sexe", "E.dnais", "E.lnais", "N.code"};
        s.Condition = QStringLiteral(" AND ") + moyenne + QStringLiteral(" >= ") + SqlMoyenneImprimee(QStringLiteral(":min"));
        s.Ordre = OrdreParMoyenne();
        s.P = {{QStringLiteral("min"), MoyenneMin}};
        InsererRetenus(table, s, -1);
    });
}

bool CreateTableBourseParMatiere(const QString& CodeMatiere, int NombreEleves)
{
    return Construire([&] {
        const QString notes = NomTableNotesAn();
        Creer(notes, "dispense VARCHAR(2), note DECIMAL(4,2), valide VARCHAR(2), matiere VARCHAR(40), eleve VARCHAR(30)");
        // The annual mark of each student holding the six sequence marks of the subject in his class,
        // as it prints.
        Exec(QStringLiteral("INSERT INTO ") + QuoteIdentifier(notes) +
                 QStringLiteral(" (dispense, note, matiere, eleve, valide) SELECT N.dispense, ") +
                 SqlMoyenneImprimee(QStringLiteral("N.note")) +
                 QStringLiteral(", N.matiere, N.eleve, N.valide FROM notes_annuelles N WHERE N.matiere = :matiere"),
             {{QStringLiteral("matiere"), CodeMatiere}});
        const QString table = NomTableBourseParMatiere();
        Creer(table, "MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), NOTE DECIMAL(4,2), CLASSE VARCHAR(15), SEXE VARCHAR(2), "
                     "DNAIS DATE, LNAIS VARCHAR(60)");
        TSelection s;
        s.Colonnes = QStringList{"MAT", "NOM", "PNOM", "NOTE", "CLASSE", "SEXE", "DNAIS", "LNAIS"};
        s.Expressions = QStringList{"P.mat", "P.nom", "P.pnom", "T.note", "C.code", "E.sexe", "E.dnais", "E.lnais"};
        s.Jointures = QStringLiteral("INNER JOIN ") + QuoteIdentifier(notes) + QStringLiteral(" T ON T.eleve = P.mat");
        s.Condition = QStringLiteral(" AND T.dispense = '0' AND T.valide = '1'");
        // As the list prints them: by mark, then by name and birth date.
        s.Ordre = QStringLiteral("T.note DESC, CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, '')) ASC, E.dnais ASC, P.mat ASC");
        InsererRetenus(table, s, NombreEleves);
    });
}

bool CreateTableLesPremiers(int NombreEleves)
{
    return Construire([&] {
        const QString table = NomTableLesPremiers();
        Creer(table, "MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), MOYENNE DECIMAL(4,2), CLASSE VARCHAR(15), SEXE VARCHAR(2), DNAIS DATE");
        TSelection s;
        s.Colonnes = QStringList{"MAT", "NOM", "PNOM", "MOYENNE", "CLASSE", "SEXE", "DNAIS"};
        // The table keeps the average as it prints.
        s.Expressions =
            QStringList{"P.mat", "P.nom", "P.pnom", SqlMoyenneImprimee(QStringLiteral("M.moyenne")), "C.code", "E.sexe", "E.dnais"};
        s.Ordre = OrdreParMoyenne();
        InsererRetenus(table, s, NombreEleves);
    });
}
