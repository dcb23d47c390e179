/*
 * Keeps the columns of a year's configuration table in step with the named rows of its parametres
 * table, which hold the same settings as text. Values entered by column are checked by
 * RefusReglagesBulletin and stored as parameters by EcrireParametresBulletin; an UPDATE built here
 * then recomputes columns from the stored parameters, for one parameter or for the whole row. Each
 * conversion exists twice, in C++ for LireParametresBulletin and in SQL for the UPDATE, so a
 * change to one needs the same change in the other. The table returned by ColonnesBulletin drives
 * both, except for rappel_moyenne, which is derived from two parameters and handled apart.
 */
#include "ColonnesBulletin.h"

#include "ColonnesEtablissement.h"
#include "Database.h"
#include "LoginState.h"
#include "ReglesParametres.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QImage>
#include <QRegularExpression>
#include <QStringList>

namespace {

// These keys are looked up by name in parametres, so their spelling is part of the stored data and
// must stay exactly as it is.
const QString kRappelAfficher = QStringLiteral("REPORT_DISPLAY_REMEINDER_MARK");
const QString kRappelType = QStringLiteral("REPORT_TYPE_OF_MARK_TO_REMIND");
const QString kRappelColonne = QStringLiteral("rappel_moyenne");
const QString kSaisieEnRegle = QStringLiteral("REPORT_ENTER_ONLY_MARK_FOR_REGULAR_STUDENTS");
// Stored values, compared exactly, accent and case included, both in C++ and (through BINARY) in
// SQL.
const QString kSequentielle = QStringLiteral("Séquentielle");
const QString kTrimestrielle = QStringLiteral("Trimestrielle");

// The pointer leads into the static list of ColonnesBulletin and stays valid until the program
// ends. Null for a column not in that list, which includes rappel_moyenne.
const TColonneParametreBulletin* ColonneBulletin(const QString& Colonne)
{
    for (const TColonneParametreBulletin& c : ColonnesBulletin())
        if (Colonne.compare(QLatin1String(c.Colonne), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Same lookup by parameter name; null for the two reminder keys, which callers must test for
// first.
const TColonneParametreBulletin* ParametreBulletin(const QString& Parametre)
{
    for (const TColonneParametreBulletin& c : ColonnesBulletin())
        if (Parametre.compare(QLatin1String(c.Parametre), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// A type that is neither "E" nor "B", such as "LOV", is handled as plain text by the conversions
// below.
bool EstEntier(const QString& TypeParam) { return TypeParam == QLatin1String("E"); }
bool EstOuiNon(const QString& TypeParam) { return TypeParam == QLatin1String("B"); }

// The column's text for the parameter's text, as the printouts read the parameter; empty and
// false when the column cannot take it.
bool TexteColonne(const TColonneParametreBulletin& c, const QString& valeur, QString& texte)
{
    // texte is filled before the value is tested, so a caller may use it only when the result is
    // true.
    const QString type = QLatin1String(c.TypeParam);
    if (EstOuiNon(type)) {
        // The flag decides what an unexpected text means: with OuiSaufZero an empty value gives
        // "1", since only "0" means no; without it the same value gives "0", since only "1" means
        // yes.
        texte = c.OuiSaufZero ? (valeur == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"))
                              : (valeur == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    }
    if (EstEntier(type)) {
        // Nine digits at most keep the number within a 32-bit integer (999999999 is below
        // 2147483647). " 3 " is accepted as "3"; an empty text or "-1" is not.
        static const QRegularExpression entier(QStringLiteral("^[0-9]{1,9}$"));
        texte = valeur.trimmed();
        return entier.match(texte).hasMatch();
    }
    texte = valeur;
    return texte.size() <= 10;  // format_bulletin VARCHAR(10)
}

// rappel_moyenne for the two parameters as the cards read them (absent: their defaults).
QString RappelDesParametres(const TParametre* afficher, const TParametre* type)
{
    // A display parameter of "0" gives "2" whatever the type says; a missing one counts as
    // displayed. A type other than the two known words also gives "2".
    if (afficher && afficher->GetValeurText() == QLatin1String("0")) return QStringLiteral("2");
    const QString t = type ? type->GetValeurText() : kSequentielle;
    return t == kSequentielle ? QStringLiteral("0") : t == kTrimestrielle ? QStringLiteral("1") : QStringLiteral("2");
}

// db must already be a quoted identifier, as Base returns it, because it is pasted into the SQL
// unchanged; the name is quoted here.
QString Existe(const QString& db, const QString& nom)
{
    return QStringLiteral("EXISTS(SELECT 1 FROM %1.`parametres` P WHERE P.nom = %2)").arg(db, QuotedStr(nom));
}

// A scalar subquery: NULL when the parameter is missing, and an error from the server if two rows
// had the same name. The callers pair it with Existe to tell a missing row from a NULL value.
QString Valeur(const QString& db, const QString& nom, const char* champ = "valeur_text")
{
    return QStringLiteral("(SELECT P.%1 FROM %2.`parametres` P WHERE P.nom = %3)").arg(QLatin1String(champ), db, QuotedStr(nom));
}

// "C.column = expression": the column takes what the parameter says when the database holds it.
QString AffectationBulletin(const QString& db, const TColonneParametreBulletin& c)
{
    const QString colonne = QStringLiteral("C.`") + QLatin1String(c.Colonne) + QLatin1Char('`');
    const QString nom = QLatin1String(c.Parametre);
    const QString v = Valeur(db, nom);
    const QString type = QLatin1String(c.TypeParam);
    QString expression;
    // BINARY compares byte for byte, as the C++ side does, whatever the column's collation. A NULL
    // value makes the test not true, so it falls to '1' with OuiSaufZero and to '0' without, like
    // an empty text.
    if (EstOuiNon(type))
        expression = c.OuiSaufZero ? QStringLiteral("IF(BINARY %1 = '0', '0', '1')").arg(v)
                                   : QStringLiteral("IF(BINARY %1 = '1', '1', '0')").arg(v);
    else if (EstEntier(type))
        expression = QStringLiteral("IF(TRIM(%1) REGEXP '^[0-9]{1,9}$', TRIM(%1), %2)").arg(v, colonne);
    else
        expression = QStringLiteral("IF(CHAR_LENGTH(%1) <= 10, %1, %2)").arg(v, colonne);
    // A key the year does not hold: the column keeps its value, or says what the readers then take.
    QString sinon = colonne;
    // The default passes through the same conversion as a stored value. For type_rappel_moyenne,
    // whose default is "1", a year without the parameter gets '1'; the columns without a default
    // keep what they hold.
    QString defaut;
    if (c.Defaut && TexteColonne(c, QString::fromLatin1(c.Defaut), defaut)) sinon = QuotedStr(defaut);
    return colonne + QStringLiteral(" = IF(") + Existe(db, nom) + QStringLiteral(", ") + expression + QStringLiteral(", ") + sinon +
           QLatin1Char(')');
}

QString AffectationRappel(const QString& db)
{
    const QString colonne = QStringLiteral("C.`rappel_moyenne`");
    // A missing type counts as "Séquentielle", but one stored as NULL becomes an empty text, which
    // matches neither word and ends as '2'.
    const QString type = QStringLiteral("IF(%1, COALESCE(%2, ''), %3)").arg(Existe(db, kRappelType), Valeur(db, kRappelType), QuotedStr(kSequentielle));
    // Mirrors RappelDesParametres: display "1" with "Trimestrielle" gives '1', and display "0"
    // gives '2' with any type. When neither key exists the column keeps its value, just as
    // LireParametresBulletin then returns no entry for it.
    return colonne + QStringLiteral(" = IF(%1 OR %2, IF(BINARY COALESCE(%3, '') = '0', '2', IF(BINARY %4 = BINARY %5, '0', IF(BINARY %4 = BINARY %6, '1', '2'))), %7)")
                         .arg(Existe(db, kRappelAfficher), Existe(db, kRappelType), Valeur(db, kRappelAfficher), type,
                              QuotedStr(kSequentielle), QuotedStr(kTrimestrielle), colonne);
}

QString AffectationEtablissement(const QString& db, const TColonneEtablissement& c)
{
    const QString colonne = QStringLiteral("C.`") + QLatin1String(c.Colonne) + QLatin1Char('`');
    const QString nom = QLatin1String(c.Parametre);
    // An image is read from valeur_blob and a text from valeur_text; either is copied without
    // conversion, and a missing parameter leaves the column alone.
    return colonne + QStringLiteral(" = IF(") + Existe(db, nom) + QStringLiteral(", ") +
           Valeur(db, nom, c.Image ? "valeur_blob" : "valeur_text") + QStringLiteral(", ") + colonne + QLatin1Char(')');
}

// There is no WHERE, so the assignments reach every row of the table. The alias C is the one the
// assignment builders write in front of their columns.
QString Configuration(const QString& db) { return QStringLiteral("UPDATE %1.`configuration` C SET ").arg(db); }

void Executer(const QString& sql)
{
    // Runs on the shared connection, so the statement belongs to whatever transaction is open
    // there and sees the parameters already written in it.
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    query.SQL << sql;
    query.ExecSQL();
}

QString Base(const QString& Annee) { return QuoteIdentifier(YearDatabaseName(Annee.trimmed())); }

} // namespace

const QList<TColonneParametreBulletin>& ColonnesBulletin()
{
    // An entry added here is picked up by reading, writing and the UPDATE without further code;
    // only a rule on its values has to be added, in RefusReglagesBulletin. The optional last two
    // fields are OuiSaufZero and Defaut.
    static const QList<TColonneParametreBulletin> colonnes{
        {"min_sequence", "REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "Nombre minimal de séquences pour être classé", "E"},
        {"format_bulletin", "REPORT_REPORT_TEMPLATE", "Modèle de bulletin (A4, Standard ou Golden)", "LOV"},
        {"logo_bul", "REPORT_DISPLAY_LOGO_ON_REPORT", "Afficher le logo sur les documents", "B", true},
        {"profil_bul", "REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT", "Afficher le profil de la classe sur le bulletin", "B", true},
        {"saisir_notes_eleve_enregle", "REPORT_ENTER_ONLY_MARK_FOR_REGULAR_STUDENTS", "Saisir uniquement les notes des élèves en règle",
         "B"},
        {"appreciation_saction_automatique", "REPORT_AUTOMATIC_APPRECIATION_SANCTION",
         "Appréciation et sanction automatiques sur le bulletin", "B"},
        {"signature_responsable_sur_bulletin", "REPORT_DISPLAY_CHIEF_SIGNATURE_ON_REPORT",
         "Afficher la signature du chef d'établissement sur le bulletin", "B"},
        {"affiche_orientation_sur_bulletin_annuel", "REPORT_DISPLAY_ORIENTATION_ON_ANNUAL_REPORT",
         "Afficher l'orientation sur le bulletin annuel", "B"},
        {"affiche_nom_enseignant_sur_bulletin", "REPORT_DISPLAY_LECTURER_NAME_ON_REPORT", "Afficher le nom de l'enseignant sur le bulletin",
         "B"},
        // The ranks beside the reminded averages (RappelMoyenneBulletinTrimestriel); a year that
        // never saved the choice prints them.
        {"type_rappel_moyenne", "REPORT_DISPLAY_REMINDER_RANK", "Rappeler également les rangs avec les moyennes précédentes", "B", true,
         "1"},
    };
    return colonnes;
}

QMap<QString, QString> LireParametresBulletin(const QString& Annee)
{
    QMap<QString, QString> r;
    for (const TColonneParametreBulletin& c : ColonnesBulletin()) {
        const auto p = TParametre::GetByNom(Annee, QLatin1String(c.Parametre));
        QString texte;
        // The default serves only when the parameter is missing. A stored value that the column
        // cannot take, such as "abc" for min_sequence, gives no entry at all, so callers must
        // expect absent keys.
        if (p ? TexteColonne(c, p->GetValeurText(), texte) : c.Defaut && TexteColonne(c, QString::fromLatin1(c.Defaut), texte))
            r.insert(QLatin1String(c.Colonne), texte);
    }
    const auto afficher = TParametre::GetByNom(Annee, kRappelAfficher);
    const auto type = TParametre::GetByNom(Annee, kRappelType);
    if (afficher || type) r.insert(kRappelColonne, RappelDesParametres(afficher.get(), type.get()));
    return r;
}

namespace {
void EcrireParametre(const QString& Annee, const QString& nom, const QString& valeur, const char* description, const char* typeParam)
{
    // A key the year holds keeps its description and type.
    const auto existant = TParametre::GetByNom(Annee, nom);
    // Description and type are judged separately: one that is blank in the stored row is filled
    // from the arguments while the other is kept.
    TParametre::UpdateDansTransaction(
        Annee, nom, valeur,
        existant && !existant->GetDescription().isEmpty() ? existant->GetDescription() : QString::fromUtf8(description),
        existant && !existant->GetTypeParam().isEmpty() ? existant->GetTypeParam() : QString::fromLatin1(typeParam), QImage());
}
} // namespace

void EcrireParametresBulletin(const QString& Annee, const QList<QPair<QString, QString>>& ValeursParColonne)
{
    // The column rappel_moyenne is split back into its two parameters: "1" writes display "1" and
    // type "Trimestrielle", and "0" writes display "1" and "Séquentielle".
    for (const auto& [colonne, valeur] : ValeursParColonne) {
        if (colonne.compare(kRappelColonne, Qt::CaseInsensitive) == 0) {
            EcrireParametre(Annee, kRappelAfficher, valeur == QLatin1String("2") ? QStringLiteral("0") : QStringLiteral("1"),
                            "Rappeler les moyennes précédentes sur le bulletin", "B");
            // With "2" the stored type is left as it was, since a display of "0" decides the
            // column alone.
            if (valeur != QLatin1String("2"))
                EcrireParametre(Annee, kRappelType, valeur == QLatin1String("1") ? kTrimestrielle : kSequentielle,
                                "Type de moyenne à rappeler", "LOV");
            continue;
        }
        const TColonneParametreBulletin* c = ColonneBulletin(colonne);
        // Columns unknown to the table are passed over without an error, so the list may also
        // carry other settings.
        if (!c) continue;
        if (valeur.isEmpty() && !EstOuiNon(QLatin1String(c->TypeParam))) continue;  // no format chosen
        EcrireParametre(Annee, QLatin1String(c->Parametre), valeur, c->Description, c->TypeParam);
    }
}

void EcrireColonneBulletinDuParametre(const QString& Annee, const QString& Nom)
{
    // Either reminder key recomputes the whole column, because its value depends on both. The
    // parameter must be stored before this call, since the SQL reads it from the table; a name
    // tied to no column here runs no query.
    if (Nom.compare(kRappelAfficher, Qt::CaseInsensitive) == 0 || Nom.compare(kRappelType, Qt::CaseInsensitive) == 0) {
        const QString db = Base(Annee);
        Executer(Configuration(db) + AffectationRappel(db));
    } else if (const TColonneParametreBulletin* c = ParametreBulletin(Nom)) {
        const QString db = Base(Annee);
        Executer(Configuration(db) + AffectationBulletin(db, *c));
    }
}

QString RequeteConfigurationDepuisParametres(const QString& DatabaseQuotee)
{
    // One UPDATE sets all the columns together. Each expression reads parametres and at most its
    // own column, so the order of the assignments does not matter. The database name must come
    // already quoted.
    QStringList affectations;
    for (const TColonneEtablissement& c : ColonnesEtablissement()) affectations << AffectationEtablissement(DatabaseQuotee, c);
    for (const TColonneParametreBulletin& c : ColonnesBulletin()) affectations << AffectationBulletin(DatabaseQuotee, c);
    affectations << AffectationRappel(DatabaseQuotee);
    return Configuration(DatabaseQuotee) + affectations.join(QStringLiteral(",\n"));
}

void AlignerConfigurationSurParametres(const QString& Annee) { Executer(RequeteConfigurationDepuisParametres(Base(Annee))); }

const QStringList& FormatsBulletin()
{
    // The order shows in MessageFormatBulletin, and each name must fit the 10 characters that
    // TexteColonne allows; the longest, "Standard", has 8.
    static const QStringList formats{QStringLiteral("Standard"), QStringLiteral("A4"), QStringLiteral("Golden")};
    return formats;
}

const QString ChampMinSequence = QStringLiteral("Min séquence (le nombre minimal de séquences pour être classé en fin d'année)");

QString MessageFormatBulletin()
{
    // All names but the last are joined by commas, which gives "Standard, A4 ou Golden"; the list
    // must not be empty, as last() needs an element.
    return QStringLiteral("Format Bulletin est obligatoire : choisissez le format des bulletins, %1 ou %2.")
        .arg(FormatsBulletin().mid(0, FormatsBulletin().size() - 1).join(QStringLiteral(", ")), FormatsBulletin().last());
}

QString RefusReglagesBulletin(const QList<QPair<QString, QString>>& ValeursParColonne)
{
    // Stops at the first refusal in the order of the list; an empty result means accepted. A
    // column absent from the list is not reported, and the format must match exactly, so "golden"
    // is refused.
    for (const auto& [colonne, valeur] : ValeursParColonne) {
        if (colonne.compare(QLatin1String("min_sequence"), Qt::CaseInsensitive) == 0) {
            // The rule of the parameter the column mirrors, which its write checks too.
            if (const QString refus = RefusSelonRegle(RegleParametre(CleMinSequences, QStringLiteral("E")), ChampMinSequence, valeur);
                !refus.isEmpty())
                return refus;
        } else if (colonne.compare(QLatin1String("format_bulletin"), Qt::CaseInsensitive) == 0 && !FormatsBulletin().contains(valeur)) {
            return MessageFormatBulletin();
        }
    }
    return QString();
}

void CreerLigneConfiguration(const QString& Annee)
{
    // The row is made under the key 1 when the table holds none: of two saves that find it empty
    // at once, the second waits on the first's row, then ignores its own (a duplicate key); on a
    // cluster the same key makes the later commit fail and run again, when it finds the row.
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    // The table is named without a database, so the row goes into the connection's current one,
    // while the alignment below addresses the database of Annee: the two must be the same.
    const qint64 creees = TTQDataModule::Exec(
        &query, QStringLiteral("INSERT IGNORE INTO configuration (id) SELECT 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM configuration)"));
    // Only the call that really inserted the row fills it from the parameters; an existing row, or
    // an insert that was ignored, counts 0 and nothing is overwritten.
    if (creees > 0) AlignerConfigurationSurParametres(Annee);
}

void RelireReglagesDeSession(const QString& Annee, const QString& Nom)
{
    TLoginState& s = Session();
    // The session caches this setting for its own year only, so a change made in another year must
    // not alter it.
    if (Annee.trimmed() != s.Annee.trimmed()) return;
    // An empty name stands for no parameter in particular and forces the reread; any other
    // parameter leaves the cached value valid.
    if (!Nom.isEmpty() && Nom.compare(kSaisieEnRegle, Qt::CaseInsensitive) != 0) return;
    // Only an exact "1" turns the restriction on, as for the column saisir_notes_eleve_enregle; a
    // missing parameter reads as "0".
    s.SaisirUniquementLesNotesDesElevesEnRegle = TParametre::GetParamValueText(Annee, kSaisieEnRegle, QStringLiteral("0")) == QLatin1String("1");
}
