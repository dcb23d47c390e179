#pragma once
// The criteria dialog of the student lists: the attending students of the school year, or the new
// students only, narrowed by section, level and class, optionally to those without a photo, under
// a title the user may change; printed in two columns or one detailed column, or written to a
// workbook. The dialog stays open after each print.

#include <QDialog>
#include <QString>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TCriteresListeEleves;
namespace MenuOuverture {
class TCascadeClasses;
}

class TFormCriteImpressionListeDesELeves : public QDialog {
    Q_OBJECT
public:
    explicit TFormCriteImpressionListeDesELeves(QWidget* owner = nullptr);
    ~TFormCriteImpressionListeDesELeves() override;

    quint8 DocumentToPrint = 0;  // 0 the students of the year, 3 the new students
    QString AppName;             // the product name of the footer

    QLabel* Label4;  // heading
    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QGroupBox* RadioGroupFormatEtat;  // "Deux colonnes par page" (0), "Une colonne par page" (1)
    QButtonGroup* RadioGroupFormatEtatItems;
    QCheckBox* CheckBox1;  // "Prévisualiser"
    QCheckBox* CheckBoxExportToExcel;
    QCheckBox* CheckBoxStudentWithoutPicture;
    QLineEdit* EditTitre;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // Prepares the dialog as its menu items open it (heading, document, lists, caption).
    void Preparer(const QString& Entete, quint8 Document);
    // Opens the dialog of a menu item, modally.
    static void Ouvrir(QWidget* owner, const QString& Entete, quint8 Document);

    // What the widgets ask for.
    TCriteresListeEleves Criteres() const;

    void BitBtn1Click();

private:
    // "Toutes les sections", "Tous les niveaux", "Toutes les classes" first; a choice refills the
    // list right under it only.
    std::unique_ptr<MenuOuverture::TCascadeClasses> cascade_;
};
