/*
 * Gives the cluster tests their links to a chosen node, the start of paired writes and the count
 * of writes run again. The count comes from the log: a message handler placed between
 * SuivreReprises and CesserDeSuivreReprises looks for the conflict text and passes every message
 * on.
 */
#include "CoursesCluster.h"

#include "Database.h"
#include "Exceptions.h"
#include "TQDataModuleU.h"

#include <QSqlQuery>

#include <thread>

namespace grappe {

std::atomic<int> reprises{0};

namespace {

QtMessageHandler precedent = nullptr;

void CompterReprises(QtMsgType type, const QMessageLogContext& contexte, const QString& texte)
{
    // The count depends on this wording in the log; it is atomic because any thread may log.
    if (texte.contains(QStringLiteral("Écriture en conflit avec un autre poste"))) ++reprises;
    if (precedent) precedent(type, contexte, texte);
}

} // namespace

void SuivreReprises()
{
    reprises = 0;
    precedent = qInstallMessageHandler(CompterReprises);
}

void CesserDeSuivreReprises()
{
    if (precedent) qInstallMessageHandler(precedent);
    precedent = nullptr;
}

QString EchecEcriture(const std::function<bool()>& appel)
{
    try {
        if (appel()) return QString();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QStringLiteral("(refusée)");
}

// Each side calls this once per pair, in order from 0: pair 0 opens at 2 arrivals, pair 1 at 4, so
// neither side can run ahead.
void TDepartEnsemble::Attendre(int i)
{
    ++arrivees_;
    while (arrivees_.load() < 2 * (i + 1)) std::this_thread::yield();
}

std::unique_ptr<TSQLConnection> LienSurNoeud(const Installer::ServerSettings& serveur, const QString& port, const QString& baseAnnee,
                                             const QString& nom)
{
    Installer::ServerSettings s = serveur;
    s.port = port;
    auto c = std::make_unique<TSQLConnection>(nullptr, nom);
    Installer::ConfigureServerConnection(*c, s);
    c->Open();
    // The mask 15 covers reads, updates, deletes, inserts and SHOW, not reads alone.
    c->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
    c->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(baseAnnee)));
    return c;
}

int CompteSurNoeud(const Installer::ServerSettings& serveur, const QString& port, const QString& baseAnnee, const QString& sql)
{
    const auto lecteur = LienSurNoeud(serveur, port, baseAnnee, QStringLiteral("LecteurNoeud"));
    QSqlQuery q = lecteur->Run(sql);
    // -1 tells a query without a row from a count of 0.
    const int n = q.next() ? q.value(0).toInt() : -1;
    lecteur->Close();
    return n;
}

std::unique_ptr<TPoste> PosteSurNoeud(const QString& port, std::function<void()> travail)
{
    TSQLConnection* c = TQDataModule->TQSQLConnection;
    // The workstation must be built between the change of port and the restoring, as it takes the
    // data module's settings while it connects.
    const QStringList avant = c->Params;
    c->SetParams(c->Param(QStringLiteral("HostName")), c->Param(QStringLiteral("Database")), c->Param(QStringLiteral("User_Name")),
                 port, c->Param(QStringLiteral("Password")));
    auto poste = std::make_unique<TPoste>(std::move(travail));
    c->Params = avant;
    return poste;
}

} // namespace grappe
