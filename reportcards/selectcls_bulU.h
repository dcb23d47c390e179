#pragma once
// The class report-card dialog: the classes of the school; a double-click prints the cards of
// every student of the class (or of a range of its alphabetical list) for a sequence, a term or
// the year, to the printer or into one PDF file of the class. For a PDF, worker threads (each with
// its own connection) make the cards and write each run of consecutive cards they take into one
// file of a work folder of the run; the files are merged in list order into the chosen folder, and
// the work folder is removed. The workers and their connections stay from one print to the next
// while the dialog is open (they start with its first PDF print and end with it). A progress
// window follows the run and can cancel it: a cancelled or failed run leaves no merged file.

#include "SaisieNombre.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCClasse;
class TClientDataSet;
class TFilsDeLots;
class TProgression;

class TSelectcls_Bul : public QDialog {
    Q_OBJECT
public:
    explicit TSelectcls_Bul(QWidget* owner = nullptr);
    ~TSelectcls_Bul() override;

    QString Trich;
    QString Trisens;

    QGroupBox* RadioGroupSession;
    QRadioButton* SessionSequentiel;
    QRadioButton* SessionTrimestriel;
    QRadioButton* SessionAnnuel;
    QLabel* SessionLabel;
    QComboBox* ComboBoxSequenceTrimestre;
    QGroupBox* RadioGroup2;
    QRadioButton* CritereCode;
    QRadioButton* CritereLibelle;
    QRadioButton* CritereNiveau;
    QLineEdit* Edit1;
    QComboBox* ComboBox3;
    QTableWidget* dbgrid1;
    QCheckBox* CheckBoxAppercu;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxLimite;
    QLabel* Label1;
    TChampNombre* JvValidateEditDebut;
    QLabel* Label2;
    TChampNombre* JvValidateEditFin;
    QCheckBox* CheckSectionAnglophone;
    QLabel* Label3;
    QLineEdit* JvValidateEditMinAvrgMark;
    QGroupBox* RadioGroupDestination;
    QRadioButton* DestinationImprimante;
    QRadioButton* DestinationPDF;
    QCheckBox* CheckBoxAfficheNoteEvaluation;
    QCheckBox* CheckBoxDetailBulAnnuelTrimestre;
    QPushButton* BitBtn4;

    TClientDataSet* ClientDataSet1;  // the rows listed

    // The work folder of the last PDF run (what remains of it is the caller's to see) and the
    // merged file it wrote (empty when none).
    QString DossierTravail;
    QString FichierFusionne;
    // The worker threads that make the cards of a PDF run (0: one per core).
    int FilsDeRendu = 0;

    int TypeSession() const;
    void SetTypeSession(int type);

    // As the main menu opens it.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void Rafraichirtab();
    void RadioGroupSessionClick();
    void RadioGroup2Click();
    void CheckBoxLimiteClick();
    void CheckSectionAnglophoneClick();
    void Dbgrid1TitleClick(int column);
    // The double-click: an error of the run is shown and ends it.
    void Dbgrid1DblClick();
    void PrintClassReport();
    void PrintTermReportWithDetail();

private:
    // The workers of the PDF prints, kept from one print to the next (see above).
    std::unique_ptr<TFilsDeLots> fils_;
    struct TImpression;
    struct TCarte;
    void Imprimer(bool avecEvaluations);
    bool LireChoix(TImpression& r);
    bool LireEleves(TImpression& r);
    bool VerifierClasse(TImpression& r);
    bool OuvrirDestination(TImpression& r);
    void ChargerClasse(TImpression& r);
    void ImprimerEnPdf(TImpression& r, TProgression& progression);
    void ImprimerSurImprimante(TImpression& r, TProgression& progression);
    void Conclure(TImpression& r);
    static TCarte FaireCarte(const TImpression& r, int i, TCClasse* classeCarte);
    static void EtapeProgression(const TImpression& r, TProgression& progression, int i);
};
