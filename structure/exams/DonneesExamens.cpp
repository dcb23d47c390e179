#include "DonneesExamens.h"

#include "ClesUniques.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "GridList.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <QSet>

namespace {
const QString kErreurExamens = QStringLiteral("Une erreur est survenue. Opération annulée.\r");
const QString kErreurCandidature = QStringLiteral("Une erreur est survenue : \r\n");

QVector<TLigneExamen> LireNoms(const QString& statement)
{
    QVector<TLigneExamen> out;
    for (const QVariantList& r : LireLignes(statement)) out.append({r.value(0).toInt(), r.value(1).toString()});
    return out;
}

// The rule over the rows (num, nom) of a table: the first row of the same name, other than Id when
// Edit, gives the refusal of its kind.
QString Doublon(const QString& statement, const QString& Nom, bool Edit, int Id, const QString& refusAjout,
                const QString& refusModification)
{
    auto exclue = [&](const QVariant& cle) { return Edit && cle.toInt() == Id; };
    if (ChercherDoublon(statement, exclue, Nom) == TDoublon::Aucun) return {};
    return Edit ? refusModification : refusAjout;
}

void Executer(const QString& statement, const QMap<QString, QVariant>& params = {})
{
    TTQDataModule::Exec(TQDataModule->SQLQuery1, statement, params);
}

// The numbers of the named series, in list order and each once, with the names given; a name that
// matches no series fails the write.
QList<QPair<int, QString>> NumerosSeries(const QStringList& Series)
{
    QList<QPair<int, QString>> series;
    QList<int> nums;
    for (const QString& nom : Series) {
        const QVariant num = LireValeur(QStringLiteral("SELECT num FROM series WHERE nom = :nom ORDER BY num LIMIT 1"),
                                        {{QStringLiteral("nom"), nom}});
        if (num.isNull()) throw ERefus(QStringLiteral("La série « %1 » n'existe plus.").arg(nom));
        if (nums.contains(num.toInt())) continue;
        nums << num.toInt();
        series.append({num.toInt(), nom});
    }
    return series;
}

// The series of the exam, in one statement.
void InsererSeries(int NumExamen, const QList<QPair<int, QString>>& series)
{
    if (series.isEmpty()) return;
    QStringList valeurs;
    QMap<QString, QVariant> params{{QStringLiteral("examen"), NumExamen}};
    for (int i = 0; i < series.size(); ++i) {
        valeurs << QStringLiteral("(:examen, :s%1)").arg(i);
        params.insert(QStringLiteral("s%1").arg(i), series[i].first);
    }
    Executer(QStringLiteral("INSERT INTO examens_series(num_examen, num_serie) VALUES ") + valeurs.join(QStringLiteral(", ")),
             params);
}

// The guard rows of the series an exam's write links or unlinks (GarderReference: the series'
// deletion, a candidacy in the series and every other link to it take the same), in the order of
// their numbers; those it links (Liees) must still exist.
void GarderSeries(const QList<QPair<int, QString>>& Liees, const QList<int>& Deliees = {})
{
    QMap<int, QString> toutes;
    for (int num : Deliees) toutes.insert(num, QString());
    for (const auto& s : Liees) toutes.insert(s.first, s.second);
    for (auto it = toutes.cbegin(); it != toutes.cend(); ++it) {
        if (it.value().isNull())
            GarderReference(TReference::Serie, it.key());
        else
            ExigerReference(TReference::Serie, it.key(), it.value());
    }
}

// The series (num, nom) in which candidates sit the exam.
QList<QVariantList> SeriesCandidats(int NumExamen)
{
    return LireLignes(QStringLiteral("SELECT DISTINCT EE.num_serie, S.nom FROM eleve_examen EE "
                                     "LEFT JOIN series S ON S.num = EE.num_serie "
                                     "WHERE EE.num_examen = :id ORDER BY S.nom"),
                      {{QStringLiteral("id"), NumExamen}});
}

QString RefusRetrait(const QString& serie)
{
    return QStringLiteral("Impossible de retirer la série %1 de cet examen.\rIl existe des candidats inscrits à cet examen "
                          "dans cette série")
        .arg(serie);
}

void Abandonner(const QString& refus)
{
    if (!refus.isEmpty()) throw EEcritureAbandonnee(refus);
}

const QString kNomExamenVide = QStringLiteral("Veuillez saisir le nom de l'examen.");
const QString kNomSerieVide = QStringLiteral("Veuillez saisir le nom de la série.");

// The guard row of a name (table verrou_ligne, under the table's own name), as the schema's key
// compares it: two writes that give one name wait for each other (on two nodes of a cluster, the
// later one runs again), and each checks the name on what the other left.
QString GardeNom(const QString& Nom)
{
    QString n = Nom;
    n.remove(QLatin1Char(' '));
    return (QStringLiteral("nom:") + n.toUpper()).left(60);
}

// Inside an exam's or a series' write, under the guard of its name: a name of blanks only is
// refused, and so is a name that another row of the table (other than Id) holds as the key
// compares it; Refus names that row (%1).
void RefuserNom(const TCleUnique& Cle, const QString& Nom, int Id, const QString& Vide, const QString& Refus)
{
    if (Nom.trimmed().isEmpty()) throw EEcritureAbandonnee(Vide);
    VerrouillerLignes(Cle.Table, {GardeNom(Nom)});
    const QList<QVariantList> autre =
        LireLignes(QStringLiteral("SELECT nom FROM %1 WHERE %2 = %3 AND num <> :id ORDER BY num LIMIT 1")
                       .arg(Cle.Table, ValeurComparee(Cle, Cle.Source), ValeurComparee(Cle, QStringLiteral(":nom"))),
                   {{QStringLiteral("nom"), Nom}, {QStringLiteral("id"), Id}});
    if (!autre.isEmpty()) throw EEcritureAbandonnee(Refus.arg(autre[0].value(0).toString()));
}

// The rows a deletion's refusal names: "« A » (Nom A), « B » (Nom B)" or "« A », « B »", the first
// five, then how many more.
QString Nommer(const QList<QVariantList>& rows)
{
    QStringList noms;
    for (const QVariantList& r : rows.mid(0, 5)) {
        QString n = QStringLiteral("« ") + r.value(0).toString() + QStringLiteral(" »");
        if (r.size() > 1 && !r.value(1).toString().isEmpty()) n += QStringLiteral(" (") + r.value(1).toString() + QLatin1Char(')');
        noms << n;
    }
    if (rows.size() > 5) noms << QStringLiteral("et %1 autre(s)").arg(rows.size() - 5);
    return noms.join(QStringLiteral(", "));
}

QString Candidats(int n)
{
    return n == 1 ? QStringLiteral("1 candidat") : QStringLiteral("%1 candidats").arg(n);
}

// The columns of a candidacy row and the student's, by name.
TCEleveExamen* Candidature(TDataSet& d, const TCExamen& Examen, const TCSerie& Serie)
{
    auto s = [&d](const char* champ) { return d.FieldByName(QString::fromLatin1(champ)).AsString(); };
    const TField& naissance = d.FieldByName(QStringLiteral("dnais"));
    auto* eleve = new TCEleve(s("mat_nationnal"), s("mat"), s("nom"), s("pnom"), s("redoublant"), s("en_regle"), s("sexe"),
                              s("lnais"), naissance.IsNull() ? QDate() : naissance.AsDate());
    const TField& id = d.FieldByName(QStringLiteral("id"));
    return new TCEleveExamen(id.IsNull() ? 0 : id.AsInteger(), eleve, new TCExamen(&Examen), new TCSerie(&Serie), s("eps"),
                             s("epreuve_facultative1"), s("epreuve_facultative2"));
}

std::vector<std::unique_ptr<TCEleveExamen>> Candidatures(const QStringList& sql, const QMap<QString, QVariant>& params,
                                                         const TCExamen& Examen, const TCSerie& Serie)
{
    std::vector<std::unique_ptr<TCEleveExamen>> out;
    TEntityQuery q(QStringLiteral("ProviderCandidats"));
    TClientDataSet& d = q.Open(sql, params);
    for (d.First(); !d.Eof(); d.Next()) out.emplace_back(Candidature(d, Examen, Serie));
    return out;
}

const QString kColonnesEleve = QStringLiteral("P.mat, P.nom, P.pnom, E.dnais, E.lnais, E.en_regle, E.sexe, E.redoublant, "
                                              "E.mat_nationnal");
} // namespace

// ----- Exams and series -----

QVector<TLigneExamen> LireExamens()
{
    return LireNoms(QStringLiteral("SELECT num, nom FROM examens ORDER BY nom ASC, num ASC"));
}

QVector<TLigneExamen> LireSeries()
{
    return LireNoms(QStringLiteral("SELECT num, nom FROM series ORDER BY nom ASC, num ASC"));
}

QStringList LireNomsSeriesExamen(int NumExamen)
{
    QStringList out;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT S.nom FROM examens_series ES "
                                                           "INNER JOIN series S ON ES.num_serie = S.num "
                                                           "WHERE ES.num_examen = :examen"),
                                            {{QStringLiteral("examen"), NumExamen}}))
        out << r.value(0).toString();
    return out;
}

QString RefusNomExamen(const QString& Nom, bool Edit, int Id)
{
    if (Nom.trimmed().isEmpty()) return kNomExamenVide;
    return Doublon(QStringLiteral("SELECT num, nom FROM examens"), Nom, Edit, Id, QStringLiteral("Il existe un examen avec ce nom."),
                   QStringLiteral("Il existe un autre examen avec ce nom."));
}

QString RefusNomSerie(const QString& Nom, bool Edit, int Id)
{
    if (Nom.trimmed().isEmpty()) return kNomSerieVide;
    return Doublon(QStringLiteral("SELECT num, nom FROM series"), Nom, Edit, Id, QStringLiteral("Il existe une série avec ce nom."),
                   QStringLiteral("Il existe une autre série avec ce nom."));
}

void AjouterExamen(const QString& Nom, const QStringList& Series)
{
    RefuserNom(CleNomExamen, Nom, 0, kNomExamenVide,
               QStringLiteral("Il existe un examen avec ce nom : « %1 », enregistré sur ce poste ou sur un autre. "
                              "Rien n'a été enregistré."));
    const QList<QPair<int, QString>> series = NumerosSeries(Series);
    GarderSeries(series);
    Executer(QStringLiteral("INSERT INTO examens(nom) VALUES(:nom)"), {{QStringLiteral("nom"), Nom}});
    const int num = LireValeur(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    InsererSeries(num, series);
}

void ModifierExamen(int Id, const QString& Nom, const QStringList& Series, const QString& NomLu)
{
    if (Nom.trimmed().isEmpty()) throw EEcritureAbandonnee(kNomExamenVide);
    // The exam's guard (its deletion and a level's link to it take it too), then its row, which a
    // candidacy locks before it reads the exam's series.
    ExigerReference(TReference::Examen, Id, NomLu);
    VerrouillerLigne(QStringLiteral("examens"), QStringLiteral("num"), Id);
    RefuserNom(CleNomExamen, Nom, Id, kNomExamenVide,
               QStringLiteral("Il existe un autre examen avec ce nom : « %1 », enregistré sur ce poste ou sur un autre. "
                              "Rien n'a été enregistré."));
    const QList<QPair<int, QString>> series = NumerosSeries(Series);
    QList<int> nums, retirees;
    for (const auto& s : series) nums << s.first;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT num_serie FROM examens_series WHERE num_examen = :id"),
                                            {{QStringLiteral("id"), Id}}))
        if (!nums.contains(r.value(0).toInt())) retirees << r.value(0).toInt();
    // The series it keeps or gains still exist; those it loses are guarded against a candidacy
    // saved in them meanwhile, which the check below then sees.
    GarderSeries(series, retirees);
    // A series taken away from the exam keeps no candidate.
    for (const QVariantList& r : SeriesCandidats(Id))
        if (!nums.contains(r.value(0).toInt())) Abandonner(RefusRetrait(r.value(1).toString()));
    Executer(QStringLiteral("UPDATE examens SET nom = :nom WHERE num = :id"), {{QStringLiteral("nom"), Nom}, {QStringLiteral("id"), Id}});
    Executer(QStringLiteral("DELETE FROM examens_series WHERE num_examen = :id"), {{QStringLiteral("id"), Id}});
    InsererSeries(Id, series);
}

QString RefusSeriesRetirees(int Id, const QStringList& Series)
{
    for (const QVariantList& r : SeriesCandidats(Id))
        if (!Series.contains(r.value(1).toString())) return RefusRetrait(r.value(1).toString());
    return {};
}

QString RefusSuppressionExamen(int Num)
{
    const QMap<QString, QVariant> p{{QStringLiteral("num"), Num}};
    const QList<QVariantList> niveaux = LireLignes(QStringLiteral("SELECT code, nom FROM niveau WHERE examen = :num ORDER BY code"), p);
    if (!niveaux.isEmpty())
        return QStringLiteral("Impossible de supprimer cet examen.\rIl existe des niveaux liés à cet examen : ") + Nommer(niveaux) +
               QLatin1Char('.');
    if (const int n = LireValeur(QStringLiteral("SELECT COUNT(*) FROM eleve_examen WHERE num_examen = :num"), p).toInt(); n > 0)
        return QStringLiteral("Impossible de supprimer cet examen.\rIl existe des candidats inscrits à cet examen : ") + Candidats(n) +
               QLatin1Char('.');
    return {};
}

void SupprimerExamen(int Num, const QString& Nom)
{
    // The exam's guard, which a level's link to it takes too, then its row, which a candidacy locks
    // (on two nodes of a cluster they collide: VerrouLignes.h): what they saved meanwhile is seen
    // below, and a save that comes after finds the exam gone.
    if (!GarderReference(TReference::Examen, Num)) throw ERefus(ReferenceSupprimee(TReference::Examen, Nom));
    VerrouillerLigne(QStringLiteral("examens"), QStringLiteral("num"), Num);
    Abandonner(RefusSuppressionExamen(Num));
    const QMap<QString, QVariant> p{{QStringLiteral("num"), Num}};
    Executer(QStringLiteral("DELETE FROM examens_series WHERE num_examen = :num"), p);
    Executer(QStringLiteral("DELETE FROM examens WHERE num = :num"), p);
}

void AjouterSerie(const QString& Nom)
{
    RefuserNom(CleNomSerie, Nom, 0, kNomSerieVide,
               QStringLiteral("Il existe une série avec ce nom : « %1 », enregistrée sur ce poste ou sur un autre. "
                              "Rien n'a été enregistré."));
    Executer(QStringLiteral("INSERT INTO series(nom) VALUES(:nom)"), {{QStringLiteral("nom"), Nom}});
}

void ModifierSerie(int Id, const QString& Nom, const QString& NomLu)
{
    if (Nom.trimmed().isEmpty()) throw EEcritureAbandonnee(kNomSerieVide);
    // Deleted meanwhile: nothing is changed and the user is told.
    ExigerReference(TReference::Serie, Id, NomLu);
    RefuserNom(CleNomSerie, Nom, Id, kNomSerieVide,
               QStringLiteral("Il existe une autre série avec ce nom : « %1 », enregistrée sur ce poste ou sur un autre. "
                              "Rien n'a été enregistré."));
    Executer(QStringLiteral("UPDATE series SET nom = :nom WHERE num = :id"), {{QStringLiteral("nom"), Nom}, {QStringLiteral("id"), Id}});
}

QString RefusSuppressionSerie(int Num)
{
    const QMap<QString, QVariant> p{{QStringLiteral("num"), Num}};
    const QString refus = QStringLiteral("Impossible de supprimer cette série.\r");
    const QList<QVariantList> examens = LireLignes(QStringLiteral("SELECT E.nom FROM examens_series ES INNER JOIN examens E ON "
                                                                  "E.num = ES.num_examen WHERE ES.num_serie = :num ORDER BY E.nom"),
                                                   p);
    if (!examens.isEmpty()) return refus + QStringLiteral("Il existe des examens liés à cette série : ") + Nommer(examens) + QLatin1Char('.');
    // Older days may have left a link to an exam row that is gone: it holds the series all the same.
    if (ExisteLigne(QStringLiteral("SELECT num_examen FROM examens_series WHERE num_serie = :num LIMIT 1"), p))
        return refus + QStringLiteral("Il existe des examens liés à cette série");
    if (const int n = LireValeur(QStringLiteral("SELECT COUNT(*) FROM eleve_examen WHERE num_serie = :num"), p).toInt(); n > 0)
        return refus + QStringLiteral("Il existe des candidats inscrits dans cette série : ") + Candidats(n) + QLatin1Char('.');
    const QList<QVariantList> classes = LireLignes(QStringLiteral("SELECT code, lib FROM classe WHERE serie = :num ORDER BY code"), p);
    if (!classes.isEmpty()) return refus + QStringLiteral("Des classes suivent cette série : ") + Nommer(classes) + QLatin1Char('.');
    const QList<QVariantList> eleves =
        LireLignes(QStringLiteral("SELECT E.mat, TRIM(CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) FROM eleve E LEFT JOIN "
                                  "personne P ON P.mat = E.mat WHERE E.orientation_serie = :num ORDER BY E.mat"),
                   p);
    if (!eleves.isEmpty()) return refus + QStringLiteral("Des élèves sont orientés dans cette série : ") + Nommer(eleves) + QLatin1Char('.');
    return {};
}

void SupprimerSerie(int Num, const QString& Nom)
{
    // The series' guard, which every write that makes a row name the series takes (an exam's
    // series, a candidacy, a class's series, a student's orientation): what they saved meanwhile
    // is seen below, and a save that comes after finds the series gone.
    if (!GarderReference(TReference::Serie, Num)) throw ERefus(ReferenceSupprimee(TReference::Serie, Nom));
    Abandonner(RefusSuppressionSerie(Num));
    Executer(QStringLiteral("DELETE FROM series WHERE num = :num"), {{QStringLiteral("num"), Num}});
}

bool EcrireExamensSeries(const std::function<void()>& ecriture)
{
    // Once the names differ, a year made before the keys of the names gets them (the writes' own
    // checks held meanwhile).
    const auto cles = [] {
        AssurerCleUnique(CleNomExamen);
        AssurerCleUnique(CleNomSerie);
    };
    try {
        ExecuterEnTransaction(ecriture);
        cles();
        return true;
    } catch (const EEcritureAbandonnee& e) {
        TQDataModule->CloseAllDataSet();
        MessageDlg(e.Message, TMsgDlgType::mtWarning, mbOK);
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e, kErreurExamens, TMsgDlgType::mtError, true);
    }
    cles();
    return false;
}

// ----- Candidacies -----

std::vector<std::unique_ptr<TCEleveExamen>> LireCandidaturesNiveau(const TFiltreCandidatures& Filtre, const TCExamen& Examen,
                                                                    const TCSerie& Serie)
{
    QMap<QString, QVariant> params{{QStringLiteral("examen"), Filtre.NumExamen},
                                   {QStringLiteral("serie"), Filtre.NumSerie},
                                   {QStringLiteral("niveau"), Filtre.CodeNiveau}};
    QString filtres;
    if (!Filtre.CodeClasse.isEmpty()) {
        filtres += QStringLiteral(" AND E.idclasse = :classe");
        params.insert(QStringLiteral("classe"), Filtre.CodeClasse);
    }
    if (Filtre.EnRegleUniquement) filtres += QStringLiteral(" AND E.en_regle = '1'");
    if (const QString mat = Filtre.Matricule.trimmed(); !mat.isEmpty()) {
        filtres += QStringLiteral(" AND P.mat LIKE :matricule");
        params.insert(QStringLiteral("matricule"), MotifDebut(mat));
    }
    if (const QString nom = Filtre.Nom.trimmed(); !nom.isEmpty()) {
        filtres += QStringLiteral(" AND UPPER(CONCAT(TRIM(P.nom), ' ', IFNULL(P.pnom, ''))) LIKE :nom");
        params.insert(QStringLiteral("nom"), MotifContient(nom));
    }
    const QStringList sql{
        QStringLiteral("SELECT ") + kColonnesEleve +
            QStringLiteral(", EE.id, EE.eps, EE.epreuve_facultative1, EE.epreuve_facultative2"),
        QStringLiteral("FROM personne P INNER JOIN eleve E ON E.mat = P.mat AND E.exclu = '0'"),
        QStringLiteral("INNER JOIN eleve_examen EE ON EE.mat_eleve = E.mat AND EE.num_examen = :examen AND EE.num_serie = :serie"),
        QStringLiteral("INNER JOIN classe C ON C.code = E.idclasse AND C.niv = :niveau"),
        QStringLiteral("WHERE 1 = 1") + filtres,
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT ") + kColonnesEleve + QStringLiteral(", NULL, '', '', ''"),
        QStringLiteral("FROM personne P INNER JOIN eleve E ON E.mat = P.mat AND E.exclu = '0'"),
        QStringLiteral("INNER JOIN classe C ON C.code = E.idclasse AND C.niv = :niveau"),
        QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM eleve_examen X WHERE X.mat_eleve = E.mat)") + filtres,
        QStringLiteral("ORDER BY nom ASC, pnom ASC, mat ASC")};
    return Candidatures(sql, params, Examen, Serie);
}

bool EnregistrerCandidature(const TCEleveExamen& Candidature, const TLigneJournal& Ligne)
{
    const TCEleveExamen& c = Candidature;
    return EcrireEnTransaction(
        [&] {
            // A candidacy belongs to a recorded student, locked until the commit.
            VerrouillerElevesEnregistres({c.GetEleve() ? c.GetEleve()->GetMatricule() : QString()},
                                         RefusEleveInconnu(QStringLiteral("une candidature"),
                                                           QStringLiteral("la candidature n'est pas enregistrée"),
                                                           QStringLiteral("les candidatures ne sont pas enregistrées")));
            // Its exam, locked the same way: an exam deleted meanwhile is refused.
            if (!VerrouillerParent(TParentGarde::Examen, c.GetExamen()->GetId()))
                throw ERefus(QStringLiteral("L'examen « %1 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. "
                                            "La candidature n'est pas enregistrée.")
                                 .arg(c.GetExamen()->GetNom()));
            // Its series, one of the exam's: under the series' guard, which the exam's write that
            // takes it away from the exam and the series' deletion take too.
            GarderReference(TReference::Serie, c.GetSerie()->GetNum());
            if (!ExisteLigne(QStringLiteral("SELECT num_serie FROM examens_series WHERE num_examen = :examen AND num_serie = :serie"),
                             {{QStringLiteral("examen"), c.GetExamen()->GetId()}, {QStringLiteral("serie"), c.GetSerie()->GetNum()}}))
                throw ERefus(QStringLiteral("La série « %1 » n'est plus une série de l'examen « %2 » : elle lui a été retirée, sur ce poste "
                                            "ou sur un autre. La candidature n'est pas enregistrée.")
                                 .arg(c.GetSerie()->GetNom(), c.GetExamen()->GetNom()));
            QMap<QString, QVariant> p{{QStringLiteral("mat"), c.GetEleve()->GetMatricule()},
                                      {QStringLiteral("examen"), c.GetExamen()->GetId()},
                                      {QStringLiteral("serie"), c.GetSerie()->GetNum()},
                                      {QStringLiteral("eps"), c.GetEPS()},
                                      {QStringLiteral("ef1"), c.GetEpreuveFacultative1()},
                                      {QStringLiteral("ef2"), c.GetEpreuveFacultative2()}};
            if (c.GetId() == 0) {
                // One candidacy per student: one saved meanwhile (his row is locked above, as every
                // candidacy's write locks it) is named.
                const QList<QVariantList> deja = LireLignes(
                    QStringLiteral("SELECT IFNULL(E.nom, EE.num_examen), IFNULL(S.nom, EE.num_serie) FROM eleve_examen EE LEFT JOIN "
                                   "examens E ON E.num = EE.num_examen LEFT JOIN series S ON S.num = EE.num_serie WHERE EE.mat_eleve = :mat"),
                    {{QStringLiteral("mat"), c.GetEleve()->GetMatricule()}});
                if (!deja.isEmpty())
                    throw ERefus(QStringLiteral("L'élève « %1 » est déjà candidat au %2, série %3 (enregistré sur ce poste ou sur un autre). "
                                                "La candidature n'est pas enregistrée.")
                                     .arg(c.GetEleve()->GetMatricule(), deja[0].value(0).toString(), deja[0].value(1).toString()));
                Executer(QStringLiteral("INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps, epreuve_facultative1, "
                                        "epreuve_facultative2) VALUES(:mat, :examen, :serie, :eps, :ef1, :ef2)"),
                         p);
                return;
            }
            p.insert(QStringLiteral("id"), c.GetId());
            if (!ExisteLigne(QStringLiteral("SELECT id FROM eleve_examen WHERE id = :id FOR UPDATE"), {{QStringLiteral("id"), c.GetId()}}))
                throw ERefus(QStringLiteral("Cette fiche de candidature n'existe plus."));
            Executer(QStringLiteral("UPDATE eleve_examen SET mat_eleve = :mat, num_examen = :examen, num_serie = :serie, eps = :eps, "
                                    "epreuve_facultative1 = :ef1, epreuve_facultative2 = :ef2 WHERE id = :id"),
                     p);
        },
        Ligne, false, kErreurCandidature);
}

bool RetirerCandidature(int Id, const TLigneJournal& Ligne)
{
    try {
        ExecuterEnTransaction(
            [&] {
                if (TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM eleve_examen WHERE id = :id"),
                                        {{QStringLiteral("id"), Id}}) == 0)
                    throw ERefus(QStringLiteral("Cette fiche de candidature n'existe plus."));
            },
            Ligne);
        return true;
    } catch (const std::exception& e) {
        MontrerEchecEcriture(e, kErreurCandidature);
        return false;
    }
}

// ----- Candidate lists -----

std::vector<std::unique_ptr<TCEleveExamen>> LireCandidatsExamen(const TCExamen& Examen, const TCSerie& Serie,
                                                                 bool EnRegleUniquement, bool ParNomComplet)
{
    const QStringList sql{
        QStringLiteral("SELECT ") + kColonnesEleve +
            QStringLiteral(", EE.id, EE.eps, EE.epreuve_facultative1, EE.epreuve_facultative2"),
        QStringLiteral("FROM personne P INNER JOIN eleve E ON E.mat = P.mat"),
        QStringLiteral("INNER JOIN eleve_examen EE ON EE.mat_eleve = E.mat AND EE.num_examen = :examen AND EE.num_serie = :serie"),
        QStringLiteral("WHERE E.exclu = '0'") + (EnRegleUniquement ? QStringLiteral(" AND E.en_regle = '1'") : QString()),
        ParNomComplet ? QStringLiteral("ORDER BY CONCAT(TRIM(P.nom), ' ', IFNULL(P.pnom, '')) ASC, P.mat ASC")
                      : QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, P.mat ASC")};
    return Candidatures(sql, {{QStringLiteral("examen"), Examen.GetId()}, {QStringLiteral("serie"), Serie.GetNum()}}, Examen,
                        Serie);
}

TConfigurationExamen LireConfigurationExamen()
{
    TConfigurationExamen c;
    const QList<QVariantList> rows = LireLignes(QStringLiteral(
        "SELECT nom_fr, code_etablissement, code_centre, region, departement FROM configuration ORDER BY id LIMIT 1"));
    if (rows.isEmpty()) return c;
    const QVariantList& r = rows.first();
    c.Existe = true;
    c.NomFr = r.value(0).toString();
    c.CodeEtablissement = r.value(1).toString();
    c.CodeCentre = r.value(2).toString();
    c.Region = r.value(3).toString();
    c.Departement = r.value(4).toString();
    return c;
}

QString AnneeSession(const QString& Annee)
{
    return Annee.mid(5, 4);
}
