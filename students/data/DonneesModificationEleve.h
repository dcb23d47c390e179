#pragma once
// A registered student's record as the detail window and the editing form read it, and the save of
// the editing form: person, student and, when changed, photo rows with one journal row naming the
// stored values, then the new ones.

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

struct TFicheEleveLue {
    QString Matricule, Nom, Prenom, LieuNaissance, Sexe, Nationalite, Telephone, Classe, Tuteur, Pere, Mere, Adresse;
    QString MatNational;      // read for the editing form only
    bool Redoublant = false;  // read for the editing form only
    bool DateNulle = true;    // no birth date is stored
    QDate DateNaissance;
    QImage Photo;             // null when none is stored or readable
};

// The record the detail window shows; none when no student has the matricule.
std::optional<TFicheEleveLue> LireDetailEleve(const QString& Matricule);
// The record the editing form changes; none when no student has the matricule.
std::optional<TFicheEleveLue> LireFicheEleveModifiable(const QString& Matricule);

// What the editing form saves (texts as they are stored: the form trims them).
struct TModificationEleve {
    QString Matricule, Nom, Prenom, Nationalite, Telephone, Adresse, Pere, Mere, Tuteur, MatNational, LieuNaissance;
    QString Classe;             // the class shown, for the journal row
    bool Masculin = true;
    bool Redoublant = false;
    bool DateConnue = false;    // the birth date is known (named in the journal row)
    QDate DateNaissance;
    bool EcrireDate = false;    // the birth date is written (NULL when it is not known)
    bool EcrirePhoto = false;   // the photo row is written (created when missing)
    QByteArray Photo;           // empty: no picture
};

// Writes the changed record in one transaction with its journal row; false (message shown) when
// rolled back. Changements, when given, receives what the save changed (ChampsModifies of the
// record as it was stored just before).
bool EnregistrerModificationEleve(const TModificationEleve& m, QStringList* Changements = nullptr);
// What of the stored record the save changes, in the order of the form ("nom", "téléphone",
// "photo", ...): the birth date only when it is written, the photo only when it was changed.
QStringList ChampsModifies(const TFicheEleveLue& Avant, const TModificationEleve& m);
// What the box after the save says: the student, his class, and what changed (or that nothing did).
QString MessageModificationEleve(const TModificationEleve& m, const QStringList& Changements);
