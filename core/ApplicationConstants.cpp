/*
 * Defines the shared lists once, so that the files using them through the header read the same
 * objects, filled during static initialisation.
 */
#include "ApplicationConstants.h"

const QStringList OperationsJournal{
    QStringLiteral("Ajout"),        QStringLiteral("Consultation"), QStringLiteral("Modification"),
    QStringLiteral("Suppression"),  QStringLiteral("Impression"),   QStringLiteral("Connexion"),
};

// Spelled without accents ("eleves", not "élèves"), unlike TypesDerogation: an exact comparison
// with an accented spelling finds no match.
const QStringList DomainesJournal{
    QStringLiteral("Gestion des elements de base"),
    QStringLiteral("Gestion des eleves"),
    QStringLiteral("Gestion des versements"),
    QStringLiteral("Gestion des notes"),
    QStringLiteral("Gestion de la discipline des eleves"),
    QStringLiteral("Gestion du personnel"),
    QStringLiteral("Gestion des emplois de temps"),
    QStringLiteral("Gestion du cahier de texte"),
    QStringLiteral("Administration de la Base de donnees"),
    QStringLiteral("Gestion des SMS"),
};

const QStringList TypesDerogation{
    QStringLiteral("Moyenne minimale pour être admis"),
    QStringLiteral("Classement séquentiel"),
    QStringLiteral("Classement annuel"),
    QStringLiteral("Discipline"),
    QStringLiteral("Redoublement"),
    QStringLiteral("Travail"),
    QStringLiteral("Âge"),
};
