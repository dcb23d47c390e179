/*
 * Finds one band of a grading scale by key, identifier or mark, the scale being described by a
 * TBareme. The finders check their arguments, then Find runs the common select with their
 * condition, insists on a single row and has Construire turn it into a band. A search by mark
 * takes another path while a TCache lives on the thread: the whole scale is loaded once, then
 * filtered in C++ by the same rule as the SQL. Both paths must therefore give the same band, the
 * same null and the same error.
 */
#include "UniteCBandeNote.h"

#include "MemoireDuFil.h"
#include "MoyenneImprimee.h"
#include "TALVENFonctionsU.h"

#include <QHash>

namespace {
const QString kLangue = QStringLiteral("Vous devez indiquer le code de la langue.");
const QString kPlusieurs = QStringLiteral("Impossible de retourner un élément unique.");

// The scales read while a TCBandeNote::TCache of this thread lives: key table + year.
struct CacheBaremes {
    QHash<QString, std::shared_ptr<TClientDataSet>> lus;
};
using Memoire = TMemoireDuFil<CacheBaremes>;

// A language code as the server compares them (case and trailing spaces aside).
bool MemeCode(QString a, const QString& b)
{
    while (a.endsWith(QLatin1Char(' '))) a.chop(1);
    // The second code is trimmed in a copy, as it comes by const reference, so "FR " and "fr"
    // count as equal.
    QString bb = b;
    while (bb.endsWith(QLatin1Char(' '))) bb.chop(1);
    return a.compare(bb, Qt::CaseInsensitive) == 0;
}

// `X`.`column` for the alias of the scale.
QString Col(const TCBandeNote::TBareme& b, const QString& column)
{
    return QStringLiteral("`%1`.`%2`").arg(b.Alias, column);
}
// The bands of the scale with their language, as every finder selects them (no condition yet).
QStringList SelectBandes(const TCBandeNote::TBareme& b, const QString& annee)
{
    QStringList select;
    // These names are read back by Construire and by the search in memory, so a column removed
    // here breaks both.
    const QStringList columns =
        QStringList{QStringLiteral("id")} + b.Textes + QStringList{QStringLiteral("inf"), QStringLiteral("sup"), QStringLiteral("inc_sup")};
    for (const QString& c : columns) select << Col(b, c);
    return {QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QLatin1Char(','),
            QStringLiteral("`L`.`id` AS `id_langue`, `L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`"),
            QStringLiteral("FROM ") + YearTable(annee, b.Table) + QStringLiteral(" `%1` INNER JOIN ").arg(b.Alias) +
                YearTable(annee, QStringLiteral("langue")) + QStringLiteral(" `L` ON `L`.`id` = ") + Col(b, QStringLiteral("id_langue"))};
}
} // namespace

TCBandeNote::TCBandeNote(int Id, TCLangue* Langue, double Inf, double Sup, bool IncSup)
    : Id(Id), Langue(Langue), Inf(Inf), Sup(Sup), IncSup(IncSup)
{
}

TCBandeNote* TCBandeNote::Find(const TBareme& b, const QString& annee, const QStringList& condition,
                               const QMap<QString, QVariant>& params, bool cleanLeftover)
{
    TEntityQuery q(QStringLiteral("ProviderDonnee"), cleanLeftover);
    TClientDataSet& d = q.Open(SelectBandes(b, annee) + condition, params);
    // No row gives null, and several rows raise kPlusieurs instead of picking one silently.
    if (!PickResultRow(d, TResultRule::Unique, kPlusieurs)) return nullptr;
    return Construire(b, d);
}

TCBandeNote* TCBandeNote::Construire(const TBareme& b, TDataSet& d)
{
    auto* langue = new TCLangue(d.FieldByName(QStringLiteral("id_langue")).AsInteger(),
                                d.FieldByName(QStringLiteral("code_langue")).AsString(),
                                d.FieldByName(QStringLiteral("libelle_langue")).AsString());
    // Creer knows only the scale's own texts; the identifier, language and bounds common to both
    // scales are set below, and the band takes ownership of the language.
    TCBandeNote* bande = b.Creer(d);
    bande->Id = d.FieldByName(QStringLiteral("id")).AsInteger();
    bande->Langue.reset(langue);
    bande->Inf = d.FieldByName(QStringLiteral("inf")).AsFloat();
    bande->Sup = d.FieldByName(QStringLiteral("sup")).AsFloat();
    bande->IncSup = d.FieldByName(QStringLiteral("inc_sup")).AsString() == QStringLiteral("1");
    return bande;
}

TCBandeNote* TCBandeNote::FindByCle(const TBareme& b, const QString& Cle, const QString& CodeLangue, const QString& Annee)
{
    CheckNotBlank(Cle, QStringLiteral("Vous devez indiquer le code."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    // The key column's name also serves as the parameter's name: with the key "code" and the alias
    // "A" this gives `A`.`code` = :code, the values being bound.
    return Find(b, Annee, {QStringLiteral("WHERE %1 = :%2 AND `L`.`code` = :code_langue").arg(Col(b, b.Cle), b.Cle)},
                {{b.Cle, Cle}, {QStringLiteral("code_langue"), CodeLangue}});
}

TCBandeNote* TCBandeNote::FindById(const TBareme& b, int Id, const QString& Annee)
{
    if (Id < 1) throw Exception(QStringLiteral("Vous devez indiquer l'identifiant."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find(b, Annee, {QStringLiteral("WHERE %1 = :id").arg(Col(b, QStringLiteral("id")))}, {{QStringLiteral("id"), Id}});
}

TCBandeNote* TCBandeNote::FindByNote(const TBareme& b, double NoteLue, const QString& CodeLangue, const QString& Annee)
{
    // The sign is tested on the mark as received, before rounding, so -0.001 is refused even
    // though it lies close to zero.
    if (NoteLue < 0) throw Exception(QStringLiteral("La note doit être supérieure ou égale à zéro."));
    // The band of the mark as it prints beside it.
    const double Note = MoyenneImprimee(NoteLue);
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    // The checks come first so that a bad argument raises the same message with or without the
    // memory.
    if (Memoire::Active()) return FindByNoteEnMemoire(b, Note, CodeLangue, Annee);
    const QString inf = Col(b, QStringLiteral("inf")), sup = Col(b, QStringLiteral("sup"));
    // With bands [10, 12[ and [12, 14[, a mark of 12 fails 12 > 12 in the first and matches only
    // the second.
    return Find(b, Annee,
                {QStringLiteral("WHERE `L`.`code` = :code_langue AND %1 <= :note").arg(inf),
                 QStringLiteral("AND IF(%1 = '1', %2 >= :note, %2 > :note)").arg(Col(b, QStringLiteral("inc_sup")), sup)},
                {{QStringLiteral("code_langue"), CodeLangue}, {QStringLiteral("note"), Note}}, true);
}

TCBandeNote::TCache::TCache() { Memoire::Ouvrir(); }

TCBandeNote::TCache::~TCache() { Memoire::Fermer(); }

TCBandeNote* TCBandeNote::FindByNoteEnMemoire(const TBareme& b, double Note, const QString& CodeLangue, const QString& Annee)
{
    // The language is not part of the key, because one load holds the bands of all languages; the
    // year is trimmed so that stray spaces do not cause a second load.
    const QString cle = b.Table + QLatin1Char('\n') + Annee.trimmed();
    // A reference to the slot in the hash, so filling it below stores the scale for later calls.
    // If the query throws, the slot stays null and the next search reads again.
    std::shared_ptr<TClientDataSet>& bareme = Memoire::Active()->lus[cle];
    if (!bareme) {
        // Every band of the scale with its language, as the finders select them.
        TEntityQuery q(QStringLiteral("ProviderDonnee"), true);
        TClientDataSet& d = q.Open(SelectBandes(b, Annee) + QStringList{QStringLiteral("ORDER BY ") + Col(b, QStringLiteral("id"))});
        // The rows go into a dataset owned by the memory, since the query and its result end with
        // this block.
        bareme = std::make_shared<TClientDataSet>();
        bareme->SetData(d.FieldNames(), d.Rows());
    }
    // The server's rule: the language's bands with inf <= note, and note <= sup when the upper
    // bound is included, note < sup otherwise (a band without bounds holds no mark).
    const QStringList champs = bareme->FieldNames();
    const int cLangue = int(champs.indexOf(QStringLiteral("code_langue"))), cInf = int(champs.indexOf(QStringLiteral("inf"))),
              cSup = int(champs.indexOf(QStringLiteral("sup"))), cInc = int(champs.indexOf(QStringLiteral("inc_sup")));
    int trouve = -1;
    const QVector<QVector<QVariant>>& lignes = bareme->Rows();
    for (int i = 0; i < lignes.size(); ++i) {
        const QVector<QVariant>& r = lignes[i];
        // A row of another language is skipped here, as the SQL path does with its condition on
        // code_langue.
        if (r[cLangue].isNull() || !MemeCode(r[cLangue].toString(), CodeLangue)) continue;
        if (r[cInf].isNull() || r[cSup].isNull()) continue;
        const double inf = r[cInf].toDouble(), sup = r[cSup].toDouble();
        const bool incluse = r[cInc].toString() == QLatin1String("1");
        if (!(inf <= Note) || !(incluse ? sup >= Note : sup > Note)) continue;
        // The loop goes on after a match to detect overlaps: with [10, 12] and [12, 14[, a mark of
        // 12 fits both and raises the error Find would give.
        if (trouve >= 0) throw Exception(kPlusieurs);
        trouve = i;
    }
    if (trouve < 0) return nullptr;
    // Record numbers start at 1 and row indexes at 0, so the row at index 0 is record 1;
    // Construire reads the current record.
    bareme->SetRecNo(trouve + 1);
    return Construire(b, *bareme);
}
