#pragma once
// The reads of the one-student documents: the school certificate (or attestation of past
// schooling) and the transfer request.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

struct TEleveCertificat {
    bool Trouve = false;
    QString Nom, Prenom, Sexe, Pere, Mere, LieuNaissance, Classe;
    QDate DateNaissance;
    QByteArray Photo;
};
// The student of the school year of the login (Trouve false when the matricule is none of its
// students).
TEleveCertificat LireEleveCertificat(const QString& Matricule);
// The checks of a certificate, collected into one text (empty when it may be printed): the age,
// the birthplace, the parents' names.
QString RefusCertificat(const TEleveCertificat& Eleve);
// The school year whose parameters and configuration head the certificate: the login's year when
// it is the active one, otherwise the active year of the central database; empty when the central
// database has no single active year.
QString AnneeEnteteCertificat();
// The French name of the school and its department in the configuration of a school year (empty
// without one).
struct TEcoleAnnee {
    QString NomFr, Departement;
};
TEcoleAnnee LireEcoleAnnee(const QString& Annee);

// The averages of a transfer request: from 2019/2020 on the three terms, before it the six
// sequences; Completes false when one of them is not computed, Manquantes then naming them (the
// terms or sequences, from 1, in order).
struct TMoyennesDemande {
    bool Trimestres = false;
    bool Completes = false;
    QList<double> Moyennes;
    QList<int> Manquantes;
};
TMoyennesDemande LireMoyennesDemande(const QString& Matricule, const QString& Annee);
// True for the years whose averages are by term (from 2019/2020 on).
bool AnneeParTrimestres(const QString& Annee);

// The year's outcome of a student, each part as it stands: his annual average when it is computed,
// the council's decision when it is made, his photo.
struct TBilanAnnuel {
    bool MoyenneTrouvee = false;
    double Moyenne = -1;
    bool DecisionTrouvee = false;
    QString Decision;
    QByteArray Photo;
};
TBilanAnnuel LireBilanAnnuel(const QString& Matricule);

struct TConfigurationEcole {
    bool Trouvee = false;
    QByteArray Logo;
    QString NomFr, NomEn, BoitePostale, PrefixeQualite, Qualite, Telephone, Ville, PrefixeRegion, Region,
        PrefixeDepartement, Departement, Localisation;
};
// The configuration row of the school year of the login.
TConfigurationEcole LireConfigurationEcole();

// "00.00/20", or "Non Classé(e)" for an average of -1.
QString TexteMoyenneDemande(double Moyenne);
