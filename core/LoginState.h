#pragma once
// The state of the login that every subsystem reads: the school year, the user, his rights, the
// connection settings. One object for the program, reached through Session(); the main window
// TAccueil exposes it. Tests reset it with ResetSession().

#include <QString>
#include <QStringList>

struct TLoginState {
    QString Annee;                  // school-year code of the login, such as 2019/2020
    bool AnneeActive = false;       // the year of the login is the active year
    bool CanEditArchive = false;    // the user may write in this year
    QString Login;                  // author of every journal row
    QString Pass;                   // password typed at the last successful login
    QString Name;                   // display name of the user
    QString Utilisateur;            // MySQL user name
    QString MotDePasse;             // MySQL password
    QString Serveur;                // MySQL server host
    QString BaseDeDonnees;          // school-year database: "bd_" + Annee with "/" replaced by "_"
    QString Port;                   // MySQL server port
    QString BaseDeDonneesTQ;        // central database
    QStringList Droits;             // right codes of the user, compared exactly
    bool SaisirUniquementLesNotesDesElevesEnRegle = false;
    bool IsEnseignant = false;
    bool Arret = false;

    // Forgets the user: login, password, name, rights and what they allow (the year and the
    // server settings stay for the next login).
    void ClearUser();
    // True when the user holds the right code (exact comparison, case included).
    bool HasRight(const QString& code) const { return Droits.contains(code, Qt::CaseSensitive); }
    // True when the user holds the right code and may write in this year.
    bool CanWrite(const QString& code) const { return CanEditArchive && HasRight(code); }
};

TLoginState& Session();
void ResetSession();
