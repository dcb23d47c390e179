#pragma once
// A matricule format (table generation_matricule) and the generator of matricules.
//
// A format has a prefix, an infix and a suffix; each is absent ("#"), generated ("*": a run of
// characters of its class, between its least and greatest length) or a fixed text. A generated
// suffix of digits ("2") with SuffixeSerie "0" is a serial number continuing the highest matching
// matricule of the format's scope. Scope (Level, CodeEntite): "0" the school ("####"), "1" a
// section, "2" a level, "3" a class.

#include "ObjectLists.h"

#include <QString>
#include <QStringList>

#include <memory>

class TCParamMatricule : public TObject {
public:
    TCParamMatricule(int Id, const QString& Prefixe, int PrefixeMin, int PrefixeMax, const QString& PrefixeChar,
                     const QString& Infixe, int InfixeMin, int InfixeMax, const QString& InfixeChar, const QString& Suffixe,
                     int SuffixeMin, int SuffixeMax, const QString& SuffixeChar, const QString& SuffixeSerie,
                     const QString& Level, const QString& CodeEntite);
    TCParamMatricule(const QString& Prefixe, int PrefixeMin, int PrefixeMax, const QString& PrefixeChar, const QString& Infixe,
                     int InfixeMin, int InfixeMax, const QString& InfixeChar, const QString& Suffixe, int SuffixeMin,
                     int SuffixeMax, const QString& SuffixeChar, const QString& SuffixeSerie, const QString& Level,
                     const QString& CodeEntite);
    TCParamMatricule(const QString& Prefixe, int PrefixeMin, int PrefixeMax, const QString& PrefixeChar, const QString& Infixe,
                     int InfixeMin, int InfixeMax, const QString& InfixeChar, const QString& Suffixe, int SuffixeMin,
                     int SuffixeMax, const QString& SuffixeChar, const QString& SuffixeSerie, const QString& Level);

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetPrefixe() const { return Prefixe; }
    void SetPrefixe(const QString& v) { Prefixe = v; }
    int GetPrefixeMin() const { return PrefixeMin; }
    void SetPrefixeMin(int v) { PrefixeMin = v; }
    int GetPrefixeMax() const { return PrefixeMax; }
    void SetPrefixeMax(int v) { PrefixeMax = v; }
    QString GetPrefixeChar() const { return PrefixeChar; }
    void SetPrefixeChar(const QString& v) { PrefixeChar = v; }
    QString GetInfixe() const { return Infixe; }
    void SetInfixe(const QString& v) { Infixe = v; }
    int GetInfixeMin() const { return InfixeMin; }
    void SetInfixeMin(int v) { InfixeMin = v; }
    int GetInfixeMax() const { return InfixeMax; }
    void SetInfixeMax(int v) { InfixeMax = v; }
    QString GetInfixeChar() const { return InfixeChar; }
    void SetInfixeChar(const QString& v) { InfixeChar = v; }
    QString GetSuffixe() const { return Suffixe; }
    void SetSuffixe(const QString& v) { Suffixe = v; }
    int GetSuffixeMin() const { return SuffixeMin; }
    void SetSuffixeMin(int v) { SuffixeMin = v; }
    int GetSuffixeMax() const { return SuffixeMax; }
    void SetSuffixeMax(int v) { SuffixeMax = v; }
    QString GetSuffixeChar() const { return SuffixeChar; }
    void SetSuffixeChar(const QString& v) { SuffixeChar = v; }
    QString GetSuffixeSerie() const { return SuffixeSerie; }
    void SetSuffixeSerie(const QString& v) { SuffixeSerie = v; }
    QString GetLevel() const { return Level; }
    void SetLevel(const QString& v) { Level = v; }
    QString GetCodeEntite() const { return CodeEntite; }
    void SetCodeEntite(const QString& v) { CodeEntite = v; }

    // The finders read the school-year connection; the first matching row, nullptr when none or on
    // any error.
    static TCParamMatricule* FindByCodeEntite(const QString& CodeEntite);
    // With CodeEntite "####" any row of the level.
    static TCParamMatricule* FindByLevelCodeEntite(const QString& Level, const QString& CodeEntite);

    // A matricule made by the format, free in table personne unless Sample is set (an example that
    // is never compared). Raises when the format can make no free matricule.
    static QString Generate(const TCParamMatricule* Param, bool Sample);
    // A matricule for a new student of the class, by the format of the class, else of its level,
    // of its section, of the school, else by the built-in format (two digits of the year, a
    // letter, a three-digit serial number).
    static QString Generate(const QString& CodeClasse, const QString& Annee, bool Sample);
    // Count distinct matricules for new students of the class (the format chosen as Generate does),
    // all free in table personne, with a few statements whatever the count: for a list of students
    // written together, before any of them is written. Raises when the format cannot make them.
    static QStringList GenerateSeveral(const QString& CodeClasse, const QString& Annee, int Count);
    static QStringList GenerateSeveral(const TCParamMatricule* Param, int Count);
    // The format of a class: the class's own, else its level's, its section's, the school's, else
    // the built-in one. Never null; raises when the class or its level cannot be found.
    static std::unique_ptr<TCParamMatricule> FormatOfClass(const QString& CodeClasse, const QString& Annee);

    // Inside the caller's transaction, before it reads which matricules of the format are taken
    // (Generate, GenerateSeveral, or its own check of a matricule the format made earlier): writes
    // the exclusive guard row of the format's scope (Level, CodeEntite; VerrouLignes.h), the one
    // the save of that scope's format writes too. Two saves that give matricules of one scope then
    // run one after the other on one server, and collide on two nodes of a cluster (the later runs
    // again): the later reads the matricules the earlier stored, and a serial number continues them.
    static void GarderPortee(const TCParamMatricule& Param);

    // Serial mode: a generated suffix of digits numbered in series.
    bool IsSerial() const { return SuffixeChar == QLatin1String("2") && SuffixeSerie == QLatin1String("0"); }

private:
    int Id = 0;
    QString Prefixe;
    int PrefixeMin = 0;
    int PrefixeMax = 0;
    QString PrefixeChar;
    QString Infixe;
    int InfixeMin = 0;
    int InfixeMax = 0;
    QString InfixeChar;
    QString Suffixe;
    int SuffixeMin = 0;
    int SuffixeMax = 0;
    QString SuffixeChar;
    QString SuffixeSerie;
    QString Level;
    QString CodeEntite;
};
