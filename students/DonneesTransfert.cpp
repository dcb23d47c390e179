/*
 * Moves students from one class to another together with their marks, in one transaction, and
 * supplies the list to choose from and the closing text. TransfererEleves locks the destination
 * class and the students, checks that they are still in the departure class, and lets the fee step
 * split them into accepted and refused. It then moves the accepted ones, re-attaches or deletes
 * their marks according to ApparierDevoirs, and updates head counts and journal. The locks and
 * checks must come before these writes. ResumeTransfert words the result, refused students
 * included.
 */
#include "DonneesTransfert.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LignesNommees.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"

#include <QRegularExpression>

#include <memory>

namespace {
const QString kDomaine = QStringLiteral("Gestion des eleves");

// Runs a read on the school-year connection (inside the transaction when one is open).
std::unique_ptr<TSQLQuery> Lire(const QString& sql, const QMap<QString, QVariant>& params)
{
    auto q = std::make_unique<TSQLQuery>(nullptr, TQDataModule->TQSQLConnection);
    q->SQL << sql;
    for (auto it = params.cbegin(); it != params.cend(); ++it) q->Bind(it.key(), it.value());
    q->Open();
    return q;
}

QStringList Matricules(const QList<TEleveTransfert>& eleves)
{
    QStringList out;
    for (const TEleveTransfert& e : eleves) out << e.Matricule;
    return out;
}

// Returns the placeholders of an IN list and adds their values to params: ids 12 and 40 give ":d0,
// :d1" with d0 = 12 and d1 = 40. The names d0, d1 and so on must be free in params, and ids must
// not be empty, since "IN ()" is not valid SQL; both callers test for that first.
QString ListeIds(const QList<int>& ids, QMap<QString, QVariant>& params)
{
    QStringList noms;
    for (int id : ids) {
        const QString nom = QStringLiteral("d") + QString::number(noms.size());
        noms << QLatin1Char(':') + nom;
        params.insert(nom, id);
    }
    return noms.join(QStringLiteral(", "));
}

// The cause of a failed fee step, without the general "Une erreur est survenue :" its routines
// put before it at each level.
QString CauseEchecFrais(const std::exception& e)
{
    // The group repeats and \s covers line breaks, so a message prefixed at two levels loses both
    // prefixes. The pattern is anchored at the start: the same words further on are kept.
    static const QRegularExpression prefixes(QStringLiteral("^(\\s*Une erreur est survenue\\s*:\\s*)+"));
    return ExceptionMessage(e).remove(prefixes).trimmed();
}

// Refuses the transfer when a student of the list is no longer in the departure class (his row is
// locked by the caller), naming him and his class.
void RefuserElevesPartis(const QList<TEleveTransfert>& Eleves, const QString& ClasseDepart)
{
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules(Eleves), p, QStringLiteral("m"));
    p.insert(QStringLiteral("classe"), ClasseDepart);
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesPartis"), true);
    // The operator <=> treats NULL as a comparable value, so a student who no longer has a class
    // is found too. A plain <> would give NULL for him and let him through.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, E.idclasse FROM eleve E WHERE E.mat IN (") + in
                                    + QStringLiteral(") AND NOT (E.idclasse <=> :classe) ORDER BY E.mat")},
                               p);
    if (d.IsEmpty()) return;
    QStringList partis;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString mat = d.FieldByName(QStringLiteral("mat")).AsString();
        QString nom;
        // The name comes from the list the user saw. Case is ignored, so a matricule stored in
        // another case than in the list still gets its name.
        for (const TEleveTransfert& e : Eleves)
            if (e.Matricule.compare(mat, Qt::CaseInsensitive) == 0) nom = QString(e.Nom + QLatin1Char(' ') + e.Prenom).trimmed();
        const QString classe = d.FieldByName(QStringLiteral("idclasse")).AsString();
        partis << mat + QStringLiteral(" - ") + nom + QStringLiteral(" (")
                      + (classe.isEmpty() ? QStringLiteral("sans classe") : QStringLiteral("classe de ") + classe) + QLatin1Char(')');
    }
    // Thrown before the transfer writes anything. The message names each student with his present
    // class, so the user knows why the list is out of date.
    throw ERefus(QStringLiteral("Aucun élève n'a été transféré : ") + (partis.size() == 1 ? QStringLiteral("cet élève n'est") : QStringLiteral("ces élèves ne sont"))
                 + QStringLiteral(" plus en classe de ") + ClasseDepart
                 + QStringLiteral(" (changement fait sur un autre poste depuis la lecture de la liste) :\r\n")
                 + LignesNommees(partis).join(QStringLiteral("\r\n")));
}

// A class as the box after a transfer names it: its code, and its name when it has another one.
QString NomClasseTransfert(const TCClasse& c)
{
    // A code "6A" named "6A", or without a name, gives "6A"; the same code named "Sixième A" gives
    // "6A (Sixième A)".
    const QString libelle = c.GetLibelle().trimmed();
    return libelle.isEmpty() || libelle == c.GetCode() ? c.GetCode() : c.GetCode() + QStringLiteral(" (") + libelle + QLatin1Char(')');
}
} // namespace

QList<TEleveTransfert> LireElevesATransferer(const QString& CodeClasse, bool EnRegleUniquement, const QString& Filtre)
{
    QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse}};
    QString sql = QStringLiteral("SELECT P.mat, P.nom, P.pnom\n"
                                 "FROM personne P INNER JOIN eleve E ON E.mat = P.mat\n"
                                 "WHERE E.idclasse = :classe AND E.exclu = '0'\n");
    if (EnRegleUniquement) sql += QStringLiteral("AND E.en_regle = '1'\n");
    // A filter made only of blanks adds no condition. Otherwise it is tested on surname, blank and
    // first names as one text, in capitals on both sides, so it may span the two. A NULL first
    // name is replaced by '' because CONCAT would otherwise return NULL and the student would
    // never match.
    if (!Filtre.trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE UPPER(:filtre)\n");
        p.insert(QStringLiteral("filtre"), MotifContient(Filtre.trimmed()));
    }
    // The matricule comes last so that students with identical names keep a fixed order from one
    // read to the next.
    sql += QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, P.mat ASC");
    auto q = Lire(sql, p);
    QList<TEleveTransfert> out;
    for (q->First(); !q->Eof(); q->Next())
        out << TEleveTransfert{q->FieldByName(QStringLiteral("mat")).AsString(), q->FieldByName(QStringLiteral("nom")).AsString(),
                               q->FieldByName(QStringLiteral("pnom")).AsString()};
    return out;
}

QStringList LireMatieresClasse(const QString& CodeClasse)
{
    // The subjects come in the order of their num in the class, not alphabetically.
    auto q = Lire(QStringLiteral("SELECT matiere FROM classe_matiere WHERE classe = :classe ORDER BY num"),
                  {{QStringLiteral("classe"), CodeClasse}});
    QStringList out;
    for (q->First(); !q->Eof(); q->Next()) out << q->FieldByName(QStringLiteral("matiere")).AsString();
    return out;
}

// Pairs the assignments of the two classes without writing anything. If assignment 10 has the same
// subject, sequence and title as 52 and 60 in the destination class, MIN keeps 52 and the pair is
// 10 -> 52. TransfererEleves moves marks along the pairs and deletes those of the assignments left
// over.
TCorrespondanceDevoirs ApparierDevoirs(const QString& ClasseDepart, const QString& ClasseArrivee)
{
    // One read for the whole class: each assignment of sequences 1 to 6 of a subject of the source
    // class, with the first destination assignment of the same subject, sequence and title when
    // the destination class has that subject.
    auto q = Lire(QStringLiteral(
                      "SELECT PD.id,\n"
                      " (SELECT MIN(PD2.id) FROM proportion_devoirs PD2\n"
                      "  INNER JOIN config_nb_devoir_seq CN2 ON CN2.id = PD2.idconfig\n"
                      "  WHERE CN2.classe = :arrivee AND CN2.matiere = CN.matiere AND CN2.`sequence` = CN.`sequence`\n"
                      "  AND PD2.intitule = PD.intitule\n"
                      "  AND CN.matiere IN (SELECT CM2.matiere FROM classe_matiere CM2 WHERE CM2.classe = :arrivee)) AS destination\n"
                      "FROM proportion_devoirs PD\n"
                      "INNER JOIN config_nb_devoir_seq CN ON CN.id = PD.idconfig\n"
                      "WHERE CN.classe = :depart AND CN.`sequence` IN ('1', '2', '3', '4', '5', '6')\n"
                      "AND CN.matiere IN (SELECT CM.matiere FROM classe_matiere CM WHERE CM.classe = :depart)\n"
                      "ORDER BY PD.id"),
                  {{QStringLiteral("depart"), ClasseDepart}, {QStringLiteral("arrivee"), ClasseArrivee}});
    TCorrespondanceDevoirs out;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("id")).AsInteger();
        const TField& d = q->FieldByName(QStringLiteral("destination"));
        // MIN over no row is NULL: the destination has no such assignment or does not teach the
        // subject. Each assignment read thus goes either to NonApparies or to Correspondance, not
        // to both.
        if (d.IsNull())
            out.NonApparies << id;
        else
            out.Correspondance.insert(id, d.AsInteger());
    }
    return out;
}

// Gives "('A1', 'B2')" with inner quotes doubled, so a matricule O'1 reads 'O''1'.
// TransfererEleves uses it for the journal text; its queries bind their matricules instead.
QString ListeMatriculesTexte(const QList<TEleveTransfert>& Eleves)
{
    QStringList quoted;
    for (const TEleveTransfert& e : Eleves) quoted << QLatin1Char('\'') + QString(e.Matricule).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The number transferred is the selection minus the refusals, so NombreSelectionnes must be the
// size of the list given to TransfererEleves: 5 selected with 2 refused print 5, 3 and 2. The name
// sections follow only when they have someone to show.
QString ResumeTransfert(int NombreSelectionnes, const TResultatTransfert& r)
{
    QStringList lignes{QStringLiteral("Nombre d'élèves à transférer : ") + QString::number(NombreSelectionnes),
                       QStringLiteral("Nombre d'élèves transférés : ") + QString::number(NombreSelectionnes - r.Refuses.size()),
                       QStringLiteral("Nombre d'élèves non transférés : ") + QString::number(r.Refuses.size())};
    if (!r.Acceptes.isEmpty()) {
        QStringList eleves;
        for (const TEleveTransfert& e : r.Acceptes)
            eleves << e.Matricule + QStringLiteral(" - ") + QString(e.Nom + QLatin1Char(' ') + e.Prenom).trimmed();
        lignes << QStringLiteral("Transféré(s) de la classe de %1 vers la classe de %2 :").arg(r.Depart, r.Arrivee)
               << LignesNommees(eleves);
    }
    if (!r.Refuses.isEmpty()) {
        QStringList refuses;
        for (const TEleveTransfert& e : r.Refuses)
            refuses << QStringLiteral("  +++ ") + e.Matricule + QStringLiteral(" --- ") + e.Nom + QLatin1Char(' ') + e.Prenom;
        lignes << QStringLiteral("Resté(s) en classe de %1 :").arg(r.Depart) << LignesNommees(refuses)
               << QStringLiteral("  ---> Veuillez annuler tous les versements effectués par ces élèves avant de les transférer");
    }
    return lignes.join(QStringLiteral("\r\n"));
}

// Returns normally even when every student is refused; Acceptes is then empty and Refuses names
// them. A failure of the fee step is raised as EEchecFraisTransfert, and other errors, the
// refusals of the checks among them, reach the caller unchanged.
TResultatTransfert TransfererEleves(const QList<TEleveTransfert>& Eleves, const QString& ClasseDepart,
                                    const QString& ClasseArrivee, const QString& Login)
{
    TResultatTransfert resultat;
    // Declared outside the transaction function because their names are still needed for the
    // result once it has ended.
    std::unique_ptr<TCClasse> depart, arrivee;
    bool echecFrais = false;
    try {
        ExecuterEnTransaction([&] {
            // Both are reset on entry, so that nothing from an earlier run would remain if the
            // function were run again.
            resultat = {};
            echecFrais = false;
            // The students moved are recorded ones, locked until the commit: no fee, mark or head
            // count is written for a student deleted on another workstation since the list was read.
            // A class deleted meanwhile is named: the destination by its guard, the departure here.
            const QString rien = QStringLiteral("Aucun élève n'a été transféré.");
            VerrouillerClasseDesEleves(ClasseArrivee, rien);
            // The smart pointers take over the objects returned; a null one means that the class
            // no longer exists.
            depart.reset(TCClasse::FindByCode(ClasseDepart));
            arrivee.reset(TCClasse::FindByCode(ClasseArrivee));
            const auto refuser = [&rien](const QString& code) {
                throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. ").arg(code)
                             + rien);
            };
            // refuser always throws, so from here on both classes are known to be present and may
            // be dereferenced.
            if (!depart) refuser(ClasseDepart);
            if (!arrivee) refuser(ClasseArrivee);
            VerrouillerElevesEnregistres(Matricules(Eleves),
                                         RefusEleveInconnu(QStringLiteral("un transfert"), QStringLiteral("aucun élève n'a été transféré"),
                                                           QStringLiteral("aucun élève n'a été transféré")));
            // Each of them is still in the departure class: one moved by another workstation since
            // the list was read would leave his marks on that other class's assignments.
            RefuserElevesPartis(Eleves, ClasseDepart);
            // The fee step sorts the students and resets the fees of those who change level,
            // inside this transaction: a transfer that fails leaves the fees as they were.
            QList<TCEleve*> objets, refuses, acceptes;
            for (const TEleveTransfert& e : Eleves)
                objets << new TCEleve(QString(), e.Matricule, e.Nom, e.Prenom, QString(), QString(), QString());
            // Deletes the students on every way out of the function, exceptions included. The
            // lists that borrow them must therefore not be used after it ends.
            struct Liberer {
                QList<TCEleve*>& l;
                ~Liberer() { qDeleteAll(l); }
            } liberer{objets};
            // The flag lets the handler at the end tell a fee failure from the others. The
            // exception itself goes on, so that the transaction is not committed.
            try {
                PrepareFraisTransfertEleves(objets, depart.get(), arrivee.get(), refuses, acceptes);
            } catch (const std::exception&) {
                echecFrais = true;
                throw;
            }
            // indexOf compares pointers, so this relies on the fee step handing back the very
            // objects of objets. The matching entry of Eleves is copied, which outlives them.
            for (TCEleve* e : acceptes) resultat.Acceptes << Eleves.at(objets.indexOf(e));
            for (TCEleve* e : refuses) resultat.Refuses << Eleves.at(objets.indexOf(e));
            // Nobody may move, so the work is abandoned before any class or mark is changed.
            // Refuses is already filled at this point and still reaches the caller.
            if (resultat.Acceptes.isEmpty()) throw EEcritureAbandonnee(QString());

            // The assignments are matched from what is stored under this transaction.
            const TCorrespondanceDevoirs devoirs = ApparierDevoirs(ClasseDepart, ClasseArrivee);
            // p holds only the matricules of the accepted students, matching the placeholders in
            // eleves. Each group of statements below copies it and adds its own values, so none
            // receives parameters meant for another.
            QMap<QString, QVariant> p;
            const QString eleves = InListe(Matricules(resultat.Acceptes), p, QStringLiteral("m"));
            TTQDataModule* dm = TQDataModule;

            QMap<QString, QVariant> pc = p;
            pc.insert(QStringLiteral("classe"), ClasseArrivee);
            TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("UPDATE eleve SET idclasse = :classe WHERE mat IN (") + eleves + QLatin1Char(')'), pc);

            // Without any pair the CASE would have no WHEN, which is not valid SQL.
            if (!devoirs.Correspondance.isEmpty()) {
                // Every matched mark in one statement.
                QMap<QString, QVariant> pm = p;
                QString cas;
                QList<int> anciens;
                int i = 0;
                // Pairs 10 -> 52 and 11 -> 53 give "WHEN :o0 THEN :n0 WHEN :o1 THEN :n1" with o0 =
                // 10, n0 = 52, o1 = 11 and n1 = 53. The old ids are collected on the way for the
                // WHERE clause.
                for (auto it = devoirs.Correspondance.cbegin(); it != devoirs.Correspondance.cend(); ++it, ++i) {
                    cas += QStringLiteral(" WHEN :o%1 THEN :n%1").arg(i);
                    pm.insert(QStringLiteral("o%1").arg(i), it.key());
                    pm.insert(QStringLiteral("n%1").arg(i), it.value());
                    anciens << it.key();
                }
                // The CASE has no ELSE and gives NULL for an id it does not list. Limiting the
                // update to the old ids is what keeps the students' other marks attached to their
                // assignments.
                TTQDataModule::Exec(dm->SQLQuery1,
                                    QStringLiteral("UPDATE note SET id_proportion = CASE id_proportion") + cas
                                        + QStringLiteral(" END\nWHERE id_proportion IN (") + ListeIds(anciens, pm)
                                        + QStringLiteral(") AND eleve IN (") + eleves + QLatin1Char(')'),
                                    pm);
            }
            // Marks on these assignments have no counterpart in the destination class and are
            // removed, for the accepted students only.
            if (!devoirs.NonApparies.isEmpty()) {
                QMap<QString, QVariant> ps = p;
                ps.insert(QStringLiteral("classe"), ClasseArrivee);
                // Sequence marks go for the subjects that have no assignment at all in the
                // destination class; those of the other subjects stay.
                TTQDataModule::Exec(dm->SQLQuery1,
                                    QStringLiteral("DELETE FROM notes_sequentielles WHERE eleve IN (") + eleves
                                        + QStringLiteral(")\nAND matiere NOT IN (\n"
                                                         "SELECT matiere FROM config_nb_devoir_seq cd\n"
                                                         "INNER JOIN proportion_devoirs pd ON pd.idconfig = cd.id\n"
                                                         "WHERE cd.classe = :classe)"),
                                    ps);
                QMap<QString, QVariant> pd = p;
                // One list serves both deletions below, so they reach the same marks.
                const QString ids = ListeIds(devoirs.NonApparies, pd);
                // The change records are found through the marks they refer to, so they must go
                // before the marks: once note is emptied, the join would no longer find them.
                // STRAIGHT_JOIN makes MySQL read note first.
                TTQDataModule::Exec(dm->SQLQuery1,
                                    QStringLiteral("DELETE M FROM note N STRAIGHT_JOIN modifications_notes M ON M.id_note = N.id\n"
                                                   "WHERE N.id_proportion IN (")
                                        + ids + QStringLiteral(") AND N.eleve IN (") + eleves + QLatin1Char(')'),
                                    pd);
                TTQDataModule::Exec(dm->SQLQuery1,
                                    QStringLiteral("DELETE FROM note WHERE id_proportion IN (") + ids
                                        + QStringLiteral(") AND eleve IN (") + eleves + QLatin1Char(')'),
                                    pd);
            }
            // Both head counts follow the move.
            UpdateEffectifClasses({ClasseDepart, ClasseArrivee});
            // Written in the same transaction, so the entry exists only if the move does. It names
            // the accepted students, not the whole selection.
            EcrireLigneJournal({Login,
                                QStringLiteral("Transfert des élèves ") + ListeMatriculesTexte(resultat.Acceptes)
                                    + QStringLiteral(" de la classe de ") + ClasseDepart + QStringLiteral(" vers la classe de ")
                                    + ClasseArrivee,
                                QStringLiteral("Modification"), kDomaine});
        });
    } catch (const EEcritureAbandonnee&) {
        // Not an error for the caller: the result carries the refusals alone.
        resultat.Acceptes.clear();
    } catch (const std::exception& e) {
        // Only the fee step gets the long explanation; other errors keep their own type and
        // message.
        if (!echecFrais) throw;
        throw EEchecFraisTransfert(
            QStringLiteral("Le transfert de la classe de %1 vers la classe de %2 n'a pas été fait : la mise à jour des frais "
                           "de scolarité des élèves qui changent de niveau a échoué.\r\n"
                           "Tout a été annulé : aucun élève n'a changé de classe, leurs frais et leurs notes sont inchangés.\r\n"
                           "Cause : %3")
                .arg(ClasseDepart, ClasseArrivee, CauseEchecFrais(e)));
    }
    // Also reached after an abandoned transfer. The throw for an empty Acceptes comes after both
    // classes were found, so the pointers are set here.
    resultat.Depart = NomClasseTransfert(*depart);
    resultat.Arrivee = NomClasseTransfert(*arrivee);
    return resultat;
}
