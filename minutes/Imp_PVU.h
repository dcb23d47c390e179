#pragma once
// The class-council minutes: a landscape table with one row per student (his marks in every
// subject, the period average, rank, appreciation, discipline figures and age), then the
// per-subject statistics rows and the class summary. The page widens with the number of subjects
// (at most twenty columns) and with a long matricule, name or subject code, whose column widens
// rather than print it under the readable size; an appreciation too long for its cell at that size
// prints its band's code. The first page holds 31 rows under the title, the others 43; when the
// last page would leave fewer than 12 lines for the summary, the page before it stops early so
// that the summary keeps rows with it.
//
// The dialog fills the form (fields, headings, statistics, captions) and binds the rows dataset,
// whose rows carry every cell of a student line; the detail band's handler writes them.

#include "QuickRep.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

class TCClasse;
class TDataSet;
struct TDonneesPV;
struct TMatierePV;
struct TParamsPV;

// Tells the user which subjects do not fit in the minutes' columns and are left out.
void SignalerMatieresOmisesPV(const QVector<TMatierePV>& Matieres);
// The class, its language, the standing filter, the order, the admission mark and the year of the
// minutes.
void ParamsClassePV(TParamsPV& P, const TCClasse* Classe, const QString& Annee, bool EnRegle, int Tri);

class TImp_PV : public QObject {
    Q_OBJECT
public:
    // Evaluation: the minutes of one evaluation (no discipline columns, totals or grey legend).
    explicit TImp_PV(QObject* owner = nullptr, bool Evaluation = false);
    ~TImp_PV() override;

    int RecordCount = 0;
    int NB_Matiere = 0;
    bool Must_Skip = false;
    int CurrentIndex = 0;
    quint8 Type_de_pv = 0;
    int Session = 0;
    QString Langue;
    QString Code_classe;
    double Moyenne = 0;
    int LastIndex = -12;
    int nb_ligne_firstpage = 31;
    int nb_ligne_summary = 12;
    int nb_page = 1;
    int current_page = 1;
    const TCClasse* SelectedClasse = nullptr;
    QMap<QString, int> NumColonneMatieres;

    void InitEntete(int Numero, const QString& Matiere, double Coefficient);
    void InitNote(int Numero, const QString& Data);
    void InitMinMaxAvgETTR(int Numero, const QString& Min, const QString& Max, const QString& Avg, const QString& ET,
                           const QString& TR);
    void Updatenote(bool HasNote);
    void UpdateEntete();
    // Sets a caption by component name (nothing when the form has none of that name).
    void SetCaption(const QString& Name, const QString& Text);
    // The school header from the identity settings, and the product caption of the page footer.
    void InitEnteteEtablissement(const QString& Annee);
    // Headings, statistics and captions of the minutes read for the class, and their rows.
    void Remplir(const TDonneesPV& Donnees);
    // The class and its language, the school header, everything read for the class, and the page
    // footer's product caption followed by the title.
    void Preparer(const TParamsPV& P, const TCClasse* Classe, const TDonneesPV& Donnees);

    TQuickRep* QuickRep1 = nullptr;
    TDataSet* Lignes = nullptr;

    // Rows of each page of the page plan (for the run in progress or the last one).
    QVector<int> LignesParPage() const { return lignesParPage_; }

protected:
    void QuickRep1BeforePrint();
    void DetailBand1BeforePrint(TQRBand& band);

    // The steps of the layout, in the order the constructor takes them.
    void CreerTitre();            // school header, title, head teacher, the captions of the heading rows
    void CreerLigneEleve();       // the detail band: frame, number, matricule, name
    void CreerTitresStatistiques();  // the summary band and the captions of its statistics rows
    void CreerColonnesMatieres();    // per subject: coefficient, name, mark cell, five statistics
    void CreerColonnesEleve();       // average, rank, appreciation, discipline, age and their statistics
    void CreerResumeClasse();        // the class summary, the discipline totals and the legend
    void CreerPiedDePage();

    bool evaluation_;
    QVector<TQRLabel*> coef_, matiere_, note_, min_, max_, avg_, et_, tr_;
    QVector<TQRLabel*> colonnes_;    // detail cells after the subjects, from the average on
    QVector<TQRLabel*> entetes_;     // their heading cells
    QVector<TQRLabel*> statsMoy_;    // the five cells under the average column
    TQRSysData* numero_ = nullptr;
    TQRLabel* matricule_ = nullptr;
    TQRLabel* nom_ = nullptr;
    TQRLabel* appreciation_ = nullptr;
    TQRShape* ligneHaut_ = nullptr;
    TQRShape* ligneGauche_ = nullptr;
    TQRShape* ligneDroite_ = nullptr;
    TQRBand* title_ = nullptr;
    TQRBand* detail_ = nullptr;
    TQRBand* summary_ = nullptr;
    TQRBand* footer_ = nullptr;
    QVector<int> lignesParPage_;
};
