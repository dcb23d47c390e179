/*
 * Lists the attending students of a level or class with their series, saves an orientation and
 * words its outcome. LireElevesOrientation builds its query from the filter.
 * EnregistrerOrientation works on two lists of matricules in one transaction: it gives the series
 * to the checked ones, then takes it from the unchecked ones who hold that very series. The read
 * and the save share ClientDataSetDonnees1 and close it after use. The students who lost the
 * series, collected during the save, can then be passed to MessageOrientation.
 */
#include "DonneesOrientation.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "LignesNommees.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "VerrouLignes.h"

QList<TEleveOrientation> LireElevesOrientation(const TFiltreOrientation& Filtre)
{
    // The level is imposed by the join on the class, so it applies in every case and the WHERE
    // clause is left to the optional class and standing.
    QStringList sql{QStringLiteral("SELECT P.mat, P.nom, P.pnom, E.dnais, E.lnais, E.mat_nationnal AS IdUnique,  E.en_regle, E.sexe, "
                                   "E.redoublant, E.orientation_serie"),
                    QStringLiteral("FROM personne P INNER JOIN eleve E ON (E.mat = P.mat AND E.exclu = '0')"),
                    QStringLiteral("INNER JOIN Classe C ON (C.code = E.idclasse AND C.niv = :niveau)")};
    QMap<QString, QVariant> p{{QStringLiteral("niveau"), Filtre.CodeNiveau}};
    // The standing test begins with AND after a class test and with WHERE when it stands alone, so
    // the query has one WHERE at most.
    if (!Filtre.CodeClasse.isEmpty()) {
        sql << QStringLiteral("WHERE E.idclasse = :classe");
        p.insert(QStringLiteral("classe"), Filtre.CodeClasse);
        if (Filtre.EnRegle) sql << QStringLiteral("AND E.en_regle = '1' ");
    } else if (Filtre.EnRegle) {
        sql << QStringLiteral("WHERE E.en_regle = '1' ");
    }
    sql << QStringLiteral("ORDER BY nom ASC, pnom ASC");
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, sql.join(QLatin1Char('\n')), p);
    QList<TEleveOrientation> r;
    for (d->First(); !d->Eof(); d->Next()) {
        auto s = [d](const char* f) { return d->FieldByName(QLatin1String(f)).AsString(); };
        const TField dn = d->FieldByName(QStringLiteral("dnais"));
        const TField o = d->FieldByName(QStringLiteral("orientation_serie"));
        // The struct is filled by position, so this order must follow the fields of
        // TEleveOrientation. A NULL series stays a null QVariant, which keeps "no series" apart
        // from a series numbered 0.
        r.append({s("IdUnique"), s("mat"), s("nom"), s("pnom"), s("redoublant"), s("en_regle"), s("sexe"), s("lnais"),
                  dn.IsNull() ? QDate() : dn.AsDate(), o.IsNull() ? QVariant() : QVariant(o.AsInteger())});
    }
    d->Close();
    return r;
}

bool EnregistrerOrientation(const TOrientation& O, QStringList* Retires)
{
    // Filled inside the transaction and handed to the caller only once it has succeeded. The
    // function empties it before filling it, so running it again would not list a student twice.
    QStringList retires;
    const QString domaine = QStringLiteral("Gestion des eleves");
    // The journal names the matricules quoted.
    auto journal = [](const QStringList& matricules) {
        QStringList quotes;
        for (const QString& m : matricules) quotes << QuotedStr(m);
        return quotes.join(QStringLiteral(", "));
    };
    const bool ok = EcrireEnTransaction(
        [&] {
            TTQDataModule* dm = TQDataModule;
            // The students oriented are recorded ones (one deleted on another workstation since the
            // list was read is not oriented in silence).
            VerrouillerElevesEnregistres(O.Coches, RefusEleveInconnu(QStringLiteral("une orientation"),
                                                                     QStringLiteral("l'orientation n'est pas enregistrée"),
                                                                     QStringLiteral("les orientations ne sont pas enregistrées")));
            // The series is checked only when someone is to be oriented to it; a save that only
            // takes it away does not ask for it.
            if (!O.Coches.isEmpty()) {
                // The series, under the guard its deletion takes: one deleted meanwhile, on this
                // workstation or another, is named and nobody is oriented to it.
                ExigerReference(TReference::Serie, O.NumSerie, O.NomSerie);
                QMap<QString, QVariant> p{{QStringLiteral("orientation_serie"), O.NumSerie}};
                TTQDataModule::Exec(dm->SQLQuery1,
                                    QStringLiteral("UPDATE eleve SET `orientation_serie` = :orientation_serie\nWHERE mat IN (")
                                        + InListe(O.Coches, p, QStringLiteral("m")) + QLatin1Char(')'),
                                    p);
            }
            // An unchecked student oriented to another series keeps that orientation.
            retires.clear();
            if (!O.Decoches.isEmpty()) {
                QMap<QString, QVariant> p{{QStringLiteral("orientation_serie"), O.NumSerie}};
                // Those who lose it, for the box after the save.
                const QString dans = InListe(O.Decoches, p, QStringLiteral("m"));
                TClientDataSet* d = dm->ClientDataSetDonnees1;
                // FOR UPDATE locks the rows found until the transaction ends, so the students
                // listed here are those the next statement clears.
                TTQDataModule::OpenChain(dm->SQLQueryDonnees1, d,
                                         QStringLiteral("SELECT mat FROM eleve WHERE orientation_serie = :orientation_serie AND mat IN (")
                                             + dans + QStringLiteral(") FOR UPDATE"),
                                         p);
                for (d->First(); !d->Eof(); d->Next()) retires << d->FieldByName(QStringLiteral("mat")).AsString();
                d->Close();
                // For series 3, with unchecked students at 3, at 5 and at none, only the first is
                // cleared and reported.
                TTQDataModule::Exec(dm->SQLQuery2,
                                    QStringLiteral("UPDATE eleve SET `orientation_serie` = null\nWHERE orientation_serie = "
                                                   ":orientation_serie AND mat IN (")
                                        + dans + QStringLiteral(") "),
                                    p);
            }
            // This row is written with the updates and names the checked students. The second
            // journal row, passed below as an argument, names every unchecked student sent,
            // whether or not he had the series.
            EcrireLigneJournal({O.Login,
                                QStringLiteral("Orientation des élèves de matricule  ") + journal(O.Coches)
                                    + QStringLiteral(" Definie à ") + O.NomSerie,
                                QStringLiteral("Modification"), domaine});
        },
        {O.Login, QStringLiteral("Annulation de l'orientation des élèves de matricule  ") + journal(O.Decoches),
         QStringLiteral("Modification"), domaine},
        false, QStringLiteral("Une erreur est survenue : \r\n"));
    // After a failure the caller's list is left as it was.
    if (ok && Retires) *Retires = retires;
    return ok;
}

QString MessageOrientation(const QString& Serie, const QStringList& Orientes, const QStringList& Retires)
{
    // The counts come from the full lists, so they stay exact even when LignesNommees shortens the
    // names shown.
    QStringList lignes;
    if (Orientes.isEmpty())
        lignes << QStringLiteral("Aucun élève de la liste n'est orienté en série « %1 ».").arg(Serie);
    else
        lignes << QStringLiteral("%1 élève(s) orienté(s) en série « %2 » :").arg(QString::number(Orientes.size()), Serie)
               << LignesNommees(Orientes);
    // This part appears only when someone lost the series: 2 oriented and 1 removed give a heading
    // with 2 and its names, then a heading with 1 and its name.
    if (!Retires.isEmpty())
        lignes << QStringLiteral("%1 élève(s) n'y sont plus orienté(s) :").arg(Retires.size()) << LignesNommees(Retires);
    return lignes.join(QStringLiteral("\r\n"));
}
