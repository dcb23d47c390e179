/*
 * Finds exams in the examens table of a given year and lists them in a combo box. Both finders
 * check their text arguments, then share Find, which turns the chosen row into a new object for
 * the caller. The loader empties the list before it fills it.
 */
#include "UniteCExamen.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

namespace {
TCExamen* Build(TDataSet& d)
{
    return new TCExamen(d.FieldByName(QStringLiteral("num")).AsInteger(), d.FieldByName(QStringLiteral("nom")).AsString());
}

// The exam of the year whose column equals the value, picked by the rule.
TCExamen* Find(const QString& Annee, const QString& column, const QVariant& value, TResultRule rule)
{
    TEntityQuery q;
    // The column name goes into the SQL text and also names the parameter: "nom" gives `E`.`nom` =
    // :nom. It must therefore be a fixed column name, while the value is bound.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `E`.`num`, `E`.`nom` FROM ") + YearTable(Annee, QStringLiteral("examens")) +
                                QStringLiteral(" `E` WHERE `E`.`%1` = :%1").arg(column)},
                               {{column, value}});
    return PickResultRow(d, rule) ? Build(d) : nullptr;
}
} // namespace

TCExamen* TCExamen::FindByNom(const QString& Nom, const QString& Annee)
{
    CheckNotBlank(Nom, QStringLiteral("Vous devez passer le nom de la série en paramètre."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    // Several exams of the same name are accepted here, unlike in FindByID.
    return Find(Annee, QStringLiteral("nom"), Nom, TResultRule::Last);
}

TCExamen* TCExamen::FindByID(int Id, const QString& Annee)
{
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    return Find(Annee, QStringLiteral("num"), Id, TResultRule::ExactlyOne);
}

void TCExamen::LoadComboboxExamen(QComboBox* Combobox, const QString& Annee)
{
    ListeVide::Signaler(Combobox, ListeVide::Examens());
    CheckLoadArgs(Combobox, Annee);
    FreeComboboxObjects(Combobox);
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `N`.`num`, `N`.`nom` FROM ") + YearTable(Annee, QStringLiteral("examens")) +
                                QStringLiteral(" `N` ORDER BY `N`.`num` ASC")});
    AddRowObjects(Combobox, d, Build, &TCExamen::GetNom, false);  // the list was emptied: nothing selected
}
