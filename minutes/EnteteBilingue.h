#pragma once
// The bilingual school header of the minutes and the evaluation transcripts, top to bottom: the
// three national lines with their fixed texts, then the school's name, motto, postal line and
// school year, filled from the identity settings (no fixed text). Each printout places the lines
// at its own heights and takes as many as it prints.

struct TLigneEnteteBilingue {
    const char* Fr;       // component name of the French column
    const char* En;       // component name of the English column
    const char* TexteFr;
    const char* TexteEn;
};

inline constexpr TLigneEnteteBilingue LignesEnteteBilingue[] = {
    {"QRLabel46", "RepublicDUCamerounQRLabel", "REPUBLIQUE DU CAMEROUN", "REPUBLIC OF CAMEROON"},
    {"QRLabel17", "DeviseQRLabel", "Paix-Travail-Patrie", "Peace-Work-Fatherland"},
    {"QRLabel2", "MinistereQRLabel", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES", "MINISTRY OF SECONDARY EDUCATION"},
    {"QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais", "", ""},
    {"QRLabelDeviseFrancais", "QRLabelDeviseAnglais", "", ""},
    {"QRLabelBoitePostaleTelephoneVilleFrancais", "QRLabelBoitePostaleTelephoneVilleAnglais", "", ""},
    {"QRLabelAnneeScolaireFrancais", "QRLabelAnneeScolaireAnglais", "", ""},
};
