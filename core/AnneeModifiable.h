#pragma once
// Whether the school year of the login may be written. A past year may be written only by a user
// holding "Modifier les Archives" (CanEditArchive, set at login): ExecuterEnTransaction refuses
// every other write before it starts, and the forms disable their write buttons.

#include <QString>

class QLabel;
class QWidget;

// The refusal of a write in the school year of the login ("" when the year may be written).
QString RefusAnneeNonModifiable();

// The label of a form that writes the year, named LabelAnneeNonModifiable: hidden, it shows the
// refusal (word-wrapped) once SignalerAnneeNonModifiable finds one.
QLabel* CreerLabelAnneeNonModifiable(QWidget* parent);
// Shows the refusal of a write in the year of the login in the label, or hides the label when the
// year may be written; returns the refusal.
QString SignalerAnneeNonModifiable(QLabel* label);

// Lets, for its lifetime, the writes that any login may make whatever the year go through
// ExecuterEnTransaction: a user's password, the temporary work tables of a printout (they leave
// nothing in the year's data).
class TEcritureHorsAnneeModifiable {
public:
    TEcritureHorsAnneeModifiable();
    ~TEcritureHorsAnneeModifiable();
    TEcritureHorsAnneeModifiable(const TEcritureHorsAnneeModifiable&) = delete;
    TEcritureHorsAnneeModifiable& operator=(const TEcritureHorsAnneeModifiable&) = delete;
};

namespace MenuOuverture {
// An action of the Notes forms a teacher opens whatever his rights (entry, import, carrying over,
// cancelling an entry, computations, competences, grade bands): enabled when the year may be
// written and the user is a teacher or holds the code (any user when no code is given).
bool ActionEnseignantPermise(const QString& code = QString());
} // namespace MenuOuverture
