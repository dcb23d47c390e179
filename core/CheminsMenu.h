/*
 * Defines each path once as an inline constant, so that the files including it share one object.
 * Each text is written out in full, parents' captions included: no constant is built from another,
 * so renaming a menu means changing each path that passes through it. The depth varies from two
 * captions to four.
 */
#pragma once
// The menu paths that forms name when they send the user elsewhere: a list left empty because
// what fills it is not recorded yet, or data changed in another form. They are the captions of the
// main menu (shell/MenuPrincipal.cpp) joined by " > "; a test holds them to the menu tree.

#include <QString>

inline const QString CheminMenuSections = QStringLiteral("Paramètres > Paramétrer les différentes sections");
inline const QString CheminMenuNiveaux = QStringLiteral("Fichier > Niveau");
inline const QString CheminMenuClasses = QStringLiteral("Fichier > Classe");
inline const QString CheminMenuMatieres = QStringLiteral("Fichier > Matière");
inline const QString CheminMenuDepartements = QStringLiteral("Fichier > Département");
// Personnel is a submenu, so its commands take a third caption; CheminMenuGrades and
// CheminMenuFonctions pass through it too.
inline const QString CheminMenuNouveauPersonnel = QStringLiteral("Fichier > Personnel > Nouveau");
inline const QString CheminMenuConsultationNotes = QStringLiteral("Notes > Consulter");
inline const QString CheminMenuGrades = QStringLiteral("Fichier > Personnel > Grade");
inline const QString CheminMenuFonctions = QStringLiteral("Fichier > Personnel > Fonction");
inline const QString CheminMenuSalles = QStringLiteral("Fichier > Salle");
inline const QString CheminMenuParametrerClasses = QStringLiteral("Paramètres > Paramétrer les classes");
inline const QString CheminMenuMatieresParClasse = QStringLiteral("Paramètres > Paramétrer les matières du bulletin par classe");
inline const QString CheminMenuEvaluations = QStringLiteral("Paramètres > Paramétrer les évaluations > Créer globalement");
inline const QString CheminMenuCompetences = QStringLiteral("Paramètres > Paramétrer les compétences");
// Shares its first two captions with CheminMenuSeries: a new caption for that submenu has to be
// written in both.
inline const QString CheminMenuExamens = QStringLiteral("Paramètres > Paramétrer les examens et les séries > Examens");
inline const QString CheminMenuSeries = QStringLiteral("Paramètres > Paramétrer les examens et les séries > Séries");
inline const QString CheminMenuNouvelEleve = QStringLiteral("Scolarité > Élève > Nouveau");
// "Enregistrer" also ends CheminMenuAbsences, so only the whole path tells the two commands apart.
inline const QString CheminMenuSaisieNotes = QStringLiteral("Notes > Enregistrer");
inline const QString CheminMenuNotesSequentielles = QStringLiteral("Notes > Calculer > Notes séquentielles");
inline const QString CheminMenuMoyennes = QStringLiteral("Notes > Calculer > Moyennes par classe");
inline const QString CheminMenuAbsences = QStringLiteral("Discipline > Absences des élèves > Enregistrer");
inline const QString CheminMenuConsultationAbsences = QStringLiteral("Discipline > Absences des élèves > Consulter");
// In this path and the next two "Enregistrer" is a submenu and takes a fourth caption, whereas in
// CheminMenuSaisieNotes and CheminMenuAbsences it is the last one.
inline const QString CheminMenuConsignesEtRetards = QStringLiteral("Discipline > Sanction > Enregistrer > Consignes et retards");
inline const QString CheminMenuTraductionAuCD = QStringLiteral("Discipline > Sanction > Enregistrer > Traduction au CD");
inline const QString CheminMenuExclusionDefinitive = QStringLiteral("Discipline > Sanction > Enregistrer > Exclusion définitive");
inline const QString CheminMenuParametresPropres = QStringLiteral("Paramètres > Paramètres propres à TALVEN Duruzi");
inline const QString CheminMenuParametres = QStringLiteral("Paramètres > Modifier les paramètres");
inline const QString CheminMenuChargerPhotos = QStringLiteral("Scolarité > Élève > Charger les photos");
inline const QString CheminMenuUtilisateurs = QStringLiteral("Administration > Utilisateur > Consulter");
