/*
 * Tries out connection parameters on a throwaway connection, any standard exception counting as a
 * failure, and turns a school-year code into its database name.
 */
#include "TALVENFonctionsU.h"

#include "TQDataModuleU.h"

bool TestConnection(const QString& Database, const QString& UserName, const QString& Password,
                    const QString& HostName, const QString& Port)
{
    TSQLConnection connection(nullptr, QStringLiteral("TestConnection"));
    connection.SetParams(HostName, Database, UserName, Port, Password);
    try {
        connection.Open();
        connection.Close();
        return true;
    } catch (const std::exception&) {
        connection.Close();
        return false;
    }
}

QString YearDatabaseName(const QString& annee)
{
    // "2019/2020" gives "bd_2019_2020"; replace works in place, hence the copy.
    return QStringLiteral("bd_") + QString(annee).replace(QLatin1Char('/'), QLatin1Char('_'));
}
