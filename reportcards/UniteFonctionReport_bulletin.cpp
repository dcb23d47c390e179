/*
 * Turns stored averages, counts and assignment weights into the short texts a report card prints.
 * The three routines are independent of each other: two write straight into the labels they are
 * given, the third returns its formula as a string. The reminder reads its settings by school year
 * on each call, then one average per earlier period.
 */
#include "UniteFonctionReport_bulletin.h"

#include "QuickRep.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"
#include "UniteLibellesBulletin.h"
#include "UniteStatistiquesBulletin.h"
#include "ReglesParametres.h"
#include "UnitParametres.h"

#include <QLocale>

void RappelMoyenneBulletinTrimestriel(const QString& Annee, const QString& Matricule, const QString& CodeClasse,
                                      const QString& Langue, int Trimestre, TQRLabel* Label1, TQRLabel* Label2,
                                      TQRLabel* Label3, TQRLabel* Label4, bool& NonClasse)
{
    NonClasse = false;
    TQRLabel* labels[] = {Label1, Label2, Label3, Label4};
    // Cleared before the early return below, so that a layout used again for another student keeps
    // nothing of the previous one.
    for (TQRLabel* l : labels)
        if (l) l->Caption.clear();
    const QString afficher = TParametre::GetParamValueText(Annee, QStringLiteral("REPORT_DISPLAY_REMEINDER_MARK"), QStringLiteral("1"));
    if (afficher == QStringLiteral("0") || Trimestre == 1) return;
    // The kind reminded under its rule: another value stops the print, naming it.
    const QString type = LireTypeRappelMoyenne(Annee);
    // The ranks beside the averages unless the school chose not to recall them.
    const bool rangs = TParametre::GetParamValueText(Annee, QStringLiteral("REPORT_DISPLAY_REMINDER_RANK"), QStringLiteral("1")) != QStringLiteral("0");
    const bool trimestrielle = type == QStringLiteral("Trimestrielle");
    const bool en = Langue == QStringLiteral("EN");
    const QString prefixe = trimestrielle ? (en ? QStringLiteral("Term") : QStringLiteral("Trim"))
                                          : TParametre::GetParamValueText(Annee,
                                                                          en ? QStringLiteral("REPORT_SCHOOL_YEAR_DIVISION_SHORT_EN")
                                                                             : QStringLiteral("REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR"),
                                                                          QStringLiteral("SEQ"));
    // Number of periods completed before this term. Terms: one for term 2, otherwise two.
    // Sequences, two to a term: 1 and 2 for term 2, otherwise 1 to 4. It must not exceed the four
    // entries of labels.
    const int nb = trimestrielle ? (Trimestre == 2 ? 1 : 2) : (Trimestre == 2 ? 2 : 4);
    for (int p = 1; p <= nb; ++p) {
        const int type_ = trimestrielle ? 1 : 0;
        const TMoyenneRang m = GetMoyenneRang(Annee, type_, p, Matricule, CodeClasse);
        QString texte;
        if (m.Classee) {
            const TStatSession s = GetStatSession(Annee, CodeClasse, type_, p);
            texte = prefixe + QString::number(p) + QStringLiteral(": ") + FormatMask(QStringLiteral("00.00"), m.Moyenne) + QStringLiteral("/20");
            if (rangs) texte += QStringLiteral(" -- ") + GetLibRang(Langue, m.Rang, m.NbExAequo, s.Effectif);
        } else {
            texte = prefixe + QString::number(p) + (p == 1 && !trimestrielle ? QStringLiteral(" : *NC") : QStringLiteral(": *NC"));
            // One unranked period is enough to set the flag for the whole card; later ranked
            // periods do not reset it, and it is set even when the label is missing.
            NonClasse = true;
        }
        if (labels[p - 1]) labels[p - 1]->Caption = texte;
    }
}

void SetLabelSubjectsPassed(TQRLabel* Label, int NbMatieres, int NbReussies)
{
    if (!Label) return;
    Label->Color = Qt::white;
    Label->Frame.SetAll(false);
    Label->Frame.Style = Qt::SolidLine;
    Label->Frame.Width = 1;
    // The arguments go in the reverse order of the parameters: 7 passed out of 12 reads "7/12".
    Label->Caption = QStringLiteral("Number of subjects passed : %1/%2").arg(NbReussies).arg(NbMatieres);
}

void GetExplicationNoteTrimestrielle(int Trimestre, const QString& CodeClasse, QString& Explication)
{
    // Any value other than 1 or 2 is taken as term 3.
    const int t = Trimestre == 1 || Trimestre == 2 ? Trimestre : 3;
    TEntityQuery q(QStringLiteral("ProviderDonneeExplicationNoteTrimestrielle"), true);
    // DISTINCT merges the assignments that several subjects of the class share: the same title and
    // weight in one sequence appear once, but one title with two weights gives two terms.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT C.classe, C.`sequence`, PD.intitule, PD.proportion"),
                                QStringLiteral("FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs PD ON PD.idconfig = C.id"),
                                QStringLiteral("WHERE C.classe = :classe AND (C.`sequence` = :s1 OR C.`sequence` = :s2)"),
                                QStringLiteral("ORDER BY C.`sequence`, PD.intitule")},
                               {{QStringLiteral("classe"), CodeClasse},
                                {QStringLiteral("s1"), QString::number(2 * t - 1)},
                                {QStringLiteral("s2"), QString::number(2 * t)}});
    QStringList termes;
    // The weight is stored as a percentage: 40 is written as 0.4, with the locale's decimal
    // separator and no trailing zeros.
    for (d.First(); !d.Eof(); d.Next())
        termes << d.FieldByName(QStringLiteral("intitule")).AsString() + QLatin1Char('*') +
                      QLocale().toString(d.FieldByName(QStringLiteral("proportion")).AsFloat() / 100, 'g', 15);
    // The division by 2 averages the two sequences. A class without assignments gets "()/2".
    Explication = QLatin1Char('(') + termes.join(QLatin1Char('+')) + QStringLiteral(")/2");
}
