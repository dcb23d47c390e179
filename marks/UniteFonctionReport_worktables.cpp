// The work tables behind the annual statistics per subject, the scholarship proposals and the list
// of the school's best students. Temporary tables of the connection: two workstations never see
// each other's rows, and nothing is left behind once the connection closes.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "JournalU.h"
#include "LoginState.h"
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

// Runs the building of a table in its own transaction; any failure raises the usual message.
bool Construire(const std::function<void()>& travail)
{
    try {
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

// The candidates of a statement (mat, classe, moyenne and the columns copied), in its order.
struct TCandidats {
    QList<TCandidatDecision> Liste;
    QList<QVariantList> Valeurs;  // the columns to insert, per candidate
};

TCandidats LireCandidats(const QStringList& sql, const Params& p, const QStringList& colonnes)
{
    TCandidats c;
    TEntityQuery q(QStringLiteral("ProviderDonneeCandidats"), true);
    TClientDataSet& d = q.Open(sql, p);
    for (d.First(); !d.Eof(); d.Next()) {
        c.Liste.append({d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("classe")).AsString(),
                        d.FieldByName(QStringLiteral("moyenne")).AsFloat()});
        QVariantList v;
        for (const QString& col : colonnes) {
            const TField f = d.FieldByName(col);
            v << (f.IsNull() ? QVariant() : f.Value());
        }
        c.Valeurs << v;
    }
    return c;
}

// Walks the candidates of the statement in its order and inserts, in one multi-row insert, the
// first Limite of them (all when -1) whose decision excludes no one. With a limit the candidates
// are read a block at a time (the decisions of a block computed together), so that a short list
// of the school reads only the first students, not the whole school.
void InsererRetenus(const QString& table, const QStringList& colonnes, const QStringList& sql, const Params& p,
                    const QStringList& champs, int Limite)
{
    MarksSql::TLignesInsert lignes;
    const int bloc = Limite < 0 ? -1 : std::max(2 * Limite, 100);
    for (int debut = 0; Limite < 0 || lignes.groupes.size() < Limite; debut += bloc) {
        QStringList s = sql;
        if (bloc > 0) s << QStringLiteral("LIMIT %1 OFFSET %2").arg(bloc).arg(debut);
        const TCandidats c = LireCandidats(s, p, champs);
        const QSet<QString> exclus = ElevesExclusParDecision(c.Liste);
        for (int i = 0; i < c.Liste.size(); ++i) {
            if (exclus.contains(c.Liste[i].Matricule)) continue;
            if (Limite >= 0 && lignes.groupes.size() >= Limite) break;
            lignes.Ajouter(c.Valeurs[i].mid(0, colonnes.size()));
        }
        if (bloc < 0 || c.Liste.size() < bloc) break;
    }
    if (lignes.groupes.isEmpty()) return;
    Exec(QStringLiteral("INSERT INTO ") + QuoteIdentifier(table) + QStringLiteral(" (") + colonnes.join(QStringLiteral(", ")) +
             QStringLiteral(") VALUES ") + lignes.Valeurs(),
         lignes.params);
}

// Students still attending (neither excluded nor suspended) with a ranked annual average.
const QString SelectCandidats = QStringLiteral(
    "SELECT P.mat, P.nom, P.pnom, M.moyenne, C.code AS classe, E.sexe, E.dnais, E.lnais, N.code AS niveau "
    "FROM eleve E INNER JOIN personne P ON E.mat = P.mat INNER JOIN moyenne_an M ON M.eleve = P.mat "
    "INNER JOIN classe C ON C.code = E.idclasse INNER JOIN niveau N ON N.code = C.niv");
const QString Candidat = QStringLiteral("WHERE E.exclu = '0' AND M.classe = '1'");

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
        const QStringList colonnes{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"), QStringLiteral("moyenne"),
                                   QStringLiteral("classe"), QStringLiteral("sexe"), QStringLiteral("dnais"), QStringLiteral("lnais"),
                                   QStringLiteral("niveau")};
        InsererRetenus(table,
                       {QStringLiteral("MAT"), QStringLiteral("NOM"), QStringLiteral("PNOM"), QStringLiteral("MOYENNE"),
                        QStringLiteral("CLASSE"), QStringLiteral("SEXE"), QStringLiteral("DNAIS"), QStringLiteral("LNAIS"),
                        QStringLiteral("NIVEAU")},
                       {SelectCandidats, Candidat + QStringLiteral(" AND M.moyenne >= :min"), QStringLiteral("ORDER BY M.moyenne DESC, P.mat")},
                       {{QStringLiteral("min"), MoyenneMin}}, colonnes, -1);
    });
}

bool CreateTableBourseParMatiere(const QString& CodeMatiere, int NombreEleves)
{
    return Construire([&] {
        const QString notes = NomTableNotesAn();
        Creer(notes, "dispense VARCHAR(2), note DECIMAL(4,2), valide VARCHAR(2), matiere VARCHAR(40), eleve VARCHAR(30)");
        // The annual mark of each student holding the six sequence marks of the subject in his class.
        Exec(QStringLiteral("INSERT INTO ") + QuoteIdentifier(notes) +
                 QStringLiteral(" (dispense, note, matiere, eleve, valide) SELECT N.dispense, ROUND(N.note, 2), N.matiere, N.eleve, N.valide "
                                "FROM notes_annuelles N WHERE N.matiere = :matiere"),
             {{QStringLiteral("matiere"), CodeMatiere}});
        const QString table = NomTableBourseParMatiere();
        Creer(table, "MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), NOTE DECIMAL(4,2), CLASSE VARCHAR(15), SEXE VARCHAR(2), "
                     "DNAIS DATE, LNAIS VARCHAR(60)");
        InsererRetenus(table,
                       {QStringLiteral("MAT"), QStringLiteral("NOM"), QStringLiteral("PNOM"), QStringLiteral("NOTE"),
                        QStringLiteral("CLASSE"), QStringLiteral("SEXE"), QStringLiteral("DNAIS"), QStringLiteral("LNAIS")},
                       {SelectCandidats.section(QStringLiteral(" FROM "), 0, 0) + QStringLiteral(", T.note FROM ") +
                            SelectCandidats.section(QStringLiteral(" FROM "), 1),
                        QStringLiteral("INNER JOIN ") + QuoteIdentifier(notes) + QStringLiteral(" T ON T.eleve = P.mat"),
                        Candidat + QStringLiteral(" AND T.dispense = '0' AND T.valide = '1'"), QStringLiteral("ORDER BY T.note DESC, P.mat")},
                       {},
                       {QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"), QStringLiteral("note"),
                        QStringLiteral("classe"), QStringLiteral("sexe"), QStringLiteral("dnais"), QStringLiteral("lnais")},
                       NombreEleves);
    });
}

bool CreateTableLesPremiers(int NombreEleves)
{
    return Construire([&] {
        const QString table = NomTableLesPremiers();
        Creer(table, "MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), MOYENNE DECIMAL(4,2), CLASSE VARCHAR(15), SEXE VARCHAR(2), DNAIS DATE");
        InsererRetenus(table,
                       {QStringLiteral("MAT"), QStringLiteral("NOM"), QStringLiteral("PNOM"), QStringLiteral("MOYENNE"),
                        QStringLiteral("CLASSE"), QStringLiteral("SEXE"), QStringLiteral("DNAIS")},
                       {SelectCandidats, Candidat, QStringLiteral("ORDER BY M.moyenne DESC, P.mat")}, {},
                       {QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"), QStringLiteral("moyenne"),
                        QStringLiteral("classe"), QStringLiteral("sexe"), QStringLiteral("dnais")},
                       NombreEleves);
    });
}
