#pragma once
// The teaching departments (table departement): a searchable list with an edit panel for the
// name and the pedagogic leader (a staff member chosen from the teacher list). No journal row.

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TDataSetProvider;
class TSQLQuery;

// The first refusal of a department name (empty when none): the name is required and must not be
// another department's (NumModifie: the department being changed, 0 when adding).
QString RefusDepartement(const QString& Nom, int NumModifie = 0);
// Inserts a department (leader empty: none) and returns its number, 0 when the write was rolled
// back (message shown, prefixed with prefixeErreur).
int AjouterDepartement(const QString& Nom, const QString& Animateur, const QString& prefixeErreur);
bool ModifierDepartement(int Num, const QString& Nom, const QString& Animateur);
// Why the department cannot be deleted (staff, then lessons in it), empty when it can.
QString RefusSuppressionDepartement(int Num);
bool SupprimerDepartement(int Num);

class TFormDepartement : public QDialog {
    Q_OBJECT
public:
    explicit TFormDepartement(QWidget* owner = nullptr);
    ~TFormDepartement() override;

    unsigned char Bouton = 0;  // 0 adding, 1 modifying
    int No = 0;                // number of the department being changed
    QString name;              // its name when the change began
    QString MatriculeEnseignant;  // the chosen leader, empty for none
    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("asc");

    QLineEdit* Edit1;           // search text
    QTableWidget* DBGrid1;      // nom
    QPushButton* BitBtn3;       // "&Nouveau"
    QPushButton* BitBtn4;       // "&Modifier"
    QPushButton* BitBtn5;       // "&Supprimer"
    QPushButton* BitBtn6;       // "&Fermer"
    QWidget* Panel1;
    QLineEdit* Edit2;           // name
    QLineEdit* EditAnimateurPedagogique;  // read-only: "matricule -- nom pnom"
    QPushButton* BitBtn9;       // chooses the leader
    QPushButton* BitBtn1;       // "&Valider"
    QPushButton* BitBtn7;       // "&Annuler"
    QPushButton* BitBtn2;       // "Fe&rmer" (the panel)

    TSQLQuery* SQLQuery1;
    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

    void Preparer();
    void Rafraichirtab();
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn7Click();
    void BitBtn2Click();
    void BitBtn9Click();
    void BitBtn6Click() { reject(); }

    // The teacher list in its leader-picking mode: fills the matricule and the text
    // "matricule -- nom pnom" and returns true when a staff member was chosen. Set by the
    // subsystem that owns the staff list.
    static std::function<bool(QWidget* owner, QString& matricule, QString& texte)> ChoisirAnimateur;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ModeEdition(bool edition);
};

// Makes the department list openable from the menu.
void RegisterDepartement();
