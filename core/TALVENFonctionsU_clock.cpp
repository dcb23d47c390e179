#include "TALVENFonctionsU.h"

#include "System.h"
#include "TQDataModuleU.h"

QDateTime GetServerDateTime()
{
    if (!TQDataModule) throw EDatabaseError(QStringLiteral("Impossible de renvoyer l'heure du serveur."));
    auto* query = new TSQLQuery(TQDataModule, TQDataModule->TQTarquelinSQLConnection);
    auto* provider = new TDataSetProvider(TQDataModule, query);
    provider->setObjectName(QStringLiteral("ProviderDonnee"));
    auto* data = new TClientDataSet(TQDataModule);
    data->ProviderName = provider->objectName();
    data->Provider = provider;
    struct Cleanup {
        QObject* a; QObject* b; QObject* c;
        ~Cleanup() { delete c; delete b; delete a; }
    } cleanup{query, provider, data};

    query->SQL << QStringLiteral("SELECT NOW() AS date_time_now");
    data->Open();
    if (data->RecordCount() == 0) throw EDatabaseError(QStringLiteral("Impossible de renvoyer l'heure du serveur."));
    if (data->RecordCount() > 1) throw EDatabaseError(QStringLiteral("Impossible de renvoyer un résultat unique."));
    return data->FieldByName(QStringLiteral("date_time_now")).AsDateTime();
}

QString AnneeScolaireOf(const QDate& date)
{
    return QString::number(date.year()) + QLatin1Char('/') + QString::number(date.year() + 1);
}

QString GetAnneeScolaireCourante()
{
    return AnneeScolaireOf(GetServerDateTime().date());
}

QString GetIP()
{
    const QString ip = FirstIPv4Address();
    if (ip.isEmpty()) throw Exception(QStringLiteral("GetIP : aucune adresse IPv4 sur ce poste."));
    return ip;
}

QString GetMachineName()
{
    return ComputerName();
}

QString GetTempDirectory()
{
    return TempDirectory();
}
