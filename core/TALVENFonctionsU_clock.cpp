/*
 * Gives the current time by the database server's clock, the school year drawn from it, and the
 * workstation's address, name and temporary folder. While a THorlogeServeur exists, the thread's
 * first request reads the server and later ones add the time elapsed since; without one, each
 * request runs its own query.
 */
#include "TALVENFonctionsU.h"

#include "HorlogeServeur.h"
#include "MemoireDuFil.h"
#include "System.h"
#include "TQDataModuleU.h"

#include <QElapsedTimer>

namespace {

// The reading of the server's clock of this thread's THorlogeServeur scope.
struct Horloge {
    // Until this is true, heure and depuis hold nothing usable.
    bool lue = false;
    QDateTime heure;
    QElapsedTimer depuis;
};
using Memoire = TMemoireDuFil<Horloge>;

QDateTime LireHeureServeur(bool millisecondes)
{
    if (!TQDataModule) throw EDatabaseError(QStringLiteral("Impossible de renvoyer l'heure du serveur."));
    auto* query = new TSQLQuery(TQDataModule, TQDataModule->TQTarquelinSQLConnection);
    auto* provider = new TDataSetProvider(TQDataModule, query);
    provider->setObjectName(QStringLiteral("ProviderDonnee"));
    auto* data = new TClientDataSet(TQDataModule);
    data->ProviderName = provider->objectName();
    data->Provider = provider;
    // Frees dataset, provider and query in that order on every way out, the exceptions below
    // included.
    struct Cleanup {
        QObject* a; QObject* b; QObject* c;
        ~Cleanup() { delete c; delete b; delete a; }
    } cleanup{query, provider, data};

    query->SQL << (millisecondes ? QStringLiteral("SELECT NOW(3) AS date_time_now") : QStringLiteral("SELECT NOW() AS date_time_now"));
    data->Open();
    if (data->RecordCount() == 0) throw EDatabaseError(QStringLiteral("Impossible de renvoyer l'heure du serveur."));
    if (data->RecordCount() > 1) throw EDatabaseError(QStringLiteral("Impossible de renvoyer un résultat unique."));
    return data->FieldByName(QStringLiteral("date_time_now")).AsDateTime();
}

} // namespace

THorlogeServeur::THorlogeServeur() { Memoire::Ouvrir(); }

THorlogeServeur::~THorlogeServeur() { Memoire::Fermer(); }

QDateTime GetServerDateTime()
{
    Horloge* h = Memoire::Active();
    if (!h) return LireHeureServeur(false);
    if (!h->lue) {
        // The base keeps its milliseconds so that the sum changes second at the right moment: read
        // at 10:00:00.900 and asked 200 ms later, it gives 10:00:01, where a base cut to 10:00:00
        // would still give 10:00:00.
        h->heure = LireHeureServeur(true);
        h->depuis.start();
        // Set last, so that a failed reading raises with lue still false and the next call asks
        // the server again.
        h->lue = true;
    }
    // Whole seconds, as the server's own NOW() gives them.
    const QDateTime t = h->heure.addMSecs(h->depuis.elapsed());
    return t.addMSecs(-t.time().msec());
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
