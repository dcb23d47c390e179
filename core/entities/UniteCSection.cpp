/*
 * Reads sections, each with its language, from the tables of one school year. Every statement
 * starts with the lines of Select, and Build turns the current row into a new TCSection. The
 * finders check their arguments, then go through Find, which adds one condition and lets a result
 * rule choose the row. They return a new object that the caller must free, or nullptr.
 */
#include "UniteCSection.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

namespace {
// The three lines shared by every section statement.
QStringList Select(const QString& annee)
{
    // Both tables have id, code and libelle, so the language columns get aliases that Build reads
    // by name. The inner join leaves out a section whose id_langue matches no language. Table
    // names cannot be bound as parameters, so YearTable puts them into the text.
    return {QStringLiteral("SELECT `S`.`id`, `S`.`code`, `S`.`libelle`,"),
            QStringLiteral("`L`.`id` AS `id_langue`, `L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`"),
            QStringLiteral("FROM ") + YearTable(annee, QStringLiteral("section")) + QStringLiteral(" `S` INNER JOIN ") +
                YearTable(annee, QStringLiteral("langue")) + QStringLiteral(" `L` ON `L`.`id` = `S`.`id_langue`")};
}

// Reads the row the dataset stands on, so it must be on one. The new section takes over the
// language created here.
TCSection* Build(TDataSet& d)
{
    auto* langue = new TCLangue(d.FieldByName(QStringLiteral("id_langue")).AsInteger(),
                                d.FieldByName(QStringLiteral("code_langue")).AsString(),
                                d.FieldByName(QStringLiteral("libelle_langue")).AsString());
    return new TCSection(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("code")).AsString(),
                         d.FieldByName(QStringLiteral("libelle")).AsString(), langue);
}

// The condition becomes the last line of the statement, with its values bound through params.
// Build copies the row into an object before q, and the dataset opened from it, go away on return.
TCSection* Find(const QString& annee, const QString& where, const QMap<QString, QVariant>& params, TResultRule rule)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open(Select(annee) << where, params);
    return PickResultRow(d, rule) ? Build(d) : nullptr;
}
} // namespace

// Langue goes into a unique_ptr, so it must come from new and have no other owner: two sections
// given the same pointer would free it twice.
TCSection::TCSection(int Id, const QString& Code, const QString& Libelle, TCLangue* Langue)
    : Id(Id), Code(Code), Libelle(Libelle), Langue(Langue)
{
}
TCSection::TCSection(const QString& Code, const QString& Libelle, TCLangue* Langue) : TCSection(0, Code, Libelle, Langue) {}
// The language is cloned, not shared, since each section frees its own; a section without a
// language gives a copy without one.
TCSection::TCSection(const TCSection* Section)
    : Id(Section->Id), Code(Section->Code), Libelle(Section->Libelle),
      Langue(Section->Langue ? new TCLangue(Section->Langue.get()) : nullptr)
{
}

void TCSection::LoadCombobox(QComboBox* Combobox, const QString& Annee, bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Sections());
    // This loader's message has always been without the full stop.
    CheckLoadArgs(Combobox, Annee, MSG_INDIQUER_ANNEE, QStringLiteral("Impossible de charger un composant null"));
    FreeCombobox(Combobox);
    // This entry has id 0 and no language, so code that reads the selected section must expect
    // nullptr from GetLangue, and FindById refuses its id.
    if (WithAllOption)
        AddItemObject(Combobox, QStringLiteral("Toutes les sections"),
                      new TCSection(0, QStringLiteral("Toutes"), QStringLiteral("Toutes les sections"), nullptr));
    QStringList sql = Select(Annee);
    // The leading space separates ORDER BY from the join condition that ends the last line. Items
    // show the label but follow the code, so the list may not look alphabetical.
    sql.last() += QStringLiteral(" ORDER BY `S`.`code` ASC");
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql);
    AddRowObjects(Combobox, d, Build, &TCSection::GetLibelle, false);
}

void TCSection::FreeCombobox(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}

TCSection* TCSection::FindById(int Id, const QString& Annee)
{
    if (Id < 1) throw Exception(QStringLiteral("Vous devez indiquer l'identifiant de la section."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find(Annee, QStringLiteral("WHERE `S`.`id` = :id"), {{QStringLiteral("id"), Id}}, TResultRule::Last);
}

TCSection* TCSection::FindByCode(const QString& Code, const QString& Annee)
{
    CheckNotBlank(Code, QStringLiteral("Vous devez indiquer le code de la section."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    // UPPER on the column and UpperAZ on the value make the match ignore case: "ang" finds a
    // stored "Ang".
    return Find(Annee, QStringLiteral("WHERE UPPER(`S`.`code`) = :code"), {{QStringLiteral("code"), UpperAZ(Code)}},
                TResultRule::Unique);
}

TCSection* TCSection::FindByLibelle(const QString& Libelle, const QString& Annee)
{
    CheckNotBlank(Libelle, QStringLiteral("Vous devez indiquer le libellé."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find(Annee, QStringLiteral("WHERE UPPER(`S`.`libelle`) = :libelle"),
                {{QStringLiteral("libelle"), UpperAZ(Libelle)}}, TResultRule::Unique);
}

TCSection* TCSection::FindByLangue(int IdLangue, const QString& Annee)
{
    if (IdLangue < 1) throw Exception(QStringLiteral("Vous devez indiquer la langue."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    // The join makes this id equal to the section's id_langue, so the condition keeps the sections
    // taught in that language.
    return Find(Annee, QStringLiteral("WHERE `L`.`id` = :id_langue"), {{QStringLiteral("id_langue"), IdLangue}},
                TResultRule::Unique);
}
