#include "DonneesDroits.h"

#include "Database.h"
#include "DonneesUtilisateurs.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "TQDataModuleU.h"

namespace DonneesDroits {

QStringList Lire(const QString& login)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT droit FROM DROITS WHERE utilisateur = :login"),
                             {{QStringLiteral("login"), login}});
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    QStringList codes;
    for (d->First(); !d->Eof(); d->Next()) codes << d->FieldByName(QStringLiteral("droit")).AsString();
    dm->CloseAllDataSet();
    return codes;
}

bool Remplacer(const QString& login, const QStringList& codes, const QString& libelle)
{
    QStringList valeurs;
    QMap<QString, QVariant> params{{QStringLiteral("login"), login}};
    for (const QString& code : codes) {
        const QString nom = QStringLiteral("d%1").arg(valeurs.size());
        valeurs << QStringLiteral("(:") + nom + QStringLiteral(", :login)");
        params.insert(nom, code);
    }
    return EcrireEnTransaction(
        [&] {
            TTQDataModule* dm = TQDataModule;
            TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM DROITS WHERE utilisateur = :login"),
                                {{QStringLiteral("login"), login}});
            if (!valeurs.isEmpty())
                TTQDataModule::Exec(dm->SQLQuery2,
                                    QStringLiteral("INSERT INTO droits (droit, utilisateur) VALUES ") + valeurs.join(QStringLiteral(", ")),
                                    params);
        },
        {Session().Login, libelle, QStringLiteral("Modification"), DomaineAdministration}, false,
        QStringLiteral("Opération annulée. Une erreur s'est produite "));
}

} // namespace DonneesDroits
