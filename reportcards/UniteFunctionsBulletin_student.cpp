// The student block of a report card and the annual period details.

#include "UniteFunctionsBulletin.h"

#include "Dialogs.h"
#include "LoginState.h"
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

QString Param(const QString& Annee, const char* cle, const char* defaut)
{
    return TParametre::GetParamValueText(Annee, QString::fromLatin1(cle), QString::fromUtf8(defaut));
}

// The eight discipline labels of a period (digit 1..6, or none for the card's period or totals).
QString Nom(const char* racine, int periode)
{
    return QString::fromLatin1(racine) + (periode > 0 ? QString::number(periode) : QString()) + QStringLiteral("QRLabel");
}

QString SiNonNul(int n)
{
    return n ? QString::number(n) : QString();
}

// The cell rule: council, warning and blame "Oui" when not 0; exclusion days when not 0; hours always.
void Cellules(TQuickRep* f, const QString& l, const TDiscipline& d, int periode)
{
    SetLabelCaption(f, Nom("CD", periode), d.ConseilsDiscipline ? GetLibOui(l) : QString());
    SetLabelCaption(f, Nom("ExclusionTemporaire", periode), SiNonNul(d.JoursExclusion));
    SetLabelCaption(f, Nom("AbsenceNJ", periode), QString::number(d.AbsencesNonJustifiees));
    SetLabelCaption(f, Nom("AbsenceJ", periode), QString::number(d.AbsencesJustifiees));
    SetLabelCaption(f, Nom("Consigne", periode), QString::number(d.Consignes));
    SetLabelCaption(f, Nom("Avertissement", periode), d.Avertissements ? GetLibOui(l) : QString());
    SetLabelCaption(f, Nom("Blame", periode), d.Blames ? GetLibOui(l) : QString());
    SetLabelCaption(f, Nom("Retard", periode), QString());
}

// The totals rule, into the labels without a digit.
void Totaux(TQuickRep* f, const TDiscipline& d)
{
    SetLabelCaption(f, Nom("CD", 0), SiNonNul(d.ConseilsDiscipline));
    SetLabelCaption(f, Nom("ExclusionTemporaire", 0), SiNonNul(d.JoursExclusion));
    SetLabelCaption(f, Nom("Avertissement", 0), SiNonNul(d.Avertissements));
    SetLabelCaption(f, Nom("Blame", 0), SiNonNul(d.Blames));
    SetLabelCaption(f, Nom("AbsenceNJ", 0), QString::number(d.AbsencesNonJustifiees));
    SetLabelCaption(f, Nom("AbsenceJ", 0), QString::number(d.AbsencesJustifiees));
    SetLabelCaption(f, Nom("Consigne", 0), QString::number(d.Consignes));
    SetLabelCaption(f, Nom("Retard", 0), QString());
}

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

QString NoteNonClasse(const QString& l)
{
    return GetLibNonClasseCourt(l) + QStringLiteral(" = ") + GetLibNonClasse(l);
}

QString Legende(TQuickRep* f, const char* nom)
{
    auto* l = qobject_cast<TQRLabel*>(FindReportComponent(f, QString::fromLatin1(nom)));
    return l ? l->Caption : QString();
}

void Signaler(const std::exception& e)
{
    PlayFailureSound();
    MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
}

int Compter(const QString& sql, const QMap<QString, QVariant>& p)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeinitStudentData"), true);
    TClientDataSet& d = q.Open({sql}, p);
    if (d.IsEmpty()) return 0;
    d.First();
    return d.Fields(0).AsInteger();
}

} // namespace

void InitStudentData(TQuickRep* Form, const TCEleve* Eleve, int Type, int Periode, int Effectif, const QString& Annee,
                     const QString& Template, const QString& AlgoMoyenne, const QString& Serie, bool AfficherMatieresReussies,
                     double MoyenneAdmission, double NoteReussite, const TCClasse* Classe)
{
    try {
        const QString mat = Eleve->GetMatricule();
        std::unique_ptr<TCClasse> lue;
        const TCClasse* classe = Classe;
        if (!classe || classe->GetCode() != Eleve->GetClasse()) {
            lue.reset(TCClasse::FindByCode(Eleve->GetClasse(), Annee));
            classe = lue.get();
        }
        if (!classe) throw Exception(QStringLiteral("Aucune classe avec ce code n'existe : \r\n") + Eleve->GetClasse());
        const QString l = LangueClasse(classe);
        const QString nc = GetLibNonClasseCourt(l);
        const auto set = [Form](const QString& nom, const QString& texte) { SetLabelCaption(Form, nom, texte); };

        // 1. Identity.
        set(QStringLiteral("QRLabelMatriculeNational"), GetLibIdentifiantUnique(l, Eleve->GetIdUnique()));
        set(QStringLiteral("QRLabelMatricule"), GetLibMatricule(l, mat));
        const QString nomPrenom = Eleve->GetNom() + QLatin1Char(' ') + Eleve->GetPrenom();
        if (Template == QStringLiteral("Golden")) {
            set(QStringLiteral("NomPrenomQRLabel"), GetLibNomPrenom(l));
            set(QStringLiteral("QRLabelNomPrenom"), nomPrenom);
            set(QStringLiteral("QRLabelTuteur"), GetLibTelParents(l, Eleve->GetTelephone()));
        } else {
            set(QStringLiteral("QRLabelNomPrenom"), GetLibNomEleve(l, nomPrenom));
        }
        set(QStringLiteral("QRLabelDateNaissance"),
            GetLibNaissance(l, QLocale().toString(Eleve->GetDateNaissance(), QLocale::ShortFormat), Eleve->GetLieuNaissance()));
        set(QStringLiteral("RedoublantQRLabel"), GetLibRedoublant(l, Eleve->GetRedoublant() == QStringLiteral("1")));
        SetImagePicture(Form, QStringLiteral("PhotoQRImage"), Eleve->GetPhoto(), true);

        // 2. Rank and average.
        const TMoyenneRang m = Type == -1 ? GetMoyenneRangByEvaluation(Annee, AlgoMoyenne, QString::number(Periode), mat, classe->GetCode())
                                          : GetMoyenneRangClassee(Annee, Type, Periode, mat, classe->GetCode());
        if (m.Classee) {
            set(QStringLiteral("RangQRLabel"), GetLibTitreRang(l, false) + GetLibRang(l, m.Rang, m.NbExAequo, Effectif));
            set(QStringLiteral("ExplicationMoyeenQRLabel"), QString());
        } else {
            set(QStringLiteral("RangQRLabel"), GetLibTitreRang(l, false) + nc);
            set(QStringLiteral("ExplicationMoyeenQRLabel"), NoteNonClasse(l));
        }
        set(QStringLiteral("MoyenneQRLabel"), GetLibMoyenne(l, false, m.Moyenne));

        // 3. Subjects passed (English classes).
        if (auto* label = qobject_cast<TQRLabel*>(FindReportComponent(Form, QStringLiteral("QRLabelSubjectsPassed")))) {
            QString source;
            QMap<QString, QVariant> p{{QStringLiteral("mat"), mat}, {QStringLiteral("note"), NoteReussite}};
            if (Type == 0) {
                source = QStringLiteral("FROM notes_sequentielles N WHERE N.dispense = '0' AND N.eleve = :mat AND N.`sequence` = :s1");
                p.insert(QStringLiteral("s1"), QString::number(Periode));
            } else if (Type == 1) {
                source = QStringLiteral("FROM notes_trimestrielles N WHERE N.dispense = '0' AND N.eleve = :mat "
                                        "AND N.seq1 = :s1 AND N.seq2 = :s2");
                p.insert(QStringLiteral("s1"), QString::number(2 * Periode - 1));
                p.insert(QStringLiteral("s2"), QString::number(2 * Periode));
            } else if (Type == 2) {
                source = QStringLiteral("FROM notes_annuelles N WHERE N.dispense = '0' AND N.eleve = :mat");
            }
            if (l == QStringLiteral("EN") && AfficherMatieresReussies && !source.isEmpty()) {
                const int nb = Compter(QStringLiteral("SELECT COUNT(*) ") + source, p);
                const int reussies = Compter(QStringLiteral("SELECT COUNT(*) ") + source + QStringLiteral(" AND N.note >= :note"), p);
                SetLabelSubjectsPassed(label, nb, reussies);
            } else {
                label->Caption.clear();
            }
        }

        // 4. By kind.
        bool exclusion = false;
        const QString annee = Session().Annee;
        if (Type == 0) {
            Cellules(Form, l, GetDisciplineSequence(mat, QString::number(Periode)), 0);
        } else if (Type == 1) {
            const TDiscipline d1 = GetDisciplineSequence(mat, QString::number(2 * Periode - 1));
            const TDiscipline d2 = GetDisciplineSequence(mat, QString::number(2 * Periode));
            Cellules(Form, l, d1, 1);
            Cellules(Form, l, d2, 2);
            TDiscipline t = d1;
            Ajouter(t, d2);
            Totaux(Form, t);
            TEntityQuery q(QStringLiteral("ProviderDonneeinitStudentData"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT M.moyenne AS moyenne1, N.moyenne AS moyenne2, M.classe AS classe1, N.classe AS classe2"),
                                        QStringLiteral("FROM moyenne_seq M, moyenne_seq N WHERE M.eleve = N.eleve AND M.eleve = :mat"),
                                        QStringLiteral("AND M.`sequence` = :s1 AND N.`sequence` = :s2")},
                                       {{QStringLiteral("mat"), mat},
                                        {QStringLiteral("s1"), QString::number(2 * Periode - 1)},
                                        {QStringLiteral("s2"), QString::number(2 * Periode)}});
            QString classe1 = QStringLiteral("0"), classe2 = QStringLiteral("0");
            if (!d.IsEmpty()) {
                d.First();
                classe1 = d.FieldByName(QStringLiteral("classe1")).AsString();
                classe2 = d.FieldByName(QStringLiteral("classe2")).AsString();
                for (int i = 1; i <= 2; ++i) {
                    if (d.FieldByName(QStringLiteral("classe%1").arg(i)).AsString() != QStringLiteral("1")) {
                        set(QStringLiteral("Moyenne%1QRLabel").arg(i), nc);
                        set(QStringLiteral("ExplicationMoyeenQRLabel"), NoteNonClasse(l));
                    } else {
                        set(QStringLiteral("Moyenne%1QRLabel").arg(i), FormatNote(d.FieldByName(QStringLiteral("moyenne%1").arg(i)).AsFloat()));
                    }
                }
            }
            const bool fr = l == QStringLiteral("FR");
            const QString F = Param(Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", "SEQ");
            const QString E = Param(Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_EN", "SEQ");
            if (AlgoMoyenne == METHODE_MOYENNE_PAR_PERIODE) {
                const int zeros = (classe1 == QStringLiteral("0")) + (classe2 == QStringLiteral("0"));
                if (zeros == 2) set(QStringLiteral("FormuleMoyQRLabel"), QString());
                else {
                    const QString n = zeros == 1 ? QStringLiteral("1") : QStringLiteral("2");
                    set(QStringLiteral("FormuleMoyQRLabel"), fr ? QStringLiteral("Moyenne = Somme(Moy. ") + F + QStringLiteral(")/") + n
                                                                 : QStringLiteral("Average = SUM(") + E + QStringLiteral(" Av.)/") + n);
                }
            } else if (AlgoMoyenne == METHODE_NOTE_TRIM_COEF) {
                set(QStringLiteral("FormuleMoyQRLabel"),
                    !m.Classee ? QString()
                               : (fr ? QStringLiteral("Moyenne = Somme(Moy.*Coef.)/Somme(Coef.)") : QStringLiteral("Average = Sum(Avg.*Coef)/Sum(Coef.)")));
            }
            set(QStringLiteral("QRLabelRappelMoyennes"), fr ? QStringLiteral("Rappel des moyennes") : QStringLiteral("Recall of averages"));
            const auto label = [Form](int i) {
                return qobject_cast<TQRLabel*>(FindReportComponent(Form, QStringLiteral("RappelMoy%1QRLabel").arg(i)));
            };
            bool nonClasse = false;
            RappelMoyenneBulletinTrimestriel(Annee, mat, classe->GetCode(), l, Periode, label(1), label(2), label(3), label(4), nonClasse);
            if (nonClasse) set(QStringLiteral("ExplicationMoyeenQRLabel"), NoteNonClasse(l));
        } else if (Type == 2) {
            if (Param(annee, "REPORT_DISPLAY_DECISION_ON_ANNUAL_REPORT", "1") != QStringLiteral("1")) {
                set(QStringLiteral("DecisionConseilDeClasseQRLabel"), QString());
            } else if (m.Classee) {
                QString motif, decision;
                const QString serie = Param(annee, "REPORT_DISPLAY_ORIENTATION_ON_ANNUAL_REPORT", "1") == QStringLiteral("1") ? Serie
                                                                                                                             : QStringLiteral("###");
                CalculDecisionEleve(classe->GetCode(), l, mat, serie, m.Moyenne, exclusion, motif, decision);
                set(QStringLiteral("DecisionConseilDeClasseQRLabel"), decision);
            } else {
                set(QStringLiteral("DecisionConseilDeClasseQRLabel"),
                    l == QStringLiteral("EN") ? QStringLiteral("Has abandoned") : QStringLiteral("Démissionnaire"));
            }
            InitDisciplineByPeriod(Form, Eleve, classe, AlgoMoyenne);
            set(QStringLiteral("ExplicationQRLabel"), QString());
            if (m.Classee) {
                set(QStringLiteral("RangAnnuelQRLabel"), GetLibTitreRang(l, true) + GetLibRang(l, m.Rang, m.NbExAequo, Effectif));
                set(QStringLiteral("MoyenneAnnuelleQRLabel"), GetLibMoyenne(l, true, m.Moyenne));
            } else {
                set(QStringLiteral("RangAnnuelQRLabel"), GetLibTitreRang(l, true) + nc);
                set(QStringLiteral("MoyenneAnnuelleQRLabel"), GetLibMoyenne(l, true, -1));
                set(QStringLiteral("ExplicationQRLabel"), NoteNonClasse(l));
            }
            InitDetailsMoyenneRandAnnuelle(Form, Eleve, classe, AlgoMoyenne, Param(Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", "SEQ"),
                                           Param(Annee, "REPORT_SCHOOL_YEAR_DIVISION_SHORT_EN", "SEQ"));
        }

        // 5. Work appreciation and sanction.
        const bool automatique = Param(Annee, "REPORT_AUTOMATIC_APPRECIATION_SANCTION", "1") == QStringLiteral("1");
        if (!automatique) {
            set(QStringLiteral("AppreciationTravailQRLabel"), QString());
            set(QStringLiteral("SanctionTravailQRLabel"), QString());
        } else {
            if (!m.Classee) {
                set(QStringLiteral("AppreciationTravailQRLabel"), GetLibNonClasse(l));
            } else if (Periode == 7 && Type == 0) {
                set(QStringLiteral("AppreciationTravailQRLabel"), QString());
            } else {
                const std::unique_ptr<TCAppreciation> bande(m.Moyenne >= 0 ? TCAppreciation::GetAppreciation(m.Moyenne, l, Annee) : nullptr);
                set(QStringLiteral("AppreciationTravailQRLabel"), bande ? bande->GetLibelle() : GetLibAppreciation(l, m.Moyenne));
            }
            if (Type == 0 || Type == 1 || Type == -1)
                set(QStringLiteral("SanctionTravailQRLabel"),
                    Periode == 7 && Type == 0 ? QString() : GetLibMentionTravail(l, EstExcluDefinitivement(mat), m.Moyenne));
        }

        // 6. Annual honour text.
        if (Type == 2 && automatique && m.Classee &&
            Param(annee, "REPORT_DISPLAY_DECISION_TABLEAU_HONNEUR_BULLETIN_ANNUEL", "0") == QStringLiteral("1")) {
            const QString h = GetLibTableauHonneur(l, exclusion, m.Moyenne);
            if (auto* a = qobject_cast<TQRLabel*>(FindReportComponent(Form, QStringLiteral("AppreciationTravailQRLabel")))) {
                if (a->Caption.isEmpty()) a->Caption = h;
                else if (!h.isEmpty()) a->Caption += QStringLiteral(", ") + h;
            }
        }
    } catch (const std::exception& e) {
        Signaler(e);
    }
}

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
            if (s % 2 == 0) {
                Cellules(Form, l, trimestre, s / 2);
                trimestre = TDiscipline();
            }
        }
    }
    Totaux(Form, total);
}

void InitDetailsMoyenneRandAnnuelle(TQuickRep* Form, const TCEleve* Eleve, const TCClasse* Classe, const QString& AlgoMoyenne,
                                    const QString& MotSequenceFr, const QString& MotSequenceEn)
{
    try {
        const QString l = LangueClasse(Classe);
        const bool fr = l == QStringLiteral("FR");
        const QString nc = GetLibNonClasseCourt(l);
        const bool nonClasseAnnuel = Legende(Form, "MoyenneAnnuelleQRLabel").contains(QStringLiteral("NC")) &&
                                     FindReportComponent(Form, QStringLiteral("MoyenneAnnuelleQRLabel"));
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
        int classees = 0;
        if (periodes) {
            // The student's averages of every period: a missing period leaves every label unranked.
            TEntityQuery q(QStringLiteral("InitDetailsMoyenneRandAnnuelle"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT ") + colonne + QStringLiteral(" AS periode, moyenne, classe FROM ") + table +
                                        QStringLiteral(" WHERE eleve = :mat")},
                                       {{QStringLiteral("mat"), Eleve->GetMatricule()}});
            QMap<int, QPair<double, QString>> lu;
            for (d.First(); !d.Eof(); d.Next())
                lu.insert(d.FieldByName(QStringLiteral("periode")).AsInteger(),
                          {d.FieldByName(QStringLiteral("moyenne")).AsFloat(), d.FieldByName(QStringLiteral("classe")).AsString()});
            bool complet = true;
            for (int i = 1; i <= periodes; ++i) complet = complet && lu.contains(i);
            for (int i = 1; i <= periodes; ++i) {
                const QString nom = QStringLiteral("Moyenne%1QRLabel").arg(i);
                if (!complet || lu.value(i).second != QStringLiteral("1")) {
                    SetLabelCaption(Form, nom, nc);
                    SetLabelCaption(Form, QStringLiteral("ExplicationQRLabel"), NoteNonClasse(l));
                } else {
                    SetLabelCaption(Form, nom, FormatNote(lu.value(i).first));
                    ++classees;
                }
            }
        }
        if (nonClasseAnnuel) return;
        const QString avant = Legende(Form, "ExplicationQRLabel");
        QString formule;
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
