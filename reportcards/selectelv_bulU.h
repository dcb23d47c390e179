#pragma once
// The per-student report-card dialog: the students of one class or of every class, searched by
// name or matricule; a double-click prints the chosen student's sequence, term or year card (or
// the term card with evaluation marks). Printing only reads, except that a term card rebuilds the
// user's term view.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TClientDataSet;
struct TMiseEnPage;

class TSelect_ElvBul : public QDialog {
    Q_OBJECT
public:
    explicit TSelect_ElvBul(QWidget* owner = nullptr);
    ~TSelect_ElvBul() override;

    QString Trich;
    QString Trisens;
    double min_versement = 0;

    // Period kind: 0 "Séquentiel", 1 "Trimestriel", 2 "Annuel".
    QGroupBox* RadioGroupTypeBulletin;
    QRadioButton* TypeSequentiel;
    QRadioButton* TypeTrimestriel;
    QRadioButton* TypeAnnuel;
    QLabel* Label2;
    QComboBox* ComboBoxSequenceTrimestre;
    QComboBox* ComboBoxClasse;
    QGroupBox* RadioGroup2;
    QRadioButton* CritereNom;
    QRadioButton* CritereMatricule;
    QLineEdit* EditRecherche;
    QTableWidget* DBGrid1;
    QCheckBox* CheckBoxAppercu;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckSectionAnglophone;
    QLabel* Label3;
    QLineEdit* JvValidateEditMinAvrgMark;
    QCheckBox* CheckBoxAfficheNoteEvaluation;
    QCheckBox* CheckBoxDetailBulAnnuelTrimestre;
    QPushButton* BitBtn4;

    TClientDataSet* ClientDataSet1;  // the rows listed

    int TypeBulletin() const;
    void SetTypeBulletin(int type);

    // As the main menu opens it: every class, the periods 1 to 7, the list sorted by name.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void Rafraichirtab();
    void RadioGroupTypeBulletinClick();
    void ComboBoxClasseChange();
    void CheckSectionAnglophoneClick();
    void DBGrid1TitleClick(int column);
    // The double-click: an error of the print is shown and ends it.
    void DBGrid1DblClick();
    void PrintStudentReport();
    void PrintTermReportWithDetail();

private:
    // The row of the grid that is current; -1 when none.
    int LigneCourante() const;
    // The chosen student (the list positioned on his row) and the pass mark (-1 when not asked);
    // false once the refusal is shown.
    bool EleveEtNoteMinimale(const QString& refusNote, QString& matricule, QString& codeClasse, double& noteReussite);
    static void Sortir(TMiseEnPage& carte, bool apercu);
};
