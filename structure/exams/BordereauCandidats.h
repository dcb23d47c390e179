#pragma once
// What the two nominal lists of exam candidates share (the general list and the BEPC list): the
// candidates they are given, the line limit per page, the counters of the summary, the walk of the
// candidates row by row and the blocks of the summary that can be left out.
//
// With the line limit on, a page holds at most NB_LIGNE_PAR_PAGE candidate lines: the line after
// the last one a page may hold starts a new page. The counters and the page state are set back at
// every run of the report, so a print from the preview gives the same totals.

#include "QuickRep.h"

#include <QList>
#include <QObject>
#include <QString>

class TCEleveExamen;
class TCExamen;
class TCSerie;

class TBordereauCandidats : public QObject {
    Q_OBJECT
public:
    // The report, A4 landscape with 10 mm margins in Times New Roman, is named QuickRep1.
    explicit TBordereauCandidats(QObject* owner = nullptr);
    // Frees the candidates (each with his student, exam and series).
    ~TBordereauCandidats() override;

    QList<TCEleveExamen*> ListeCandidat;  // owned
    bool Limite_Number_Line_Per_Page = false;
    int NB_LIGNE_PAR_PAGE = 0;
    bool Afficher_Effectif_Total = true;
    bool Afficher_Stat_EPS = true;
    bool Afficher_Stat_EF = true;

    // State of a run.
    TCEleveExamen* UnCandidat = nullptr;
    int Index = 0;       // next position in the list
    int NB_LIGNE = 0;    // lines left on the page
    int page_count = 0;  // pages started
    int nb_fille = 0, nb_garcon = 0;
    int nb_apte = 0, nb_apte_fille = 0, nb_apte_garcon = 0;
    int nb_inapte = 0, nb_inapte_fille = 0, nb_inapte_garcon = 0;
    int nb_Dessin = 0, nb_fille_Desin = 0, nb_garcon_Dessin = 0;
    int nb_Musique = 0, nb_fille_Musique = 0, nb_garcon_Musique = 0;

    TQuickRep* QuickRep1;
    TQRBand* DetailBand1 = nullptr;
    // The detail texts of a candidate's line (its number is the running detail number).
    TQRSysData* QRSysDataNumero = nullptr;
    TQRLabel* QRLabelNom = nullptr;
    TQRLabel* QRLabelDateNaissance = nullptr;
    TQRLabel* QRLabelLieuNaissance = nullptr;
    TQRLabel* QRLabelSexe = nullptr;
    TQRLabel* QRLabelEPS = nullptr;
    TQRLabel* QRLabelEF1 = nullptr;
    // The summary.
    TQRLabel* QRLabelTotal = nullptr;
    TQRLabel* QRLabelTotalFilleGarcon = nullptr;
    TQRLabel* QRLabelTotalApte = nullptr;
    TQRLabel* QRLabelTotalInapte = nullptr;
    // The optional-test table of the summary: its heading, the test names and their counts.
    QList<TQRLabel*> LabelsStatEF;

    // Fills the title band for the exam and the series.
    virtual void PrintHeader(const TCExamen* Examen, const TCSerie* Serie) = 0;
    // Opens the modal preview (maximised) when Apercu, else prints through the print dialog.
    void Imprimer(bool Apercu);

    // The refusal of a line limit (ticked with fewer than one line), empty when it is accepted.
    static QString RefusLignesParPage(bool Limite, int Lignes);

    // The handlers of the report and its bands.
    virtual void QuickRep1BeforePrint();
    void QuickRep1StartPage();
    bool QuickRep1NeedData();
    void DetailBand1BeforePrint(TQRBand& band);
    virtual void SummaryBand1BeforePrint();
    virtual void PageFooterBand1BeforePrint() {}

    // Empty the captions of a summary block and switch off their frames.
    void Masquer_Effectif_Total();
    void Masquer_Stat_EPS();
    void Masquer_Stat_EF();

    // "total (girlsF et boysM)", a cell of the optional-test table.
    static QString CelluleStat(int total, int filles, int garcons);
    // Counts one more of a sex in a total and its split ("F" a girl, "M" a boy, else neither).
    static void Compter(const QString& sexe, int& total, int& filles, int& garcons);

protected:
    // The cells of the optional-test table, after the summary's totals are known.
    virtual void RemplirStatEF() = 0;
    // The optional tests of a candidate: his codes shown on his line and counted.
    virtual void LigneEpreuves(const TCEleveExamen& c) = 0;
    virtual void RemettreCompteurs() {}

    // Wires the handlers of the bands the layout built: the column header starts every page.
    void Brancher(TQRBand* entetes, TQRBand* detail, TQRBand* resume, TQRBand* pied);
    // A framed cell (all four sides).
    static void Cadre(TQRCustomLabel* texte);
    // A cell of a candidate's line: its frame (a component of its own, named name + "Cadre") and
    // its text, inside the frame with a margin.
    static TQRLabel* Cellule(TQRBand* band, const QString& name, double left, double width, double height, TAlignment alignement);

private:
    bool ligneEnCours_ = false;  // a candidate's line is being placed
};
