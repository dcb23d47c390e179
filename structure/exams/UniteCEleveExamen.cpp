/*
 * Builds a candidacy and duplicates it with objects of its own, so that neither copy frees what
 * the other holds.
 */
#include "UniteCEleveExamen.h"

TCEleveExamen::TCEleveExamen(int Id, TCEleve* Eleve, TCExamen* Examen, TCSerie* Serie, const QString& EPS,
                             const QString& epreuve_facultative1, const QString& epreuve_facultative2)
    : Id(Id), Eleve(Eleve), Examen(Examen), Serie(Serie), EPS(EPS), epreuve_facultative1(epreuve_facultative1),
      epreuve_facultative2(epreuve_facultative2)
{
}

TCEleveExamen* TCEleveExamen::Copie() const
{
    TCEleve* eleve = nullptr;
    // The student is rebuilt from these nine values, so a field added to TCEleve must be passed
    // here too. A missing student, exam or series stays nullptr in the copy.
    if (const TCEleve* e = Eleve.get())
        eleve = new TCEleve(e->GetIdUnique(), e->GetMatricule(), e->GetNom(), e->GetPrenom(), e->GetRedoublant(),
                            e->GetEnRegle(), e->GetSexe(), e->GetLieuNaissance(), e->GetDateNaissance());
    return new TCEleveExamen(Id, eleve, Examen ? new TCExamen(Examen.get()) : nullptr,
                             Serie ? new TCSerie(Serie.get()) : nullptr, EPS, epreuve_facultative1, epreuve_facultative2);
}
