/*
 * Finds a department by name or fills a combobox with the departments of a year. Both start from
 * the same SELECT and build their objects with the same function.
 */
#include "UniteCDepartement.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

namespace {
// Returns the query without WHERE or ORDER BY, so that each caller appends its own last line.
QStringList Select(const QString& annee)
{
    return {QStringLiteral("SELECT `D`.`num`, `D`.`nom`"),
            QStringLiteral("FROM ") + YearTable(annee, QStringLiteral("departement")) + QStringLiteral(" `D`")};
}

TCDepartement* Build(TDataSet& d)
{
    return new TCDepartement(d.FieldByName(QStringLiteral("num")).AsInteger(), d.FieldByName(QStringLiteral("nom")).AsString());
}
} // namespace

TCDepartement* TCDepartement::FindByNom(const QString& Annee, const QString& Nom)
{
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    CheckNotBlank(Nom, QStringLiteral("Vous devez passer le nom du département."));
    TEntityQuery q;
    TClientDataSet& d = q.Open(Select(Annee) << QStringLiteral("WHERE `D`.`nom` = :nom"), {{QStringLiteral("nom"), Nom}});
    // The caller owns the object returned.
    return PickResultRow(d, TResultRule::Last) ? Build(d) : nullptr;
}

void TCDepartement::LoadCombobox(QComboBox* ComboBox, const QString& Annee, bool WithAllOption)
{
    ListeVide::Signaler(ComboBox, ListeVide::Departements());
    CheckLoadArgs(ComboBox, Annee);
    FreeCombobox(ComboBox);
    TEntityQuery q;
    TClientDataSet& d = q.Open(Select(Annee) << QStringLiteral("ORDER BY `D`.`nom` ASC"));
    // Added before the rows so that it stands first; its number -1 tells it apart from a
    // department read from the table.
    if (WithAllOption) AddItemObject(ComboBox, QStringLiteral("Tous les départements"), new TCDepartement(-1, QStringLiteral("Tous les départements")));
    AddRowObjects(ComboBox, d, Build, &TCDepartement::GetNom, true);
}

void TCDepartement::FreeCombobox(QComboBox* ComboBox)
{
    FreeComboboxObjects(ComboBox);
}
