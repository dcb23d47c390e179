#pragma once
// Central evaluation set-up: one or two evaluations given at once to every subject without marks
// of a class, a level, a section or the whole school, for one sequence; and the scope lists that
// the central modification form shares.

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QPushButton;
class QTableWidget;
class TGardeSaisie;

// The section, level and class lists of a central form, each with its "all" entry first, and the
// classes of the scope they select.
class TPerimetreEvaluation : public QObject {
    Q_OBJECT
public:
    TPerimetreEvaluation(QComboBox* Section, QComboBox* Niveau, QComboBox* Classe, QObject* owner);
    // Frees the objects of the three lists (the form's destructor calls it).
    void Liberer();
    // Every section, the levels of all sections, the classes of all levels, each on its "all" entry.
    void Charger();
    // The classes of the scope chosen, in level order then code.
    QStringList Classes() const;
    QString CodeClasse() const;  // empty for "all"
    QString CodeNiveau() const;
    int IdSection() const;  // -1 for "all"

signals:
    void Change();

private:
    void SectionChange();
    void NiveauChange();
    QComboBox* Section;
    QComboBox* Niveau;
    QComboBox* Classe;
    bool chargement_ = false;
};

// The lists both central evaluation forms open with, created on the form in this order and named
// after the members that hold them: section, level, class and sequence ("1" to "7").
struct TListesEvaluationCentralisee {
    QComboBox* Section;
    QComboBox* Niveau;
    QComboBox* Classe;
    QComboBox* Sequence;
};
TListesEvaluationCentralisee CreerListesEvaluationCentralisee(QWidget* form);
// A list of the form named as its member.
QComboBox* ListeEvaluationCentralisee(QWidget* form, const char* nom);
// Puts the four lists, then the form's own fifth one, in the first five rows of the grid after
// their captions.
void PlacerListesEvaluationCentralisee(QGridLayout* grille, QWidget* form, const TListesEvaluationCentralisee& listes,
                                       const QString& legende, QComboBox* cinquieme);

// The refusal of the evaluations typed in the creation grid (title, weight text); empty when they
// may be created. Weights are added in hundredths and must make exactly 100.
QString RefusCreationEvaluations(const QList<QPair<QString, QString>>& lignes);
// Creates the evaluations over the scope in one transaction and returns the report shown to the
// user ("Paramétrage effectué : ..."); empty when the write failed (its message was shown).
QString CreerEvaluationsCentralisees(const QString& CodeClasse, const QString& CodeNiveau, int IdSection,
                                     const QString& Sequence, const QString& Intitule1, double Proportion1,
                                     const QString& Intitule2, double Proportion2);

class TFormGestionCentraliseeEvaluation : public QDialog {
    Q_OBJECT
public:
    explicit TFormGestionCentraliseeEvaluation(QWidget* owner = nullptr);
    ~TFormGestionCentraliseeEvaluation() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;  // "1" to "7"
    QComboBox* ComboBoxNbEval;    // "1", "2"
    QTableWidget* StringGridEvaluations;  // "INTITULE", "PROPORTION"
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;
    TPerimetreEvaluation* Perimetre;

    void Preparer();
    static void Ouvrir(QWidget* owner);
    void ComboBoxNbEvalChange();
    void BitBtnEnregistrerClick();

    // The weight column's rules. A character may be typed into a weight cell (digits, the decimal
    // separator once); every other one is dropped with a beep.
    bool ToucheAcceptee(const QString& texteCellule, QChar c) const;
    // After each change of a weight cell's text: a weight above 100, or a text that is no number,
    // is told and the cell set to 0 ("00.00"); false then.
    bool PoidsEdite(int row, const QString& texte);
    // Leaving a weight cell (another cell chosen, an arrow key or Enter): the cell rewritten
    // "00.00" (empty: 0); false, with the error told, when it holds no number (the cell is chosen
    // again). Above 100 on an arrow key or Enter: told, and the cell set to 0.
    bool QuitterPoids(int row, const QString& texte, bool parTouche);
    void CelluleSelectionnee(int row, int col);

private:
    int nlig_ = -1, ncol_ = -1;
    bool retour_ = false;  // the selection is being put back on a refused cell
};
