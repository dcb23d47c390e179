/*
 * Reads and writes the hours of absence of students for one sequence. The grid reads keep, beside
 * the editable cells, the figures as they were read; the class save compares the cells with them
 * to find the lines the user changed, then compares them with the stored rows to detect a change
 * made elsewhere. Both saves run inside ExecuterEnTransaction and keep one order: lock the
 * students, take the guard rows, read what is stored, then write. The consultation query stands
 * apart and only builds its filter and sort from the caller's choices.
 */
#include "DonneesAbsences.h"

#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "GridList.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <QHash>

namespace {

// The fragment starts with " AND", so it can only follow an existing WHERE condition, in a
// statement where eleve has the alias E. Tous adds nothing.
QString ClauseEnRegle(TFiltreEnRegle f)
{
    switch (f) {
    case TFiltreEnRegle::EnRegle: return QStringLiteral(" AND E.en_regle = '1'");
    case TFiltreEnRegle::Insolvables: return QStringLiteral(" AND E.en_regle = '0'");
    case TFiltreEnRegle::Tous: break;
    }
    return QString();
}

// Works on the current row of a query that selects both nom and pnom.
QString NomComplet(TDataSet& d)
{
    return d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d.FieldByName(QStringLiteral("pnom")).AsString();
}

// The guard row (VerrouillerLignes, table absenceelv) of a student's absences in a sequence: every
// save that writes them takes it, once the student is locked, before it reads what is stored, so
// that two saves of one student and sequence wait for each other on one server and collide on two
// nodes of a cluster, where the students are locked in share mode (the later one runs again and
// finds the other's row).
QString GardeAbsence(const QString& Matricule, const QString& Sequence)
{
    // The separator keeps pairs apart that would otherwise join into the same text: "A1" with "23"
    // gives "A1|23", "A12" with "3" gives "A12|3". Both saves must build the key here, or they
    // would not meet on the same guard row. Keys that agree on their first 60 characters share one
    // guard.
    return (Matricule + QLatin1Char('|') + Sequence).left(60);
}

// The zero defaults matter: a student without a row is looked up as 0 and 0, the same figures the
// grid holds for him as read.
struct TAbsenceStockee {
    int Num = 0, Heures = 0, Justifie = 0;
};

// The hours of a row as a grid's refusal names them.
QString DireAbsence(int Heures, int Justifiees)
{
    // Total hours alone decide: 0 is described as no absence, while 5 and 2 give "5 heure(s) dont
    // 2 justifiée(s)".
    if (Heures == 0) return QStringLiteral("aucune absence");
    return QStringLiteral("%1 heure(s) dont %2 justifiée(s)").arg(Heures).arg(Justifiees);
}

// An absence always belongs to a recorded student: an empty matricule or one that no student has
// is refused.
TRefusEleveInconnu RefusAbsence()
{
    return RefusEleveInconnu(QStringLiteral("une absence"), QStringLiteral("l'absence n'est pas enregistrée"),
                             QStringLiteral("les absences ne sont pas enregistrées"));
}

} // namespace

// NOT EXISTS drops a student as soon as he has a row for this sequence; his rows for other
// sequences do not count.
QVector<TLigneHeures> ElevesSansAbsence(const QString& CodeClasse, const QString& Sequence, bool EnRegleSeulement)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesSansAbsence"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, P.nom, P.pnom FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                                QStringLiteral("WHERE E.idclasse = :classe") +
                                    (EnRegleSeulement ? QStringLiteral(" AND E.en_regle = '1'") : QString()),
                                QStringLiteral("AND NOT EXISTS (SELECT 1 FROM absenceelv A WHERE A.eleve = E.mat AND A.`sequence` = :sequence)"),
                                QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}});
    QVector<TLigneHeures> r;
    // Only the matricule and name are filled; the cells and the figures as read keep the defaults
    // of TLigneHeures.
    for (d.First(); !d.Eof(); d.Next()) r.push_back({d.FieldByName(QStringLiteral("mat")).AsString(), NomComplet(d)});
    return r;
}

// The condition on the sequence stands in the LEFT JOIN, not in WHERE: moved there, it would
// remove the students who have no row, and the grid must show them too.
QVector<TLigneHeures> AbsencesClasse(const QString& CodeClasse, const QString& Sequence, TFiltreEnRegle Filtre)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeAbsencesClasse"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, P.nom, P.pnom, A.heures, A.justifie"),
                                QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                                QStringLiteral("LEFT JOIN absenceelv A ON A.eleve = E.mat AND A.`sequence` = :sequence"),
                                QStringLiteral("WHERE E.idclasse = :classe") + ClauseEnRegle(Filtre),
                                QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}});
    QVector<TLigneHeures> r;
    for (d.First(); !d.Eof(); d.Next()) {
        TLigneHeures l{d.FieldByName(QStringLiteral("mat")).AsString(), NomComplet(d)};
        // A null heures means that the join found no row, so the line keeps its defaults.
        // Otherwise cells and figures as read are set from the same values, so that an untouched
        // line compares as unchanged when it is saved.
        if (!d.FieldByName(QStringLiteral("heures")).IsNull()) {
            l.Lues1 = d.FieldByName(QStringLiteral("heures")).AsInteger();
            l.Lues2 = d.FieldByName(QStringLiteral("justifie")).AsInteger();
            l.Heures1 = QString::number(l.Lues1);
            l.Heures2 = QString::number(l.Lues2);
        }
        r.push_back(l);
    }
    return r;
}

int LigneJustifieesExcessives(const QVector<TLigneHeures>& Lignes)
{
    // Equality is accepted: 3 hours with 3 justified pass, 2 with 3 return the index of the line.
    // The search stops there, so the cells of later lines are not converted.
    for (int i = 0; i < Lignes.size(); ++i)
        if (EntierCellule(Lignes[i].Heures1) < EntierCellule(Lignes[i].Heures2)) return i;
    return -1;
}

// Works in two passes over the lines under the locks: the first looks for rows changed elsewhere
// and writes nothing, the second sorts the changed lines into inserts, updates and deletes. Ajout
// only chooses the wording of the journal; the rows are handled the same way in both cases.
TBilanGrilleHeures EnregistrerAbsencesClasse(const QString& CodeClasse, const QString& Sequence, const QVector<TLigneHeures>& Lignes,
                                             bool Ajout)
{
    TBilanGrilleHeures bilan;
    // Handed to ExecuterEnTransaction with the work rather than written inside it, so the row
    // belongs to the same transaction as the absences.
    const TLigneJournal journal{
        Session().Login,
        Ajout ? QStringLiteral("Ajout absence élève de la classe de ") + CodeClasse + QStringLiteral(" Pour la séquence ") + Sequence
              : QStringLiteral("Modification absence des élèves de la classe de ") + CodeClasse + QStringLiteral(" Pour la séquence ") +
                    Sequence,
        Ajout ? QStringLiteral("Ajout") : QStringLiteral("Modification"), DomaineDiscipline};
    // The grid refuses it first; whoever calls, no line stores more justified hours than hours.
    if (const int i = LigneJustifieesExcessives(Lignes); i >= 0)
        throw ERefus(QStringLiteral("Le nombre d'heures d'absence justifiées doit être <= au nombre d'heures d'absence total.\r\n --> ") +
                     (Lignes[i].Nom.isEmpty() ? Lignes[i].Matricule : Lignes[i].Matricule + QStringLiteral(" -- ") + Lignes[i].Nom) +
                     QStringLiteral("\r\nRien n'a été enregistré."));
    ExecuterEnTransaction(
        [&] {
            // The transaction may run this block again after a collision; without the reset, the
            // counts of the abandoned attempt would be added to those of the next.
            bilan = {};
            QStringList mats;
            for (const TLigneHeures& l : Lignes) mats << l.Matricule;
            // An empty grid leaves before any lock or query, since an IN list without elements is
            // not valid SQL.
            if (mats.isEmpty()) return;
            // The stored rows are read under the lock of the students, so that what is compared is
            // what another workstation may have just saved. A line that stores hours is a recorded
            // student's (a line of 0 hours only deletes what is stored).
            VerrouillerEleves(mats);
            QStringList avecHeures;
            for (const TLigneHeures& l : Lignes)
                if (EntierCellule(l.Heures1) != 0) avecHeures << l.Matricule;
            // Lines left as read are checked too: one that shows hours for a student no longer
            // recorded refuses the whole grid.
            VerifierElevesEnregistres(avecHeures, RefusAbsence());
            // The guard rows of the lines the user changed, the only ones written, in one statement.
            QStringList gardes;
            for (const TLigneHeures& l : Lignes)
                if (EntierCellule(l.Heures1) != l.Lues1 || EntierCellule(l.Heures2) != l.Lues2) gardes << GardeAbsence(l.Matricule, Sequence);
            // Taken after the students and before the read below, the same order as in the save of
            // one student.
            VerrouillerLignes(QStringLiteral("absenceelv"), gardes);
            QMap<QString, QVariant> p{{QStringLiteral("sequence"), Sequence}};
            // InListe adds one parameter per matricule to p and returns the matching placeholders,
            // so it must run before p is given to the query.
            const QString in = InListe(mats, p, QStringLiteral("m"));
            // Keyed by matricule, which suffices because the query is limited to one sequence and
            // the table holds one row per student and sequence.
            QHash<QString, TAbsenceStockee> stockees;
            {
                TEntityQuery q(QStringLiteral("ProviderDonneeAbsencesStockees"), true);
                TClientDataSet& d = q.Open({QStringLiteral("SELECT num, eleve, heures, justifie FROM absenceelv"),
                                            QStringLiteral("WHERE `sequence` = :sequence AND eleve IN (") + in + QLatin1Char(')')},
                                           p);
                for (d.First(); !d.Eof(); d.Next())
                    stockees.insert(d.FieldByName(QStringLiteral("eleve")).AsString(),
                                    {d.FieldByName(QStringLiteral("num")).AsInteger(), d.FieldByName(QStringLiteral("heures")).AsInteger(),
                                     d.FieldByName(QStringLiteral("justifie")).AsInteger()});
            }
            // A line the user changed is written over the row as the grid read it: a row another
            // workstation changed (or wrote, or deleted) since is refused, with nothing written; a
            // line left as read writes nothing, whatever the row holds now.
            QVector<TLigneHeures> changees, lues;
            for (const TLigneHeures& l : Lignes) {
                const int heures = EntierCellule(l.Heures1), justifie = EntierCellule(l.Heures2);
                // The comparison is made on numbers, not on the text of the cells: "04" typed over
                // a 4 is no change.
                if (heures == l.Lues1 && justifie == l.Lues2) continue;
                // A student without a stored row gives 0 and 0 here. If the grid read 4 and 1 and
                // the user typed 6 and 1, a stored 4 and 1 passes, while 5 and 1, or a row deleted
                // since, is a conflict.
                const TAbsenceStockee s = stockees.value(l.Matricule);
                if (s.Heures == l.Lues1 && s.Justifie == l.Lues2) continue;
                // The copy takes the stored figures both as cells and as figures read, so a caller
                // that puts it back into its grid starts from the current row. The user's own line
                // goes to lues at the same position, for the message.
                TLigneHeures a = l;
                a.Lues1 = s.Heures;
                a.Lues2 = s.Justifie;
                a.Heures1 = QString::number(s.Heures);
                a.Heures2 = QString::number(s.Justifie);
                changees << a;
                lues << l;
            }
            // Thrown after the loop so that the refusal covers every conflicting line at once, and
            // before the first write.
            if (!changees.isEmpty())
                throw EGrilleHeuresChangee(MessageGrilleHeuresChangee(QStringLiteral("Les absences"), changees, lues, DireAbsence), changees);
            // Inserts and deletes are gathered and sent as one statement each after the loop;
            // updates are sent line by line.
            QStringList valeurs, supprimes;
            QMap<QString, QVariant> pi{{QStringLiteral("sequence"), Sequence}}, ps;
            for (const TLigneHeures& l : Lignes) {
                const int avant = bilan.Changements();
                const int heures = EntierCellule(l.Heures1), justifie = EntierCellule(l.Heures2);
                if (heures == l.Lues1 && justifie == l.Lues2) continue;
                const auto it = stockees.constFind(l.Matricule);
                if (heures != 0) {
                    if (it == stockees.constEnd()) {
                        // The size before the append numbers the placeholders: the first new row
                        // uses :h0, :j0 and :e0, the second :h1, :j1 and :e1. All of them share
                        // :sequence, already in pi.
                        const QString n = QString::number(valeurs.size());
                        valeurs << QStringLiteral("(:h%1, :j%1, :e%1, :sequence)").arg(n);
                        pi.insert(QStringLiteral("h") + n, heures);
                        pi.insert(QStringLiteral("j") + n, justifie);
                        pi.insert(QStringLiteral("e") + n, l.Matricule);
                        ++bilan.Ajouts;
                    } else if (it->Heures != heures || it->Justifie != justifie) {
                        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                            QStringLiteral("UPDATE absenceelv SET heures = :heures, justifie = :justifie WHERE num = :num"),
                                            {{QStringLiteral("heures"), heures}, {QStringLiteral("justifie"), justifie},
                                             {QStringLiteral("num"), it->Num}});
                        ++bilan.Modifications;
                    }
                } else if (it != stockees.constEnd()) {
                    // Hours brought to 0 remove the row, which keeps rows of 0 hours out of the
                    // table. A line at 0 without a stored row reaches neither branch and writes
                    // nothing.
                    supprimes << QString::number(it->Num);
                    ++bilan.Suppressions;
                }
                // Comparing the total with its value before the line counts a student only when
                // his line led to a change.
                if (bilan.Changements() > avant) ++bilan.Eleves;
            }
            if (!supprimes.isEmpty())
                TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                    QStringLiteral("DELETE FROM absenceelv WHERE num IN (") + InListe(supprimes, ps, QStringLiteral("n")) +
                                        QLatin1Char(')'),
                                    ps);
            // Skipped when nothing is new, because VALUES needs at least one group.
            if (!valeurs.isEmpty())
                TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                    QStringLiteral("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES ") +
                                        valeurs.join(QStringLiteral(", ")),
                                    pi);
        },
        journal);
    TQDataModule->CloseAllDataSet();
    return bilan;
}

// Only ever inserts: a student who already has a row for the sequence is reported, not updated.
// With 2 hours and 5 justified, the function returns before opening a transaction.
TResultatAbsence EnregistrerAbsenceEleve(const QString& Matricule, const QString& Sequence, int Heures, int Justifiees)
{
    if (Justifiees > Heures) return TResultatAbsence::JustifieesExcessives;
    TResultatAbsence resultat = TResultatAbsence::Enregistree;
    try {
        ExecuterEnTransaction(
            [&] {
                // Reset for the same reason as the counts of the class save: the block may run
                // more than once.
                resultat = TResultatAbsence::Enregistree;
                VerrouillerElevesEnregistres({Matricule}, RefusAbsence());
                // One row per student and sequence: looked for under its guard.
                VerrouillerLignes(QStringLiteral("absenceelv"), {GardeAbsence(Matricule, Sequence)});
                TEntityQuery q(QStringLiteral("ProviderDonneeAbsenceEleve"), true);
                const TClientDataSet& d = q.Open({QStringLiteral("SELECT num FROM absenceelv WHERE eleve = :eleve AND `sequence` = :sequence")},
                                                 {{QStringLiteral("eleve"), Matricule}, {QStringLiteral("sequence"), Sequence}});
                // An existing row is tested first, so 0 hours for a student who has one gives
                // DejaEnregistree, not Aucune.
                if (!d.IsEmpty()) resultat = TResultatAbsence::DejaEnregistree;
                else if (Heures == 0) resultat = TResultatAbsence::Aucune;
                // Leaving by an exception abandons the transaction, so neither outcome leaves a
                // journal row. The catch below turns this one exception back into the result;
                // others, such as the refusal of an unknown student, go on to the caller.
                if (resultat != TResultatAbsence::Enregistree) throw EEcritureAbandonnee(QString());
                TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                    QStringLiteral("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) "
                                                   "VALUES (:heures, :justifie, :eleve, :sequence)"),
                                    {{QStringLiteral("heures"), Heures}, {QStringLiteral("justifie"), Justifiees},
                                     {QStringLiteral("eleve"), Matricule}, {QStringLiteral("sequence"), Sequence}});
            },
            {Session().Login, QStringLiteral("Ajout absence de l'élève : ") + Matricule + QStringLiteral(" pour la séquence  ") + Sequence,
             QStringLiteral("Ajout"), DomaineDiscipline});
    } catch (const EEcritureAbandonnee&) {
        TQDataModule->CloseAllDataSet();
        return resultat;
    }
    TQDataModule->CloseAllDataSet();
    return resultat;
}

// Builds the statement in pieces whose order counts: base conditions, optional search, then
// exactly one ORDER BY. The inner joins list only students who have a row for the sequence, unlike
// the class grid.
void OuvrirAbsences(TClientDataSet* Data, const TFiltreAbsences& Filtre)
{
    QStringList sql{QStringLiteral("SELECT A.num, A.heures, A.justifie, E.mat, P.nom, P.pnom"),
                    QStringLiteral("FROM absenceelv A INNER JOIN eleve E ON A.eleve = E.mat INNER JOIN personne P ON E.mat = P.mat"),
                    QStringLiteral("WHERE E.idclasse = :classe AND A.`sequence` = :sequence") + ClauseEnRegle(Filtre.EnRegle)};
    QMap<QString, QVariant> p{{QStringLiteral("classe"), Filtre.CodeClasse}, {QStringLiteral("sequence"), Filtre.Sequence}};
    // The condition and its parameter are added together, so an empty search leaves no unused
    // parameter behind.
    if (!Filtre.Recherche.isEmpty()) {
        sql << (Filtre.ParMatricule ? QStringLiteral("AND E.mat LIKE :recherche") : QStringLiteral("AND UPPER(P.nom) LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), MotifContient(Filtre.Recherche));
    }
    const QString t = Filtre.Trich;
    auto tri = [&](const QString& colonne, const QString& suite) {
        return ClauseTri(colonne, Filtre.Trisens, suite);
    };
    // Trich is only compared with known names and its text never enters the statement; an unknown
    // name falls to the last branch. Each further sort key settles ties: two students with 4 hours
    // come by name, then first name, then matricule. The matricule needs none, being unique within
    // the sequence.
    if (t == QLatin1String("mat")) sql << tri(QStringLiteral("E.mat"), QString());
    else if (t == QLatin1String("pnom")) sql << tri(QStringLiteral("P.pnom"), QStringLiteral(", P.nom ASC, E.mat ASC"));
    else if (t == QLatin1String("heures")) sql << tri(QStringLiteral("A.heures"), QStringLiteral(", P.nom ASC, P.pnom ASC, E.mat ASC"));
    else if (t == QLatin1String("justifie")) sql << tri(QStringLiteral("A.justifie"), QStringLiteral(", P.nom ASC, P.pnom ASC, E.mat ASC"));
    else if (t == QLatin1String("nom")) sql << tri(QStringLiteral("P.nom"), QStringLiteral(", P.pnom ASC, E.mat ASC"));
    else sql << QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC");  // before any title click
    TEntityQuery q(QStringLiteral("ProviderConsultationAbsences"));
    TClientDataSet& lignes = q.Open(sql, p);
    // The caller's list receives the field names along with the rows, since the query object q
    // ends with this function.
    Data->SetData(lignes.FieldNames(), lignes.Rows());
}
