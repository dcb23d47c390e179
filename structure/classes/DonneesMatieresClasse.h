#pragma once
// What the dialogs over the subjects of a class read and write beside the class-subject routines
// (ParametresParClasseU): the subjects a class may take, the staff a subject may be given to, and
// the copy of a class's subjects to another class.

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class TClientDataSet;

// In one transaction: the subjects of Source that Destination lacks, their set-ups of sequences
// 1 to 6 with one assignment each, and the journal row. False (message shown) on an error.
bool ReconduireParametrage(const QString& Source, const QString& Destination);

// The subjects (code, label) the class does not take yet, by label then code; or, when Matiere is
// given, only that subject.
QList<QPair<QString, QString>> LireMatieresProposees(const QString& CodeClasse, const QString& Matiere = QString());

// The staff a subject may be given to.
struct TFiltreEnseignantsMatiere {
    QString Texte;               // empty: anyone
    bool ParMatricule = false;   // the text is (the start of) a matricule, else part of a name
    int NumDepartement = -1;     // 0 or less: every department
    QString Tri = QStringLiteral("noms");  // a field of the list: "mat" or "noms"
    QString Sens;                // "desc", else ascending
};
// The staff members (mat, noms "civilite nom pnom") the filter keeps, once each: by matricule,
// a text of 5 characters or more is a whole matricule, a shorter one a part of it; by name, a part
// of the name. Sorted by the field asked, then matricule.
std::unique_ptr<TClientDataSet> LireEnseignantsMatiere(const TFiltreEnseignantsMatiere& Filtre);
