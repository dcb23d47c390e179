// Recomputation of one student's sequence or annual average after a ranking derogation was
// granted. Both only update an existing row and run in the caller's transaction.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "LoginState.h"

using MarksSql::Exec;

// Each function reads one student's rows, works out an average in memory and writes it back with a
// flag saying whether the student is ranked. An average of -1 stands for unranked. The annual
// function reads the averages and flags that the sequence function writes, so when both are needed
// the sequence one has to run first.
void RecalculMoyenneSequentielleDerogation(const QString& Sequence, const QString& CodeClasse, const QString& Matricule)
{
    // The class's minimum coefficient (empty: 0), compared as a real like the class computation.
    const double minCoef = MinCoefficientClasse(CodeClasse);

    TEntityQuery q(QStringLiteral("providerdonneeRecalculMoyenneSequentielleDerogation"), true);
    TClientDataSet& d = q.Open({QStringLiteral("select  note, coefficient, dispense, valide"),
                                QStringLiteral("from Notes_Sequentielles N, Classe_Matiere C where N.matiere = C.matiere"),
                                QStringLiteral("and C.classe = :classe"), QStringLiteral("and N.eleve = :eleve"),
                                QStringLiteral("and N.`sequence` = :sequence")},
                               {{QStringLiteral("classe"), CodeClasse},
                                {QStringLiteral("eleve"), Matricule},
                                {QStringLiteral("sequence"), Sequence}});
    double sumCoef = 0, sumPoints = 0, sumDispensed = 0;
    for (d.First(); !d.Eof(); d.Next()) {
        // A row not marked valid counts neither in the average nor in the dispensed total.
        if (d.FieldByName(QStringLiteral("valide")).AsString() != QLatin1String("1")) continue;
        const double coefficient = d.FieldByName(QStringLiteral("coefficient")).AsFloat();
        // A dispensed coefficient stays out of the divisor, so it does not pull the average down;
        // it only counts towards the threshold below.
        if (d.FieldByName(QStringLiteral("dispense")).AsString() == QLatin1String("1")) {
            sumDispensed += coefficient;
        } else {
            sumCoef += coefficient;
            sumPoints += d.FieldByName(QStringLiteral("note")).AsFloat() * coefficient;
        }
    }
    // Marks 12 (coefficient 3) and 8 (coefficient 1) give 44 / 4 = 11.
    double moyenne = sumCoef > 0 ? sumPoints / sumCoef : 0;
    // A minimum of 0 turns this rule off. With a minimum of 6, dispensed coefficients 4 + 2
    // already reach it and unrank the student, unless a derogation exists for this sequence.
    if (minCoef > 0 && sumDispensed >= minCoef && !BeneficieDerogation(Matricule, DEROGATION_CLASSEMENT_SEQUENTIEL, Sequence))
        moyenne = -1;
    Exec(QStringLiteral("UPDATE MOYENNE_SEQ SET moyenne = :moyenne, classe = :classe WHERE eleve = :eleve AND `sequence` = :sequence"),
         {{QStringLiteral("moyenne"), moyenne},
          {QStringLiteral("classe"), MarksSql::Flag(moyenne >= 0)},
          {QStringLiteral("eleve"), Matricule},
          {QStringLiteral("sequence"), Sequence}});
}

void RecalculMoyenneAnnuelleDerogation(const QString& Matricule)
{
    // The minimum the class computation reads, under its rule (a value it refuses stops the write).
    const int minSeq = NbMinSessions(Session().Annee);

    TEntityQuery q(QStringLiteral("providerdonneeRecalculMoyenneAnnuelleDerogation2"), true);
    // Only ranked sequences enter the two sums, which keeps the -1 of unranked ones out of the
    // total. Without GROUP BY the query returns one row even when the student has none.
    TClientDataSet& d = q.Open({QStringLiteral("select sum(if(classe='1',1,0)) as NBClasse, sum(if(classe='1',moyenne,0)) as total_moy"),
                                QStringLiteral("from Moyenne_Seq M"), QStringLiteral("where M.eleve = :eleve")},
                               {{QStringLiteral("eleve"), Matricule}});
    d.First();
    const int nbClasse = d.FieldByName(QStringLiteral("NBClasse")).AsInteger();
    const double total = d.FieldByName(QStringLiteral("total_moy")).AsFloat();
    double moyenne = -1;
    // With a minimum of 4, three ranked sequences totalling 33 give -1, or 11 under a derogation.
    // The inner test avoids dividing by zero when a derogation covers a student with no ranked
    // sequence, who then gets 0 and counts as ranked.
    if (nbClasse >= minSeq || BeneficieDerogation(Matricule, DEROGATION_CLASSEMENT_ANNUEL, QStringLiteral("7")))
        moyenne = nbClasse > 0 ? total / nbClasse : 0;
    Exec(QStringLiteral("UPDATE MOYENNE_AN SET moyenne = :moyenne, classe = :classe WHERE eleve = :eleve"),
         {{QStringLiteral("moyenne"), moyenne}, {QStringLiteral("classe"), MarksSql::Flag(moyenne >= 0)}, {QStringLiteral("eleve"), Matricule}});
}
