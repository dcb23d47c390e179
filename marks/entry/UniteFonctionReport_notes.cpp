/*
 * Saves the marks of an assignment and keeps the weights of each student's marks consistent, a
 * weight of 0 marking a dispensed mark. LireNotesEleves groups the stored marks by student,
 * DecisionProportions picks a repair for each, and the correction functions write it, asking for
 * the user's weights when two marks could share 100 in several ways. A save runs in a set order:
 * bounds, subject lock, rights, assignment and class checks, writes, journal, weight repair,
 * second assignment check, final computation. Stale screens end in exceptions whose text names the
 * students or assignments concerned. The row locks, and the promise that a refusal stores nothing,
 * rest on a surrounding transaction that the save functions neither commit nor roll back
 * themselves.
 */
#include "UniteFonctionReport_notes.h"

#include "Exceptions.h"
#include "JsonTexte.h"
#include "LignesNommees.h"
#include "LoginState.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"
#include "VerrouLignes.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
// Ends with a line break because the text of the original exception is joined after it, as
// NombreNotesDuDevoir does.
const QString MessageAnnule = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

// Head of the marks query, to which LireNotesEleves adds the student list and the order. The inner
// joins give no row for an assignment without a mark, so a student may have fewer elements than
// the subject has assignments. Rows are chosen by subject, sequence and student; the class is not
// among the conditions.
const QStringList SelectNotesEleves{
    QStringLiteral("SELECT N.ELEVE, N.ID AS ID_NOTE, P.ID AS ID_PROPORTION, N.PROPORTION, N.NOTE"),
    QStringLiteral("FROM config_nb_devoir_seq CN INNER JOIN proportion_devoirs P ON CN.ID = P.IDCONFIG"),
    QStringLiteral("INNER JOIN note N ON P.ID = N.ID_PROPORTION"),
    QStringLiteral("WHERE CN.MATIERE = :MATIERE AND CN.`SEQUENCE` = :SEQUENCE")};

// Puts the weight set for each assignment back on the marks of the listed students, with one
// UPDATE per assignment: weights of 40 and 60 take two statements whatever the number of students.
// It overwrites a weight of 0 as well, so it must receive only students without a dispensed mark,
// which is what the Configurees decision stands for.
void PoidsConfigures(const QStringList& Matricules, const QList<const TCDevoir*>& Devoirs, int NbDevoirs)
{
    // An empty list would leave IN () in the statement, which MySQL rejects as a syntax error.
    if (Matricules.isEmpty()) return;
    // Both bounds count: NbDevoirs may be larger than the list received. A null entry is passed
    // over and the marks of that assignment keep their weight.
    for (int i = 0; i < NbDevoirs && i < Devoirs.size(); ++i) {
        if (!Devoirs[i]) continue;
        // The map is rebuilt for each assignment because InListe adds the bindings of the student
        // list to it.
        QMap<QString, QVariant> p{{QStringLiteral("PROPORTION"), Devoirs[i]->GetProportion()},
                                  {QStringLiteral("ID_PROPORTION"), Devoirs[i]->GetId()}};
        const QString in = InListe(Matricules, p, QStringLiteral("e"));
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE note SET PROPORTION = :PROPORTION WHERE ID_PROPORTION = :ID_PROPORTION AND ELEVE IN (") +
                                in + QLatin1Char(')'),
                            p);
    }
}

// Gives the whole weight to one counted mark per student. The dispensed marks are not touched and
// stay at 0, so the student's total becomes 100.
void PoidsCent(const QList<int>& IdNotes)
{
    if (IdNotes.isEmpty()) return;
    QMap<QString, QVariant> p;
    // The ids are turned into text because InListe takes a list of strings.
    QStringList ids;
    for (int id : IdNotes) ids << QString::number(id);
    const QString in = InListe(ids, p, QStringLiteral("id"));
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE note SET PROPORTION = 100.0 WHERE ID IN (") + in + QLatin1Char(')'), p);
}
} // namespace

// Chooses the repair from the number of dispensed marks and the sum of the weights. With two
// assignments, one dispensed mark gives Cent, and none with 40 + 50 = 90 gives Configurees.
// Otherwise, and only when the sum is not 100, two dispensed marks give Cent, one gives Manuelle
// and none gives Configurees. When all marks are dispensed, for two or three assignments, the
// result is Rien. An empty list sums to 0 and gives Configurees.
TDecisionProportions DecisionProportions(const QVector<TElement>& Elements, int NbDevoirs)
{
    double somme = 0;
    int dispenses = 0;
    for (const TElement& e : Elements) {
        if (e.GetIdNote() == 0) continue;  // a blank element: no mark
        somme += e.GetProportion();
        if (!e.IsModifiable()) ++dispenses;
    }
    // Compared in hundredths, since a sum of doubles such as 33.33 + 33.33 + 33.34 need not be
    // exactly 100.
    const bool cent = Centiemes(somme) == 10000;
    // Id of the first counted mark in list order, or 0 when there is none. The value 0 can serve
    // as "none" because blank elements already carry it.
    const auto premierCompte = [&]() {
        for (const TElement& e : Elements)
            if (e.GetIdNote() != 0 && e.IsModifiable()) return e.GetIdNote();
        return 0;
    };
    if (NbDevoirs == 2) {
        // The sum is not tested here: a remaining mark that already weighs 100 is simply given 100
        // again.
        if (dispenses == 1) {
            // The id is 0 when the student's only stored mark is the dispensed one. There is then
            // nothing to carry the 100, and the decision falls back to Rien.
            const int id = premierCompte();
            return id ? TDecisionProportions{TDecisionProportions::Cent, id} : TDecisionProportions{};
        }
        if (dispenses == 0 && !cent) return {TDecisionProportions::Configurees, 0};
        return {};
    }
    // Two of three marks dispensed leave a single candidate for the whole weight, so nobody has to
    // be asked.
    if (dispenses == 2 && !cent) {
        const int id = premierCompte();
        return id ? TDecisionProportions{TDecisionProportions::Cent, id} : TDecisionProportions{};
    }
    // Two counted marks can share 100 in many ways. With weights of 30, 30 and 40 and the last one
    // dispensed, 60 remains, and how to spread the missing 40 is a choice left to the user.
    if (dispenses == 1 && !cent) return {TDecisionProportions::Manuelle, 0};
    if (dispenses == 0 && !cent) return {TDecisionProportions::Configurees, 0};
    return {};
}

// Counts the student's stored marks for the subject and the sequence. There is no condition on the
// weight, so a dispensed mark counts like any other.
int GetNombreDevoirsSaisis(const QString& Matricule, const QString& CodeMatiere, const QString& Sequence)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneeNombreDevoirsSaisis"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS NB_DEVOIR_SAISI"),
                                    QStringLiteral("FROM config_nb_devoir_seq CN INNER JOIN proportion_devoirs P ON CN.ID = P.IDCONFIG"),
                                    QStringLiteral("INNER JOIN note N ON P.ID = N.ID_PROPORTION"),
                                    QStringLiteral("WHERE CN.MATIERE = :MATIERE AND CN.`SEQUENCE` = :SEQUENCE AND N.ELEVE = :MATRICULE")},
                                   {{QStringLiteral("MATIERE"), CodeMatiere},
                                    {QStringLiteral("SEQUENCE"), Sequence},
                                    {QStringLiteral("MATRICULE"), Matricule}});
        // COUNT(*) without GROUP BY returns one row even when nothing matches, so the field is
        // read without testing for an empty result.
        return d.FieldByName(QStringLiteral("NB_DEVOIR_SAISI")).AsInteger();
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        // Relancer has to leave by an exception: nothing follows it to give the function a return
        // value.
        Relancer(e, MessageAnnule);
    }
}

// Counts the marks of all students for one assignment, dispensed ones included.
int NombreNotesDuDevoir(int IdProportion)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneeNombreNotesDuDevoir"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS NB FROM note WHERE ID_PROPORTION = :ID_PROPORTION")},
                                   {{QStringLiteral("ID_PROPORTION"), IdProportion}});
        return d.FieldByName(QStringLiteral("NB")).AsInteger();
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        // The failure leaves as a plain Exception, so a caller can read the original text but can
        // no longer catch the original type.
        throw Exception(MessageAnnule + ExceptionMessage(e));
    }
}

// Reads the marks of a group of students in one query. The keys are the matricules as the note
// table spells them, which may differ in letter case from those passed in; this is why the callers
// that match students compare upper-case forms. A student without a mark has no entry at all.
TNotesEleves LireNotesEleves(const QStringList& Matricules, const QString& CodeMatiere, const QString& Sequence)
{
    TNotesEleves parEleve;
    if (Matricules.isEmpty()) return parEleve;
    QMap<QString, QVariant> p{{QStringLiteral("MATIERE"), CodeMatiere}, {QStringLiteral("SEQUENCE"), Sequence}};
    const QString in = InListe(Matricules, p, QStringLiteral("e"));
    TEntityQuery q(QStringLiteral("providerdonneeCorrigeProportions"), true);
    // Ordering by assignment and then by mark fixes the order of each student's elements, and with
    // it which mark DecisionProportions takes as the first counted one.
    TClientDataSet& d = q.Open(QStringList(SelectNotesEleves)
                                   << QStringLiteral("AND N.ELEVE IN (") + in + QLatin1Char(')')
                                   << QStringLiteral("ORDER BY N.ELEVE, P.ID, N.ID"),
                               p);
    for (d.First(); !d.Eof(); d.Next()) {
        const double poids = d.FieldByName(QStringLiteral("PROPORTION")).AsFloat();
        // A weight that comes to 0 in hundredths means a dispensed mark: 0.004 is read as exactly
        // 0 and the element is flagged as not modifiable. In this code IsModifiable therefore
        // tells whether the mark counts.
        const bool compte = Centiemes(poids) != 0;
        parEleve[d.FieldByName(QStringLiteral("ELEVE")).AsString()].append(
            TElement(d.FieldByName(QStringLiteral("ID_PROPORTION")).AsInteger(), d.FieldByName(QStringLiteral("ID_NOTE")).AsInteger(),
                     d.FieldByName(QStringLiteral("NOTE")).AsFloat(), compte ? poids : 0, compte));
    }
    return parEleve;
}

namespace {
// The marks a student holds among his elements (a blank element holds none).
int NombreNotes(const QVector<TElement>& Elements)
{
    // Dispensed marks are counted too, as they have a mark id. A student is complete once each
    // assignment has a row, whether it weighs or not.
    int n = 0;
    for (const TElement& e : Elements)
        if (e.GetIdNote() != 0) ++n;
    return n;
}
} // namespace

// Reads the marks, then hands over to the overload that works on marks already in memory.
QMap<QString, QVector<TElement>> CorrigeProportionsClasse(const QStringList& Matricules, const QString& CodeMatiere,
                                                          const QString& Sequence, int NbDevoirs,
                                                          const QList<const TCDevoir*>& Devoirs)
{
    return CorrigeProportionsClasse(LireNotesEleves(Matricules, CodeMatiere, Sequence), NbDevoirs, Devoirs);
}

// Sorts the students by decision first and writes afterwards, so a whole class costs one UPDATE
// for the marks set to 100 and one per assignment for the configured weights. The students who
// need weights chosen by hand are returned and nothing is written for them. An empty result means
// that no question is left.
QMap<QString, QVector<TElement>> CorrigeProportionsClasse(const TNotesEleves& lus, int NbDevoirs, const QList<const TCDevoir*>& Devoirs)
{
    QMap<QString, QVector<TElement>> manuels;
    QList<int> cent;
    QStringList configures;
    for (auto it = lus.constBegin(); it != lus.constEnd(); ++it) {
        const TDecisionProportions d = DecisionProportions(it.value(), NbDevoirs);
        switch (d.genre) {
        case TDecisionProportions::Cent: cent << d.IdNote; break;
        case TDecisionProportions::Configurees: configures << it.key(); break;
        case TDecisionProportions::Manuelle: {
            // A copy is filled up with blank elements to NbDevoirs: a student with two marks out
            // of three gets a third element whose ids are 0, which the decision and comparison
            // code ignores.
            QVector<TElement> e = it.value();
            while (e.size() < NbDevoirs) e.append(TElement(0, 0, 0, 0, true));
            manuels.insert(it.key(), e);
            break;
        }
        case TDecisionProportions::Rien: break;
        }
    }
    // The order of these two calls does not matter, since a student gets one decision and so
    // appears in one of the lists at most.
    PoidsCent(cent);
    PoidsConfigures(configures, Devoirs, NbDevoirs);
    return manuels;
}

namespace {

// Reads the assignments of one set-up in id order, which VerifierDevoirsInchanges relies on to
// compare two lists position by position. With Verrouiller, InnoDB returns the latest committed
// rows and keeps other transactions from changing them until the current one ends.
QList<TDevoirConfigure> DevoirsConfiguration(const QString& Classe, const QString& Matiere, const QString& Sequence, bool Verrouiller)
{
    TEntityQuery q(QStringLiteral("providerdonneeDevoirsConfiguration"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT P.id, P.intitule, P.proportion FROM config_nb_devoir_seq C "
                                               "INNER JOIN proportion_devoirs P ON P.idconfig = C.id"),
                                QStringLiteral("WHERE C.classe = :classe AND C.matiere = :matiere AND C.`sequence` = :sequence ORDER BY P.id") +
                                    (Verrouiller ? QStringLiteral(" LOCK IN SHARE MODE") : QString())},
                               {{QStringLiteral("classe"), Classe}, {QStringLiteral("matiere"), Matiere}, {QStringLiteral("sequence"), Sequence}});
    QList<TDevoirConfigure> devoirs;
    for (d.First(); !d.Eof(); d.Next())
        devoirs.append({d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("intitule")).AsString(),
                        d.FieldByName(QStringLiteral("proportion")).AsFloat()});
    return devoirs;
}

// A student's marks as the question compares them: assignment, counted or not, weight in hundredths.
QList<std::tuple<int, bool, qint64>> Empreinte(const QVector<TElement>& Elements)
{
    // Blank elements are left out, so a list filled up for a grid equals the same list unfilled.
    // The value of the mark is not part of the result: a mark changed from 12 to 14 elsewhere,
    // with the same weight, does not make the user's answer out of date.
    QList<std::tuple<int, bool, qint64>> l;
    for (const TElement& e : Elements)
        if (e.GetIdNote() != 0) l.append({e.GetIdProportion(), e.IsModifiable(), Centiemes(e.GetProportion())});
    // Sorting makes the comparison independent of the order in which the marks were read or
    // predicted.
    std::sort(l.begin(), l.end());
    return l;
}

// "matricule - names" of the students, as the grids show them, in the order given.
QStringList LignesEleves(const QStringList& Matricules)
{
    // The list must not be empty, since it ends up inside IN (...); both callers test that first.
    // Names are matched in upper case because the table may spell a matricule differently. A
    // student without a row in personne keeps his line, with nothing after the dash.
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules, p, QStringLiteral("e"));
    QMap<QString, QString> noms;
    TEntityQuery q(QStringLiteral("ProviderDonneeNomsElevesPartage"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT mat, TRIM(CONCAT(nom, ' ', IF(pnom IS NULL, '', pnom))) AS noms FROM personne "
                                               "WHERE mat IN (") + in + QLatin1Char(')')},
                               p);
    for (d.First(); !d.Eof(); d.Next())
        noms.insert(d.FieldByName(QStringLiteral("mat")).AsString().toUpper(), d.FieldByName(QStringLiteral("noms")).AsString());
    QStringList lignes;
    for (const QString& m : Matricules) lignes << m + QStringLiteral(" - ") + noms.value(m.toUpper());
    return lignes;
}

// The subject as the user knows it: its name, its code when it has none.
QString NomMatiere(const QString& CodeMatiere)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeNomMatierePartage"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT lib FROM matiere WHERE code = :code")}, {{QStringLiteral("code"), CodeMatiere}});
    const QString nom = d.IsEmpty() ? QString() : d.FieldByName(QStringLiteral("lib")).AsString().trimmed();
    return nom.isEmpty() ? CodeMatiere : nom;
}

} // namespace

QList<TDevoirConfigure> LireDevoirsConfiguration(const QString& Classe, const QString& Matiere, const QString& Sequence, bool Verrouiller)
{
    return DevoirsConfiguration(Classe, Matiere, Sequence, Verrouiller);
}

// Refuses an answer given for assignments that have changed since the question was built. The rows
// are read with a shared lock so that they cannot change again between this check and the writes
// that follow. Titles are not compared, so a renamed assignment alone does not refuse the answer.
void VerifierDevoirsInchanges(const QString& Classe, const QString& CodeMatiere, const QString& Sequence,
                              const QList<TDevoirConfigure>& Lus)
{
    const QList<TDevoirConfigure> actuels = DevoirsConfiguration(Classe, CodeMatiere, Sequence, true);
    // The sizes are compared first, which also keeps Lus[i] within range in the loop.
    bool memes = actuels.size() == Lus.size();
    // Works by position because both lists are in id order. Weights of 30, 30, 40 that became 30,
    // 40, 30 are refused even though the total is the same.
    for (int i = 0; memes && i < actuels.size(); ++i)
        memes = actuels[i].Id == Lus[i].Id && Centiemes(actuels[i].Proportion) == Centiemes(Lus[i].Proportion);
    if (memes) return;
    throw TPartagePerime(QStringLiteral("Les devoirs de la matière ") + NomMatiere(CodeMatiere) + QStringLiteral(" en séquence ") + Sequence +
                         QStringLiteral(" (leur nombre ou leurs proportions) ont été modifiés sur un autre poste pendant que vous "
                                        "répondiez.\r\nRien n'a été enregistré : recommencez l'opération, la question vous sera posée "
                                        "d'après les devoirs actuels."));
}

// Works out the marks as they would stand after a save, without writing anything, so that the
// weights question can be asked beforehand. The keys of the result are upper-case matricules, the
// form PrevoirPartage looks up.
QMap<QString, QVector<TElement>> NotesApres(const QStringList& Matricules, const QString& CodeMatiere, const QString& Sequence,
                                            const QList<TChangementNote>& Changements)
{
    QMap<QString, QVector<TElement>> notes;
    const QMap<QString, QVector<TElement>> lus = LireNotesEleves(Matricules, CodeMatiere, Sequence);
    // The rows are appended rather than assigned, so marks stored under two spellings of one
    // matricule end up in the same list.
    for (auto it = lus.constBegin(); it != lus.constEnd(); ++it) notes[it.key().toUpper()] += it.value();
    for (const TChangementNote& c : Changements) {
        // The [] operator creates an empty list for a student who had no mark yet, which lets his
        // first mark be added below.
        QVector<TElement>& e = notes[c.Matricule.toUpper()];
        const bool compte = Centiemes(c.Poids) != 0;
        auto x = std::find_if(e.begin(), e.end(), [&](const TElement& t) { return t.GetIdProportion() == c.IdProportion; });
        if (x == e.end()) {
            // The mark does not exist yet, so it gets the id -1. It must not be 0, which would
            // make it a blank element that DecisionProportions and NombreNotes skip.
            e.append(TElement(c.IdProportion, -1, 0, compte ? c.Poids : 0, compte));
        } else {
            x->SetProportion(compte ? c.Poids : 0);
            x->SetModifiable(compte);
        }
    }
    // Elements added above sit at the end of their list; sorting puts them back in assignment
    // order. The stable sort leaves marks of the same assignment in the order they were read.
    for (QVector<TElement>& e : notes)
        std::stable_sort(e.begin(), e.end(), [](const TElement& a, const TElement& b) { return a.GetIdProportion() < b.GetIdProportion(); });
    return notes;
}

// Keeps the students whose marks call for weights chosen by hand, together with those marks, which
// AppliquerPartageLus later compares with the stored ones. The decision is always made for three
// assignments.
TPartageProportions PrevoirPartage(const QString& Classe, const QString& CodeMatiere, const QString& Sequence,
                                   const QList<QPair<QString, QString>>& Eleves, const QMap<QString, QVector<TElement>>& Notes)
{
    TPartageProportions p;
    p.Classe = Classe;
    p.Matiere = CodeMatiere;
    p.Sequence = Sequence;
    for (const auto& [matricule, nom] : Eleves) {
        const QVector<TElement> e = Notes.value(matricule.toUpper());
        if (DecisionProportions(e, 3).genre == TDecisionProportions::Manuelle) p.Eleves.append({matricule, nom, e});
    }
    // The assignments are read only when there is a question to ask; they are also the reference
    // that VerifierDevoirsInchanges checks the answer against.
    if (!p.Eleves.isEmpty()) p.Devoirs = LireDevoirsConfiguration(Classe, CodeMatiere, Sequence);
    return p;
}

namespace {

// The correction of three assignments from the marks read (Lus), the assignments checked.
bool AppliquerPartageLus(const QString& CodeMatiere, const QString& Sequence, const TNotesEleves& Lus,
                         const QList<const TCDevoir*>& Devoirs, const TPartageProportions* Partage)
{
    // The repairs that need no answer are written at once, before the checks on Partage. A refusal
    // thrown further down therefore counts on the transaction being rolled back to undo them.
    const QMap<QString, QVector<TElement>> manuels = CorrigeProportionsClasse(Lus, 3, Devoirs);
    // Without an answer, false tells the caller that some students still need weights chosen by
    // hand.
    if (!Partage) return manuels.isEmpty();
    // Who needs a share now, against who was asked about, with the marks the question showed.
    QMap<QString, QPair<QString, QVector<TElement>>> maintenant;  // upper-case matricule -> matricule, marks
    for (auto it = manuels.constBegin(); it != manuels.constEnd(); ++it) maintenant.insert(it.key().toUpper(), {it.key(), it.value()});
    QStringList changes;
    QSet<QString> demandes;
    // The comparison goes both ways. If the question was about students A and B and those in need
    // are now B and C, A and C are both reported: A has no need any more, and C was never asked
    // about.
    for (const TElevePartage& e : Partage->Eleves) {
        demandes.insert(e.Matricule.toUpper());
        const auto it = maintenant.constFind(e.Matricule.toUpper());
        if (it == maintenant.constEnd() || Empreinte(it->second) != Empreinte(e.Elements)) changes << e.Matricule;
    }
    for (auto it = maintenant.constBegin(); it != maintenant.constEnd(); ++it)
        if (!demandes.contains(it.key())) changes << it->first;
    if (!changes.isEmpty())
        throw TPartagePerime(QStringLiteral("Les notes des élèves suivants en ") + NomMatiere(CodeMatiere) + QStringLiteral(" (séquence ") + Sequence +
                             QStringLiteral(") ont changé sur un autre poste pendant que vous répondiez à la correction des proportions :"
                                            "\r\n --> ") +
                             LignesEleves(changes).join(QStringLiteral("\r\n --> ")) +
                             QStringLiteral("\r\nRien n'a été enregistré : recommencez l'opération, la correction vous sera demandée "
                                            "d'après leurs notes actuelles."));
    // The answer, in one statement.
    QMap<QString, QVariant> p;
    QStringList cas, ids;
    for (const TElevePartage& e : Partage->Eleves) {
        const QMap<int, double> reponse = Partage->Poids.value(e.Matricule.toUpper());
        // The marks come from the fresh reading, because those kept in Partage may carry the id -1
        // of a mark that was only predicted.
        for (const TElement& x : maintenant.value(e.Matricule.toUpper()).second) {
            // Dispensed marks keep their weight of 0 and need no answer.
            if (x.GetIdNote() == 0 || !x.IsModifiable()) continue;
            // A counted mark without a weight stops everything before the UPDATE runs; a partial
            // answer would leave a total other than the one the user chose.
            if (!reponse.contains(x.GetIdProportion()))
                throw Exception(QStringLiteral("La correction des proportions ne donne pas le poids de chaque note de ") + e.Matricule +
                                QLatin1Char('.'));
            // Numbers the parameters over all students together. Two marks give "CASE ID WHEN :i0
            // THEN :p0 WHEN :i1 THEN :p1 END WHERE ID IN (:i0,:i1)". The WHERE clause is
            // essential: the CASE has no ELSE, so any other row would receive NULL.
            const QString n = QString::number(ids.size());
            cas << QStringLiteral("WHEN :i%1 THEN :p%1").arg(n);
            p.insert(QStringLiteral("i") + n, x.GetIdNote());
            p.insert(QStringLiteral("p") + n, reponse.value(x.GetIdProportion()));
            ids << QStringLiteral(":i") + n;
        }
    }
    if (!ids.isEmpty())
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE note SET PROPORTION = CASE ID ") + cas.join(QLatin1Char(' ')) +
                                QStringLiteral(" END WHERE ID IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'),
                            p);
    return true;
}

} // namespace

// The assignments are verified before the marks are read and corrected, and only when there is an
// answer to apply. Without one, the automatic repairs are still made.
bool AppliquerPartage(const QString& Classe, const QString& CodeMatiere, const QString& Sequence, const QStringList& Matricules,
                      const QList<const TCDevoir*>& Devoirs, const TPartageProportions* Partage)
{
    if (Partage && !Partage->Vide()) VerifierDevoirsInchanges(Classe, CodeMatiere, Sequence, Partage->Devoirs);
    return AppliquerPartageLus(CodeMatiere, Sequence, LireNotesEleves(Matricules, CodeMatiere, Sequence), Devoirs, Partage);
}

// For a caller that has already read the marks. Lus must have been read after the save's own
// writes, otherwise the decisions would rest on the old weights.
bool AppliquerPartage(const QString& Classe, const QString& CodeMatiere, const QString& Sequence, const TNotesEleves& Lus,
                      const QList<const TCDevoir*>& Devoirs, const TPartageProportions* Partage)
{
    if (Partage && !Partage->Vide()) VerifierDevoirsInchanges(Classe, CodeMatiere, Sequence, Partage->Devoirs);
    return AppliquerPartageLus(CodeMatiere, Sequence, Lus, Devoirs, Partage);
}

// Builds the text that tells the user which weights were applied. For a student M1 it gives a line
// such as "M1 : « A » 60 %, « B » 40 %, « C » dispensé". An empty Partage gives an empty string.
QString PoidsDonnes(const TPartageProportions& Partage)
{
    if (Partage.Vide()) return QString();
    const QLocale l;
    QStringList lignes;
    for (const TElevePartage& e : Partage.Eleves) {
        const QMap<int, double> reponse = Partage.Poids.value(e.Matricule.toUpper());
        QStringList poids;
        for (const TDevoirConfigure& d : Partage.Devoirs) {
            // Looks for an element that really holds a mark, as a blank one has the mark id 0.
            const auto x = std::find_if(e.Elements.cbegin(), e.Elements.cend(),
                                        [&](const TElement& t) { return t.GetIdProportion() == d.Id && t.GetIdNote() != 0; });
            if (x == e.Elements.cend()) continue;  // no mark for that assignment
            const QString titre = QStringLiteral("« ") + d.Intitule + QStringLiteral(" » ");
            if (!x->IsModifiable()) poids << titre + QStringLiteral("dispensé");
            else if (reponse.contains(d.Id)) poids << titre + l.toString(reponse.value(d.Id), 'g', 15) + QStringLiteral(" %");
        }
        // The student as the grid named him (a name that already starts with his matricule alone).
        const QString qui = e.Nom.isEmpty()                 ? e.Matricule
                            : e.Nom.startsWith(e.Matricule) ? e.Nom
                                                            : e.Matricule + QStringLiteral(" - ") + e.Nom;
        lignes << QStringLiteral(" --> ") + qui + QStringLiteral(" : ") + poids.join(QStringLiteral(", "));
    }
    return QStringLiteral("Proportions corrigées en ") + NomMatiere(Partage.Matiere) + QStringLiteral(", séquence ") + Partage.Sequence +
           QStringLiteral(" :\r\n") + LignesNommees(lignes).join(QStringLiteral("\r\n"));
}

// Repairs whole set-ups without a user to question. Only students with at least one dispensed mark
// in the set-up are read, and those whose decision is Manuelle are left as they are.
void CorrigeProportionsConfigurations(const QStringList& IdConfigs)
{
    if (IdConfigs.isEmpty()) return;
    try {
        QMap<QString, QVariant> p;
        const QString in = InListe(IdConfigs, p, QStringLiteral("f"));
        // The marks of the students dispensed from an assignment of the set-up, with the set-up's
        // count of assignments.
        TEntityQuery q(QStringLiteral("providerdonneeCorrigeProportionsConfigurations"), true);
        // NB counts the assignments of the set-up itself, not the student's marks, so the decision
        // uses the right number even when a mark is still missing. The EXISTS condition rounds to
        // hundredths, matching the test made on each weight below.
        TClientDataSet& d = q.Open(
            {QStringLiteral("SELECT CN.ID AS IDCONFIG, N.ELEVE, N.ID AS ID_NOTE, P.ID AS ID_PROPORTION, N.PROPORTION, N.NOTE,"),
             QStringLiteral("  (SELECT COUNT(*) FROM proportion_devoirs PC WHERE PC.IDCONFIG = CN.ID) AS NB"),
             QStringLiteral("FROM config_nb_devoir_seq CN INNER JOIN proportion_devoirs P ON CN.ID = P.IDCONFIG"),
             QStringLiteral("INNER JOIN note N ON P.ID = N.ID_PROPORTION"),
             QStringLiteral("WHERE CN.ID IN (") + in + QStringLiteral(") AND EXISTS (SELECT 1 FROM note ND INNER JOIN proportion_devoirs PD"),
             QStringLiteral("  ON PD.ID = ND.ID_PROPORTION WHERE PD.IDCONFIG = CN.ID AND ND.ELEVE = N.ELEVE AND ROUND(ND.PROPORTION * 100) = 0)"),
             QStringLiteral("ORDER BY CN.ID, N.ELEVE, P.ID, N.ID")},
            p);
        struct Eleve {
            QVector<TElement> elements;
            int nb = 0;
        };
        // Keyed by set-up and student together: the same student can appear in several set-ups,
        // and each must be decided on its own marks and its own number of assignments.
        QMap<QPair<QString, QString>, Eleve> parEleve;
        for (d.First(); !d.Eof(); d.Next()) {
            const double poids = d.FieldByName(QStringLiteral("PROPORTION")).AsFloat();
            const bool compte = Centiemes(poids) != 0;
            Eleve& e = parEleve[{d.FieldByName(QStringLiteral("IDCONFIG")).AsString(), d.FieldByName(QStringLiteral("ELEVE")).AsString()}];
            e.nb = d.FieldByName(QStringLiteral("NB")).AsInteger();
            e.elements.append(TElement(d.FieldByName(QStringLiteral("ID_PROPORTION")).AsInteger(),
                                       d.FieldByName(QStringLiteral("ID_NOTE")).AsInteger(), d.FieldByName(QStringLiteral("NOTE")).AsFloat(),
                                       compte ? poids : 0, compte));
        }
        QList<int> cent;
        QStringList configurees;
        for (const Eleve& e : parEleve) {
            const TDecisionProportions decision = DecisionProportions(e.elements, e.nb);
            if (decision.genre == TDecisionProportions::Cent) cent << decision.IdNote;
            if (decision.genre == TDecisionProportions::Configurees)
                for (const TElement& el : e.elements) configurees << QString::number(el.GetIdNote());
        }
        PoidsCent(cent);
        if (!configurees.isEmpty()) {
            QMap<QString, QVariant> pc;
            const QString ids = InListe(configurees, pc, QStringLiteral("id"));
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE note N INNER JOIN proportion_devoirs P ON P.ID = N.ID_PROPORTION "
                                               "SET N.PROPORTION = P.PROPORTION WHERE N.ID IN (") +
                                    ids + QLatin1Char(')'),
                                pc);
        }
    } catch (const std::exception&) {
        TQDataModule->CloseAllDataSet();
        // Rethrows the exception unchanged, with its type and text, so the caller can add its own
        // wording.
        throw;
    }
}

// Corrects one student and returns true when his weights must be chosen by hand; nothing is
// written in that case.
bool CorrigeProportionsEleve(const QString& Matricule, const QString& CodeMatiere, const QString& Sequence,
                             QVector<TElement>& Elements, int NbDevoirs, const QList<const TCDevoir*>& Devoirs)
{
    try {
        const QVector<TElement> lus = LireNotesEleves({Matricule}, CodeMatiere, Sequence).value(Matricule);
        // Elements receives the marks as read, before any repair below, so its weights are the old
        // ones once an UPDATE has been made. It is then filled with blank elements to offer one
        // per assignment.
        Elements = lus;
        while (Elements.size() < NbDevoirs) Elements.append(TElement(0, 0, 0, 0, true));
        const TDecisionProportions d = DecisionProportions(lus, NbDevoirs);
        if (d.genre == TDecisionProportions::Cent) PoidsCent({d.IdNote});
        if (d.genre == TDecisionProportions::Configurees) PoidsConfigures({Matricule}, Devoirs, NbDevoirs);
        return d.genre == TDecisionProportions::Manuelle;
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        Relancer(e, MessageAnnule);
    }
}

// Gives the workstation's name followed by its IP address, as recorded in the journal of changed
// marks.
QString PosteDeTravail()
{
    QString poste = GetMachineName();
    try {
        // GetIP is evaluated before anything is appended, so when it throws the name stays without
        // a trailing dash.
        poste += QLatin1Char('-') + GetIP();
    } catch (const std::exception&) {
        // No IPv4 address on this workstation: the name alone.
    }
    return poste;
}

// Journals a single change by way of a list of one row.
void EnregistrerModificationNote(int IdNote, const QString& Login, double AncienneNote, double NouvelleNote)
{
    TJournalModificationsNotes journal;
    journal.Ajouter(IdNote, AncienneNote, NouvelleNote);
    journal.Ecrire(Login);
}

// Only keeps the row in memory; nothing reaches the database before Ecrire.
void TJournalModificationsNotes::Ajouter(int IdNote, double AncienneNote, double NouvelleNote)
{
    lignes_.append({IdNote, AncienneNote, NouvelleNote});
}

// Writes the collected rows in one INSERT. They travel as a JSON array of arrays, for example
// [[7,12,14.5]] for mark 7 changed from 12 to 14.5, which JSON_TABLE turns back into rows. The
// ordinality column preserves the order in which they were added.
void TJournalModificationsNotes::Ecrire(const QString& Login)
{
    // With nothing to record, neither the server's clock nor the table is consulted.
    if (lignes_.isEmpty()) return;
    try {
        TLignesJson lignes;
        for (const TLigne& l : lignes_) {
            // The values must be added in this order, because the query picks them by position:
            // $[0] the id, $[1] the old mark, $[2] the new one.
            lignes.Ligne();
            lignes.Entier(l.IdNote);
            lignes.Nombre(l.Ancienne);
            lignes.Nombre(l.Nouvelle);
        }
        // The moment and the workstation of the save, read once for all its rows.
        const QDateTime maintenant = GetServerDateTime();
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO modifications_notes (ID_NOTE, ANCIENNE_NOTE, NOUVELLE_NOTE, LOGIN_INITIATEUR, "
                                           "DATE_OPERATION, POSTE_DE_TRAVAIL) SELECT J.id, J.ancienne, J.nouvelle, :login, :date, :poste "
                                           "FROM JSON_TABLE(:lignes, '$[*]' COLUMNS (rang FOR ORDINALITY, id INT PATH '$[0]', "
                                           "ancienne DOUBLE PATH '$[1]', nouvelle DOUBLE PATH '$[2]')) J ORDER BY J.rang"),
                            {{QStringLiteral("lignes"), lignes.Json()},
                             {QStringLiteral("login"), Login},
                             {QStringLiteral("date"), maintenant},
                             {QStringLiteral("poste"), PosteDeTravail()}});
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Impossible d'effectuer cette opération, une erreur est survenue:\r\n"));
    }
    // Reached only when the INSERT succeeded. After a failure the rows stay in the list, and after
    // a success a second call cannot write them twice.
    lignes_.clear();
}

void LoadComboboxSequenceByClasseAndMatiere(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                            const QString& CodeMatiere)
{
    if (!Combobox) throw Exception(QStringLiteral("Impossible de charger un composant null."));
    if (Annee.trimmed().isEmpty()) throw Exception(QStringLiteral("Vous devez passer l'annéée scolaire."));
    if (CodeClasse.trimmed().isEmpty()) throw Exception(QStringLiteral("Vous devez passer le code de la classe."));
    if (CodeMatiere.trimmed().isEmpty()) throw Exception(QStringLiteral("Vous devez passer le code de la matière."));
    // Emptied only after the arguments have been accepted, so a refused call leaves the previous
    // list in place. If no set-up exists for the class and subject, the box stays empty.
    Combobox->clear();
    TEntityQuery q(QStringLiteral("ProviderDonneeSequencesClasseMatiere"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `sequence` FROM config_nb_devoir_seq WHERE classe = :code_classe "
                                               "AND matiere = :code_matiere ORDER BY `sequence` ASC")},
                               {{QStringLiteral("code_classe"), CodeClasse}, {QStringLiteral("code_matiere"), CodeMatiere}});
    for (d.First(); !d.Eof(); d.Next()) Combobox->addItem(d.FieldByName(QStringLiteral("sequence")).AsString());
    if (Combobox->count() > 0) Combobox->setCurrentIndex(0);
}

QString FormatNote(double Valeur)
{
    return FormatMask(QStringLiteral("00.00"), Valeur);
}

namespace {

// A dispensed mark is -1.
double Normale(double v)
{
    // Brings all negative values to the same one before comparing or storing, so -0.5 and -1 both
    // mean dispensed and do not look like a change.
    return v < 0 ? -1.0 : v;
}

QString LigneEleve(const TNoteGrille& n)
{
    return n.Matricule + QStringLiteral(" - ") + n.Nom;
}

// The changed marks of a grid of stored marks.
bool Changee(const TNoteGrille& n)
{
    // Compares in hundredths after Normale: 12 and 12.004 are the same mark, while 12 and -1
    // differ.
    return Centiemes(Normale(n.Valeur)) != Centiemes(Normale(n.Ancienne));
}

// The students whose marks the save writes: every one for new marks, the changed ones otherwise.
QStringList Ecrits(const TSaisieNotesDevoir& S)
{
    // VerifierElevesDeLaClasse receives this list rather than the whole grid, so a student who
    // left the class does not block the save if his mark was not changed.
    QStringList m;
    for (const TNoteGrille& n : S.Notes)
        if (S.Insertion || Changee(n)) m << n.Matricule;
    return m;
}

// The students of the grid who have a mark for the assignment now, locked until the end of the save.
QStringList DejaNotes(const TSaisieNotesDevoir& S)
{
    // S.Notes must not be empty, because the matricules go into IN (...); Inserer returns before
    // this call in that case.
    QMap<QString, QVariant> p{{QStringLiteral("ID_PROPORTION"), S.IdDevoir}};
    QStringList matricules;
    for (const TNoteGrille& n : S.Notes) matricules << n.Matricule;
    const QString in = InListe(matricules, p, QStringLiteral("e"));
    TEntityQuery q(QStringLiteral("ProviderDonneeSaisieNotesDejaSaisies"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT ELEVE FROM note WHERE ID_PROPORTION = :ID_PROPORTION AND ELEVE IN (") + in +
                                QStringLiteral(") FOR UPDATE")},
                               p);
    QStringList deja;
    for (d.First(); !d.Eof(); d.Next()) deja << d.FieldByName(QStringLiteral("ELEVE")).AsString();
    return deja;
}

// Builds the refusal from the grid's own rows, so the exception carries the matricules as the grid
// spells them. Letter case is ignored because the table may spell them otherwise.
[[noreturn]] void ConflitInsertion(const TSaisieNotesDevoir& S, const QStringList& deja)
{
    QStringList lignes, matricules;
    for (const TNoteGrille& n : S.Notes)
        if (deja.contains(n.Matricule, Qt::CaseInsensitive)) {
            lignes << LigneEleve(n);
            matricules << n.Matricule;
        }
    throw TConflitNotes(QStringLiteral("Des notes ont été enregistrées sur un autre poste, depuis l'ouverture de la grille, pour "
                                       "les élèves suivants :\r\n --> ") +
                            lignes.join(QStringLiteral("\r\n --> ")) +
                            QStringLiteral("\r\nAucune note n'a été enregistrée. La grille a été rechargée sans eux, vos autres "
                                           "saisies sont conservées : enregistrez à nouveau."),
                        matricules);
}

// Stores new marks in a single INSERT of several rows and returns their number. It first refuses
// if any student of the grid has received a mark in the meantime.
int Inserer(const TSaisieNotesDevoir& S)
{
    if (S.Notes.isEmpty()) return 0;
    if (const QStringList deja = DejaNotes(S); !deja.isEmpty()) ConflitInsertion(S, deja);
    QMap<QString, QVariant> p{{QStringLiteral("ID_PROPORTION"), S.IdDevoir}};
    QStringList tuples;
    for (int i = 0; i < S.Notes.size(); ++i) {
        const double v = S.Notes[i].Valeur;
        // Each %1 in the pattern is replaced by the same index: the third row gives "(:e2, :n2,
        // :ID_PROPORTION, :p2)". The assignment's parameter is shared by all rows.
        tuples << QStringLiteral("(:e%1, :n%1, :ID_PROPORTION, :p%1)").arg(i);
        p.insert(QStringLiteral("e%1").arg(i), S.Notes[i].Matricule);
        p.insert(QStringLiteral("n%1").arg(i), Normale(v));
        // A dispensed student is stored with the mark -1 and the weight 0. With a weight of 40, a
        // mark of 14 is stored with 40 and a mark of -1 with 0.
        p.insert(QStringLiteral("p%1").arg(i), v < 0 ? 0.0 : S.Poids);
    }
    try {
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO note (ELEVE, NOTE, ID_PROPORTION, PROPORTION) VALUES ") + tuples.join(QLatin1Char(',')),
                            p);
    } catch (const EDatabaseError& e) {
        // A mark inserted meanwhile by a save that did not wait for this one (the unique key of a
        // student's mark for an assignment): the same refusal as a mark found before the insert.
        if (e.Code != 1062) throw;
        // The students are read again to name those concerned. If none is found, the duplicate
        // does not come from this grid's marks and the original error goes on.
        const QStringList deja = DejaNotes(S);
        if (deja.isEmpty()) throw;
        ConflitInsertion(S, deja);
    }
    return int(S.Notes.size());
}

// Updates the changed marks, provided that each is still stored as it was when the grid loaded it.
// One conflict refuses the whole save, and nothing is updated.
int Modifier(const TSaisieNotesDevoir& S, TJournalModificationsNotes& Journal)
{
    // Points into S.Notes, which must stay unchanged while this list is used.
    QList<const TNoteGrille*> changes;
    for (const TNoteGrille& n : S.Notes)
        if (Changee(n)) changes << &n;
    if (changes.isEmpty()) return 0;

    // The marks as they are now, locked until the end of the save.
    QMap<QString, QVariant> p;
    QStringList ids;
    for (const TNoteGrille* n : changes) ids << QString::number(n->IdNote);
    const QString in = InListe(ids, p, QStringLiteral("id"));
    QMap<int, double> actuelles;
    {
        // The block ends the life of this query before the UPDATE below is sent.
        TEntityQuery q(QStringLiteral("ProviderDonneeSaisieNotesActuelles"), true);
        // A weight of 0 reads as -1 whatever the stored mark is, so a dispensed mark compares
        // equal to the normalised value held by the grid.
        TClientDataSet& d = q.Open({QStringLiteral("SELECT ID, IF(PROPORTION = 0.0, -1.0, NOTE) AS NOTE FROM note WHERE ID IN (") + in +
                                    QStringLiteral(") FOR UPDATE")},
                                   p);
        for (d.First(); !d.Eof(); d.Next())
            actuelles.insert(d.FieldByName(QStringLiteral("ID")).AsInteger(), d.FieldByName(QStringLiteral("NOTE")).AsFloat());
    }
    QStringList modifiees, supprimees, matricules;
    for (const TNoteGrille* n : changes) {
        // If the grid loaded 12 and the user typed 14, a stored 12 lets the change through, a
        // stored 13 is reported as modified elsewhere, and a missing row is reported as deleted.
        const auto it = actuelles.constFind(n->IdNote);
        if (it == actuelles.constEnd()) supprimees << LigneEleve(*n);
        else if (Centiemes(Normale(*it)) != Centiemes(Normale(n->Ancienne))) modifiees << LigneEleve(*n);
        else continue;
        matricules << n->Matricule;
    }
    if (!matricules.isEmpty()) {
        QStringList textes;
        if (!modifiees.isEmpty())
            textes << QStringLiteral("Les notes des élèves suivants ont été modifiées sur un autre poste depuis leur chargement dans la "
                                     "grille :\r\n --> ") +
                          modifiees.join(QStringLiteral("\r\n --> "));
        if (!supprimees.isEmpty())
            textes << QStringLiteral("Les notes des élèves suivants ont été supprimées sur un autre poste depuis leur chargement dans la "
                                     "grille (ils n'ont plus de note pour ce devoir) :\r\n --> ") +
                          supprimees.join(QStringLiteral("\r\n --> "));
        // The closing advice depends on the conflict: with deletions alone there is nothing to
        // check again, whereas a modified mark must be looked at before saving once more.
        textes << (modifiees.isEmpty()
                       ? QStringLiteral("Aucune note n'a été enregistrée. La grille a été rechargée sans eux, vos autres saisies sont "
                                        "conservées : enregistrez à nouveau.")
                       : QStringLiteral("Aucune note n'a été enregistrée. La grille a été rechargée : elle montre leurs notes actuelles, "
                                        "vos autres saisies sont conservées. Vérifiez puis enregistrez à nouveau."));
        // Thrown before the UPDATE and before anything is added to the journal. The text says that
        // the grid has been reloaded; doing so is up to the code that catches the exception, with
        // the matricules it carries.
        throw TConflitNotes(textes.join(QStringLiteral("\r\n")), matricules);
    }
    // Every changed mark in one statement, the rows bound as one value.
    TLignesJson lignes;
    for (const TNoteGrille* n : changes) {
        const double v = Normale(n->Valeur);
        lignes.Ligne();
        lignes.Entier(n->IdNote);
        lignes.Nombre(v);
        // The weight goes back to the assignment's own, even if the student had weights shared by
        // hand. A mark at 60 beside another at 40 falls to 30 if that is the assignment's weight,
        // for a total of 70, which is why the weight correction has to run after this.
        lignes.Nombre(v < 0 ? 0.0 : S.Poids);
        // Only rows flagged for it are journalled, with normalised values; they are kept in memory
        // until Ecrire.
        if (n->Journaliser) Journal.Ajouter(n->IdNote, Normale(n->Ancienne), v);
    }
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("UPDATE note N INNER JOIN JSON_TABLE(:lignes, '$[*]' COLUMNS (id INT PATH '$[0]', "
                                       "note DOUBLE PATH '$[1]', poids DOUBLE PATH '$[2]')) J ON J.id = N.ID "
                                       "SET N.NOTE = J.note, N.PROPORTION = J.poids"),
                        {{QStringLiteral("lignes"), lignes.Json()}});
    return int(changes.size());
}

// A mark the grids may store: -1 (or below 0) for a dispensed student, else 0 to 20.
void RefuserNotesHorsBornes(const TSaisieNotesDevoir& S)
{
    // Non-finite values are tested separately because every comparison with NaN is false and ">
    // 20" would let it pass. So 20.5 is refused, while -3 is accepted and later stored as -1. All
    // rows are tested, changed or not.
    QStringList lignes;
    for (const TNoteGrille& n : S.Notes)
        if (!std::isfinite(n.Valeur) || n.Valeur > 20.0) lignes << LigneEleve(n);
    if (!lignes.isEmpty())
        throw ERefus(QStringLiteral("Une note va de 0 à 20 (-1 pour un élève dispensé) ; celles des élèves suivants n'en sont pas :\r\n --> ") +
                     lignes.join(QStringLiteral("\r\n --> ")) + QStringLiteral("\r\nAucune note n'a été enregistrée."));
}

} // namespace

const QString SuiteElevesHorsClasse =
    QStringLiteral("Aucune note n'a été enregistrée. La grille a été rechargée sans eux, vos autres saisies sont conservées : "
                   "enregistrez à nouveau.");

// Makes sure that the students whose marks are written still exist and still belong to the class,
// and throws TElevesHorsClasse with their matricules otherwise. Those found in another class and
// those not found at all get separate messages. Suite is the closing sentence; SuiteSupprimes may
// replace it when deletions are the only trouble.
void VerifierElevesDeLaClasse(const QString& Classe, const QStringList& Matricules, const QString& Suite,
                              const QMap<QString, QString>& Noms, const QString& SuiteSupprimes)
{
    if (Matricules.isEmpty()) return;
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules, p, QStringLiteral("e"));
    // The students the server finds for them (its comparison holds equal what differs in letter
    // case, blanks at the end...), locked; a matricule names a student when it is his to the letter.
    QSet<QString> enregistres, presents;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeElevesDeLaClasse"), true);
        p.insert(QStringLiteral("classe"), Classe);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT mat, idclasse = :classe AS present FROM eleve WHERE mat IN (") + in +
                                    QStringLiteral(") LOCK IN SHARE MODE")},
                                   p);
        for (d.First(); !d.Eof(); d.Next()) {
            const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
            // Kept exactly as recorded, since the lookup below is case-sensitive. If the grid has
            // "a12" and the table "A12", the server finds the row, yet "a12" is treated as a
            // student who no longer exists.
            enregistres.insert(mat);
            if (d.FieldByName(QStringLiteral("present")).AsInteger() == 1) presents.insert(mat);
        }
    }
    QStringList partis, supprimes;
    for (const QString& m : Matricules) {
        // Skips students still present, and also any already listed, so a matricule passed twice
        // is reported once.
        if (presents.contains(m) || partis.contains(m) || supprimes.contains(m)) continue;
        (enregistres.contains(m) ? partis : supprimes) << m;
    }
    if (partis.isEmpty() && supprimes.isEmpty()) {
        // The shared lock above keeps a deletion of these students on this server waiting; on a node
        // of a cluster their guard rows make it collide with a deletion on another node, and with no
        // save of other rows (VerrouLignes.h).
        GarderParents(TParentGarde::Eleve, QStringList(presents.begin(), presents.end()));
        return;
    }
    QStringList textes;
    if (!partis.isEmpty())
        // Their names as recorded, as the grids show them.
        textes << QStringLiteral("Les élèves suivants ne sont plus dans la classe ") + Classe +
                      QStringLiteral(" : ils ont changé de classe sur un autre poste depuis l'ouverture de la grille.\r\n --> ") +
                      LignesEleves(partis).join(QStringLiteral("\r\n --> "));
    if (!supprimes.isEmpty()) {
        // Nothing is recorded of them any more: their names as the grid showed them.
        QStringList lignes;
        // Some grids' names already start with the matricule, in which case it is not put in front
        // a second time.
        for (const QString& m : supprimes) {
            const QString nom = Noms.value(m).trimmed();
            lignes << (nom.isEmpty() ? m : nom.startsWith(m) ? nom : m + QStringLiteral(" - ") + nom);
        }
        textes << QStringLiteral("Les élèves suivants ont été supprimés sur un autre poste depuis l'ouverture de la grille "
                                 "(aucun élève n'a plus leur matricule) :\r\n --> ") +
                      lignes.join(QStringLiteral("\r\n --> "));
    }
    // A mixture of moved and deleted students uses the general ending, as does a caller that gave
    // no special one.
    const QString suite = partis.isEmpty() && !SuiteSupprimes.isEmpty() ? SuiteSupprimes : Suite;
    throw TElevesHorsClasse(textes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + suite, partis + supprimes);
}

// Refuses a teacher who no longer has one of these subjects in the class. Users who are not
// teachers pass without a query. With Titulaire, being the class's main teacher is enough.
void RefuserMatieresNonConfiees(const QString& Classe, const QStringList& Matieres, const QString& Suite, bool Titulaire)
{
    const TLoginState& s = Session();
    if (!s.IsEnseignant || Matieres.isEmpty()) return;
    // The class's rows of those subjects as they are now (the set-ups locked, a change of their
    // teacher is committed or waits), compared as the pickers compare them.
    QMap<QString, QVariant> p{{QStringLiteral("classe"), Classe}, {QStringLiteral("enseignant"), s.Login}};
    const QString in = InListe(Matieres, p, QStringLiteral("m"));
    // MAX merges the rows of a subject into one answer: the subject is his as soon as one of its
    // rows names him.
    const QString sienne = Titulaire ? QStringLiteral("MAX(CM.enseignant = :enseignant OR C.prof_titulaire = :enseignant)")
                                     : QStringLiteral("MAX(CM.enseignant = :enseignant)");
    TEntityQuery q(QStringLiteral("ProviderDonneeMatieresConfiees"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT CM.matiere, ") + sienne +
                                QStringLiteral(" AS sienne FROM classe_matiere CM LEFT JOIN classe C ON C.code = CM.classe "
                                               "WHERE CM.classe = :classe AND CM.matiere IN (") +
                                in + QStringLiteral(") GROUP BY CM.matiere")},
                               p);
    QMap<QString, bool> siennes;  // by upper-case code: the class has the subject, his or not
    for (d.First(); !d.Eof(); d.Next())
        siennes.insert(d.FieldByName(QStringLiteral("matiere")).AsString().toUpper(), d.FieldByName(QStringLiteral("sienne")).AsInteger() == 1);
    QStringList lignes, vues;
    // Subjects are compared in upper case and reported once, so "MATH" and "math" give a single
    // line. A subject missing from the result has left the class, while one present with false
    // belongs to somebody else; the message says which.
    for (const QString& m : Matieres) {
        const QString cle = m.toUpper();
        if (vues.contains(cle)) continue;
        vues << cle;
        const auto it = siennes.constFind(cle);
        if (it != siennes.constEnd() && *it) continue;
        const QString pourquoi = it == siennes.constEnd() ? QStringLiteral("elle a été retirée de la classe")
                                 : Titulaire ? QStringLiteral("elle a été confiée à un autre enseignant, ou la classe à un autre "
                                                              "professeur titulaire")
                                             : QStringLiteral("elle a été confiée à un autre enseignant");
        // The values are passed in one call to arg, so a "%1" that happened to be in a subject's
        // name would not be replaced in its turn.
        lignes << QStringLiteral("La matière « %1 » de la classe « %2 » ne vous est plus confiée : %3, sur ce poste ou sur un autre.")
                      .arg(NomMatiere(m), Classe, pourquoi);
    }
    if (!lignes.isEmpty()) throw ERefus(lignes.join(QStringLiteral("\r\n")) + QLatin1Char(' ') + Suite);
}

// Falls back to a general wording when the title is blank, rather than showing empty quotation
// marks.
QString MessageDevoirRetire(const QString& Intitule, const QString& Suite)
{
    const QString nom = Intitule.trimmed();
    return (nom.isEmpty() ? QStringLiteral("Cette évaluation n'existe plus")
                          : QStringLiteral("L'évaluation « %1 » n'existe plus").arg(nom)) +
           QStringLiteral(" : elle a été retirée, sur ce poste ou sur un autre. ") + Suite;
}

// Copies the assignments on display into plain values that can be compared later with the stored
// ones. Null entries are dropped.
QList<TDevoirConfigure> DevoirsAffiches(const QList<const TCDevoir*>& Devoirs)
{
    QList<TDevoirConfigure> l;
    for (const TCDevoir* d : Devoirs)
        if (d) l.append({d->GetId(), d->GetIntitule(), d->GetProportion()});
    return l;
}

// Reads the set-up once, without a lock, and builds one TCDevoir per assignment in the same order.
// The objects are held by shared pointers.
TDevoirsLus::TDevoirsLus(const QString& Classe, const QString& Matiere, const QString& Sequence)
    : lus_(DevoirsConfiguration(Classe, Matiere, Sequence, false))
{
    for (const TDevoirConfigure& d : lus_) objets_ << std::make_shared<const TCDevoir>(d.Id, d.Intitule, d.Proportion);
}

// The pointers are not owned by the caller: they are valid as long as the objects held in objets_.
QList<const TCDevoir*> TDevoirsLus::Liste() const
{
    QList<const TCDevoir*> l;
    for (const auto& d : objets_) l << d.get();
    return l;
}

// Returns null for an id that is not among the assignments read, so the result has to be tested.
const TCDevoir* TDevoirsLus::Devoir(int Id) const
{
    for (const auto& d : objets_)
        if (d->GetId() == Id) return d.get();
    return nullptr;
}

namespace {

// The result points into the list given, which must outlive it, or is null when the id is absent.
const TDevoirConfigure* DevoirDeId(const QList<TDevoirConfigure>& l, int Id)
{
    const auto x = std::find_if(l.cbegin(), l.cend(), [Id](const TDevoirConfigure& d) { return d.Id == Id; });
    return x == l.cend() ? nullptr : &*x;
}

// Under the set-up's lock: the subject's assignments now (one statement), the one written among them.
QList<TDevoirConfigure> DevoirsPresents(const QString& Classe, const QString& Matiere, const QString& Sequence, int IdDevoir,
                                        const QString& Intitule, const QString& Suite)
{
    // No lock is requested here because the caller already holds the one on the set-up. The list
    // returned is kept by the save functions for their comparison after the writes.
    QList<TDevoirConfigure> actuels = DevoirsConfiguration(Classe, Matiere, Sequence, false);
    if (!DevoirDeId(actuels, IdDevoir)) throw ERefus(MessageDevoirRetire(Intitule, Suite));
    return actuels;
}

// The assignments read under the set-up's lock (Actuels) against those the save read (Affiches:
// every assignment of the subject when Tous, else only those it writes with).
void RefuserDevoirsDifferents(const QString& Classe, const QString& Matiere, const QString& Sequence,
                              const QList<TDevoirConfigure>& Actuels, const QList<TDevoirConfigure>& Affiches, bool Tous,
                              const QString& Suite)
{
    // Assignments are matched by id rather than by position, so each difference can be named: one
    // shown at 30 and now at 40 gives "compte désormais pour 40 % (et non 30 %)". Differences are
    // gathered first and reported in one refusal.
    const QLocale l;
    const auto pourcent = [&l](double p) { return l.toString(p, 'g', 15) + QStringLiteral(" %"); };
    QStringList changes;
    for (const TDevoirConfigure& a : Affiches) {
        const TDevoirConfigure* x = DevoirDeId(Actuels, a.Id);
        if (!x)
            changes << QStringLiteral("« %1 » a été retirée").arg(a.Intitule);
        else if (Centiemes(x->Proportion) != Centiemes(a.Proportion))
            changes << QStringLiteral("« %1 » compte désormais pour %2 (et non %3)").arg(x->Intitule, pourcent(x->Proportion), pourcent(a.Proportion));
    }
    // Additions are looked for only when Affiches holds all the assignments of the subject; with a
    // partial list the others would wrongly appear as new.
    if (Tous)
        for (const TDevoirConfigure& x : Actuels)
            if (!DevoirDeId(Affiches, x.Id)) changes << QStringLiteral("« %1 » a été ajoutée").arg(x.Intitule);
    if (!changes.isEmpty())
        throw ERefus(QStringLiteral("Les évaluations de la matière %1 (classe %2, séquence %3) ont changé, sur ce poste ou sur un autre, "
                                    "pendant l'opération : ")
                         .arg(NomMatiere(Matiere), Classe, Sequence) +
                     changes.join(QStringLiteral(" ; ")) + QStringLiteral(". ") + Suite);
}

} // namespace

// First requires that IdDevoir still exists, then compares it with what was shown. With an empty
// Affiches only that first check has any effect.
void RefuserDevoirsChanges(const QString& Classe, const QString& Matiere, const QString& Sequence, int IdDevoir,
                           const QString& Intitule, const QList<TDevoirConfigure>& Affiches, const QString& Suite)
{
    RefuserDevoirsDifferents(Classe, Matiere, Sequence, DevoirsPresents(Classe, Matiere, Sequence, IdDevoir, Intitule, Suite), Affiches,
                             !Affiches.isEmpty(), Suite);
}

namespace {
const QString SuiteNotes = QStringLiteral("Aucune note n'a été enregistrée.");

// Under the set-up's lock, after the writes and the weights repair: the assignments the save read
// (S.Devoirs), or the one it writes with its weight, as they are now (Actuels).
void RefuserDevoirsDifferents(const TSaisieNotesDevoir& S, const QList<TDevoirConfigure>& Actuels)
{
    // When the save carries no list of assignments, a list of one is made from the assignment
    // written and its weight, and additions are not looked for. A save made with 40 is then
    // refused if the assignment now weighs 50.
    if (S.Devoirs.isEmpty())
        RefuserDevoirsDifferents(S.Classe, S.Matiere, S.Sequence, Actuels, {{S.IdDevoir, S.Intitule, S.Poids}}, false, SuiteNotes);
    else
        RefuserDevoirsDifferents(S.Classe, S.Matiere, S.Sequence, Actuels, S.Devoirs, true, SuiteNotes);
}

// The names of the grid's students, by matricule.
QMap<QString, QString> NomsGrille(const TSaisieNotesDevoir& S)
{
    QMap<QString, QString> noms;
    for (const TNoteGrille& n : S.Notes) noms.insert(n.Matricule, n.Nom);
    return noms;
}
} // namespace

// Returns the number of marks written: all of them for an insertion, the changed ones otherwise.
// When Journal is given, the changes are added to it and the caller has to write it; otherwise
// they are written here. Correction, if set, repairs the weights and may throw to refuse the save.
int EnregistrerNotesDevoir(const TSaisieNotesDevoir& S, const std::function<void()>& Correction, TJournalModificationsNotes* Journal)
{
    RefuserNotesHorsBornes(S);
    // Taken before any check that reads the database, so that what the checks find still holds
    // when the marks are written.
    VerrouillerMatiereSequence(S.Sequence, S.Classe, S.Matiere);
    RefuserMatieresNonConfiees(S.Classe, {S.Matiere}, SuiteNotes);
    // An assignment removed meanwhile takes no mark.
    const QList<TDevoirConfigure> devoirs =
        S.Notes.isEmpty() ? QList<TDevoirConfigure>() : DevoirsPresents(S.Classe, S.Matiere, S.Sequence, S.IdDevoir, S.Intitule, SuiteNotes);
    VerifierElevesDeLaClasse(S.Classe, Ecrits(S), SuiteElevesHorsClasse, NomsGrille(S));
    TJournalModificationsNotes journal;
    const int ecrites = S.Insertion ? Inserer(S) : Modifier(S, Journal ? *Journal : journal);
    // Writes nothing when the caller gave its own journal, since the local one has stayed empty.
    journal.Ecrire(Session().Login);
    // Has to follow the writes, because it decides from the stored weights, which the save has
    // just set to the assignment's.
    if (Correction) Correction();
    // The weights written and repaired are those of the assignments as they still are (compared
    // after the repair, whose check of the assignments a weights question showed names the change
    // in its own words; everything is rolled back either way).
    if (!S.Notes.isEmpty()) RefuserDevoirsDifferents(S, devoirs);
    // Comes last, once the marks and the weights have their final values and all the checks have
    // passed.
    CalculNotesSequentiellesMatiere(S.Sequence, S.Classe, S.Matiere);
    return ecrites;
}

// Saves in one go the new marks and the changed ones of the same assignment. The lock, the rights
// check and the final computation use the class, subject and sequence of Nouvelles, which must be
// filled in even when it has no marks, and must match those of Modifiees.
void EnregistrerNotesDevoir(const TSaisieNotesDevoir& Nouvelles, const TSaisieNotesDevoir& Modifiees,
                            const std::function<void()>& Correction)
{
    RefuserNotesHorsBornes(Nouvelles);
    RefuserNotesHorsBornes(Modifiees);
    VerrouillerMatiereSequence(Nouvelles.Sequence, Nouvelles.Classe, Nouvelles.Matiere);
    RefuserMatieresNonConfiees(Nouvelles.Classe, {Nouvelles.Matiere}, SuiteNotes);
    // The assignment's details come from whichever set has marks. If both are empty, S has no
    // notes and the assignment checks are skipped.
    const TSaisieNotesDevoir& S = Nouvelles.Notes.isEmpty() ? Modifiees : Nouvelles;
    const QList<TDevoirConfigure> devoirs =
        S.Notes.isEmpty() ? QList<TDevoirConfigure>() : DevoirsPresents(S.Classe, S.Matiere, S.Sequence, S.IdDevoir, S.Intitule, SuiteNotes);
    QMap<QString, QString> noms = NomsGrille(Nouvelles);
    noms.insert(NomsGrille(Modifiees));
    // One call covers both sets, so a single message names all the students who have left.
    VerifierElevesDeLaClasse(Nouvelles.Classe, Ecrits(Nouvelles) + Ecrits(Modifiees), SuiteElevesHorsClasse, noms);
    // Returns at once for an empty set. A conflict in either this call or Modifier abandons both
    // sets.
    Inserer(Nouvelles);
    TJournalModificationsNotes journal;
    Modifier(Modifiees, journal);
    journal.Ecrire(Session().Login);
    if (Correction) Correction();
    if (!S.Notes.isEmpty()) RefuserDevoirsDifferents(S, devoirs);
    CalculNotesSequentiellesMatiere(Nouvelles.Sequence, Nouvelles.Classe, Nouvelles.Matiere);
}

// Finds out before the save which students will need weights chosen by hand. The result always
// identifies the class, subject and sequence, even when nobody is listed.
TPartageProportions PrevoirPartageSaisie(const TSaisieNotesDevoir& S, int NombreDeDevoirs)
{
    TPartageProportions vide;
    vide.Classe = S.Classe;
    vide.Matiere = S.Matiere;
    vide.Sequence = S.Sequence;
    // With two assignments DecisionProportions never gives Manuelle, so there is no question to
    // prepare.
    if (S.Notes.isEmpty() || NombreDeDevoirs != 3) return vide;
    QStringList matricules;
    QList<QPair<QString, QString>> eleves;
    QList<TChangementNote> changements;
    for (const TNoteGrille& n : S.Notes) {
        matricules << n.Matricule;
        eleves.append({n.Matricule, n.Nom});
        // Uses the same choice of rows and the same weights as Inserer and Modifier. If the two
        // differed, the marks shown in the question would not match the stored ones and
        // AppliquerPartageLus would refuse the answer.
        if (S.Insertion || Changee(n)) changements.append({n.Matricule, S.IdDevoir, n.Valeur < 0 ? 0.0 : S.Poids});
    }
    const QMap<QString, QVector<TElement>> notes = NotesApres(matricules, S.Matiere, S.Sequence, changements);
    // Each student who will hold a mark for every assignment, whoever comes first in the grid.
    QList<QPair<QString, QString>> complets;
    // A student with two stored marks who receives his third here is complete and kept; one who
    // reaches only two is left out, because his weights are not corrected yet.
    for (const auto& e : eleves)
        if (NombreNotes(notes.value(e.first.toUpper())) >= NombreDeDevoirs) complets.append(e);
    if (complets.isEmpty()) return vide;
    return PrevoirPartage(S.Classe, S.Matiere, S.Sequence, complets, notes);
}

// The repair to run as the Correction step of a save, with the answer to the question prepared by
// PrevoirPartageSaisie. With a single assignment it does nothing.
void CorrigerProportionsSaisie(const TSaisieNotesDevoir& S, int NombreDeDevoirs, const QList<const TCDevoir*>& Devoirs,
                               const TPartageProportions& Partage)
{
    // The marks of the grid's students, read once, under the save's locks and after its writes;
    // the correction works on those of the students who hold a mark for every assignment now: a
    // student still missing one keeps his weights until his last mark is stored.
    TNotesEleves complets;
    if (!S.Notes.isEmpty() && NombreDeDevoirs > 1) {
        QStringList grille;
        for (const TNoteGrille& n : S.Notes) grille << n.Matricule;
        const TNotesEleves lus = LireNotesEleves(grille, S.Matiere, S.Sequence);
        QMap<QString, int> nombres;
        // The counts are added up by upper-case matricule, so marks stored under different
        // spellings are counted for the same student.
        for (auto it = lus.constBegin(); it != lus.constEnd(); ++it) nombres[it.key().toUpper()] += NombreNotes(it.value());
        QSet<QString> grilleComplete;
        for (const QString& m : grille)
            if (nombres.value(m.toUpper()) >= NombreDeDevoirs) grilleComplete.insert(m.toUpper());
        for (auto it = lus.constBegin(); it != lus.constEnd(); ++it)
            if (grilleComplete.contains(it.key().toUpper())) complets.insert(it.key(), it.value());
    }
    if (NombreDeDevoirs == 2) {
        // The returned map can be ignored, as two assignments never leave a student to be settled
        // by hand.
        CorrigeProportionsClasse(complets, 2, Devoirs);
    } else if (NombreDeDevoirs == 3) {
        // Partage is passed even when it lists nobody. A student who has come to need a share
        // since the question was prepared is then detected and refused with TPartagePerime,
        // instead of being left with weights that do not total 100.
        AppliquerPartage(S.Classe, S.Matiere, S.Sequence, complets, Devoirs, &Partage);
    }
}
