#pragma once
// The figures a report card, the class-council minutes, the honour roll and the end-of-year
// decision ask about one student or one class: the discipline record of a sequence, a term or the
// year with the warnings, blames, exclusion days and council referrals that the absence and
// detention hours call for; a student's average, ranked flag and rank for a period or an
// evaluation; the class average and the class statistics of a period. Only reads.
//
// Ranks are never stored: the rank of a student is 1 + the number of students of his current class
// with a higher average for the same period; averages closer than EcartExAequo (MoyenneImprimee.h)
// are equal and share a rank. A threshold is judged on the average as it prints.

#include <QMap>
#include <QString>
#include <QStringList>

// The discipline record of a period. Retards and Retenues are filled for the year only.
struct TDiscipline {
    int AbsencesNonJustifiees = 0;
    int AbsencesJustifiees = 0;
    int Consignes = 0;
    int JoursExclusion = 0;
    int Avertissements = 0;
    int Blames = 0;
    int ConseilsDiscipline = 0;
    int Retards = 0;
    int Retenues = 0;
};

// The scale of one sequence, A unjustified absence hours and C detention hours; a council sanction
// recorded for the sequence (ConseilEnregistre, with its days) is counted first, and the top rung
// then adds no second referral. Exactly one rung applies, from the top.
void AppliquerEchelleDiscipline(int A, int C, bool ConseilEnregistre, int JoursConseil, TDiscipline& d);

// True when no student of the class who is not excluded has an average of at least 0 for the
// session code ("S1".."S7", "T1".."T3", "AN").
bool MoyennesNonCalculees(const QString& CodeClasse, const QString& Session);

TDiscipline GetDisciplineSequence(const QString& Matricule, const QString& Sequence);
// While an instance lives on a thread, the discipline records of the students named are read for
// their whole class at the first need (two statements) and GetDisciplineSequence,
// GetDisciplineTrimestre and GetDisciplineAnnuelle of that thread answer from them (a batch of
// report cards asks for every card). Other students are read as always. Instances do not nest.
class TDisciplineClasseMemorisee {
public:
    TDisciplineClasseMemorisee(const QString& CodeClasse, const QStringList& Matricules);
    ~TDisciplineClasseMemorisee();
    TDisciplineClasseMemorisee(const TDisciplineClasseMemorisee&) = delete;
    TDisciplineClasseMemorisee& operator=(const TDisciplineClasseMemorisee&) = delete;
};
TDiscipline GetDisciplineTrimestre(const QString& Matricule, const QString& Sequence1, const QString& Sequence2);
// Sequences 1 to 6 enter the scale; the make-up sequence 7 enters only the totals.
TDiscipline GetDisciplineAnnuelle(const QString& Matricule);
// The year records of every student of a class at once (matricule -> record), for the routines
// that go over a whole class.
QMap<QString, TDiscipline> GetDisciplineAnnuelleClasse(const QString& CodeClasse);
// The records of every student of a class for the sequences given (one sequence, or the two of a
// term) at once, as GetDisciplineSequence and GetDisciplineTrimestre give them one by one.
QMap<QString, TDiscipline> GetDisciplinePeriodeClasse(const QString& CodeClasse, const QStringList& Sequences);

struct TMoyenneRang {
    double Moyenne = -1;
    bool Classee = false;
    int Rang = 0;
    int NbExAequo = 0;  // students of the class with the same average, the student included
};

// TypeSession 0 sequence, 1 term, 2 year; Periode the sequence or term number (any for the year).
// A missing average shows "Les moyennes dans la classe ... ne sont pas calculées pour la session
// ..." and raises.
TMoyenneRang GetMoyenneRang(const QString& Annee, int TypeSession, int Periode, const QString& Matricule,
                            const QString& CodeClasse);
// The same, Moyenne -1 when the student is not ranked.
TMoyenneRang GetMoyenneRangClassee(const QString& Annee, int TypeSession, int Periode, const QString& Matricule,
                                   const QString& CodeClasse);
TMoyenneRang GetMoyenneRangByEvaluation(const QString& Annee, const QString& Evaluation, const QString& Sequence,
                                        const QString& Matricule, const QString& CodeClasse);
// The mean of the averages of at least 0 of the class (excluded students included), -1 when the
// class has no average for the period.
double GetMoyenneDeLaClasse(const QString& Annee, const QString& CodeClasse, int TypeSession, int Periode);

struct TStatSession {
    double Min = -1, Max = -1, EcartType = -1, MoyenneClasse = -1;
    int NbMoyennesSup10 = -1;
    int Effectif = 0;
};
// Head count of the averages of at least 0, how many are at least 10, lowest, highest, class
// average and population standard deviation; every figure -1 (head count 0) when the class has no
// average for the period.
TStatSession GetStatSession(const QString& Annee, const QString& CodeClasse, int TypeSession, int Periode);
