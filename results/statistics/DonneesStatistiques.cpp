#include "DonneesStatistiques.h"

#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "ReglesParametres.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace {

using Params = QMap<QString, QVariant>;

QString FM(double v) { return FormatMask(QStringLiteral("00.00"), v); }

void Ajouter(QString& liste, const QString& texte)
{
    if (texte.isEmpty()) return;
    if (!liste.isEmpty()) liste += QStringLiteral(", ");
    liste += texte;
}

std::optional<double> Valeur(TDataSet& d, const QString& champ)
{
    const TField f = d.FieldByName(champ);
    if (f.IsNull()) return std::nullopt;
    return f.AsFloat();
}

// Drops a work object when the reading ends, whether it went well or not.
class TGardeObjet {
public:
    explicit TGardeObjet(std::function<void()> drop) : drop_(std::move(drop)) {}
    ~TGardeObjet()
    {
        try {
            if (drop_) drop_();
        } catch (...) {
            // The reading's own error, if any, is the one the user must see.
        }
    }
    TGardeObjet(const TGardeObjet&) = delete;
    TGardeObjet& operator=(const TGardeObjet&) = delete;

private:
    std::function<void()> drop_;
};

// The marks rows T, then their students E: the server reads the marks of the period once and
// finds each student by his key, whatever its estimates of the tables' sizes (a term view read
// from a class's subjects instead would read every student's marks once per class).
QString Jointure(const QString& table)
{
    return QStringLiteral("%1 T STRAIGHT_JOIN eleve E ON E.mat = T.eleve").arg(table);
}

// Per subject and class (every student holding a mark of the period, as the results lists and
// the synthesis count every student holding an average, excluded since or not): the counts, the best, lowest and mean marks of
// the rows not dispensed, and the students who hold the best and the lowest, in one statement
// that reads the marks once (a temporary table cannot be opened twice in a statement). The marks
// are ranked within their class carrying only their keys: the rows the server sorts for the
// ranking stay small enough for its memory at the size of a whole school (with the names they
// would go to disk). The names are read afterwards, for the best and lowest marks only, and the
// subject, class and level are joined to the one row per subject and class left.
const QString NOMS_STAT = QStringLiteral("CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))");
const QString SELECT_STAT = QStringLiteral(
    "SELECT M.code AS codeMatiere, M.lib AS matiere, C.code AS classe, N.nom AS niveau, N.code AS codeNiveau, "
    "N.ordre AS ordre_niveau, G.effectif, G.Eleves_Classe, G.Nb_moyenne, G.Nb_Tableau_Honneur, G.Nb_Encouragement, "
    "G.Nb_Felicitation, G.Moy_Premier, G.Moy_Dernier, G.Moy_Classe, G.noms_premier, G.noms_dernier "
    "FROM (SELECT Z.matiere, Z.classe, COUNT(*) AS effectif, COUNT(CASE WHEN Z.dispense = '0' THEN 1 END) AS Eleves_Classe, "
    "COUNT(CASE WHEN Z.dispense = '0' AND Z.imprimee >= 10 THEN 1 END) AS Nb_moyenne, "
    "COUNT(CASE WHEN Z.dispense = '0' AND Z.imprimee >= 12 AND Z.imprimee < 13 THEN 1 END) AS Nb_Tableau_Honneur, "
    "COUNT(CASE WHEN Z.dispense = '0' AND Z.imprimee >= 13 AND Z.imprimee < 14 THEN 1 END) AS Nb_Encouragement, "
    "COUNT(CASE WHEN Z.dispense = '0' AND Z.imprimee >= 14 THEN 1 END) AS Nb_Felicitation, "
    "MAX(Z.premier) AS Moy_Premier, MIN(Z.dernier) AS Moy_Dernier, "
    "AVG(CASE WHEN Z.dispense = '0' THEN CAST(Z.note AS DOUBLE) END) AS Moy_Classe, "
    "GROUP_CONCAT(CASE WHEN Z.dispense = '0' AND %5 THEN %3 END ORDER BY P.nom, P.pnom, Z.mat SEPARATOR ', ') AS noms_premier, "
    "GROUP_CONCAT(CASE WHEN Z.dispense = '0' AND %6 THEN %3 END ORDER BY P.nom, P.pnom, Z.mat SEPARATOR ', ') AS noms_dernier "
    "FROM (SELECT T.matiere, E.idclasse AS classe, T.note, %4 AS imprimee, T.dispense, E.mat, "
    "MAX(CASE WHEN T.dispense = '0' THEN T.note END) OVER (PARTITION BY T.matiere, E.idclasse) AS premier, "
    "MIN(CASE WHEN T.dispense = '0' THEN T.note END) OVER (PARTITION BY T.matiere, E.idclasse) AS dernier "
    "FROM %1 WHERE TRUE%2) Z "
    "LEFT JOIN personne P ON P.mat = Z.mat AND Z.dispense = '0' AND (%5 OR %6) "
    "GROUP BY Z.matiere, Z.classe) G "
    "INNER JOIN classe C ON C.code = G.classe INNER JOIN niveau N ON N.code = C.niv INNER JOIN matiere M ON M.code = G.matiere "
    "ORDER BY M.code ASC, N.ordre ASC, N.nom ASC, N.code ASC, C.code ASC");
// Only the subjects the teacher gives in the student's class (one row at most: a subject is given
// once in a class).
const QString JOINTURE_ENSEIGNANT = QStringLiteral(
    " INNER JOIN classe_matiere CM ON CM.classe = E.idclasse AND CM.matiere = T.matiere AND CM.enseignant = :enseignant");

QVector<TLigneStatMatiere> LireLignes(const QString& table, const QString& jointure, const QString& condition,
                                      const Params& p)
{
    // The names of a class's best (lowest) marks, however many share them.
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("SET SESSION group_concat_max_len = 1048576"));
    QVector<TLigneStatMatiere> lignes;
    TEntityQuery q(QStringLiteral("ProviderDonneeStatistiques"), true);
    // The bands are judged on the marks as they print; the marks closer than EcartExAequo to the
    // best (lowest) are the best (lowest) too.
    TClientDataSet& d = q.Open({SELECT_STAT.arg(Jointure(table) + jointure, condition, NOMS_STAT,
                                                SqlMoyenneImprimee(QStringLiteral("T.note")),
                                                SqlExAequo(QStringLiteral("Z.note"), QStringLiteral("Z.premier")),
                                                SqlExAequo(QStringLiteral("Z.note"), QStringLiteral("Z.dernier")))},
                               p);
    for (d.First(); !d.Eof(); d.Next()) {
        TLigneStatMatiere l;
        l.CodeMatiere = d.FieldByName(QStringLiteral("codeMatiere")).AsString();
        l.Matiere = d.FieldByName(QStringLiteral("matiere")).AsString();
        l.Classe = d.FieldByName(QStringLiteral("classe")).AsString();
        l.Niveau = d.FieldByName(QStringLiteral("niveau")).AsString();
        l.CodeNiveau = d.FieldByName(QStringLiteral("codeNiveau")).AsString();
        l.OrdreNiveau = d.FieldByName(QStringLiteral("ordre_niveau")).AsInteger();
        l.Effectif = d.FieldByName(QStringLiteral("effectif")).AsInteger();
        l.ElevesClasse = d.FieldByName(QStringLiteral("Eleves_Classe")).AsInteger();
        l.NbMoyenne = d.FieldByName(QStringLiteral("Nb_moyenne")).AsInteger();
        l.NbTableauHonneur = d.FieldByName(QStringLiteral("Nb_Tableau_Honneur")).AsInteger();
        l.NbEncouragement = d.FieldByName(QStringLiteral("Nb_Encouragement")).AsInteger();
        l.NbFelicitation = d.FieldByName(QStringLiteral("Nb_Felicitation")).AsInteger();
        l.Premier = Valeur(d, QStringLiteral("Moy_Premier"));
        l.Dernier = Valeur(d, QStringLiteral("Moy_Dernier"));
        l.MoyClasse = Valeur(d, QStringLiteral("Moy_Classe"));
        l.NomsPremier = d.FieldByName(QStringLiteral("noms_premier")).AsString();
        l.NomsDernier = d.FieldByName(QStringLiteral("noms_dernier")).AsString();
        lignes.append(l);
    }
    return lignes;
}

} // namespace

QVector<TLigneStatMatiere> LireStatistiquesParMatiere(const TParamsStatMatiere& Params_)
{
    Params p;
    QString condition, jointure, table;
    std::unique_ptr<TGardeObjet> garde;
    const QString login = Session().Login;
    switch (Params_.Type) {
    case STAT_SEQUENTIEL:
        table = QStringLiteral("notes_sequentielles");
        condition = QStringLiteral(" AND T.`sequence` = :sequence");
        p.insert(QStringLiteral("sequence"), Params_.Periode.trimmed());
        if (!Params_.MatEnseignant.isEmpty()) {
            jointure = JOINTURE_ENSEIGNANT;
            p.insert(QStringLiteral("enseignant"), Params_.MatEnseignant);
        }
        break;
    case STAT_TRIMESTRIEL: {
        bool ok = false;
        const int t = Params_.Periode.trimmed().toInt(&ok);
        if (!ok || t < 1 || t > 3) throw Exception(QStringLiteral("Trimestre non défini."));
        garde = std::make_unique<TGardeObjet>([login] { DropViewNotesTrimestrielles(login); });
        CreateViewNotesTrimestrielles(Session().Annee, QString::number(t - 1), QString(), Params_.CodeMatiere, QString(), login);
        table = QuoteIdentifier(NomVueNotesTrimestrielles(login));
        break;
    }
    default:
        if (Params_.CodeMatiere.isEmpty()) throw Exception(QStringLiteral("Vous devez choisir une matière."));
        garde = std::make_unique<TGardeObjet>([] { DropTableDeTravail(NomTableNotesAnnuellesTout()); });
        CreateTableNotesAnnuellesTout(Params_.CodeMatiere);
        table = QuoteIdentifier(NomTableNotesAnnuellesTout());
        break;
    }
    if (!Params_.CodeMatiere.isEmpty()) {
        condition += QStringLiteral(" AND T.matiere = :matiere");
        p.insert(QStringLiteral("matiere"), Params_.CodeMatiere);
    }
    return LireLignes(table, jointure, condition, p);
}

QVector<TLigneStatMatiere> LireStatistiquesParEnseignant(int Type, const QString& Periode, const QString& MatEnseignant)
{
    Params p{{QStringLiteral("enseignant"), MatEnseignant}};
    if (Type == STAT_SEQUENTIEL) {
        p.insert(QStringLiteral("sequence"), Periode.trimmed());
        return LireLignes(QStringLiteral("notes_sequentielles"), JOINTURE_ENSEIGNANT, QStringLiteral(" AND T.`sequence` = :sequence"), p);
    }
    bool ok = false;
    const int t = Periode.trimmed().toInt(&ok);
    if (Type != STAT_TRIMESTRIEL || !ok || t < 1 || t > 3) throw Exception(QStringLiteral("Non implémentée"));
    const QString nom = NomTableNotesTrimEnseignant(Session().Login);
    TGardeObjet garde([nom] { DropTableDeTravail(nom); });
    CreateTableNotesTrimEnseignant(t, MatEnseignant);
    return LireLignes(QuoteIdentifier(nom), JOINTURE_ENSEIGNANT, QString(), p);
}

void TCumulStat::AjouterClasse(const TLigneStatMatiere& l)
{
    TCumulStat c;
    c.Effectif = l.Effectif;
    c.ElevesClasse = l.ElevesClasse;
    c.NbMoyenne = l.NbMoyenne;
    c.NbTableauHonneur = l.NbTableauHonneur;
    c.NbEncouragement = l.NbEncouragement;
    c.NbFelicitation = l.NbFelicitation;
    if (l.Premier && l.Dernier) {
        c.AExtremes = true;
        c.Premier = *l.Premier;
        c.Dernier = *l.Dernier;
        c.NomsPremier = l.NomsPremier;
        c.NomsDernier = l.NomsDernier;
        c.ClassesPremier = c.ClassesDernier = l.Classe;
    }
    AjouterCumul(c);
}

void TCumulStat::AjouterCumul(const TCumulStat& c)
{
    Effectif += c.Effectif;
    ElevesClasse += c.ElevesClasse;
    NbMoyenne += c.NbMoyenne;
    NbTableauHonneur += c.NbTableauHonneur;
    NbEncouragement += c.NbEncouragement;
    NbFelicitation += c.NbFelicitation;
    if (!c.AExtremes) return;
    if (!AExtremes || c.Premier > Premier) {
        Premier = c.Premier;
        NomsPremier = c.NomsPremier;
        ClassesPremier = c.ClassesPremier;
    } else if (c.Premier == Premier) {
        Ajouter(NomsPremier, c.NomsPremier);
        Ajouter(ClassesPremier, c.ClassesPremier);
    }
    if (!AExtremes || c.Dernier < Dernier) {
        Dernier = c.Dernier;
        NomsDernier = c.NomsDernier;
        ClassesDernier = c.ClassesDernier;
    } else if (c.Dernier == Dernier) {
        Ajouter(NomsDernier, c.NomsDernier);
        Ajouter(ClassesDernier, c.ClassesDernier);
    }
    AExtremes = true;
}

QString TauxStat(int Part, int Sur) { return FM(Sur != 0 ? Part * 100.0 / Sur : 0.0); }

QString NoteStat(const std::optional<double>& Note) { return Note ? FM(*Note) : QStringLiteral("--"); }

QString CompteEtPart(int Compte, int Sur) { return QString::number(Compte) + QLatin1Char('(') + TauxStat(Compte, Sur) + QStringLiteral("%)"); }

QString LigneDernierNiveauStat(const TCumulStat& n)
{
    return QStringLiteral("Dernier (Note. et Noms) : ") + NoteStat(n.DernierOpt()) + QStringLiteral(" --> ") + n.NomsDernier;
}

QString LignePremierNiveauStat(const TCumulStat& n)
{
    return QStringLiteral("Premier (Note. et Noms) : ") + NoteStat(n.PremierOpt()) + QStringLiteral(" --> ") + n.NomsPremier;
}

QString LigneMentionsNiveauStat(const TCumulStat& n)
{
    return QStringLiteral("%1 Tableaux d'honneur, %2 Encouragements et %3 Félicitations.")
        .arg(n.NbTableauHonneur)
        .arg(n.NbEncouragement)
        .arg(n.NbFelicitation);
}

QStringList LignesResumeMatiere(const TCumulStat& t)
{
    const int sousMoyenne = t.ElevesClasse - t.NbMoyenne;
    QStringList l;
    l << QStringLiteral("Effectif Total : ") + QString::number(t.Effectif);
    if (t.Effectif != 0) {
        l << QStringLiteral("Elèves Classés : ") + QString::number(t.ElevesClasse) + QStringLiteral(" --> Soit ") +
                 TauxStat(t.ElevesClasse, t.Effectif) + QStringLiteral("%");
        l << QStringLiteral("Nombre de Moyenne : ") + QString::number(t.NbMoyenne) + QStringLiteral(" --> Soit ") +
                 TauxStat(t.NbMoyenne, t.Effectif) + QStringLiteral("%");
        l << QStringLiteral("Nombre de Sous moyenne : ") + QString::number(sousMoyenne) + QStringLiteral(" --> Soit ") +
                 TauxStat(sousMoyenne, t.Effectif) + QStringLiteral("%");
    } else {
        l << QStringLiteral("Elèves Classés : 0") << QStringLiteral("Nombre de Moyenne : 0") << QStringLiteral("Nombre de Sous moyenne : 0");
    }
    l << QStringLiteral("Note, Noms et Classe(s) des(du) premier(s) : ") + NoteStat(t.PremierOpt()) + QStringLiteral("  --> ") +
             t.NomsPremier + QStringLiteral("  -->") + t.ClassesPremier;
    l << QStringLiteral("Note, Noms et Classe(s) des(du) dernier(s) : ") + NoteStat(t.DernierOpt()) + QStringLiteral("  --> ") +
             t.NomsDernier + QStringLiteral("  -->") + t.ClassesDernier;
    l << QStringLiteral("%1 Notes (>=12 et <13), %2 Notes (>=13 et <14) et %3 Notes (>=14)")
             .arg(t.NbTableauHonneur)
             .arg(t.NbEncouragement)
             .arg(t.NbFelicitation);
    return l;
}

QString TitreStatMatiere(int Type, bool UneMatiere, const QString& Matiere, const QString& Periode)
{
    const QString parClasse = QStringLiteral(" par Classe et par Niveau");
    switch (Type) {
    case STAT_SEQUENTIEL:
    case STAT_TRIMESTRIEL: {
        const QString periode = (Type == STAT_SEQUENTIEL ? QStringLiteral(", Séquence ") : QStringLiteral(", Trimestre ")) + Periode;
        return UneMatiere ? QStringLiteral("Statistiques en ") + Matiere + parClasse + periode
                          : QStringLiteral("Statistiques par matière,") + parClasse + periode;
    }
    default:
        return UneMatiere ? QStringLiteral("Statistiques Annuelles en ") + Matiere + parClasse
                          : QStringLiteral("Statistiques Annuelles par matière,") + parClasse;
    }
}

// ---------------------------------------------------------------------------------------------
// General statistics

namespace {
// The figures of a class, from the students E (attending, of the class) and their averages M of the
// period (only those held, moyenne >= 0), as the views statistiques_sequentielles,
// statistiques_trimestrielles and statistiques_annuelles compute them: (name read, students counted;
// %atteint: the average, as printed, reaches the pass average S.seuil as printed).
struct TCompte {
    const char* Lu;
    const char* Condition;
};
const TCompte kComptes[] = {
    {"effectif", ""},
    {"effectif_garcon", " AND E.sexe = 'M'"},
    {"effectif_fille", " AND E.sexe = 'F'"},
    {"nb_classes", " AND M.eleve IS NOT NULL"},
    {"nb_classes_garcon", " AND M.eleve IS NOT NULL AND E.sexe = 'M'"},
    {"nb_classes_fille", " AND M.eleve IS NOT NULL AND E.sexe = 'F'"},
    {"nb_moy", " AND %atteint"},
    {"nb_moy_garcon", " AND %atteint AND E.sexe = 'M'"},
    {"nb_moy_fille", " AND %atteint AND E.sexe = 'F'"},
};
const char* const kMoyennes[][2] = {{"moy_prem", "MAX"}, {"moy_dern", "MIN"}, {"moy_gen", "AVG"}};

// The averages of a period kind: their table, the column naming the period and the periods the
// view of the kind holds (none for the year).
struct TPeriodeGenerale {
    QString Table, Colonne;
    QStringList Periodes;
};

TPeriodeGenerale PeriodeGenerale(int Type)
{
    switch (Type) {
    case STAT_SEQUENTIEL: return {QStringLiteral("moyenne_seq"), QStringLiteral("`sequence`"), {"1", "2", "3", "4", "5", "6"}};
    case STAT_TRIMESTRIEL: return {QStringLiteral("moyenne_trim"), QStringLiteral("trimestre"), {"1", "2", "3"}};
    default: return {QStringLiteral("moyenne_an"), QString(), {}};
    }
}
} // namespace

QString CodeSessionStat(int Type, const QString& Periode)
{
    switch (Type) {
    case STAT_SEQUENTIEL: return QStringLiteral("S") + Periode.trimmed();
    case STAT_TRIMESTRIEL: return QStringLiteral("T") + Periode.trimmed();
    default: return QStringLiteral("AN");
    }
}

// The rows of the view of the period, by a grouping statement of their own: the averages of the
// period are chosen in the join, before the grouping. Read through the view with the period as a
// bound value, the server groups the averages of every period of the school first and keeps one.
QVector<TLigneStatGenerale> LireStatistiquesGenerales(int Type, const QString& Periode, int IdSection, bool EnRegle)
{
    const TPeriodeGenerale periode = PeriodeGenerale(Type);
    Params p{{QStringLiteral("seuil"), LireMoyenneParametre(Session().Annee, CleMoyenneAdmission, 10)}};
    QString choixPeriode;
    if (!periode.Colonne.isEmpty()) {
        // A period the view does not hold has no row.
        if (!periode.Periodes.contains(Periode.trimmed())) return {};
        choixPeriode = QStringLiteral(" AND M.") + periode.Colonne + QStringLiteral(" = :periode");
        p.insert(QStringLiteral("periode"), Periode.trimmed());
    }
    const QString comptes = EnRegle ? QStringLiteral("E.en_regle = '1'") : QStringLiteral("E.mat IS NOT NULL");
    const QString moyenne = EnRegle ? QStringLiteral("CASE WHEN E.en_regle = '1' THEN M.moyenne END") : QStringLiteral("M.moyenne");
    QStringList colonnes{QStringLiteral("N.id_section AS id_section"), QStringLiteral("C.code AS code_classe"),
                         QStringLiteral("N.ordre AS ordre_niveau")};
    const QString atteint = SqlMoyenneImprimee(QStringLiteral("M.moyenne")) + QStringLiteral(" >= ") +
                            SqlMoyenneImprimee(QStringLiteral("S.seuil"));
    for (const TCompte& c : kComptes)
        colonnes << QStringLiteral("COUNT(CASE WHEN %1%2 THEN 1 END) AS %3")
                        .arg(comptes, QString::fromLatin1(c.Condition).replace(QStringLiteral("%atteint"), atteint),
                             QLatin1String(c.Lu));
    for (const auto& m : kMoyennes)
        colonnes << QStringLiteral("IFNULL(%1(%2), 0) AS %3").arg(QLatin1String(m[1]), moyenne, QLatin1String(m[0]));
    QString where;
    if (IdSection >= 1) {
        where = QStringLiteral("WHERE N.id_section = :section");
        p.insert(QStringLiteral("section"), IdSection);
    }
    const QStringList sql{
        QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")),
        QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv"),
        // The pass average (10 when the year holds none); one its rule refuses stopped the read.
        QStringLiteral("CROSS JOIN (SELECT CAST(:seuil AS DECIMAL(8, 4)) AS seuil) S"),
        QStringLiteral("LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0'"),
        QStringLiteral("LEFT JOIN ") + periode.Table + QStringLiteral(" M ON M.eleve = E.mat") + choixPeriode +
            QStringLiteral(" AND M.moyenne >= 0"),
        where,
        QStringLiteral("GROUP BY N.id_section, C.code, N.ordre"),
        QStringLiteral("ORDER BY id_section ASC, ordre_niveau ASC, code_classe ASC")};
    QVector<TLigneStatGenerale> lignes;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeStatistiquesGenerales"), true);
        TClientDataSet& d = q.Open(sql, p);
        for (d.First(); !d.Eof(); d.Next()) {
            TLigneStatGenerale l;
            auto i = [&d](const char* n) { return d.FieldByName(QLatin1String(n)).AsInteger(); };
            auto f = [&d](const char* n) { return d.FieldByName(QLatin1String(n)).AsFloat(); };
            l.IdSection = i("id_section");
            l.CodeClasse = d.FieldByName(QStringLiteral("code_classe")).AsString();
            l.OrdreNiveau = i("ordre_niveau");
            l.Effectif = i("effectif");
            l.EffectifGarcon = i("effectif_garcon");
            l.EffectifFille = i("effectif_fille");
            l.NbClasses = i("nb_classes");
            l.NbClassesGarcon = i("nb_classes_garcon");
            l.NbClassesFille = i("nb_classes_fille");
            l.NbMoy = i("nb_moy");
            l.NbMoyGarcon = i("nb_moy_garcon");
            l.NbMoyFille = i("nb_moy_fille");
            l.MoyPrem = f("moy_prem");
            l.MoyDern = f("moy_dern");
            l.MoyGen = f("moy_gen");
            lignes.append(l);
        }
    }
    if (lignes.isEmpty()) return lignes;
    // The head teachers of every class at once.
    TEntityQuery q(QStringLiteral("ProviderDonneeStatistiquesTitulaires"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT C.code, CONCAT(IFNULL(PL.civilite, ''), ' ', IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, '')) AS titulaire"),
                                QStringLiteral("FROM classe C INNER JOIN personnel PL ON PL.mat = C.prof_titulaire INNER JOIN personne P ON P.mat = PL.mat")});
    QHash<QString, QString> titulaires;
    for (d.First(); !d.Eof(); d.Next())
        titulaires.insert(d.FieldByName(QStringLiteral("code")).AsString().toUpper(), d.FieldByName(QStringLiteral("titulaire")).AsString());
    for (TLigneStatGenerale& l : lignes) l.Titulaire = titulaires.value(l.CodeClasse.toUpper());
    return lignes;
}

std::unique_ptr<TClientDataSet> DataSetStatistiquesGenerales(const QVector<TLigneStatGenerale>& Lignes)
{
    QStringList champs{QStringLiteral("id_section"), QStringLiteral("code_classe"), QStringLiteral("ordre_niveau")};
    for (const TCompte& c : kComptes) champs << QLatin1String(c.Lu);
    for (const auto& m : kMoyennes) champs << QLatin1String(m[0]);
    QVector<QVector<QVariant>> rows;
    for (const TLigneStatGenerale& l : Lignes)
        rows.append({l.IdSection, l.CodeClasse, l.OrdreNiveau, l.Effectif, l.EffectifGarcon, l.EffectifFille, l.NbClasses,
                     l.NbClassesGarcon, l.NbClassesFille, l.NbMoy, l.NbMoyGarcon, l.NbMoyFille, l.MoyPrem, l.MoyDern, l.MoyGen});
    auto d = std::make_unique<TClientDataSet>();
    d->SetData(champs, rows);
    return d;
}

QString NomFichierStatistiquesGenerales(const QString& Annee)
{
    QString a = Annee;
    return QStringLiteral("Statistique_Generale_") + a.replace(QLatin1Char('/'), QLatin1Char('_'));
}

TTotauxStatGenerale TotaliserStatistiquesGenerales(const QVector<TLigneStatGenerale>& Lignes)
{
    TTotauxStatGenerale t;
    for (const TLigneStatGenerale& l : Lignes) {
        TLigneStatGenerale& s = t.Somme;
        s.Effectif += l.Effectif;
        s.EffectifGarcon += l.EffectifGarcon;
        s.EffectifFille += l.EffectifFille;
        s.NbClasses += l.NbClasses;
        s.NbClassesGarcon += l.NbClassesGarcon;
        s.NbClassesFille += l.NbClassesFille;
        s.NbMoy += l.NbMoy;
        s.NbMoyGarcon += l.NbMoyGarcon;
        s.NbMoyFille += l.NbMoyFille;
        if (l.NbClasses == 0) continue;
        if (!t.MaxPrem || l.MoyPrem > *t.MaxPrem) t.MaxPrem = l.MoyPrem;
        if (!t.MinDern || l.MoyDern < *t.MinDern) t.MinDern = l.MoyDern;
    }
    return t;
}
