#pragma once
// A student of the school year (tables eleve and personne) with his fee sums, and the routines that
// keep a student's fee and marks rows in step with his class when he enters or changes class.

#include "UniteCPersonne.h"
#include "UniteCSerie.h"

#include "Database.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TCClasse;

class TCEleve : public TCPersonne {
public:
    // The person part is copied from CPersonne, which the student does not keep.
    TCEleve(const TCPersonne* CPersonne, const QString& IdUnique, const QString& Pere, const QString& Mere,
            const QString& Tuteur, const QString& EnRegle, const QString& Redoublant, const QString& EnregistrePar,
            const QString& LieuNaissance, const QString& Classe, const QString& Sexe, double MontantVerse,
            const QDate& DateNaissance);
    TCEleve(const QString& IdUnique, const QString& Matricule, const QString& Nom, const QString& Prenom,
            const QString& Redoublant, const QString& EnRegle, const QString& Sexe);
    TCEleve(const QString& IdUnique, const QString& Matricule, const QString& Nom, const QString& Prenom,
            const QString& Redoublant, const QString& EnRegle, const QString& Sexe, const QString& LieuNaissance,
            const QDate& DateNaissance);
    // The photo is loaded from the stored image of the blob field.
    TCEleve(const TCPersonne* CPersonne, const QString& IdUnique, const QString& Pere, const QString& Mere,
            const QString& LieuNaissance, const QString& Classe, const QString& Sexe, const QDate& DateNaissance,
            const TField& Photo);

    QString GetIdUnique() const { return IdUnique; }
    void SetIdUnique(const QString& v) { IdUnique = v; }
    QString GetPere() const { return Pere; }
    void SetPere(const QString& v) { Pere = v; }
    QString GetMere() const { return Mere; }
    void SetMere(const QString& v) { Mere = v; }
    QString GetTuteur() const { return Tuteur; }
    void SetTuteur(const QString& v) { Tuteur = v; }
    QString GetEnRegle() const { return EnRegle; }
    void SetEnRegle(const QString& v) { EnRegle = v; }
    double GetMontantVerse() const { return MontantVerse; }
    void SetMontantVerse(double v) { MontantVerse = v; }
    QString GetRedoublant() const { return Redoublant; }
    void SetRedoublant(const QString& v) { Redoublant = v; }
    QString GetEnregistrePar() const { return EnregistrePar; }
    void SetEnregistrePar(const QString& v) { EnregistrePar = v; }
    QString GetLieuNaissance() const { return LieuNaissance; }
    void SetLieuNaissance(const QString& v) { LieuNaissance = v; }
    QString GetClasse() const { return Classe; }
    void SetClasse(const QString& v) { Classe = v; }
    QString GetSexe() const { return Sexe; }
    void SetSexe(const QString& v) { Sexe = v; }
    QDate GetDateNaissance() const { return DateNaissance; }
    void SetDateNaissance(const QDate& v) { DateNaissance = v; }

    // The student's own picture, nullptr until a photo is given.
    QImage* GetPhoto() const { return Photo.get(); }
    // Copies the picture into the student's own one (created when he has none); nullptr leaves him
    // without photo. The student never keeps the caller's object.
    void SetPhoto(const QImage* Photo);
    // The same with the stored image of a blob field; a null or empty field leaves him without photo.
    void SetPhoto(const TField& Photo);
    TCSerie* GetOrientationSerie() const { return OrientationSerie.get(); }
    // The student takes the series as his own; the one it replaces is freed.
    void SetOrientationSerie(TCSerie* v) { if (v != OrientationSerie.get()) OrientationSerie.reset(v); }

    // The student of the school-year connection, or nullptr when no student or several have it.
    static TCEleve* findByMatricule(const QString& Matricule);
    // The matricules of the class's students who are not excluded (only those in good standing when
    // asked), by surname then first name; nullptr when there is none.
    static QStringList* getListMatriculeByCodeClasse(const QString& Classe, bool OnlyRegularSTudent, const QString& Annee);
    static int CountByClasse(const QString& AnneeScolaire, const QString& CodeClasse);
    // Sum of the student's validated instalments, of his payments on valid receipts, of his
    // reductions.
    static double GetMontantAVerser(const QString& Matricule, const QString& AnneeScolaire);
    static double GetMontantTotalVerse(const QString& Matricule, const QString& AnneeScolaire);
    static double GetMontantTotalReduction(const QString& Matricule, const QString& AnneeScolaire);
    // True when due minus reductions minus paid is exactly 0.
    static bool IsEnRegle(const QString& Matricule, const QString& AnneeScolaire);

private:
    QString IdUnique;
    QString Pere;
    QString Mere;
    QString Tuteur;
    QString EnRegle;
    double MontantVerse = 0;
    QString Redoublant;
    QString EnregistrePar;
    QString LieuNaissance;
    QString Classe;
    QString Sexe;
    QDate DateNaissance;
    std::unique_ptr<QImage> Photo;
    std::unique_ptr<TCSerie> OrientationSerie;
};

// The routines below run on the school-year connection inside whatever transaction the caller has
// open; none of them starts, commits or rolls back one.

// Gives each student the instalments of the compulsory fees of the class's level (tranche_eleve),
// and his standing: in good standing (en_regle "1") when the level asks nothing, "0" otherwise.
void ParametrageDesFraisParEleve(const QStringList& Matricules, const QString& CodeClasse);
// Gives a new student the empty marks, sequence-marks and average rows his classmates already have.
void InitNotesNouvelEleve(const QString& Matricule);
// True when the student has a valid receipt.
bool ADejaEffectuerUnVersement(const QString& Matricule);
// Sorts the students of a class transfer: one with a valid receipt who changes level is refused;
// the others are accepted, and those who change level get the fee rows of the new level in place
// of their old ones. Must run inside the transfer's own transaction, so that a failed transfer
// leaves the fee rows as they were; it refuses to run without one. The result lists receive the
// very objects of Eleves, in their order.
void PrepareFraisTransfertEleves(const QList<TCEleve*>& Eleves, const TCClasse* ClasseDepart, const TCClasse* ClasseArrivee,
                                 QList<TCEleve*>& Refuses, QList<TCEleve*>& Acceptes);
