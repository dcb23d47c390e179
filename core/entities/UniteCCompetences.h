#pragma once
// The competences assessed in one subject of a class for a sequence, a term or the year (table competences).

#include "ObjectLists.h"

#include <QString>

class TCCompetences : public TObject {
public:
    TCCompetences(int Id, int id_classe_matiere, const QString& typeSession, const QString& Session,
                  const QString& Lib_Competence)
        : Id(Id), id_classe_matiere(id_classe_matiere), typeSession(typeSession), Session(Session),
          Lib_Competence(Lib_Competence) {}

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    int GetIdClasseMatiere() const { return id_classe_matiere; }
    void SetIdClasseMatiere(int v) { id_classe_matiere = v; }
    QString GettypeSession() const { return typeSession; }
    void SettypeSession(const QString& v) { typeSession = v; }
    QString GetSession() const { return Session; }
    void SetSession(const QString& v) { Session = v; }
    QString GetLibCompetences() const { return Lib_Competence; }
    void SetLibCompetences(const QString& v) { Lib_Competence = v; }

    // typeSession "0" for a sequence, "1" for a term, "2" for the year; Session the period number
    // (ignored for the year). Nothing when no
    // row matches; raises "Impossible de retourner un élément unique." when several do.
    static TCCompetences* FindByClasseAndSubject(const QString& CodeClasse, const QString& CodeMatiere,
                                                 const QString& typeSession, const QString& Session, const QString& Annee);
    static TCCompetences* FindByIdClasseMatierre(int IdClasseMatiere, const QString& typeSession, const QString& Session,
                                                 const QString& Annee);

private:
    int Id = 0;
    int id_classe_matiere = 0;
    QString typeSession;
    QString Session;
    QString Lib_Competence;
};
