/*
 * Reads levels from the year's tables and builds each as a small tree: a level holding its
 * section, which is given its language, and sometimes an exam. Select writes the common part of
 * the statement, the caller adds condition and order, and Build reads the row through the aliases
 * that Select defines, so these two must change together. Finders go through FindFirst and return
 * a new object owned by the caller, or nullptr. The combo box loaders empty the list and then go
 * through AddLevels.
 */
#include "UniteCNiveau.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

namespace {

// What a statement returns about the exam: WithExam joins examens for its number and name,
// WithoutExam returns nothing, and ExamNumber returns the raw `N`.`examen` so that the exam can be
// looked up separately.
enum class Columns { WithExam, WithoutExam, ExamNumber };

// The level statement up to its joins; the caller adds the condition and "ORDER BY `N`.`ordre` ASC".
QStringList Select(const QString& annee, Columns columns)
{
    QString first = QStringLiteral("SELECT `N`.`code`, `N`.`nom`, `N`.`ordre`,");
    if (columns == Columns::ExamNumber) first = QStringLiteral("SELECT `N`.`code`, `N`.`nom`, `N`.`ordre`, `N`.`examen`,");
    QStringList sql = {first,
                       QStringLiteral("`S`.`id` AS `id_section`, `S`.`code` AS `code_section`, `S`.`libelle` AS `libelle_section`,"),
                       QStringLiteral("`L`.`id` AS `id_langue`, `L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`")};
    if (columns == Columns::WithExam) {
        // The language columns end the select list in the other two cases, so the comma is added
        // only when exam columns follow.
        sql.last() += QLatin1Char(',');
        sql << QStringLiteral("`E`.`num` AS `id_examen`, `E`.`nom` AS `nom_examen`");
    }
    // These are inner joins: a level whose section, or whose section's language, is missing is not
    // returned at all. Build relies on this when it reads both without a test.
    sql << QStringLiteral("FROM ") + YearTable(annee, QStringLiteral("niveau")) + QStringLiteral(" `N`")
        << QStringLiteral("INNER JOIN ") + YearTable(annee, QStringLiteral("section")) +
               QStringLiteral(" `S` ON `S`.`id` = `N`.`id_section`")
        << QStringLiteral("INNER JOIN ") + YearTable(annee, QStringLiteral("langue")) +
               QStringLiteral(" `L` ON `L`.`id` = `S`.`id_langue`");
    // A left join, because a level may have no exam. Its row is still returned, with a null
    // id_examen that Build tests.
    if (columns == Columns::WithExam)
        sql << QStringLiteral("LEFT JOIN ") + YearTable(annee, QStringLiteral("examens")) +
                   QStringLiteral(" `E` ON `E`.`num` = `N`.`examen`");
    return sql;
}

const QString kOrder = QStringLiteral("ORDER BY `N`.`ordre` ASC");

// A level with a new section (with its language) and, when the row has one, a new exam.
TCNiveau* Build(TDataSet& d)
{
    // Built from the inside out, since each constructor takes the object it refers to: language
    // into section, section into level.
    auto* langue = new TCLangue(d.FieldByName(QStringLiteral("id_langue")).AsInteger(),
                                d.FieldByName(QStringLiteral("code_langue")).AsString(),
                                d.FieldByName(QStringLiteral("libelle_langue")).AsString());
    auto* section = new TCSection(d.FieldByName(QStringLiteral("id_section")).AsInteger(),
                                  d.FieldByName(QStringLiteral("code_section")).AsString(),
                                  d.FieldByName(QStringLiteral("libelle_section")).AsString(), langue);
    auto* niveau = new TCNiveau(d.FieldByName(QStringLiteral("code")).AsString(), d.FieldByName(QStringLiteral("nom")).AsString(),
                                d.FieldByName(QStringLiteral("ordre")).AsInteger(), section);
    // Only WithExam statements have this column, so it is searched with FindField and tested for
    // validity. A null value means that the left join found no exam.
    const TField exam = d.FindField(QStringLiteral("id_examen"));
    if (exam.IsValid() && !exam.IsNull())
        niveau->SetExamen(new TCExamen(exam.AsInteger(), d.FieldByName(QStringLiteral("nom_examen")).AsString()));
    return niveau;
}

// When several rows match, the caller's ORDER BY decides, so the lowest ordre wins. Build runs
// before q goes out of scope because d is obtained from it.
TCNiveau* FindFirst(const QStringList& sql, const QMap<QString, QVariant>& params)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, params);
    return PickResultRow(d, TResultRule::First) ? Build(d) : nullptr;
}

// Shared by FindByChamp and CountByChamp, so both test field name, value and year in the same
// order.
void CheckChamp(const QString& NomChamp, const QString& ValeurChamp, const QString& Annee)
{
    CheckNotBlank(NomChamp, QStringLiteral("Vous devez indiquer le nom du champ."));
    CheckNotBlank(ValeurChamp, QStringLiteral("Vous devez indiquer la valeur du champ."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
}

// withExam requires the column examen, hence a statement made with Columns::ExamNumber; when it is
// false that column is not read.
void AddLevels(QComboBox* Combobox, TDataSet& d, const QString& Annee, bool withExam)
{
    AddRowObjects(
        Combobox, d,
        [&Annee, withExam](TDataSet& d) {
            TCNiveau* n = Build(d);
            // One more lookup for each level, made while d is still being walked. SetExamen takes
            // ownership of the result, and nullptr leaves the level without an exam.
            if (withExam) n->SetExamen(TCExamen::FindByID(d.FieldByName(QStringLiteral("examen")).AsInteger(), Annee));
            return n;
        },
        &TCNiveau::GetNom, true);
}
} // namespace

// Section stays empty, a case that FindNiveauSuperieur answers with nullptr.
TCNiveau::TCNiveau(const QString& Code, const QString& Nom, int Ordre) : Ordre(Ordre), Code(Code), Nom(Nom) {}
TCNiveau::TCNiveau(const QString& Code, const QString& Nom, int Ordre, TCSection* Section)
    : Ordre(Ordre), Code(Code), Nom(Nom), Section(Section)
{
}
// Niveau is dereferenced at once and must not be null. The section is cloned because two
// unique_ptr holding the same pointer would delete it twice.
TCNiveau::TCNiveau(const TCNiveau* Niveau)
    : Ordre(Niveau->Ordre), Code(Niveau->Code), Nom(Niveau->Nom),
      Section(Niveau->Section ? new TCSection(Niveau->Section.get()) : nullptr)
{
}

TCNiveau* TCNiveau::FindByCode(const QString& Code, const QString& Annee)
{
    CheckNotBlank(Code, QStringLiteral("Vous devez indiquer le code du niveau."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    return FindFirst(Select(Annee, Columns::WithExam) << QStringLiteral("WHERE `N`.`code` = :code") << kOrder,
                     {{QStringLiteral("code"), Code}});
}

TCNiveau* TCNiveau::FindNiveauSuperieur(const TCNiveau* NiveauCourant, const QString& Annee)
{
    if (!NiveauCourant) throw Exception(QStringLiteral("Vous devez indiquer le niveau courant."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    if (!NiveauCourant->GetSection()) return nullptr;  // a level without section has no next level
    // From ordre 3 in section 2 this looks for ordre 4 in section 2. The match is exact, so a gap
    // in the numbering gives nullptr just as the top of the section does.
    return FindFirst(Select(Annee, Columns::WithExam)
                         << QStringLiteral("WHERE `N`.`ordre` = :ordre AND `N`.`id_section` = :id_section") << kOrder,
                     {{QStringLiteral("ordre"), NiveauCourant->GetOrdre() + 1},
                      {QStringLiteral("id_section"), NiveauCourant->GetSection()->GetId()}});
}

TCNiveau* TCNiveau::FindByChamp(const QString& NomChamp, const QString& ValeurChamp, const QString& Annee)
{
    CheckChamp(NomChamp, ValeurChamp, Annee);
    // A field name cannot be bound, so it is spliced in as a quoted identifier and only the value
    // is a parameter. The level returned has no exam object, even if its row names one.
    return FindFirst(Select(Annee, Columns::WithoutExam)
                         << QStringLiteral("WHERE `N`.") + QuoteIdentifier(NomChamp) + QStringLiteral(" = :valeur") << kOrder,
                     {{QStringLiteral("valeur"), ValeurChamp}});
}

int TCNiveau::CountByChamp(const QString& NomChamp, const QString& ValeurChamp, const QString& Annee)
{
    CheckChamp(NomChamp, ValeurChamp, Annee);
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS row_count FROM ") + YearTable(Annee, QStringLiteral("niveau")) +
                                    QStringLiteral(" `N`"),
                                QStringLiteral("WHERE `N`.") + QuoteIdentifier(NomChamp) + QStringLiteral(" = :valeur")},
                               {{QStringLiteral("valeur"), ValeurChamp}});
    // COUNT(*) without grouping returns one row even when nothing matches, so row_count can be
    // read without an empty test and is then 0.
    d.First();
    return d.FieldByName(QStringLiteral("row_count")).AsInteger();
}

void TCNiveau::LoadComboboxNiveau(QComboBox* Combobox, const QString& Annee, int IdSection, bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Niveaux());
    CheckLoadArgs(Combobox, Annee);
    FreeComboboxNiveau(Combobox);
    // Added before the rows so that it heads the list. It has neither code nor section.
    if (WithAllOption) AddItemObject(Combobox, QStringLiteral("Tous les niveaux"), new TCNiveau(QString(), QStringLiteral("Tous les niveaux"), 0));
    QStringList sql = Select(Annee, Columns::ExamNumber);
    QMap<QString, QVariant> params;
    if (IdSection != -1) {
        sql << QStringLiteral("WHERE `S`.`id` = :id_section");
        params.insert(QStringLiteral("id_section"), IdSection);
    }
    // The order comes last because the optional condition has to precede it.
    sql << kOrder;
    // Its provider has a name of its own: the exam of every level is read while it is alive.
    TEntityQuery q(QStringLiteral("ProviderDonneeLoadComboboxNiveau"));
    AddLevels(Combobox, q.Open(sql, params), Annee, true);
}

void TCNiveau::LoadComboNiveauBySection(QComboBox* Combobox, const QString& Annee, int IdSection)
{
    ListeVide::Signaler(Combobox, ListeVide::Niveaux());
    CheckLoadArgs(Combobox, Annee, MSG_INDIQUER_ANNEE);
    // No value stands for every section here: -1 is refused like any id below 1, before the list
    // is emptied.
    if (IdSection < 1) throw Exception(QStringLiteral("Vous devez indiquer l'identifiant de la section."));
    FreeComboboxNiveau(Combobox);
    TEntityQuery q;
    AddLevels(Combobox,
              q.Open(Select(Annee, Columns::WithoutExam) << QStringLiteral("WHERE `S`.`id` = :id_section ORDER BY `N`.`ordre` ASC"),
                     {{QStringLiteral("id_section"), IdSection}}),
              Annee, false);
}

bool TCNiveau::ExamenRequisPourPrommotion(const QString& Code, const QString& Annee)
{
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `N`.`ex_req_pro`, `N`.`code`"),
                                QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("niveau")) +
                                    QStringLiteral(" `N` WHERE `N`.`code` = :code")},
                               {{QStringLiteral("code"), Code}});
    // Code itself is not checked, so an unknown or empty one that matches no level ends here with
    // false.
    if (d.IsEmpty()) return false;
    d.First();
    // Compared as text: only "0" means not required, so "1" and "2" both give true.
    return d.FieldByName(QStringLiteral("ex_req_pro")).AsString() != QStringLiteral("0");
}

void TCNiveau::FreeComboboxNiveau(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}
