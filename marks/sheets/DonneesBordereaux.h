#pragma once
// The rows of the mark sheets and of the marks statement: the students of a class in the order
// the sheet dialog chooses, the subjects of a class, the class list a marks import reads back, and
// one student's sequence marks and averages. Nothing here writes.

#include "Database.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The sort of a sheet: criterion 1 (name or sex) and its direction, criterion 2 (none, or the
// other criterion) and its direction.
struct TTriBordereau {
    enum Critere { Aucun = -1, Nom = 0, Sexe = 1 };
    Critere Critere1 = Nom;
    bool Descendant1 = false;
    Critere Critere2 = Aucun;
    bool Descendant2 = false;
};
// "noms ASC, sexe DESC" and the like (ascending sex: girls before boys).
QString OrdreBordereau(const TTriBordereau& Tri);

// The students of the class not excluded (only those in good standing when asked): mat, nom,
// pnom, sexe, lnais, dnais and noms (name and first names), in the given order.
std::unique_ptr<TClientDataSet> LireElevesBordereau(const QString& CodeClasse, bool EnRegle, const TTriBordereau& Tri);

// The rows of the sheets per subject: the students given (as LireElevesBordereau reads them), once
// for each subject of the class (by code), each row led by the subject's code (matiere), label
// (lib_matiere) and teacher (enseignant: name and first names, empty when none). No row when the
// class has no subject.
std::unique_ptr<TClientDataSet> LireFichesParMatiere(const QString& CodeClasse, const TDataSet& Eleves);

// The subjects of the class (code, coefficient) by code.
QList<QPair<QString, double>> LireMatieresBordereau(const QString& CodeClasse);

// The workbook of the class list that the marks import reads back: the students not excluded
// (only those in good standing when asked) by name, one a row from row 1, matricule, name and
// first names in columns A to C, D left for the marks; named "LISTE_ELEVES_" + the class code
// (blanks as "_"), in the folder the user chooses. Ends with the message naming the file.
void ExporterBordereauExcel(const QString& CodeClasse, bool EnRegle);

// One student's marks statement: for every sequence with both his sequence marks and his sequence
// average, a row per subject: sequence, note, dispense, matiere (label), coefficient, moyenne.
std::unique_ptr<TClientDataSet> LireReleveNotes(const QString& Matricule);
