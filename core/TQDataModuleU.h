#pragma once
// The one data module: the connection to the central database of school years, the connection to
// the selected school-year database with its one transaction, and the shared query components.

#include "Database.h"

#include <QObject>
#include <memory>

struct TTransactionDesc {
    QString IsolationLevel = QStringLiteral("READ COMMITTED");
};

class TTQDataModule : public QObject {
    Q_OBJECT
public:
    explicit TTQDataModule(QObject* owner = nullptr);
    ~TTQDataModule() override;

    // The school-year database and the central database.
    TSQLConnection* TQSQLConnection;
    TSQLConnection* TQTarquelinSQLConnection;

    // Shared statement runners.
    TSQLQuery* SQLQuery1;
    TSQLQuery* SQLQuery2;
    TSQLQuery* SQLQuery3;
    TSQLQuery* SQLQuery4;

    // Read chains: query -> provider -> client dataset.
    TSQLQuery* SQLQueryDonnees1;
    TDataSetProvider* DataSetProviderDonnees1;
    TClientDataSet* ClientDataSetDonnees1;
    TSQLQuery* SQLQueryDonnees2;
    TDataSetProvider* DataSetProviderDonnees2;
    TClientDataSet* ClientDataSetDonnees2;
    TSQLQuery* SQLQueryDonnees3;
    TDataSetProvider* DataSetProviderDonnees3;
    TClientDataSet* ClientDataSetDonnees3;

    // The central chain and the central statement runner.
    TSQLQuery* TarquelinSQLQueryDonnee;
    TDataSetProvider* TarquelinDataSetProvider;
    TClientDataSet* TarquelinClientDataSetDonnee;
    TSQLQuery* TarquelinSQLQuery;

    // The transaction of the school-year connection while one is open, nothing otherwise.
    std::unique_ptr<TTransactionDesc> Tx;

    void StartTransaction();
    void CommitTransaction();
    // Never raises: a rollback that fails is logged and the connection closed (the server then
    // discards the transaction), so the error being handled stays the one reported.
    void RollbackTransaction();
    void CloseAllDataSet();
    void CloseTarquelinConnection();
    void cleanComponentByName(const QString& ComponentName, bool Free);
    void DataModuleDestroy(QObject* sender) {}

    // Rewrites the five parameter lines of both connections from the login state.
    void ConfigureConnections();
    // Runs a read statement on a read chain: closes it, sets the statement and its parameters,
    // opens the client dataset.
    static void OpenChain(TSQLQuery* query, TClientDataSet* data, const QString& statement,
                          const QMap<QString, QVariant>& params = {});
    // Runs a write statement on a statement runner.
    static qint64 Exec(TSQLQuery* query, const QString& statement, const QMap<QString, QVariant>& params = {});
};

// The data module of the running thread: on the main thread the global instance, created at
// start-up (and afresh by each test); a worker thread that reads the database (a batch of report
// cards) installs its own instance, with its own connections, for as long as it runs.
extern thread_local TTQDataModule* TQDataModule;
