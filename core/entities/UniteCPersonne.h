/*
 * Keeps a person's six texts in memory as plain values, with no database access and no checks:
 * whatever a constructor or setter receives, empty text included, is what the getters return.
 */
#pragma once
// The identity shared by every person of the school, student or staff member (table personne).

#include "ObjectLists.h"

#include <QString>

class TCPersonne : public TObject {
public:
    TCPersonne(const QString& Matricule, const QString& Nom, const QString& Prenom, const QString& Nationalite,
               const QString& Telephone, const QString& Adresse)
        : Matricule(Matricule), Nom(Nom), Prenom(Prenom), Nationalite(Nationalite), Telephone(Telephone), Adresse(Adresse) {}
    // Copies the six texts through the constructor above, so a later setter on either object
    // leaves the other unchanged. Personne is read at once and must not be null.
    explicit TCPersonne(const TCPersonne* Personne)
        : TCPersonne(Personne->Matricule, Personne->Nom, Personne->Prenom, Personne->Nationalite, Personne->Telephone,
                     Personne->Adresse) {}

    QString GetMatricule() const { return Matricule; }
    void SetMatrivule(const QString& v) { Matricule = v; }
    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }
    QString GetPrenom() const { return Prenom; }
    void SetPrenom(const QString& v) { Prenom = v; }
    QString GetNationalite() const { return Nationalite; }
    void SetNationalite(const QString& v) { Nationalite = v; }
    QString GetTelephone() const { return Telephone; }
    void SetTelephone(const QString& v) { Telephone = v; }
    QString GetAdresse() const { return Adresse; }
    void SetAdresse(const QString& v) { Adresse = v; }

private:
    // The class puts no limit on length or form and does not test that a matricule is unique, so
    // code that stores a person has to see to it.
    QString Matricule;
    QString Nom;
    QString Prenom;
    QString Nationalite;
    QString Telephone;
    QString Adresse;
};
