#pragma once
// What the competences read and write (table competences: at most one row per subject of a class
// and period; the year's row has no period number): the subjects of a class with their competence
// for a period, the writing and deletion of one competence, and the copy of the competences of
// one class and period to another. A period is a TypeSession (0 sequence, 1 term, 2 year) and, for
// a sequence or a term, its number. The writes run inside the caller's transaction and write no
// journal row.

#include <QList>
#include <QString>
#include <QVariant>

// One subject of the class with its competence for the period.
struct TCompetenceMatiere {
    QVariant IdCompetence;  // null: no competence for the period
    int IdClasseMatiere = 0;
    QString LibMatiere;
    QString LibCompetence;
};

// Every subject of the class (only those the teacher teaches when Enseignant is not empty) with its
// competence for the period, by subject label.
QList<TCompetenceMatiere> LireCompetences(const QString& CodeClasse, int TypeSession, int Session,
                                          const QString& Enseignant = QString());

// Writes a competence: IdCompetence -1 adds the competence of the subject of a class
// (IdClasseMatiere) for the period, any other id changes the text of that row. A subject that has
// a competence for the period already (defined meanwhile elsewhere) is refused; a text longer than
// 255 characters too; so is (ERefus, nothing written) a subject removed from the class meanwhile,
// checked under the guard row its removal writes too (GarderMatieresClasse), a subject no longer
// the teacher's (when the login is a teacher: given to another teacher since his window listed it;
// RefuserMatieresNonConfiees, under that guard), and a change of a competence deleted meanwhile.
void EnregistrerCompetence(int IdCompetence, int IdClasseMatiere, int TypeSession, int Session, const QString& Texte);
// Deletes a competence, under the guard row of its subject of the class (GarderMatieresClasse);
// refuses (ERefus, nothing deleted) a competence that no longer exists, and, for a teacher, one of
// a subject no longer his (RefuserMatieresNonConfiees).
void SupprimerCompetence(int IdCompetence);

// A class and a period (Session ignored for the year).
struct TClassePeriode {
    QString Classe;
    int TypeSession = 0;
    int Session = 1;
};

// The competences stored for the subjects of the class and period (only the subjects the teacher
// teaches when Enseignant is not empty).
int NombreCompetences(const TClassePeriode& Periode, const QString& Enseignant = QString());
// The copy, subject by subject (a subject the destination does not teach is skipped); returns the
// number of competences copied. A destination subject that already has a competence for the
// destination period keeps it. The destination's subjects and their competences of the period are
// taken under their guard rows first (a removal of one from the class, or a definition of its
// competence, waits for the copy or the copy for it). DestinationVide: the rules of the copy
// window, checked then (ERefus, naming what changed, nothing written): the source period has
// competences, the destination period none.
int TransfererCompetences(const TClassePeriode& Source, const TClassePeriode& Destination,
                          const QString& Enseignant = QString(), bool DestinationVide = false);
