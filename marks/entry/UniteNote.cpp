/*
 * Reads the marks of one assignment with a single joined query and turns the rows into TCNote
 * values in a map keyed by student.
 */
#include "UniteNote.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"

QMap<QString, TCNote> TCNote::FindByIdDevoir(int idDevoir, const QString& Annee)
{
    if (Annee.trimmed().isEmpty()) throw Exception(QStringLiteral("Vous devez passer l'annéée scolaire."));
    TEntityQuery q(QStringLiteral("ProviderDonneeFindNotesByIdDevoir"), true);
    // idDevoir is matched against the id of proportion_devoirs, which id_proportion of a mark
    // refers to. The inner joins leave out a mark whose student has no row in eleve or personne.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `N`.`eleve`, `N`.`note`, `N`.`proportion`, `N`.`id`"),
                                QStringLiteral(" FROM `note` `N` INNER JOIN `proportion_devoirs` `PD` ON (`N`.`id_proportion` = `PD`.`id` AND PD.`id` = :idDevoir)"),
                                QStringLiteral("INNER JOIN `eleve` `E` ON `N`.`eleve` = `E`.`mat`"),
                                QStringLiteral("INNER JOIN `personne` `P` ON `P`.`mat` = `E`.`mat`"),
                                QStringLiteral("ORDER BY `P`.`nom` ASC, `P`.`pnom` ASC")},
                               {{QStringLiteral("idDevoir"), idDevoir}});
    // QMap sorts on its key, so a caller iterating the result gets matricule order, not name
    // order.
    QMap<QString, TCNote> notes;
    // insert replaces the value of an existing key: with two rows for one student, the last one
    // read stays.
    for (d.First(); !d.Eof(); d.Next())
        notes.insert(d.FieldByName(QStringLiteral("eleve")).AsString(),
                     TCNote(d.FieldByName(QStringLiteral("note")).AsFloat(), d.FieldByName(QStringLiteral("proportion")).AsFloat(),
                            d.FieldByName(QStringLiteral("id")).AsInteger()));
    return notes;
}
