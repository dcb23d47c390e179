#pragma once
// The transfer-request dialog, opened from the student picker: the level asked for, the addressee
// and the reason; "Imprimer" fills the printed request (DemandeTransfert) and previews it.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDemandeTransfertForm;
struct TMoyennesDemande;
struct TMenuContext;

class TDemandeTransfertEltForm : public QDialog {
    Q_OBJECT
public:
    explicit TDemandeTransfertEltForm(QWidget* owner = nullptr);
    ~TDemandeTransfertEltForm() override;

    QString NomEleve, PrenomEleve, Matricule, ClasseEleve, dateNaissance, LieuNaissance;

    QComboBox* ComboBoxNiveau;
    QLineEdit* EditQualiteResponsableEtablisementSOllicite;
    QPlainTextEdit* MemoMotif;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The printed request of the last "Imprimer", owned by the dialog.
    TDemandeTransfertForm* Demande = nullptr;

    // Fills the levels of the school year, the first selected.
    void Preparer();
    // The picker's action: the dialog for the picked student, shown modally.
    static void OuvrirPourEleve(const TMenuContext& context);

    // Fills the printed request; false, after its message, when the averages are not all computed.
    bool RemplirDemande();
    // Whether every average the request prints is computed for the student (read now, into Lues
    // when given); false after the message that names those missing.
    bool MoyennesCalculees(TMoyennesDemande* Lues = nullptr);
    void BitBtn1Click();
};
