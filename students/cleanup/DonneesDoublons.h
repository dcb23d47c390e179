#pragma once
// The statements of the duplicate search and of the group deletion: the students whose family
// name and first names, spaces removed, are those of another student (the server compares them
// without regard to case or accents), and the students of a class, optionally only those who have
// paid nothing. Each row carries what the student has paid (validated receipts).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TLigneDoublon {
    QString Matricule, NomPrenom, Nom, Prenom;
    QDate Naissance;  // invalid when unknown
    QString LieuNaissance, Sexe, Classe, EnRegle;  // EnRegle "Oui" or "Non"
    double MontantVerse = 0;                        // 0 when he has no validated receipt
};

// The search of both lists: on the matricule or on "nom prénoms".
enum class TChampRecherche { Matricule, NomPrenom };

// The duplicates, grouped by name (a group follows the other), each group by name, date and
// place of birth, then standing. The search text (trimmed) keeps the students whose matricule or
// "nom prénoms" begins with it; it does not change which names are duplicates. One statement.
QList<TLigneDoublon> LireDoublons(TChampRecherche champ, const QString& texte);

// The students of the class whose matricule or "nom prénoms" holds the search text anywhere; only
// those who have paid nothing when asked.
QList<TLigneDoublon> LireElevesASupprimer(const QString& codeClasse, TChampRecherche champ, const QString& texte, bool sansVersement);

// The grid texts of a row: matricule, name, date of birth (dd/MM/yyyy), place, sex, class,
// standing, amount paid ("#,##0.00").
QStringList TextesDoublon(const TLigneDoublon& ligne);
