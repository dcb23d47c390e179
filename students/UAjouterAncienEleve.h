#pragma once
// The re-enrolment of former students: the students of an earlier school year, read on a
// connection of the dialog's own to that year's database, who are not enrolled in the current
// year, filtered by section, level, class, end-of-year decision and average, or searched by name
// or matricule; the selected ones are enrolled in a class of the current year (DonneesAncienEleve).

#include "DonneesAncienEleve.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TChampReel;
class TSQLConnection;
struct TMenuContext;

class TFormAjouterAncienEleve : public QDialog {
    Q_OBJECT
public:
    explicit TFormAjouterAncienEleve(QWidget* owner = nullptr);
    ~TFormAjouterAncienEleve() override;

    QString Anciene_BD;  // database of the earlier year
    QString AncienneAnnee;
    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("asc");
    std::unique_ptr<TSQLConnection> SQLConnectionAnneeScolaire;
    QList<TAncienEleve> Lignes;  // the rows of the grid

    QComboBox* ComboBoxAncienneAnneeScoalire;
    QComboBox* ComboBoxAncienneSection;
    QComboBox* ComboBoxAncienNiveau;
    QComboBox* ComboBoxAncienneClasse;
    QComboBox* ComboBoxDecision;
    QComboBox* ComboBoxOperateurMoyenne;
    TChampReel* JvValidateEditMoyenne;
    QComboBox* ComboBoxCritereDeRecherche;
    QLineEdit* EditNomOuMatricule;
    QTableWidget* DBGrid1;
    QComboBox* ComboBoxNouvelleSection;
    QComboBox* ComboBoxNouveauNiveau;
    QComboBox* ComboBoxNouvelleClasse;
    QCheckBox* CheckBoxEnregle;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Prepares the dialog as the menu opens it, on the earlier years given (latest first).
    void Preparer(const QStringList& Annees);
    static void Ouvrir(const TMenuContext& context);

    void ComboBoxAncienneAnneeScoalireChange();
    void ComboBoxAncienneSectionChange();
    void ComboBoxAncienNiveauChange();
    void ComboBoxCritereDeRechercheChange();
    void ComboBoxNouvelleSectionChange();
    void ComboBoxNouveauNiveauChange();
    void RefreshGrid();
    void BitBtn1Click();

private:
    void FreeAnciennesListes();
    bool chargement_ = false;
};
