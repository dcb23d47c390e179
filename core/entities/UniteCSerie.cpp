/*
 * Lists series in combo boxes and finds them by name or number, in the tables of one school year.
 * The four loaders differ only in the statement they build, and all hand it to Load, which empties
 * the list, runs the query and adds the rows. ByExam supplies the joins for the two loaders
 * limited to an exam. The object finders return a new object that the caller must free.
 */
#include "UniteCSerie.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

namespace {
// Ends without a condition or an order; callers add theirs after a space or as a further line of
// the list.
QString SelectFrom(const QString& annee)
{
    return QStringLiteral("SELECT `S`.`num`, `S`.`nom` FROM ") + YearTable(annee, QStringLiteral("series")) +
           QStringLiteral(" `S`");
}

TCSerie* Build(TDataSet& d)
{
    return new TCSerie(d.FieldByName(QStringLiteral("num")).AsInteger(), d.FieldByName(QStringLiteral("nom")).AsString());
}

// Empties the list, runs the statement and adds one series per row (after "(Aucune)" when asked);
// nothing is selected.
void Load(QComboBox* Combobox, const QStringList& sql, const QMap<QString, QVariant>& params, bool withNoOption = false)
{
    FreeComboboxObjects(Combobox);
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, params);
    // Added after the query and before the rows, so it comes first in the list. CheckNum refuses
    // its number -1, so callers must test for this entry before they look up a series by number.
    if (withNoOption) AddItemObject(Combobox, QStringLiteral("(Aucune)"), new TCSerie(-1, QStringLiteral("(Aucune)")));
    AddRowObjects(Combobox, d, Build, &TCSerie::GetNom, false);
}

// Gives one row for each link between a series and an exam: a series linked to two exams would
// come twice, so callers add a WHERE that narrows the exam.
QStringList ByExam(const QString& annee)
{
    return {SelectFrom(annee),
            QStringLiteral("INNER JOIN ") + YearTable(annee, QStringLiteral("examens_series")) +
                QStringLiteral(" `ES` ON `ES`.`num_serie` = `S`.`num`"),
            QStringLiteral("INNER JOIN ") + YearTable(annee, QStringLiteral("examens")) +
                QStringLiteral(" `E` ON `E`.`num` = `ES`.`num_examen`")};
}

void CheckNum(int NumSerie, const QString& Annee)
{
    // Zero passes; only negative numbers are refused.
    if (NumSerie < 0) throw Exception(QStringLiteral("Vous devez passer un numéro de série positif."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
}
} // namespace

void TCSerie::LoadComboboxSerie(QComboBox* Combobox, const QString& Annee)
{
    ListeVide::Signaler(Combobox, ListeVide::Series());
    CheckLoadArgs(Combobox, Annee);
    Load(Combobox, {SelectFrom(Annee) + QStringLiteral(" ORDER BY `S`.`num` ASC")}, {});
}

void TCSerie::LoadComboboxSerie(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau)
{
    ListeVide::Signaler(Combobox, ListeVide::Series());
    CheckLoadArgs(Combobox, Annee);
    // The level's examen column leads to the exam, and the exam to its series: a level whose
    // examen is 3 lists the series linked to exam 3. A level without an exam matches no row and
    // leaves the list empty.
    Load(Combobox,
         ByExam(Annee) << QStringLiteral("INNER JOIN ") + YearTable(Annee, QStringLiteral("niveau")) +
                              QStringLiteral(" `N` ON `N`.`examen` = `E`.`num`")
                       << QStringLiteral("WHERE `N`.`code` = :code_niveau ORDER BY `S`.`nom` ASC"),
         {{QStringLiteral("code_niveau"), CodeNiveau}});
}

void TCSerie::LoadComboboxSerie(QComboBox* Combobox, const QString& Annee, int ID_Examen)
{
    ListeVide::Signaler(Combobox, ListeVide::Series());
    CheckLoadArgs(Combobox, Annee);
    Load(Combobox, ByExam(Annee) << QStringLiteral("WHERE `E`.`num` = :num_examen ORDER BY `S`.`nom` ASC"),
         {{QStringLiteral("num_examen"), ID_Examen}});
}

// The type of the third argument chooses the loader: true lists every series after "(Aucune)",
// while the int 1 lists the series of exam 1.
void TCSerie::LoadComboboxSerie(QComboBox* Combobox, const QString& Annee, bool WithNoOption)
{
    ListeVide::Signaler(Combobox, ListeVide::Series());
    CheckLoadArgs(Combobox, Annee);
    Load(Combobox, {SelectFrom(Annee), QStringLiteral("ORDER BY `S`.`nom` ASC")}, {}, WithNoOption);
}

void TCSerie::FreeComboboxSerie(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}

TCSerie* TCSerie::FindByNom(const QString& Nom, const QString& Annee)
{
    CheckNotBlank(Nom, QStringLiteral("Vous devez passer le nom de la série en paramètre."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    TEntityQuery q;
    // The name is compared as given, without UpperAZ, so whether case matters depends on the
    // collation of the column.
    TClientDataSet& d = q.Open({SelectFrom(Annee) + QStringLiteral(" WHERE `S`.`nom` = :nom")}, {{QStringLiteral("nom"), Nom}});
    return PickResultRow(d, TResultRule::Last) ? Build(d) : nullptr;
}

QString TCSerie::FindNameByNum(int NumSerie, const QString& Annee)
{
    CheckNum(NumSerie, Annee);
    TEntityQuery q;
    TClientDataSet& d = q.Open({SelectFrom(Annee) + QStringLiteral(" WHERE `S`.`num` = :num")}, {{QStringLiteral("num"), NumSerie}});
    QString name;
    // Null names are skipped and the last other one wins: rows "A" and null give "A". With no row
    // the text stays empty, and nothing is raised.
    for (d.First(); !d.Eof(); d.Next())
        if (!d.FieldByName(QStringLiteral("nom")).IsNull()) name = d.FieldByName(QStringLiteral("nom")).AsString();
    return name;
}

TCSerie* TCSerie::FindObjectByNum(int NumSerie, const QString& Annee)
{
    CheckNum(NumSerie, Annee);
    TEntityQuery q;
    TClientDataSet& d = q.Open({SelectFrom(Annee) + QStringLiteral(" WHERE `S`.`num` = :num")}, {{QStringLiteral("num"), NumSerie}});
    // Past these two checks exactly one row is left, so the result is never null, unlike that of
    // FindByNom.
    if (d.IsEmpty()) throw Exception(QStringLiteral("Aucune série trouvée avec l'identifiant ") + QString::number(NumSerie));
    if (d.RecordCount() != 1) throw Exception(QStringLiteral("Plus d'une série avec le même identifiant ") + QString::number(NumSerie));
    d.First();
    return Build(d);
}
