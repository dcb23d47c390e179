/*
 * Reads and writes the rooms of table salle. RefusSalle checks a typed name before anything is
 * written, and takes no guard. The writes run in EcrireEnTransaction, take the guards they need,
 * then repeat the test that matters there: the name for an addition or a change, the uses of the
 * room for a deletion. A refusal found inside is thrown as ERefus, which leaves the transaction's
 * function before its SQL statement. AjouterSalle, ModifierSalle and SupprimerSalle then close the
 * data module's datasets and return the transaction's result.
 */
#include "DonneesSalles.h"

#include "ClesUniques.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GardesReferences.h"
#include "GridList.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"

QString RefusSalle(const QString& Nom, int IdModifie)
{
    // Presence is tested first, so an empty name gets its own message and costs no query.
    if (Nom.isEmpty()) return QStringLiteral("Veuillez saisir le nom de la salle.");
    if (const QString r = RefusSaisie({{QStringLiteral("Le nom de la salle"), Nom.trimmed(), QStringLiteral("salle"), QStringLiteral("nom")}});
        !r.isEmpty())
        return r;
    // The filter leaves out the room being changed: with IdModifie 7, row 7 is skipped and the
    // room may keep its own name. The answer holds only for the moment of the read, as another
    // write may take the name before this one starts; VerifierNomSalle asks again for that reason.
    const TDoublon doublon = ChercherDoublon(QStringLiteral("SELECT id, nom FROM salle"),
                                             [IdModifie](const QVariant& id) { return id.toInt() == IdModifie; }, Nom);
    return doublon != TDoublon::Aucun ? QStringLiteral("Il existe une salle portant ce nom.") : QString();
}

namespace {
// Inside the write: the guard of the name the room takes, then no other room holds it (as the
// schema's key compares names), named when one does. IdModifie: the room changed, 0 when adding.
void VerifierNomSalle(const QString& Nom, int IdModifie)
{
    // Taken before the SELECT, so that the read comes after any earlier write of the same name.
    // "Salle 12" and "SALLE12" both give the key "nom:SALLE12" and so wait on one guard.
    VerrouillerLignes(QStringLiteral("salle"), {GardeValeur(QStringLiteral("nom"), Nom)});
    // Column and parameter go through ValeurComparee with the same key, so both sides are compared
    // in the same form. One row is enough, since the message names a single room.
    const QList<QVariantList> autres =
        LireLignes(QStringLiteral("SELECT nom FROM salle WHERE id <> :id AND %1 = %2 ORDER BY id LIMIT 1")
                       .arg(ValeurComparee(CleNomSalle, QStringLiteral("nom")), ValeurComparee(CleNomSalle, QStringLiteral(":nom"))),
                   {{QStringLiteral("id"), IdModifie}, {QStringLiteral("nom"), Nom}});
    if (!autres.isEmpty())
        throw ERefus(QStringLiteral("Il existe une salle portant ce nom : « %1 », enregistrée sur ce poste ou sur un autre. "
                                    "Rien n'a été enregistré.")
                         .arg(autres.first().value(0).toString()));
}
} // namespace

bool AjouterSalle(const QString& Nom, int Capacite)
{
    const bool ok = EcrireEnTransaction([&] {
        // Trimmed here and in the INSERT alike: the name checked must be the name stored.
        VerifierNomSalle(Nom.trimmed(), 0);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO salle(nom, capacite) VALUES(:nom, :capacite)"),
                            {{QStringLiteral("nom"), Nom.trimmed()}, {QStringLiteral("capacite"), Capacite}});
    });
    // Done whatever the value of ok, so after a refusal too.
    TQDataModule->CloseAllDataSet();
    // A year made before the name's key gets it once its names differ.
    AssurerCleUnique(CleNomSalle);
    return ok;
}

bool ModifierSalle(int Id, const QString& Nom, int Capacite, const QString& AncienNom)
{
    const bool ok = EcrireEnTransaction([&] {
        // The room itself, under its guard (which its deletion takes): gone, nothing is changed
        // and the user is told.
        ExigerReference(TReference::Salle, Id, AncienNom);
        // Id leaves the room itself out, so a change of capacity alone passes under the same name.
        VerifierNomSalle(Nom, Id);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE salle SET nom = :nom, capacite = :capacite WHERE id = :id"),
                            {{QStringLiteral("nom"), Nom}, {QStringLiteral("capacite"), Capacite}, {QStringLiteral("id"), Id}});
    });
    TQDataModule->CloseAllDataSet();
    AssurerCleUnique(CleNomSalle);
    return ok;
}

QString RefusSuppressionSalle(int Id)
{
    // Both queries below share this parameter.
    const QMap<QString, QVariant> p{{QStringLiteral("id"), Id}};
    QStringList classes;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT code FROM classe WHERE id_salle = :id ORDER BY code"), p))
        classes << r.value(0).toString();
    // Classes come before lessons: a room used by both is refused with its classes named, and the
    // lessons are not counted.
    if (!classes.isEmpty())
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des classes logées dans cette salle : ") +
               EnumererNoms(classes) + QLatin1Char('.');
    const int lecons = LireValeur(QStringLiteral("SELECT COUNT(*) FROM classe_lecon WHERE id_salle = :id"), p).toInt();
    // One lesson reads "une leçon", three read "3 leçons".
    if (lecons > 0)
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des leçons prévues pour être enseignées dans cette "
                              "salle (%1).")
            .arg(lecons == 1 ? QStringLiteral("une leçon") : QStringLiteral("%1 leçons").arg(lecons));
    return QString();
}

bool SupprimerSalle(int Id, const QString& Nom)
{
    const bool ok = EcrireEnTransaction([&] {
        // The room's guard, which the writes that lodge a class in it take: what uses it is read as
        // such a write left it.
        if (!GarderReference(TReference::Salle, Id))
            throw ERefus(ReferenceDejaSupprimee(TReference::Salle, Nom.isEmpty() ? QString::number(Id) : Nom));
        // Must stay after the guard and before the DELETE. The same function can be asked
        // beforehand without a guard, but its answer may have changed since.
        if (const QString r = RefusSuppressionSalle(Id); !r.isEmpty()) throw ERefus(r);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM salle WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

std::unique_ptr<TClientDataSet> LireSalles(const QString& Texte, bool Decroissant)
{
    QString sql = QStringLiteral("SELECT id, nom, capacite FROM salle");
    QMap<QString, QVariant> params;
    // An empty text adds neither the condition nor its parameter, so the whole table is listed.
    if (!Texte.isEmpty()) {
        sql += QStringLiteral(" WHERE UPPER(nom) LIKE :texte");
        params.insert(QStringLiteral("texte"), MotifContient(Texte));
    }
    // The id settles the order of equal names, and stays ascending even when the names descend.
    sql += QStringLiteral(" ORDER BY nom ") + (Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC")) + QStringLiteral(", id ASC");
    return LireDonnees(sql, params);
}
