#pragma once
// The rule that keeps the bands of one language's grading scale (tables appreciations and cotes,
// see TCBandeNote) contiguous from 0 to 20, so that every mark falls in exactly one band:
//  - the first band starts at 0, every later one at the highest upper bound of the language;
//  - a band's lower bound is below its upper bound, except the single band [20, 20];
//  - only a band ending at 20 may include its upper bound ([20, 20] always does);
//  - once the top band includes 20 the scale is complete: no band may follow;
//  - bands are removed from the top only (the band with the highest lower bound).
// Bounds are compared to the hundredth, as they are typed and shown.

#include <QString>

namespace RegleBandes {

// What the editor offers for "include the upper bound" of a band [Inf, Sup].
enum class TInclusion { Forcee, AuChoix, Exclue };
TInclusion Inclusion(double Inf, double Sup);
// The inclusion stored for the band: forced or excluded by the bounds, else the user's choice.
bool IncSupEffectif(double Inf, double Sup, bool Choix);

// The band as the box after a save names it: "de 10,00 à 12,00 (12,00 exclu)", the bounds as the
// editors show them.
QString TexteBande(double Inf, double Sup, bool IncSup);

// The refusal of the bounds alone (empty when both lie within 0..20 and are well ordered).
QString RefusBornes(double Inf, double Sup);

// The reads below run on the school-year connection; Table is "appreciations" or "cotes".
// The lower bound of the next band of the language: its highest upper bound, 0 without a band.
double BorneInferieure(const QString& Table, int IdLangue);
// The refusal of a new band [Inf, Sup] of the language (empty when it may be added): the bounds,
// a scale already complete, a lower bound that no longer follows the top band.
QString RefusNouvelleBande(const QString& Table, int IdLangue, double Inf, double Sup);
// The refusal of the deletion of band Id (empty when it is the top band of its language or no
// longer exists).
QString RefusSuppression(const QString& Table, int Id);

// The writes of a scale (a band added, its text changed, the top band deleted) run inside the
// caller's transaction, in this order: the scale's guard, then their checks on what it then holds.
//
// The guard row of the language's scale (VerrouLignes.h), which every write of that scale takes
// first: two writes of one scale follow each other (on one server the later waits for the
// earlier's end; on two nodes of a cluster the one that commits last runs again), and the later
// checks the rules on what the earlier left.
void GarderBareme(const QString& Table, int IdLangue);
// For a write of band Id: the guard of its scale; false when the band no longer exists.
bool GarderBande(const QString& Table, int Id);
// Under the scale's guard, for the write of a new band: the refusal of RefusNouvelleBande followed
// by what the scale now ends with (its top band, or no band at all), which another workstation
// may have changed since the dialog read it; empty when the band may be added.
QString RefusNouvelleBandeGardee(const QString& Table, int IdLangue, double Inf, double Sup);
// Under the scale's guard, for the deletion of band Id: the refusal naming the band above it,
// empty when none is.
QString RefusSuppressionGardee(const QString& Table, int Id);

} // namespace RegleBandes
