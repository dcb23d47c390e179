#pragma once
// What the results synthesis reads and adds up: for every class that has averages for the period
// (a sequence, a term or the year), its head count, its ranked students, its students at or above
// 10, its honour bands, each with the boys and the girls, and its best and lowest averages of
// ranked students with the names of the students who hold them; read for the whole school in two
// statements. The totals of a level and of the school, and the texts the printout shows, are
// computed here apart from any layout.

#include <QString>
#include <QVector>

#include <optional>

enum TTypeBilan : int { BILAN_SEQUENTIEL = 0, BILAN_TRIMESTRIEL = 1, BILAN_ANNUEL = 2 };

// A count in all, of the boys ("M") and of the girls ("F").
struct TEffectifs {
    int Total = 0, Garcons = 0, Filles = 0;
    TEffectifs& operator+=(const TEffectifs& o)
    {
        Total += o.Total;
        Garcons += o.Garcons;
        Filles += o.Filles;
        return *this;
    }
};

struct TClasseBilan {
    QString Classe, CodeNiveau, NomNiveau;
    int OrdreNiveau = 0;
    TEffectifs Effectif;          // rows of the average table for the period
    TEffectifs Classes;           // of them ranked
    TEffectifs Moyennes;          // averages >= 10
    TEffectifs TableauHonneur;    // 12 <= average < 13
    TEffectifs Encouragements;    // 13 <= average < 14
    TEffectifs Felicitations;     // average >= 14
    std::optional<double> Premier, Dernier;  // best and lowest averages of ranked students; none without
    QString NomsPremiers, NomsDerniers;      // the students who hold them, "nom pnom" joined by ", "
};

// Every class that has averages for the period, ordered by the level's order, the level's code and
// the class code (so that the classes of a level follow each other). Two statements.
QVector<TClasseBilan> LireBilanPedagogique(int Type, const QString& Periode);

// The running totals of a level, or of the school: counts, and the best and lowest averages with
// their names and classes. Only classes (levels) that have ranked students take part in the
// extremes; an equal value adds its names and classes after ", ".
struct TCumulBilan {
    int NbClasses = 0;
    TEffectifs Effectif, Classes, Moyennes, TableauHonneur, Encouragements, Felicitations;
    bool AExtremes = false;
    double Premier = 0, Dernier = 20;
    QString NomsPremiers, NomsDerniers, ClassesPremiers, ClassesDerniers;

    void AjouterClasse(const TClasseBilan& c);
    void AjouterNiveau(const TCumulBilan& n);
};

// The texts of the printout.
QString TauxBilan(int Part, int Sur);                          // Part x 100 / Sur "00.00"; "00.00" when Sur is 0
QString MoyenneBilan(const std::optional<double>& Moyenne);   // "00.00", "--" when none
QString EffectifsBilan(const TEffectifs& e);                   // 85(40F,45M)
QString LignePremierNiveau(const TCumulBilan& n);
QString LigneDernierNiveau(const TCumulBilan& n);
QString LigneMentionsNiveau(const TCumulBilan& n);
// The seven lines of the school summary, in order.
QStringList LignesResumeGeneral(const TCumulBilan& t);
// The title proposed for a period: "Synthèse des résultats de la première séquence", ...
QString TitreBilan(int Type, int Index);
