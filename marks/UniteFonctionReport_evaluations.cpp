// Evaluation set-up across classes: central creation, rename, re-weight and removal.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"
#include "UniteFonctionReport_notes.h"

#include "DonneesEvaluations.h"
#include "VerrouLignes.h"

#include <QSet>
#include <QtMath>

using MarksSql::Params;

namespace {

const QString MessageAnnee = QStringLiteral("Vous devez passer l'année scolaire.");
const QString MessageNomEvaluation = QStringLiteral("Vous devez fournir le nom de l'évaluation");

void CheckAnnee(const QString& Annee)
{
    CheckNotBlank(Annee, MessageAnnee);
}

QString T(const QString& Annee, const char* table)
{
    return YearTable(Annee, QString::fromLatin1(table));
}


QStringList Colonne(TDataSet& d, const QString& champ)
{
    QStringList valeurs;
    for (d.First(); !d.Eof(); d.Next()) valeurs << d.FieldByName(champ).AsString();
    return valeurs;
}

// "(SELECT ...) D": the students (eleve) who have a dispensed mark (weight 0) in a set-up (idconfig)
// of the list, whose parameters the caller binds.
QString EleveDispenses(const QString& Annee, const QString& inConfigs)
{
    return QStringLiteral("(SELECT DISTINCT ND.eleve, PN.idconfig FROM ") + T(Annee, "note") + QStringLiteral(" ND INNER JOIN ") +
           T(Annee, "proportion_devoirs") + QStringLiteral(" PN ON PN.id = ND.id_proportion WHERE PN.idconfig IN (") + inConfigs +
           QStringLiteral(") AND ROUND(ND.proportion * 100) = 0) D");
}

// The columns id and idconfig of the rows read, in order.
QPair<QStringList, QStringList> Lignes(TDataSet& d)
{
    return {Colonne(d, QStringLiteral("id")), Colonne(d, QStringLiteral("idconfig"))};
}

} // namespace

qint64 Centiemes(double Proportion)
{
    return qRound64(Proportion * 100.0);
}

bool IsMarksType(const QString& CodeMatiere, const QString& CodeClasse, const QString& Sequence, const QString& Annee)
{
    CheckAnnee(Annee);
    TEntityQuery q(QStringLiteral("ProviderDonneeIsMarksType"), true);
    TClientDataSet& d =
        q.Open({QStringLiteral("SELECT N.note FROM ") + T(Annee, "note") + QStringLiteral(" N INNER JOIN ") +
                    T(Annee, "proportion_devoirs") + QStringLiteral(" PD ON N.id_proportion = PD.id"),
                QStringLiteral("INNER JOIN ") + T(Annee, "config_nb_devoir_seq") +
                    QStringLiteral(" CF ON CF.id = PD.idconfig AND CF.`sequence` = :sequence AND CF.classe = :classe "
                                   "AND CF.matiere = :matiere LIMIT 1")},
               {{QStringLiteral("sequence"), Sequence}, {QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}});
    return !d.IsEmpty();
}

void ParamEvaluationParClasse(const QString& Annee, const QString& CodeClasse, const QString& Sequence,
                              const QString& Intitule1, const QString& Intitule2, double Proportion1, double Proportion2,
                              QString& ListeMatieres)
{
    CheckAnnee(Annee);
    CheckNotBlank(Intitule1, QStringLiteral("Vous devez passer au moins une evaluation"));
    ListeMatieres.clear();
    const bool deux = !IsBlankText(Intitule2);
    // The rules of the evaluations given, whatever window gives them: each weighs above 0, the
    // weights add up to 100, two evaluations bear different titles.
    for (const double poids : deux ? QList<double>{Proportion1, Proportion2} : QList<double>{Proportion1})
        if (Centiemes(poids) <= 0 || Centiemes(poids) > 10000)
            throw ERefus(QStringLiteral("Le pourcentage de l'évaluation %1 ne peut être égal à zéro et l'intitulé du devoir doit être "
                                        "renseigné")
                             .arg(poids));
    if (Centiemes(Proportion1) + (deux ? Centiemes(Proportion2) : 0) != 10000)
        throw ERefus(QStringLiteral("La somme des proportions doit être égale à 100"));
    if (deux && Intitule1.trimmed().compare(Intitule2.trimmed(), Qt::CaseInsensitive) == 0)
        throw ERefus(QStringLiteral("Les deux évaluations doivent porter des intitulés différents."));
    const Params cle{{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}};

    // The class, locked with its guard: its deletion waits for the set-up, or the set-up for it and
    // then refuses, naming it, with nothing written.
    RefuserClasseSupprimee(CodeClasse, QStringLiteral("Aucune évaluation n'a été créée."));
    // The subjects of the class, then their set-ups of the sequence, locked before their marks are
    // read: a save of marks of one of them waits for the set-up, or the set-up for it and then sees
    // its marks.
    QStringList toutes, libellesToutes;
    const auto lireMatieres = [&] {
        TEntityQuery q(QStringLiteral("ProviderDonneeParamEvaluationParClasse"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT CM.matiere, M.lib FROM ") + T(Annee, "classe_matiere") +
                                        QStringLiteral(" CM INNER JOIN ") + T(Annee, "matiere") +
                                        QStringLiteral(" M ON CM.matiere = M.code AND CM.classe = :classe"),
                                    QStringLiteral("ORDER BY M.lib, CM.matiere")},
                                   cle);
        toutes = Colonne(d, QStringLiteral("matiere"));
        libellesToutes = Colonne(d, QStringLiteral("lib"));
    };
    lireMatieres();
    if (toutes.isEmpty()) return;
    // The subjects read get the guard row their removal from the class writes too, then are read
    // again: one removed meanwhile (here, or on another node of a cluster, where the class's own
    // lock is not seen) gets no set-up.
    GarderMatieresClasse(CodeClasse, toutes);
    lireMatieres();
    if (toutes.isEmpty()) return;
    QMap<QString, QString> configs;  // subject -> its set-up of the sequence
    {
        Params p = cle;
        const QString in = InListe(toutes, p, QStringLiteral("m"));
        TEntityQuery v(QStringLiteral("ProviderDonneeParamEvaluationVerrou"), true);
        TClientDataSet& c = v.Open({QStringLiteral("SELECT id, matiere FROM ") + T(Annee, "config_nb_devoir_seq") +
                                    QStringLiteral(" WHERE classe = :classe AND `sequence` = :sequence AND matiere IN (") + in +
                                    QStringLiteral(") FOR UPDATE")},
                                   p);
        for (c.First(); !c.Eof(); c.Next())
            configs.insert(c.FieldByName(QStringLiteral("matiere")).AsString().toUpper(), c.FieldByName(QStringLiteral("id")).AsString());
    }
    // The subjects whose set-up of the sequence holds a mark keep it; the others are set up. Those
    // read as markless get the guard a save of their marks takes, then are read again: on a node of
    // a cluster a save committed on another node before the guard was written is seen then, and
    // one committed after it collides with this set-up (the one that commits last runs again).
    const auto notees = [&](const QStringList& ids) {
        QSet<QString> avecNotes;
        if (ids.isEmpty()) return avecNotes;
        Params p;
        const QString in = InListe(ids, p, QStringLiteral("f"));
        TEntityQuery n(QStringLiteral("ProviderDonneeParamEvaluationNotees"), true);
        TClientDataSet& c = n.Open({QStringLiteral("SELECT DISTINCT PD.idconfig FROM ") + T(Annee, "proportion_devoirs") +
                                    QStringLiteral(" PD WHERE PD.idconfig IN (") + in + QStringLiteral(") AND EXISTS (SELECT 1 FROM ") +
                                    T(Annee, "note") + QStringLiteral(" N WHERE N.id_proportion = PD.id)")},
                                   p);
        for (const QString& id : Colonne(c, QStringLiteral("idconfig"))) avecNotes.insert(id);
        return avecNotes;
    };
    QSet<QString> avecNotes = notees(configs.values());
    QStringList remplacees;
    for (const QString& id : configs)
        if (!avecNotes.contains(id)) remplacees << id;
    GarderConfigurations(remplacees);
    avecNotes.unite(notees(remplacees));
    QStringList matieres, libelles;
    for (int i = 0; i < toutes.size(); ++i) {
        const QString config = configs.value(toutes[i].toUpper());
        if (!config.isEmpty() && avecNotes.contains(config)) continue;
        matieres << toutes[i];
        libelles << libellesToutes[i];
    }
    if (matieres.isEmpty()) return;

    // Only the set-ups locked and guarded above are replaced.
    QStringList remplacer;
    for (const QString& id : remplacees)
        if (!avecNotes.contains(id)) remplacer << id;
    if (!remplacer.isEmpty()) {
        Params pr;
        const QString inConfigs = InListe(remplacer, pr, QStringLiteral("f"));
        MarksSql::Exec(QStringLiteral("DELETE FROM ") + T(Annee, "proportion_devoirs") + QStringLiteral(" WHERE idconfig IN (") + inConfigs +
                           QLatin1Char(')'),
                       pr);
        MarksSql::Exec(QStringLiteral("DELETE FROM ") + T(Annee, "config_nb_devoir_seq") + QStringLiteral(" WHERE id IN (") + inConfigs +
                           QLatin1Char(')'),
                       pr);
    }
    Params p = cle;
    const QString in = InListe(matieres, p, QStringLiteral("m"));
    Params pi = p;
    pi.insert(QStringLiteral("nb"), deux ? 2 : 1);
    try {
        MarksSql::Exec(QStringLiteral("INSERT INTO ") + T(Annee, "config_nb_devoir_seq") +
                           QStringLiteral(" (`sequence`, nb_devoirs, classe, matiere) SELECT :sequence, :nb, :classe, CM.matiere FROM ") +
                           T(Annee, "classe_matiere") + QStringLiteral(" CM WHERE CM.classe = :classe AND CM.matiere IN (") + in +
                           QLatin1Char(')'),
                       pi);
    } catch (const EDatabaseError& e) {
        // A set-up of one of these subjects made meanwhile on another node of a cluster.
        if (e.Code != 1062) throw;
        throw ERefus(QStringLiteral("Les évaluations de la classe %1 en séquence %2 ont été modifiées sur un autre poste pendant ce "
                                    "paramétrage. Aucune évaluation n'a été créée : recommencez.")
                         .arg(CodeClasse, Sequence));
    }
    const auto ajouter = [&](const QString& intitule, double proportion) {
        Params pe = p;
        pe.insert(QStringLiteral("intitule"), intitule.trimmed());
        pe.insert(QStringLiteral("proportion"), proportion);
        MarksSql::Exec(QStringLiteral("INSERT INTO ") + T(Annee, "proportion_devoirs") +
                           QStringLiteral(" (intitule, proportion, idconfig) SELECT :intitule, :proportion, CF.id FROM ") +
                           T(Annee, "config_nb_devoir_seq") +
                           QStringLiteral(" CF WHERE CF.classe = :classe AND CF.`sequence` = :sequence AND CF.matiere IN (") + in +
                           QLatin1Char(')'),
                       pe);
    };
    ajouter(Intitule1, Proportion1);
    if (deux) ajouter(Intitule2, Proportion2);
    ListeMatieres = libelles.join(QStringLiteral(", "));
}

namespace {
void ParamEvaluationClasses(const QStringList& classes, const QString& Annee, const QString& Sequence,
                            const QString& Intitule1, const QString& Intitule2, double Proportion1, double Proportion2,
                            QMap<QString, QString>& Resultats)
{
    // The classes of the scope still recorded, locked: one deleted since the list was read is left
    // out, the others cannot be deleted before the set-up ends.
    const QStringList presentes = VerrouillerParents(TParentGarde::Classe, classes);
    for (const QString& classe : classes) {
        if (!presentes.contains(classe)) continue;
        QString liste;
        ParamEvaluationParClasse(Annee, classe, Sequence, Intitule1, Intitule2, Proportion1, Proportion2, liste);
        Resultats.insert(classe, liste);
    }
}
} // namespace

void ParamEvaluationParNiveau(const QString& Annee, const QString& CodeNiveau, const QString& Sequence,
                              const QString& Intitule1, const QString& Intitule2, double Proportion1, double Proportion2,
                              QMap<QString, QString>& Resultats)
{
    CheckAnnee(Annee);
    CheckNotBlank(CodeNiveau, QStringLiteral("Vous devez proposer un niveau."));
    ParamEvaluationClasses(ClassesDuPerimetre(Annee, QString(), CodeNiveau, -1), Annee, Sequence, Intitule1, Intitule2,
                           Proportion1, Proportion2, Resultats);
}

void ParamEvaluationParSection(int IdSection, const QString& Annee, const QString& Sequence, const QString& Intitule1,
                               const QString& Intitule2, double Proportion1, double Proportion2,
                               QMap<QString, QString>& Resultats)
{
    CheckAnnee(Annee);
    if (IdSection == -1) throw Exception(QStringLiteral("Vous devez fournir l'identifiant de la section."));
    ParamEvaluationClasses(ClassesDuPerimetre(Annee, QString(), QString(), IdSection), Annee, Sequence, Intitule1, Intitule2,
                           Proportion1, Proportion2, Resultats);
}

void ParamEvaluationToutEtablissement(const QString& Annee, const QString& Sequence, const QString& Intitule1,
                                      const QString& Intitule2, double Proportion1, double Proportion2,
                                      QMap<QString, QString>& Resultats)
{
    CheckAnnee(Annee);
    ParamEvaluationClasses(ClassesDuPerimetre(Annee, QString(), QString(), -1), Annee, Sequence, Intitule1, Intitule2,
                           Proportion1, Proportion2, Resultats);
}

QStringList ClassesDuPerimetre(const QString& Annee, const QString& CodeClasse, const QString& CodeNiveau, int IdSection)
{
    if (!CodeClasse.isEmpty()) return {CodeClasse};
    QStringList sql{QStringLiteral("SELECT C.code FROM ") + T(Annee, "classe") + QStringLiteral(" C INNER JOIN ") +
                    T(Annee, "niveau") + QStringLiteral(" N ON C.niv = N.code")};
    Params p;
    if (!CodeNiveau.isEmpty()) {
        sql << QStringLiteral("WHERE C.niv = :niveau");
        p.insert(QStringLiteral("niveau"), CodeNiveau);
    } else if (IdSection != -1) {
        sql << QStringLiteral("WHERE N.id_section = :section");
        p.insert(QStringLiteral("section"), IdSection);
    }
    sql << QStringLiteral("ORDER BY N.ordre, C.code");
    TEntityQuery q(QStringLiteral("ProviderDonneeClassesDuPerimetre"), true);
    return Colonne(q.Open(sql, p), QStringLiteral("code"));
}

int ModifierEvaluationParClasses(const QString& Annee, const QString& Sequence, const QString& AncienIntitule,
                                 const QString& NouvelIntitule, const QStringList& ListeClasses, double Proportion)
{
    CheckAnnee(Annee);
    CheckNotBlank(NouvelIntitule, MessageNomEvaluation);
    if (ListeClasses.isEmpty()) throw Exception(QStringLiteral("Aucune classe n'est concernée par cette modification."));
    if (Proportion < 0 || Proportion > 100) throw Exception(QStringLiteral("Proportion non valide"));
    Params p{{QStringLiteral("sequence"), Sequence},
             {QStringLiteral("ancien"), AncienIntitule.trimmed()},
             {QStringLiteral("nouveau"), NouvelIntitule.trimmed()},
             {QStringLiteral("proportion"), Proportion}};
    const QString in = InListe(ListeClasses, p);
    // The set-ups of the classes in the sequence locked first, with the guard rows a save of their
    // marks writes: the rules below (weights adding up to 100, a title once per set-up) are checked
    // on the evaluations as they are then, and no addition, save of marks or computation of the
    // sequence marks changes them before this write ends.
    VerrouillerConfigurationsClasses({Sequence}, ListeClasses, true, Annee);

    // Each set-up holding the evaluation: the weights of its other evaluations and whether one of
    // them already bears the new title.
    TEntityQuery q(QStringLiteral("ProviderDonneeModifierEvaluationParClasses"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT CF.classe, CF.matiere, PD.id, CF.id AS idconfig,"),
         QStringLiteral("  COALESCE((SELECT SUM(O.proportion) FROM ") + T(Annee, "proportion_devoirs") +
             QStringLiteral(" O WHERE O.idconfig = CF.id AND O.id <> PD.id), 0) AS autres,"),
         QStringLiteral("  (SELECT COUNT(*) FROM ") + T(Annee, "proportion_devoirs") +
             QStringLiteral(" O WHERE O.idconfig = CF.id AND O.id <> PD.id AND O.intitule = :nouveau) AS doublons"),
         QStringLiteral("FROM ") + T(Annee, "proportion_devoirs") + QStringLiteral(" PD INNER JOIN ") +
             T(Annee, "config_nb_devoir_seq") + QStringLiteral(" CF ON PD.idconfig = CF.id"),
         QStringLiteral("WHERE PD.intitule = :ancien AND CF.`sequence` = :sequence AND CF.classe IN (") + in + QLatin1Char(')'),
         QStringLiteral("ORDER BY CF.classe, CF.matiere")},
        p);
    QStringList ids, configs, sommes, doublons;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString ou = d.FieldByName(QStringLiteral("classe")).AsString() + QStringLiteral(" (") +
                           d.FieldByName(QStringLiteral("matiere")).AsString() + QLatin1Char(')');
        if (Centiemes(d.FieldByName(QStringLiteral("autres")).AsFloat()) + Centiemes(Proportion) != 10000) sommes << ou;
        if (d.FieldByName(QStringLiteral("doublons")).AsInteger() > 0) doublons << ou;
        ids << d.FieldByName(QStringLiteral("id")).AsString();
        configs << d.FieldByName(QStringLiteral("idconfig")).AsString();
    }
    if (ids.isEmpty())
        throw ERefus(QStringLiteral("Aucune évaluation « %1 » de la séquence %2 dans ces classes.").arg(AncienIntitule, Sequence));
    if (!doublons.isEmpty())
        throw ERefus(QStringLiteral("Une autre évaluation porte déjà l'intitulé « %1 » dans : %2. Modification refusée.")
                            .arg(NouvelIntitule.trimmed(), doublons.join(QStringLiteral(", "))));
    if (!sommes.isEmpty())
        throw ERefus(QStringLiteral("La somme des proportions ne serait plus égale à 100 dans : %1. Modification refusée.")
                            .arg(sommes.join(QStringLiteral(", "))));

    Params pm{{QStringLiteral("proportion"), Proportion}, {QStringLiteral("nouveau"), NouvelIntitule.trimmed()}};
    const QString inIds = InListe(ids, pm, QStringLiteral("d"));
    configs.removeDuplicates();
    const QString inConfigs = InListe(configs, pm, QStringLiteral("f"));
    // The counted marks take the new weight, but those of a student dispensed from an assignment of
    // the set-up: his weights were corrected for him, and the correction is run again below.
    MarksSql::Exec(QStringLiteral("UPDATE ") + T(Annee, "note") + QStringLiteral(" N INNER JOIN ") + T(Annee, "proportion_devoirs") +
                       QStringLiteral(" PD ON PD.id = N.id_proportion LEFT JOIN ") + EleveDispenses(Annee, inConfigs) +
                       QStringLiteral(" ON D.eleve = N.eleve AND D.idconfig = PD.idconfig"
                                      " SET N.proportion = :proportion WHERE N.note >= 0 AND D.eleve IS NULL AND PD.id IN (") +
                       inIds + QLatin1Char(')'),
                   pm);
    MarksSql::Exec(QStringLiteral("UPDATE ") + T(Annee, "proportion_devoirs") +
                       QStringLiteral(" SET intitule = :nouveau, proportion = :proportion WHERE id IN (") + inIds + QLatin1Char(')'),
                   pm);
    CorrigeProportionsConfigurations(configs);
    return int(ids.size());
}

int SupprimerEvaluationParClasses(const QString& Annee, const QString& Sequence, const QString& Intitule,
                                  const QStringList& ListeClasses)
{
    CheckAnnee(Annee);
    CheckNotBlank(Intitule, MessageNomEvaluation);
    if (ListeClasses.isEmpty()) throw Exception(QStringLiteral("Aucune classe n'est concernée par cette modification."));
    Params p{{QStringLiteral("sequence"), Sequence}, {QStringLiteral("intitule"), Intitule.trimmed()}};
    const QString in = InListe(ListeClasses, p);

    // The set-ups that hold the evaluation, locked before its marks are read: a save of marks of one
    // of them waits for the removal, or the removal for it and then sees its marks.
    {
        TEntityQuery v(QStringLiteral("ProviderDonneeSupprimerEvaluationVerrou"), true);
        v.Open({QStringLiteral("SELECT CF.id FROM ") + T(Annee, "config_nb_devoir_seq") +
                    QStringLiteral(" CF WHERE CF.`sequence` = :sequence AND CF.classe IN (") + in + QLatin1Char(')'),
                QStringLiteral("AND EXISTS (SELECT 1 FROM ") + T(Annee, "proportion_devoirs") +
                    QStringLiteral(" PD WHERE PD.idconfig = CF.id AND PD.intitule = :intitule) FOR UPDATE")},
               p);
    }
    // The evaluations that go (no mark at all) and the set-ups they leave. Their set-ups get the
    // guard a save of their marks takes, then the evaluations are read again: on a node of a cluster
    // a save committed on another node before the guard was written is seen then, and one committed
    // after it collides with this removal (the one that commits last runs again).
    const auto sansNote = [&](const QString& restriction, const Params& restreints) {
        Params pr = p;
        pr.insert(restreints);
        TEntityQuery q(QStringLiteral("ProviderDonneeSupprimerEvaluationParClasses"), true);
        return Lignes(q.Open(
            {QStringLiteral("SELECT PD.id, PD.idconfig FROM ") + T(Annee, "proportion_devoirs") + QStringLiteral(" PD INNER JOIN ") +
                 T(Annee, "config_nb_devoir_seq") + QStringLiteral(" CF ON PD.idconfig = CF.id"),
             QStringLiteral("WHERE PD.intitule = :intitule AND CF.`sequence` = :sequence AND CF.classe IN (") + in + QLatin1Char(')') +
                 restriction,
             QStringLiteral("AND NOT EXISTS (SELECT 1 FROM ") + T(Annee, "note") + QStringLiteral(" N WHERE N.id_proportion = PD.id)")},
            pr));
    };
    QPair<QStringList, QStringList> lus = sansNote(QString(), {});
    // Nothing to remove is said, never reported as done: the evaluation gone from these classes
    // (removed or renamed meanwhile), or marked in every subject that holds it.
    const auto refuserRien = [&] {
        TEntityQuery t(QStringLiteral("ProviderDonneeSupprimerEvaluationTenue"), true);
        const bool tenue = !t.Open({QStringLiteral("SELECT 1 FROM ") + T(Annee, "proportion_devoirs") + QStringLiteral(" PD INNER JOIN ") +
                                        T(Annee, "config_nb_devoir_seq") +
                                        QStringLiteral(" CF ON PD.idconfig = CF.id WHERE PD.intitule = :intitule AND CF.`sequence` = :sequence "
                                                       "AND CF.classe IN (") +
                                        in + QStringLiteral(") LIMIT 1")},
                                   p)
                                .IsEmpty();
        if (tenue)
            throw ERefus(QStringLiteral("L'évaluation « %1 » de la séquence %2 a des notes dans toutes les matières de ces classes qui l'ont : "
                                        "elle n'est retirée d'aucune. Rien n'a été retiré.")
                             .arg(Intitule.trimmed(), Sequence));
        throw ERefus(QStringLiteral("L'évaluation « %1 » de la séquence %2 n'existe plus dans ces classes : elle a été retirée ou renommée, "
                                    "sur ce poste ou sur un autre. Rien n'a été retiré.")
                         .arg(Intitule.trimmed(), Sequence));
    };
    if (lus.first.isEmpty()) refuserRien();
    {
        QStringList configsLues = lus.second;
        configsLues.removeDuplicates();
        GarderConfigurations(configsLues);
        Params pr;
        const QString inLus = InListe(lus.first, pr, QStringLiteral("l"));
        lus = sansNote(QStringLiteral(" AND PD.id IN (") + inLus + QLatin1Char(')'), pr);
    }
    const QStringList ids = lus.first;
    QStringList configs = lus.second;
    configs.removeDuplicates();
    if (ids.isEmpty()) refuserRien();

    Params pd;
    const QString inIds = InListe(ids, pd, QStringLiteral("d"));
    MarksSql::Exec(QStringLiteral("DELETE FROM ") + T(Annee, "proportion_devoirs") + QStringLiteral(" WHERE id IN (") + inIds +
                       QLatin1Char(')'),
                   pd);

    Params pc;
    const QString inConfigs = InListe(configs, pc, QStringLiteral("f"));
    // What is left in each set-up: its sum and count; the weights are scaled to add up to 100
    // (equal shares when the weights left are all 0), the counted marks with their evaluation.
    const QString reste = QStringLiteral("(SELECT idconfig, SUM(proportion) AS somme, COUNT(*) AS nb FROM ") +
                          T(Annee, "proportion_devoirs") + QStringLiteral(" WHERE idconfig IN (") + inConfigs +
                          QStringLiteral(") GROUP BY idconfig) R");
    // The students dispensed from an assignment of the set-up keep their corrected weights until the
    // correction runs again below.
    MarksSql::Exec(QStringLiteral("UPDATE ") + T(Annee, "note") + QStringLiteral(" N INNER JOIN ") +
                       T(Annee, "proportion_devoirs") + QStringLiteral(" PD ON N.id_proportion = PD.id INNER JOIN ") + reste +
                       QStringLiteral(" ON R.idconfig = PD.idconfig LEFT JOIN ") + EleveDispenses(Annee, inConfigs) +
                       QStringLiteral(" ON D.eleve = N.eleve AND D.idconfig = PD.idconfig"
                                      " SET N.proportion = IF(R.somme > 0, N.proportion * 100 / R.somme, 100 / R.nb)"
                                      " WHERE N.note >= 0 AND N.proportion > 0 AND D.eleve IS NULL"),
                   pc);
    MarksSql::Exec(QStringLiteral("UPDATE ") + T(Annee, "proportion_devoirs") + QStringLiteral(" PD INNER JOIN ") + reste +
                       QStringLiteral(" ON R.idconfig = PD.idconfig"
                                      " SET PD.proportion = IF(R.somme > 0, PD.proportion * 100 / R.somme, 100 / R.nb)"),
                   pc);
    MarksSql::Exec(QStringLiteral("UPDATE ") + T(Annee, "config_nb_devoir_seq") + QStringLiteral(" CF SET CF.nb_devoirs = (SELECT COUNT(*) FROM ") +
                       T(Annee, "proportion_devoirs") + QStringLiteral(" PD WHERE PD.idconfig = CF.id) WHERE CF.id IN (") +
                       inConfigs + QLatin1Char(')'),
                   pc);
    MarksSql::Exec(QStringLiteral("DELETE FROM ") + T(Annee, "config_nb_devoir_seq") +
                       QStringLiteral(" WHERE nb_devoirs = 0 AND id IN (") + inConfigs + QLatin1Char(')'),
                   pc);
    CorrigeProportionsConfigurations(configs);
    return int(ids.size());
}

double GetProportionEvaluation(const QString& Annee, const QString& Intitule)
{
    CheckAnnee(Annee);
    CheckNotBlank(Intitule, MessageNomEvaluation + QLatin1Char('.'));
    TEntityQuery q(QStringLiteral("ProviderDonneeGetProportionEvaluation"), true);
    return MarksSql::FirstFloatOrZero(q.Open({QStringLiteral("SELECT DISTINCT proportion FROM ") + T(Annee, "proportion_devoirs") +
                                                  QStringLiteral(" WHERE intitule = :intitule ORDER BY proportion DESC")},
                                             {{QStringLiteral("intitule"), Intitule.trimmed()}}),
                                      QStringLiteral("proportion"));
}
