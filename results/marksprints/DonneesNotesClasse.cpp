/*
 * Builds the SELECT behind the class marks sheets and turns its values into printed cells and
 * counts. ClauseTriNotes produces the ORDER BY text that the caller puts in OrdreTri before
 * calling LireNotesClasse. For each mark read, CelluleNote returns the cell text and advances two
 * counters held by the caller, which TauxReussiteNotes then divides; the caller must zero them
 * before the first cell.
 */
#include "DonneesNotesClasse.h"

#include "MoyenneImprimee.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"

#include <QStringList>

namespace {

// A key outside the list gives a null string, which ClauseTriNotes drops, and a direction other
// than "Descendant" sorts ascending. The dialog's texts are compared here but never copied into
// the SQL. The mark key sorts on the column note, which LireNotesClasse selects under that name
// for a single sequence.
QString Fragment(const TCleTriNotes& c)
{
    const bool desc = c.Sens == SensDescendant;
    const QString sens = desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    if (c.Cle == CleTriNoms) return QStringLiteral("nom") + sens + QStringLiteral(", pnom") + sens;
    // By mark as printed, then, among equal printed marks, by rank (two marks closer than
    // EcartExAequo being equal): tied marks follow the next key.
    if (c.Cle == CleTriMoyenne) return SqlOrdreImprime(QStringLiteral("note"), desc);
    if (c.Cle == CleTriSexe) return QStringLiteral("sexe") + sens;
    return QString();
}

bool Vide(const TCleTriNotes& c) { return c.Cle.trimmed().isEmpty(); }

} // namespace

QString ClauseTriNotes(const TCleTriNotes& Cle1, const TCleTriNotes& Cle2, const TCleTriNotes& Cle3)
{
    QStringList fragments{Fragment(Cle1)};
    // Key 3 is looked at inside the test on key 2: names, blank, sex gives "nom ASC, pnom ASC, mat
    // ASC".
    if (!Vide(Cle2)) {
        fragments << Fragment(Cle2);
        if (!Vide(Cle3)) fragments << Fragment(Cle3);
    }
    fragments << QStringLiteral("mat ASC");
    // An empty fragment left in the list would put a stray comma in the ORDER BY.
    fragments.removeAll(QString());
    return fragments.join(QStringLiteral(", "));
}

std::unique_ptr<TClientDataSet> LireNotesClasse(const TParamsNotesClasse& P)
{
    QMap<QString, QVariant> p{{QStringLiteral("classe"), P.CodeClasse}, {QStringLiteral("matiere"), P.CodeMatiere}};
    QStringList colonnes{QStringLiteral("P.nom"), QStringLiteral("P.pnom"), QStringLiteral("E.mat"), QStringLiteral("E.sexe")};
    QStringList jointures;
    if (P.ToutesSequences) {
        // Each sequence has its own join, N1 to N6, and its own pair of columns. The six joins
        // share the one bound :matiere.
        for (int s = 1; s <= 6; ++s) {
            colonnes << QStringLiteral("N%1.note AS note%1").arg(s) << QStringLiteral("N%1.dispense AS dispense%1").arg(s);
            jointures << QStringLiteral("LEFT JOIN notes_sequentielles N%1 ON N%1.eleve = E.mat AND N%1.matiere = :matiere "
                                        "AND N%1.`sequence` = '%1'")
                             .arg(s);
        }
    } else {
        colonnes << QStringLiteral("N.note") << QStringLiteral("N.dispense");
        // The subject and sequence are tested in the ON clause; in the WHERE clause they would
        // drop the students who have no mark.
        jointures << QStringLiteral("LEFT JOIN notes_sequentielles N ON N.eleve = E.mat AND N.matiere = :matiere "
                                    "AND N.`sequence` = :sequence");
        p.insert(QStringLiteral("sequence"), P.Sequence);
    }
    QStringList sql{QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")),
                    QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat")};
    sql << jointures << QStringLiteral("WHERE E.idclasse = :classe");
    if (P.EnRegle) sql << QStringLiteral("AND E.en_regle = '1'");
    // OrdreTri is pasted in as SQL text, not bound, so it must come from ClauseTriNotes.
    sql << QStringLiteral("ORDER BY ") + (P.OrdreTri.isEmpty() ? QStringLiteral("nom ASC, pnom ASC, mat ASC") : P.OrdreTri);
    TEntityQuery q(QStringLiteral("ProviderDonneeNotesClasse"), true);
    TClientDataSet& d = q.Open(sql, p);
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

QString EnseignantMatiereClasse(const QString& CodeClasse, const QString& CodeMatiere)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeEnseignantMatiere"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT P.nom, P.pnom FROM classe_matiere CM INNER JOIN personne P ON P.mat = CM.enseignant"),
                                QStringLiteral("WHERE CM.classe = :classe AND CM.matiere = :matiere")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}});
    if (d.IsEmpty()) return QStringLiteral(" ");
    d.First();
    return d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d.FieldByName(QStringLiteral("pnom")).AsString();
}

QString CelluleNote(const QVariant& Note, const QString& Dispense, double Minimum, int& NbEvalue, int& NbMoyenne)
{
    // Tested before the dispensation, so a dispensed student whose mark is null gets an empty
    // cell, not "--".
    if (Note.isNull() || !Note.isValid()) return QString();
    if (Dispense == QLatin1String("1")) return QStringLiteral("--");
    const double n = Note.toDouble();
    ++NbEvalue;
    // Judged as printed: a stored 9.995 prints 10.00 and reaches a minimum of 10.
    if (AtteintSeuil(n, Minimum)) ++NbMoyenne;
    return FormatMask(QStringLiteral("00.00"), n);
}

QString TauxReussiteNotes(int NbEvalue, int NbMoyenne)
{
    // 100.0 keeps the division in floating point: 7 of 12 gives 58.33.
    return FormatMask(QStringLiteral("00.00"), NbEvalue > 0 ? NbMoyenne * 100.0 / NbEvalue : 0.0);
}

QString LibelleNombreNotesMinimum(double Minimum)
{
    return QStringLiteral("Nombre de note(s) >= ") + FormatMask(QStringLiteral("00.00"), Minimum) + QStringLiteral(" :");
}
