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
    // The grid's cells: a title takes no more characters than its column holds; a weight is
    // edited with the shared editor of number cells (TDelegueNombre): 0 to 100, two decimals. A
    // refused weight (above 100, more decimals, a pasted text that is no number, Enter on an
    // emptied cell) is told, and the cell shows again what it showed before it, open for a new try.
    void BitBtnEnregistrerClick();
};
