#pragma once
// The viewer of the mark-change log: for a class, subject, sequence and assignment, the students of
// the class (searched by name or matricule) and, for the current one, every change of his mark,
// the latest first. Browsing writes nothing.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TFormJournalNotes : public QDialog {
    Q_OBJECT
public:
    explicit TFormJournalNotes(QWidget* owner = nullptr);
    ~TFormJournalNotes() override;

    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("ASC");

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxMatiere;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxDevoir;
    QRadioButton* RadioNoms;        // "Critère de recherche": "Nom(s)"
    QRadioButton* RadioMatricule;   // "Matricule"
    QLineEdit* EditEleve;
    QTableWidget* DBGrid1;            // Matricule, Nom, Prénom, Classe
    QTableWidget* DBGridJournalNotes; // Date, Utilisateur, Poste de travail, Ancienne note, Nouvelle note
    QPushButton* ButtonImprimer;
    QPushButton* ButtonFermer;

    static const QStringList ChampsEleves;  // matricule, nom, prenom, classe

    // As the menu opens it: every class, the subjects of the first, the cascade, the students.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxClasseChange();
    void ComboBoxMatiereChange();
    void ComboBoxSequenceChange();
    void RefreshDBGridEleve();
    void RefreshDBGridJournal();
    void RadioGroup1Click();
    void DBGrid1TitleClick(int colonne);
    void ButtonImprimerClick();

private:
    QString Code(QComboBox* liste) const;
    bool chargement_ = false;
};
