#pragma once
// What each parameter of a school year may hold: one rule per key, in one place. The write of a
// parameter (TParametre::UpdateDansTransaction, which the parameter list's editors, the module
// settings form and the first-run wizard all reach) refuses inside its transaction any value its
// rule does not take, so that no form can store what another refuses; the forms take their bounds
// from the same rule, and a reader that cannot work with another value says so in the same words.
//
// A key of the catalogue that has a bound has its own rule (the minimum number of sequences, the
// pass mark, the honour-roll threshold); a key of the school's identity holds no more than its
// column of `configuration`; any other key follows its type: a whole number (E), a number (R),
// "1" or "0" (B), one of the values the year lists for it in `parametres_values` (LOV), a text
// (CH), a picture (IM, which no text rule reaches).

#include "Exceptions.h"

#include <QString>
#include <QStringList>

enum class TGenreParametre { Texte, Entier, Reel, OuiNon, Liste, Image };

struct TRegleParametre {
    TGenreParametre Genre = TGenreParametre::Texte;
    // A whole number or a number: bounded from Bas to Haut when Borne, with at most Decimales
    // decimals (-1: any); Sens says what the upper bound is ("le nombre de séquences de l'année").
    bool Borne = false;
    double Bas = 0;
    double Haut = 0;
    int Decimales = -1;
    QString Sens;
    // A text: the most characters it may hold.
    int Longueur = 0;
    // A list: the values it may take, in the order the year lists them.
    QStringList Valeurs;
};

// The key of the minimum number of sequences a student needs to be ranked for the year.
extern const QString CleMinSequences;
// The keys of the pass mark and of the average from which the honour roll congratulates.
extern const QString CleMoyenneAdmission;
extern const QString CleMoyenneFelicitations;

// The rule of the key Nom, a parameter of type TypeParam, without what only the year says (the
// values of a list, the length of a column): for the bounds a form gives its fields.
TRegleParametre RegleParametre(const QString& Nom, const QString& TypeParam);
// The whole rule, with the values the year Annee lists for a list parameter and the length of the
// column a text is kept in (read on the year's connection, inside the caller's transaction when
// one is open).
TRegleParametre RegleParametreAnnee(const QString& Annee, const QString& Nom, const QString& TypeParam);

// Whether the text Valeur is a value the rule takes (a number read with "," or "." as its
// separator, its blanks around it cut; "1" and "0" as they stand; a list value as listed).
bool ValeurConforme(const TRegleParametre& Regle, const QString& Valeur);
// What the rule asks, as the messages end: "tapez un nombre entier de 1 à 6, le nombre de
// séquences de l'année".
QString ConsigneParametre(const TRegleParametre& Regle);
// The refusal of Valeur by the rule, in French, naming the field as Champ says it ("Min séquence"),
// the value refused and what is asked; empty when the rule takes it. An empty value is said to
// be required.
QString RefusSelonRegle(const TRegleParametre& Regle, const QString& Champ, const QString& Valeur);

// The refusal of Valeur for the parameter Nom of the year Annee (its type TypeParam, its
// description Description, both as the year holds them), naming the parameter and its rule and
// saying that nothing was saved; empty when its rule takes it.
QString RefusValeurParametre(const QString& Annee, const QString& Nom, const QString& TypeParam, const QString& Description,
                             const QString& Valeur);

// Where the user mends the parameter Nom, as a menu path: the report-card settings that Paramètres >
// Paramètres propres à TALVEN Duruzi holds (Min séquence, the format, the reminder of the averages)
// there, any other in the parameter list (Paramètres > Modifier les paramètres).
QString CheminCorrectionParametre(const QString& Nom);

// What stops a reader of the parameter Nom that holds Valeur, refused by its rule: "Le paramètre
// NOM a une valeur incorrecte : « 25 ». Corrigez-le dans <menu> (<what the rule asks>). Calcul
// interrompu."
QString ArretParametre(const QString& Nom, const QString& Valeur, const TRegleParametre& Regle);

// A parameter as a computation or a printout reads it, when its rule matters to what it does (a
// bound, a list): the stored text without its blanks at both ends (Defaut when the year Annee holds
// no row of the key). A value its rule refuses (kept from a former version of the program, or
// written by another program: a pass mark of 25 or "abc", a method its list does not offer) is
// neither used as it stands nor replaced by another: it stops the reader, which raises ArretParametre
// (Exception). The rule is the key's as the program knows it, of type TypeParam (a former write may
// have changed the type the year holds). For a list, Calculables, when given, are the values the
// reader can work with, the same the year lists for the key (a method of computation): the rule's
// list is then theirs; else the year's list.
QString LireParametreRegle(const QString& Annee, const QString& Nom, const QString& TypeParam, const QString& Defaut,
                           const QStringList& Calculables = {});
// The same for an average out of 20 (the pass mark, the honour-roll threshold), as a number.
double LireMoyenneParametre(const QString& Annee, const QString& Nom, double Defaut);
// The same for the report cards' format (REPORT_REPORT_TEMPLATE): one of FormatsBulletin().
QString LireFormatBulletin(const QString& Annee, const QString& Defaut);
// The same for the kind of the averages the term cards remind (REPORT_TYPE_OF_MARK_TO_REMIND):
// "Séquentielle" or "Trimestrielle".
QString LireTypeRappelMoyenne(const QString& Annee);

// The refusal of a value by its parameter's rule, raised by the write of a parameter: the value
// given is refused, not the moment it was given (the form shows the stored value again).
class ERefusValeurParametre : public ERefus {
public:
    using ERefus::ERefus;
};
