#pragma once
// A subject taught in the school (table matiere); its code is what the marks statements pass on.

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCMatiere : public TObject {
public:
    TCMatiere(int Id, const QString& Code, const QString& Libelle) : Id(Id), Code(Code), Libelle(Libelle) {}
    TCMatiere(const QString& Code, const QString& Libelle) : Code(Code), Libelle(Libelle) {}

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& v) { Libelle = v; }

    // Every subject by label; the first item is selected.
    static void LoadComboboxMatiere(QComboBox* Combobox, const QString& Annee);
    // The subjects taught in the class (only the staff member's when MatEnseignant is not empty);
    // the first item is selected.
    static void LoadComboboxMatiereByClasse(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                            const QString& MatEnseignant);
    // The subjects of the class configured in the sequences matching Sequence (a LIKE pattern:
    // "%" for every sequence); nothing selected.
    static void LoadComboboxMatiereByClasseAndSequence(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                                       const QString& Sequence);
    static void LoadComboboxMatiereByClasseAndEnseignantAndSequence(QComboBox* Combobox, const QString& Annee,
                                                                    const QString& CodeClasse, const QString& MatEnseignant,
                                                                    const QString& Sequence);
    // The subjects of the class entered for the exam session; nothing selected.
    static void LoadComboboxMatiereByClasseAndExamSession(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                                          int IdExamSession);
    static void FreeComboboxMatiere(QComboBox* Combobox);
    static TCMatiere* findByCode(const QString& CodeMatiere, const QString& Annee);

private:
    int Id = 0;
    QString Code;
    QString Libelle;
};
