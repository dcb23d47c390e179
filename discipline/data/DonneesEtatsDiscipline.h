#pragma once
// What the printed lists of discipline read: the disciplinary summary of the classes, the conduct
// record of a class, the list of the students for the discipline council and the lists of the
// temporary and definitive exclusions. Each reading runs one statement into the data module's
// first read chain and returns its rows; nothing here writes.

#include <QString>
#include <QStringList>

class TDataSet;

// The period of a printout: a sequence, a term (its two sequences) or the whole year.
enum class TTypePeriode { Sequence, Trimestre, Annee };
struct TPeriodeDiscipline {
    TTypePeriode Type = TTypePeriode::Sequence;
    int Numero = 1;  // the sequence (1 to 6) or the term (1 to 3); not read for the year

    // The sequences it covers, "1" to "6"; empty for the year, which takes every row.
    QStringList Sequences() const;
};

// One row per class of a level (every class, whether or not its students have absences or
// sanctions), in the order of the levels, then their names and the class codes: ordre, niveau,
// classe, effectif (its students, excluded ones included), injustifie and justifie (absence hours
// of the period), consigne and retard (hours), exclusion_temporaire (council referrals with at
// least one day of exclusion) and exclusion_definitive. With EnRegleSeulement, every figure counts
// only the students whose fees are settled.
TDataSet* OuvrirBilanDisciplinaire(const TPeriodeDiscipline& Periode, bool EnRegleSeulement);

// One row per student of the class (excluded and insolvent ones included), by name and matricule:
// mat, nom (name and first name), then the number of his sanction rows of the sequence of each
// kind: csg (detentions), rtr (late arrivals), ret ("Retenue"), avt ("Avertissement"), blc ("Blâme
// conduite"), cd (council referrals), exc ("Exclusion temporaire").
TDataSet* OuvrirReleveConduite(const QString& CodeClasse, const QString& Sequence);

// The lines of the council and temporary-exclusion lists: ordre and code of the level, idClasse,
// nom, mat, motif, heure, decision. A council referral of the period gives a line of its reason
// with heure 0 and decision its days; a student's detention hours, and his unjustified absence
// hours, summed over the period, give a line "Consigne" or "Absentéisme" with those hours and
// decision "N" when they reach the thresholds of the list. Identical lines appear once.
// The council list: hours of 30 and more, by class and name.
TDataSet* OuvrirListeConseil(const TPeriodeDiscipline& Periode);
// The temporary exclusions: hours from 15 to 29, by level, class and name.
TDataSet* OuvrirExclusionsTemporaires(const TPeriodeDiscipline& Periode);

// The definitive exclusions of a sequence or a term, by class and name: idclasse, nom, mat, motif.
TDataSet* OuvrirExclusionsDefinitives(const TPeriodeDiscipline& Periode);

// The hours from which a student goes before the council, and from which he is excluded for a
// few days.
constexpr int HeuresConseil = 30;
constexpr int HeuresExclusionTemporaire = 15;

// The decision a council-list line prints: its hours + " H" for a line of hours (decision "N"),
// else the days decided + " J".
QString TexteDecisionConseil(const QString& Decision, int Heures);
// The days a temporary-exclusion line prints: a council decision's days + " J"; for hours, the days
// they call for (8 from 26 hours, 5 from 19, 3 from 15) followed by the hours, as "5 J (20 H)".
QString TexteJoursExclusion(const QString& Decision, int Heures);
