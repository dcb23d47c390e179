#pragma once
// What the scholarship proposals and the list of the school's best students read. Each reader has
// the marks computation build its work table (temporary, private to this connection), reads it
// into a dataset of its own and drops it before returning, also when the reading fails: nothing
// is left on the server. No widget here: the dialogs and report forms call these.

#include "Database.h"

#include <QString>

#include <memory>

// The proposals by general average: every ranked, attending student whose annual average reaches
// the minimum and whose decision does not exclude him. Fields mat, noms (surname, a blank, first
// name), moyenne, classe, sexe, dnais, lnais, niveau (level name), code_niveau, ordre (level
// order), id (section id), section (its label) and groupe (section id and level code: one level
// of one section, never two levels of two sections that share an order); ordered by section,
// level order, level code, average from the best, then name.
std::unique_ptr<TClientDataSet> LireBoursiersMoyenneGenerale(double MoyenneMin);

// The Nombre best annual marks of the school in the subject (ranked, attending students whose
// mark is neither dispensed nor invalid and whose decision does not exclude them). Fields mat,
// noms, note, classe, sexe, dnais, lnais; ordered by mark from the best, then name, then birth date.
std::unique_ptr<TClientDataSet> LireBoursiersParMatiere(const QString& CodeMatiere, int Nombre);

// The Nombre best ranked annual averages of the school among attending students whose decision
// does not exclude them. Fields mat, noms, note (the average), classe, sexe, dnais; ordered by
// average from the best, then name.
std::unique_ptr<TClientDataSet> LirePremiers(int Nombre);

// The workbook rows of the proposals by general average, in the order of the printout: id_section,
// ordre_niveau (left out of the workbook), Section, Niveau, Matricule, "Noms et Prénoms", Moyenne,
// Classe, Sexe, "Né(e) Le", A.
std::unique_ptr<TClientDataSet> ExportBoursiersMoyenneGenerale(double MoyenneMin);
// The workbook rows of the proposals by subject: Matricule, "Noms et Prénoms", Note, Classe,
// Sexe, "Né(e) Le", A; by mark from the best, then name, then birth date.
std::unique_ptr<TClientDataSet> ExportBoursiersParMatiere(const QString& CodeMatiere, int Nombre);

// The workbook file names: "LISTE_BOURSIERS_" + year, "BOURSIERS_" + subject code + "_" + year,
// the year's "/" replaced by "_".
QString FichierBoursiersMoyenneGenerale(const QString& Annee);
QString FichierBoursiersParMatiere(const QString& CodeMatiere, const QString& Annee);
