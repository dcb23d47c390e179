/*
 * Fills a combo box with one room object for each row of the year's room table.
 */
#include "UniteCSalle.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

void TCSalle::LoadComboboxSalle(QComboBox* Combobox, const QString& Annee, bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Salles());
    CheckLoadArgs(Combobox, Annee);
    // The objects of an earlier load go first, because the steps below only add to the list.
    FreeComboboxObjects(Combobox);
    if (WithAllOption) {
        const QString all = QStringLiteral("(Toutes les salles)");
        // Id 0 and the 100 seats are set here, not read from the table, so the seat count of this
        // entry is no total of the rooms.
        AddItemObject(Combobox, all, new TCSalle(0, all, all, 100));
    }
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `S`.`id`, `S`.`nom`, `S`.`description`, `S`.`capacite`"),
                                QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("Salle")) + QStringLiteral(" `S`"),
                                QStringLiteral("ORDER BY `S`.`nom` ASC")});
    AddRowObjects(
        Combobox, d,
        [](TDataSet& d) {
            return new TCSalle(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("nom")).AsString(),
                               d.FieldByName(QStringLiteral("description")).AsString(),
                               d.FieldByName(QStringLiteral("capacite")).AsInteger());
        },
        &TCSalle::GetNom, true);
}
