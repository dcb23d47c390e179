#pragma once
// What the student lists read: the attending students of the school year (or the new students
// only: those not enrolled the year before), narrowed by section, level and class, optionally to
// the students without a photo; the title of the list; the head's line and the place of the
// school for the signature.

#include "Database.h"

#include <QString>

#include <memory>

struct TCriteresListeEleves {
    int DocumentToPrint = 0;  // 0 the students of the year, 3 the new students
    int IdSection = 0;        // 0: every section
    QString LibelleSection;
    QString CodeNiveau, NomNiveau;       // empty code: every level
    QString CodeClasse, LibelleClasse;   // empty code: every class
    bool SansPhoto = false;
    QString Titre;  // the text of the title box
};

// The title of the list for the narrowest choice, " : Elèves sans photo" appended for the students
// without a photo.
QString TitreListeEleves(const TCriteresListeEleves& C);

// The code of the school year before a year code (2019/2020 gives 2018/2019); empty when the code
// does not start with a year.
QString AnneePrecedente(const QString& Annee);

// The students of the list, columns id_section, nom_section, niveau, mat, nom, pnom, dnais, tel,
// lnais, pere, mere, tuteur, tel, classe, sexe, redoublant, by name and first name. New students:
// those whose matricule the previous year's database does not hold, when the central database
// lists that year (every student otherwise).
std::unique_ptr<TClientDataSet> LireListeEleves(const TCriteresListeEleves& C, const QString& Annee);

// The signature block: the head's line (prefix and quality) and the place of the school, empty
// without a configuration row.
struct TSignataire {
    QString Responsable, Lieu;
};
TSignataire LireSignataire();

// The name of a new workbook of a list: "LISTE_" + the server's date and time (yyyyMMddhhmmsszzz)
// + "_" + a random number of three digits.
QString NomFichierListeEleves();
