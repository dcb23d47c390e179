#pragma once
// Helpers shared by the .cpp files of UniteFonctionReport (not part of its interface).

#include "Database.h"
#include "TALVENFonctionsU.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <QString>
#include <QVariant>

namespace MarksSql {

using Params = QMap<QString, QVariant>;

// Runs one write statement on the school-year connection and returns the rows affected.
qint64 Exec(const QString& statement, const Params& params = {});
// Runs one INSERT ... SELECT the same way and returns the rows its SELECT gave (inserted or
// updated); -1 when the server does not say.
qint64 InsertSelect(const QString& statement, const Params& params = {});
// The rows of a multi-row insert, every value bound: "(:v0_0, :v0_1, ...), (:v1_0, ...)".
struct TLignesInsert {
    QStringList groupes;
    Params params;
    void Ajouter(const QVariantList& valeurs)
    {
        QStringList noms;
        for (int k = 0; k < valeurs.size(); ++k) {
            const QString nom = QStringLiteral("v%1_%2").arg(groupes.size()).arg(k);
            noms << QLatin1Char(':') + nom;
            params.insert(nom, valeurs[k]);
        }
        groupes << QLatin1Char('(') + noms.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QString Valeurs() const { return groupes.join(QStringLiteral(", ")); }
};
// "1" or "0".
inline QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// The sequences of a term (1 to 3): 2t-1 and 2t, as text.
inline QString FirstSequence(int term) { return QString::number(2 * term - 1); }
inline QString SecondSequence(int term) { return QString::number(2 * term); }
// The real in the field of the first row; 0 when there is no row or the value is null.
inline double FirstFloatOrZero(TDataSet& d, const QString& field)
{
    if (d.IsEmpty()) return 0;
    d.First();
    const TField f = d.FieldByName(field);
    return f.IsNull() ? 0 : f.AsFloat();
}

// The value x of each row of the statement `source` (columns `colonnes` and x) as the marks have
// always been stored: written with 15 significant digits and read back, halves away from zero (as
// the program's number formatting does), computed on the server in double arithmetic. A statement
// with the columns `colonnes` and the value under the name `nom`. A two-decimal column then takes
// it rounded half away from zero, as a mark written from the program would be.
QString ValeurStockee(const QString& colonnes, const QString& source, const QString& nom);

} // namespace MarksSql

#include "UniteFonctionReport.h"

#include <QList>
#include <QSet>

// The candidates whose decision (no next level named) excludes them; the data of all of them is read
// in a few statements, whatever the number of their classes.
QSet<QString> ElevesExclusParDecision(const QList<TCandidatDecision>& Candidats);
// The same for the candidates a statement gives: Candidats is a SELECT of their mat, classe and
// moyenne (the annual average), Selection a SELECT of their matricules through which their records
// are read (the parameters of both in p), rather than through a list of as many matricules.
QSet<QString> ElevesExclusParDecision(const QString& Candidats, const QString& Selection, const QMap<QString, QVariant>& p);

struct TDiscipline;
// The year's conduct record of each student given (GetDisciplineAnnuelle of each), in two statements.
QMap<QString, TDiscipline> GetDisciplineAnnuelleEleves(const QStringList& Matricules);
// The same for the students a SELECT of their matricules gives (its parameters in p).
QMap<QString, TDiscipline> GetDisciplineAnnuelleSelection(const QString& Selection, const QMap<QString, QVariant>& p);

