/*
 * Saves, lists and cancels the rows of table sanction, and keeps the exclu flag and the class head
 * counts in line with definitive exclusions. Each save runs as one transaction block in a fixed
 * order: lock the students, lock the guard rows, read what is stored, then refuse or write. The
 * block may run again from its start, so it first resets the results it fills outside itself. The
 * grid readers return lines that carry what was read, and EnregistrerRetardsConsignes compares
 * them with the stored rows to tell the user's changes from those of another workstation.
 */
#include "DonneesSanctions.h"

#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "GridList.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <QHash>

namespace {

QString NomComplet(TDataSet& d)
{
    return d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d.FieldByName(QStringLiteral("pnom")).AsString();
}

// The defaults matter: looking up a student who has no row gives NbJours 0, the same value the
// grid reads for him.
struct TSanctionStockee {
    int Num = 0, NbJours = 0;
};

// The late arrivals and detentions of a row as a grid's refusal names them.
QString DireSanctions(int Retard, int Consigne)
{
    return QStringLiteral("retard %1 h, consigne %2 h").arg(Retard).arg(Consigne);
}

// The guard row (VerrouillerLignes, table sanction) of a student's sanctions of a type in a
// sequence (in any sequence when it is empty): every save that writes the one row it allows takes
// it, once the student is locked, before it looks for that row, so that two saves of it wait for
// each other on one server and collide on two nodes of a cluster, where the students are locked in
// share mode (the later one runs again and finds the other's row).
QString GardeSanction(const QString& Matricule, const QString& Type, const QString& Sequence)
{
    // For example "A12", type "X" and sequence "3" give "A12|X|3"; with no sequence the key ends
    // in the bar, "A12|X|". Keys alike in their first 60 characters name the same guard row. Saves
    // that look for the same row must build the same key, or they would not meet.
    return (Matricule + QLatin1Char('|') + Type + QLatin1Char('|') + Sequence).left(60);
}

// Whether the student has a row of the type (for the sequence when one is given).
bool SanctionExiste(const QString& Matricule, const QString& Type, const QString& Sequence)
{
    QMap<QString, QVariant> p{{QStringLiteral("eleve"), Matricule}, {QStringLiteral("typ"), Type}};
    QString sql = QStringLiteral("SELECT num FROM sanction WHERE eleve = :eleve AND typ = :typ");
    // An empty sequence drops the condition, so a row of the type in any sequence counts.
    if (!Sequence.isEmpty()) {
        sql += QStringLiteral(" AND `sequence` = :sequence");
        p.insert(QStringLiteral("sequence"), Sequence);
    }
    TEntityQuery q(QStringLiteral("ProviderDonneeSanctionExiste"), true);
    return !q.Open({sql}, p).IsEmpty();
}

// Locks the students' rows and refuses, before anything is written, an empty matricule or one
// that no student has: a sanction always belongs to a recorded student.
void VerrouillerElevesSanctionnes(const QStringList& Matricules)
{
    VerrouillerElevesEnregistres(Matricules,
                                 RefusEleveInconnu(QStringLiteral("une sanction"), QStringLiteral("la sanction n'est pas enregistrée"),
                                                   QStringLiteral("les sanctions ne sont pas enregistrées")));
}

// Runs the save of one sanction: the student locked (an empty or unknown one refused), the refusal
// of a second sanction tested under that lock, the statements, the journal row.
TResultatSanction EnregistrerSanction(const TSaisieSanction& s, const QString& Type, const QString& SequenceRefus,
                                      const std::function<void()>& ecriture, const TLigneJournal& journal)
{
    TResultatSanction resultat = TResultatSanction::Enregistree;
    try {
        ExecuterEnTransaction(
            [&] {
                // A rerun may find a different state, so an answer left from the attempt before
                // must not survive.
                resultat = TResultatSanction::Enregistree;
                VerrouillerElevesSanctionnes({s.Matricule});
                // Guard and test use the same SequenceRefus, which can differ from the sequence
                // stored: a definitive exclusion is refused over all sequences.
                VerrouillerLignes(QStringLiteral("sanction"), {GardeSanction(s.Matricule, Type, SequenceRefus)});
                if (SanctionExiste(s.Matricule, Type, SequenceRefus)) {
                    resultat = TResultatSanction::DejaEnregistree;
                    // Leaves the block so that nothing is committed; the handler below absorbs
                    // this one type, and the caller learns the outcome from resultat. Other
                    // exceptions, such as the refusal of an unknown student, go on to the caller.
                    throw EEcritureAbandonnee(QString());
                }
                ecriture();
            },
            journal);
    } catch (const EEcritureAbandonnee&) {
    }
    // Reached after a save and after a repeat alike, but not when another exception leaves the
    // function.
    TQDataModule->CloseAllDataSet();
    return resultat;
}

} // namespace

QVector<TLigneHeures> ElevesSansRetardNiConsigne(const QString& CodeClasse, const QString& Sequence)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesSansSanction"), true);
    // Only late arrivals and detentions of this sequence take a student off the list; a council
    // referral or a sanction of another sequence does not.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, P.nom, P.pnom FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                                QStringLiteral("WHERE E.idclasse = :classe"),
                                QStringLiteral("AND NOT EXISTS (SELECT 1 FROM sanction S WHERE S.eleve = E.mat AND S.`sequence` = :sequence"),
                                QStringLiteral("  AND S.typ IN (:retard, :consigne))"),
                                QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC")},
                               {{QStringLiteral("classe"), CodeClasse},
                                {QStringLiteral("sequence"), Sequence},
                                {QStringLiteral("retard"), SanctionRetard},
                                {QStringLiteral("consigne"), SanctionConsigne}});
    QVector<TLigneHeures> r;
    // Only the first two members are given; the others keep their defaults, cells "0" and read
    // values 0, which is what the save expects for a student without a row.
    for (d.First(); !d.Eof(); d.Next()) r.push_back({d.FieldByName(QStringLiteral("mat")).AsString(), NomComplet(d)});
    return r;
}

QVector<TLigneHeures> RetardsConsignesClasse(const QString& CodeClasse, const QString& Sequence)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeRetardsConsignes"), true);
    // Each quantity comes from its own subquery, so sanction rows never multiply the lines of a
    // student, and MAX brings several rows of a type down to one value.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT E.mat, P.nom, P.pnom,"),
         QStringLiteral("(SELECT MAX(S.nbjours) FROM sanction S WHERE S.eleve = E.mat AND S.`sequence` = :sequence AND S.typ = :retard) AS retard,"),
         QStringLiteral("(SELECT MAX(S.nbjours) FROM sanction S WHERE S.eleve = E.mat AND S.`sequence` = :sequence AND S.typ = :consigne) AS consigne"),
         QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat WHERE E.idclasse = :classe"),
         QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC")},
        {{QStringLiteral("classe"), CodeClasse},
         {QStringLiteral("sequence"), Sequence},
         {QStringLiteral("retard"), SanctionRetard},
         {QStringLiteral("consigne"), SanctionConsigne}});
    QVector<TLigneHeures> r;
    for (d.First(); !d.Eof(); d.Next()) {
        TLigneHeures l{d.FieldByName(QStringLiteral("mat")).AsString(), NomComplet(d)};
        // Cells and read values start equal; a later difference between them is how the save
        // recognises a change by the user.
        l.Lues1 = d.FieldByName(QStringLiteral("retard")).AsInteger();
        l.Lues2 = d.FieldByName(QStringLiteral("consigne")).AsInteger();
        l.Heures1 = QString::number(l.Lues1);
        l.Heures2 = QString::number(l.Lues2);
        r.push_back(l);
    }
    return r;
}

TBilanGrilleHeures EnregistrerRetardsConsignes(const QString& CodeClasse, const QString& Sequence, const QVector<TLigneHeures>& Lignes,
                                               bool Ajout)
{
    TBilanGrilleHeures bilan;
    // Ajout only chooses the wording of the journal row; the statements depend on the lines and
    // the stored rows.
    const TLigneJournal journal{
        Session().Login,
        Ajout ? QStringLiteral("Ajout consigne et retard de la classe de ") + CodeClasse + QStringLiteral(" Pour la séquence ") + Sequence
              : QStringLiteral("Modification consigne et retard des élèves de la classe de ") + CodeClasse +
                    QStringLiteral(" Pour la séquence ") + Sequence,
        Ajout ? QStringLiteral("Ajout") : QStringLiteral("Modification"), DomaineDiscipline};
    ExecuterEnTransaction(
        [&] {
            // Counts of an attempt that was rolled back must not be added to those of the next.
            bilan = {};
            QStringList mats;
            for (const TLigneHeures& l : Lignes) mats << l.Matricule;
            // Without a student the IN list below would be empty, which SQL does not accept.
            if (mats.isEmpty()) return;
            // Every cell is read before the first write, so that a cell that is no number writes nothing.
            QVector<QPair<int, int>> valeurs;
            for (const TLigneHeures& l : Lignes) valeurs.push_back({EntierCellule(l.Heures1), EntierCellule(l.Heures2)});
            // The students are locked before any guard row, the order EnregistrerSanction also
            // follows; taking them in a different order could make two saves block each other.
            VerrouillerElevesSanctionnes(mats);
            // The guard rows of the cells the user changed, the only ones written, in one statement.
            QStringList gardes;
            for (int i = 0; i < Lignes.size(); ++i) {
                if (valeurs[i].first != Lignes[i].Lues1) gardes << GardeSanction(Lignes[i].Matricule, SanctionRetard, Sequence);
                if (valeurs[i].second != Lignes[i].Lues2) gardes << GardeSanction(Lignes[i].Matricule, SanctionConsigne, Sequence);
            }
            VerrouillerLignes(QStringLiteral("sanction"), gardes);
            QMap<QString, QVariant> p{{QStringLiteral("sequence"), Sequence},
                                      {QStringLiteral("retard"), SanctionRetard},
                                      {QStringLiteral("consigne"), SanctionConsigne}};
            const QString in = InListe(mats, p, QStringLiteral("m"));
            QHash<QString, TSanctionStockee> stockees;  // by type + "|" + matricule
            {
                TEntityQuery q(QStringLiteral("ProviderDonneeSanctionsStockees"), true);
                // Read after the locks, so that the rows compared below are those the writes will
                // meet.
                TClientDataSet& d = q.Open({QStringLiteral("SELECT num, typ, eleve, nbjours FROM sanction"),
                                            QStringLiteral("WHERE `sequence` = :sequence AND typ IN (:retard, :consigne) AND eleve IN (") + in +
                                                QStringLiteral(") ORDER BY num")},
                                           p);
                for (d.First(); !d.Eof(); d.Next()) {
                    const QString cle = d.FieldByName(QStringLiteral("typ")).AsString() + QLatin1Char('|') +
                                        d.FieldByName(QStringLiteral("eleve")).AsString();
                    // Rows come in order of num, so if a student has several of a type, the one
                    // with the lowest num is kept and is the one updated or deleted.
                    if (!stockees.contains(cle))
                        stockees.insert(cle, {d.FieldByName(QStringLiteral("num")).AsInteger(), d.FieldByName(QStringLiteral("nbjours")).AsInteger()});
                }
            }
            // A quantity the user changed is written over the row as the grid read it: a row another
            // workstation changed (or wrote, or deleted) since is refused, with nothing written; a
            // quantity left as read writes nothing, whatever the row holds now.
            const auto stockee = [&](const QString& type, const QString& matricule) {
                return stockees.value(type + QLatin1Char('|') + matricule).NbJours;
            };
            QVector<TLigneHeures> changees, lues;
            for (int i = 0; i < Lignes.size(); ++i) {
                const TLigneHeures& l = Lignes[i];
                const int retard = stockee(SanctionRetard, l.Matricule), consigne = stockee(SanctionConsigne, l.Matricule);
                // A line passes when each quantity is either untouched or still stored as read.
                // Say the grid read 2 and the user typed 5: with 2 stored the line passes, with 3
                // stored it is refused. Had the user left 2, the line would pass and the stored 3
                // would stay. A row deleted since counts as 0.
                if ((valeurs[i].first == l.Lues1 || retard == l.Lues1) && (valeurs[i].second == l.Lues2 || consigne == l.Lues2)) continue;
                // The copy keeps the student but takes the stored values both as cells and as read
                // values, so that a save from the refreshed grid compares with the present state.
                // Both quantities are replaced, even if only one clashed.
                TLigneHeures a = l;
                a.Lues1 = retard;
                a.Lues2 = consigne;
                a.Heures1 = QString::number(retard);
                a.Heures2 = QString::number(consigne);
                changees << a;
                // Kept in step with changees, since the message pairs the two lists by index.
                lues << l;
            }
            // All the lines are checked first, so the message names every student concerned and
            // the exception leaves before any write.
            if (!changees.isEmpty())
                throw EGrilleHeuresChangee(MessageGrilleHeuresChangee(QStringLiteral("Les retards et consignes"), changees, lues, DireSanctions),
                                           changees);
            QStringList inserts, supprimes;
            QMap<QString, QVariant> pi{{QStringLiteral("sequence"), Sequence}}, ps;
            for (int i = 0; i < Lignes.size(); ++i) {
                // Compared again after both quantities: a student whose late arrivals and
                // detentions both change adds 2 to the changes but 1 to Eleves.
                const int avant = bilan.Changements();
                for (int t = 0; t < 2; ++t) {
                    const QString& type = t == 0 ? SanctionRetard : SanctionConsigne;
                    const int quantite = t == 0 ? valeurs[i].first : valeurs[i].second;
                    if (quantite == (t == 0 ? Lignes[i].Lues1 : Lignes[i].Lues2)) continue;
                    const auto it = stockees.constFind(type + QLatin1Char('|') + Lignes[i].Matricule);
                    // Where the grid read 0 and there is no row, typing 4 inserts one; where it
                    // read 2, typing 5 updates the row and typing 0 deletes it. A stored row
                    // holding 0 is updated, not doubled by an insert.
                    if (quantite != 0) {
                        if (it == stockees.constEnd()) {
                            // The position in the batch makes the names unique: the first row
                            // reads (:t0, :e0, :sequence, :q0), the next one uses 1.
                            const QString n = QString::number(inserts.size());
                            inserts << QStringLiteral("(:t%1, :e%1, :sequence, :q%1)").arg(n);
                            pi.insert(QStringLiteral("t") + n, type);
                            pi.insert(QStringLiteral("e") + n, Lignes[i].Matricule);
                            pi.insert(QStringLiteral("q") + n, quantite);
                            ++bilan.Ajouts;
                        } else if (it->NbJours != quantite) {
                            // Updates go out one by one, as each row has its own value; inserts
                            // and deletes are gathered into one statement each.
                            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE sanction SET nbjours = :q WHERE num = :num"),
                                                {{QStringLiteral("q"), quantite}, {QStringLiteral("num"), it->Num}});
                            ++bilan.Modifications;
                        }
                    } else if (it != stockees.constEnd()) {
                        supprimes << QString::number(it->Num);
                        ++bilan.Suppressions;
                    }
                }
                if (bilan.Changements() > avant) ++bilan.Eleves;
            }
            // An empty list would give IN (), so the statement is skipped; the insert after it is
            // skipped in the same way when it has no row.
            if (!supprimes.isEmpty())
                TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                    QStringLiteral("DELETE FROM sanction WHERE num IN (") + InListe(supprimes, ps, QStringLiteral("n")) +
                                        QLatin1Char(')'),
                                    ps);
            if (!inserts.isEmpty())
                TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                    QStringLiteral("INSERT INTO sanction (typ, eleve, `sequence`, nbjours) VALUES ") + inserts.join(QStringLiteral(", ")),
                                    pi);
        },
        journal);
    TQDataModule->CloseAllDataSet();
    return bilan;
}

TResultatSanction EnregistrerTraductionConseil(const TSaisieSanction& s)
{
    // The sequence passed for the refusal is the one recorded, so a student can be referred once
    // in a sequence and again in another.
    return EnregistrerSanction(
        s, SanctionConseil, s.Sequence,
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO sanction (typ, eleve, `sequence`, nbjours, motif) "
                                               "VALUES (:typ, :eleve, :sequence, :nbjours, :motif)"),
                                {{QStringLiteral("typ"), SanctionConseil},
                                 {QStringLiteral("eleve"), s.Matricule},
                                 {QStringLiteral("sequence"), s.Sequence},
                                 {QStringLiteral("nbjours"), s.Jours},
                                 {QStringLiteral("motif"), s.Motif}});
        },
        {Session().Login,
         QStringLiteral("Traduction au conseil de discipline de l'élève ") + s.LibelleEleve + QStringLiteral(" Inscrit en classe de ") +
             s.CodeClasse + QStringLiteral(" Pour la séquence ") + s.Sequence,
         QStringLiteral("Ajout"), DomaineDiscipline});
}

TResultatSanction EnregistrerExclusionDefinitive(const TSaisieSanction& s)
{
    // The sequence passed for the refusal is empty: a student excluded in sequence 2 cannot be
    // excluded again in sequence 4, though the row records its own sequence.
    return EnregistrerSanction(
        s, SanctionExclusion, QString(),
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO sanction (typ, eleve, `sequence`, motif) VALUES (:typ, :eleve, :sequence, :motif)"),
                                {{QStringLiteral("typ"), SanctionExclusion},
                                 {QStringLiteral("eleve"), s.Matricule},
                                 {QStringLiteral("sequence"), s.Sequence},
                                 {QStringLiteral("motif"), s.Motif}});
            // LireElevesInscrits keeps only students with exclu '0', so this takes the student off
            // the picker. Flag and sanction row are written in the same transaction so that
            // neither is committed without the other.
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE eleve SET exclu = '1' WHERE mat = :eleve"),
                                {{QStringLiteral("eleve"), s.Matricule}});
            // The head count of a class is its students who are not excluded.
            TEntityQuery q(QStringLiteral("ProviderDonneeClasseExclu"), true);
            // The class comes from the student's own row, not from s.CodeClasse, which here only
            // serves the journal text.
            TClientDataSet& d = q.Open({QStringLiteral("SELECT idclasse FROM eleve WHERE mat = :eleve")}, {{QStringLiteral("eleve"), s.Matricule}});
            if (!d.IsEmpty()) {
                d.First();
                // Runs after exclu is set, so that the recount leaves this student out.
                UpdateEffectifClasses({d.FieldByName(QStringLiteral("idclasse")).AsString()});
            }
        },
        {Session().Login,
         QStringLiteral("Exclusion définitive de l'élève ") + s.LibelleEleve + QStringLiteral(" Inscrit en classe de ") + s.CodeClasse,
         QStringLiteral("Ajout"), DomaineDiscipline});
}

const QStringList TypesSanctionConsultation{SanctionConseil, SanctionConsigne, SanctionExclusion, SanctionRetard};

void OuvrirSanctions(TClientDataSet* Data, const TFiltreSanctions& Filtre)
{
    // E.idclasse is the student's present class, so sanctions from before a change of class are
    // listed under the new one.
    QStringList sql{QStringLiteral("SELECT S.num, S.typ, P.mat, P.nom, P.pnom, S.nbjours, E.idclasse"),
                    QStringLiteral("FROM sanction S INNER JOIN eleve E ON S.eleve = E.mat INNER JOIN personne P ON E.mat = P.mat"),
                    QStringLiteral("WHERE E.idclasse = :classe AND S.typ = :typ")};
    QMap<QString, QVariant> p{{QStringLiteral("classe"), Filtre.CodeClasse}, {QStringLiteral("typ"), Filtre.Type}};
    // A definitive exclusion is listed whatever the sequence it was recorded in.
    if (Filtre.Type != SanctionExclusion) {
        sql << QStringLiteral("AND S.`sequence` = :sequence");
        p.insert(QStringLiteral("sequence"), Filtre.Sequence);
    }
    if (!Filtre.Recherche.isEmpty()) {
        sql << (Filtre.ParMatricule ? QStringLiteral("AND E.mat LIKE :recherche") : QStringLiteral("AND UPPER(P.nom) LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), MotifContient(Filtre.Recherche));
    }
    const QString asc = QStringLiteral("asc"), desc = QStringLiteral("desc");
    const QString suite = QStringLiteral(", P.nom ASC, P.pnom ASC, P.mat ASC");
    // A value of Trich that is not recognised falls back on the family name. Each order ends with
    // the matricule, so that students of the same name keep a fixed place.
    if (Filtre.Trich == QLatin1String("pnom")) sql << ClauseTri(QStringLiteral("P.pnom"), Filtre.Trisens, QStringLiteral(", P.mat ASC"), asc, desc);
    else if (Filtre.Trich == QLatin1String("mat")) sql << ClauseTri(QStringLiteral("P.mat"), Filtre.Trisens, suite, asc, desc);
    else if (Filtre.Trich == QLatin1String("nbjours")) sql << ClauseTri(QStringLiteral("S.nbjours"), Filtre.Trisens, suite, asc, desc);
    else sql << ClauseTri(QStringLiteral("P.nom"), Filtre.Trisens, QStringLiteral(", P.pnom ASC, P.mat ASC"), asc, desc);
    TEntityQuery q(QStringLiteral("ProviderConsultationSanctions"));
    TClientDataSet& lignes = q.Open(sql, p);
    // The rows pass to the caller's data set, since lignes is only reached through the local
    // query; Data must not be null.
    Data->SetData(lignes.FieldNames(), lignes.Rows());
}

bool AnnulerSanction(int Num)
{
    bool annulee = true;
    try {
        ExecuterEnTransaction([&] {
            annulee = true;
            // Gives typ, eleve and idclasse in that order, or an empty list when the sanction is
            // gone. The left join still returns a sanction whose student has no row. FOR UPDATE,
            // asked for on the second reading, holds the rows read until the transaction ends.
            auto lire = [Num](bool verrou) {
                TEntityQuery q(QStringLiteral("ProviderDonneeSanctionAnnulee"), true);
                TClientDataSet& d = q.Open({QStringLiteral("SELECT S.typ, S.eleve, E.idclasse FROM sanction S"),
                                            QStringLiteral("LEFT JOIN eleve E ON E.mat = S.eleve WHERE S.num = :num") +
                                                (verrou ? QStringLiteral(" FOR UPDATE") : QString())},
                                           {{QStringLiteral("num"), Num}});
                QStringList r;
                if (!d.IsEmpty()) {
                    d.First();
                    r << d.FieldByName(QStringLiteral("typ")).AsString() << d.FieldByName(QStringLiteral("eleve")).AsString()
                      << d.FieldByName(QStringLiteral("idclasse")).AsString();
                }
                return r;
            };
            // The student is locked first, as every save of his sanctions does, then his row is
            // read again under that lock.
            QStringList ligne = lire(false);
            if (!ligne.isEmpty()) {
                VerrouillerEleves({ligne[1]});
                // The sanction may have been deleted while the lock was awaited; the list is then
                // empty, and the test below covers both readings.
                ligne = lire(true);
            }
            if (ligne.isEmpty()) {
                annulee = false;
                // Ends the transaction without a commit; the function then returns false instead
                // of raising.
                throw EEcritureAbandonnee(QString());
            }
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM sanction WHERE num = :num"),
                                {{QStringLiteral("num"), Num}});
            // Among the saves here only a definitive exclusion sets exclu, so cancelling another
            // type leaves the student and the head count alone. One exclusion is allowed per
            // student, which is why the flag can be lifted with it.
            if (ligne[0] == SanctionExclusion) {
                // A suspended student stays suspended.
                TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE eleve SET exclu = '0' WHERE mat = :eleve AND exclu = '1'"),
                                    {{QStringLiteral("eleve"), ligne[1]}});
                // Recounted once the flag is back to '0', so that the student is included again;
                // with no class there is nothing to recount.
                if (!ligne[2].isEmpty()) UpdateEffectifClasses({ligne[2]});
            }
        });
    } catch (const EEcritureAbandonnee&) {
    }
    TQDataModule->CloseAllDataSet();
    return annulee;
}
