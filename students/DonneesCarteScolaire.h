#pragma once
// What the student ID cards read: the students that may get a card (enrolled and attending, with
// a photo or without one), their stored photos, and the school's identity lines. Nothing is written.

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

class TCEleve;

// The students listed by the card picker.
struct TFiltreCartes {
    QString CodeClasse;             // not empty: that class only
    QString CodeNiveau;             // else, not empty: every class of that level; else nobody
    bool EnRegleUniquement = true;  // only students whose fees are settled
    QString Matricule;              // matricule prefix (trimmed; empty: any)
    QString Nom;                    // surname or first-names prefix (trimmed; empty: any)
    bool AvecPhotoUniquement = false;  // only students whose stored photo is not null
};

// The students of the filter, by surname and first names; the caller owns them.
QList<TCEleve*> LireElevesCartes(const TFiltreCartes& Filtre);

// The students of the filter's class (or level) that answer its search, before its boxes narrow
// them: all of them, those whose fees are settled, those with a stored photo, and those with both;
// the picker says by them why its list is empty.
struct TCompteCartes {
    int Tous = 0;
    int EnRegle = 0;
    int AvecPhoto = 0;
    int EnRegleAvecPhoto = 0;
};
TCompteCartes CompterElevesCartes(const TFiltreCartes& Filtre);

// The line of a student in the picker's lists: matricule in 7 characters, " - ", names in 60.
QString TexteEleveCarte(const TCEleve& Eleve);

// The stored photos of the students named, in one statement: matricule -> picture; a student whose
// photo is null, empty or unreadable is absent.
QMap<QString, QImage> LirePhotosCartes(const QStringList& Matricules);

// The French school name of the identity row ("" when the school has none yet).
QString NomEtablissementFr();
