#pragma once
// A user account of a school year (table utilisateur).

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCUtilisateur : public TObject {
public:
    TCUtilisateur(const QString& Login, const QString& MotDePasse, const QString& Etat, const QString& Nom,
                  const QString& IsEnseignant)
        : Login(Login), MotDePasse(MotDePasse), Etat(Etat), Nom(Nom), IsEnseignant(IsEnseignant) {}

    QString GetLogin() const { return Login; }
    void SetLogin(const QString& v) { Login = v; }
    QString GetMotDePasse() const { return MotDePasse; }
    void SetMotDePasse(const QString& v) { MotDePasse = v; }
    QString GetEtat() const { return Etat; }
    void SetEtat(const QString& v) { Etat = v; }
    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }
    QString GetIsEnseignant() const { return IsEnseignant; }
    void SetIsEnseignant(const QString& v) { IsEnseignant = v; }

    // The accounts by name (active ones only when OnlyActif), after "Tout" when asked; the first
    // item is selected. The objects of a previous load are freed first.
    static void LoadCombobox(QComboBox* ComboBox, const QString& Annee, bool OnlyActif, bool WithAllOption);
    static void FreeCombobox(QComboBox* ComboBox);
    static bool Exists(const QString& Login, const QString& SchoolYear);

private:
    QString Login;
    QString MotDePasse;
    QString Etat;
    QString Nom;
    QString IsEnseignant;
};

// A password is stored as the server's SHA-1 of its characters written in the server's latin1 (the
// other modules of the suite read the same accounts), where a character latin1 cannot write
// becomes "?": such passwords would all be one. Whether latin1 writes the character (the Western
// European letters, digits and signs).
bool CaractereMotDePasseAdmis(char32_t c);
// The refusal of a new or changed password holding a character latin1 cannot write, naming those
// characters and the ones allowed; empty when every character is accepted.
QString RefusCaracteresMotDePasse(const QString& MotDePasse);
