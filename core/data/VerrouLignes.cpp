#include "VerrouLignes.h"

#include "Database.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QtDebug>

#include <atomic>

namespace {

// A parent kind: its table and key column, its guard table, and what a save is told when the row
// is gone (%1: the keys, each « quoted »).
struct TSorteParent {
    QString table, colonne, garde;
    QString parti, partis;
};

const TSorteParent& Sorte(TParentGarde p)
{
    static const TSorteParent eleve{QStringLiteral("eleve"), QStringLiteral("mat"), QStringLiteral("garde_eleve"),
                                    QStringLiteral("L'élève %1 n'existe plus : il a été supprimé, sur ce poste ou sur un autre. "
                                                   "Rien n'a été enregistré."),
                                    QStringLiteral("Les élèves %1 n'existent plus : ils ont été supprimés, sur ce poste ou sur un "
                                                   "autre. Rien n'a été enregistré.")};
    static const TSorteParent classe{QStringLiteral("classe"), QStringLiteral("code"), QStringLiteral("garde_classe"),
                                     QStringLiteral("La classe %1 n'existe plus : elle a été supprimée, sur ce poste ou sur un "
                                                    "autre. Rien n'a été enregistré."),
                                     QStringLiteral("Les classes %1 n'existent plus : elles ont été supprimées, sur ce poste ou "
                                                    "sur un autre. Rien n'a été enregistré.")};
    static const TSorteParent niveau{QStringLiteral("niveau"), QStringLiteral("code"), QStringLiteral("garde_niveau"),
                                     QStringLiteral("Le niveau %1 n'existe plus : il a été supprimé, sur ce poste ou sur un "
                                                    "autre. Rien n'a été enregistré."),
                                     QStringLiteral("Les niveaux %1 n'existent plus : ils ont été supprimés, sur ce poste ou "
                                                    "sur un autre. Rien n'a été enregistré.")};
    static const TSorteParent examen{QStringLiteral("examens"), QStringLiteral("num"), QStringLiteral("garde_examen"),
                                     QStringLiteral("L'examen %1 n'existe plus : il a été supprimé, sur ce poste ou sur un "
                                                    "autre. Rien n'a été enregistré."),
                                     QStringLiteral("Les examens %1 n'existent plus : ils ont été supprimés, sur ce poste "
                                                    "ou sur un autre. Rien n'a été enregistré.")};
    switch (p) {
    case TParentGarde::Eleve: return eleve;
    case TParentGarde::Classe: return classe;
    case TParentGarde::Niveau: return niveau;
    case TParentGarde::Examen: return examen;
    }
    return eleve;
}

std::atomic<bool> gardesSurServeurSeul{false};

bool EcrireGardes()
{
    return gardesSurServeurSeul.load() || ServeurReplique();
}

// The keys of the list whose parent row exists, as stored.
QStringList Existants(const TSorteParent& s, const QStringList& Cles, const QString& Verrou)
{
    QMap<QString, QVariant> p;
    const QString in = InListe(Cles, p, QStringLiteral("k"));
    TEntityQuery q(QStringLiteral("ProviderDonneeParentsGardes"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT %2 AS k FROM %1 WHERE %2 IN (").arg(s.table, s.colonne) + in + QLatin1Char(')') + Verrou},
                               p);
    QStringList trouves;
    for (d.First(); !d.Eof(); d.Next()) trouves << d.FieldByName(QStringLiteral("k")).AsString();
    return trouves;
}

} // namespace

bool ServeurReplique()
{
    // By the connection's own name: a connection keeps its server for its life.
    static QMutex garde;
    static QHash<QString, bool> lus;
    TSQLConnection* c = TQDataModule->TQSQLConnection;
    {
        QMutexLocker l(&garde);
        if (auto it = lus.constFind(c->Jeton()); it != lus.constEnd()) return *it;
    }
    bool replique = false;
    try {
        TEntityQuery q(QStringLiteral("ProviderDonneeWsrepOn"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT @@wsrep_on AS v")});
        d.First();
        replique = !d.IsEmpty() && d.FieldByName(QStringLiteral("v")).AsInteger() == 1;
    } catch (const EDatabaseError& e) {
        // A server without the variable (1193) does not replicate; any other failure is the write's.
        if (e.Code != 1193) throw;
    }
    QMutexLocker l(&garde);
    lus.insert(c->Jeton(), replique);
    return replique;
}

void EcrireGardesSurServeurSeul(bool Oui)
{
    gardesSurServeurSeul = Oui;
}

QString ClauseVerrouParent()
{
    return ServeurReplique() ? QStringLiteral(" LOCK IN SHARE MODE") : QStringLiteral(" FOR UPDATE");
}

QStringList VerrouillerParents(TParentGarde Parent, const QStringList& Cles)
{
    if (Cles.isEmpty()) return {};
    const QStringList trouves = Existants(Sorte(Parent), Cles, ClauseVerrouParent());
    GarderParents(Parent, trouves);
    return trouves;
}

bool VerrouillerParent(TParentGarde Parent, const QVariant& Cle)
{
    return !VerrouillerParents(Parent, {Cle.toString()}).isEmpty();
}

void GarderParents(TParentGarde Parent, const QStringList& Cles)
{
    QStringList cles = Cles;
    cles.removeDuplicates();
    if (cles.isEmpty() || !EcrireGardes()) return;
    const TSorteParent& s = Sorte(Parent);
    // Named by the connection: no other connection of any node writes a row of the same key.
    QMap<QString, QVariant> p{{QStringLiteral("j"), TQDataModule->TQSQLConnection->Jeton()}};
    const QString in = InListe(cles, p, QStringLiteral("k"));
    QStringList valeurs;
    for (qsizetype i = 0; i < cles.size(); ++i) valeurs << QStringLiteral("(:j, :k%1)").arg(i);
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    try {
        TTQDataModule::Exec(&query, QStringLiteral("INSERT INTO %1 (jeton, %2) VALUES ").arg(s.garde, s.colonne) + valeurs.join(QStringLiteral(", ")), p);
    } catch (const EDatabaseError& e) {
        // 1452: a parent deleted since the caller read it (the statement alone was undone).
        if (e.Code != 1452) throw;
        const QStringList trouves = Existants(s, cles, QString());
        QStringList partis;
        for (const QString& k : cles)
            if (!trouves.contains(k)) partis << QStringLiteral("« ") + k + QStringLiteral(" »");
        if (partis.isEmpty()) throw;
        throw ERefus((partis.size() == 1 ? s.parti : s.partis).arg(partis.join(QStringLiteral(", "))));
    }
    // Deleted at once, each by its whole primary key (no lock on its neighbours): the shared key of
    // the parent stays in what the cluster certifies.
    TTQDataModule::Exec(&query, QStringLiteral("DELETE FROM %1 WHERE jeton = :j AND %2 IN (").arg(s.garde, s.colonne) + in + QLatin1Char(')'), p);
}

int VerrouillerElevesSelectionnes(const QString& Annee, const QString& Condition, const QMap<QString, QVariant>& Params)
{
    int n = 0;
    {
        // The locking read waits for a deletion under way and then reads what it left. It reads a
        // column of the rows themselves (exclu, in no index): it locks the students' rows, which a
        // deletion locks first, not the entries of an index alone.
        TEntityQuery q(QStringLiteral("ProviderDonneeElevesGardes"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS n, MAX(E.exclu) AS x FROM %1 E WHERE ")
                                        .arg(YearTable(Annee, QStringLiteral("eleve"))) +
                                    Condition + QStringLiteral(" LOCK IN SHARE MODE")},
                                   Params);
        d.First();
        n = d.IsEmpty() ? 0 : d.FieldByName(QStringLiteral("n")).AsInteger();
    }
    if (n > 0) GarderElevesSelectionnes(Annee, Condition, Params);
    return n;
}

void GarderElevesSelectionnes(const QString& Annee, const QString& Condition, const QMap<QString, QVariant>& Params)
{
    if (!EcrireGardes()) return;
    // Their guard rows, named by the connection (see GarderParents), then deleted by that name
    // alone: an equality on the first column of the key locks no row of another connection.
    const QString garde = YearTable(Annee, QStringLiteral("garde_eleve"));
    QMap<QString, QVariant> p = Params;
    const QVariant jeton = TQDataModule->TQSQLConnection->Jeton();
    p.insert(QStringLiteral("jeton_garde"), jeton);
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    qint64 ecrites = 0;
    try {
        ecrites = TTQDataModule::Exec(&query,
                                      QStringLiteral("INSERT INTO %1 (jeton, mat) SELECT :jeton_garde, E.mat FROM %2 E WHERE ")
                                              .arg(garde, YearTable(Annee, QStringLiteral("eleve"))) +
                                          Condition,
                                      p);
    } catch (const EDatabaseError& e) {
        // 1452: a student who came into the selection after the locking read, deleted since (the
        // statement alone was undone): a change made at the same moment by another workstation,
        // which the computation meets as any other, by running once more.
        if (e.Code != 1452) throw;
        throw EDatabaseError(ExceptionMessage(e), 1213);
    }
    if (ecrites != 0)
        TTQDataModule::Exec(&query, QStringLiteral("DELETE FROM %1 WHERE jeton = :jeton_garde").arg(garde),
                            {{QStringLiteral("jeton_garde"), jeton}});
}

void VerrouillerLignes(const QString& Table, const QStringList& Cles)
{
    QStringList cles = Cles;
    cles.sort();
    cles.removeDuplicates();
    if (cles.isEmpty()) return;
    QMap<QString, QVariant> p{{QStringLiteral("t"), Table}};
    QString valeurs;
    for (qsizetype i = 0; i < cles.size(); ++i) {
        const QString nom = QStringLiteral("c") + QString::number(i);
        valeurs += (i ? QStringLiteral(", (:t, :") : QStringLiteral("(:t, :")) + nom + QStringLiteral(", 1)");
        p.insert(nom, cles[i]);
    }
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    TTQDataModule::Exec(&query,
                        QStringLiteral("INSERT INTO verrou_ligne (nom_table, cle, n) VALUES ") + valeurs
                            + QStringLiteral(" ON DUPLICATE KEY UPDATE n = n + 1"),
                        p);
    // Deleted at once, each by its whole key: the row's lock stays with the transaction (on one
    // server the next writer of the key waits for its end) and its key with what the cluster
    // certifies, and no row is left behind.
    TTQDataModule::Exec(&query,
                        QStringLiteral("DELETE FROM verrou_ligne WHERE nom_table = :t AND cle IN (") +
                            InListe(cles, p, QStringLiteral("c")) + QLatin1Char(')'),
                        p);
}

bool VerrouillerLigne(const QString& Table, const QString& Colonne, const QVariant& Cle)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeVerrouLigne"), true);
    return !q.Open({QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :cle FOR UPDATE").arg(Table, Colonne)}, {{QStringLiteral("cle"), Cle}})
                .IsEmpty();
}

bool EstTableVerrousAbsente(const std::exception& e)
{
    auto* db = dynamic_cast<const EDatabaseError*>(&e);
    if (!db || db->Code != 1146) return false;
    const QString m = ExceptionMessage(e);
    return m.contains(QLatin1String("verrou_ligne"), Qt::CaseInsensitive) || m.contains(QLatin1String("garde_"), Qt::CaseInsensitive);
}

void CreerTableVerrous()
{
    // The same tables as sql/year/10_tables.sql creates.
    TSQLConnection* c = TQDataModule->TQSQLConnection;
    const QString suite = QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");
    c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS verrou_ligne (nom_table VARCHAR(30) NOT NULL, cle VARCHAR(60) NOT NULL, "
                              "n INT NOT NULL DEFAULT 0, PRIMARY KEY (nom_table, cle))")
               + suite);
    c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS garde_eleve (jeton CHAR(16) NOT NULL, mat VARCHAR(30) NOT NULL, "
                              "PRIMARY KEY (jeton, mat), KEY idx_garde_eleve_mat (mat), CONSTRAINT fk_garde_eleve FOREIGN KEY "
                              "(mat) REFERENCES eleve (mat))")
               + suite);
    c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS garde_classe (jeton CHAR(16) NOT NULL, code VARCHAR(15) NOT NULL, "
                              "PRIMARY KEY (jeton, code), KEY idx_garde_classe_code (code), CONSTRAINT fk_garde_classe FOREIGN KEY "
                              "(code) REFERENCES classe (code))")
               + suite);
    c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS garde_niveau (jeton CHAR(16) NOT NULL, code VARCHAR(10) NOT NULL, "
                              "PRIMARY KEY (jeton, code), KEY idx_garde_niveau_code (code), CONSTRAINT fk_garde_niveau FOREIGN KEY "
                              "(code) REFERENCES niveau (code))")
               + suite);
    c->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS garde_examen (jeton CHAR(16) NOT NULL, num INT NOT NULL, "
                              "PRIMARY KEY (jeton, num), KEY idx_garde_examen_num (num), CONSTRAINT fk_garde_examen FOREIGN KEY "
                              "(num) REFERENCES examens (num))")
               + suite);
}

namespace {
// A reference kind: its table and key column, and how a refusal names one of them.
struct TSorteReference {
    QString table, colonne, nom;
    bool feminin;
};

const TSorteReference& SorteReference(TReference r)
{
    static const TSorteReference sortes[] = {
        {QStringLiteral("langue"), QStringLiteral("id"), QStringLiteral("La langue"), true},
        {QStringLiteral("section"), QStringLiteral("id"), QStringLiteral("La section"), true},
        {QStringLiteral("matiere"), QStringLiteral("code"), QStringLiteral("La matière"), true},
        {QStringLiteral("personnel"), QStringLiteral("mat"), QStringLiteral("Le membre du personnel"), false},
        {QStringLiteral("departement"), QStringLiteral("num"), QStringLiteral("Le département"), false},
        {QStringLiteral("salle"), QStringLiteral("id"), QStringLiteral("La salle"), true},
        {QStringLiteral("grade"), QStringLiteral("id"), QStringLiteral("Le grade"), false},
        {QStringLiteral("fonction"), QStringLiteral("id"), QStringLiteral("La fonction"), true},
        {QStringLiteral("series"), QStringLiteral("num"), QStringLiteral("La série"), true},
        {QStringLiteral("examens"), QStringLiteral("num"), QStringLiteral("L'examen"), false},
        {QStringLiteral("utilisateur"), QStringLiteral("login"), QStringLiteral("Le compte"), false},
    };
    return sortes[static_cast<int>(r)];
}
} // namespace

bool GarderReference(TReference Ref, const QVariant& Cle)
{
    const TSorteReference& s = SorteReference(Ref);
    VerrouillerLignes(s.table, {Cle.toString()});
    TEntityQuery q(QStringLiteral("ProviderDonneeReferenceGardee"), true);
    return !q.Open({QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :cle").arg(s.table, s.colonne)}, {{QStringLiteral("cle"), Cle}})
                .IsEmpty();
}

void GarderReferences(TReference Ref, const QStringList& Cles)
{
    VerrouillerLignes(SorteReference(Ref).table, Cles);
}

QString ReferenceSupprimee(TReference Ref, const QString& Nom)
{
    const TSorteReference& s = SorteReference(Ref);
    return QStringLiteral("%1 « %2 » n'existe plus : %3 été supprimé%4, sur ce poste ou sur un autre. Rien n'a été enregistré.")
        .arg(s.nom, Nom, s.feminin ? QStringLiteral("elle a") : QStringLiteral("il a"),
             s.feminin ? QStringLiteral("e") : QString());
}

void ExigerReference(TReference Ref, const QVariant& Cle, const QString& Nom)
{
    if (!GarderReference(Ref, Cle)) throw ERefus(ReferenceSupprimee(Ref, Nom.isEmpty() ? Cle.toString() : Nom));
}
