/*
 * Builds and wires the database components that the rest of the program shares, and runs
 * statements on them. Two connections each have their own queries and read chains, where a client
 * dataset reads through a provider from a query. ConfigureConnections gives both connections their
 * settings from the login state. One transaction at a time is tracked on the school-year
 * connection, with Tx following its state. OpenChain and Exec reset a query fully before each
 * statement, so the same component can serve many statements in a row.
 */
#include "TQDataModuleU.h"

#include "Dialogs.h"
#include "LoginState.h"

#include <QRandomGenerator>

// Starts null in each thread. The constructor does not set it: whoever creates a module assigns
// it.
thread_local TTQDataModule* TQDataModule = nullptr;

namespace {
template <class T> T* Make(QObject* owner, const char* name)
{
    auto* c = new T(owner);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}
} // namespace

TTQDataModule::TTQDataModule(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("TQDataModule"));
    TQSQLConnection = new TSQLConnection(this, QStringLiteral("TQCONNECTION"));
    TQSQLConnection->setObjectName(QStringLiteral("TQSQLConnection"));
    TQTarquelinSQLConnection = new TSQLConnection(this, QStringLiteral("TQTarquelinSQLConnection"));

    auto query = [this](const char* name, TSQLConnection* c) {
        auto* q = Make<TSQLQuery>(this, name);
        q->SQLConnection = c;
        return q;
    };
    SQLQuery1 = query("SQLQuery1", TQSQLConnection);
    SQLQuery2 = query("SQLQuery2", TQSQLConnection);
    SQLQuery3 = query("SQLQuery3", TQSQLConnection);
    SQLQuery4 = query("SQLQuery4", TQSQLConnection);

    // The client dataset refers to its provider by name, not by pointer, so p must be both the
    // provider's object name and the ProviderName.
    auto chain = [this, &query](const char* q, const char* p, const char* c, TSQLConnection* conn,
                                TSQLQuery*& qq, TDataSetProvider*& pp, TClientDataSet*& cc) {
        qq = query(q, conn);
        pp = Make<TDataSetProvider>(this, p);
        pp->DataSet = qq;
        cc = Make<TClientDataSet>(this, c);
        cc->ProviderName = QString::fromLatin1(p);
    };
    chain("SQLQueryDonnees1", "DataSetProviderDonnees1", "ClientDataSetDonnees1", TQSQLConnection, SQLQueryDonnees1,
          DataSetProviderDonnees1, ClientDataSetDonnees1);
    chain("SQLQueryDonnees2", "DataSetProviderDonnees2", "ClientDataSetDonnees2", TQSQLConnection, SQLQueryDonnees2,
          DataSetProviderDonnees2, ClientDataSetDonnees2);
    chain("SQLQueryDonnees3", "DataSetProviderDonnees3", "ClientDataSetDonnees3", TQSQLConnection, SQLQueryDonnees3,
          DataSetProviderDonnees3, ClientDataSetDonnees3);
    chain("TarquelinSQLQueryDonnee", "TarquelinDataSetProvider", "TarquelinClientDataSetDonnee",
          TQTarquelinSQLConnection, TarquelinSQLQueryDonnee, TarquelinDataSetProvider, TarquelinClientDataSetDonnee);
    TarquelinSQLQuery = query("TarquelinSQLQuery", TQTarquelinSQLConnection);
}

// The pointer is cleared only if it designates this module, so destroying another instance leaves
// the current one in place.
TTQDataModule::~TTQDataModule()
{
    if (TQDataModule == this) TQDataModule = nullptr;
}

// Tx is created only once the connection has started the transaction; if that raises, no new Tx is
// recorded.
void TTQDataModule::StartTransaction()
{
    TQSQLConnection->StartTransaction();
    Tx = std::make_unique<TTransactionDesc>();
}

// If Commit raises, Tx stays set until RollbackTransaction clears it.
void TTQDataModule::CommitTransaction()
{
    TQSQLConnection->Commit();
    Tx.reset();
}

void TTQDataModule::RollbackTransaction()
{
    // Nothing is open on the connection, so there is nothing to undo; only a leftover Tx is
    // dropped.
    if (!TQSQLConnection->InTransaction()) {
        Tx.reset();
        return;
    }
    // Dropped before the attempt, so Tx is empty whether or not the rollback succeeds.
    Tx.reset();
    try {
        TQSQLConnection->Rollback();
    } catch (const std::exception& e) {
        // Called while an error is being handled: that first error is the one reported. The
        // session is closed, so the server discards what the transaction wrote.
        qWarning("Annulation de la transaction impossible : %s", e.what());
        TQSQLConnection->Close();
    }
}

// Closes the four runners and the first two read chains, each client dataset before the query that
// feeds it. The third chain and the central components are not in the list and keep their state.
void TTQDataModule::CloseAllDataSet()
{
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (TDataSet* d : {static_cast<TDataSet*>(SQLQuery1), static_cast<TDataSet*>(SQLQuery2),
                        static_cast<TDataSet*>(SQLQuery3), static_cast<TDataSet*>(SQLQuery4),
                        static_cast<TDataSet*>(ClientDataSetDonnees1), static_cast<TDataSet*>(SQLQueryDonnees1),
                        static_cast<TDataSet*>(ClientDataSetDonnees2), static_cast<TDataSet*>(SQLQueryDonnees2)})
        d->Close();
}

// Closes the datasets of the central connection; the connection object itself is not touched here.
void TTQDataModule::CloseTarquelinConnection()
{
    TarquelinClientDataSetDonnee->Close();
    TarquelinSQLQueryDonnee->Close();
    TarquelinSQLQuery->Close();
}

// Either deletes the component or, with Free false, keeps it alive under another name, which frees
// the old name for a new component. An unknown name does nothing.
void TTQDataModule::cleanComponentByName(const QString& ComponentName, bool Free)
{
    try {
        QObject* c = FindComponent(this, ComponentName);
        if (!c) return;
        if (Free) {
            delete c;
        } else {
            // Gives a number from 0 to 999999, so "Abc" may become "Abc48213".
            const quint32 n = QRandomGenerator::global()->bounded(1000000u);
            c->setObjectName(ComponentName + QString::number(n));
        }
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e),
                   TMsgDlgType::mtError, mbOK);
    }
}

// Both connections share server, user, port and password; only the database name differs.
void TTQDataModule::ConfigureConnections()
{
    const TLoginState& s = Session();
    TQTarquelinSQLConnection->SetParams(s.Serveur, s.BaseDeDonneesTQ, s.Utilisateur, s.Port, s.MotDePasse);
    TQSQLConnection->SetParams(s.Serveur, s.BaseDeDonnees, s.Utilisateur, s.Port, s.MotDePasse);
}

// The query must be ready before data opens, since opening pulls the rows through the provider.
// Closing data first forces a fresh read instead of keeping the previous rows.
void TTQDataModule::OpenChain(TSQLQuery* query, TClientDataSet* data, const QString& statement,
                              const QMap<QString, QVariant>& params)
{
    query->Close();
    query->SQL.clear();
    query->SQL << statement;
    query->ClearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it) query->Bind(it.key(), it.value());
    data->Close();
    data->Open();
}

// Clearing the old text and parameters lets a caller reuse one query in a loop, as
// UpdateEffectifClasses and SupprimerEleves do. Returns what ExecSQL gives.
qint64 TTQDataModule::Exec(TSQLQuery* query, const QString& statement, const QMap<QString, QVariant>& params)
{
    query->Close();
    query->SQL.clear();
    query->SQL << statement;
    query->ClearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it) query->Bind(it.key(), it.value());
    return query->ExecSQL();
}
