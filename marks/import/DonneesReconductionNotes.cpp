#include "DonneesReconductionNotes.h"

#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"
#include "VerrouLignes.h"

#include <memory>
#include <vector>

namespace {

using Params = QMap<QString, QVariant>;

Params Designation(const QString& Classe, const TDevoirDesigne& D)
{
    return {{QStringLiteral("classe"), Classe},
            {QStringLiteral("sequence"), D.Sequence},
            {QStringLiteral("matiere"), D.Matiere},
            {QStringLiteral("intitule"), D.Intitule}};
}

const QString DevoirDesigne = QStringLiteral(
    "FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON P.idconfig = C.id "
    "WHERE C.classe = :classe AND C.`sequence` = :sequence AND C.matiere = :matiere AND P.intitule = :intitule");

struct TCible {
    int Id = 0;
    int IdConfig = 0;
    double Poids = 0;
    int Notes = 0;
};

// The target assignment (Id 0 when the class has none of that title), its marks counted.
TCible LireCible(const QString& Classe, const TDevoirDesigne& D, bool Verrouiller)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeReconductionCible"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT P.id, P.idconfig, P.proportion,"),
                                QStringLiteral("  (SELECT COUNT(*) FROM note N WHERE N.id_proportion = P.id) AS nb"),
                                DevoirDesigne + (Verrouiller ? QStringLiteral(" FOR UPDATE") : QString())},
                               Designation(Classe, D));
    TCible c;
    d.First();
    if (d.Eof()) return c;
    c.Id = d.FieldByName(QStringLiteral("id")).AsInteger();
    c.IdConfig = d.FieldByName(QStringLiteral("idconfig")).AsInteger();
    c.Poids = d.FieldByName(QStringLiteral("proportion")).AsFloat();
    c.Notes = d.FieldByName(QStringLiteral("nb")).AsInteger();
    return c;
}

// Locks the set-ups of the source and target subjects of the class (FOR UPDATE, in the order of
// their keys) and, on a node of a cluster, writes their guard rows (GarderConfigurations).
void VerrouillerSourceEtCible(const QString& Classe, const TDevoirDesigne& Source, const TDevoirDesigne& Cible)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeReconductionVerrou"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND ((matiere = :ms "
                                               "AND `sequence` = :ss) OR (matiere = :mc AND `sequence` = :sc)) ORDER BY id FOR UPDATE")},
                               {{QStringLiteral("classe"), Classe},
                                {QStringLiteral("ms"), Source.Matiere},
                                {QStringLiteral("ss"), Source.Sequence},
                                {QStringLiteral("mc"), Cible.Matiere},
                                {QStringLiteral("sc"), Cible.Sequence}});
    QStringList ids;
    for (d.First(); !d.Eof(); d.Next()) ids << d.FieldByName(QStringLiteral("id")).AsString();
    GarderConfigurations(ids);
}

QString PasEncoreSaisie(const TDevoirDesigne& Source)
{
    return QStringLiteral("La note de ") + Source.LibelleMatiere + QStringLiteral(" pour la séquence ") + Source.Sequence +
           QStringLiteral(" n'est pas encore saisie");
}

QString DejaSaisie(const TDevoirDesigne& Cible)
{
    return QStringLiteral("La note de ") + Cible.LibelleMatiere + QStringLiteral(" pour la séquence ") + Cible.Sequence +
           QStringLiteral(" est déjà saisie");
}

} // namespace

QStringList IntitulesDevoirs(const QString& Classe, const QString& Sequence, const QString& Matiere)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeReconductionIntitules"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT intitule FROM config_nb_devoir_seq C, proportion_devoirs P"),
                                QStringLiteral("WHERE P.idconfig = C.id AND C.classe = :classe AND C.`sequence` = :sequence"),
                                QStringLiteral("AND C.matiere = :matiere ORDER BY intitule ASC")},
                               {{QStringLiteral("classe"), Classe}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("matiere"), Matiere}});
    QStringList l;
    for (d.First(); !d.Eof(); d.Next()) l << d.FieldByName(QStringLiteral("intitule")).AsString();
    return l;
}

QString ReconduireNotes(const QString& Classe, const TDevoirDesigne& Source, const TDevoirDesigne& Cible, TBilanReconduction* Bilan)
{
    int source = 0;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeReconductionSource"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT P.id, (SELECT COUNT(*) FROM note N WHERE N.id_proportion = P.id) AS nb"),
                                    DevoirDesigne},
                                   Designation(Classe, Source));
        d.First();
        if (!d.Eof() && d.FieldByName(QStringLiteral("nb")).AsInteger() > 0) source = d.FieldByName(QStringLiteral("id")).AsInteger();
    }
    if (!source) return PasEncoreSaisie(Source);
    const TCible vue = LireCible(Classe, Cible, false);
    if (vue.Notes > 0) return DejaSaisie(Cible);
    if (!vue.Id) return QStringLiteral("Aucune évaluation de destination sélectionnée.");

    QString refus;
    TBilanReconduction bilan;
    ExecuterEnTransaction([&] {
        refus.clear();
        bilan = {};
        // The set-ups of the target subject and of the source first, in one statement: a marks
        // entry of either elsewhere, or the deletion of one of their assignments, waits for this
        // copy, or the copy for it and then reads what it committed (on a node of a cluster with
        // their guard rows, which those writes write too).
        VerrouillerSourceEtCible(Classe, Source, Cible);
        // A teacher copies marks into a subject of his own only, as it is now.
        RefuserMatieresNonConfiees(Classe, {Cible.Matiere}, QStringLiteral("Aucune note n'a été reconduite."));
        // The source assignment as it is now: removed meanwhile, nothing is copied.
        {
            Params p = Designation(Classe, Source);
            p.insert(QStringLiteral("id"), source);
            TEntityQuery q(QStringLiteral("ProviderDonneeReconductionSourcePresente"), true);
            if (q.Open({QStringLiteral("SELECT P.id"), DevoirDesigne + QStringLiteral(" AND P.id = :id")}, p).IsEmpty()) {
                refus = MessageDevoirRetire(Source.Intitule, QStringLiteral("Aucune note n'a été reconduite."));
                return;
            }
        }
        const TCible c = LireCible(Classe, Cible, true);
        if (c.Notes > 0 || !c.Id) {
            refus = c.Id ? DejaSaisie(Cible) : QStringLiteral("Aucune évaluation de destination sélectionnée.");
            return;
        }
        // The students whose marks are copied, locked by one statement (on a node of a cluster,
        // with their guard rows): a student deleted meanwhile, here or on another node, gets no
        // copy, and only the marks of recorded students are copied.
        VerrouillerElevesSelectionnes(QString(), QStringLiteral("E.mat IN (SELECT N.eleve FROM note N WHERE N.id_proportion = :source)"),
                                      {{QStringLiteral("source"), source}});
        {
            // What is copied, as the copy will store it: a mark below 0 or of weight 0 stays dispensed.
            TEntityQuery q(QStringLiteral("ProviderDonneeReconductionBilan"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS nb, COUNT(CASE WHEN N.note < 0 OR N.proportion = 0 THEN 1 END) "
                                                       "AS disp FROM note N INNER JOIN eleve E ON E.mat = N.eleve "
                                                       "WHERE N.id_proportion = :source")},
                                       {{QStringLiteral("source"), source}});
            d.First();
            bilan.Notes = d.FieldByName(QStringLiteral("nb")).AsInteger();
            bilan.Dispenses = d.FieldByName(QStringLiteral("disp")).AsInteger();
        }
        // Not a mark left of a recorded student (they were deleted, or the assignment removed,
        // meanwhile): nothing is copied.
        if (bilan.Notes == 0) {
            refus = PasEncoreSaisie(Source);
            return;
        }
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO note (eleve, note, id_proportion, proportion) "
                                           "SELECT N.eleve, IF(N.note < 0 OR N.proportion = 0, -1, N.note), :cible, "
                                           "IF(N.note < 0 OR N.proportion = 0, 0, :poids) FROM note N INNER JOIN eleve E ON E.mat = N.eleve "
                                           "WHERE N.id_proportion = :source ORDER BY N.id"),
                            {{QStringLiteral("cible"), c.Id}, {QStringLiteral("poids"), c.Poids}, {QStringLiteral("source"), source}});

        // The weights of the students now dispensed from one of the target's assignments.
        std::vector<std::unique_ptr<TCDevoir>> devoirs;
        QStringList eleves;
        {
            TEntityQuery q(QStringLiteral("ProviderDonneeReconductionDevoirs"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT id, intitule, proportion FROM proportion_devoirs WHERE idconfig = :config "
                                                       "ORDER BY id")},
                                       {{QStringLiteral("config"), c.IdConfig}});
            for (d.First(); !d.Eof(); d.Next())
                devoirs.push_back(std::make_unique<TCDevoir>(d.FieldByName(QStringLiteral("id")).AsInteger(),
                                                             d.FieldByName(QStringLiteral("intitule")).AsString(),
                                                             d.FieldByName(QStringLiteral("proportion")).AsFloat()));
            TEntityQuery e(QStringLiteral("ProviderDonneeReconductionEleves"), true);
            TClientDataSet& l = e.Open({QStringLiteral("SELECT eleve FROM note WHERE id_proportion = :cible")}, {{QStringLiteral("cible"), c.Id}});
            for (l.First(); !l.Eof(); l.Next()) eleves << l.FieldByName(QStringLiteral("eleve")).AsString();
        }
        const int nb = int(devoirs.size());
        if (nb == 2 || nb == 3) {
            QList<const TCDevoir*> liste;
            for (const auto& d : devoirs) liste << d.get();
            CorrigeProportionsClasse(eleves, Cible.Matiere, Cible.Sequence, nb, liste);
        }
    });
    if (refus.isEmpty() && Bilan) *Bilan = bilan;
    return refus;
}

QString MessageReconduction(const QString& Classe, const TDevoirDesigne& Source, const TDevoirDesigne& Cible,
                            const TBilanReconduction& Bilan)
{
    const auto devoir = [](const TDevoirDesigne& d) {
        return d.LibelleMatiere + QStringLiteral(", séquence ") + d.Sequence + QStringLiteral(", devoir « ") + d.Intitule +
               QStringLiteral(" »");
    };
    QString t = QString::number(Bilan.Notes) + QStringLiteral(" note(s) reconduite(s) pour les élèves de la classe ") + Classe +
                QStringLiteral(" :\r\nde ") + devoir(Source) + QStringLiteral("\r\nen ") + devoir(Cible) + QStringLiteral(".");
    if (Bilan.Dispenses > 0)
        t += QStringLiteral("\r\nDont ") + QString::number(Bilan.Dispenses) + QStringLiteral(" dispense(s), qui restent des dispenses.");
    t += QStringLiteral("\r\nCalculez à nouveau les notes séquentielles de la séquence ") + Cible.Sequence +
         QStringLiteral(" pour qu'elles en tiennent compte.");
    return t;
}
