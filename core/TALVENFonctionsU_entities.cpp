// What every entity finder and loader shares, the grade list and the staff matricule.

#include "TALVENFonctionsU.h"

#include "ListeVide.h"
#include "TQDataModuleU.h"
#include "UniteCGrade.h"

#include <QRandomGenerator>

const QString MSG_RESULTAT_NON_UNIQUE = QStringLiteral("Impossible de renvoyer un résultat unique.");
const QString MSG_PASSER_ANNEE = QStringLiteral("Vous devez passer l'année scolaire.");
const QString MSG_INDIQUER_ANNEE = QStringLiteral("Vous devez indiquer l'année scolaire.");
const QString MSG_COMPOSANT_NULL = QStringLiteral("Impossible de charger un composant null.");

// The list is checked before the year, so when both are missing the caller gets NullMessage.
void CheckLoadArgs(const QObject* List, const QString& Annee, const QString& YearMessage, const QString& NullMessage)
{
    if (!List) throw Exception(NullMessage);
    CheckNotBlank(Annee, YearMessage);
}

bool IsBlankText(const QString& text)
{
    // Everything up to U+0020 counts as blank, and so do the Unicode spaces above it, such as the
    // no-break space. An empty text skips the loop and is blank.
    for (QChar c : text)
        if (c.unicode() > 0x20 && !c.isSpace()) return false;
    return true;
}

void CheckNotBlank(const QString& text, const QString& message)
{
    if (IsBlankText(text)) throw Exception(message);
}

QString UpperAZ(const QString& text)
{
    QString out = text;
    // Works on the 26 plain letters alone, whatever the language: "é" stays "é", while "a" (97)
    // becomes "A" (65).
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return out;
}

QString YearTable(const QString& annee, const QString& table)
{
    // With "2019/2020" and "grade" the result is `bd_2019_2020`.`grade`. The two names are quoted
    // apart, since the dot between them must stay outside the quotes.
    if (annee.isEmpty()) return QuoteIdentifier(table);
    return QuoteIdentifier(YearDatabaseName(annee)) + QLatin1Char('.') + QuoteIdentifier(table);
}

TEntityQuery::TEntityQuery(const QString& ProviderName, bool CleanLeftover)
{
    if (!TQDataModule) throw Exception(QStringLiteral("Le module de données n'est pas créé."));
    // Must come before the new provider takes the name, or the search by name could find the new
    // one.
    if (CleanLeftover) TQDataModule->cleanComponentByName(ProviderName, true);
    Query = new TSQLQuery(TQDataModule, TQDataModule->TQSQLConnection);
    Provider = new TDataSetProvider(TQDataModule, Query);
    Provider->setObjectName(ProviderName);
    Data = new TClientDataSet(TQDataModule);
    Data->ProviderName = ProviderName;
    Data->Provider = Provider;
}

TEntityQuery::~TEntityQuery()
{
    // The pointers are QPointers: they turn null if the data module has already destroyed its
    // components, and the deletes below then do nothing. Users of the rows go before what feeds
    // them: dataset, provider, query.
    if (Data) Data->Close();
    if (Query) Query->Close();
    delete Data.data();
    delete Provider.data();
    delete Query.data();
}

// Can be called again and again on one object, as CreateMatPers does: statement, parameters and
// rows of the previous call are cleared first. The reference returned is to the object's own
// dataset, so it must not outlive the object, and the next Open replaces its rows.
TClientDataSet& TEntityQuery::Open(const QStringList& lines, const QMap<QString, QVariant>& params)
{
    Query->Close();
    Query->SQL.clear();
    Query->SQL << lines.join(QLatin1Char('\n'));
    Query->ClearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it) Query->Bind(it.key(), it.value());
    Data->Close();
    Data->Open();
    return *Data;
}

// Unique and First leave the switch and share the end of the function, which handles the empty
// case and goes to the first row; ExactlyOne joins them once the count is known to be 1. Last
// returns by itself because it places the cursor elsewhere.
bool PickResultRow(TDataSet& data, TResultRule rule, const QString& SeveralMessage)
{
    const int n = data.RecordCount();
    switch (rule) {
    case TResultRule::Unique:
        if (n > 1) throw Exception(SeveralMessage);
        break;
    case TResultRule::ExactlyOne:
        if (n != 1) return false;
        break;
    case TResultRule::Last:
        if (n == 0) return false;
        data.Last();
        return true;
    case TResultRule::First:
        break;
    }
    if (n == 0) return false;
    data.First();
    return true;
}

void LoadComboboxGrade(QComboBox* Combobox, bool WithEmptyOption, const QString& Annee)
{
    ListeVide::Signaler(Combobox, ListeVide::Grades());
    TEntityQuery q(QStringLiteral("providerdonnee"));
    TClientDataSet& d = q.Open({QStringLiteral("SELECT id, code, intitule, volume_horaire_hebdomadaire FROM ") +
                                YearTable(Annee, QStringLiteral("grade")) +
                                QStringLiteral(" ORDER BY code ASC, intitule ASC")});
    // Done after the query has run, so a statement error leaves the function before the old
    // entries are freed.
    FreeComboboxObjects(Combobox);
    // The empty entry carries a grade too, with -1 as its id and weekly hours, which tells it from
    // a row.
    if (WithEmptyOption) AddItemObject(Combobox, QString(), new TCGrade(-1, QString(), QString(), -1));
    AddRowObjects(
        Combobox, d,
        [](TDataSet& d) {
            return new TCGrade(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("code")).AsString(),
                               d.FieldByName(QStringLiteral("intitule")).AsString(),
                               d.FieldByName(QStringLiteral("volume_horaire_hebdomadaire")).AsInteger());
        },
        &TCGrade::GetIntitule, true);
}

// Tries candidates one by one, with a SELECT for each, and returns the first that no row of
// personne holds. Nothing is reserved: the matricule is taken only once the caller has stored it.
QString CreateMatPers(const QString& Annee)
{
    // In "2019/2020" positions 7 and 8, counted from 0, are the last two digits, "20"; a shorter
    // code would make at() read past its end.
    if (Annee.size() < 9 || !Annee.at(7).isDigit() || !Annee.at(8).isDigit())
        throw Exception(QStringLiteral("Année scolaire invalide : « %1 ».").arg(Annee));
    const QString prefix = Annee.mid(7, 2);
    TEntityQuery q(QStringLiteral("providerdonneeCreateMatPers"));
    const QStringList sql = {QStringLiteral("SELECT mat FROM ") + YearTable(Annee, QStringLiteral("personne")),
                             QStringLiteral("WHERE mat = :matricule")};
    // The letters are drawn at random, each letter at most once, so that the search ends.
    QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    while (!letters.isEmpty()) {
        // bounded excludes its upper limit, so pick is a valid index; the loop condition keeps
        // that limit above zero.
        const int pick = int(QRandomGenerator::global()->bounded(quint32(letters.size())));
        const QChar letter = letters.at(pick);
        letters.remove(pick, 1);
        // Numbers rise from 01 within a letter: with 20K01 and 20K02 taken, the result is 20K03.
        // Another letter is drawn only after all 99 are found taken, hence 26 x 99 = 2574 tries at
        // most.
        for (int number = 1; number <= 99; ++number) {
            const QString candidate = prefix + letter + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
            if (q.Open(sql, {{QStringLiteral("matricule"), candidate}}).IsEmpty()) return candidate;
        }
    }
    throw Exception(QStringLiteral("Aucun matricule libre : les 2574 matricules du préfixe %1 sont déjà attribués.").arg(prefix));
}
