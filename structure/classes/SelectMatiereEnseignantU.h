#pragma once
// The dialog that adds a subject to a class or changes one: subject, language, teacher picked in a
// searchable staff list, report-card group and coefficient. An adding dialog stays open for the
// next subject; a changing dialog closes once saved.

#include <QDialog>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TClientDataSet;
class TGardeSaisie;

class TFormSelectMatiereEnseignant : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectMatiereEnseignant(QWidget* owner = nullptr);
    ~TFormSelectMatiereEnseignant() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    bool Ajout = true;
    QString CodeClasse;
    QString CodeMatiere;          // subject of the row changed, empty when adding
    int IDClasseMatiere = -1;     // classe_matiere.num of the row changed
    QString MatriculeEnseignant;  // teacher of the row changed
    int NumDepartement = -1;      // 0 or less: every department
    QString Trich;
    QString Trisens;

    QComboBox* ComboBoxMatiere;
    QComboBox* ComboBoxLangue;
    QComboBox* ComboBoxRecherche;  // "Noms" (0), "Matricule" (1)
    QLineEdit* EditRecherche;
    QComboBox* ComboBoxDepartement;
    QTableWidget* DBGrid1;  // Matricule, Nom(s) et Prénom(s)
    QSpinBox* JvValidateEditGroupe;
    QDoubleSpinBox* JvValidateEditCoefficient;
    QPushButton* BitBtn1;  // "&Enregistrer"
    QPushButton* BitBtn2;  // "&Fermer"

    TClientDataSet* ClientDataSet1;  // the staff listed

    static const QStringList GridFields;

    // Lists the subjects the class lacks (the first selected), or only the subject given.
    void LoadMatiere(const QString& Matiere = QString());
    void FreeComboboxMatiere();
    void RafraichirTab();
    void EditRechercheChange() { RafraichirTab(); }
    void ComboBoxRechercheChange();
    void ComboBoxDepartementChange();
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtn1Click();
    void BitBtn2Click() { close(); }

    // Moves the staff list to that matricule; false when it is not listed.
    bool SelectionnerEnseignant(const QString& matricule);
    QString EnseignantChoisi() const;

private:
    bool chargement_ = false;
};
