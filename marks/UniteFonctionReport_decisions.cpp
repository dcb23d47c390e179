// End-of-year decisions: the decision of one student, and the stored decisions of a level.
//
// The data a decision needs is read for a whole class (or one student) in a few statements; the
// decision itself is then computed without the database, student by student.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "ApplicationConstants.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "TQDataModuleU.h"
#include "UniteStatistiquesBulletin.h"
#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "StatementValues.h"
#include "UnitParametres.h"
#include "VerrouLignes.h"

#include <QDate>
#include <QSet>
#include <optional>

using MarksSql::Params;

namespace {

const QString TypeExclusionDefinitive = QStringLiteral("Exclusion définitive");

// A class code that matches no class: told to the caller as it is, not as a failed reading.
class EClasseInconnue : public Exception {
public:
    using Exception::Exception;
};

// What the class's level asks; an empty threshold is no limit.
struct TContexteClasse {
    QString Langue;  // code of the class's language
    QString NiveauSuivant;
    std::optional<double> MoyenneMin, MoyenneMinAdmi;
    std::optional<int> AgeMax, AbsenceMax, ConsigneMax, ExclusionTempMax, AvertissementMax, BlameMax, RetardMax, RetenueMax;
    QString Examen;
    bool ExamenRequis = false;
    bool TriplementAutorise = true;
    int AnneeServeur = 0;
};

struct TDossier {
    QDate Naissance;
    bool Redoublant = false;
    bool ExclusionDefinitive = false;
    QSet<QString> Derogations7;  // derogation types granted for the whole year (session 7)
    std::optional<double> MoyenneAdmission;
    TDiscipline Discipline;
};

std::optional<double> Reel(TClientDataSet& d, const char* champ)
{
    const TField f = d.FieldByName(QString::fromLatin1(champ));
    if (f.IsNull()) return std::nullopt;
    return f.AsFloat();
}

std::optional<int> Entier(TClientDataSet& d, const char* champ)
{
    const TField f = d.FieldByName(QString::fromLatin1(champ));
    if (f.IsNull()) return std::nullopt;
    return f.AsInteger();
}

// The contexts of the classes given, by class code, in one statement; a code that matches no class
// raises EClasseInconnue. Verrouiller, inside the caller's transaction: the rows of the classes and
// of their levels read in share mode, so that a change of a class (its level, its language) or of
// a level's thresholds waits for the caller's end, or the caller for that change and then reads
// what it committed.
QMap<QString, TContexteClasse> LireContextes(const QStringList& Classes, bool AvecNiveauSuivant, bool Verrouiller = false)
{
    QMap<QString, TContexteClasse> r;
    if (Classes.isEmpty()) return r;
    Params p;
    const QString liste = InListe(Classes, p);
    TEntityQuery q(QStringLiteral("ProviderDonneeContexteDecision"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT C.code, L.code AS langue, N.code AS niveau, N.age_max, N.moyenne_min, N.moyenne_min_admi,"),
         QStringLiteral("N.absence_max, N.consigne_max, N.exclusion_temp_max, N.avertissement_max, N.blame_max, N.retard_max, N.retenue_max,"),
         QStringLiteral("N.examen, N.ex_req_pro, X.nom AS nom_examen,"),
         QStringLiteral("(SELECT NS.nom FROM niveau NS WHERE NS.id_section = N.id_section AND NS.ordre = N.ordre + 1 "
                        "ORDER BY NS.code LIMIT 1) AS niveau_suivant,"),
         QStringLiteral("YEAR(NOW()) AS annee_serveur"),
         QStringLiteral("FROM classe C LEFT JOIN niveau N ON N.code = C.niv LEFT JOIN langue L ON L.id = C.id_langue"),
         QStringLiteral("LEFT JOIN examens X ON X.num = N.examen WHERE C.code IN (") + liste + QLatin1Char(')') +
             (Verrouiller ? QStringLiteral(" LOCK IN SHARE MODE") : QString())},
        p);
    const bool triplement =
        TParametre::GetParamValueText(Session().Annee, QStringLiteral("REPORT_AUTORISER_TRIPLEMENT"), QStringLiteral("1")).trimmed() ==
        QStringLiteral("1");
    for (d.First(); !d.Eof(); d.Next()) {
        TContexteClasse c;
        c.Langue = d.FieldByName(QStringLiteral("langue")).AsString();
        if (AvecNiveauSuivant) c.NiveauSuivant = d.FieldByName(QStringLiteral("niveau_suivant")).AsString();
        c.MoyenneMin = Reel(d, "moyenne_min");
        c.MoyenneMinAdmi = Reel(d, "moyenne_min_admi");
        c.AgeMax = Entier(d, "age_max");
        c.AbsenceMax = Entier(d, "absence_max");
        c.ConsigneMax = Entier(d, "consigne_max");
        c.ExclusionTempMax = Entier(d, "exclusion_temp_max");
        c.AvertissementMax = Entier(d, "avertissement_max");
        c.BlameMax = Entier(d, "blame_max");
        c.RetardMax = Entier(d, "retard_max");
        c.RetenueMax = Entier(d, "retenue_max");
        const TField examen = d.FieldByName(QStringLiteral("examen"));
        const bool aExamen = !examen.IsNull() && examen.AsInteger() != 0;
        c.Examen = d.FieldByName(QStringLiteral("nom_examen")).AsString();
        c.ExamenRequis = aExamen && d.FieldByName(QStringLiteral("ex_req_pro")).AsString() == QStringLiteral("1");
        c.AnneeServeur = d.FieldByName(QStringLiteral("annee_serveur")).AsInteger();
        c.TriplementAutorise = triplement;
        r.insert(d.FieldByName(QStringLiteral("code")).AsString(), c);
    }
    for (const QString& classe : Classes)
        if (!r.contains(classe)) throw EClasseInconnue(QStringLiteral("Aucune classe avec ce code n'existe : \r\n") + classe);
    return r;
}

TContexteClasse LireContexte(const QString& CodeClasse, bool AvecNiveauSuivant, bool Verrouiller = false)
{
    return LireContextes({CodeClasse}, AvecNiveauSuivant, Verrouiller).value(CodeClasse);
}

// The records of the students the condition on E selects (its parameters in p); Discipline gives
// the conduct records of those students. Candidats, when given, is a SELECT of the students' mat,
// classe and moyenne (as the condition selects them): the records are read with it and the
// candidates added to *Lus.
QMap<QString, TDossier> LireDossiersOu(const QString& filtre, Params p,
                                       const std::function<QMap<QString, TDiscipline>()>& Discipline,
                                       const QString& Candidats = QString(), QList<TCandidatDecision>* Lus = nullptr)
{
    p.insert(QStringLiteral("exclusion"), TypeExclusionDefinitive);
    p.insert(QStringLiteral("admission"), TypesDerogation.value(0));
    QMap<QString, TDossier> dossiers;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeDossiersDecision"), true);
        TClientDataSet& d = q.Open(
            {QStringLiteral("SELECT E.mat, E.dnais, E.redoublant,"),
             QStringLiteral("EXISTS (SELECT 1 FROM sanction S WHERE S.eleve = E.mat AND S.typ = :exclusion) AS exclu_def,"),
             QStringLiteral("(SELECT MAX(D.valeur) FROM derogation D WHERE D.eleve = E.mat AND D.type = :admission) AS admission"),
             Candidats.isEmpty() ? QStringLiteral("FROM eleve E WHERE ") + filtre
                                 : QStringLiteral(", X.classe AS classe_candidat, X.moyenne AS moyenne_candidat FROM eleve E INNER JOIN (") +
                                       Candidats + QStringLiteral(") X ON X.mat = E.mat")},
            p);
        for (d.First(); !d.Eof(); d.Next()) {
            const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
            if (Lus)
                Lus->append({mat, d.FieldByName(QStringLiteral("classe_candidat")).AsString(),
                             d.FieldByName(QStringLiteral("moyenne_candidat")).AsFloat()});
            TDossier& e = dossiers[mat];
            e.Naissance = d.FieldByName(QStringLiteral("dnais")).AsDate();
            e.Redoublant = d.FieldByName(QStringLiteral("redoublant")).AsString() == QStringLiteral("1");
            e.ExclusionDefinitive = d.FieldByName(QStringLiteral("exclu_def")).AsInteger() != 0;
            const TField a = d.FieldByName(QStringLiteral("admission"));
            bool ok = false;
            const double v = a.AsString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!a.IsNull() && ok && v != -1) e.MoyenneAdmission = v;
        }
    }
    TEntityQuery q(QStringLiteral("ProviderDonneeDerogationsDecision"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT D.eleve, D.type FROM derogation D INNER JOIN eleve E ON E.mat = D.eleve"),
                                QStringLiteral("WHERE D.session = '7' AND ") + filtre},
                               p);
    for (d.First(); !d.Eof(); d.Next())
        dossiers[d.FieldByName(QStringLiteral("eleve")).AsString()].Derogations7.insert(d.FieldByName(QStringLiteral("type")).AsString());
    if (!dossiers.isEmpty()) {
        const auto discipline = Discipline();
        for (auto it = dossiers.begin(); it != dossiers.end(); ++it) it->Discipline = discipline.value(it.key());
    }
    return dossiers;
}

// The students' records: one matricule, or every student of the class.
QMap<QString, TDossier> LireDossiers(const QString& Matricule, const QString& CodeClasse)
{
    if (Matricule.isEmpty())
        return LireDossiersOu(QStringLiteral("E.idclasse = :cle"), {{QStringLiteral("cle"), CodeClasse}},
                              [&] { return GetDisciplineAnnuelleClasse(CodeClasse); });
    return LireDossiersOu(QStringLiteral("E.mat = :cle"), {{QStringLiteral("cle"), Matricule}},
                          [&] { return QMap<QString, TDiscipline>{{Matricule, GetDisciplineAnnuelle(Matricule)}}; });
}

// The records of the students given.
QMap<QString, TDossier> LireDossiersEleves(const QStringList& Matricules)
{
    if (Matricules.isEmpty()) return {};
    Params p;
    const QString liste = InListe(Matricules, p, QStringLiteral("m"));
    return LireDossiersOu(QStringLiteral("E.mat IN (") + liste + QLatin1Char(')'), p,
                          [&] { return GetDisciplineAnnuelleEleves(Matricules); });
}

// The candidates the statement Candidats gives (mat, classe, moyenne) with their records, read
// through Selection, a SELECT of their matricules (the parameters of both in p).
QMap<QString, TDossier> LireDossiersCandidats(const QString& Candidats, const QString& Selection, const Params& p,
                                              QList<TCandidatDecision>& Lus)
{
    return LireDossiersOu(QStringLiteral("E.mat IN (") + Selection + QLatin1Char(')'), p,
                          [&] { return GetDisciplineAnnuelleSelection(Selection, p); }, Candidats, &Lus);
}

bool Depasse(int total, const std::optional<int>& seuil)
{
    return seuil && total > *seuil;
}

void Decider(const TContexteClasse& c, const TDossier& e, const QString& Langue, const QString& Serie, double Moyenne,
             bool& Exclusion, QString& Motif, QString& Decision)
{
    const bool en = Langue == QStringLiteral("EN");
    const auto t = [en](const char* fr, const char* english) { return QString::fromUtf8(en ? english : fr); };
    // The average and the thresholds are compared as they print (in hundredths): an average printed
    // "10,00" reaches a pass mark of 10,00 whatever binary digits lie beyond.
    const qint64 A = CentiemesImprimes(e.MoyenneAdmission ? *e.MoyenneAdmission : c.MoyenneMinAdmi.value_or(10.0));
    const qint64 Imprimee = CentiemesImprimes(Moyenne);
    Exclusion = false;
    QString D, M;
    const auto ajouter = [&](const QString& raisonD, const QString& raisonM) {
        if (!D.isEmpty()) {
            D += QStringLiteral(", ") + raisonD;
            M += QStringLiteral(", ") + raisonM;
        } else {
            D = raisonD;
            M = raisonM;
        }
    };
    const TDiscipline& dis = e.Discipline;
    const bool mauvaiseConduite = Depasse(dis.AbsencesNonJustifiees, c.AbsenceMax) || Depasse(dis.Consignes, c.ConsigneMax) ||
                                  Depasse(dis.JoursExclusion, c.ExclusionTempMax) ||
                                  Depasse(dis.Avertissements, c.AvertissementMax) || Depasse(dis.Blames, c.BlameMax) ||
                                  Depasse(dis.Retards, c.RetardMax) || Depasse(dis.Retenues, c.RetenueMax) ||
                                  e.ExclusionDefinitive;
    const bool conduite = mauvaiseConduite && !e.Derogations7.contains(QStringLiteral("Discipline"));
    const int age = e.Naissance.isValid() ? c.AnneeServeur - e.Naissance.year() : 0;
    const bool ageAvance = e.Naissance.isValid() && c.AgeMax && age > *c.AgeMax && !e.Derogations7.contains(QStringLiteral("Âge"));
    if (conduite) {
        D = M = t("Mauvaise conduite", "Poor conduct");
        Exclusion = true;
    }
    bool travail = false;
    if (Moyenne >= 0 && c.MoyenneMin && Imprimee < CentiemesImprimes(*c.MoyenneMin) && !e.Derogations7.contains(QStringLiteral("Travail"))) {
        Exclusion = true;
        travail = true;
        const QString r = t("Mauvais travail", "Poor performance");
        ajouter(r, r);
    } else if (Moyenne < 0) {
        const QString r = t("Démissionnaire", "Has abandoned");
        ajouter(r, r);
    }
    if (!c.TriplementAutorise && Moyenne > 0 && e.Redoublant && !e.Derogations7.contains(QStringLiteral("Redoublement")) &&
        (c.ExamenRequis || Imprimee < A)) {
        Exclusion = true;
        ajouter(t("Ne peut tripler", "Cannot triple"), t("A déjà redoublé", "Has already repeated"));
    }
    if (ageAvance && (c.ExamenRequis || Imprimee < A)) {
        Exclusion = true;
        const QString r = t("Âge avancé", "Advanced age");
        ajouter(r, r);
    }

    const QString suivant = Serie == QStringLiteral("###") ? QString() : c.NiveauSuivant;
    if (Exclusion && c.ExamenRequis)
        Decision = en ? QStringLiteral("Excluded for : ") + D + QStringLiteral(" in case of failure at the ") + c.Examen + QStringLiteral(" exam")
                      : QStringLiteral("Exclu(e) pour : ") + D + QStringLiteral(" en cas d'échec à l'examen ") + c.Examen;
    else if (Exclusion && (conduite || travail) && Imprimee > A && !suivant.isEmpty())
        Decision = en ? QStringLiteral("Promoted to ") + suivant + QLatin1Char(' ') + Serie + QStringLiteral(", but Excluded for : ") + D
                      : QStringLiteral("Promu(e) en classe de ") + suivant + QLatin1Char(' ') + Serie +
                            QStringLiteral(", mais Exclu(e) pour : ") + D;
    else if (Exclusion && (conduite || travail) && Imprimee > A)
        Decision = en ? QStringLiteral("Promoted to upper class but Excluded for : ") + D
                      : QStringLiteral("Promu(e) en classe supérieure mais Exclu(e) pour : ") + D;
    else if (Exclusion)
        Decision = t("Exclu(e) pour : ", "Excluded for : ") + D;
    else if (c.ExamenRequis)
        Decision = t("Redouble en cas d'échec à l'examen ", "To repeat in case of failure at the ") + c.Examen;
    else if (Moyenne < 0)
        Decision = D;
    else if (Imprimee >= A && !suivant.isEmpty())
        Decision = t("Promu(e) en classe de ", "Promoted to ") + suivant + QLatin1Char(' ') + Serie + QLatin1Char('.');
    else if (Imprimee >= A)
        Decision = t("Promu(e) en classe supérieure", "Promoted to upper class");
    else
        Decision = t("Redouble", "To repeat");
    Motif = M;
}

} // namespace

void CalculDecisionEleve(const QString& CodeClasse, const QString& Langue, const QString& Matricule, const QString& Serie,
                         double Moyenne, bool& Exclusion, QString& Motif, QString& Decision)
{
    Exclusion = false;
    Motif.clear();
    Decision.clear();
    try {
        const TContexteClasse c = LireContexte(CodeClasse, Serie != QStringLiteral("###"));
        const auto dossiers = LireDossiers(Matricule, QString());
        Decider(c, dossiers.value(Matricule), Langue, Serie, Moyenne, Exclusion, Motif, Decision);
    } catch (const EClasseInconnue&) {
        throw;
    } catch (const std::exception& e) {
        Decision = QStringLiteral("Erreur");
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée"));
    }
}

bool DecisionPromu(const TDecisionAnnuelle& D, double Moyenne)
{
    return (D.Decision.contains(QStringLiteral("Promu"), Qt::CaseInsensitive) ||
            D.Decision.contains(QStringLiteral("Promoted"), Qt::CaseInsensitive)) &&
           Moyenne >= 0 && !D.Exclusion;
}

bool DecisionRedouble(const TDecisionAnnuelle& D)
{
    return D.Decision.contains(QStringLiteral("Redouble"), Qt::CaseInsensitive) ||
           D.Decision.contains(QStringLiteral("repeat"), Qt::CaseInsensitive);
}

bool EstPromu(const QString& CodeClasse, const QString& Langue, const QString& Matricule, double Moyenne)
{
    TDecisionAnnuelle d;
    CalculDecisionEleve(CodeClasse, Langue, Matricule, QStringLiteral("###"), Moyenne, d.Exclusion, d.Motif, d.Decision);
    return DecisionPromu(d, Moyenne);
}

bool DoitRedoubler(const QString& CodeClasse, const QString& Langue, const QString& Matricule, double Moyenne)
{
    TDecisionAnnuelle d;
    CalculDecisionEleve(CodeClasse, Langue, Matricule, QStringLiteral("###"), Moyenne, d.Exclusion, d.Motif, d.Decision);
    return DecisionRedouble(d);
}

bool EstExcluDefinitivement(const QString& Matricule)
{
    try {
        TEntityQuery q(QStringLiteral("ProviderDonneeEstExcluDefinitivement"), true);
        return !q.Open({QStringLiteral("SELECT motif FROM sanction S WHERE S.eleve = :mat AND typ = :typ LIMIT 1")},
                       {{QStringLiteral("mat"), Matricule}, {QStringLiteral("typ"), TypeExclusionDefinitive}})
                    .IsEmpty();
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée"));
    }
}

TBilanDecisionsNiveau CalculDecisionsNiveau(const QString& CodeNiveau, const QString& Annee)
{
    CheckNotBlank(Annee, QStringLiteral("Vous devez passer l'année scolaire."));
    if (TQDataModule->TQSQLConnection->InTransaction())
        throw Exception(QStringLiteral("Les décisions d'un niveau s'enregistrent classe par classe, hors de toute transaction en cours."));
    QStringList classes;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeClassesDecision"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT code FROM ") + YearTable(Annee, QStringLiteral("classe")) +
                                    QStringLiteral(" WHERE niv = :niveau ORDER BY code ASC")},
                                   {{QStringLiteral("niveau"), CodeNiveau}});
        for (d.First(); !d.Eof(); d.Next()) classes << d.FieldByName(QStringLiteral("code")).AsString();
    }
    TBilanDecisionsNiveau bilan;
    for (const QString& classe : classes) {
        int stockees = 0;
        ExecuterEnTransaction([&] {
            stockees = 0;
            // The class's set-ups of the year first, in share mode, as the annual averages lock
            // them: on a node of a cluster their guard rows, which the annual averages and every
            // write of the class's marks write too, so that a computation of the averages on
            // another node collides with these decisions.
            VerrouillerConfigurationsClasses(SequencesDeLaPeriode(MOYENNE_ANNUELLE, -1), {classe}, false);
            // The averages are read in the save of the class's decisions, under its locks: an
            // annual computation of the class on another workstation waits for it, or it for that,
            // and so does a deletion of one of its students. The read locks the students in share
            // mode: a write of what a decision rests on (a derogation, an absence, a sanction, a
            // change of the student's record), which locks its student for update, waits for these
            // decisions, or they for it.
            QList<QPair<QString, double>> moyennes;
            {
                TEntityQuery q(QStringLiteral("ProviderDonneeMoyennesDecision"), true);
                TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, M.moyenne FROM eleve E"),
                                            QStringLiteral("INNER JOIN moyenne_an M ON M.eleve = E.mat AND E.exclu = '0'"),
                                            QStringLiteral("WHERE E.idclasse = :classe ORDER BY M.moyenne DESC, E.mat LOCK IN SHARE MODE")},
                                           {{QStringLiteral("classe"), classe}});
                for (d.First(); !d.Eof(); d.Next())
                    moyennes.append({d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("moyenne")).AsFloat()});
            }
            // A class without averages keeps what it holds: it is named in the end message.
            if (moyennes.isEmpty()) return;
            // What a decision rests on besides the average, read under those locks, so as the
            // writes that waited for them committed it: the class's thresholds and language (its
            // row and its level's in share mode), each student's record (birth date, repeater,
            // definitive exclusion, derogations, conduct of the year). A few statements for the
            // class, whatever its size.
            const TContexteClasse c = LireContexte(classe, false, true);
            const QMap<QString, TDossier> dossiers = LireDossiers(QString(), classe);
            QVariantList lignes;  // mat, decision, motif, moyenne of each student
            for (const auto& [mat, moyenne] : moyennes) {
                bool exclusion = false;
                QString motif, decision;
                Decider(c, dossiers.value(mat), c.Langue, QStringLiteral("###"), moyenne, exclusion, motif, decision);
                lignes << mat << decision << motif << moyenne;
            }
            // On a node of a cluster, the guard rows of the students read, by one statement: a
            // student deleted at the same moment on another node keeps no decision.
            GarderElevesSelectionnes(QString(),
                                     QStringLiteral("E.idclasse = :classe AND E.exclu = '0' AND EXISTS "
                                                    "(SELECT 1 FROM moyenne_an M WHERE M.eleve = E.mat)"),
                                     {{QStringLiteral("classe"), classe}});
            // The class's students by their class, then their decisions by key: the other classes'
            // decisions are never read.
            MarksSql::Exec(QStringLiteral("DELETE D FROM eleve E STRAIGHT_JOIN decision D ON D.mat = E.mat WHERE E.idclasse = :classe"),
                           {{QStringLiteral("classe"), classe}});
            // Their rows in one exchange, by one statement whatever the size of the class.
            ExecuteWithRows(*TQDataModule->TQSQLConnection, QStringLiteral("INSERT INTO decision (mat, decision, motif, moyenne) VALUES (?, ?, ?, ?)"),
                            4, lignes);
            stockees = int(moyennes.size());
        });
        if (stockees == 0) {
            bilan.SansDecision << classe;
            continue;
        }
        bilan.Classes << classe;
        bilan.Decisions += stockees;
    }
    return bilan;
}

QString MessageDecisionsNiveau(const QString& CodeNiveau, const TBilanDecisionsNiveau& B)
{
    QString t = B.Classes.isEmpty()
                    ? QStringLiteral("Niveau : ") + CodeNiveau + QStringLiteral(" : aucune décision enregistrée.")
                    : QStringLiteral("Niveau : ") + CodeNiveau + QStringLiteral(" OK\r\n") + QString::number(B.Decisions) +
                          QStringLiteral(" décision(s) de fin d'année enregistrée(s) dans ") + QString::number(B.Classes.size()) +
                          QStringLiteral(" classe(s) : ") + B.Classes.join(QStringLiteral(", ")) + QStringLiteral(".");
    if (!B.SansDecision.isEmpty())
        t += QStringLiteral("\r\n\r\nAucune décision à calculer dans les classes suivantes.\r\n Si elles contiennent des élèves, vérifiez "
                            "que les moyennes annuelles sont déjà calculées dans ces classes : ") +
             B.SansDecision.join(QStringLiteral(", "));
    return t;
}

namespace {
// The decisions of the candidates, their records read by Dossiers.
QMap<QString, TDecisionAnnuelle> DecisionsCandidats(const QList<TCandidatDecision>& Candidats,
                                                    const std::function<QMap<QString, TDossier>()>& Dossiers)
{
    QStringList classes;
    QSet<QString> vues;
    for (const TCandidatDecision& c : Candidats) {
        if (!vues.contains(c.Classe)) {
            vues.insert(c.Classe);
            classes << c.Classe;
        }
    }
    const QMap<QString, TContexteClasse> contextes = LireContextes(classes, false);
    QMap<QString, TDecisionAnnuelle> decisions;
    try {
        const auto dossiers = Candidats.isEmpty() ? QMap<QString, TDossier>() : Dossiers();
        for (const TCandidatDecision& c : Candidats) {
            const TContexteClasse& contexte = contextes[c.Classe];
            TDecisionAnnuelle& d = decisions[c.Matricule];
            Decider(contexte, dossiers.value(c.Matricule), contexte.Langue, QStringLiteral("###"), c.Moyenne, d.Exclusion, d.Motif,
                    d.Decision);
        }
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée"));
    }
    return decisions;
}

QSet<QString> Exclus(const QMap<QString, TDecisionAnnuelle>& decisions)
{
    QSet<QString> exclus;
    for (auto it = decisions.cbegin(); it != decisions.cend(); ++it)
        if (it->Exclusion) exclus.insert(it.key());
    return exclus;
}
} // namespace

QMap<QString, TDecisionAnnuelle> CalculDecisionsEleves(const QList<TCandidatDecision>& Candidats)
{
    QStringList matricules;
    for (const TCandidatDecision& c : Candidats) matricules << c.Matricule;
    return DecisionsCandidats(Candidats, [&] { return LireDossiersEleves(matricules); });
}

QSet<QString> ElevesExclusParDecision(const QList<TCandidatDecision>& Candidats)
{
    return Exclus(CalculDecisionsEleves(Candidats));
}

QSet<QString> ElevesExclusParDecision(const QString& Candidats, const QString& Selection, const Params& p)
{
    QList<TCandidatDecision> lus;
    QMap<QString, TDossier> dossiers;
    try {
        dossiers = LireDossiersCandidats(Candidats, Selection, p, lus);
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée"));
    }
    return Exclus(DecisionsCandidats(lus, [&] { return dossiers; }));
}
