/*
 * Reads and writes the teaching departments, and refuses a name already held, a leader who has
 * left the staff or the deletion of a department still in use. RefusDepartement gives an early
 * answer before a save, while the writes check again inside their own transaction, because another
 * workstation may have written in between. There a refusal is thrown as ERefus, which leaves the
 * transaction before its INSERT, UPDATE or DELETE runs. Guards are taken before the rows they
 * protect are read, and that order must be kept.
 */
#include "DonneesDepartements.h"

#include "ClesUniques.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GardesReferences.h"
#include "GridList.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

namespace {
// An empty text becomes SQL NULL, so that a department without a leader is recognised by the IS
// NULL test of LireDepartements; a stored empty string would be listed there as a bare " -- ".
QVariant OuNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Inside the write: the guard of the name the department takes, then no other department holds it
// (as the schema's key compares names), named when one does; and a leader newly chosen (other than
// Actuel, the one it has), under his guard, still a member of the staff. NumModifie: the
// department changed, 0 when adding.
void VerifierDepartement(const QString& Nom, const QString& Animateur, int NumModifie, const QString& Actuel = QString())
{
    // The guard comes before the SELECT: with the order reversed, two writes giving the same name
    // could both find it free.
    VerrouillerLignes(QStringLiteral("departement"), {GardeValeur(QStringLiteral("nom"), Nom)});
    // When adding, NumModifie is 0, so the condition num <> 0 leaves out no numbered department;
    // when changing, it leaves out the department itself, which may keep its own name.
    const QList<QVariantList> autres =
        LireLignes(QStringLiteral("SELECT nom FROM departement WHERE num <> :num AND %1 = %2 ORDER BY num LIMIT 1")
                       .arg(ValeurComparee(CleNomDepartement, QStringLiteral("nom")),
                            ValeurComparee(CleNomDepartement, QStringLiteral(":nom"))),
                   {{QStringLiteral("num"), NumModifie}, {QStringLiteral("nom"), Nom}});
    if (!autres.isEmpty())
        throw ERefus(QStringLiteral("Il existe un département portant ce nom : « %1 », enregistré sur ce poste ou sur un autre. "
                                    "Rien n'a été enregistré.")
                         .arg(autres.first().value(0).toString()));
    // A leader left as he was is not checked again: with Actuel and Animateur both "M12", the
    // department can still be renamed after M12 has left the staff. An empty leader needs no check
    // either.
    if (!Animateur.isEmpty() && Animateur != Actuel) ExigerReference(TReference::Personnel, Animateur);
}
} // namespace

QString RefusDepartement(const QString& Nom, int NumModifie)
{
    // The tests go from the cheapest to the one that reads the table, and the first that fails
    // gives the message.
    if (Nom.isEmpty()) return QStringLiteral("Veuillez saisir le nom du département");
    if (const QString r = RefusSaisie({{QStringLiteral("Le nom du département"), Nom, QStringLiteral("departement"), QStringLiteral("nom")}});
        !r.isEmpty())
        return r;
    // The lambda marks the department being changed by its number, so that its own name does not
    // count as a duplicate.
    const TDoublon doublon = ChercherDoublon(QStringLiteral("SELECT num, nom FROM departement"),
                                             [NumModifie](const QVariant& num) { return num.toInt() == NumModifie; }, Nom);
    return doublon != TDoublon::Aucun ? QStringLiteral("Il existe un département portant ce nom.") : QString();
}

int AjouterDepartement(const QString& Nom, const QString& Animateur, const QString& prefixeErreur)
{
    // The number is set inside the lambda but returned only when the whole write succeeded, as it
    // may already be filled when a later step rolls the insert back.
    TTQDataModule* dm = TQDataModule;
    int num = 0;
    const bool ok = EcrireEnTransaction(
        [&] {
            VerifierDepartement(Nom.trimmed(), Animateur, 0);
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("INSERT INTO departement(nom, animateur_pedagogique) VALUES(:nom, :animateur)"),
                                {{QStringLiteral("nom"), Nom.trimmed()}, {QStringLiteral("animateur"), OuNull(Animateur)}});
            // LAST_INSERT_ID() belongs to the connection and gives the last generated number, so
            // it is read right after the INSERT, before another insert on the same connection can
            // replace it.
            TTQDataModule::OpenChain(dm->SQLQueryDonnees3, dm->ClientDataSetDonnees3,
                                     QStringLiteral("SELECT LAST_INSERT_ID() AS num"));
            num = dm->ClientDataSetDonnees3->FieldByName(QStringLiteral("num")).AsInteger();
            dm->ClientDataSetDonnees3->Close();
        },
        {}, false, prefixeErreur);
    dm->CloseAllDataSet();
    // A year made before the name's key gets it once its names differ.
    AssurerCleUnique(CleNomDepartement);
    return ok ? num : 0;
}

bool ModifierDepartement(int Num, const QString& Nom, const QString& Animateur, const QString& AncienNom)
{
    // The steps depend on one another: the department is guarded, its present leader is read under
    // that guard, and only then can VerifierDepartement tell a new leader from an unchanged one.
    const bool ok = EcrireEnTransaction([&] {
        // The department itself, under its guard (which its deletion takes): gone, nothing is
        // changed and the user is told.
        ExigerReference(TReference::Departement, Num, AncienNom);
        const QString actuel =
            LireValeur(QStringLiteral("SELECT animateur_pedagogique FROM departement WHERE num = :num"), {{QStringLiteral("num"), Num}})
                .toString();
        VerifierDepartement(Nom, Animateur, Num, actuel);
        // Both columns are written each time, so an empty Animateur removes the leader.
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE departement SET nom = :nom, animateur_pedagogique = :animateur WHERE num = :num"),
                            {{QStringLiteral("nom"), Nom}, {QStringLiteral("animateur"), OuNull(Animateur)},
                             {QStringLiteral("num"), Num}});
    });
    TQDataModule->CloseAllDataSet();
    // Runs after the transaction, not within it, since adding a key in MySQL commits implicitly; a
    // rename may just have removed the last duplicate that prevented the key.
    AssurerCleUnique(CleNomDepartement);
    return ok;
}

QString RefusSuppressionDepartement(int Num)
{
    const QMap<QString, QVariant> p{{QStringLiteral("num"), Num}};
    QStringList membres;
    // The LEFT JOIN keeps a member who has no row in personne. TRIM then reduces the lone space to
    // an empty text and the member is shown by number alone: "E7", against "AB CD (E7)" for one
    // with a name.
    for (const QVariantList& r :
         LireLignes(QStringLiteral("SELECT E.mat, TRIM(CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) FROM personnel E "
                                   "LEFT JOIN personne P ON P.mat = E.mat WHERE E.dept = :num ORDER BY P.nom, P.pnom, E.mat"),
                    p))
        membres << (r.value(1).toString().isEmpty() ? r.value(0).toString()
                                                    : QStringLiteral("%1 (%2)").arg(r.value(1).toString(), r.value(0).toString()));
    if (!membres.isEmpty())
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants appartenant à ce département : ") +
               EnumererNoms(membres) + QLatin1Char('.');
    // Lessons are counted only when the department has no members, so the user sees one reason at
    // a time: 1 gives "une leçon", 3 gives "3 leçons".
    const int lecons = LireValeur(QStringLiteral("SELECT COUNT(*) FROM lecon WHERE id_departement = :num"), p).toInt();
    if (lecons > 0)
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des leçons non supprimées dans ce département (%1).")
            .arg(lecons == 1 ? QStringLiteral("une leçon") : QStringLiteral("%1 leçons").arg(lecons));
    return QString();
}

bool SupprimerDepartement(int Num, const QString& Nom)
{
    const bool ok = EcrireEnTransaction([&] {
        // The department's guard, which the writes that put a member of the staff in it take: its
        // members are read as such a write left them.
        if (!GarderReference(TReference::Departement, Num))
            throw ERefus(ReferenceDejaSupprimee(TReference::Departement, Nom.isEmpty() ? QString::number(Num) : Nom));
        // The reasons are read again here, under the guard, even if the caller has already asked
        // for them: a member may have been added since.
        if (const QString r = RefusSuppressionDepartement(Num); !r.isEmpty()) throw ERefus(r);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM departement WHERE num = :num"),
                            {{QStringLiteral("num"), Num}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

std::unique_ptr<TClientDataSet> LireDepartements(const QString& Texte, bool Decroissant)
{
    // The LEFT JOIN keeps departments without a leader. Leader M12 named AB CD gives "M12 -- AB
    // CD", and IFNULL prevents a missing name from turning the whole CONCAT into NULL.
    QString sql = QStringLiteral(
        "SELECT d.num, d.nom, d.animateur_pedagogique,\n"
        "IF(d.animateur_pedagogique IS NULL, '', CONCAT(d.animateur_pedagogique, ' -- ', IFNULL(p.nom, ''), ' ', "
        "IFNULL(p.pnom, ''))) AS enseignant\n"
        "FROM departement d LEFT JOIN personne p ON p.mat = d.animateur_pedagogique");
    QMap<QString, QVariant> params;
    if (!Texte.isEmpty()) {
        // A text that fills the whole field is a complete name.
        if (Texte.size() >= 40) {
            // Only the column is put in upper case here; the text is bound as received. A text of
            // 39 characters still goes through the LIKE below, one of 40 must equal the name.
            sql += QStringLiteral(" WHERE UPPER(d.nom) = :texte");
            params.insert(QStringLiteral("texte"), Texte);
        } else {
            sql += QStringLiteral(" WHERE UPPER(d.nom) LIKE :texte");
            params.insert(QStringLiteral("texte"), MotifContient(Texte));
        }
    }
    // The direction cannot be a bound parameter, so it is picked from two fixed words. The number
    // stays ascending both ways, which keeps equal names in a stable order.
    sql += QStringLiteral(" ORDER BY d.nom ") + (Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC")) + QStringLiteral(", d.num ASC");
    return LireDonnees(sql, params);
}
