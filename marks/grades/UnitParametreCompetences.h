#pragma once
// The competences of the subjects of a class for one period (table competences: at most one row per
// subject of a class and period; the year's row has no period number): the editor lists every
// subject of the chosen class with its competence for the chosen period, defines or changes one
// through the text dialog and deletes one. A teacher sees only the classes and subjects he
// teaches. Its reads and writes are those of DonneesCompetences; nothing here writes a journal
// row.

#include "DonneesCompetences.h"

#include <QDialog>
#include <QList>
#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class TCClasse;

// A class chosen through its section and level, and a period: the radio group "Type Session"
// (0 "Séquence", 1 "Trimestre", 2 "Annuel") and, for a sequence or a term, its number. The
// components are named with the given suffix ("ComboBoxClasseSource", ...). A teacher is offered
// only the classes he teaches.
class TSelecteurClassePeriode : public QWidget {
    Q_OBJECT
public:
    explicit TSelecteurClassePeriode(const QString& Suffixe = QString(), QWidget* parent = nullptr);
    ~TSelecteurClassePeriode() override;

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QGroupBox* RadioGroupTypeSession;
    QButtonGroup* TypesSession;  // ids 0, 1, 2
    QComboBox* ComboBoxSequenceTrimestre;

    // The sections of the school year of the login, the first section, level and class selected,
    // "Séquence" chosen.
    void Preparer();

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void RadioGroupTypeSessionClick();

    // The selected class (nullptr for none), the period kind (-1 for none), the period number
    // (0 for the year or none).
    TCClasse* Classe() const;
    int TypeSession() const;
    int NumeroSession() const;
    void ChoisirTypeSession(int Type);
    // The class and the period as a box names them: "classe 6A, séquence 1", "classe 6A, trimestre
    // 2", "classe 6A, année".
    QString Designation() const;

signals:
    // The class or the period changed.
    void Change();

private:
    bool chargement_ = false;
};

class TFormParametreCompetences : public QDialog {
    Q_OBJECT
public:
    explicit TFormParametreCompetences(QWidget* owner = nullptr);

    TSelecteurClassePeriode* Selection;
    QTableWidget* DBGrid1;  // Matière, Compétences
    QPushButton* BitBtnAjouter;
    QPushButton* BitBtnRetirer;
    QPushButton* ButtonFermer;

    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RefreshTab();
    void BitBtnAjouterClick();
    void BitBtnRetirerClick();

private:
    QList<TCompetenceMatiere> lignes_;  // the subjects listed, in grid order
    // The grid's current row, or nullptr after telling the user to choose one.
    const TCompetenceMatiere* LigneCourante();
};
