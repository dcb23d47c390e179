/*
 * Decides whether a band may be added to or removed from a grading scale, and words the refusal
 * when it may not. The bounds are checked first on their own, then against the top band read from
 * the database; an empty string means there is no objection. A write first takes the guard of its
 * scale, then calls the refusal functions ending in Gardee, whose reads then see what earlier
 * writes left. Every read goes through one shared dataset, so each function copies what it needs
 * and closes it before the next read.
 */
#include "UniteRegleBandes.h"

#include "Exceptions.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <QLocale>

#include <cmath>

namespace RegleBandes {
namespace {
// Turns a mark into whole hundredths so that bounds compare exactly. Rounding matters: 0.29 * 100
// gives 28.999999999999996 in a double, which truncation would turn into 28 instead of 29.
qint64 Centiemes(double v)
{
    return std::llround(v * 100.0);
}

// The table name is pasted into the SQL text, so only the two exact names pass and anything else
// throws. Returning the name lets the check stand inside the expression that builds the query.
const QString& Verifier(const QString& Table)
{
    if (Table != QLatin1String("appreciations") && Table != QLatin1String("cotes"))
        throw Exception(QStringLiteral("Barème inconnu : ") + Table);
    return Table;
}

// The column of a band's text: its code (appreciations) or its grade (cotes).
QString ColonneTexte(const QString& Table)
{
    return Verifier(Table) == QLatin1String("cotes") ? QStringLiteral("cote") : QStringLiteral("code");
}

// Runs a read on the data module's third chain and hands back its client dataset.
TClientDataSet* Lire(const QString& sql, const QMap<QString, QVariant>& params)
{
    // The dataset belongs to the data module and is reused by each call: opening a new read
    // replaces the rows of the last one, so no field may be read from an earlier result
    // afterwards.
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees3, dm->ClientDataSetDonnees3, sql, params);
    return dm->ClientDataSetDonnees3;
}
} // namespace

// For example [10, 12] gives Exclue, because the mark 12 belongs to the band that starts there;
// [18, 20] gives AuChoix; [20, 20] gives Forcee, since it would hold no mark without its upper
// bound.
TInclusion Inclusion(double Inf, double Sup)
{
    if (Centiemes(Sup) == 2000) return Centiemes(Inf) == 2000 ? TInclusion::Forcee : TInclusion::AuChoix;
    return TInclusion::Exclue;
}

// Choix counts only for a band such as [18, 20]; for [10, 12] the result is false even when Choix
// is true.
bool IncSupEffectif(double Inf, double Sup, bool Choix)
{
    switch (Inclusion(Inf, Sup)) {
    case TInclusion::Forcee: return true;
    case TInclusion::Exclue: return false;
    case TInclusion::AuChoix: break;
    }
    return Choix;
}

QString TexteBande(double Inf, double Sup, bool IncSup)
{
    const QLocale l;
    const QString sup = l.toString(Sup, 'f', 2);
    return QStringLiteral("de %1 à %2 (%2 %3)").arg(l.toString(Inf, 'f', 2), sup, IncSup ? QStringLiteral("inclus") : QStringLiteral("exclu"));
}

QString RefusBornes(double Inf, double Sup)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused here and
    // never reaches the rounding.
    if (!(Inf >= 0 && Inf <= 20)) return QStringLiteral("Vous devez indiquer une valeur correcte pour la borne inférieure.");
    if (!(Sup >= 0 && Sup <= 20)) return QStringLiteral("Vous devez indiquer une valeur correcte pour la borne supérieure.");
    const qint64 inf = Centiemes(Inf), sup = Centiemes(Sup);
    // Bounds that differ by less than the rounding count as equal: 12.001 and 12.004 both become
    // 1200 and are refused, while 20 and 20 pass as the one band allowed to have equal bounds.
    if (inf > sup || (inf == sup && sup != 2000))
        return QStringLiteral("La borne inférieure doit être plus petite que la borne supérieure.");
    return QString();
}

double BorneInferieure(const QString& Table, int IdLangue)
{
    TClientDataSet* d = Lire(QStringLiteral("SELECT MAX(sup) AS borne FROM ") + Verifier(Table)
                                 + QStringLiteral(" WHERE id_langue = :langue"),
                             {{QStringLiteral("langue"), IdLangue}});
    // MAX over no rows still gives one row, holding null, which stands for an empty scale and
    // becomes 0.
    const double borne = d->FieldByName(QStringLiteral("borne")).IsNull() ? 0.0 : d->FieldByName(QStringLiteral("borne")).AsFloat();
    d->Close();
    return borne;
}

QString RefusNouvelleBande(const QString& Table, int IdLangue, double Inf, double Sup)
{
    if (const QString r = RefusBornes(Inf, Sup); !r.isEmpty()) return r;
    // The second sort key settles a tie at 20: with [18, 20[ and [20, 20] both stored, the top
    // band is [20, 20], whose inc_sup tells that the scale is complete.
    TClientDataSet* d = Lire(QStringLiteral("SELECT sup, inc_sup FROM ") + Verifier(Table)
                                 + QStringLiteral(" WHERE id_langue = :langue ORDER BY sup DESC, inf DESC LIMIT 1"),
                             {{QStringLiteral("langue"), IdLangue}});
    const bool aucune = d->IsEmpty();
    const double haut = aucune ? 0.0 : d->FieldByName(QStringLiteral("sup")).AsFloat();
    const bool complet = !aucune && Centiemes(haut) == 2000 && d->FieldByName(QStringLiteral("inc_sup")).AsString() == QLatin1String("1");
    d->Close();
    if (complet)
        return QStringLiteral("Le barème de cette langue est complet : sa dernière tranche inclut déjà la note 20.");
    // Without a band haut is 0, so the first one must start at 0. After [18, 20[ haut is 20, and
    // the only band that can still follow is [20, 20].
    if (Centiemes(Inf) != Centiemes(haut))
        return QStringLiteral("La borne inférieure doit être la borne supérieure de la dernière tranche de cette langue (%1).")
            .arg(QLocale().toString(haut, 'f', 2));
    return QString();
}

QString RefusSuppression(const QString& Table, int Id)
{
    // b is the band to delete and h runs over the bands of its language. The operator <=> also
    // matches two null languages, which = would not. Sorting by lower bound puts [20, 20] above
    // [18, 20[, and the id settles equal lower bounds.
    TClientDataSet* d = Lire(QStringLiteral("SELECT h.id FROM ") + Verifier(Table) + QStringLiteral(" b INNER JOIN ") + Table
                                 + QStringLiteral(" h ON h.id_langue <=> b.id_langue WHERE b.id = :id ORDER BY h.inf DESC, h.id DESC LIMIT 1"),
                             {{QStringLiteral("id"), Id}});
    // No row means that band Id itself is gone, so there is nothing to refuse.
    const bool haut = d->IsEmpty() || d->FieldByName(QStringLiteral("id")).AsInteger() == Id;
    d->Close();
    return haut ? QString() : QStringLiteral("Vous devez commencer à supprimer depuis la borne supérieure.");
}

void GarderBareme(const QString& Table, int IdLangue)
{
    // The key joins the table and the language, for example "langue:3" in cotes, so writes on
    // other scales do not wait for this one.
    VerrouillerLignes(Verifier(Table), {QStringLiteral("langue:") + QString::number(IdLangue)});
}

bool GarderBande(const QString& Table, int Id)
{
    // The guard is named after the language, which only the band's row can tell, so the row has to
    // be read once before the guard can be taken.
    const QString sql = QStringLiteral("SELECT id_langue FROM ") + Verifier(Table) + QStringLiteral(" WHERE id = :id");
    TClientDataSet* d = Lire(sql, {{QStringLiteral("id"), Id}});
    const bool existe = !d->IsEmpty();
    const int langue = existe ? d->FieldByName(QStringLiteral("id_langue")).AsInteger() : 0;
    d->Close();
    if (!existe) return false;
    GarderBareme(Table, langue);
    // Read again under the guard: deleted since the first read, it is gone.
    d = Lire(sql, {{QStringLiteral("id"), Id}});
    const bool reste = !d->IsEmpty();
    d->Close();
    return reste;
}

QString RefusNouvelleBandeGardee(const QString& Table, int IdLangue, double Inf, double Sup)
{
    const QString refus = RefusNouvelleBande(Table, IdLangue, Inf, Sup);
    if (refus.isEmpty()) return refus;
    // Table is pasted without Verifier here because ColonneTexte checks it in the same expression,
    // before the query runs. The sort is that of RefusNouvelleBande, so the band named is the one
    // that caused the refusal.
    TClientDataSet* d = Lire(QStringLiteral("SELECT %1 AS texte, inf, sup, inc_sup FROM ").arg(ColonneTexte(Table)) + Table
                                 + QStringLiteral(" WHERE id_langue = :langue ORDER BY sup DESC, inf DESC LIMIT 1"),
                             {{QStringLiteral("langue"), IdLangue}});
    // The arguments are put in by a single call to arg, so a band text that itself holds "%2" is
    // printed as typed and not replaced.
    QString etat;
    if (d->IsEmpty())
        etat = QStringLiteral("Cette langue n'a plus aucune tranche : elles ont été supprimées, sur ce poste ou sur un autre.");
    else
        etat = QStringLiteral("La dernière tranche de cette langue, enregistrée sur ce poste ou sur un autre, est « %1 » : %2.")
                   .arg(d->FieldByName(QStringLiteral("texte")).AsString(),
                        TexteBande(d->FieldByName(QStringLiteral("inf")).AsFloat(), d->FieldByName(QStringLiteral("sup")).AsFloat(),
                                   d->FieldByName(QStringLiteral("inc_sup")).AsString() == QLatin1String("1")));
    d->Close();
    return refus + QLatin1Char(' ') + etat + QStringLiteral(" Rien n'a été enregistré.");
}

QString RefusSuppressionGardee(const QString& Table, int Id)
{
    // The same choice of top band as in RefusSuppression, with the extra columns needed to name it
    // in the message.
    TClientDataSet* d = Lire(QStringLiteral("SELECT h.id, h.%1 AS texte, h.inf, h.sup, h.inc_sup FROM ").arg(ColonneTexte(Table)) + Table
                                 + QStringLiteral(" b INNER JOIN ") + Table
                                 + QStringLiteral(" h ON h.id_langue <=> b.id_langue WHERE b.id = :id ORDER BY h.inf DESC, h.id DESC LIMIT 1"),
                             {{QStringLiteral("id"), Id}});
    QString refus;
    if (!d->IsEmpty() && d->FieldByName(QStringLiteral("id")).AsInteger() != Id)
        refus = QStringLiteral("Vous devez commencer à supprimer depuis la borne supérieure. Une tranche est au-dessus de celle-ci, "
                               "enregistrée sur ce poste ou sur un autre : « %1 », %2. Rien n'a été supprimé.")
                    .arg(d->FieldByName(QStringLiteral("texte")).AsString(),
                         TexteBande(d->FieldByName(QStringLiteral("inf")).AsFloat(), d->FieldByName(QStringLiteral("sup")).AsFloat(),
                                    d->FieldByName(QStringLiteral("inc_sup")).AsString() == QLatin1String("1")));
    d->Close();
    return refus;
}

} // namespace RegleBandes
