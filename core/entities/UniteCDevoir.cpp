/*
 * Fills combo boxes and string lists with the assignments of a class in one sequence of a school
 * year. A loader checks its arguments, has Statement join the year's proportion_devoirs and
 * config_nb_devoir_seq tables, then passes the rows to Fill or copies the titles out. The combo
 * box loaders call FreeComboboxDevoir after the checks and before the query, so a refused argument
 * leaves the box's objects alone.
 */
#include "UniteCDevoir.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

namespace {
// CodeMatiere is a pointer so that the class-wide loaders can pass nullptr and skip the subject
// check; a blank code behind a non-null pointer is still checked.
void Check(bool present, const QString& Annee, const QString& CodeClasse, const QString* CodeMatiere, const QString& Sequence)
{
    if (!present) throw Exception(MSG_COMPOSANT_NULL);
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    CheckNotBlank(CodeClasse, QStringLiteral("Vous devez passer le code de la classe."));
    if (CodeMatiere) CheckNotBlank(*CodeMatiere, QStringLiteral("Vous devez passer le code de la matière."));
    CheckNotBlank(Sequence, QStringLiteral("Vous devez passer la séquence."));
}

// The columns and the condition must use the aliases PD and CN set here. The year goes into the
// table names, which SQL cannot bind as parameters; class, sequence and subject are bound by name.
QStringList Statement(const QString& columns, const QString& annee, const QString& condition)
{
    return {QStringLiteral("SELECT DISTINCT ") + columns + QStringLiteral(" FROM ") +
                YearTable(annee, QStringLiteral("proportion_devoirs")) + QStringLiteral(" `PD`"),
            QStringLiteral("INNER JOIN ") + YearTable(annee, QStringLiteral("config_nb_devoir_seq")) +
                QStringLiteral(" `CN` ON `CN`.`id` = `PD`.`idconfig`"),
            condition};
}

// Pass withId false when the SELECT has no id column: the field is then not read and the objects
// get Id -1.
void Fill(QComboBox* Combobox, TDataSet& d, bool withId)
{
    AddRowObjects(
        Combobox, d,
        [withId](TDataSet& d) {
            return new TCDevoir(withId ? d.FieldByName(QStringLiteral("id")).AsInteger() : -1,
                                d.FieldByName(QStringLiteral("intitule")).AsString(),
                                d.FieldByName(QStringLiteral("proportion")).AsFloat());
        },
        &TCDevoir::GetIntitule, true);
}

// The distinct titles (or title and weight pairs) in the order of their first assignment: DISTINCT
// with an order on a column it drops would give an order of the server's choosing.
QString ParSequence(const QString& distinctColumns)
{
    // Pass the same columns as in the SELECT. With ids 4 "Test", 7 "Oral" and 9 "Test", the groups
    // have minimums 4 and 7, so the titles come out as Test, Oral.
    return QStringLiteral("WHERE `CN`.`classe` = :code_classe AND `CN`.`sequence` = :sequence GROUP BY ") + distinctColumns +
           QStringLiteral(" ORDER BY MIN(`PD`.`id`) ASC");
}
} // namespace

void TCDevoir::LoadComboboxDevoir(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                  const QString& CodeMatiere, const QString& Sequence)
{
    ListeVide::Signaler(Combobox, ListeVide::Evaluations());
    Check(Combobox, Annee, CodeClasse, &CodeMatiere, Sequence);
    FreeComboboxDevoir(Combobox);
    TEntityQuery q;
    Fill(Combobox,
         q.Open(Statement(QStringLiteral("`PD`.`id`, `PD`.`intitule`, `PD`.`proportion`"), Annee,
                          QStringLiteral("WHERE `CN`.`classe` = :code_classe AND `CN`.`sequence` = :sequence AND "
                                         "`CN`.`matiere` = :code_matiere ORDER BY `PD`.`id` ASC")),
                {{QStringLiteral("code_classe"), CodeClasse},
                 {QStringLiteral("sequence"), Sequence},
                 {QStringLiteral("code_matiere"), CodeMatiere}}),
         true);
}

// A title used with two weights, say 0.4 and 0.6, gives two items, since the pair is what is
// grouped.
void TCDevoir::LoadComboboxDevoirByCLasseSequence(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                                  const QString& Sequence)
{
    ListeVide::Signaler(Combobox, ListeVide::Evaluations());
    Check(Combobox, Annee, CodeClasse, nullptr, Sequence);
    FreeComboboxDevoir(Combobox);
    TEntityQuery q;
    Fill(Combobox,
         q.Open(Statement(QStringLiteral("`PD`.`intitule`, `PD`.`proportion`"), Annee,
                          ParSequence(QStringLiteral("`PD`.`intitule`, `PD`.`proportion`"))),
                {{QStringLiteral("code_classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}}),
         false);
}

void TCDevoir::LoadLisDevoirByCLasseSequence(QStringList* List, const QString& Annee, const QString& CodeClasse,
                                             const QString& Sequence)
{
    Check(List, Annee, CodeClasse, nullptr, Sequence);
    TEntityQuery q;
    TClientDataSet& d = q.Open(Statement(QStringLiteral("`PD`.`intitule`"), Annee, ParSequence(QStringLiteral("`PD`.`intitule`"))),
                               {{QStringLiteral("code_classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}});
    for (d.First(); !d.Eof(); d.Next()) List->append(d.FieldByName(QStringLiteral("intitule")).AsString());
}

void TCDevoir::FreeComboboxDevoir(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}
