#pragma once
// A school year with its administrator ("admin", password "secret", the eight first rights),
// logged in, and helpers to read accounts, rights and journal rows.

#include "DbTest.h"
#include "Installer.h"
#include "LoginState.h"
#include "TQDataModuleU.h"

#include <QCryptographicHash>

class AccountsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Installer::SeedAdministrator(*Direct, Year, QStringLiteral("admin"), QStringLiteral("secret"),
                                     QStringLiteral("Lycée de Test"));
        Session().Login = QStringLiteral("admin");
        Session().IsEnseignant = false;
        Session().CanEditArchive = true;
    }

    void AddUser(const QString& login, const QString& pass, const QString& nom, const QString& etat = QStringLiteral("1"),
                 const QString& teacher = QStringLiteral("0"))
    {
        Exec(BindParameters(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom, is_enseignant) "
                                           "VALUES(:l, SHA1(CONVERT(:p USING latin1)), :e, :n, :t)"),
                            {{QStringLiteral("l"), login},
                             {QStringLiteral("p"), pass},
                             {QStringLiteral("e"), etat},
                             {QStringLiteral("n"), nom},
                             {QStringLiteral("t"), teacher}}));
    }
    void Grant(const QString& login, const QStringList& codes)
    {
        for (const QString& c : codes)
            Exec(BindParameters(QStringLiteral("INSERT INTO droits(utilisateur, droit) VALUES(:l, :d)"),
                                {{QStringLiteral("l"), login}, {QStringLiteral("d"), c}}));
    }
    // The codes stored for a login, in row order.
    QStringList Codes(const QString& login)
    {
        QStringList out;
        for (const QVariantList& r :
             Rows(BindParameters(QStringLiteral("SELECT droit FROM droits WHERE utilisateur = :l ORDER BY id"),
                                 {{QStringLiteral("l"), login}})))
            out << r.value(0).toString();
        return out;
    }
    QString StoredHash(const QString& login)
    {
        return Scalar(BindParameters(QStringLiteral("SELECT pass FROM utilisateur WHERE login = :l"),
                                     {{QStringLiteral("l"), login}}))
            .toString();
    }
    // The digest the login compares with: SHA-1 of the password's 8-bit bytes, lower-case hex.
    static QString Sha1(const QString& pass)
    {
        return QString::fromLatin1(QCryptographicHash::hash(pass.toLatin1(), QCryptographicHash::Sha1).toHex());
    }
    // Journal rows as "author|operation|domain|text", in order.
    QStringList JournalRows()
    {
        QStringList out;
        for (const QVariantList& r :
             Rows(QStringLiteral("SELECT utilisateur, operation, domaine, libelle FROM journal ORDER BY numero")))
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join('|');
        return out;
    }
    static QString Row(const QString& author, const QString& operation, const QString& text)
    {
        return QStringList{author, operation, QStringLiteral("Administration de la Base de donnees"), text}.join('|');
    }
    // Makes the server refuse every statement of a kind on a table (as a lost connection or a
    // refused statement would, midway through a write).
    void Refuse(const QString& table, const QString& event)
    {
        Exec(QStringLiteral("CREATE TRIGGER refus_%1_%2 BEFORE %2 ON %1 FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus du serveur'")
                 .arg(table, event));
    }
    bool TransactionOpen() const { return TQDataModule->TQSQLConnection->InTransaction() || TQDataModule->Tx; }
};
