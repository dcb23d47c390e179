/*
 * Decides whether the text held by a school year's parameter is acceptable, and words the refusal
 * when it is not. A rule is built from the key and its type, completed from the year's database
 * for a list or a text, then handed to ValeurConforme, the one test behind both writing and
 * reading. The refusal functions return a message, empty when the value passes, while the reading
 * functions return the trimmed value or throw an Exception that stops the caller. No rule is kept
 * between calls.
 */
#include "ReglesParametres.h"

#include "CheminsMenu.h"
#include "ColonnesBulletin.h"
#include "ColonnesEtablissement.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "UnitParametres.h"

#include <cmath>

// These keys must stay in upper case: RegleParametre compares them with an upper-cased name, so a
// lower-case letter here would stop the key from ever finding its own rule.
const QString CleMinSequences = QStringLiteral("REPORT_MIN_SESSION_TO_BE_CLASSIFIED");
const QString CleMoyenneAdmission = QStringLiteral("REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS");
const QString CleMoyenneFelicitations = QStringLiteral("REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH");

namespace {

// The most characters any text of `valeur_text` (a TEXT column: 65,535 bytes) holds, whatever
// characters they are (four bytes at most each).
constexpr int LongueurTexteParametre = 65535 / 4;

// The averages are out of 20, with two decimals at most as the marks.
TRegleParametre Moyenne()
{
    TRegleParametre r;
    r.Genre = TGenreParametre::Reel;
    r.Borne = true;
    r.Bas = 0;
    r.Haut = 20;
    r.Decimales = 2;
    return r;
}

// A text of a list or a number as the readers take it: without the blanks around it.
QString SansBlancs(const QString& Valeur) { return Valeur.trimmed(); }

} // namespace

// The key is tried before the type, so a key with its own rule keeps it whatever TypeParam says. A
// type that is not recognised, an empty one included, is treated as a text of at most 16383
// characters. For a list, Valeurs stays empty here, and ValeurConforme then refuses every value
// until a caller fills it.
TRegleParametre RegleParametre(const QString& Nom, const QString& TypeParam)
{
    const QString nom = Nom.trimmed().toUpper();
    TRegleParametre r;
    if (nom == CleMinSequences) {
        r.Genre = TGenreParametre::Entier;
        r.Borne = true;
        r.Bas = 1;
        r.Haut = NombreDeSequencesDeLAnnee;
        r.Sens = QStringLiteral("le nombre de séquences de l'année");
        return r;
    }
    if (nom == CleMoyenneAdmission || nom == CleMoyenneFelicitations) return Moyenne();
    const QString type = TypeParam.trimmed().toUpper();
    if (type == QLatin1String("E")) r.Genre = TGenreParametre::Entier;
    else if (type == QLatin1String("R")) r.Genre = TGenreParametre::Reel;
    else if (type == QLatin1String("B")) r.Genre = TGenreParametre::OuiNon;
    else if (type == QLatin1String("LOV")) r.Genre = TGenreParametre::Liste;
    else if (type == QLatin1String("IM")) r.Genre = TGenreParametre::Image;
    else r.Longueur = LongueurTexteParametre;
    return r;
}

TRegleParametre RegleParametreAnnee(const QString& Annee, const QString& Nom, const QString& TypeParam)
{
    // For a text kept in a configuration column, the length only ever shrinks: a column of 50
    // characters brings 16383 down to 50, while a length of 0 or less, or a longer one, leaves
    // 16383.
    TRegleParametre r = RegleParametre(Nom, TypeParam);
    if (r.Genre == TGenreParametre::Liste) {
        TEntityQuery q(QStringLiteral("providerdonneeValeursParametreRegle"), true);
        // An identifier cannot be a bound parameter, so the year's database name is quoted into
        // the statement, while the key is bound. The order by id is the order in which
        // ConsigneParametre quotes the values.
        TClientDataSet& d = q.Open({QStringLiteral("SELECT valeur FROM %1.`parametres_values`").arg(QuoteIdentifier(YearDatabaseName(Annee.trimmed()))),
                                    QStringLiteral("WHERE nom_parametre = :nom ORDER BY id")},
                                   {{QStringLiteral("nom"), Nom}});
        for (d.First(); !d.Eof(); d.Next()) r.Valeurs << d.FieldByName(QStringLiteral("valeur")).AsString();
    } else if (r.Genre == TGenreParametre::Texte) {
        // A key of the school's identity is kept in its column of configuration too.
        if (const TColonneEtablissement* c = ParametreEtablissement(Nom); c && !c->Image)
            if (const int n = LongueurColonne(QStringLiteral("configuration"), QLatin1String(c->Colonne)); n > 0 && n < r.Longueur)
                r.Longueur = n;
    }
    return r;
}

bool ValeurConforme(const TRegleParametre& Regle, const QString& Valeur)
{
    switch (Regle.Genre) {
    case TGenreParametre::Image: return true;
    // Counted in code points, not in QString's UTF-16 units, so a character outside the Basic
    // Multilingual Plane counts once. A length of 0 or less means no limit.
    case TGenreParametre::Texte: return Regle.Longueur <= 0 || Valeur.toUcs4().size() <= Regle.Longueur;
    // The readers take "1" alone for yes.
    case TGenreParametre::OuiNon: return Valeur == QLatin1String("1") || Valeur == QLatin1String("0");
    // Only the blanks around the given value are ignored: letter case and accents must match the
    // listed value.
    case TGenreParametre::Liste: return Regle.Valeurs.contains(SansBlancs(Valeur));
    case TGenreParametre::Entier:
    case TGenreParametre::Reel: break;
    }
    double v = 0;
    if (!LireNombreSaisi(Valeur, v)) return false;
    if (Regle.Genre == TGenreParametre::Entier) {
        // Digits alone, with a sign at most: no separator, even before zeros.
        const QString t = SansBlancs(Valeur);
        // isDigit also accepts the digits of other scripts, hence the second test that keeps ASCII
        // alone. "-12" passes, since the scan starts after the minus, but "+12" and "12,0" are
        // refused even though their value is whole.
        for (int i = t.startsWith(QLatin1Char('-')) ? 1 : 0; i < t.size(); ++i)
            if (!t[i].isDigit() || t[i].unicode() > 127) return false;
        // Keeps the number well inside a 32-bit int, even for a rule without bounds.
        if (std::fabs(v) > 999999999) return false;
    }
    // Both bounds are accepted: for an average, 0 and 20 pass and 20.01 does not.
    if (Regle.Borne && (v < Regle.Bas || v > Regle.Haut)) return false;
    // Only a limit of exactly 2 is enforced; the default of -1 leaves the decimals free.
    if (Regle.Genre == TGenreParametre::Reel && Regle.Decimales == 2 && !AuPlusDeuxDecimales(v)) return false;
    return true;
}

QString ConsigneParametre(const TRegleParametre& Regle)
{
    auto bornes = [&Regle](QString texte) {
        if (!Regle.Borne) return texte;
        texte += QStringLiteral(" de %1 à %2").arg(TexteBorne(Regle.Bas), TexteBorne(Regle.Haut));
        if (!Regle.Sens.isEmpty()) texte += QStringLiteral(", ") + Regle.Sens;
        return texte;
    };
    switch (Regle.Genre) {
    case TGenreParametre::Entier: return bornes(QStringLiteral("tapez un nombre entier"));
    case TGenreParametre::Reel: {
        QString t = bornes(QStringLiteral("tapez un nombre"));
        if (Regle.Decimales == 2) t += QStringLiteral(", avec deux décimales au plus");
        return t;
    }
    case TGenreParametre::OuiNon: return QStringLiteral("la valeur est 1 (oui) ou 0 (non)");
    case TGenreParametre::Liste:
        if (Regle.Valeurs.isEmpty()) return QStringLiteral("aucune valeur n'est définie pour ce paramètre dans cette année scolaire");
        if (Regle.Valeurs.size() == 1) return QStringLiteral("la seule valeur permise est « %1 »").arg(Regle.Valeurs.first());
        // The last value is set apart to follow "ou": A, B and C give « A », « B » ou « C ». The
        // two-argument arg fills both places in one pass, so a "%2" inside a value is left as it
        // is.
        return QStringLiteral("choisissez l'une des valeurs « %1 » ou « %2 »")
            .arg(Regle.Valeurs.mid(0, Regle.Valeurs.size() - 1).join(QStringLiteral(" », « ")), Regle.Valeurs.last());
    case TGenreParametre::Texte: return QStringLiteral("le texte tient en %1 caractères au plus").arg(Regle.Longueur);
    case TGenreParametre::Image: break;
    }
    // Reached for a picture, which ValeurConforme never refuses, so no refusal ends with this
    // empty text.
    return QString();
}

QString RefusSelonRegle(const TRegleParametre& Regle, const QString& Champ, const QString& Valeur)
{
    if (ValeurConforme(Regle, Valeur)) return QString();
    // A text too long says its length, as every field of the program does.
    if (Regle.Genre == TGenreParametre::Texte) return RefusLongueur(Champ, Valeur, Regle.Longueur);
    if (Valeur.trimmed().isEmpty()) return Champ + QStringLiteral(" est obligatoire : ") + ConsigneParametre(Regle) + QLatin1Char('.');
    return Champ + QStringLiteral(" : « %1 » est refusé : ").arg(Valeur.trimmed()) + ConsigneParametre(Regle) + QLatin1Char('.');
}

QString RefusValeurParametre(const QString& Annee, const QString& Nom, const QString& TypeParam, const QString& Description,
                             const QString& Valeur)
{
    const TRegleParametre regle = RegleParametreAnnee(Annee, Nom, TypeParam);
    // This early return is needed: the last line appends a sentence to whatever RefusSelonRegle
    // gives, so an accepted value would otherwise come back as a non-empty text, which means a
    // refusal.
    if (ValeurConforme(regle, Valeur)) return QString();
    if (regle.Genre == TGenreParametre::Texte) return RefusSelonRegle(regle, QStringLiteral("La valeur du paramètre ") + Nom, Valeur);
    const QString parametre = Description.trimmed().isEmpty() ? Nom : QStringLiteral("%1 (%2)").arg(Nom, Description.trimmed());
    return RefusSelonRegle(regle, QStringLiteral("Le paramètre ") + parametre, Valeur) + QStringLiteral(" Rien n'a été enregistré.");
}

QString CheminCorrectionParametre(const QString& Nom)
{
    // Trimmed and compared without letter case, as RegleParametre does, so that both recognise the
    // same spellings of a key.
    const QString nom = Nom.trimmed();
    // The reminder of the averages is one choice of that form, two parameters.
    if (nom.compare(QLatin1String("REPORT_TYPE_OF_MARK_TO_REMIND"), Qt::CaseInsensitive) == 0 ||
        nom.compare(QLatin1String("REPORT_DISPLAY_REMEINDER_MARK"), Qt::CaseInsensitive) == 0)
        return CheminMenuParametresPropres;
    for (const TColonneParametreBulletin& c : ColonnesBulletin())
        if (nom.compare(QLatin1String(c.Parametre), Qt::CaseInsensitive) == 0) return CheminMenuParametresPropres;
    return CheminMenuParametres;
}

QString ArretParametre(const QString& Nom, const QString& Valeur, const TRegleParametre& Regle)
{
    // Valeur is quoted untrimmed, and the single arg call keeps a "%" sequence in it from being
    // taken for a placeholder.
    return QStringLiteral("Le paramètre %1 a une valeur incorrecte : « %2 ». Corrigez-le dans %3 (%4). Calcul interrompu.")
        .arg(Nom, Valeur, CheminCorrectionParametre(Nom), ConsigneParametre(Regle));
}

QString LireParametreRegle(const QString& Annee, const QString& Nom, const QString& TypeParam, const QString& Defaut,
                           const QStringList& Calculables)
{
    const auto p = TParametre::GetByNom(Annee, Nom);
    // Defaut goes through the same check as a stored value, so a default outside the rule stops
    // the reader too.
    const QString valeur = p ? p->GetValeurText() : Defaut;
    TRegleParametre regle;
    // Calculables counts only when the key's rule is a list; the year's list is then not queried.
    // Otherwise it is ignored and the full rule of the year applies.
    if (!Calculables.isEmpty() && RegleParametre(Nom, TypeParam).Genre == TGenreParametre::Liste) {
        regle = RegleParametre(Nom, TypeParam);
        regle.Valeurs = Calculables;
    } else {
        regle = RegleParametreAnnee(Annee, Nom, TypeParam);
    }
    if (!ValeurConforme(regle, valeur)) throw Exception(ArretParametre(Nom, valeur, regle));
    return valeur.trimmed();
}

double LireMoyenneParametre(const QString& Annee, const QString& Nom, double Defaut)
{
    // The type "R" matters only for a key without its own rule: the pass mark and the honour-roll
    // threshold get 0 to 20 with two decimals, another key merely has to be a number.
    const QString texte = LireParametreRegle(Annee, Nom, QStringLiteral("R"), TexteBorne(Defaut));
    double v = Defaut;
    // The result can be ignored because LireParametreRegle has already thrown for a text that does
    // not read as a number.
    LireNombreSaisi(texte, v);
    return v;
}

QString LireFormatBulletin(const QString& Annee, const QString& Defaut)
{
    // If FormatsBulletin() were empty, the check would fall back to the values the year lists.
    return LireParametreRegle(Annee, QStringLiteral("REPORT_REPORT_TEMPLATE"), QStringLiteral("LOV"), Defaut, FormatsBulletin());
}

QString LireTypeRappelMoyenne(const QString& Annee)
{
    // Serves both as the default and as one of the two accepted values, so a year without this
    // parameter passes the check.
    const QString sequentielle = QStringLiteral("Séquentielle");
    return LireParametreRegle(Annee, QStringLiteral("REPORT_TYPE_OF_MARK_TO_REMIND"), QStringLiteral("LOV"), sequentielle,
                              {sequentielle, QStringLiteral("Trimestrielle")});
}
