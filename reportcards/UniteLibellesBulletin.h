#pragma once
// The printed captions of report cards, class-council minutes and the honour roll, in French or
// English by the language code of the student's class ("FR", "EN"; the comparison is exact: any
// other code, "fr" included, is another code). Each caption is returned exactly as printed,
// leading and trailing blanks included: callers append values directly. For another code a
// routine returns, as fixed per caption, the empty text, the English or the French text, or the
// one text common to every code. Only GetLibSequenceAbrege reads the parameters store.

#include <QDateTime>
#include <QString>
#include <QVector>

#include <utility>

// Titles.
QString GetLibSequenceAbrege(const QString& Langue, const QString& Annee);
QString GetTitreBulletinSequentiel(const QString& Langue, int Sequence);
QString GetTitreBulletinTrimestriel(const QString& Langue, int Trimestre);
QString GetTitreBulletinTrimestreOrdinal(const QString& Langue, int Trimestre);

// Student and class block, column heads, summary and discipline blocks, visas, minutes labels.
QString GetLibEffectif(const QString& Langue, int Effectif);
QString GetLibNaissance(const QString& Langue, const QString& DateNaissance, const QString& LieuNaissance);
QString GetLibRedoublant(const QString& Langue, bool Redoublant);
QString GetLibNomPrenom(const QString& Langue);
QString GetLibMatieres(const QString& Langue);
QString GetLibCote(const QString& Langue);
QString GetLibEnseignant(const QString& Langue);
QString GetLibCompetencesVisees(const QString& Langue);
QString GetLibNotes(const QString& Langue);
QString GetLibColonneMoyenne(const QString& Langue);
QString GetLibColonneCoef(const QString& Langue);
QString GetLibTotal(const QString& Langue);
QString GetLibColonneRang(const QString& Langue);
QString GetLibColonneMoyenneClasse(const QString& Langue);
QString GetLibMin(const QString& Langue);
QString GetLibMax(const QString& Langue);
QString GetLibColonneAppreciations(const QString& Langue);
QString GetLibPoints(const QString& Langue);
QString GetLibCoef(const QString& Langue);
QString GetLibResumeGroupe(const QString& Langue);
QString GetLibTravailEleve(const QString& Langue);
QString GetLibAppreciationsTravail(const QString& Langue);
QString GetLibProfilClasse(const QString& Langue);
QString GetLibDiscipline(const QString& Langue);
QString GetLibObservations(const QString& Langue);
QString GetLibVisaChef(const QString& Langue);
QString GetLibVisaParent(const QString& Langue);
QString GetLibVisaProfPrincipal(const QString& Langue);
QString GetLibAbsencesNonJustifiees(const QString& Langue);
QString GetLibAbsencesJustifiees(const QString& Langue);
QString GetLibRetards(const QString& Langue);
QString GetLibConsignesHeures(const QString& Langue);
QString GetLibColonneAvertissement(const QString& Langue);
QString GetLibColonneBlame(const QString& Langue);
QString GetLibExclusionJours(const QString& Langue);
QString GetLibConseilDiscipline(const QString& Langue);
// The captions of the discipline rows of a card summary, by the name of their label.
QVector<std::pair<const char*, QString>> GetLibsLignesDiscipline(const QString& Langue);
QString GetLibOui(const QString& Langue);
QString GetLibTitreMoyenne(const QString& Langue);
QString GetLibNonClasse(const QString& Langue);
QString GetLibNonClasseCourt(const QString& Langue);
QString GetLibMoyGenClasse(const QString& Langue);
QString GetLibMoyDernier(const QString& Langue);
QString GetLibMoyPremier(const QString& Langue);
QString GetLibTauxReussite(const QString& Langue);
QString GetLibNombreMoyennes(const QString& Langue);
QString GetLibEcartTypeBulletin(const QString& Langue);
QString GetLibMoyenneDernier(const QString& Langue);
QString GetLibMoyennePremier(const QString& Langue);
QString GetLibMoyenneClasse(const QString& Langue);
QString GetLibEcartType(const QString& Langue);
QString GetLibElevesTraduitsCD(const QString& Langue);
QString GetLibAvertissements(const QString& Langue);
QString GetLibBlames(const QString& Langue);
QString GetLibConsignes(const QString& Langue);
QString GetLibProfTitulaire(const QString& Langue);
QString GetTitreBulletinAnnuel(const QString& Langue);
QString GetLibClasse(const QString& Langue, const QString& Classe);
QString GetLibProfPrincipal(const QString& Langue, const QString& Nom);
QString GetLibMatricule(const QString& Langue, const QString& Matricule);
QString GetLibIdentifiantUnique(const QString& Langue, const QString& Identifiant);
QString GetLibNomEleve(const QString& Langue, const QString& Nom);
QString GetLibTelParents(const QString& Langue, const QString& Telephone);
QString GetLibNumeroTelParents(const QString& Langue, const QString& Telephone);

// "Rang: " / "Rang annuel: " (English "Position: " / "Annual position: ").
QString GetLibTitreRang(const QString& Langue, bool Annuel);
// The label, then "*NC" below 0 or the average as 00.00 followed by "/20".
QString GetLibMoyenne(const QString& Langue, bool Annuel, double Moyenne);
// The rank, its suffix (1er, 2è; 1st, 2nd, 3rd, 4th, 11th, 21st, 111th), " ex" when shared, "/" and
// the head count; empty for another code and for an English rank below 1.
QString GetLibRang(const QString& Langue, int Rang, int NbExAequo, int Effectif);
QString GetLibDateImpression(const QString& Langue, const QDateTime& DateHeure);
// The product's line of the cards' page footer (French for another code).
QString GetLibProduitBulletin(const QString& Langue);
// The fixed appreciation bands (English for "EN", French otherwise): word and code of a mark.
QString GetLibAppreciation(const QString& Langue, double Note);
QString GetCodeAppreciation(const QString& Langue, double Note);
// The work line of the annual card; Exclu adds " et exclu pour mauvaise conduite" in French.
QString GetLibMentionTravail(const QString& Langue, bool Exclu, double Moyenne);
QString GetLibTableauHonneur(const QString& Langue, bool SansMention, double Moyenne);

// Minutes titles.
QString GetTitrePVSequentiel(const QString& Langue, const QString& Sequence, const QString& Classe);
QString GetTitrePVTrimestriel(const QString& Langue, const QString& Trimestre, const QString& Classe);
QString GetTitrePVAnnuel(const QString& Langue, const QString& Classe);
