// The student block of a report card and the annual period details.

#include "UniteFunctionsBulletin.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "QuickRep.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCAppreciation.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_bulletin.h"
#include "UniteLibellesBulletin.h"
#include "UniteStatistiquesBulletin.h"
#include "UnitParametres.h"

#include <QLocale>
#include <memory>

namespace {

// Takes the year as an argument because the steps below do not all read their settings for the
// same one.
QString Param(const QString& Annee, const char* cle, const char* defaut)
{
    return TParametre::GetParamValueText(Annee, QString::fromLatin1(cle), QString::fromUtf8(defaut));
}

// The eight discipline labels of a period (digit 1..6, or none for the card's period or totals).
QString Nom(const char* racine, int periode)
{
    // Nom("CD", 3) gives "CD3QRLabel" and Nom("CD", 0) gives "CDQRLabel". The design's component
    // names must follow this pattern.
    return QString::fromLatin1(racine) + (periode > 0 ? QString::number(periode) : QString()) + QStringLiteral("QRLabel");
}

// Turns zero into an empty text so that the cell stays blank; 3 gives "3".
QString SiNonNul(int n)
{
    return n ? QString::number(n) : QString();
}

// The cell rule: council, warning and blame "Oui" when not 0; exclusion days when not 0; hours always.
void Cellules(TQuickRep* f, const QString& l, const TDiscipline& d, int periode)
{
    // The count is reduced to a yes: two councils print the same as one. The number itself appears
    // only in the totals.
    SetLabelCaption(f, Nom("CD", periode), d.ConseilsDiscipline ? GetLibOui(l) : QString());
    SetLabelCaption(f, Nom("ExclusionTemporaire", periode), SiNonNul(d.JoursExclusion));
    SetLabelCaption(f, Nom("AbsenceNJ", periode), QString::number(d.AbsencesNonJustifiees));
    SetLabelCaption(f, Nom("AbsenceJ", periode), QString::number(d.AbsencesJustifiees));
    SetLabelCaption(f, Nom("Consigne", periode), QString::number(d.Consignes));
    SetLabelCaption(f, Nom("Avertissement", periode), d.Avertissements ? GetLibOui(l) : QString());
    SetLabelCaption(f, Nom("Blame", periode), d.Blames ? GetLibOui(l) : QString());
    // The Retard cell is emptied, since none of the figures added up or printed here feeds it.
    SetLabelCaption(f, Nom("Retard", periode), QString());
}

// The totals rule, into the labels without a digit.
void Totaux(TQuickRep* f, const TDiscipline& d)
{
    // Unlike Cellules, councils, warnings and blames print here as counts: two warnings are a
    // "yes" in a period cell and "2" in the total. Zero leaves these blank, while absences and
    // Consignes print "0".
    SetLabelCaption(f, Nom("CD", 0), SiNonNul(d.ConseilsDiscipline));
    SetLabelCaption(f, Nom("ExclusionTemporaire", 0), SiNonNul(d.JoursExclusion));
    SetLabelCaption(f, Nom("Avertissement", 0), SiNonNul(d.Avertissements));
    SetLabelCaption(f, Nom("Blame", 0), SiNonNul(d.Blames));
    SetLabelCaption(f, Nom("AbsenceNJ", 0), QString::number(d.AbsencesNonJustifiees));
    SetLabelCaption(f, Nom("AbsenceJ", 0), QString::number(d.AbsencesJustifiees));
    SetLabelCaption(f, Nom("Consigne", 0), QString::number(d.Consignes));
    SetLabelCaption(f, Nom("Retard", 0), QString());
}

// Adds the seven counts one by one into t and leaves d as it is. They are the same seven that
// Cellules and Totaux print, so a count added to those must be added here too, or the sums would
// miss it.
void Ajouter(TDiscipline& t, const TDiscipline& d)
{
    t.AbsencesNonJustifiees += d.AbsencesNonJustifiees;
    t.AbsencesJustifiees += d.AbsencesJustifiees;
    t.Consignes += d.Consignes;
    t.JoursExclusion += d.JoursExclusion;
    t.Avertissements += d.Avertissements;
    t.Blames += d.Blames;
    t.ConseilsDiscipline += d.ConseilsDiscipline;
}

// The note that explains the short "not ranked" caption, in the form "short = full". Steps write
// it beside each place where they print the short form.
QString NoteNonClasse(const QString& l)
{
    return GetLibNonClasseCourt(l) + QStringLiteral(" = ") + GetLibNonClasse(l);
}

// Reads a caption back from the card, for steps that build on what an earlier one printed. A
// component that is not a TQRLabel gives an empty text.
QString Legende(TQuickRep* f, const char* nom)
{
    auto* l = qobject_cast<TQRLabel*>(FindReportComponent(f, QString::fromLatin1(nom)));
    return l ? l->Caption : QString();
}

// The common end of the catch blocks of InitStudentData and InitDetailsMoyenneRandAnnuelle: it
// reports the error and returns, so the exception goes no further.
void Signaler(const std::exception& e)
{
    PlayFailureSound();
    MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
}

// Returns the first field of the first row as a whole number, and 0 when there is no row. It is
// meant for a SELECT of a single count; the values go in as named parameters.
int Compter(const QString& sql, const QMap<QString, QVariant>& p)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeinitStudentData"), true);
    TClientDataSet& d = q.Open({sql}, p);
    if (d.IsEmpty()) return 0;
    d.First();
    return d.Fields(0).AsInteger();
}

// What the steps of the student block share: the card, the student, his class and its language.
struct TBlocEleve {
    // The pointers are borrowed for one call of InitStudentData. Classe may point to an object
    // that only that function's local pointer owns, so the block must not outlive it.
    TQuickRep* Form;
    const TCEleve* Eleve;
    const TCClasse* Classe;
    QString Mat;
    QString L;   // language of the class
    QString Nc;  // the short "not ranked" caption
    QString Annee;
    const TDonneesBlocsClasse* Donnees;  // the class's figures read beforehand (may be null)

    // Whether the class's figures read beforehand hold this student's for the period.
    bool Tenu(int Type, int Periode) const { return Donnees && Donnees->Tient(Mat, Classe->GetCode(), Type, Periode); }

    // The one-text form, for captions that need no shorter version. It leaves the component's
    // ShortText as it was.
    void Set(const QString& nom, const QString& texte) const { SetLabelCaption(Form, nom, texte); }
    // The text, and what its box prints instead when it cannot hold the text whole at the readable
    // size.
    void Set(const QString& nom, const QString& texte, const QString& court) const
    {
        // The full text is always the caption; the short one is only stored beside it, for
        // components derived from TQRCustomLabel.
        Set(nom, texte);
        if (auto* l = qobject_cast<TQRCustomLabel*>(FindReportComponent(Form, nom))) l->ShortText = court;
    }
};

// The student's class: the one given when it is his, else read (into `lue`); raises when there is none.
const TCClasse* ClasseEleve(const TCEleve* Eleve, const TCClasse* Classe, const QString& Annee, std::unique_ptr<TCClasse>& lue)
{
    const TCClasse* classe = Classe;
    // A class whose code is not the student's own is not used, even when the caller gives one: the
    // right one is then read for the year. The caller's `lue` owns that object, so the returned
    // pointer is valid only while `lue` lives. A given class stays the caller's.
    if (!classe || classe->GetCode() != Eleve->GetClasse()) {
        lue.reset(TCClasse::FindByCode(Eleve->GetClasse(), Annee));
        classe = lue.get();
    }
    // Raised before the first step runs, so InitStudentData reports the missing class without
    // having written anything on the card.
    if (!classe) throw Exception(QStringLiteral("Aucune classe avec ce code n'existe : \r\n") + Eleve->GetClasse());
    return classe;
}

// 1. Identity.
void InitIdentite(const TBlocEleve& b, const QString& Template)
{
    const QString& l = b.L;
    const TCEleve* e = b.Eleve;
    b.Set(QStringLiteral("QRLabelMatriculeNational"), GetLibIdentifiantUnique(l, e->GetIdUnique()));
    // A registration number or a name too long for its line with its caption prints without it.
    b.Set(QStringLiteral("QRLabelMatricule"), GetLibMatricule(l, b.Mat), b.Mat);
    const QString nomPrenom = e->GetNom() + QLatin1Char(' ') + e->GetPrenom();
    // The Golden design keeps the caption and the name in separate labels, and adds the parents'
    // telephone. The other designs put caption and name in one label, which is why only that
    // branch gives the bare name as a short form.
    if (Template == QStringLiteral("Golden")) {
        b.Set(QStringLiteral("NomPrenomQRLabel"), GetLibNomPrenom(l));
        // The sequence card's caption of its own design, French, in the card's language elsewhere.
        if (l != QStringLiteral("FR")) b.Set(QStringLiteral("QRLabelNomPrenomLabel"), GetLibNomPrenom(l));
        b.Set(QStringLiteral("QRLabelNomPrenom"), nomPrenom);
        b.Set(QStringLiteral("QRLabelTuteur"), GetLibTelParents(l, e->GetTelephone()));
    } else {
        b.Set(QStringLiteral("QRLabelNomPrenom"), GetLibNomEleve(l, nomPrenom), nomPrenom);
    }
    // The date is written in the short form of the program's default locale; only the wording
    // around it follows the class's language.
    b.Set(QStringLiteral("QRLabelDateNaissance"),
          GetLibNaissance(l, QLocale().toString(e->GetDateNaissance(), QLocale::ShortFormat), e->GetLieuNaissance()));
    // The repeater flag is a text, and only "1" counts as yes.
    b.Set(QStringLiteral("RedoublantQRLabel"), GetLibRedoublant(l, e->GetRedoublant() == QStringLiteral("1")));
    SetImagePicture(b.Form, QStringLiteral("PhotoQRImage"), e->GetPhoto(), true);
}

// 2. Rank and average of the card's period.
TMoyenneRang InitMoyenneRang(const TBlocEleve& b, int Type, int Periode, int Effectif, const QString& AlgoMoyenne)
{
    const QString& l = b.L;
    TMoyenneRang m;
    const TDonneesBlocsClasse::TRang* lu = nullptr;
    // Evaluation transcripts (Type -1) are always read alone, because the figures read beforehand
    // hold ranks for types 0, 1 and 2 only.
    if (Type != -1 && b.Tenu(Type, Periode)) {
        // Tenu only says that the student belongs to the class and period read. He can still have
        // no average row, so the look-up is tested as well; without an entry he is read alone
        // below.
        const auto r = b.Donnees->Rangs.constFind(b.Mat);
        if (r != b.Donnees->Rangs.constEnd()) lu = &r.value();
    }
    if (lu) {
        m.Moyenne = lu->Moyenne;
        m.Classee = lu->Classee;
        m.Rang = lu->Rang;
        m.NbExAequo = lu->NbExAequo;
    } else {
        // Read alone; a student without his average gets the message and the error as always.
        m = Type == -1 ? GetMoyenneRangByEvaluation(b.Annee, AlgoMoyenne, QString::number(Periode), b.Mat, b.Classe->GetCode())
                       : GetMoyenneRangClassee(b.Annee, Type, Periode, b.Mat, b.Classe->GetCode());
    }
    // The explanation is either emptied or set here, while the later term steps only ever write
    // the "not ranked" note into it. This step must therefore run before InitTrimestre, or it
    // would wipe a note about one of the sequences.
    if (m.Classee) {
        b.Set(QStringLiteral("RangQRLabel"), GetLibTitreRang(l, false) + GetLibRang(l, m.Rang, m.NbExAequo, Effectif));
        b.Set(QStringLiteral("ExplicationMoyeenQRLabel"), QString());
    } else {
        b.Set(QStringLiteral("RangQRLabel"), GetLibTitreRang(l, false) + b.Nc);
        b.Set(QStringLiteral("ExplicationMoyeenQRLabel"), NoteNonClasse(l));
    }
    // Written for unranked students as well; for those the figures read beforehand hold -1 as the
    // average.
    b.Set(QStringLiteral("MoyenneQRLabel"), GetLibMoyenne(l, false, m.Moyenne));
    return m;
}

// 3. Subjects passed (English classes).
void InitMatieresReussies(const TBlocEleve& b, int Type, int Periode, bool AfficherMatieresReussies, double NoteReussite)
{
    auto* label = qobject_cast<TQRLabel*>(FindReportComponent(b.Form, QStringLiteral("QRLabelSubjectsPassed")));
    // A design without this label is left early, which saves both counting queries.
    if (!label) return;
    QString source;
    // Both counts share this map of values; :note is used only by the second.
    QMap<QString, QVariant> p{{QStringLiteral("mat"), b.Mat}, {QStringLiteral("note"), NoteReussite}};
    if (Type == 0) {
        // dispense = '0' keeps subjects the student is exempted from out of both counts, so they
        // weigh neither on the total nor on the passes.
        source = QStringLiteral("FROM notes_sequentielles N WHERE N.dispense = '0' AND N.eleve = :mat AND N.`sequence` = :s1");
        p.insert(QStringLiteral("s1"), QString::number(Periode));
    } else if (Type == 1) {
        source = QStringLiteral("FROM notes_trimestrielles N WHERE N.dispense = '0' AND N.eleve = :mat "
                                "AND N.seq1 = :s1 AND N.seq2 = :s2");
        // A term mark is found by its pair of sequences: term 3 looks for seq1 = 5 and seq2 = 6.
        p.insert(QStringLiteral("s1"), QString::number(2 * Periode - 1));
        p.insert(QStringLiteral("s2"), QString::number(2 * Periode));
    } else if (Type == 2) {
        source = QStringLiteral("FROM notes_annuelles N WHERE N.dispense = '0' AND N.eleve = :mat");
    }
    // An empty source means a type without a counting query, such as an evaluation transcript. In
    // that case, and for classes not in English or with the option off, the label is emptied so
    // the design's own text does not print.
    if (b.L == QStringLiteral("EN") && AfficherMatieresReussies && !source.isEmpty()) {
        const int nb = Compter(QStringLiteral("SELECT COUNT(*) ") + source, p);
        // The second count adds the pass condition to the same source. The mark and the threshold
        // both go through SqlMoyenneImprimee, so they are compared in the same form; wrapping only
        // one side could change the result for marks at the limit.
        const int reussies = Compter(QStringLiteral("SELECT COUNT(*) ") + source + QStringLiteral(" AND ") + SqlMoyenneImprimee(QStringLiteral("N.note")) +
                                           QStringLiteral(" >= ") + SqlMoyenneImprimee(QStringLiteral(":note")),
                                       p);
        SetLabelSubjectsPassed(label, nb, reussies);
    } else {
        label->Caption.clear();
    }
}

// The discipline of the term's two sequences and their totals.
void InitDisciplineTrimestre(const TBlocEleve& b, int Periode)
{
    // Term 2 reads sequences 3 and 4, but the cells are always numbered 1 and 2, the place within
    // the term.
    const TDiscipline d1 = GetDisciplineSequence(b.Mat, QString::number(2 * Periode - 1));
    const TDiscipline d2 = GetDisciplineSequence(b.Mat, QString::number(2 * Periode));
    Cellules(b.Form, b.L, d1, 1);
    Cellules(b.Form, b.L, d2, 2);
    // The sum starts from a copy of the first sequence: 3 unjustified hours, then 2, give a total
    // of 5.
    TDiscipline t = d1;
    Ajouter(t, d2);
    Totaux(b.Form, t);
}

// The averages of the term's two sequences; returns whether each was ranked ("1"), "0" when the
// student has none.
QPair<QString, QString> InitMoyennesSequencesTrimestre(const TBlocEleve& b, int Periode)
{
    // The first path uses the figures read beforehand for this term, the second reads the same
    // values for one student. Both must print and return the same thing, so a change to one
    // belongs in the other.
    if (b.Tenu(1, Periode)) {
        const auto lu = b.Donnees->Sequences.constFind(b.Mat);
        // No entry is an answer here, not a reason to query: the class read joins both sequences
        // just as the query below does, so that query would find no row either. The two average
        // labels are then left untouched.
        if (lu == b.Donnees->Sequences.constEnd()) return {QStringLiteral("0"), QStringLiteral("0")};
        const QString classes[] = {lu->Classe1, lu->Classe2};
        const double moyennes[] = {lu->Moyenne1, lu->Moyenne2};
        for (int i = 1; i <= 2; ++i) {
            // Anything but "1" counts as unranked and prints the short caption with its note. One
            // unranked sequence is enough for the note to appear.
            if (classes[i - 1] != QStringLiteral("1")) {
                b.Set(QStringLiteral("Moyenne%1QRLabel").arg(i), b.Nc);
                b.Set(QStringLiteral("ExplicationMoyeenQRLabel"), NoteNonClasse(b.L));
            } else {
                b.Set(QStringLiteral("Moyenne%1QRLabel").arg(i), FormatNote(moyennes[i - 1]));
            }
        }
        return {lu->Classe1, lu->Classe2};
    }
    // moyenne_seq is joined to itself, one side for each sequence. A student with an average in
    // only one of the two therefore gives no row, and both flags stay at "0".
    TEntityQuery q(QStringLiteral("ProviderDonneeinitStudentData"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT M.moyenne AS moyenne1, N.moyenne AS moyenne2, M.classe AS classe1, N.classe AS classe2"),
                                QStringLiteral("FROM moyenne_seq M, moyenne_seq N WHERE M.eleve = N.eleve AND M.eleve = :mat"),
                                QStringLiteral("AND M.`sequence` = :s1 AND N.`sequence` = :s2")},
                               {{QStringLiteral("mat"), b.Mat},
                                {QStringLiteral("s1"), QString::number(2 * Periode - 1)},
                                {QStringLiteral("s2"), QString::number(2 * Periode)}});
    QString classe1 = QStringLiteral("0"), classe2 = QStringLiteral("0");
    if (!d.IsEmpty()) {
        d.First();
        classe1 = d.FieldByName(QStringLiteral("classe1")).AsString();
        classe2 = d.FieldByName(QStringLiteral("classe2")).AsString();
        for (int i = 1; i <= 2; ++i) {
            // Same rule as above for the figures read beforehand: the average prints only when its
            // flag is "1".
            if (d.FieldByName(QStringLiteral("classe%1").arg(i)).AsString() != QStringLiteral("1")) {
                b.Set(QStringLiteral("Moyenne%1QRLabel").arg(i), b.Nc);
                b.Set(QStringLiteral("ExplicationMoyeenQRLabel"), NoteNonClasse(b.L));
            } else {
                b.Set(QStringLiteral("Moyenne%1QRLabel").arg(i), FormatNote(d.FieldByName(QStringLiteral("moyenne%1").arg(i)).AsFloat()));
            }
        }
    }
    // InitFormuleTrimestre works out the divisor of the printed formula from these two flags.
    return {classe1, classe2};
}

// The formula of the term average, as the averaging method computes it.
void InitFormuleTrimestre(const TBlocEleve& b, const QString& AlgoMoyenne, const QPair<QString, QString>& Classees, bool Classee)
{
    const bool fr = b.L == QStringLiteral("FR");
    const QString F = Param(b.Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", "SEQ");
    const QString E = Param(b.Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_EN", "SEQ");
    // Each true comparison adds 1, so zeros is the number of sequences flagged "0". Two leave no
    // formula, one gives a divisor of 1 and none a divisor of 2: with "SEQ" as the French word,
    // the last prints "Moyenne = Somme(Moy. SEQ)/2".
    if (AlgoMoyenne == METHODE_MOYENNE_PAR_PERIODE) {
        const int zeros = (Classees.first == QStringLiteral("0")) + (Classees.second == QStringLiteral("0"));
        if (zeros == 2) b.Set(QStringLiteral("FormuleMoyQRLabel"), QString());
        else {
            const QString n = zeros == 1 ? QStringLiteral("1") : QStringLiteral("2");
            b.Set(QStringLiteral("FormuleMoyQRLabel"), fr ? QStringLiteral("Moyenne = Somme(Moy. ") + F + QStringLiteral(")/") + n
                                                           : QStringLiteral("Average = SUM(") + E + QStringLiteral(" Av.)/") + n);
        }
    } else if (AlgoMoyenne == METHODE_NOTE_TRIM_COEF) {
        // The coefficient formula has no divisor to count, so it depends only on whether the
        // student is ranked for the term. For averaging methods other than these two, the label is
        // not touched.
        b.Set(QStringLiteral("FormuleMoyQRLabel"),
              !Classee ? QString()
                       : (fr ? QStringLiteral("Moyenne = Somme(Moy.*Coef.)/Somme(Coef.)") : QStringLiteral("Average = Sum(Avg.*Coef)/Sum(Coef.)")));
    }
}

// The reminder of the averages of the year's periods.
void InitRappelMoyennes(const TBlocEleve& b, int Periode)
{
    const bool fr = b.L == QStringLiteral("FR");
    b.Set(QStringLiteral("QRLabelRappelMoyennes"), fr ? QStringLiteral("Rappel des moyennes") : QStringLiteral("Recall of averages"));
    TQuickRep* Form = b.Form;
    const auto label = [Form](int i) {
        return qobject_cast<TQRLabel*>(FindReportComponent(Form, QStringLiteral("RappelMoy%1QRLabel").arg(i)));
    };
    bool nonClasse = false;
    // The reminder is written straight into the four labels, and the last argument comes back true
    // when a "not ranked" note is needed.
    RappelMoyenneBulletinTrimestriel(b.Annee, b.Mat, b.Classe->GetCode(), b.L, Periode, label(1), label(2), label(3), label(4), nonClasse);
    // The note is only ever added: a false result leaves in place what the rank or sequence step
    // wrote in this label.
    if (nonClasse) b.Set(QStringLiteral("ExplicationMoyeenQRLabel"), NoteNonClasse(b.L));
}

// 4. A term card: discipline, sequence averages, formula and reminder.
void InitTrimestre(const TBlocEleve& b, int Periode, const QString& AlgoMoyenne, const TMoyenneRang& m)
{
    // The sequence averages come before the formula because their flags decide its divisor.
    InitDisciplineTrimestre(b, Periode);
    const QPair<QString, QString> classees = InitMoyennesSequencesTrimestre(b, Periode);
    InitFormuleTrimestre(b, AlgoMoyenne, classees, m.Classee);
    InitRappelMoyennes(b, Periode);
}

// 4. An annual card: the council's decision (sets `exclusion`), the discipline by period, the
// annual rank and average and the details of the periods.
void InitAnnuel(const TBlocEleve& b, int Effectif, const QString& Serie, const QString& AlgoMoyenne, const TMoyenneRang& m,
                bool& exclusion)
{
    const QString& l = b.L;
    const QString annee = Session().Annee;
    // With the decision not displayed, or for an unranked student, CalculDecisionEleve is not
    // called and `exclusion` keeps the false that InitStudentData gave it. The honour text then
    // works from that value.
    if (Param(annee, "REPORT_DISPLAY_DECISION_ON_ANNUAL_REPORT", "1") != QStringLiteral("1")) {
        b.Set(QStringLiteral("DecisionConseilDeClasseQRLabel"), QString());
    } else if (m.Classee) {
        QString motif, decision;
        // When orientation is not displayed, "###" is passed in place of the series, whatever
        // Serie holds.
        const QString serie = Param(annee, "REPORT_DISPLAY_ORIENTATION_ON_ANNUAL_REPORT", "1") == QStringLiteral("1") ? Serie
                                                                                                                     : QStringLiteral("###");
        // The last three arguments are results. The decision is printed, `exclusion` goes back to
        // InitStudentData for the honour text, and `motif` is not printed by this step.
        CalculDecisionEleve(b.Classe->GetCode(), l, b.Mat, serie, m.Moyenne, exclusion, motif, decision);
        b.Set(QStringLiteral("DecisionConseilDeClasseQRLabel"), decision);
    } else {
        b.Set(QStringLiteral("DecisionConseilDeClasseQRLabel"),
              l == QStringLiteral("EN") ? QStringLiteral("Has abandoned") : QStringLiteral("Démissionnaire"));
    }
    InitDisciplineByPeriod(b.Form, b.Eleve, b.Classe, AlgoMoyenne);
    // Emptied first because InitDetailsMoyenneRandAnnuelle, called at the end, adds its formula to
    // whatever this label holds. Without this line, text left from an earlier filling would be
    // carried along.
    b.Set(QStringLiteral("ExplicationQRLabel"), QString());
    if (m.Classee) {
        b.Set(QStringLiteral("RangAnnuelQRLabel"), GetLibTitreRang(l, true) + GetLibRang(l, m.Rang, m.NbExAequo, Effectif));
        b.Set(QStringLiteral("MoyenneAnnuelleQRLabel"), GetLibMoyenne(l, true, m.Moyenne));
    } else {
        b.Set(QStringLiteral("RangAnnuelQRLabel"), GetLibTitreRang(l, true) + b.Nc);
        // An average of -1 stands for "none" in this caption. InitDetailsMoyenneRandAnnuelle later
        // reads the caption back to learn whether the student is ranked for the year.
        b.Set(QStringLiteral("MoyenneAnnuelleQRLabel"), GetLibMoyenne(l, true, -1));
        b.Set(QStringLiteral("ExplicationQRLabel"), NoteNonClasse(l));
    }
    // Must stay last: it reads the annual average caption and the explanation written just above.
    InitDetailsMoyenneRandAnnuelle(b.Form, b.Eleve, b.Classe, AlgoMoyenne, Param(b.Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", "SEQ"),
                                   Param(b.Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_EN", "SEQ"));
}

// 5. Work appreciation and sanction; returns whether the school has them given automatically.
bool InitAppreciationSanction(const TBlocEleve& b, int Type, int Periode, const TMoyenneRang& m)
{
    const QString& l = b.L;
    const bool automatique = Param(b.Annee, "REPORT_AUTOMATIC_APPRECIATION_SANCTION", "1") == QStringLiteral("1");
    // The make-up session's cards and evaluation transcripts give neither appreciation nor mention.
    const bool rattrapage = Periode == 7 && (Type == 0 || Type == -1);
    // When the school does not want automatic texts, both labels are emptied, and the false
    // returned also keeps InitStudentData from adding the honour text.
    if (!automatique) {
        b.Set(QStringLiteral("AppreciationTravailQRLabel"), QString());
        b.Set(QStringLiteral("SanctionTravailQRLabel"), QString());
        return false;
    }
    // Being unranked is tested before the make-up session, so an unranked student gets the "not
    // ranked" wording there too, while a ranked one gets a blank.
    if (!m.Classee) {
        b.Set(QStringLiteral("AppreciationTravailQRLabel"), GetLibNonClasse(l));
    } else if (rattrapage) {
        b.Set(QStringLiteral("AppreciationTravailQRLabel"), QString());
    } else {
        // A negative average is not looked up among the school's appreciations. When there is no
        // object, whether for that reason or because none was found, the wording comes from
        // GetLibAppreciation. The pointer owns the object found and frees it at the end of the
        // branch.
        const std::unique_ptr<TCAppreciation> bande(m.Moyenne >= 0 ? TCAppreciation::GetAppreciation(m.Moyenne, l, b.Annee) : nullptr);
        b.Set(QStringLiteral("AppreciationTravailQRLabel"), bande ? bande->GetLibelle() : GetLibAppreciation(l, m.Moyenne));
    }
    // An annual card's sanction label is not written here. For the other types the definitive
    // exclusion comes from the figures read beforehand when they cover this student, otherwise
    // from a read of its own.
    if (Type == 0 || Type == 1 || Type == -1)
        b.Set(QStringLiteral("SanctionTravailQRLabel"),
              rattrapage ? QString()
                         : GetLibMentionTravail(l,
                                                b.Tenu(Type, Periode) ? b.Donnees->ExclusDefinitivement.contains(b.Mat)
                                                                      : EstExcluDefinitivement(b.Mat),
                                                m.Moyenne));
    return true;
}

// 6. Annual honour text, after the work appreciation.
void InitTableauHonneur(const TBlocEleve& b, bool exclusion, const TMoyenneRang& m)
{
    // Off by default: only the exact value "1" adds the honour text.
    if (Param(Session().Annee, "REPORT_DISPLAY_DECISION_TABLEAU_HONNEUR_BULLETIN_ANNUEL", "0") != QStringLiteral("1")) return;
    const QString h = GetLibTableauHonneur(b.L, exclusion, m.Moyenne);
    // The text is added to the appreciation already on the card: "A" and "B" give "A, B". With an
    // empty appreciation the honour text stands alone, and an empty honour text adds no stray
    // comma.
    if (auto* a = qobject_cast<TQRLabel*>(FindReportComponent(b.Form, QStringLiteral("AppreciationTravailQRLabel")))) {
        if (a->Caption.isEmpty()) a->Caption = h;
        else if (!h.isEmpty()) a->Caption += QStringLiteral(", ") + h;
    }
}

} // namespace

// Fills the student block in a fixed order: class and language, identity, rank and average,
// subjects passed, the part proper to the card type, then the appreciation. The rank and average
// found early are passed on to the later steps, which do not read them again. A standard exception
// ends the filling and is shown to the user; what was written before it stays on the card.
void InitStudentData(TQuickRep* Form, const TCEleve* Eleve, int Type, int Periode, int Effectif, const QString& Annee,
                     const QString& Template, const QString& AlgoMoyenne, const QString& Serie, bool AfficherMatieresReussies,
                     double MoyenneAdmission, double NoteReussite, const TCClasse* Classe, const TDonneesBlocsClasse* Donnees)
{
    try {
        // Declared before the block and kept to the end of the try, because it may own the class
        // that every step uses.
        std::unique_ptr<TCClasse> lue;
        const TCClasse* classe = ClasseEleve(Eleve, Classe, Annee, lue);
        const QString l = LangueClasse(classe);
        const TBlocEleve b{Form, Eleve, classe, Eleve->GetMatricule(), l, GetLibNonClasseCourt(l), Annee, Donnees};

        InitIdentite(b, Template);
        const TMoyenneRang m = InitMoyenneRang(b, Type, Periode, Effectif, AlgoMoyenne);
        InitMatieresReussies(b, Type, Periode, AfficherMatieresReussies, NoteReussite);
        // Only InitAnnuel can change this; the honour text at the end is the one step that reads
        // it.
        bool exclusion = false;
        // A sequence card has a single period, so its cells use the names without a digit. An
        // evaluation transcript (Type -1) goes through none of these branches.
        if (Type == 0)
            Cellules(Form, l, GetDisciplineSequence(b.Mat, QString::number(Periode)), 0);
        else if (Type == 1)
            InitTrimestre(b, Periode, AlgoMoyenne, m);
        else if (Type == 2)
            InitAnnuel(b, Effectif, Serie, AlgoMoyenne, m, exclusion);
        const bool automatique = InitAppreciationSanction(b, Type, Periode, m);
        // The honour text needs an annual card, automatic appreciations and a ranked student. It
        // comes after InitAppreciationSanction because it completes that step's caption.
        if (Type == 2 && automatique && m.Classee) InitTableauHonneur(b, exclusion, m);
    } catch (const std::exception& e) {
        Signaler(e);
    }
}

// Reads the discipline of the six sequences once each and spreads it by averaging method: one cell
// per sequence, one per term, or the year's totals alone. The totals are written for all three
// methods. A method outside these three returns before any read and leaves the labels as they are.
void InitDisciplineByPeriod(TQuickRep* Form, const TCEleve* Eleve, const TCClasse* Classe, const QString& AlgoMoyenne)
{
    const QString l = LangueClasse(Classe);
    const bool parSequence = AlgoMoyenne == METHODE_MOYENNE_PAR_PERIODE;
    const bool parTrimestre = AlgoMoyenne == METHODE_MOYENNE_TRIM;
    if (!parSequence && !parTrimestre && AlgoMoyenne != METHODE_NOTE_ANN_COEF) return;
    TDiscipline total;
    TDiscipline trimestre;
    for (int s = 1; s <= 6; ++s) {
        const TDiscipline d = GetDisciplineSequence(Eleve->GetMatricule(), QString::number(s));
        Ajouter(total, d);
        if (parSequence) Cellules(Form, l, d, s);
        if (parTrimestre) {
            Ajouter(trimestre, d);
            // Each even sequence closes a term: at s = 4 the sum holds sequences 3 and 4 and goes
            // into the cells numbered 2. The sum is then reset, or term 2 would also contain the
            // hours of term 1.
            if (s % 2 == 0) {
                Cellules(Form, l, trimestre, s / 2);
                trimestre = TDiscipline();
            }
        }
    }
    // For METHODE_NOTE_ANN_COEF this is the only thing written, since neither flag above is set.
    Totaux(Form, total);
}

// Prints the average of each period of the year, then adds the formula of the annual average to
// the explanation label. It works partly from captions already on the card, so InitAnnuel must
// have filled the annual average and the explanation before calling it.
void InitDetailsMoyenneRandAnnuelle(TQuickRep* Form, const TCEleve* Eleve, const TCClasse* Classe, const QString& AlgoMoyenne,
                                    const QString& MotSequenceFr, const QString& MotSequenceEn)
{
    try {
        const QString l = LangueClasse(Classe);
        const bool fr = l == QStringLiteral("FR");
        const QString nc = GetLibNonClasseCourt(l);
        // The annual ranking is not a parameter: it is read back from the printed average, where
        // the text "NC" means unranked. A change to that wording must be followed here.
        const bool nonClasseAnnuel = Legende(Form, "MoyenneAnnuelleQRLabel").contains(QStringLiteral("NC")) &&
                                     FindReportComponent(Form, QStringLiteral("MoyenneAnnuelleQRLabel"));
        // Stays 0 for METHODE_NOTE_ANN_COEF: no period averages are read, and the code goes
        // straight to the formula with coefficients.
        int periodes = 0;
        QString table, colonne;
        if (AlgoMoyenne == METHODE_MOYENNE_PAR_PERIODE) {
            periodes = 6;
            table = QStringLiteral("moyenne_seq");
            colonne = QStringLiteral("`sequence`");
        } else if (AlgoMoyenne == METHODE_MOYENNE_TRIM) {
            periodes = 3;
            table = QStringLiteral("moyenne_trim");
            colonne = QStringLiteral("trimestre");
        } else if (AlgoMoyenne != METHODE_NOTE_ANN_COEF) {
            return;
        }
        // Counts the periods that are ranked, and becomes the divisor printed in the formula.
        int classees = 0;
        if (periodes) {
            // The student's averages of every period: a missing period leaves every label unranked.
            TEntityQuery q(QStringLiteral("InitDetailsMoyenneRandAnnuelle"), true);
            // The table and column names are put into the text from the fixed choices above; the
            // student's number is bound as a parameter.
            TClientDataSet& d = q.Open({QStringLiteral("SELECT ") + colonne + QStringLiteral(" AS periode, moyenne, classe FROM ") + table +
                                        QStringLiteral(" WHERE eleve = :mat")},
                                       {{QStringLiteral("mat"), Eleve->GetMatricule()}});
            // Keyed by period number. If a period has several rows, the last one read replaces the
            // others.
            QMap<int, QPair<double, QString>> lu;
            for (d.First(); !d.Eof(); d.Next())
                lu.insert(d.FieldByName(QStringLiteral("periode")).AsInteger(),
                          {d.FieldByName(QStringLiteral("moyenne")).AsFloat(), d.FieldByName(QStringLiteral("classe")).AsString()});
            bool complet = true;
            // One missing period is enough: with five of the six sequences present, all six labels
            // print the short "not ranked" caption and the count stays at 0.
            for (int i = 1; i <= periodes; ++i) complet = complet && lu.contains(i);
            for (int i = 1; i <= periodes; ++i) {
                const QString nom = QStringLiteral("Moyenne%1QRLabel").arg(i);
                // With all periods present, each is judged by its own flag, so a single unranked
                // period affects its own label only and lowers the divisor by one.
                if (!complet || lu.value(i).second != QStringLiteral("1")) {
                    SetLabelCaption(Form, nom, nc);
                    SetLabelCaption(Form, QStringLiteral("ExplicationQRLabel"), NoteNonClasse(l));
                } else {
                    SetLabelCaption(Form, nom, FormatNote(lu.value(i).first));
                    ++classees;
                }
            }
        }
        // The return comes after the loop on purpose of order: an unranked student still gets his
        // period captions and the note, but no formula.
        if (nonClasseAnnuel) return;
        // Read after the loop, which may have just put the "not ranked" note there. The formula
        // starts with " - " so that it can follow that note.
        const QString avant = Legende(Form, "ExplicationQRLabel");
        QString formule;
        // With five ranked sequences out of six and "SEQ" as the French word, this gives " - Moy.
        // Annuelle = SOMME(Moy. SEQ)/5".
        if (periodes == 6)
            formule = fr ? QStringLiteral(" - Moy. Annuelle = SOMME(Moy. ") + MotSequenceFr + QStringLiteral(")/") + QString::number(classees)
                         : QStringLiteral(" - Annual Avg. = SUM(") + MotSequenceEn + QStringLiteral(" Avg.)/") + QString::number(classees);
        else if (periodes == 3)
            formule = fr ? QStringLiteral(" - Moy. Annuelle = SOMME(Moy. Trim.)/") + QString::number(classees)
                         : QStringLiteral(" -  Annual Avg. = SUM(Term Avg.)/") + QString::number(classees);
        else
            formule = fr ? QStringLiteral(" - Moy. Annuelle = Somme(Moy.*Coef.)/Somme(Coef.)")
                         : QStringLiteral(" -  Annual Avg. = SUM(Avg.*Coef.)/SUM(Coef.)");
        SetLabelCaption(Form, QStringLiteral("ExplicationQRLabel"), avant + formule);
    } catch (const std::exception& e) {
        Signaler(e);
    }
}

namespace {
// Bound as the value of S.typ in the read of excluded students, so it must match the text stored
// in the sanction table.
const QString TypeExclusionDefinitive = QStringLiteral("Exclusion définitive");
} // namespace

// Prepares the reads and runs them one after the other in the calling thread. Once it returns, the
// object holds the figures of this class, type and period, and nothing from an earlier load.
void TDonneesBlocsClasse::Charger(const QString& Annee, int Type_, int Periode_, const QString& CodeClasse_)
{
    for (const std::function<void()>& lecture : Lectures(Annee, Type_, Periode_, CodeClasse_)) lecture();
}

// Empties the object, notes what it is for and returns the reads without running any: the figures
// are there only once the caller has called each function. They hold `this`, so the object must
// stay alive and in place until then. Each read fills members of its own and uses none that
// another fills, so their order does not matter to the result.
std::vector<std::function<void()>> TDonneesBlocsClasse::Lectures(const QString& Annee, int Type_, int Periode_,
                                                                  const QString& CodeClasse_)
{
    *this = TDonneesBlocsClasse();
    // Set after the reset, which would wipe them. The reads look at these members when they run,
    // not when they are created, so they must not change in between.
    CodeClasse = CodeClasse_;
    Type = Type_;
    Periode = Periode_;
    // The reads that need this map capture it by copy, because it is gone once this function
    // returns.
    const QMap<QString, QVariant> classe{{QStringLiteral("classe"), CodeClasse}};
    std::vector<std::function<void()>> lectures;

    // The students, as TCEleve::findByMatricule reads each of them (one row each).
    lectures.push_back([this, classe] {
        TEntityQuery q(QStringLiteral("ProviderDonneeBlocsClasse"), true);
        TClientDataSet& d = q.Open(
            {QStringLiteral("SELECT `P`.`mat` AS matricule, E.mat_nationnal AS IdUnique, `P`.`nom`, `P`.`pnom`, `P`.`nat` AS "
                            "nationalite, `P`.`tel` AS telephone, `P`.`adr` AS adresse,"),
             QStringLiteral("`E`.`pere`, `E`.`mere`, `E`.`tuteur`, `E`.`en_regle`, `E`.`montant_verse`,"),
             QStringLiteral("`E`.`redoublant`, `E`.`enregistre_par`, `E`.`lnais`, `E`.`sexe`, E.idclasse, "),
             QStringLiteral("`E`.`dnais` FROM Personne P INNER JOIN Eleve E ON P.mat = E.mat WHERE E.idclasse = :classe")},
            classe);
        QSet<QString> doubles;
        for (d.First(); !d.Eof(); d.Next()) {
            auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
            // The values are matched to the fields of TIdentite by position, so their order here
            // must follow that type.
            TIdentite e{s("matricule"), s("nom"), s("pnom"), s("nationalite"), s("telephone"), s("adresse"), s("IdUnique"),
                        s("pere"), s("mere"), s("tuteur"), s("en_regle"), s("redoublant"), s("enregistre_par"), s("lnais"),
                        s("idclasse"), s("sexe"), d.FieldByName(QStringLiteral("montant_verse")).AsFloat(),
                        d.FieldByName(QStringLiteral("dnais")).AsDate()};
            // A repeated number is only noted here and removed after the loop. Removing it at once
            // would go wrong with three rows: the third would find no entry and be taken as a
            // first.
            if (Eleves.contains(e.Matricule)) doubles.insert(e.Matricule);
            Eleves.insert(e.Matricule, e);
        }
        // A matricule of several rows is no student's: left to be read alone, and refused there.
        for (const QString& m : doubles) Eleves.remove(m);
    });

    // Averages, ranked flags, ranks and ex aequo counts, as GetMoyenneRangClassee gives them.
    lectures.push_back([this, classe, Annee] {
        // For a type other than 0, 1 or 2 the table name stays empty and no rank is read.
        // InitMoyenneRang then finds no entry and reads the student alone.
        QString table, colonne;
        if (Type == 0) {
            table = QStringLiteral("moyenne_seq");
            colonne = QStringLiteral("`sequence`");
        } else if (Type == 1) {
            table = QStringLiteral("moyenne_trim");
            colonne = QStringLiteral("trimestre");
        } else if (Type == 2) {
            table = QStringLiteral("moyenne_an");
        }
        if (!table.isEmpty()) {
            table = YearTable(Annee, table);
            const QString eleve = YearTable(Annee, QStringLiteral("eleve"));
            // A copy, so that the period can be added without touching the captured map. An annual
            // read has no period column, and its query does not use the value.
            QMap<QString, QVariant> params = classe;
            params.insert(QStringLiteral("periode"), QString::number(Periode));
            TEntityQuery q(QStringLiteral("ProviderDonneeBlocsClasse"), true);
            // Over the class's averages of the period: the rank is one more than the averages above
            // (ties, closer than EcartExAequo, share it), the ex aequo count the averages that share
            // the student's rank; a student without an average is first with no ex aequo, as
            // comparisons with nothing give.
            TClientDataSet& d = q.Open(
                {QStringLiteral("SELECT R.eleve, R.moyenne, R.classe, R.rang,"),
                 QStringLiteral("CASE WHEN R.moyenne IS NULL THEN 0 ELSE COUNT(R.moyenne) OVER (PARTITION BY R.rang) END AS same_moy"),
                 QStringLiteral("FROM (SELECT M.eleve, M.moyenne, M.classe,"),
                 QStringLiteral("CASE WHEN M.moyenne IS NULL THEN 1 ELSE ") + SqlRangFenetre(QStringLiteral("M.moyenne")) +
                     QStringLiteral(" END AS rang"),
                 QStringLiteral("FROM ") + table + QStringLiteral(" M INNER JOIN ") + eleve +
                     QStringLiteral(" C ON C.mat = M.eleve WHERE C.idclasse = :classe") +
                     (colonne.isEmpty() ? QString() : QStringLiteral(" AND M.") + colonne + QStringLiteral(" = :periode")) +
                     QStringLiteral(") R")},
                params);
            // For averages of 15, 12, 12 and 10 the rows carry ranks 1, 2, 2 and 4 and ex aequo
            // counts 1, 2, 2 and 1: the count includes the student himself.
            for (d.First(); !d.Eof(); d.Next()) {
                const QString mat = d.FieldByName(QStringLiteral("eleve")).AsString();
                if (Rangs.contains(mat)) continue;  // the first row, as a student's own read takes
                TRang r;
                r.Moyenne = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
                r.Classee = d.FieldByName(QStringLiteral("classe")).AsString() == QStringLiteral("1");
                r.Rang = d.FieldByName(QStringLiteral("rang")).AsInteger();
                r.NbExAequo = d.FieldByName(QStringLiteral("same_moy")).AsInteger();
                // An unranked student's average is replaced by -1, whatever the table holds;
                // InitAppreciationSanction looks up an appreciation only from 0 upwards. His rank
                // and ex aequo count are kept but not printed.
                if (!r.Classee) r.Moyenne = -1;
                Rangs.insert(mat, r);
            }
        }
    });

    // A term: the averages of its two sequences.
    if (Type == 1) lectures.push_back([this] {
        // Both sequences are needed for a row, as in the single read of
        // InitMoyennesSequencesTrimestre. A student with only one of them gets no entry, which
        // that function takes as two flags of "0".
        TEntityQuery q(QStringLiteral("ProviderDonneeBlocsClasse"), true);
        TClientDataSet& d = q.Open(
            {QStringLiteral("SELECT M.eleve, M.moyenne AS moyenne1, N.moyenne AS moyenne2, M.classe AS classe1, N.classe AS classe2"),
             QStringLiteral("FROM moyenne_seq M, moyenne_seq N, eleve C WHERE M.eleve = N.eleve AND C.mat = M.eleve"),
             QStringLiteral("AND C.idclasse = :classe AND M.`sequence` = :s1 AND N.`sequence` = :s2")},
            {{QStringLiteral("classe"), CodeClasse},
             {QStringLiteral("s1"), QString::number(2 * Periode - 1)},
             {QStringLiteral("s2"), QString::number(2 * Periode)}});
        for (d.First(); !d.Eof(); d.Next()) {
            const QString mat = d.FieldByName(QStringLiteral("eleve")).AsString();
            // The first row wins, as in the single read, which takes only the first row of its
            // result.
            if (Sequences.contains(mat)) continue;
            // Both averages come first, then both flags: the values are matched to the fields by
            // position.
            Sequences.insert(mat, {d.FieldByName(QStringLiteral("moyenne1")).AsFloat(), d.FieldByName(QStringLiteral("moyenne2")).AsFloat(),
                                   d.FieldByName(QStringLiteral("classe1")).AsString(), d.FieldByName(QStringLiteral("classe2")).AsString()});
        }
    });

    // The students definitively excluded.
    lectures.push_back([this] {
        TEntityQuery q(QStringLiteral("ProviderDonneeBlocsClasse"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT S.eleve FROM sanction S INNER JOIN eleve E ON E.mat = S.eleve"),
                                    QStringLiteral("WHERE E.idclasse = :classe AND S.typ = :typ")},
                                   {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("typ"), TypeExclusionDefinitive}});
        // Only excluded students enter the set. For a student covered by these figures, absence
        // from it means "not excluded", and InitAppreciationSanction makes no further read.
        for (d.First(); !d.Eof(); d.Next()) ExclusDefinitivement.insert(d.FieldByName(QStringLiteral("eleve")).AsString());
    });

    // The head teacher.
    lectures.push_back([this, classe] {
        TEntityQuery q(QStringLiteral("ProviderDonneeBlocsClasse"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT nom, pnom, E.civilite FROM classe C, personnel E, personne P"),
                                    QStringLiteral("WHERE C.prof_titulaire = E.mat AND E.mat = P.mat AND C.code = :classe")},
                                   classe);
        // Without a row the fields keep what the reset gave them, and InitLigneClasse goes by
        // ProfPrincipalTrouve to tell a found head teacher from none.
        if (!d.IsEmpty()) {
            d.First();
            ProfPrincipalTrouve = true;
            ProfPrincipalCivilite = d.FieldByName(QStringLiteral("civilite")).AsString();
            ProfPrincipalNom = d.FieldByName(QStringLiteral("nom")).AsString();
            ProfPrincipalPrenom = d.FieldByName(QStringLiteral("pnom")).AsString();
        }
    });
    // Four reads, or five for a term card, which adds the averages of its two sequences.
    return lectures;
}

// Says whether these figures may stand in for a student's own reads. The period is not compared
// for an annual card, since those averages have none: figures loaded with period 1 also serve a
// request with period 3. A number dropped for having several rows is not in Eleves, so the answer
// is false and that student is read alone.
bool TDonneesBlocsClasse::Tient(const QString& Matricule, const QString& Classe, int Type_, int Periode_) const
{
    return Type_ == Type && (Type == 2 || Periode_ == Periode) && Classe == CodeClasse && Eleves.contains(Matricule);
}

// Builds a new student from the row read beforehand, owned by the caller, and returns null when
// the number is not held. The class, type and period are not checked here; that is the work of
// Tient.
std::unique_ptr<TCEleve> TDonneesBlocsClasse::Eleve(const QString& Matricule) const
{
    const auto e = Eleves.constFind(Matricule);
    if (e == Eleves.constEnd()) return nullptr;
    const TCPersonne personne(e->Matricule, e->Nom, e->Prenom, e->Nationalite, e->Telephone, e->Adresse);
    return std::make_unique<TCEleve>(&personne, e->IdUnique, e->Pere, e->Mere, e->Tuteur, e->EnRegle, e->Redoublant,
                                     e->EnregistrePar, e->LieuNaissance, e->Classe, e->Sexe, e->MontantVerse, e->DateNaissance);
}
