#include "DonneesTalvenPhoto.h"

#include "TALVENFonctionsU.h"
#include "System.h"
#include "TQDataModuleU.h"

namespace {

// Every class that has a level.
const QString RequeteClasses = QStringLiteral(
    "SELECT c.code AS code, c.lib AS nom "
    "FROM classe c INNER JOIN niveau n ON n.code = c.niv "
    "ORDER BY n.ordre ASC, c.code ASC");

// Every student with a person row, a class and a level, whatever the standing, state or photo.
const QString RequeteEleves = QStringLiteral(
    "SELECT E.mat AS matricule, P.nom AS nom, P.pnom AS prenom, "
    "date_format(E.dnais, '%d/%m/%Y') as date_naissance, E.lnais AS lieu_naissance, E.sexe AS sexe, "
    "E.idclasse AS classe, E.en_regle AS en_regle "
    "FROM eleve E inner join personne P on P.mat = E.mat "
    "inner join classe C on C.code = E.idclasse "
    "inner join niveau N on N.code = C.niv "
    "ORDER BY N.ordre ASC, C.code ASC, P.nom ASC, P.pnom ASC");

TClientDataSet* Ouvrir(const QString& requete)
{
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, requete);
    return TQDataModule->ClientDataSetDonnees1;
}

// The text of an array file: "[", the objects one a line, "]", lines ended by CR LF; closes the
// dataset. Nombre receives how many objects it holds.
QString TexteFichierJson(TDataSet* d, int& Nombre)
{
    QStringList objets;
    for (; !d->Eof(); d->Next()) objets << RecordToJSON(d);
    d->Close();
    Nombre = int(objets.size());
    return QStringLiteral("[\r\n") + objets.join(QStringLiteral(", \r\n")) + QStringLiteral("\r\n]\r\n");
}

} // namespace

TDonneesTalvenPhoto LireDonneesTalvenPhoto()
{
    TDonneesTalvenPhoto d;
    d.Classes = DataSetToJSON(Ouvrir(RequeteClasses));
    d.Eleves = DataSetToJSON(Ouvrir(RequeteEleves));
    return d;
}

QByteArray DocumentTalvenPhoto(const TDonneesTalvenPhoto& donnees)
{
    return (QStringLiteral("{\"classes\":") + donnees.Classes + QStringLiteral(", \"students\":") + donnees.Eleves
            + QLatin1Char('}'))
        .toUtf8();
}

TFichiersTalvenPhoto EnregistrerDonneesTalvenPhoto(const QString& dossier)
{
    const QString base = dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
    // Both files or neither: the photo application needs the students with their classes.
    TFichiersTalvenPhoto nombres;
    const QByteArray classes = TexteFichierJson(Ouvrir(RequeteClasses), nombres.Classes).toUtf8();
    const QByteArray eleves = TexteFichierJson(Ouvrir(RequeteEleves), nombres.Eleves).toUtf8();
    WriteFilesAllOrNone({{base + QStringLiteral("classes.json"), classes}, {base + QStringLiteral("students.json"), eleves}});
    return nombres;
}
