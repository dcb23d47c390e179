#pragma once
// A class of the school year (table classe) with its level, teaching language, series and room.
// The code of a class is the key every statement of marks, cards and lists passes on.

#include "ObjectLists.h"
#include "UniteCEnseignant.h"
#include "UniteCLangue.h"
#include "UniteCNiveau.h"
#include "UniteCSalle.h"
#include "UniteCSerie.h"

#include <QComboBox>
#include <QString>
#include <memory>

class TCClasse : public TObject {
public:
    // The class owns the level, head teacher, series, language and room given to it (nullptr for
    // none); a setter of one of them frees the object it replaces.
    TCClasse(int Id, const QString& Code, const QString& Libelle, double MinCoefficient);
    TCClasse(int Id, TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient);
    TCClasse(const QString& Code, const QString& Libelle);
    TCClasse(TCNiveau* CNiveau, const QString& Code, const QString& Libelle);
    TCClasse(TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient);
    TCClasse(int Id, TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient,
             TCEnseignant* Titulaire, TCSerie* Serie, int Effectif, TCLangue* Langue);
    TCClasse(int Id, TCNiveau* CNiveau, const QString& Code, const QString& Libelle, double MinCoefficient,
             TCEnseignant* Titulaire, TCSerie* Serie, int Effectif, TCLangue* Langue, TCSalle* Salle);
    explicit TCClasse(const TCClasse* Classe);

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    TCNiveau* GetCNiveau() const { return CNiveau.get(); }
    void SetCNiveau(TCNiveau* v) { if (v != CNiveau.get()) CNiveau.reset(v); }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetLibelle() const { return Libelle; }
    void SetLibele(const QString& v) { Libelle = v; }
    double GetMinCoefficient() const { return MinCoefficient; }
    void SeMinCoefficient(double v) { MinCoefficient = v; }
    TCEnseignant* GetTitulaire() const { return Titulaire.get(); }
    TCSerie* GetSerie() const { return Serie.get(); }
    void SetSerie(TCSerie* v) { if (v != Serie.get()) Serie.reset(v); }
    int GetEffectif() const { return Effectif; }
    void SetEffectif(int v) { Effectif = v; }
    TCLangue* GetLangue() const { return Langue.get(); }
    void SetLangue(TCLangue* v) { if (v != Langue.get()) Langue.reset(v); }
    TCSalle* GetSalle() const { return Salle.get(); }
    void SetSalle(TCSalle* v) { if (v != Salle.get()) Salle.reset(v); }

    // The loaders: the classes ordered by level, after "Toutes les classes" when asked; the first
    // item is selected. A blank level code means every level; a section of -1 every section.
    static void LoadComboboxClasse(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau, bool WithAllOption);
    static void LoadComboboxClasse(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau, int IDSection,
                                   bool WithAllOption);
    static void LoadComboboxClasseByEnseignant(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau,
                                               const QString& MatEnseignant, bool WithAllOption);
    static void LoadComboboxClasseByProfTitutalire(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau,
                                                   const QString& MatProfTitulaire, bool WithAllOption);
    static void LoadComboboxClasseByIdSalle(QComboBox* Combobox, const QString& Annee, const QString& CodeNiveau, int IdSalle,
                                            bool WithAllOption);
    // OrdreDesNiveau: a list of level orders such as "(3,4)" (blank: every level); item texts are
    // "[code] - label". A list that is not made of whole numbers raises.
    static void LoadComboboxClasseByListeOrdreNiveauIdSection(QComboBox* Combobox, const QString& Annee,
                                                              const QString& OrdreDesNiveau, int IDSection, bool WithAllOption);
    static void FreeComboboxClasse(QComboBox* Combobox);

    // Without a year these read the year of the school-year connection.
    static TCClasse* FindByCode(const QString& Code, const QString& Annee = QString());
    static QString FindCodeNiveau(const QString& Code, const QString& Annee = QString());
    // Students of the class not excluded ("0"), only those whose fees are settled when EnRegle.
    static int GetEffectifByClasse(const QString& Code, bool EnRegle, const QString& Annee = QString());
    // The quoted class codes joined by "," ('6A','6B'), for an IN condition; empty text for none.
    static QString GetListeClasseCodeByNiveauCode(const QString& Annee, const QString& CodeNiveau);
    static QString GetListeClasseCodeBySectionID(const QString& Annee, int IDSection);

private:
    int Id = 0;
    std::unique_ptr<TCNiveau> CNiveau;
    QString Code;
    QString Libelle;
    double MinCoefficient = 0;
    std::unique_ptr<TCEnseignant> Titulaire;
    std::unique_ptr<TCSerie> Serie;
    int Effectif = 0;
    std::unique_ptr<TCLangue> Langue;
    std::unique_ptr<TCSalle> Salle;
};
