#pragma once
// What the marks-entry status reads, computed as the view statistiques_saisie_notes computes it but
// by statements that count only the chosen classes: for one class and sequence, each assignment of
// each subject with where its marks stand (detailed status); for a whole section and sequence,
// each class with the number of its assignments not yet complete (summary). No widget here.

#include "Database.h"

#include <QString>

#include <memory>

struct TParamsEtatSaisie {
    bool Resume = false;  // the summary of the section
    int IdSection = 0;
    QString CodeNiveau, CodeClasse;  // detailed status
    int Sequence = 1;
    bool EnRegle = false;  // count only the students whose fees are settled
};

// Detailed status: code_matiere, nom_matiere, intitule_devoir, observation, by subject name.
// Summary: code_niveau, code_classe, observation (assignments not complete: those the detailed
// status does not print "RAS"), by level order. One statement.
std::unique_ptr<TClientDataSet> LireEtatSaisie(const TParamsEtatSaisie& P);

// The observation as printed: -1 "Aucune note saisie", -2 and 0 "RAS", N "N note(s) à saisir".
QString TexteObservation(int Observation);
