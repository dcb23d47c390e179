#pragma once
// A school fee (table frais) with its list loaders and finders. Lists of fees are QList<TCFrais*>:
// the caller owns a returned list and its fees.

#include "ObjectLists.h"

#include <QComboBox>
#include <QList>
#include <QString>

class TCFrais : public TObject {
public:
    TCFrais(int Id, const QString& Libelle, double Montant, int Priorite)
        : Id(Id), Libelle(Libelle), Montant(Montant), Priorite(Priorite) {}

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& v) { Libelle = v; }
    double GetMontant() const { return Montant; }
    void SetMontant(double v) { Montant = v; }
    int GetPriorite() const { return Priorite; }
    void SetPriorite(int v) { Priorite = v; }

    // True when Other is a fee with the same identifier.
    virtual bool Equals(const TObject* Other) const;

    // The loaders append one item per fee (text: the label, object: a new fee) after the items
    // already there and select the first item. "Tout" is the "all" item (Id -1).
    // Every fee, by label.
    static void LoadComboBox(QComboBox* ComboBox, bool WithAllOption);
    // The validated fees of the level, by label; only those the user may handle when ConnectedUser
    // is given, only those of which the student holds a validated instalment when MatriculeEleve is.
    static void LoadComboBoxByNiveau(QComboBox* ComboBox, const QString& CodeNiveau, const QString& Annee,
                                     const QString& MatriculeEleve, const QString& ConnectedUser, bool WithAllOption);
    // As LoadComboBoxByNiveau for the student's validated instalments, without the fees that a
    // validated receipt of the student already covers.
    static void LoadComboBoxByNiveauSansVersement(QComboBox* ComboBox, const QString& CodeNiveau, const QString& Annee,
                                                  const QString& MatriculeEleve, const QString& ConnectedUser);
    // The fees not validated for the level, by priority then label; the "all" item has no label.
    static void LoadComboBoxFraisNotInNiveau(QComboBox* ComboBox, const QString& CodeNiveau, const QString& Annee,
                                             bool WithAllOption);
    static void FreeCombobox(QComboBox* ComboBox);

    // The list finders answer nullptr on any error.
    static QList<TCFrais*>* FindAll(const QString& Annee);
    // The fees of which the student holds a validated instalment and that the user may handle.
    static QList<TCFrais*>* GetFraisToPay(const QString& LoginUtilisateur, const QString& MatriculeEleve);
    // The fees the user may handle; every fee while no authorisation is recorded at all.
    static QList<TCFrais*>* FindFraisUtilisateur(const QString& LoginUtilisateur, const QString& Annee);

    static bool IsInList(const QList<TCFrais*>* ListeFrais, const TCFrais* Frais);
    static QList<int> ListeFraisToListeIntegerId(const QList<TCFrais*>* ListeFrais);
    // "3, 7, 12"; empty text for an empty list.
    static QString ListeFraisToListeStringId(const QList<TCFrais*>* ListeFrais);
    // True when a validated receipt has a line on a validated level attachment of the fee.
    static bool PaymentAlreadyRegistered(int Id_Frais, const QString& Annee);
    // Frees the fees of the list and the list.
    static void FreeListe(QList<TCFrais*>* ListeFrais);

private:
    int Id = 0;
    QString Libelle;
    double Montant = 0;
    int Priorite = 0;
};
