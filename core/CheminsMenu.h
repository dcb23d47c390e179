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
inline const QString CheminMenuNouveauPersonnel = QStringLiteral("Fichier > Personnel > Nouveau");
inline const QString CheminMenuConsultationNotes = QStringLiteral("Notes > Consulter");
