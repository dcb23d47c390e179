/*
 * Builds the captions printed on report cards and minutes from a language code plus, where needed,
 * a number, a name or a mark. Most routines hand a French and an English text to Lib, which picks
 * one by the code and applies the caption's own TAutre rule to a code that is neither. The wording
 * of marks goes through Appreciation instead, which compares the printed value with ordered band
 * tables. Averages, ranks and work mentions test the code themselves, so their fallback stands in
 * their own bodies. Nothing is kept between calls, so the routines need no particular order.
 */
#include "UniteLibellesBulletin.h"

#include "MoyenneImprimee.h"
#include "ReportTypes.h"
#include "UnitParametres.h"

namespace {

// What a caption gives for a code that is neither "FR" nor "EN". Meme is for captions whose French
// and English texts are identical; Lib then returns the French argument, so the two arguments have
// to stay equal for the name to hold.
enum class TAutre { Vide, Anglais, Francais, Meme };

// Both texts arrive already built, since C++ evaluates arguments before the call. A caption's
// French and English forms are therefore both composed although at most one is returned, and each
// expression has to be valid whatever the language.
QString Lib(const QString& Langue, const QString& fr, const QString& en, TAutre autre)
{
    if (Langue == QStringLiteral("FR")) return fr;
    if (Langue == QStringLiteral("EN")) return en;
    // The switch has no default label, so a compiler that checks enum switches can point out a new
    // TAutre value left without a case. Vide leaves the switch for the empty return below.
    switch (autre) {
    case TAutre::Anglais: return en;
    case TAutre::Francais:
    case TAutre::Meme: return fr;
    case TAutre::Vide: break;
    }
    return QString();
}

// Picks from a list counted from 1, as sequences and terms are: n = 2 gives textes[1]. A number
// outside the list gives an empty text instead of an index out of range.
QString Numero(const QStringList& textes, int n)
{
    return n >= 1 && n <= textes.size() ? textes[n - 1] : QString();
}

// One band of a marks scale. A band has no lower bound of its own: it starts where the previous
// entry ends, so the entries have to stay in ascending order of Jusqua.
struct TBande {
    double Jusqua;  // upper bound, excluded (the last one included)
    const char* Mot;
    const char* Code;
};

// Scanned from the start until the mark is below Jusqua: 11.5 passes 5, 7, 8, 9 and 10 and stops
// at 12, "Passable". The accented words are UTF-8 bytes, which is why they are read back with
// fromUtf8.
const TBande BandesFr[] = {{5, "Nul", "N"},          {7, "Très faible", "TF"}, {8, "Faible", "F"},    {9, "Insuffisant", "Ins"},
                           {10, "Médiocre", "Me"},   {12, "Passable", "PA"},   {14, "Assez bien", "AB"}, {16, "Bien", "B"},
                           {18, "Très bien", "TB"},  {20, "Excellent", "Ex"}};
const TBande BandesEn[] = {{4, "Very weak", "VW"}, {6, "Very poor", "VP"}, {8, "Poor", "P"},  {10, "Below average", "BA"},
                           {12, "Average", "AVG"}, {14, "Fair", "F"},      {16, "Good", "G"}, {18, "Very good", "VG"}};

// Word (Code false) or code of a mark in the fixed bands, the mark taken as it prints.
QString Appreciation(const QString& Langue, double NoteLue, bool Code)
{
    const bool en = Langue == QStringLiteral("EN");
    // The sign is tested on the mark as received, before any rounding, so a negative value counts
    // as not classified however close to zero it is. The code "NC" is the same in both languages;
    // only the word differs.
    if (NoteLue < 0) return Code ? QStringLiteral("NC") : (en ? QStringLiteral("Not classified") : QStringLiteral("Non classé"));
    // From here on the bands see the printed value, so the word agrees with the figure beside it
    // even when the stored mark lies just on the other side of a bound.
    const double Note = MoyenneImprimee(NoteLue);
    if (Note > 20) return QString();
    if (en) {
        for (const TBande& b : BandesEn)
            if (Note < b.Jusqua) return QString::fromUtf8(Code ? b.Code : b.Mot);
        // Reached from 18 up to and including 20. English has no separate word for a full 20,
        // whereas French does below.
        return Code ? QStringLiteral("Exc") : QStringLiteral("Excellent");
    }
    // Has to come before the loop: the last French bound is 20 and the test there is strict, so a
    // full mark would match no band.
    if (Note == 20) return Code ? QStringLiteral("Prf") : QStringLiteral("Parfait");
    for (const TBande& b : BandesFr)
        if (Note < b.Jusqua) return QString::fromUtf8(Code ? b.Code : b.Mot);
    // A number below 20 has already matched a band, because the last bound is 20; this return
    // closes the function for anything the comparisons did not catch.
    return QString();
}

} // namespace

// Gives the short name of a sequence for a school year. An unknown language code leaves before the
// parameters are read, and years before 2019/2020 give the fixed "SEQ" without reading them
// either.
QString GetLibSequenceAbrege(const QString& Langue, const QString& Annee)
{
    if (Langue != QStringLiteral("FR") && Langue != QStringLiteral("EN")) return QString();
    // A text comparison, which follows the order of time only while years are written in the same
    // "2019/2020" form: "2018/2019" sorts before it. An empty year also sorts before it and so
    // gives "SEQ".
    if (Annee < QStringLiteral("2019/2020")) return QStringLiteral("SEQ");
    return TParametre::GetParamValueText(Annee,
                                         Langue == QStringLiteral("FR") ? QStringLiteral("REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR")
                                                                        : QStringLiteral("REPORT_SCHOOL_YEAR_DIVISION_SHORT_EN"),
                                         QStringLiteral("SEQ"));
}

QString GetTitreBulletinSequentiel(const QString& Langue, int Sequence)
{
    // Sequence 7 is the catch-up session. It is handled before the range test, which would
    // otherwise turn it into an empty title as it does for 0 or 8.
    if (Sequence == 7) return Lib(Langue, QStringLiteral("Bulletin session de rattrapage"), QStringLiteral("Catch up session report"), TAutre::Vide);
    if (Sequence < 1 || Sequence > 6) return QString();
    // French prints the digit, English an ordinal word from the list: 3 gives "Bulletin séquentiel
    // N° 3" or "Third sequence report". The range test and the six entries go together; widening
    // one alone would leave an English title empty.
    return Lib(Langue, QStringLiteral("Bulletin séquentiel N° %1").arg(Sequence),
               Numero({QStringLiteral("First sequence report"), QStringLiteral("Second sequence report"),
                       QStringLiteral("Third sequence report"), QStringLiteral("Fourth sequence report"),
                       QStringLiteral("Fifth sequence report"), QStringLiteral("Sixth sequence report")},
                      Sequence),
               TAutre::Vide);
}

// Same construction as the sequence title, for terms 1 to 3 and without a catch-up case. Term 2
// gives "Bulletin trimestriel N° 2" or "Second term report".
QString GetTitreBulletinTrimestriel(const QString& Langue, int Trimestre)
{
    if (Trimestre < 1 || Trimestre > 3) return QString();
    return Lib(Langue, QStringLiteral("Bulletin trimestriel N° %1").arg(Trimestre),
               Numero({QStringLiteral("First term report"), QStringLiteral("Second term report"), QStringLiteral("Third term report")},
                      Trimestre),
               TAutre::Vide);
}

// Differs from GetTitreBulletinTrimestriel in French only, where the term is written as an
// ordinal: term 2 gives "Bulletin 2ème trimestre". The English titles are the same in both, so a
// change of wording there concerns the two routines.
QString GetTitreBulletinTrimestreOrdinal(const QString& Langue, int Trimestre)
{
    if (Trimestre < 1 || Trimestre > 3) return QString();
    return Lib(Langue,
               Numero({QStringLiteral("Bulletin 1er trimestre"), QStringLiteral("Bulletin 2ème trimestre"),
                       QStringLiteral("Bulletin 3ème trimestre")},
                      Trimestre),
               Numero({QStringLiteral("First term report"), QStringLiteral("Second term report"), QStringLiteral("Third term report")},
                      Trimestre),
               TAutre::Vide);
}

QString GetLibEffectif(const QString& Langue, int Effectif)
{
    return Lib(Langue, QStringLiteral("Effectif : %1").arg(Effectif), QStringLiteral("Enrolment : %1").arg(Effectif), TAutre::Vide);
}

// The date comes in as text and is printed as received, so the zero date is recognised only in the
// exact form "30/12/1899". The labels stay when it is dropped: with the place Douala, English
// gives "Born on :  at : Douala", ready to be completed by hand.
QString GetLibNaissance(const QString& Langue, const QString& DateNaissance, const QString& LieuNaissance)
{
    // A birth date never entered (the zero date) prints as nothing.
    const QString date = DateNaissance == QStringLiteral("30/12/1899") ? QString() : DateNaissance;
    return Lib(Langue, QStringLiteral("Né(e) le : ") + date + QStringLiteral(" à : ") + LieuNaissance,
               QStringLiteral("Born on : ") + date + QStringLiteral(" at : ") + LieuNaissance, TAutre::Vide);
}

QString GetLibRedoublant(const QString& Langue, bool Redoublant)
{
    return Lib(Langue, Redoublant ? QStringLiteral("Redoublant : Oui") : QStringLiteral("Redoublant : Non"),
               Redoublant ? QStringLiteral("Repeater : Yes") : QStringLiteral("Repeater : No"), TAutre::Vide);
}

QString GetLibNomPrenom(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Noms & prénom : "), QStringLiteral("Name & surname : "), TAutre::Vide);
}

QString GetLibMatieres(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Matières"), QStringLiteral("Subjects"), TAutre::Vide);
}

QString GetLibCote(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Cote"), QStringLiteral("Grade"), TAutre::Vide);
}

QString GetLibEnseignant(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Enseignant"), QStringLiteral("Teacher"), TAutre::Vide);
}

QString GetLibCompetencesVisees(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Compétences visées"), QStringLiteral("Targeted competences"), TAutre::Vide);
}

QString GetLibNotes(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Notes"), QStringLiteral("Marks"), TAutre::Vide);
}

QString GetLibColonneMoyenne(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moy."), QStringLiteral("AV."), TAutre::Vide);
}

// The two texts are equal, yet the rule is Vide and not Meme: a code other than "FR" or "EN" gets
// an empty column head. Total, Min, Max and Coef below behave the same way.
QString GetLibColonneCoef(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Cf"), QStringLiteral("Cf"), TAutre::Vide);
}

QString GetLibTotal(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Total"), QStringLiteral("Total"), TAutre::Vide);
}

QString GetLibColonneRang(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Rg"), QStringLiteral("Pos"), TAutre::Vide);
}

QString GetLibColonneMoyenneClasse(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("MGC"), QStringLiteral("CA"), TAutre::Vide);
}

QString GetLibMin(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Min"), QStringLiteral("Min"), TAutre::Vide);
}

QString GetLibMax(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Max"), QStringLiteral("Max"), TAutre::Vide);
}

QString GetLibColonneAppreciations(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Appréciations"), QStringLiteral("Remarks"), TAutre::Vide);
}

QString GetLibPoints(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Points"), QStringLiteral("Marks"), TAutre::Vide);
}

QString GetLibCoef(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Coef"), QStringLiteral("Coef"), TAutre::Vide);
}

QString GetLibResumeGroupe(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Résumé groupe "), QStringLiteral("Group summary "), TAutre::Vide);
}

// From here the headings of the summary blocks fall back to French or to a common text, so a card
// in another language still carries them, unlike the column heads above.
QString GetLibTravailEleve(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Travail de l'élève"), QStringLiteral("Student's performance"), TAutre::Francais);
}

QString GetLibAppreciationsTravail(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Appréciations du travail"), QStringLiteral("Evaluations"), TAutre::Francais);
}

QString GetLibProfilClasse(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Profil de la classe"), QStringLiteral("Class profile"), TAutre::Francais);
}

QString GetLibDiscipline(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Discipline"), QStringLiteral("Discipline"), TAutre::Meme);
}

QString GetLibObservations(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Observations"), QStringLiteral("Observations"), TAutre::Meme);
}

QString GetLibVisaChef(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Visa du chef d'établissement"), QStringLiteral("Visa of the Principal"), TAutre::Francais);
}

QString GetLibVisaParent(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Visa du parent"), QStringLiteral("Visa of the parent"), TAutre::Francais);
}

QString GetLibVisaProfPrincipal(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Visa professeur principal"), QStringLiteral("Visa of the class master"), TAutre::Francais);
}

QString GetLibAbsencesNonJustifiees(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Abs. non J. (h)"), QStringLiteral("Not J. abs. (h)"), TAutre::Vide);
}

QString GetLibAbsencesJustifiees(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Abs. just. (h)"), QStringLiteral("Just. abs. (h)"), TAutre::Vide);
}

QString GetLibRetards(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Retards (h)"), QStringLiteral("Lateness (h)"), TAutre::Vide);
}

QString GetLibConsignesHeures(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Consignes (h)"), QStringLiteral("Punishments (h)"), TAutre::Vide);
}

QString GetLibColonneAvertissement(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Avert."), QStringLiteral("Warning"), TAutre::Vide);
}

// The French caption ends with a blank and the English one does not. The blank belongs to the
// printed text, so trimming it would change the caption.
QString GetLibColonneBlame(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Blâme "), QStringLiteral("Blame"), TAutre::Vide);
}

QString GetLibExclusionJours(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Excl. (j)"), QStringLiteral("Excl. (d)"), TAutre::Vide);
}

QString GetLibConseilDiscipline(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("CD"), QStringLiteral("DC"), TAutre::Vide);
}

QString GetLibOui(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Oui"), QStringLiteral("Yes"), TAutre::Vide);
}

QString GetLibTitreMoyenne(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moyenne : "), QStringLiteral("Average : "), TAutre::Vide);
}

// The long form, with French for another code. The English spelling has a capital C, whereas
// Appreciation writes "Not classified", so the two texts cannot be compared with each other.
QString GetLibNonClasse(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Non classé"), QStringLiteral("Not Classified"), TAutre::Francais);
}

// One mark for every language, which lets GetLibMoyenne use it without looking at the code first.
QString GetLibNonClasseCourt(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("*NC"), QStringLiteral("*NC"), TAutre::Meme);
}

QString GetLibMoyGenClasse(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moy. gén. classe "), QStringLiteral("Class AVG. "), TAutre::Vide);
}

QString GetLibMoyDernier(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moy. dernier "), QStringLiteral("Lowest AVG. "), TAutre::Vide);
}

QString GetLibMoyPremier(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moy. premier "), QStringLiteral("Highest AVG. "), TAutre::Vide);
}

QString GetLibTauxReussite(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Taux R. "), QStringLiteral("Success R. "), TAutre::Vide);
}

QString GetLibNombreMoyennes(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Nbr Moy. "), QStringLiteral("Num. AVG "), TAutre::Vide);
}

QString GetLibEcartTypeBulletin(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Écart-type "), QStringLiteral("Typical gap "), TAutre::Vide);
}

// From here to GetTitreBulletinAnnuel the fallback is English. GetLibMoyDernier above is a
// separate, shorter caption that stays empty for another code, so the two are not interchangeable.
QString GetLibMoyenneDernier(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moyenne Dernier : "), QStringLiteral("Smallest Avg: "), TAutre::Anglais);
}

QString GetLibMoyennePremier(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moyenne Premier : "), QStringLiteral("Highest Avg: "), TAutre::Anglais);
}

QString GetLibMoyenneClasse(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Moyenne de la classe : "), QStringLiteral("Classe Average: "), TAutre::Anglais);
}

QString GetLibEcartType(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Écart type : "), QStringLiteral("Standard Deviation: "), TAutre::Anglais);
}

QString GetLibElevesTraduitsCD(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Élèves traduits au CD :"), QStringLiteral("Students brought to the DB: "), TAutre::Anglais);
}

// The leading blank lets the caption follow a count directly: "3" and this text give "3 Warnings".
// GetLibBlames and GetLibConsignes are built the same way.
QString GetLibAvertissements(const QString& Langue)
{
    return Lib(Langue, QStringLiteral(" Avertissements"), QStringLiteral(" Warnings"), TAutre::Anglais);
}

QString GetLibBlames(const QString& Langue)
{
    return Lib(Langue, QStringLiteral(" Blâmes"), QStringLiteral(" Blames"), TAutre::Anglais);
}

QString GetLibConsignes(const QString& Langue)
{
    return Lib(Langue, QStringLiteral(" de Consigne"), QStringLiteral(" of Instructions"), TAutre::Anglais);
}

QString GetLibProfTitulaire(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Professeur Titulaire : "), QStringLiteral("Head Teacher: "), TAutre::Anglais);
}

QString GetTitreBulletinAnnuel(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("Bulletin Annuel"), QStringLiteral("Annual Report Card"), TAutre::Anglais);
}

QString GetLibClasse(const QString& Langue, const QString& Classe)
{
    return Lib(Langue, QStringLiteral("Classe : ") + Classe, QStringLiteral("Class : ") + Classe, TAutre::Vide);
}

QString GetLibProfPrincipal(const QString& Langue, const QString& Nom)
{
    return Lib(Langue, QStringLiteral("Prof. principal : ") + Nom, QStringLiteral("Class master : ") + Nom, TAutre::Vide);
}

QString GetLibMatricule(const QString& Langue, const QString& Matricule)
{
    return Lib(Langue, QStringLiteral("Matricule : ") + Matricule, QStringLiteral("Reg. Number : ") + Matricule, TAutre::Vide);
}

QString GetLibIdentifiantUnique(const QString& Langue, const QString& Identifiant)
{
    return Lib(Langue, QStringLiteral("Identifiant Unique : ") + Identifiant, QStringLiteral("Unique Identifier : ") + Identifiant, TAutre::Vide);
}

QString GetLibNomEleve(const QString& Langue, const QString& Nom)
{
    return Lib(Langue, QStringLiteral("Noms & prénom : ") + Nom, QStringLiteral("Name & surname : ") + Nom, TAutre::Vide);
}

QString GetLibTelParents(const QString& Langue, const QString& Telephone)
{
    return Lib(Langue, QStringLiteral("Tél. Père/Mère/Tuteur : ") + Telephone, QStringLiteral("Tel. Father/Mother/Tutor : ") + Telephone, TAutre::Vide);
}

QString GetLibNumeroTelParents(const QString& Langue, const QString& Telephone)
{
    return Lib(Langue, QStringLiteral("Tél. Père/Mère/Tuteur : ") + Telephone, QStringLiteral("Phone N° Father/Mother/Tutor : ") + Telephone, TAutre::Vide);
}

QString GetLibTitreRang(const QString& Langue, bool Annuel)
{
    return Lib(Langue, Annuel ? QStringLiteral("Rang annuel: ") : QStringLiteral("Rang: "),
               Annuel ? QStringLiteral("Annual position: ") : QStringLiteral("Position: "), TAutre::Anglais);
}

// Does not go through Lib: a code other than "FR" gets the English label. The value is composed
// first and shared by the four labels, so an annual average of -1 gives "Moyenne annuelle: *NC" in
// French, with no "/20" after it.
QString GetLibMoyenne(const QString& Langue, bool Annuel, double Moyenne)
{
    const QString valeur = Moyenne < 0 ? GetLibNonClasseCourt(Langue)
                                       : FormatMask(QStringLiteral("00.00"), Moyenne) + QStringLiteral("/20");
    const bool fr = Langue == QStringLiteral("FR");
    if (fr) return (Annuel ? QStringLiteral("Moyenne annuelle: ") : QStringLiteral("Moyenne: ")) + valeur;
    return (Annuel ? QStringLiteral("Annual average: ") : QStringLiteral("Average: ")) + valeur;
}

// Builds the text in the order rank, suffix, tie mark, head count: rank 22 shared by 2 among 60
// gives "22nd ex/60" in English and "22è ex/60" in French. The rank and the head count are not
// checked against each other.
QString GetLibRang(const QString& Langue, int Rang, int NbExAequo, int Effectif)
{
    QString suffixe;
    if (Langue == QStringLiteral("FR")) {
        // French needs only two suffixes and does not test the rank, so 0 comes out as "0è"; the
        // refusal of a rank below 1 belongs to the English branch.
        suffixe = Rang == 1 ? QStringLiteral("er") : QStringLiteral("è");
    } else if (Langue == QStringLiteral("EN")) {
        if (Rang < 1) return QString();
        // 11, 12 and 13 take "th" in every hundred, so they are tested on the last two digits
        // before the last digit is looked at: 112 leaves 12 and gives "112th", while 122 leaves 22
        // and then 2, giving "122nd".
        const int deux = Rang % 100;
        if (deux >= 11 && deux <= 13) suffixe = QStringLiteral("th");
        else if (Rang % 10 == 1) suffixe = QStringLiteral("st");
        else if (Rang % 10 == 2) suffixe = QStringLiteral("nd");
        else if (Rang % 10 == 3) suffixe = QStringLiteral("rd");
        else suffixe = QStringLiteral("th");
    } else {
        return QString();
    }
    // NbExAequo counts from 2: a value of 0 or 1 is read as a rank held by one student alone and
    // adds nothing.
    return QString::number(Rang) + suffixe + (NbExAequo >= 2 ? QStringLiteral(" ex") : QString()) + QLatin1Char('/') +
           QString::number(Effectif);
}

QString GetLibProduitBulletin(const QString& Langue)
{
    return Lib(Langue, QStringLiteral("TALVEN Duruzi - gestion des notes et des bulletins"),
               QStringLiteral("TALVEN Duruzi - marks and report cards"), TAutre::Francais);
}

// In Qt's format MM is the month and mm the minutes, and HH counts 24 hours, so the case of these
// letters matters. An invalid DateHeure gives two empty texts and leaves only the words around
// them.
QString GetLibDateImpression(const QString& Langue, const QDateTime& DateHeure)
{
    const QString date = DateHeure.toString(QStringLiteral("dd/MM/yyyy"));
    const QString heure = DateHeure.toString(QStringLiteral("HH:mm:ss"));
    return Lib(Langue, QStringLiteral("Imprimé le ") + date + QStringLiteral(" à ") + heure,
               QStringLiteral("Printed on ") + date + QStringLiteral(" at ") + heure, TAutre::Vide);
}

// Shares Appreciation with GetCodeAppreciation, so the word and the code of one mark come from the
// same band: 15 gives "Bien" here and "B" there.
QString GetLibAppreciation(const QString& Langue, double Note)
{
    return Appreciation(Langue, Note, false);
}

QString GetCodeAppreciation(const QString& Langue, double Note)
{
    return Appreciation(Langue, Note, true);
}

// Walks the bands upward, each test relying on the ones before it: a printed 7.5 gives
// "Avertissement Travail", 12.5 "Tableau d'Honneur" and 13 the encouragements. From 8 up to 12
// there is no mention. A code other than "FR" gets the English wording, where both lower bands
// read "Warning".
QString GetLibMentionTravail(const QString& Langue, bool Exclu, double MoyenneLue)
{
    const bool fr = Langue == QStringLiteral("FR");
    // The bands are judged on the average as it prints beside the mention.
    const double Moyenne = MoyenneLue < 0 ? MoyenneLue : MoyenneImprimee(MoyenneLue);
    QString texte;
    // A negative average means no mention. It was left unrounded above so that it cannot reach
    // zero and fall into the lowest band.
    if (Moyenne < 0) texte.clear();
    else if (Moyenne < 7) texte = fr ? QStringLiteral("Blâme Travail") : QStringLiteral("Warning");
    else if (Moyenne < 8) texte = fr ? QStringLiteral("Avertissement Travail") : QStringLiteral("Warning");
    else if (Moyenne < 12) texte.clear();
    else if (Moyenne < 13) texte = fr ? QStringLiteral("Tableau d'Honneur") : QStringLiteral("Honour Roll");
    else if (Moyenne < 14) texte = fr ? QStringLiteral("Tableau d'Honneur, Encouragements") : QStringLiteral("Encouraging Roll");
    else texte = fr ? QStringLiteral("Tableau d'Honneur, Félicitations") : QStringLiteral("Congratulations Roll");
    // Appended after the bands, so it does not depend on the average: with no mention the French
    // result is this text alone, leading blank included.
    if (Exclu && fr) texte += QStringLiteral(" et exclu pour mauvaise conduite");
    return texte;
}

// The honour roll part of GetLibMentionTravail. The limit of 12 is the start of its first honours
// band, so the two warnings cannot come out here; moving one limit means moving the other. The
// average is passed on as received because the called routine rounds it itself.
QString GetLibTableauHonneur(const QString& Langue, bool SansMention, double Moyenne)
{
    if (SansMention || Moyenne < 0 || MoyenneImprimee(Moyenne) < 12) return QString();
    return GetLibMentionTravail(Langue, false, Moyenne);
}

// Here the sequence is text and is not checked: only the exact "7" selects the catch-up title, and
// anything else, an empty text included, is printed as given. "3" and "4A" give "Sequential report
// N°:3 , class : 4A".
QString GetTitrePVSequentiel(const QString& Langue, const QString& Sequence, const QString& Classe)
{
    if (Sequence == QStringLiteral("7"))
        return Lib(Langue, QStringLiteral("Procès verbal session de rattrapage, classe de : ") + Classe,
                   QStringLiteral("Sequential report catch-up session , class : ") + Classe, TAutre::Vide);
    return Lib(Langue, QStringLiteral("Procès verbal Séquentiel N°:") + Sequence + QStringLiteral(", classe de : ") + Classe,
               QStringLiteral("Sequential report N°:") + Sequence + QStringLiteral(" , class : ") + Classe, TAutre::Vide);
}

QString GetTitrePVTrimestriel(const QString& Langue, const QString& Trimestre, const QString& Classe)
{
    return Lib(Langue, QStringLiteral("Procès verbal Trimestriel N° ") + Trimestre + QStringLiteral(", classe de ") + Classe,
               QStringLiteral("Term report N° : ") + Trimestre + QStringLiteral(", class : ") + Classe, TAutre::Vide);
}

QString GetTitrePVAnnuel(const QString& Langue, const QString& Classe)
{
    return Lib(Langue, QStringLiteral("Procès verbal Annuel, classe de ") + Classe, QStringLiteral("Annual report, class : ") + Classe,
               TAutre::Vide);
}

// Pairs each discipline caption with the name of the label that receives it. The names are lookup
// keys and keep their spelling, odd as it looks, because a caller finds the labels by them. They
// are string literals, so the pointers stay valid after the vector is gone. For a code other than
// "FR" or "EN" the eight texts are empty.
QVector<std::pair<const char*, QString>> GetLibsLignesDiscipline(const QString& Langue)
{
    return {{"QRLabelAnscencesIjustifiees", GetLibAbsencesNonJustifiees(Langue)},
            {"QRLabelAbscencesJustifiees", GetLibAbsencesJustifiees(Langue)},
            {"QRLabelRetards", GetLibRetards(Langue)},
            {"QRLabelConsigne", GetLibConsignesHeures(Langue)},
            {"QRLabelAvertissements", GetLibColonneAvertissement(Langue)},
            {"QRLabelBlames", GetLibColonneBlame(Langue)},
            {"QRLabelExclusions", GetLibExclusionJours(Langue)},
            {"QRLabelConseilDisciplinaire", GetLibConseilDiscipline(Langue)}};
}
