#include "DonneesSalles.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"

QString RefusSalle(const QString& Nom, int IdModifie)
{
    if (Nom.isEmpty()) return QStringLiteral("Veuillez saisir le nom de la salle.");
    if (const QString r = RefusSaisie({{QStringLiteral("Le nom de la salle"), Nom.trimmed(), QStringLiteral("salle"), QStringLiteral("nom")}});
        !r.isEmpty())
        return r;
    const TDoublon doublon = ChercherDoublon(QStringLiteral("SELECT id, nom FROM salle"),
                                             [IdModifie](const QVariant& id) { return id.toInt() == IdModifie; }, Nom);
    return doublon != TDoublon::Aucun ? QStringLiteral("Il existe une salle portant ce nom.") : QString();
}

bool AjouterSalle(const QString& Nom, int Capacite)
{
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO salle(nom, capacite) VALUES(:nom, :capacite)"),
                            {{QStringLiteral("nom"), Nom.trimmed()}, {QStringLiteral("capacite"), Capacite}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

bool ModifierSalle(int Id, const QString& Nom, int Capacite)
{
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE salle SET nom = :nom, capacite = :capacite WHERE id = :id"),
                            {{QStringLiteral("nom"), Nom}, {QStringLiteral("capacite"), Capacite}, {QStringLiteral("id"), Id}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

QString RefusSuppressionSalle(int Id)
{
    auto existe = [Id](const QString& sql) { return ExisteLigne(sql, {{QStringLiteral("id"), Id}}); };
    if (existe(QStringLiteral("SELECT code FROM classe WHERE id_salle = :id LIMIT 1")))
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des classes logées dans cette salle.");
    if (existe(QStringLiteral("SELECT id FROM classe_lecon WHERE id_salle = :id LIMIT 1")))
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des leçons prévues pour être enseignées dans cette salle.");
    return QString();
}

bool SupprimerSalle(int Id)
{
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM salle WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

std::unique_ptr<TClientDataSet> LireSalles(const QString& Texte, bool Decroissant)
{
    QString sql = QStringLiteral("SELECT id, nom, capacite FROM salle");
    QMap<QString, QVariant> params;
    if (!Texte.isEmpty()) {
        sql += QStringLiteral(" WHERE UPPER(nom) LIKE :texte");
        params.insert(QStringLiteral("texte"), MotifContient(Texte));
    }
    sql += QStringLiteral(" ORDER BY nom ") + (Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC")) + QStringLiteral(", id ASC");
    return LireDonnees(sql, params);
}
