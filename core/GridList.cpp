#include "GridList.h"

#include "Database.h"

#include <QHeaderView>
#include <QTableWidget>

void CreerChaineGrille(QObject* owner, TSQLQuery*& query, TDataSetProvider*& provider, TClientDataSet*& data,
                       TSQLConnection* connection)
{
    query = new TSQLQuery(owner, connection);
    query->setObjectName(QStringLiteral("SQLQuery1"));
    provider = new TDataSetProvider(owner, query);
    provider->setObjectName(QStringLiteral("DataSetProvider1"));
    data = new TClientDataSet(owner);
    data->setObjectName(QStringLiteral("ClientDataSet1"));
    data->Provider = provider;
    data->ProviderName = provider->objectName();
}

QTableWidget* CreerGrilleListe(QWidget* owner, const char* name, const QStringList& titres)
{
    auto* grid = new QTableWidget(0, int(titres.size()), owner);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(titres);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

void BasculerTri(QString& Trich, QString& Trisens, const QString& FieldName, const QString& asc, const QString& desc)
{
    Trich = FieldName;
    Trisens = Trisens == asc ? desc : asc;
}

QString ClauseTri(const QString& column, const QString& Trisens, const QString& suite, const QString& asc,
                  const QString& desc)
{
    return QStringLiteral("ORDER BY ") + column + QLatin1Char(' ') + (Trisens == desc ? desc : asc) + suite;
}
