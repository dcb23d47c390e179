#pragma once
// One exam candidacy (table eleve_examen): a student, the exam and the series he sits it in, his
// physical-education fitness and his optional tests. A student who is not a candidate has the id 0
// and empty codes.
//
// Codes: EPS "A" fit, "I" unfit. First optional test: for the exam named "BEPC" "DES" drawing,
// "MUS" music; for any other exam "D" drawing, "M" music, "E" home economics. Second optional test
// (never for the BEPC): "P" chemistry, "T" physics, "S" life-sciences practicals, "I" computing.
// An empty code is no test.

#include "ObjectLists.h"
#include "UniteCEleve.h"
#include "UniteCExamen.h"
#include "UniteCSerie.h"

#include <QString>

#include <memory>

class TCEleveExamen : public TObject {
public:
    // The candidacy owns the student, exam and series given to it (nullptr for none).
    TCEleveExamen(int Id, TCEleve* Eleve, TCExamen* Examen, TCSerie* Serie, const QString& EPS,
                  const QString& epreuve_facultative1, const QString& epreuve_facultative2);

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    TCEleve* GetEleve() const { return Eleve.get(); }
    // Each setter takes the object as its own and frees the one it replaces.
    void SetEleve(TCEleve* v) { if (v != Eleve.get()) Eleve.reset(v); }
    TCExamen* GetExamen() const { return Examen.get(); }
    void SetExamen(TCExamen* v) { if (v != Examen.get()) Examen.reset(v); }
    TCSerie* GetSerie() const { return Serie.get(); }
    void SetSerie(TCSerie* v) { if (v != Serie.get()) Serie.reset(v); }
    QString GetEPS() const { return EPS; }
    void SetEPS(const QString& v) { EPS = v; }
    QString GetEpreuveFacultative1() const { return epreuve_facultative1; }
    void SetEpreuveFacultative1(const QString& v) { epreuve_facultative1 = v; }
    QString GetEpreuveFacultative2() const { return epreuve_facultative2; }
    void SetEpreuveFacultative2(const QString& v) { epreuve_facultative2 = v; }

    // A new candidacy with the same id and codes, its own copy of the student (identity, birth,
    // sex and standing), of the exam and of the series.
    TCEleveExamen* Copie() const;

    // True for the exam whose name is exactly "BEPC" (its optional tests are coded apart).
    static bool EstBEPC(const TCExamen* Examen) { return Examen && Examen->GetNom() == QLatin1String("BEPC"); }

private:
    int Id = 0;
    std::unique_ptr<TCEleve> Eleve;
    std::unique_ptr<TCExamen> Examen;
    std::unique_ptr<TCSerie> Serie;
    QString EPS;
    QString epreuve_facultative1;
    QString epreuve_facultative2;
};
