/*
 * Computes the figures a report prints for a student or a class: discipline records, average with
 * rank, and class statistics. On the discipline side, absences and sanctions are read in two
 * statements, merged by student and sequence, then folded into a TDiscipline that applies the
 * sanction scale one sequence at a time. While a TDisciplineClasseMemorisee is open,
 * single-student requests share one reading of the class kept in the thread's memory; otherwise
 * the student is queried alone. On the averages side, the session kind picks the table and period
 * column, and the server counts ranks and ties. A missing result shows a message box and then
 * raises an exception.
 */
#include "UniteStatistiquesBulletin.h"

#include "Dialogs.h"
#include "MemoireDuFil.h"
#include "MoyenneImprimee.h"
#include "TALVENFonctionsU.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include <QMap>
#include <QSet>

namespace {

// These four texts serve twice: bound into the query on Sanction, and compared again with the typ
// of the rows it returns, so both steps must keep the same list.
const QString TypeConsigne = QStringLiteral("Consigne");
const QString TypeConseil = QStringLiteral("Conseil de discipline");
const QString TypeRetard = QStringLiteral("Retard");
const QString TypeRetenue = QStringLiteral("Retenue");

// What one student holds for one sequence.
struct TSequenceDiscipline {
    // Heures includes the justified hours, so the unjustified ones are Heures - Justifie. The
    // sanction fields hold the sum of nbjours for their type, not a number of rows.
    int Heures = 0, Justifie = 0, Consignes = 0, JoursConseil = 0, Retards = 0, Retenues = 0;
    // Kept apart from JoursConseil because a council recorded with 0 days must still count as a
    // council.
    bool Conseil = false;
};

using TParSequence = QMap<QString, TSequenceDiscipline>;  // sequence -> its record

// The absences and sanctions of the students (one matricule, or the students of a class), by
// student and sequence, in two statements.
// The records of the students a condition on the column eleve selects (its parameters in p).
QMap<QString, TParSequence> LireDisciplineOu(const QString& filtre, const QMap<QString, QVariant>& p)
{
    // A student with neither absence nor sanction gets no entry at all; callers must take a
    // missing key as an empty record.
    QMap<QString, TParSequence> lu;
    {
        TEntityQuery q(QStringLiteral("providerDonnee"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT eleve, `sequence`, SUM(heures) AS h, SUM(justifie) AS j FROM Absenceelv"),
                                    QStringLiteral("WHERE ") + filtre + QStringLiteral(" GROUP BY eleve, `sequence`")},
                                   p);
        for (d.First(); !d.Eof(); d.Next()) {
            // operator[] creates the student and the sequence when first met, so there is nothing
            // to prepare beforehand.
            TSequenceDiscipline& s = lu[d.FieldByName(QStringLiteral("eleve")).AsString()][d.FieldByName(QStringLiteral("sequence")).AsString()];
            s.Heures = d.FieldByName(QStringLiteral("h")).AsInteger();
            s.Justifie = d.FieldByName(QStringLiteral("j")).AsInteger();
        }
    }
    TEntityQuery q(QStringLiteral("providerDonnee"), true);
    // The filter's parameters are copied and the types added. A filter must not use the names t1
    // to t4 itself: insert would replace its values here, while the absence query would still run
    // with the original ones.
    QMap<QString, QVariant> ps = p;
    ps.insert(QStringLiteral("t1"), TypeConsigne);
    ps.insert(QStringLiteral("t2"), TypeConseil);
    ps.insert(QStringLiteral("t3"), TypeRetard);
    ps.insert(QStringLiteral("t4"), TypeRetenue);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT eleve, `sequence`, typ, SUM(nbjours) AS n FROM Sanction"),
                                QStringLiteral("WHERE ") + filtre + QStringLiteral(" AND typ IN (:t1, :t2, :t3, :t4)"),
                                QStringLiteral("GROUP BY eleve, `sequence`, typ")},
                               ps);
    for (d.First(); !d.Eof(); d.Next()) {
        // Finds the record begun by the absence pass, or creates one for a student sanctioned in a
        // sequence without absences.
        TSequenceDiscipline& s = lu[d.FieldByName(QStringLiteral("eleve")).AsString()][d.FieldByName(QStringLiteral("sequence")).AsString()];
        const QString typ = d.FieldByName(QStringLiteral("typ")).AsString();
        const int n = d.FieldByName(QStringLiteral("n")).AsInteger();
        // Case is ignored because a server collation may match the IN list whatever the case; an
        // exact comparison could then send a differently cased row to the last branch, which takes
        // it for a council.
        if (typ.compare(TypeConsigne, Qt::CaseInsensitive) == 0) s.Consignes = n;
        else if (typ.compare(TypeRetard, Qt::CaseInsensitive) == 0) s.Retards = n;
        else if (typ.compare(TypeRetenue, Qt::CaseInsensitive) == 0) s.Retenues = n;
        else {
            // The query lets four types through and three are tested above, so what remains is the
            // council. A fifth type added to the query would need its own test before this branch.
            s.Conseil = true;
            s.JoursConseil = n;
        }
    }
    return lu;
}

// A non-empty Matricule selects that student and CodeClasse is ignored; an empty one selects the
// students of CodeClasse. Either way the value travels under the single parameter cle.
QMap<QString, TParSequence> LireDiscipline(const QString& Matricule, const QString& CodeClasse)
{
    return LireDisciplineOu(Matricule.isEmpty() ? QStringLiteral("eleve IN (SELECT mat FROM eleve WHERE idclasse = :cle)")
                                                : QStringLiteral("eleve = :cle"),
                            {{QStringLiteral("cle"), Matricule.isEmpty() ? CodeClasse : Matricule}});
}

// The record of the sequences given (scale and totals), and the totals of the others in AutresTotaux.
TDiscipline Cumuler(const TParSequence& seqs, const QStringList& echelle, bool AutresTotaux, bool Annuel)
{
    // The scale is applied sequence by sequence and never to the sum. With 8 unjustified hours in
    // one sequence and 7 in another, the result is two warnings; judged together, 15 hours would
    // have given a blame and 3 days of exclusion.
    TDiscipline d;
    for (auto it = seqs.cbegin(); it != seqs.cend(); ++it) {
        const TSequenceDiscipline& s = it.value();
        const bool dansEchelle = echelle.contains(it.key());
        // Stands before the skip below so that an annual record counts lateness and detention in
        // whatever sequence they fall. For a shorter period these two totals are left untouched.
        if (Annuel) {
            d.Retards += s.Retards;
            d.Retenues += s.Retenues;
        }
        if (!dansEchelle && !AutresTotaux) continue;
        // With 12 hours of absence of which 5 are justified, 7 go to the unjustified total, and
        // those same 7 are what the scale judges below.
        d.AbsencesNonJustifiees += s.Heures - s.Justifie;
        d.AbsencesJustifiees += s.Justifie;
        d.Consignes += s.Consignes;
        if (dansEchelle) AppliquerEchelleDiscipline(s.Heures - s.Justifie, s.Consignes, s.Conseil, s.JoursConseil, d);
    }
    return d;
}

// The class memory of this thread's TDisciplineClasseMemorisee.
struct MemoireDiscipline {
    // classe and eleves are set when the memory is opened; records is filled at the first request
    // for one of these students.
    QString classe;
    QSet<QString> eleves;
    // Tells a class already read and found empty from one not read yet; testing records for
    // emptiness would repeat the queries for each student of a class without incidents.
    bool lue = false;
    QMap<QString, TParSequence> records;
};
using Memoire = TMemoireDuFil<MemoireDiscipline>;

// Common path of the single-student functions. Annuel is passed for both switches of Cumuler, so a
// yearly request also totals sequences outside the list, without applying the scale to them.
TDiscipline Discipline(const QString& Matricule, const QStringList& sequences, bool Annuel, const QString& erreur)
{
    try {
        MemoireDiscipline* m = Memoire::Active();
        // The memory answers just for the students named at its opening; another matricule falls
        // through to its own query, even while the memory is active.
        if (m && m->eleves.contains(Matricule)) {
            if (!m->lue) {
                // The first request reads the whole class. Absences or sanctions saved after this
                // point stay unseen until a new memory is opened.
                m->records = LireDiscipline(QString(), m->classe);
                m->lue = true;
            }
            // value() yields an empty record for a student without incidents, and does not add him
            // to the map.
            return Cumuler(m->records.value(Matricule), sequences, Annuel, Annuel);
        }
        const auto lu = LireDiscipline(Matricule, QString());
        return Cumuler(lu.value(Matricule), sequences, Annuel, Annuel);
    } catch (const std::exception& e) {
        // Nothing is returned on this path, so Relancer has to leave by an exception.
        Relancer(e, erreur);
    }
}

// Compared as text with the sequence column, so the spelling must match exactly: a sequence stored
// as "01" would be outside the scale.
const QStringList SequencesAnnee{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};

// The average table and the period condition of a session kind; false for another kind.
bool Periode(int TypeSession, const QString& Annee, QString& table, QString& colonne, QString& mot)
{
    // The annual table has no period: colonne is left empty, which callers take as the sign to
    // drop the period condition. An unknown kind returns before any output is set.
    switch (TypeSession) {
    case 0: table = QStringLiteral("moyenne_seq"); colonne = QStringLiteral("`sequence`"); mot = QStringLiteral("Sequence"); break;
    case 1: table = QStringLiteral("moyenne_trim"); colonne = QStringLiteral("trimestre"); mot = QStringLiteral("Trimestre"); break;
    case 2: table = QStringLiteral("moyenne_an"); colonne.clear(); mot = QStringLiteral("Annuel"); break;
    default: return false;
    }
    table = YearTable(Annee, table);
    return true;
}

// The user reads affiche in the box while the caller receives leve in the exception, so the two
// texts may differ in detail.
[[noreturn]] void NonCalculees(const QString& CodeClasse, const QString& affiche, const QString& leve)
{
    MessageDlg(affiche, TMsgDlgType::mtError, mbOK);
    throw Exception(leve);
}

QString MessageNonCalculees(const QString& CodeClasse)
{
    return QStringLiteral("Les moyennes dans la classe ") + CodeClasse + QStringLiteral(" ne sont pas calculées");
}

// The rank is one more than the number of class averages placed before the student's. With 15, 12,
// 12 and 9, both students at 12 get rank 2 and a tie count of 2, and the one at 9 gets rank 4. The
// tie count does not leave out the student's own row, so 1 means nobody shares his place.
TMoyenneRang MoyenneRang(const QString& Annee, int TypeSession, int Periode_, const QString& Matricule,
                         const QString& CodeClasse, bool SeulementClassee)
{
    QString table, colonne, mot;
    if (!Periode(TypeSession, Annee, table, colonne, mot)) throw Exception(QStringLiteral("Type de session inconnu."));
    // This condition is for the alias MM of the two counting subqueries; the outer query repeats
    // it on M. Both are needed, or the student's average would be ranked against those of other
    // periods.
    const QString p = colonne.isEmpty() ? QString() : QStringLiteral(" AND MM.") + colonne + QStringLiteral(" = :periode");
    const QString eleve = YearTable(Annee, QStringLiteral("eleve"));
    TEntityQuery q(QStringLiteral("ProviderDonneeGetMoyenneRang"), true);
    // The class restricts the averages counted, not the student's own row: a student of another
    // class would still get a rank, measured against CodeClasse. periode is supplied even for the
    // annual kind, whose statement does not mention it.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT M.moyenne, M.classe,"),
         QStringLiteral("((SELECT COUNT(*) FROM ") + table + QStringLiteral(" MM, ") + eleve +
             QStringLiteral(" E WHERE MM.eleve = E.mat AND E.idclasse = :classe") + p + QStringLiteral(" AND ") +
             SqlRangeAvant(QStringLiteral("MM.moyenne"), QStringLiteral("M.moyenne")) + QStringLiteral(") + 1) AS rang,"),
         QStringLiteral("(SELECT COUNT(*) FROM ") + table + QStringLiteral(" MM, ") + eleve +
             QStringLiteral(" E WHERE MM.eleve = E.mat AND E.idclasse = :classe") + p + QStringLiteral(" AND ") +
             SqlExAequo(QStringLiteral("MM.moyenne"), QStringLiteral("M.moyenne")) + QStringLiteral(") AS same_moy"),
         QStringLiteral("FROM ") + table + QStringLiteral(" M WHERE M.eleve = :mat") +
             (colonne.isEmpty() ? QString() : QStringLiteral(" AND M.") + colonne + QStringLiteral(" = :periode"))},
        {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("mat"), Matricule}, {QStringLiteral("periode"), QString::number(Periode_)}});
    // Empty means that this student has no average row for the period, although the message speaks
    // of the class.
    if (d.IsEmpty()) {
        // The box names the session; the error raised is the long text for GetMoyenneRang, the
        // short one for GetMoyenneRangClassee.
        const QString texte = MessageNonCalculees(CodeClasse) + QStringLiteral(" pour la session ") + mot + QLatin1Char(' ') +
                              QString::number(Periode_);
        NonCalculees(CodeClasse, texte, SeulementClassee ? MessageNonCalculees(CodeClasse) : texte);
    }
    d.First();
    TMoyenneRang r;
    r.Moyenne = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
    r.Classee = d.FieldByName(QStringLiteral("classe")).AsString() == QStringLiteral("1");
    r.Rang = d.FieldByName(QStringLiteral("rang")).AsInteger();
    r.NbExAequo = d.FieldByName(QStringLiteral("same_moy")).AsInteger();
    // An unranked student keeps the rank and tie count just computed; -1 replaces his average
    // alone, so callers must test Classee or the average before using Rang.
    if (SeulementClassee && !r.Classee) r.Moyenne = -1;
    return r;
}

} // namespace

// Applies the scale to one sequence and adds the outcome to d, which is never reset here. A is the
// number of unjustified hours and C the consignes; the larger decides and they are not added
// together. With A = 12 and C = 20 the 20 counts, giving a blame and 5 days.
void AppliquerEchelleDiscipline(int A, int C, bool ConseilEnregistre, int JoursConseil, TDiscipline& d)
{
    // A recorded council adds its days on top of what the scale gives. With 2 recorded days and 27
    // hours, the result is one council, one blame and 2 + 8 = 10 days.
    if (ConseilEnregistre) {
        ++d.ConseilsDiscipline;
        d.JoursExclusion += JoursConseil;
    }
    const int h = std::max(A, C);
    // The thresholds must be tested from the highest down, since the first match wins. Below 6
    // nothing is added.
    if (h >= 30) {
        // From 30 the scale itself calls for a council; one already recorded for the sequence
        // stands for it, so that it is not counted twice.
        if (!ConseilEnregistre) ++d.ConseilsDiscipline;
    } else if (h >= 26) {
        ++d.Blames;
        d.JoursExclusion += 8;
    } else if (h >= 19) {
        ++d.Blames;
        d.JoursExclusion += 5;
    } else if (h >= 15) {
        ++d.Blames;
        d.JoursExclusion += 3;
    } else if (h >= 10) {
        // From 10 to 14 the blame carries no day of exclusion.
        ++d.Blames;
    } else if (h >= 6) {
        ++d.Avertissements;
    }
}

// The averages count as not computed when the class has none for the session. The split into boys
// and girls is required by the call and not used.
bool MoyennesNonCalculees(const QString& CodeClasse, const QString& Session)
{
    int garcons = 0, filles = 0;
    return GetEffectifMoyennesClasse(CodeClasse, Session, garcons, filles, false) == 0;
}

// Opens the memory for the lifetime of this object without querying anything. Keep the object
// alive around the loop over the students: once destroyed, requests go back to one reading per
// student.
TDisciplineClasseMemorisee::TDisciplineClasseMemorisee(const QString& CodeClasse, const QStringList& Matricules)
{
    Memoire::Ouvrir();
    MemoireDiscipline& m = *Memoire::Active();
    // Starts from a blank state, with lue false, so that records of another class cannot be served
    // for this one.
    m = MemoireDiscipline();
    m.classe = CodeClasse;
    m.eleves = QSet<QString>(Matricules.cbegin(), Matricules.cend());
}

// Closing here ties the memory to the scope, even when an exception ends the work early.
TDisciplineClasseMemorisee::~TDisciplineClasseMemorisee()
{
    Memoire::Fermer();
}

// Lateness and detention are not totalled for a single sequence; the false passed here leaves them
// out.
TDiscipline GetDisciplineSequence(const QString& Matricule, const QString& Sequence)
{
    return Discipline(Matricule, {Sequence}, false, QStringLiteral("Une erreur est survenue :\r\n"));
}

// The two sequences are judged separately on the scale, then their sanctions added up.
TDiscipline GetDisciplineTrimestre(const QString& Matricule, const QString& Sequence1, const QString& Sequence2)
{
    return Discipline(Matricule, {Sequence1, Sequence2}, false, QStringLiteral("Une erreur est survenue :\r\n"));
}

TDiscipline GetDisciplineAnnuelle(const QString& Matricule)
{
    return Discipline(Matricule, SequencesAnnee, true, QString());
}

// Reads the class directly, without the thread's memory. Students without absence or sanction are
// missing from the result, not present with zeros.
QMap<QString, TDiscipline> GetDisciplineAnnuelleClasse(const QString& CodeClasse)
{
    QMap<QString, TDiscipline> r;
    const auto lu = LireDiscipline(QString(), CodeClasse);
    for (auto it = lu.cbegin(); it != lu.cend(); ++it) r.insert(it.key(), Cumuler(it.value(), SequencesAnnee, true, true));
    return r;
}

QMap<QString, TDiscipline> GetDisciplineAnnuelleEleves(const QStringList& Matricules)
{
    QMap<QString, TDiscipline> r;
    // An empty list would produce "IN ()", which MySQL rejects.
    if (Matricules.isEmpty()) return r;
    QMap<QString, QVariant> p;
    // InListe adds the values to p while the filter is being built. p is passed by reference, so
    // the query sees them whatever the order in which the arguments are evaluated.
    const auto lu = LireDisciplineOu(QStringLiteral("eleve IN (") + InListe(Matricules, p) + QLatin1Char(')'), p);
    for (auto it = lu.cbegin(); it != lu.cend(); ++it) r.insert(it.key(), Cumuler(it.value(), SequencesAnnee, true, true));
    return r;
}

// Selection is inserted as SQL text into both statements, so it must be a subquery or list giving
// one column of matricules, with its values passed through p and not written into the text.
QMap<QString, TDiscipline> GetDisciplineAnnuelleSelection(const QString& Selection, const QMap<QString, QVariant>& p)
{
    QMap<QString, TDiscipline> r;
    const auto lu = LireDisciplineOu(QStringLiteral("eleve IN (") + Selection + QLatin1Char(')'), p);
    for (auto it = lu.cbegin(); it != lu.cend(); ++it) r.insert(it.key(), Cumuler(it.value(), SequencesAnnee, true, true));
    return r;
}

// Sequences outside the list are ignored entirely, totals included, and lateness and detention are
// not counted.
QMap<QString, TDiscipline> GetDisciplinePeriodeClasse(const QString& CodeClasse, const QStringList& Sequences)
{
    QMap<QString, TDiscipline> r;
    const auto lu = LireDiscipline(QString(), CodeClasse);
    for (auto it = lu.cbegin(); it != lu.cend(); ++it) r.insert(it.key(), Cumuler(it.value(), Sequences, false, false));
    return r;
}

TMoyenneRang GetMoyenneRang(const QString& Annee, int TypeSession, int Periode, const QString& Matricule,
                            const QString& CodeClasse)
{
    return MoyenneRang(Annee, TypeSession, Periode, Matricule, CodeClasse, false);
}

TMoyenneRang GetMoyenneRangClassee(const QString& Annee, int TypeSession, int Periode, const QString& Matricule,
                                   const QString& CodeClasse)
{
    return MoyenneRang(Annee, TypeSession, Periode, Matricule, CodeClasse, true);
}

// Same ranking as MoyenneRang, but the period is an evaluation within a sequence, and the
// student's column is matricule_eleve.
TMoyenneRang GetMoyenneRangByEvaluation(const QString& Annee, const QString& Evaluation, const QString& Sequence,
                                        const QString& Matricule, const QString& CodeClasse)
{
    const QString table = YearTable(Annee, QStringLiteral("moyennes_evaluation"));
    const QString eleve = YearTable(Annee, QStringLiteral("eleve"));
    // Limits the averages counted to the same evaluation and sequence; the outer query states the
    // same two conditions on M.
    const QString cond = QStringLiteral(" AND MM.evaluation = :evaluation AND MM.`sequence` = :sequence");
    TEntityQuery q(QStringLiteral("ProviderDonneeGetMoyenneRangByEvaluation"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT M.moyenne,"),
         QStringLiteral("((SELECT COUNT(*) FROM ") + table + QStringLiteral(" MM, ") + eleve +
             QStringLiteral(" E WHERE MM.matricule_eleve = E.mat AND E.idclasse = :classe") + cond +
             QStringLiteral(" AND ") + SqlRangeAvant(QStringLiteral("MM.moyenne"), QStringLiteral("M.moyenne")) + QStringLiteral(") + 1) AS rang,"),
         QStringLiteral("(SELECT COUNT(*) FROM ") + table + QStringLiteral(" MM, ") + eleve +
             QStringLiteral(" E WHERE MM.matricule_eleve = E.mat AND E.idclasse = :classe") + cond +
             QStringLiteral(" AND ") + SqlExAequo(QStringLiteral("MM.moyenne"), QStringLiteral("M.moyenne")) + QStringLiteral(") AS same_moy"),
         QStringLiteral("FROM ") + table +
             QStringLiteral(" M WHERE M.matricule_eleve = :mat AND M.evaluation = :evaluation AND M.`sequence` = :sequence")},
        {{QStringLiteral("classe"), CodeClasse},
         {QStringLiteral("mat"), Matricule},
         {QStringLiteral("evaluation"), Evaluation},
         {QStringLiteral("sequence"), Sequence}});
    if (d.IsEmpty())
        NonCalculees(CodeClasse, MessageNonCalculees(CodeClasse) + QStringLiteral(" pour cette évaluation"), MessageNonCalculees(CodeClasse));
    d.First();
    TMoyenneRang r;
    r.Moyenne = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
    // No ranking flag is read from this table, so an average of -1 stands for an unranked student.
    // The exact comparison holds because -1 has an exact floating-point form.
    r.Classee = r.Moyenne != -1;
    r.Rang = d.FieldByName(QStringLiteral("rang")).AsInteger();
    r.NbExAequo = d.FieldByName(QStringLiteral("same_moy")).AsInteger();
    return r;
}

namespace {
// Builds codes such as S3, T2 or AN, the form in which MoyennesNonCalculees receives its session.
QString CodeSession(int TypeSession, int Periode_)
{
    switch (TypeSession) {
    case 0: return QStringLiteral("S") + QString::number(Periode_);
    case 1: return QStringLiteral("T") + QString::number(Periode_);
    case 2: return QStringLiteral("AN");
    default: return QString();
    }
}

// "FROM <table> M, <eleve> E WHERE ... " of the class's averages of at least 0 for the period.
QString SourceMoyennes(const QString& Annee, int TypeSession)
{
    // Negative averages are left out because -1 marks a student without a ranked average. With 12,
    // 14 and -1 the mean is 13; counting the -1 would bring it down to 8.33.
    QString table, colonne, mot;
    Periode(TypeSession, Annee, table, colonne, mot);
    return QStringLiteral("FROM ") + table + QStringLiteral(" M, ") + YearTable(Annee, QStringLiteral("eleve")) +
           QStringLiteral(" E WHERE M.eleve = E.mat AND M.moyenne >= 0 AND E.idclasse = :classe") +
           (colonne.isEmpty() ? QString() : QStringLiteral(" AND M.") + colonne + QStringLiteral(" = :periode"));
}

QString MessageSession(const QString& CodeClasse, int TypeSession, int Periode_)
{
    // Just the word mot is used here; the table and column are filled because Periode sets them
    // together.
    QString table, colonne, mot;
    Periode(TypeSession, QString(), table, colonne, mot);
    return MessageNonCalculees(CodeClasse) + QStringLiteral(" pour la session ") + mot + QLatin1Char(' ') + QString::number(Periode_);
}
} // namespace

// Two outcomes mean no result: -1 when the class has no averages for the session, an exception
// when it has some but the query finds none to use.
double GetMoyenneDeLaClasse(const QString& Annee, const QString& CodeClasse, int TypeSession, int Periode_)
{
    if (MoyennesNonCalculees(CodeClasse, CodeSession(TypeSession, Periode_))) return -1;
    TEntityQuery q(QStringLiteral("ProviderDonneeGetMoyenneDeLaClasse"), true);
    // GROUP BY matters although a single class is read: without it, AVG over no rows returns one
    // row holding NULL, and the empty test below would never be true.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT AVG(M.moyenne) AS moyenne"), SourceMoyennes(Annee, TypeSession),
                                QStringLiteral("GROUP BY E.idclasse")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("periode"), QString::number(Periode_)}});
    if (d.IsEmpty()) NonCalculees(CodeClasse, MessageSession(CodeClasse, TypeSession, Periode_), MessageNonCalculees(CodeClasse));
    d.First();
    return d.FieldByName(QStringLiteral("moyenne")).AsFloat();
}

// Returns a default TStatSession when the class has no averages, so callers should look at
// Effectif before printing the rest.
TStatSession GetStatSession(const QString& Annee, const QString& CodeClasse, int TypeSession, int Periode_)
{
    TStatSession s;
    // Called for its checks; the mean itself is computed again below with the other figures, over
    // the same rows.
    if (GetMoyenneDeLaClasse(Annee, CodeClasse, TypeSession, Periode_) < 0) return s;
    // The mean is computed by the server in the same statement: no number travels as text.
    TEntityQuery q(QStringLiteral("ProviderDonneeGetStatSession"), true);
    // The count of averages from 10 up is judged on the average as printed, to agree with what the
    // reader sees, while the minimum, maximum and mean use the stored values. STDDEV_POP divides
    // by the number of students: 10 and 14 give 2.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS eleve_classe, SUM(IF(") + SqlMoyenneImprimee(QStringLiteral("M.moyenne")) +
                                    QStringLiteral(" >= 10, 1, 0)) AS nb_moy, "
                                                   "MIN(M.moyenne) AS Mmin, MAX(M.moyenne) AS Mmax, AVG(M.moyenne) AS Mclasse, "
                                               "STDDEV_POP(M.moyenne) AS ecar_type"),
                                SourceMoyennes(Annee, TypeSession), QStringLiteral("GROUP BY E.idclasse")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("periode"), QString::number(Periode_)}});
    if (d.IsEmpty()) NonCalculees(CodeClasse, MessageSession(CodeClasse, TypeSession, Periode_), MessageNonCalculees(CodeClasse));
    d.First();
    s.Min = d.FieldByName(QStringLiteral("Mmin")).AsFloat();
    s.Max = d.FieldByName(QStringLiteral("Mmax")).AsFloat();
    s.MoyenneClasse = d.FieldByName(QStringLiteral("Mclasse")).AsFloat();
    s.EcartType = d.FieldByName(QStringLiteral("ecar_type")).AsFloat();
    s.NbMoyennesSup10 = d.FieldByName(QStringLiteral("nb_moy")).AsInteger();
    // Counts the averages of at least 0 used above, which may be fewer than the students enrolled
    // in the class.
    s.Effectif = d.FieldByName(QStringLiteral("eleve_classe")).AsInteger();
    return s;
}
