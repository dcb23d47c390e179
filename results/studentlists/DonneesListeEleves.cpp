/*
 * Turns the criteria of a student list into its title and its rows, and supplies the signature
 * texts and the workbook name. LireListeEleves assembles one SQL statement from fragments, adding
 * a condition and its bound parameter only for the criteria that are set. For new students it goes
 * through AnneePrecedente and AnneeConnue before it refers to the previous year's table. The rows
 * come back in a dataset owned by the caller.
 */
#include "DonneesListeEleves.h"

#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QRandomGenerator>

// The narrowest criterion wins: class, then level, then section, then none. A blank title box
// falls back to a default text that depends on the kind of list. With an empty title, document 0
// and class "6A" labelled "Sixième A", the result is "Liste provisoire des élèves en classe de :
// 6A - Sixième A".
QString TitreListeEleves(const TCriteresListeEleves& C)
{
    const QString T = C.Titre.trimmed();
    const bool nouveaux = C.DocumentToPrint == 3;
    QString titre;
    if (!C.CodeClasse.isEmpty()) {
        const QString suite = C.CodeClasse + QStringLiteral(" - ") + C.LibelleClasse;
        if (!nouveaux) titre = (T.isEmpty() ? QStringLiteral("Liste provisoire des élèves") : T) + QStringLiteral(" en classe de : ") + suite;
        else titre = (T.isEmpty() ? QStringLiteral("Liste des nouveaux élèves") : T) + QStringLiteral(" en classe de :") + suite;
    } else if (!C.CodeNiveau.isEmpty()) {
        const QString suite = C.CodeNiveau + QStringLiteral(" - ") + C.NomNiveau;
        if (!nouveaux) titre = (T.isEmpty() ? QStringLiteral("Liste provisoire des élèves") : T) + QStringLiteral(" dans le niveau : ") + suite;
        else if (T.isEmpty()) titre = QStringLiteral("Liste des nouveaux élèves  dans le niveau :") + suite;
        else titre = T + QStringLiteral(" dans le niveau :") + suite;
    } else if (C.IdSection > 0) {
        if (!nouveaux) titre = (T.isEmpty() ? QStringLiteral("Liste provisoire des élèves") : T) + QStringLiteral(" de la section : ") + C.LibelleSection;
        else titre = (T.isEmpty() ? QStringLiteral("Liste des nouveaux élèves") : T) + QStringLiteral(" dans la section : ") + C.LibelleSection;
    } else {
        titre = !T.isEmpty() ? T : nouveaux ? QStringLiteral("Liste des nouveaux élèves") : QStringLiteral("Liste provisoire des élèves");
    }
    if (C.SansPhoto) titre += QStringLiteral(" : Elèves sans photo");
    return titre;
}

QString AnneePrecedente(const QString& Annee)
{
    bool ok = false;
    const int y = Annee.left(4).toInt(&ok);
    // The length test is needed besides the conversion: a short code such as "201" converts to a
    // number but is not a four-digit year.
    if (!ok || Annee.left(4).size() != 4) return QString();
    return QString::number(y - 1) + QLatin1Char('/') + QString::number(y);
}

namespace {
// True when the central database lists the school year.
bool AnneeConnue(const QString& Code)
{
    TTQDataModule::OpenChain(TQDataModule->TarquelinSQLQueryDonnee, TQDataModule->TarquelinClientDataSetDonnee,
                             QStringLiteral("SELECT code FROM annee_scolaire WHERE code = :code"), {{QStringLiteral("code"), Code}});
    // The answer is taken before the dataset is closed, since this dataset belongs to the shared
    // data module and is not kept open for this check.
    const bool connue = !TQDataModule->TarquelinClientDataSetDonnee->IsEmpty();
    TQDataModule->TarquelinClientDataSetDonnee->Close();
    return connue;
}
} // namespace

std::unique_ptr<TClientDataSet> LireListeEleves(const TCriteresListeEleves& C, const QString& Annee)
{
    QStringList sql{
        QStringLiteral("SELECT S.id AS id_section, S.libelle AS nom_section, N.code AS niveau, E.mat, P.nom, P.pnom, E.dnais, P.tel,"),
        QStringLiteral("E.lnais, E.pere, E.mere, E.tuteur, P.tel, C.code AS classe, E.sexe, E.redoublant"),
        QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat INNER JOIN classe C ON C.code = E.idclasse"),
        QStringLiteral("INNER JOIN niveau N ON N.code = C.niv INNER JOIN section S ON S.id = N.id_section")};
    // The outer join keeps students who have no row in photos. Together with the later "PH.photo
    // IS NULL" it selects both those without a row and those whose row holds no picture; an inner
    // join would lose the former.
    if (C.SansPhoto) sql << QStringLiteral("LEFT JOIN photos PH ON PH.matricule = E.mat");
    // This condition is present in every query, which is why the optional ones below can all start
    // with AND.
    sql << QStringLiteral("WHERE E.exclu = '0'");
    QMap<QString, QVariant> p;
    if (C.IdSection > 0) {
        sql << QStringLiteral("AND S.id = :section");
        p.insert(QStringLiteral("section"), C.IdSection);
    }
    if (!C.CodeNiveau.isEmpty()) {
        sql << QStringLiteral("AND N.code = :niveau");
        p.insert(QStringLiteral("niveau"), C.CodeNiveau);
    }
    if (!C.CodeClasse.isEmpty()) {
        sql << QStringLiteral("AND C.code = :classe");
        p.insert(QStringLiteral("classe"), C.CodeClasse);
    }
    if (C.DocumentToPrint == 3) {
        const QString precedente = AnneePrecedente(Annee);
        // The year is looked up first because the subquery names a table of that year, which must
        // exist for the statement to run. If the year is unknown, the condition is left out.
        if (!precedente.isEmpty() && AnneeConnue(precedente))
            sql << QStringLiteral("AND E.mat NOT IN (SELECT A.mat FROM ") + YearTable(precedente, QStringLiteral("eleve")) +
                       QStringLiteral(" A)");
    }
    if (C.SansPhoto) sql << QStringLiteral("AND PH.photo IS NULL");
    // The matricule comes last to give students with the same name and first name a fixed order.
    sql << QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeListeEleves"), true);
    TClientDataSet& d = q.Open(sql, p);
    auto r = std::make_unique<TClientDataSet>();
    // The result is loaded into a separate dataset, because d is only a reference obtained from q,
    // which ends with this function.
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

TSignataire LireSignataire()
{
    TEntityQuery q(QStringLiteral("ProviderDonneeSignataireListe"), true);
    // Only the configuration row with the lowest id counts.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT prefixe_qualite_responsable, qualite_responsable, localisation FROM configuration ORDER BY id LIMIT 1")});
    TSignataire s;
    if (d.IsEmpty()) return s;
    d.First();
    s.Responsable = d.FieldByName(QStringLiteral("prefixe_qualite_responsable")).AsString() + QLatin1Char(' ') +
                    d.FieldByName(QStringLiteral("qualite_responsable")).AsString();
    s.Lieu = d.FieldByName(QStringLiteral("localisation")).AsString();
    return s;
}

QString NomFichierListeEleves()
{
    // The random part runs from 0 to 999 and is padded with zeros, so 7 becomes "007" and the name
    // is always 27 characters long. It makes a clash unlikely between two exports in the same
    // millisecond.
    return QStringLiteral("LISTE_") + GetServerDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QLatin1Char('_') +
           QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000), 3, 10, QLatin1Char('0'));
}
