#pragma once
// The subjects taught in a class, with their teacher, coefficient, report-card group and language,
// and the assignment set-up that marks entry needs (six sequences, one assignment each). The
// routines check and write without the forms; TParametresParClasse lists the subjects of the
// class chosen, and the dialog TFormSelectMatiereEnseignant (SelectMatiereEnseignantU) adds or
// changes one.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;
class TDataSetProvider;
class TSQLQuery;

struct TSaisieMatiereClasse {
    QString CodeClasse;
    QString CodeMatiere;  // empty: no subject chosen
    QString Enseignant;   // staff matricule, empty: none chosen
    int Groupe = 0;
    double Coefficient = 0;
    int IdLangue = 0;     // 0: no language chosen
};

// The title of the one assignment of a new set-up.
inline const QString IntituleEvaluationSequentielle = QStringLiteral("Evaluation séquentielle");

// The first reason to refuse the entry, empty when none: subject, teacher, group 1 to 3,
// coefficient above 0, language.
QString RefusMatiereClasse(const TSaisieMatiereClasse& s);
// Within the caller's transaction: for each subject of the class named, the set-up of sequences
// 1 to 6 that it lacks, each with one assignment "Evaluation séquentielle" of weight 100.
void CreerConfigurationMatieres(const QString& CodeClasse, const QStringList& Matieres);
// Adds the subject to the class in one transaction: its row, its set-up and, for the students of
// the class who already have an average of a sequence 1 to 6, a zero mark of weight 0 on the new
// assignment and a sequence mark flagged dispensed and not counted. False (message shown) on an
// error, and then nothing of it remains.
bool AjouterMatiereClasse(const TSaisieMatiereClasse& s);
// Changes the teacher, coefficient, group and language of the row Num.
bool ModifierMatiereClasse(int Num, const TSaisieMatiereClasse& s);
// True when a mark exists on an assignment of the subject in the class.
bool MatiereClasseANotes(const QString& CodeClasse, const QString& CodeMatiere);
// Why the subject cannot be taken out of the class (marks exist), empty when it can.
QString RefusRetraitMatiere(const QString& CodeClasse, const QString& CodeMatiere);
// Takes the subject (row Num) out of the class with its set-up and assignments, in one
// transaction; refused when a mark exists.
bool RetirerMatiereClasse(int Num, const QString& CodeClasse, const QString& CodeMatiere);

class TParametresParClasse : public QDialog {
    Q_OBJECT
public:
    explicit TParametresParClasse(QWidget* owner = nullptr);
    ~TParametresParClasse() override;

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditSerie;
    QLineEdit* EditMatriculeProfTitulaire;
    QLineEdit* EditNomsProfTitulaire;
    QLineEdit* EditMincoefficient;
    QLabel* LabelNombeMatiere;
    QTableWidget* DBGrid1;  // Matière, Enseignant, Groupe, Coeff.
    QPushButton* BitBtnAjouter;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnRetirer;
    QPushButton* ButtonFermer;

    TSQLQuery* SQLQuery1;
    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

    static const QStringList GridFields;

    void Preparer();
    static void Ouvrir(QWidget* owner);

    QString ClasseChoisie() const;
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void Rafraichirtab();
    void CalculNombreMatiereTotalCoefficient();
    void ClientDataSet1AfterScroll();
    void BitBtnAjouterClick();
    void BitBtnModifierClick();
    void BitBtnRetirerClick();
    void ButtonFermerClick() { close(); }

    bool SelectionnerMatiere(const QString& codeMatiere);

private:
    bool chargement_ = false;
};
