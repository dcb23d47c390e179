/*
 * Reads the classes of a school year from that year's tables and turns the rows into TCClasse
 * objects, either as combobox items or as one result. Each loader fills a TFilter with its own
 * conditions and parameters and hands it to LoadClasses, which builds the one list query they
 * share. BuildClasse makes the object of a row for that query and for FindByCode, so both must
 * select the same column aliases. The remaining lookups return plain values: a level code, a
 * number of students or a quoted list of codes. Objects given to a constructor belong to the class
 * from then on, and a copy duplicates them.
 */
#include "UniteCClasse.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"


namespace {
// A filter of a class list: its condition lines (the first opened by WHERE, the others by AND),
// their parameters, the order line and the text of the items.
struct TFilter {
    QStringList Conditions;
    QMap<QString, QVariant> Params;
    // Adds the join that defines the alias `SC`; a condition on `SC` without it would name an
    // unknown table.
    bool SectionJoin = false;
    // The order line and the conditions rely on the aliases that LoadClasses gives its tables: `C`
    // for the class, `N` for the level.
    QString Order = QStringLiteral("ORDER BY `N`.`ordre` ASC, `C`.`code` ASC");
    bool CodeInText = false;

    void Add(const QString& condition) { Conditions << condition; }
    // The condition and its parameter go in together, so the SQL text and Params stay in step; a
    // blank code adds neither.
    void Niveau(const QString& CodeNiveau)
    {
        if (IsBlankText(CodeNiveau)) return;
        Add(QStringLiteral("`N`.`code` = :code_niveau"));
        Params.insert(QStringLiteral("code_niveau"), CodeNiveau);
    }
    void Section(int IDSection)
    {
        // Set before the test on -1, so the join stays even without a condition. As it is an inner
        // join, a class whose level points to no row of the section table is left out for -1 too.
        SectionJoin = true;
        if (IDSection == -1) return;
        Add(QStringLiteral("`SC`.`id` = :id_section"));
        Params.insert(QStringLiteral("id_section"), IDSection);
    }
};

// Builds a class from the current row and reads columns by alias, so a query that feeds it must
// supply each name used here. The Id stays 0 and the head teacher null: classes built here are
// told apart by their code.
TCClasse* BuildClasse(TDataSet& d)
{
    auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
    auto i = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsInteger(); };
    auto null = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).IsNull(); };
    // The series and the room come from left joins, so a null key means the class has none and the
    // pointer stays null. The level and the language come from inner joins and are built without a
    // test.
    TCSerie* serie = null("num_serie") ? nullptr : new TCSerie(i("num_serie"), s("nom_serie"));
    auto* langue = new TCLangue(i("id_langue"), s("code_langue"), s("libelle_langue"));
    auto* niveau = new TCNiveau(s("code_niveau"), s("nom_niveau"), i("ordre_niveau"));
    TCSalle* salle = null("id_salle")
                         ? nullptr
                         : new TCSalle(i("id_salle"), s("nom_salle"), s("description_salle"), i("capacite_salle"));
    return new TCClasse(0, niveau, s("code"), s("lib"), d.FieldByName(QStringLiteral("min_coefficient")).AsFloat(), nullptr,
                        serie, i("effectif"), langue, salle);
}

void LoadClasses(QComboBox* Combobox, const QString& Annee, bool WithAllOption, const TFilter& f)
{
    CheckLoadArgs(Combobox, Annee);
    // The old item objects are released before new ones are added, otherwise the box would mix the
    // previous list with the new one.
    FreeComboboxObjects(Combobox);
    if (WithAllOption) {
        const QString all = QStringLiteral("Toutes les classes");
        // This entry carries its display text as its code too, has no level, series, language or
        // room, and holds -1 as coefficient and student count. A caller must recognise it before
        // using its code as a key or following its pointers.
        AddItemObject(Combobox, all, new TCClasse(0, nullptr, all, all, -1, nullptr, nullptr, -1, nullptr));
    }
    auto t = [&Annee](const char* table) { return YearTable(Annee, QString::fromLatin1(table)); };
    // Level and language are inner joins, so a class lacking either row does not appear; room and
    // series are left joins, so a class without them is kept. The aliases are the ones BuildClasse
    // reads.
    QStringList sql = {
        QStringLiteral("SELECT `C`.`code`, `C`.`lib`, `C`.`min_coefficient`, `C`.`effectif`,"),
        QStringLiteral("`N`.`code` AS `code_niveau`, `N`.`ordre` AS `ordre_niveau`, `N`.`nom` AS `nom_niveau`,"),
        QStringLiteral("`L`.`id` AS `id_langue`, `L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`,"),
        QStringLiteral("`S`.`num` AS `num_serie`, `S`.`nom` AS `nom_serie`, SS.id AS id_salle, SS.nom AS nom_salle, "
                       "SS.description AS description_salle, SS.capacite AS capacite_salle"),
        QStringLiteral("FROM ") + t("classe") + QStringLiteral(" `C`"),
        QStringLiteral("INNER JOIN ") + t("niveau") + QStringLiteral(" `N` ON `N`.`code` = `C`.`niv`")};
    if (f.SectionJoin) sql << QStringLiteral("INNER JOIN ") + t("section") + QStringLiteral(" `SC` ON `SC`.`id` = `N`.`id_section`");
    sql << QStringLiteral("INNER JOIN ") + t("langue") + QStringLiteral(" `L` ON `L`.`id` = `C`.`id_langue`")
        << QStringLiteral("LEFT JOIN ") + t("salle") + QStringLiteral(" `SS` ON `SS`.`id` = `C`.`id_salle`")
        << QStringLiteral("LEFT JOIN ") + t("series") + QStringLiteral(" `S` ON `S`.`num` = `C`.`serie`");
    // The first condition opens the WHERE and the following ones continue it. With a level and a
    // section, k = 0 gives "WHERE `N`.`code` = :code_niveau" and k = 1 gives "AND `SC`.`id` =
    // :id_section"; with no condition nothing is added and every joined row is listed.
    for (int k = 0; k < f.Conditions.size(); ++k)
        sql << (k == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + f.Conditions[k];
    sql << f.Order;
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, f.Params);
    AddRowObjects(
        Combobox, d, BuildClasse,
        [&f](const TCClasse* c) {
            // Only the text shown changes: code 6A with the label Sixième A reads "[6A] - Sixième
            // A" when CodeInText is set and "Sixième A" otherwise. The object behind the item is
            // the same in both cases.
            return f.CodeInText ? QLatin1Char('[') + c->GetCode() + QStringLiteral("] - ") + c->GetLibelle() : c->GetLibelle();
        },
        true);
}

// Walks the whole dataset from its first row. With no row the result is empty, and a caller must
// test for that before writing it between the parentheses of an IN, since an empty list there is
// not valid MySQL.
QString QuotedCodes(TDataSet& d)
{
    QStringList codes;
    for (d.First(); !d.Eof(); d.Next()) codes << QuotedStr(d.FieldByName(QStringLiteral("code")).AsString());
    return codes.join(QLatin1Char(','));
}
} // namespace

// Members that a constructor does not list keep the defaults of the header, so after the shorter
// forms the getters of level, head teacher, series, language and room can return nullptr.
TCClasse::TCClasse(int Id, const QString& Code, const QString& Libelle, double MinCoefficient)
    : Id(Id), Code(Code), Libelle(Libelle), MinCoefficient(MinCoefficient)
{
}
TCClasse::TCClasse(int Id, TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient)
    : Id(Id), CNiveau(CNiveau), Code(Code), Libelle(Libelle), MinCoefficient(MinCoefficient)
{
}
TCClasse::TCClasse(const QString& Code, const QString& Libelle) : Code(Code), Libelle(Libelle) {}
TCClasse::TCClasse(TCNiveau* CNiveau, const QString& Code, const QString& Libelle)
    : CNiveau(CNiveau), Code(Code), Libelle(Libelle)
{
}
TCClasse::TCClasse(TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient)
    : CNiveau(CNiveau), Code(Code), Libelle(Libelle), MinCoefficient(MinCoefficient)
{
}
// Delegates to the full constructor with no room.
TCClasse::TCClasse(int Id, TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient,
                   TCEnseignant* Titulaire, TCSerie* Serie, int Effectif, TCLangue* Langue)
    : TCClasse(Id, CNiveau, Code, Libelle, MinCoefficient, Titulaire, Serie, Effectif, Langue, nullptr)
{
}
TCClasse::TCClasse(int Id, TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient,
                   TCEnseignant* Titulaire, TCSerie* Serie, int Effectif, TCLangue* Langue, TCSalle* Salle)
    : Id(Id), CNiveau(CNiveau), Code(Code), Libelle(Libelle), MinCoefficient(MinCoefficient), Titulaire(Titulaire),
      Serie(Serie), Effectif(Effectif), Langue(Langue), Salle(Salle)
{
}
// Clones each owned object, because two unique_ptr holding the same pointer would delete it twice;
// one that is missing stays null. C is read without a test and must not be null.
TCClasse::TCClasse(const TCClasse* C)
    : Id(C->Id), CNiveau(C->CNiveau ? new TCNiveau(C->CNiveau.get()) : nullptr), Code(C->Code), Libelle(C->Libelle),
      MinCoefficient(C->MinCoefficient), Titulaire(C->Titulaire ? new TCEnseignant(C->Titulaire.get()) : nullptr),
      Serie(C->Serie ? new TCSerie(C->Serie.get()) : nullptr), Effectif(C->Effectif),
      Langue(C->Langue ? new TCLangue(C->Langue.get()) : nullptr), Salle(C->Salle ? new TCSalle(C->Salle.get()) : nullptr)
{
}

void TCClasse::LoadComboboxClasse(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau, bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Classes());
    TFilter f;
    f.Niveau(CodeNiveau);
    LoadClasses(Combobox, Annee, WithAllOption, f);
}

void TCClasse::LoadComboboxClasse(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau, int IDSection,
                                  bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Classes());
    TFilter f;
    f.Niveau(CodeNiveau);
    // Even with -1 this call matters, as it brings in the section join that the overload without a
    // section does not have.
    f.Section(IDSection);
    LoadClasses(Combobox, Annee, WithAllOption, f);
}

void TCClasse::LoadComboboxClasseByEnseignant(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau,
                                              const QString& MatEnseignant, bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::ClassesEnseignees());
    TFilter f;
    f.Niveau(CodeNiveau);
    // A subquery rather than a join: a teacher who gives three subjects to one class has three
    // rows in classe_matiere, and a join would list that class three times. The condition is added
    // whatever the matricule holds.
    f.Add(QStringLiteral("`C`.`code` IN (SELECT `CM`.`classe` FROM ") + YearTable(Annee, QStringLiteral("classe_matiere")) +
          QStringLiteral(" `CM` WHERE `CM`.`enseignant` = :matricule)"));
    f.Params.insert(QStringLiteral("matricule"), MatEnseignant);
    LoadClasses(Combobox, Annee, WithAllOption, f);
}

void TCClasse::LoadComboboxClasseByProfTitutalire(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau,
                                                  const QString& MatProfTitulaire, bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::ClassesTitulaire());
    TFilter f;
    f.Niveau(CodeNiveau);
    // The head teacher is a column of the class row itself, so no other table is needed.
    f.Add(QStringLiteral("`C`.`prof_titulaire` = :matricule"));
    f.Params.insert(QStringLiteral("matricule"), MatProfTitulaire);
    LoadClasses(Combobox, Annee, WithAllOption, f);
}

void TCClasse::LoadComboboxClasseByIdSalle(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau, int IdSalle,
                                           bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Classes());
    TFilter f;
    f.Niveau(CodeNiveau);
    // Filters on the room of the lessons in classe_lecon, not on the class's own `C`.`id_salle`. A
    // class can therefore be listed for a room that differs from the one GetSalle returns.
    f.Add(QStringLiteral("`C`.`code` IN (SELECT DISTINCT `CL`.`code_classe` FROM ") +
          YearTable(Annee, QStringLiteral("classe_lecon")) + QStringLiteral(" `CL` WHERE `CL`.`id_salle` = :id_salle)"));
    f.Params.insert(QStringLiteral("id_salle"), IdSalle);
    LoadClasses(Combobox, Annee, WithAllOption, f);
}

void TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(QComboBox* Combobox, const QString& Annee,
                                                             const QString& OrdreDesNiveau, int IDSection, bool WithAllOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Classes());
    TFilter f;
    f.CodeInText = true;
    if (!IsBlankText(OrdreDesNiveau)) {
        // The list is read as whole numbers, each bound as a parameter.
        QString inner = OrdreDesNiveau.trimmed();
        // The parentheses are optional but go as a pair: "(3,4)" and "3,4" give the same list,
        // while "(3,4" keeps its bracket and fails the number test below.
        if (inner.startsWith(QLatin1Char('(')) && inner.endsWith(QLatin1Char(')'))) inner = inner.mid(1, inner.size() - 2);
        QStringList names;
        for (const QString& part : inner.split(QLatin1Char(','))) {
            bool ok = false;
            const int ordre = part.trimmed().toInt(&ok);
            // An empty part is not a number either, so "()" and "3,,4" raise as well, and the IN
            // list always has at least one value. The exception leaves before LoadClasses runs, so
            // the box has not been cleared by it.
            if (!ok) throw Exception(QStringLiteral("Liste des ordres de niveaux invalide : ") + OrdreDesNiveau);
            // The index is the size of names before the new entry, which makes each name unique.
            // For "(3, 4)" the parameters are ordre0 = 3 and ordre1 = 4, and the condition becomes
            // `N`.`ordre` IN (:ordre0, :ordre1).
            const QString name = QStringLiteral("ordre%1").arg(names.size());
            names << QLatin1Char(':') + name;
            f.Params.insert(name, ordre);
        }
        f.Add(QStringLiteral("`N`.`ordre` IN (") + names.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    f.Section(IDSection);
    LoadClasses(Combobox, Annee, WithAllOption, f);
}

void TCClasse::FreeComboboxClasse(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}

// Uses the same joins as the list, so a class without its level or language row is not found. The
// result is a new object that the caller must free, or nullptr when no row is picked.
TCClasse* TCClasse::FindByCode(const QString& Code, const QString& Annee)
{
    auto t = [&Annee](const char* table) { return YearTable(Annee, QString::fromLatin1(table)); };
    TEntityQuery q;
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT `C`.`code`, `C`.`lib`, `C`.`niv`, `C`.`min_coefficient`, `C`.`prof_titulaire`, `C`.`effectif`,"),
         QStringLiteral("`S`.`num` AS `num_serie`, `S`.`nom` AS `nom_serie`, `L`.`id` AS `id_langue`,"),
         QStringLiteral("`L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`,"),
         QStringLiteral("`N`.`code` AS `code_niveau`, `N`.`nom` AS `nom_niveau`, `N`.`ordre` AS `ordre_niveau`,"),
         QStringLiteral("SS.id AS id_salle, SS.nom AS nom_salle, SS.description AS description_salle, "
                        "SS.capacite AS capacite_salle"),
         QStringLiteral("FROM ") + t("classe") + QStringLiteral(" `C`"),
         QStringLiteral("INNER JOIN ") + t("langue") + QStringLiteral(" `L` ON `L`.`id` = `C`.`id_langue`"),
         QStringLiteral("INNER JOIN ") + t("niveau") + QStringLiteral(" `N` ON `N`.`code` = `C`.`niv`"),
         QStringLiteral("LEFT JOIN ") + t("salle") + QStringLiteral(" `SS` ON `SS`.`id` = `C`.`id_salle`"),
         QStringLiteral("LEFT JOIN ") + t("series") + QStringLiteral(" `S` ON `S`.`num` = `C`.`serie`"),
         QStringLiteral("WHERE `C`.`code` = :code")},
        {{QStringLiteral("code"), Code}});
    return PickResultRow(d, TResultRule::Last) ? BuildClasse(d) : nullptr;
}

// Reads the class table alone, so it answers even where the level row is missing and FindByCode
// finds nothing. An unknown class gives a null QString.
QString TCClasse::FindCodeNiveau(const QString& Code, const QString& Annee)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeFindCodeNiveau"));
    TClientDataSet& d = q.Open({QStringLiteral("SELECT C.niv FROM ") + YearTable(Annee, QStringLiteral("classe")) +
                                QStringLiteral(" C WHERE C.code = :code")},
                               {{QStringLiteral("code"), Code}});
    if (!PickResultRow(d, TResultRule::First)) return QString();
    return d.FieldByName(QStringLiteral("niv")).AsString();
}

int TCClasse::GetEffectifByClasse(const QString& Code, bool EnRegle, const QString& Annee)
{
    try {
        TEntityQuery q(QStringLiteral("ProviderDonnee"), true);
        QStringList sql = {QStringLiteral("SELECT COUNT(*) AS effectif FROM ") + YearTable(Annee, QStringLiteral("eleve")) +
                           QStringLiteral(" WHERE idclasse = :code AND exclu = '0'")};
        if (EnRegle) sql << QStringLiteral(" AND en_regle = '1' ");
        TClientDataSet& d = q.Open(sql, {{QStringLiteral("code"), Code}});
        // A COUNT without GROUP BY returns exactly one row, so the field is read without a test,
        // and a class with no students gives 0. This counts rows of eleve and does not use the
        // effectif column of the class.
        d.First();
        return d.FieldByName(QStringLiteral("effectif")).AsInteger();
    } catch (const std::exception& e) {
        // No return follows this call, so the function relies on Relancer leaving by an exception.
        Relancer(e, QStringLiteral("Une erreur est survenue : \r\n"));
    }
}

QString TCClasse::GetListeClasseCodeByNiveauCode(const QString& Annee, const QString& CodeNiveau)
{
    QStringList sql = {QStringLiteral("SELECT `C`.`code` FROM ") + YearTable(Annee, QStringLiteral("classe")) + QStringLiteral(" `C`")};
    QMap<QString, QVariant> params;
    if (!CodeNiveau.isEmpty()) {
        sql << QStringLiteral(" WHERE C.niv  = :code_niveau");
        params.insert(QStringLiteral("code_niveau"), CodeNiveau);
    }
    TEntityQuery q(QStringLiteral("ProviderDonneeGetListeClasseCodeByNiveauCode"));
    return QuotedCodes(q.Open(sql, params));
}

QString TCClasse::GetListeClasseCodeBySectionID(const QString& Annee, int IDSection)
{
    QString join = QStringLiteral("SELECT `C`.`code` FROM ") + YearTable(Annee, QStringLiteral("classe")) +
                   QStringLiteral(" `C` INNER JOIN ") + YearTable(Annee, QStringLiteral("niveau")) +
                   QStringLiteral(" `N` ON C.niv=N.code");
    QMap<QString, QVariant> params;
    if (IDSection != -1) {
        // In an inner join a condition placed in ON filters just as a WHERE would. With -1 it is
        // omitted, and as the section table is not joined here, classes whose level has no section
        // are included.
        join += QStringLiteral(" AND N.id_section = :id_section");
        params.insert(QStringLiteral("id_section"), IDSection);
    }
    TEntityQuery q;
    return QuotedCodes(q.Open({join}, params));
}
