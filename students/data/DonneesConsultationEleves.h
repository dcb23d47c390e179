#pragma once
// The student browser's reads and its one write: the students a filter keeps, the head counts of
// the filter's state and class, and the suspension or reactivation of a student.

#include <QString>

#include <memory>

class TClientDataSet;

// The browser's state filter: every student in good standing or not (0), in good standing (1), not
// in good standing (2), suspended (3), excluded (4), attending (5).
struct TFiltreConsultationEleves {
    int Etat = 0;
    bool ParClasse = false;   // narrowed to Classe
    QString Classe;
    bool ParNiveau = false;   // narrowed to Niveau (when not to a class)
    QString Niveau;
    QString NomPrenom;        // upper-case text the name followed by first names holds (empty: none)
    QString Matricule;        // upper-case text the matricule holds (empty: none)
    QString Trich;            // a field of the grid: nom, mat, nomp, dnais, ...
    QString Trisens;
};

// The students (mat, nomp, nom, pnom, dnais, lnais, sexe, exclu, classe, code_niveau, en_regle,
// redoublant) the filter keeps, in its order.
std::unique_ptr<TClientDataSet> LireConsultationEleves(const TFiltreConsultationEleves& Filtre);

struct TEffectifsConsultation {
    int Effectif = 0, Filles = 0, Garcons = 0, EnRegle = 0, FillesEnRegle = 0, GarconsEnRegle = 0;
};

// The head counts of the students of the filter's state and class (the level, the name and the
// matricule are not counted apart).
TEffectifsConsultation LireEffectifsConsultation(const TFiltreConsultationEleves& Filtre);

// Suspends the student (or makes him attend again) and updates the head count of the class he is
// in when the write runs (and of Classe, the one the browser showed), in one transaction; false
// (message shown) when rolled back, a student deleted meanwhile included. ExcluLu is the state
// (column exclu) the browser showed and Eleve the student as it named him: when another
// workstation (or this one) changed that state since, by an exclusion, its cancellation, a
// suspension or a reactivation, the write is refused naming him and what happened ("L'élève
// « Eleve » a été exclu définitivement entre-temps, ...") and nothing is written.
bool ChangerSuspensionEleve(const QString& Matricule, const QString& Classe, bool Suspendre, const QString& ExcluLu,
                            const QString& Eleve);
