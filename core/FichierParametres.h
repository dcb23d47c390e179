#pragma once
// Reading the connection settings file (config_talven.ini, written by duruzi-install): its values
// are enciphered without any integrity check, so what the cipher yields is checked here before any
// connection is tried.

#include <QString>

struct TParametresConnexion {
    QString BaseDeDonnees, Serveur, Port, Utilisateur, MotDePasse;
};

// The largest settings file read, in bytes (the installer writes a few hundred).
constexpr qint64 TailleMaximaleFichierParametres = 64 * 1024;

// Reads and checks the [database] section of the settings file: every key present, each value a
// whole enciphered text that deciphers to printable characters, the host (letters, digits and
// ". - _ : [ ]"), the user and the database name not empty, the port a number from 1 to
// 65535 (the password may be empty); a file over 64 Ko is refused unread. Raises Exception with
// a French message naming the file, what
// is wrong and how to write the file again (duruzi-install) when it is damaged or incomplete.
TParametresConnexion LireFichierParametres(const QString& path);
