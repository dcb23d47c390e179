#pragma once
// A list that stays empty because what fills it is not recorded yet says so, and names the menu
// item that creates it: a drop-down list shows the text in place of an entry (and in its tool tip),
// widened to show it whole; a grid or a list box shows it in the middle of its empty area. The text
// goes as soon as the list holds an entry and comes back when the list is emptied again, so a list
// refilled from a choice (the classes of the chosen level) says it whenever that choice leaves it
// empty. A list filled from the choice made in another one waits for it: while nothing is chosen
// in the list above, it asks for that choice instead. Nothing is shown in a box: the form stays
// quiet, and a list that holds entries looks as it always did.

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QWidget;

namespace ListeVide {

// What fills a list: the text of the list while it is empty ("Aucune classe : créez-en dans
// Fichier > Classe."), and what a list waiting for a choice in this one asks ("Choisissez d'abord
// une classe.").
struct TContenu {
    QString Aucun;
    QString Choisir;
};

// A list's contents: `aucun` names what is missing and how it is made ("Aucune classe : créez-en"),
// followed by " dans " and the menu path; `choisir` names one entry ("une classe").
TContenu Contenu(const QString& aucun, const QString& chemin, const QString& choisir);

// The contents of a list whose rows its own form creates: `aucun` names what is missing and how
// it is made ("Aucune section : créez-en"), followed by " avec « " and the caption of the form's
// button that creates a row (its mnemonic left out): "Aucune section : créez-en avec « Nouveau »."
TContenu ParBouton(const QString& aucun, const QAbstractButton* bouton, const QString& choisir = QString());

// The contents the forms' lists share, each naming the menu item that creates them.
TContenu Sections();
TContenu SansSection();  // the levels or classes of a section while the school has no section
TContenu Niveaux();
TContenu Classes();
TContenu ClassesEnseignees();  // a teacher's own classes
TContenu ClassesTitulaire();   // the classes a teacher heads
TContenu Matieres();           // every subject of the school
TContenu MatieresDeLaClasse(); // the subjects taught in a class
TContenu MatieresEvaluees();   // the subjects of a class that have assignments in a sequence
TContenu Evaluations();        // the assignments of a class, subject and sequence
TContenu Eleves();
TContenu Personnel();
TContenu Enseignants();
TContenu Departements();
TContenu Grades();
TContenu Fonctions();
TContenu Examens();
TContenu Series();
TContenu Salles();
TContenu Notes();               // marks entered
TContenu NotesSequentielles();  // sequence marks computed
TContenu Moyennes();            // averages computed
TContenu Absences();
TContenu Competences();
TContenu Utilisateurs();

// The contents of a list narrowed by a search: while the search holds text, the empty list says
// that nothing answers it.
TContenu Recherche(const TContenu& contenu, const QString& recherche);

// Makes the list say its contents' text while it is empty (signalling it again changes the text).
void Signaler(QComboBox* liste, const TContenu& contenu);
void Signaler(QAbstractItemView* liste, const TContenu& contenu);
// `liste` is filled from the entry chosen in `dessus` (a drop-down list, or the current row of a
// grid): while `dessus` has none chosen, `liste`, if empty, asks for that choice (`choix`, else the
// Choisir text of `dessus`).
void Attendre(QWidget* liste, QWidget* dessus, const QString& choix = QString());

// What the list says now: its text while it is empty, the choice it waits for, or "" (it holds an
// entry, or it was never signalled).
QString Indication(const QWidget* liste);
// Whether the list was signalled.
bool Signalee(const QWidget* liste);
// Whether the list is empty and waits for a choice in the list above it.
bool EnAttente(const QWidget* liste);

} // namespace ListeVide
