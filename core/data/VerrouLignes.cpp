#include "VerrouLignes.h"

#include "Database.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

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
}

bool VerrouillerLigne(const QString& Table, const QString& Colonne, const QVariant& Cle)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeVerrouLigne"), true);
    const bool existe = !q.Open({QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :cle FOR UPDATE").arg(Table, Colonne)},
                                {{QStringLiteral("cle"), Cle}})
                             .IsEmpty();
    VerrouillerLignes(Table, {Cle.toString()});
    return existe;
}

bool EstTableVerrousAbsente(const std::exception& e)
{
    auto* db = dynamic_cast<const EDatabaseError*>(&e);
    return db && db->Code == 1146 && ExceptionMessage(e).contains(QLatin1String("verrou_ligne"), Qt::CaseInsensitive);
}

void CreerTableVerrous()
{
    // The same table as sql/year/10_tables.sql creates.
    TQDataModule->TQSQLConnection->Execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS verrou_ligne (nom_table VARCHAR(30) NOT NULL, cle VARCHAR(60) NOT NULL, "
        "n INT NOT NULL DEFAULT 0, PRIMARY KEY (nom_table, cle)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
        "COLLATE=utf8mb4_unicode_ci"));
}
