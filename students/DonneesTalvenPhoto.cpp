#include "DonneesTalvenPhoto.h"

#include "TALVENFonctionsU.h"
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

void EnregistrerDonneesTalvenPhoto(const QString& dossier)
{
    const QString base = dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
    DataSetToJSONFile(Ouvrir(RequeteClasses), base + QStringLiteral("classes.json"));
    DataSetToJSONFile(Ouvrir(RequeteEleves), base + QStringLiteral("students.json"));
}
