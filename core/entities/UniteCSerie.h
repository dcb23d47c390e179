#pragma once
// A series (stream) of study (table series); the series open to a level are those of its exam.

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCSerie : public TObject {
public:
    explicit TCSerie(const QString& Nom) : Nom(Nom) {}
    TCSerie(int Num, const QString& Nom) : Num(Num), Nom(Nom) {}
    explicit TCSerie(const TCSerie* Serie) : Num(Serie->Num), Nom(Serie->Nom) {}

    int GetNum() const { return Num; }
    void SetNum(int v) { Num = v; }
    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }

    // Every series, by number.
    static void LoadComboboxSerie(QComboBox* Combobox, const QString& Annee);
    // The series of the exam of a level, by name.
    static void LoadComboboxSerie(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau);
    static void LoadComboboxSerie(QComboBox* Combobox, const QString& Annee, const char* CodeNiveau)
    {
        LoadComboboxSerie(Combobox, Annee, QString::fromUtf8(CodeNiveau));
    }
    // The series of an exam, by name.
    static void LoadComboboxSerie(QComboBox* Combobox, const QString& Annee, int ID_Examen);
    // Every series by name, after a "(Aucune)" entry (number -1) when asked; nothing selected.
    static void LoadComboboxSerie(QComboBox* Combobox, const QString& Annee, bool WithNoOption);
    static void FreeComboboxSerie(QComboBox* Combobox);
    static TCSerie* FindByNom(const QString& Nom, const QString& Annee);
    // The name of the series, empty text when there is none.
    static QString FindNameByNum(int NumSerie, const QString& Annee);
    // The series of that number; raises when none or several.
    static TCSerie* FindObjectByNum(int NumSerie, const QString& Annee);

    int Num = 0;
    QString Nom;
};
