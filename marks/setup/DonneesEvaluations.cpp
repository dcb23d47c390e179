/*
 * Reads and changes the evaluations of one class, subject and sequence, and checks a change before
 * it goes in. RefusEvaluation holds the rules and answers with a text, empty when nothing stands
 * in the way; additions and modifications run it again through RefuserEvaluationPerimee, on a list
 * read once the set-up is locked, and turn that text into an ERefus. The writes share one order:
 * lock, read again, check, then change the rows. The first addition creates the row of
 * config_nb_devoir_seq and the removal of the last evaluation deletes it. IntitulesEvaluations and
 * EvaluationsClasse only read, for lists and the class overview.
 */
#include "DonneesEvaluations.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"
#include "VerrouLignes.h"

// The lock doubles as the existence test: a false answer means there is no class row left to hold.
// Call it before the first write, so that the refusal text in Suite, which says nothing was done,
// stays true.
void RefuserClasseSupprimee(const QString& Classe, const QString& Suite)
{
    // Its deletion waits for the write, or the write for it; on two nodes of a cluster they collide
    // (VerrouLignes.h).
    if (!VerrouillerParent(TParentGarde::Classe, Classe))
        throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. ").arg(Classe) +
                     Suite);
}

void RefuserMatiereRetiree(const QString& Classe, const QString& Matiere, const QString& Suite)
{
    // The guard comes before the read: a removal under way has then either finished, and the query
    // below finds no row, or has to wait until this transaction ends. Read first, the subject
    // could vanish between the check and the write that relies on it.
    GarderMatieresClasse(Classe, {Matiere});
    TEntityQuery q(QStringLiteral("ProviderDonneeMatiereDeLaClasse"), true);
    if (q.Open({QStringLiteral("SELECT num FROM classe_matiere WHERE classe = :classe AND matiere = :matiere") + ClauseVerrouParent()},
               {{QStringLiteral("classe"), Classe}, {QStringLiteral("matiere"), Matiere}})
            .IsEmpty())
        throw ERefus(QStringLiteral("La matière « %1 » n'est plus enseignée en classe %2 : elle en a été retirée, sur ce poste ou sur un "
                                    "autre. ")
                         .arg(Matiere, Classe) +
                     Suite);
}

namespace {
const QString MessageTroisEvaluations = QStringLiteral("Impossible de configurer trois évaluations pour une séquence");
// EstRefusProportion recognises the two weight refusals by comparing whole texts, so
// RefusEvaluation has to return these very constants; a wording typed a second time elsewhere
// would stop matching.
const QString MessageProportionNonValide = QStringLiteral("Proportion non valide");
const QString MessageProportionTropGrande = QStringLiteral("Proportion trop grande, la somme doit être inférieure à 100");
} // namespace

// The join on classe_matiere keeps out the evaluations of a subject the class no longer teaches.
// EvaluationPresente relies on this list, so such an evaluation counts as gone for a modification
// or a removal, even while its row still exists.
QList<TEvaluation> LireEvaluations(const TCleEvaluation& cle)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeLireEvaluations"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT PD.id AS id_proportion, PD.intitule, PD.proportion, PD.idconfig"),
         QStringLiteral("FROM proportion_devoirs PD INNER JOIN config_nb_devoir_seq CD ON PD.idconfig = CD.id AND CD.`sequence` = :sequence"),
         QStringLiteral("INNER JOIN classe_matiere CM ON CM.classe = CD.classe AND CM.matiere = CD.matiere AND CM.classe = :classe "
                        "AND CM.matiere = :matiere"),
         QStringLiteral("ORDER BY PD.intitule ASC, PD.id ASC")},
        {{QStringLiteral("sequence"), cle.Sequence}, {QStringLiteral("classe"), cle.Classe}, {QStringLiteral("matiere"), cle.Matiere}});
    QList<TEvaluation> liste;
    for (d.First(); !d.Eof(); d.Next())
        liste.append({d.FieldByName(QStringLiteral("id_proportion")).AsInteger(), d.FieldByName(QStringLiteral("intitule")).AsString(),
                      d.FieldByName(QStringLiteral("proportion")).AsFloat(), d.FieldByName(QStringLiteral("idconfig")).AsInteger()});
    return liste;
}

// Only the existence of a mark matters, so the query stops at the first one. The answer holds for
// as long as no mark can be saved: RetirerEvaluation asks only once the set-up is locked.
bool EvaluationANotes(int IdProportion)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeEvaluationANotes"), true);
    return !q.Open({QStringLiteral("SELECT 1 FROM note WHERE id_proportion = :id LIMIT 1")}, {{QStringLiteral("id"), IdProportion}})
                .IsEmpty();
}

qint64 TotalCentiemes(const QList<TEvaluation>& liste, int Sauf)
{
    // Whole hundredths are added instead of doubles, so that rounding errors cannot push a sum
    // that is exactly 100 over the limit.
    qint64 total = 0;
    for (const TEvaluation& e : liste)
        if (e.Id != Sauf) total += Centiemes(e.Proportion);
    return total;
}

// The order of the tests decides which refusal the user sees, and the weight is added up only
// after it is known to be valid. The size of the list is compared as it comes: for a modification,
// RefuserEvaluationPerimee passes the list without the evaluation being changed, otherwise a full
// set-up of three could not be edited.
QString RefusEvaluation(const TCleEvaluation& cle, const QList<TEvaluation>& liste, int Id, const QString& Intitule,
                        double Proportion, bool ProportionValide)
{
    if (liste.size() >= 3) return MessageTroisEvaluations;
    if (Intitule.trimmed().isEmpty()) return QStringLiteral("Veuillez saisir l'intitulé de l'évaluation");
    if (!ProportionValide) return MessageProportionNonValide;
    // Titles are compared by the column's case-insensitive collation, by equality.
    TEntityQuery q(QStringLiteral("ProviderDonneeRefusEvaluation"), true);
    // The title is trimmed here as it is when written, so that outer spaces do not hide a
    // duplicate. Leaving out the row of id Id lets an evaluation keep its own title when only its
    // weight changes; with -1 no stored row is left out. The table is queried, not the list
    // received, because the comparison belongs to the column's collation.
    const bool doublon = !q.Open({QStringLiteral("SELECT P.intitule FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig"),
                                  QStringLiteral("AND C.classe = :classe AND C.`sequence` = :sequence AND C.matiere = :matiere"),
                                  QStringLiteral("WHERE P.intitule = :intitule AND P.id <> :id")},
                                 {{QStringLiteral("classe"), cle.Classe},
                                  {QStringLiteral("sequence"), cle.Sequence},
                                  {QStringLiteral("matiere"), cle.Matiere},
                                  {QStringLiteral("intitule"), Intitule.trimmed()},
                                  {QStringLiteral("id"), Id}})
                              .IsEmpty();
    if (doublon)
        return QStringLiteral("Il existe déjà une évaluation avec cet intitulé pour la même matière, dans la même classe et la même séquence");
    // A total of exactly 100 is accepted. With others at 30 and 30, a new weight of 40 gives 6000
    // + 4000 = 10000 and passes; 40.01 gives 10001 and is refused.
    if (TotalCentiemes(liste, Id) + Centiemes(Proportion) > 10000)
        return MessageProportionTropGrande;
    return QString();
}

// Meant for the text exactly as RefusEvaluation returns it. The ERefus raised by
// RefuserEvaluationPerimee carries more words after the rule and would not be recognised here.
bool EstRefusProportion(const QString& Refus)
{
    return Refus == MessageProportionNonValide || Refus == MessageProportionTropGrande;
}

namespace {
// Inside the transaction, once the set-up is locked: the rules of an addition (Id -1) or a
// modification, on the evaluations as they are now, which another workstation may have changed
// since the form read them. A refusal names the rule, then what changed.
void RefuserEvaluationPerimee(const TCleEvaluation& cle, int Id, const QString& Intitule, double Proportion, const QString& Suite)
{
    // A modification adds no evaluation: the others alone count against the limit of three.
    QList<TEvaluation> autres;
    // For an addition, Id is -1 and nothing is left out: three evaluations already there reach the
    // limit. For a modification among three, two remain and the limit does not apply.
    for (const TEvaluation& e : LireEvaluations(cle))
        if (e.Id != Id) autres << e;
    // No form field vouches for the weight at this point, so its range is tested again, both
    // bounds included. A NaN fails the comparisons and is refused as not valid.
    const QString r = RefusEvaluation(cle, autres, Id, Intitule, Proportion, Proportion >= 0 && Proportion <= 100);
    if (!r.isEmpty())
        throw ERefus(r + QStringLiteral(" : les évaluations de la matière %1 (classe %2, séquence %3) ont changé, sur ce poste ou sur un "
                                        "autre, depuis leur affichage. ")
                             .arg(cle.Matiere, cle.Classe, cle.Sequence) +
                     Suite);
}

// The set-up of an evaluation, read by its id; false when the evaluation is gone.
bool CleDeLEvaluation(int Id, TCleEvaluation& cle)
{
    // This read takes no part in the locking: it only tells which set-up to lock. What it found
    // may be out of date by the time the lock is held, hence the second look through
    // EvaluationPresente in ModifierEvaluation.
    TEntityQuery q(QStringLiteral("ProviderDonneeCleEvaluation"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT C.classe, C.matiere, C.`sequence` FROM proportion_devoirs P "
                                               "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE P.id = :id")},
                               {{QStringLiteral("id"), Id}});
    if (d.IsEmpty()) return false;
    cle = {d.FieldByName(QStringLiteral("classe")).AsString(), d.FieldByName(QStringLiteral("matiere")).AsString(),
           d.FieldByName(QStringLiteral("sequence")).AsString()};
    return true;
}

// Under the lock of the set-up: the evaluation still one of it.
bool EvaluationPresente(const TCleEvaluation& cle, int Id)
{
    // Searching the list of the set-up, and not the table by id, also proves that the evaluation
    // belongs to cle and not to another set-up.
    for (const TEvaluation& e : LireEvaluations(cle))
        if (e.Id == Id) return true;
    return false;
}
} // namespace

void AjouterEvaluation(const TCleEvaluation& cle, const QString& Intitule, double Proportion)
{
    // The locks go from the class to the subject to the set-up, the order AjouterMatiereRattrapage
    // follows too. Keep it: two transactions taking the same locks in opposite orders could block
    // each other.
    RefuserClasseSupprimee(cle.Classe, QStringLiteral("L'évaluation n'est pas ajoutée."));
    // The subject still taught in the class, under the guard its removal from the class takes: an
    // evaluation never makes a set-up for a subject the class no longer has.
    RefuserMatiereRetiree(cle.Classe, cle.Matiere, QStringLiteral("L'évaluation n'est pas ajoutée."));
    // The set-up locked, its rules checked on what it holds now: two workstations adding at once
    // never make four evaluations, a weight past 100 or a title twice.
    VerrouillerMatiereSequence(cle.Sequence, cle.Classe, cle.Matiere);
    RefuserEvaluationPerimee(cle, -1, Intitule, Proportion, QStringLiteral("L'évaluation n'est pas ajoutée."));
    const QMap<QString, QVariant> k{{QStringLiteral("classe"), cle.Classe},
                                    {QStringLiteral("sequence"), cle.Sequence},
                                    {QStringLiteral("matiere"), cle.Matiere}};
    // The counter is raised first, and the number of rows touched tells whether the set-up exists.
    // Zero means this is the first evaluation, and the set-up is then created with a counter
    // already at 1.
    const qint64 n = TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                         QStringLiteral("UPDATE config_nb_devoir_seq SET nb_devoirs = nb_devoirs + 1 "
                                                        "WHERE classe = :classe AND `sequence` = :sequence AND matiere = :matiere"),
                                         k);
    if (n == 0)
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO config_nb_devoir_seq(`sequence`, matiere, classe, nb_devoirs) "
                                           "VALUES(:sequence, :matiere, :classe, 1)"),
                            k);
    // The key parameters are reused, with the title and weight added for the last insertion.
    QMap<QString, QVariant> p = k;
    p.insert(QStringLiteral("intitule"), Intitule.trimmed());
    p.insert(QStringLiteral("proportion"), Proportion);
    // The SELECT supplies the id of the set-up, whether it was just created or was there before,
    // so no id has to be read back. It must run after the step above: without a set-up row it
    // would insert nothing and raise no error.
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) "
                                       "SELECT :intitule, :proportion, id FROM config_nb_devoir_seq "
                                       "WHERE classe = :classe AND `sequence` = :sequence AND matiere = :matiere"),
                        p);
}

void ModifierEvaluation(int Id, const QString& Intitule, double Proportion)
{
    const QString suite = QStringLiteral("Rien n'a été modifié.");
    // Its set-up locked, then the evaluation and the rules checked on what the set-up holds now.
    TCleEvaluation cle;
    // When the evaluation is not found, cle keeps its empty fields and nothing is locked; the next
    // line then refuses on the empty class.
    if (CleDeLEvaluation(Id, cle)) VerrouillerMatiereSequence(cle.Sequence, cle.Classe, cle.Matiere);
    if (cle.Classe.isEmpty() || !EvaluationPresente(cle, Id)) throw ERefus(MessageDevoirRetire(QString(), suite));
    RefuserEvaluationPerimee(cle, Id, Intitule, Proportion, suite);
    // Only the evaluation changes: the weights copied into its marks stay as they are.
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("UPDATE proportion_devoirs SET intitule = :intitule, proportion = :proportion WHERE id = :id"),
                        {{QStringLiteral("intitule"), Intitule.trimmed()}, {QStringLiteral("proportion"), Proportion}, {QStringLiteral("id"), Id}});
}

void RetirerEvaluation(const TCleEvaluation& cle, int Id)
{
    // A save of marks of the subject waits for the removal, or the removal for it; then the check
    // below sees its marks.
    VerrouillerMatiereSequence(cle.Sequence, cle.Classe, cle.Matiere);
    // The deletion below goes by id alone while the recount goes by cle. This test ties the two
    // together: an id from another set-up would otherwise be deleted there and leave that set-up's
    // counter too high.
    if (!EvaluationPresente(cle, Id)) throw ERefus(MessageDevoirRetire(QString(), QStringLiteral("Rien n'a été retiré.")));
    if (EvaluationANotes(Id)) throw ERefus(QStringLiteral("Cette évaluation a déjà des notes : elle ne peut pas être retirée."));
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM proportion_devoirs WHERE id = :id"),
                        {{QStringLiteral("id"), Id}});
    const QMap<QString, QVariant> k{{QStringLiteral("classe"), cle.Classe},
                                    {QStringLiteral("sequence"), cle.Sequence},
                                    {QStringLiteral("matiere"), cle.Matiere}};
    // The counter is recounted from the rows that remain, not lowered by one, so it must follow
    // the deletion. From two evaluations it becomes 1 and the set-up stays; from one it becomes 0
    // and the next statement deletes the set-up.
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("UPDATE config_nb_devoir_seq CD SET nb_devoirs = (SELECT COUNT(*) FROM proportion_devoirs PD "
                                       "WHERE PD.idconfig = CD.id) WHERE classe = :classe AND `sequence` = :sequence AND matiere = :matiere"),
                        k);
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE nb_devoirs = 0 "
                                       "AND classe = :classe AND `sequence` = :sequence AND matiere = :matiere"),
                        k);
}

QStringList IntitulesEvaluations(const QStringList& Classes, const QString& Sequence)
{
    QStringList intitules;
    // Without this exit the query would hold an empty IN list, which is not valid SQL.
    if (Classes.isEmpty()) return intitules;
    QMap<QString, QVariant> p{{QStringLiteral("sequence"), Sequence}};
    QStringList noms;
    for (const QString& c : Classes) {
        // Each class gets its own parameter, numbered by the length of the list so far: two
        // classes give ":c0, :c1" in the query. The map is keyed by the name without its colon,
        // hence mid(1).
        noms << QStringLiteral(":c%1").arg(noms.size());
        p.insert(noms.last().mid(1), c);
    }
    TEntityQuery q(QStringLiteral("ProviderDonneeLoadCOmboboxEvaluation"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT PD.intitule"),
                                QStringLiteral("FROM proportion_devoirs PD INNER JOIN config_nb_devoir_seq CF ON PD.idconfig = CF.id"),
                                QStringLiteral("AND CF.classe IN (") + noms.join(QStringLiteral(", ")) +
                                    QStringLiteral(") AND CF.`sequence` = :sequence"),
                                QStringLiteral("ORDER BY intitule")},
                               p);
    for (d.First(); !d.Eof(); d.Next()) intitules << d.FieldByName(QStringLiteral("intitule")).AsString();
    return intitules;
}

QList<TEvaluationsMatiere> EvaluationsClasse(const QString& CodeClasse, const QString& Sequence)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeConfigNbDevoirSeq"), true);
    // The sequence is tested in the join, not in WHERE: a subject with no set-up for it keeps a
    // row with null columns, where a WHERE condition would drop the subject from the overview.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT M.code, M.lib, CF.nb_devoirs, PD.intitule, PD.proportion"),
         QStringLiteral("FROM classe_matiere C INNER JOIN matiere M ON C.matiere = M.code"),
         QStringLiteral("LEFT JOIN config_nb_devoir_seq CF ON CF.classe = C.classe AND CF.matiere = C.matiere AND CF.`sequence` = :sequence"),
         QStringLiteral("LEFT JOIN proportion_devoirs PD ON PD.idconfig = CF.id"),
         QStringLiteral("WHERE C.classe = :classe ORDER BY M.code, PD.id")},
        {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}});
    QList<TEvaluationsMatiere> matieres;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString code = d.FieldByName(QStringLiteral("code")).AsString();
        // Rows of one subject must follow one another, which the sort by code ensures, since only
        // the last entry is compared. A subject with two evaluations gives two rows: the first
        // opens the entry and adds its evaluation, the second only adds.
        if (matieres.isEmpty() || code != matieres.last().Code) {
            TEvaluationsMatiere m;
            m.Code = code;
            m.Libelle = d.FieldByName(QStringLiteral("lib")).AsString();
            m.SansEvaluation = d.FieldByName(QStringLiteral("intitule")).IsNull();
            m.NbDevoirs = d.FieldByName(QStringLiteral("nb_devoirs")).AsString();
            matieres << m;
            // The single row of a subject without evaluation carries no title or weight; going on
            // would add a blank evaluation to its list.
            if (m.SansEvaluation) continue;
        }
        matieres.last().Evaluations.append(
            {d.FieldByName(QStringLiteral("intitule")).AsString(), d.FieldByName(QStringLiteral("proportion")).AsFloat()});
    }
    return matieres;
}
