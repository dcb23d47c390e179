/*
 * Loads students and their fee sums from the school-year tables, and creates or replaces the fee
 * and marks rows that go with a student's class. The TCEleve lookups read through a local
 * TEntityQuery and copy the values out before it goes away. The free routines also write, through
 * a statement runner from NewQuery, and pass exceptions on through Relancer with a message in
 * front. A transfer goes through PrepareFraisTransfertEleves, which sorts the students with
 * ADejaEffectuerUnVersement, deletes the old fee rows and has ParametrageDesFraisParEleve insert
 * the new ones.
 */
#include "UniteCEleve.h"

#include "ImageBmp.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"

namespace {
// Lets the constructors accept a null person: the student then starts with six empty person
// fields.
TCPersonne PersonOf(const TCPersonne* p)
{
    return p ? TCPersonne(p) : TCPersonne(QString(), QString(), QString(), QString(), QString(), QString());
}

// A statement runner of the routine's own on the school-year connection, freed on return.
std::unique_ptr<TSQLQuery> NewQuery()
{
    if (!TQDataModule) throw Exception(QStringLiteral("Le module de données n'est pas créé."));
    return std::make_unique<TSQLQuery>(TQDataModule, TQDataModule->TQSQLConnection);
}

// Reads the first column by position, so the alias in the statement is free, but the statement
// must use the parameter :matricule. The callers' COALESCE turns a sum over no rows into 0.
double SumOf(const QStringList& sql, const QString& Matricule)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, {{QStringLiteral("matricule"), Matricule}});
    d.First();
    return d.IsEmpty() ? 0 : d.Fields(0).AsFloat();
}

// Quotes values written straight into the text of the INSERT statements, where one statement
// carries many rows.
QString Q(const QString& text) { return QuotedStr(text); }

// The values of a column of a read, in row order.
QStringList Column(TDataSet& d, const QString& name)
{
    // Leaves the dataset at its end. The returned list is independent of it, so it stays usable
    // once the query is opened again.
    QStringList out;
    for (d.First(); !d.Eof(); d.Next()) out << d.FieldByName(name).AsString();
    return out;
}

// A null class and a class without level both give an empty code, so two such classes compare as
// being of the same level.
QString LevelOf(const TCClasse* c)
{
    return c && c->GetCNiveau() ? c->GetCNiveau()->GetCode() : QString();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TCEleve

TCEleve::TCEleve(const TCPersonne* CPersonne, const QString& IdUnique, const QString& Pere, const QString& Mere,
                 const QString& Tuteur, const QString& EnRegle, const QString& Redoublant, const QString& EnregistrePar,
                 const QString& LieuNaissance, const QString& Classe, const QString& Sexe, double MontantVerse,
                 const QDate& DateNaissance)
    : TCPersonne(PersonOf(CPersonne)), IdUnique(IdUnique), Pere(Pere), Mere(Mere), Tuteur(Tuteur), EnRegle(EnRegle),
      MontantVerse(MontantVerse), Redoublant(Redoublant), EnregistrePar(EnregistrePar), LieuNaissance(LieuNaissance),
      Classe(Classe), Sexe(Sexe), DateNaissance(DateNaissance)
{
}

// What is not passed keeps its default: amount paid 0, an invalid birth date, empty parents and
// class, no photo.
TCEleve::TCEleve(const QString& IdUnique, const QString& Matricule, const QString& Nom, const QString& Prenom,
                 const QString& Redoublant, const QString& EnRegle, const QString& Sexe)
    : TCPersonne(Matricule, Nom, Prenom, QString(), QString(), QString()), IdUnique(IdUnique), EnRegle(EnRegle),
      Redoublant(Redoublant), Sexe(Sexe)
{
}

// A delegating constructor cannot also initialise members, hence the assignments in the body;
// this-> is needed because the parameters hide the fields of the same name.
TCEleve::TCEleve(const QString& IdUnique, const QString& Matricule, const QString& Nom, const QString& Prenom,
                 const QString& Redoublant, const QString& EnRegle, const QString& Sexe, const QString& LieuNaissance,
                 const QDate& DateNaissance)
    : TCEleve(IdUnique, Matricule, Nom, Prenom, Redoublant, EnRegle, Sexe)
{
    this->LieuNaissance = LieuNaissance;
    this->DateNaissance = DateNaissance;
}

// Guardian, standing, repeater flag and recorder are not given here and stay empty, so they must
// be set before anything relies on them.
TCEleve::TCEleve(const TCPersonne* CPersonne, const QString& IdUnique, const QString& Pere, const QString& Mere,
                 const QString& LieuNaissance, const QString& Classe, const QString& Sexe, const QDate& DateNaissance,
                 const TField& Photo)
    : TCPersonne(PersonOf(CPersonne)), IdUnique(IdUnique), Pere(Pere), Mere(Mere), LieuNaissance(LieuNaissance),
      Classe(Classe), Sexe(Sexe), DateNaissance(DateNaissance)
{
    // Photo is the constructor's parameter here, not the member it hides, so this picks the
    // overload that reads a blob field.
    SetPhoto(Photo);
}

void TCEleve::SetPhoto(const QImage* Photo)
{
    // Inside this method the bare name Photo is the caller's pointer and this->Photo the student's
    // own picture.
    if (!Photo) {
        this->Photo.reset();
        return;
    }
    // An existing QImage object is reused, so a pointer from GetPhoto survives a change of picture
    // but not a removal. The copy is deep and shares no pixels with the caller's image.
    if (!this->Photo) this->Photo = std::make_unique<QImage>();
    *this->Photo = Photo->copy();
}

void TCEleve::SetPhoto(const TField& Photo)
{
    // Validity and null are tested before the bytes are read, so a missing, null or empty field
    // ends in the same empty array and removes the photo.
    const QByteArray bytes = Photo.IsValid() && !Photo.IsNull() ? Photo.AsBytes() : QByteArray();
    if (bytes.isEmpty()) {
        this->Photo.reset();
        return;
    }
    const QImage picture = LireImageStockee(bytes);
    SetPhoto(&picture);
}

// The caller owns the returned student and must delete it.
TCEleve* TCEleve::findByMatricule(const QString& Matricule)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT `P`.`mat` AS matricule, E.mat_nationnal AS IdUnique, `P`.`nom`, `P`.`pnom`, `P`.`nat` AS "
                        "nationalite, `P`.`tel` AS telephone, `P`.`adr` AS adresse,"),
         QStringLiteral("`E`.`pere`, `E`.`mere`, `E`.`tuteur`, `E`.`en_regle`, `E`.`montant_verse`,"),
         QStringLiteral("`E`.`redoublant`, `E`.`enregistre_par`, `E`.`lnais`, `E`.`sexe`, E.idclasse, "),
         QStringLiteral("`E`.`dnais` FROM Personne P INNER JOIN Eleve E ON (P.mat = E.mat AND E.mat = :matricule)")},
        {{QStringLiteral("matricule"), Matricule}});
    // No row and several rows both end here, so nullptr does not tell an unknown matricule from a
    // duplicated one.
    if (!PickResultRow(d, TResultRule::ExactlyOne)) return nullptr;
    auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
    // A local person is enough, as the constructor copies it before this method returns.
    const TCPersonne personne(s("matricule"), s("nom"), s("pnom"), s("nationalite"), s("telephone"), s("adresse"));
    return new TCEleve(&personne, s("IdUnique"), s("pere"), s("mere"), s("tuteur"), s("en_regle"), s("redoublant"),
                       s("enregistre_par"), s("lnais"), s("idclasse"), s("sexe"),
                       d.FieldByName(QStringLiteral("montant_verse")).AsFloat(),
                       d.FieldByName(QStringLiteral("dnais")).AsDate());
}

// The caller owns the returned list and must test for nullptr before using it, since an empty
// class does not give an empty list.
QStringList* TCEleve::getListMatriculeByCodeClasse(const QString& Classe, bool OnlyRegularSTudent, const QString& Annee)
{
    CheckNotBlank(Classe, QStringLiteral("Vous devez passer le code de la classe."));
    if (Annee.isEmpty()) throw Exception(MSG_PASSER_ANNEE);
    QStringList sql = {QStringLiteral("SELECT `E`.`mat`"),
                       QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("eleve")) + QStringLiteral(" `E`"),
                       QStringLiteral("INNER JOIN ") + YearTable(Annee, QStringLiteral("personne")) +
                           QStringLiteral(" `P` ON `P`.`mat` = `E`.`mat`"),
                       QStringLiteral("WHERE E.IDCLASSE = :classe AND E.exclu = '0'")};
    // Has to be added between the WHERE line and the ORDER BY line, as the fragments form one
    // statement in this order.
    if (OnlyRegularSTudent) sql << QStringLiteral("AND E.en_regle = '1'");
    sql << QStringLiteral("ORDER BY `P`.`nom` ASC, `P`.`pnom` ASC");
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, {{QStringLiteral("classe"), Classe}});
    if (d.IsEmpty()) return nullptr;
    return new QStringList(Column(d, QStringLiteral("mat")));
}

// Uses the same exclusion filter as getListMatriculeByCodeClasse, but without the join to
// personne: the two agree when every student of the class has a personne row and standing is not
// asked for.
int TCEleve::CountByClasse(const QString& AnneeScolaire, const QString& CodeClasse)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS nb FROM ") + YearTable(AnneeScolaire, QStringLiteral("eleve")) +
                                QStringLiteral(" WHERE idclasse = :code_classe AND exclu = :exclu")},
                               {{QStringLiteral("code_classe"), CodeClasse}, {QStringLiteral("exclu"), QStringLiteral("0")}});
    return PickResultRow(d, TResultRule::ExactlyOne) ? d.FieldByName(QStringLiteral("nb")).AsInteger() : 0;
}

// Only instalments in state 'V' count. That state is copied from the level's fee when
// ParametrageDesFraisParEleve creates the row.
double TCEleve::GetMontantAVerser(const QString& Matricule, const QString& AnneeScolaire)
{
    return SumOf({QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS montant_a_verser FROM ") +
                  YearTable(AnneeScolaire, QStringLiteral("tranche_eleve")) +
                  QStringLiteral(" WHERE mat_eleve = :matricule AND etat = 'V' ")},
                 Matricule);
}

// A payment row is tied to the student through its instalment and to its validity through its
// receipt, hence the two joins. A payment whose receipt is not in state 'V' adds nothing.
double TCEleve::GetMontantTotalVerse(const QString& Matricule, const QString& AnneeScolaire)
{
    auto t = [&AnneeScolaire](const char* table) { return YearTable(AnneeScolaire, QString::fromLatin1(table)); };
    return SumOf({QStringLiteral("SELECT COALESCE(SUM(V.montant), 0) AS montant_verse FROM ") + t("versement") + QStringLiteral(" V"),
                  QStringLiteral("INNER JOIN ") + t("tranche_eleve") + QStringLiteral(" TE ON TE.id = V.`ID_TRANCHE_ELEVE`"),
                  QStringLiteral("INNER JOIN ") + t("recu") + QStringLiteral(" R ON R.`numero` = V.`NUMERO_RECU`"),
                  QStringLiteral("WHERE TE.`MAT_ELEVE` = :matricule AND R.`etat` = 'V' ")},
                 Matricule);
}

// Reductions are summed whatever their state, as no such condition is applied.
double TCEleve::GetMontantTotalReduction(const QString& Matricule, const QString& AnneeScolaire)
{
    return SumOf({QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS montant_total_reduction FROM ") +
                  YearTable(AnneeScolaire, QStringLiteral("reduction_frais")) + QStringLiteral(" WHERE MAT_ELEVE = :matricule")},
                 Matricule);
}

// With 50000 due, 5000 of reductions and 45000 paid the rest is 0 and the student is in good
// standing; with 50000 paid it is -5000 and the answer is false. A student with no rows at all
// gets true.
bool TCEleve::IsEnRegle(const QString& Matricule, const QString& AnneeScolaire)
{
    const double reste = GetMontantAVerser(Matricule, AnneeScolaire) - GetMontantTotalReduction(Matricule, AnneeScolaire) -
                         GetMontantTotalVerse(Matricule, AnneeScolaire);
    return reste == 0;
}

// ---------------------------------------------------------------------------------------------
// New-student and transfer routines

bool ADejaEffectuerUnVersement(const QString& Matricule)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneeADejaEffectuerUnVersement"));
        return !q.Open({QStringLiteral("SELECT mat_eleve FROM recu R"), QStringLiteral("WHERE R.ETAT = 'V' AND R.MAT_ELEVE = :MAT_ELEVE")},
                       {{QStringLiteral("MAT_ELEVE"), Matricule}})
                    .IsEmpty();
    } catch (const std::exception& e) {
        // No value is returned after this call, so the function relies on Relancer leaving by an
        // exception.
        Relancer(e, QStringLiteral("Une erreur est survenue :\r\n"));
    }
}

// Inserts one row per student and instalment, in statements of at most 200 rows: 3 instalments for
// 150 students make 450 rows, sent as 200, 200 and 50. Existing tranche_eleve rows are not looked
// at, so a second call for the same students adds the instalments again; the transfer deletes the
// old ones first.
void ParametrageDesFraisParEleve(const QStringList& Matricules, const QString& CodeClasse)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneeParametrageDesFraispareleve"));
        TClientDataSet& d = q.Open({QStringLiteral("SELECT T.id, T.montant, F.libelle, FN.etat"),
                                    QStringLiteral("FROM niveau N INNER JOIN frais_niveau FN ON N.code = FN.code_niveau "
                                                   "INNER JOIN frais F ON F.id = FN.id_frais"),
                                    QStringLiteral("INNER JOIN tranche T ON T.id_frais = F.id INNER JOIN classe C ON C.niv = N.code"),
                                    QStringLiteral("WHERE FN.Optionnel = '0' AND C.code = :code_classe")},
                                   {{QStringLiteral("code_classe"), CodeClasse}});
        // Separate from q, whose rows are still being walked while the inserts run.
        auto insert = NewQuery();
        QStringList groups;
        // Does nothing without pending rows, because an INSERT with nothing after VALUES is not
        // valid SQL. Emptying the list afterwards keeps a row from being sent twice.
        auto flush = [&]() {
            if (groups.isEmpty()) return;
            TTQDataModule::Exec(insert.get(), QStringLiteral("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) VALUES ") +
                                                  groups.join(QStringLiteral(", ")));
            groups.clear();
        };
        double du = 0;
        for (d.First(); !d.Eof(); d.Next()) {
            du += d.FieldByName(QStringLiteral("montant")).AsFloat();
            // The end of the row (instalment, amount, state) is the same for all students, so it
            // is built once per instalment and only the matricule changes in the inner loop.
            const QString rest = QLatin1Char(',') + SqlLiteral(d.FieldByName(QStringLiteral("id")).Value()) + QStringLiteral(", ") +
                                 SqlLiteral(d.FieldByName(QStringLiteral("montant")).Value()) + QStringLiteral(", ") +
                                 SqlLiteral(d.FieldByName(QStringLiteral("etat")).Value()) + QLatin1Char(')');
            for (const QString& m : Matricules) {
                groups << QLatin1Char('(') + Q(m) + rest;
                if (groups.size() == 200) flush();
            }
        }
        // Sends the remainder that did not reach 200 rows.
        flush();
        // A level that asks no fee leaves nothing to pay: its students are in good standing from
        // the start, and those given instalments to pay are not.
        for (qsizetype debut = 0; debut < Matricules.size(); debut += 200) {
            // The map is built anew for each slice, so no binding from the previous slice reaches
            // the next UPDATE. For 450 students the slices hold 200, 200 and 50, as mid() stops at
            // the end of the list.
            QMap<QString, QVariant> p{{QStringLiteral("en_regle"), du > 0 ? QStringLiteral("0") : QStringLiteral("1")}};
            const QString in = InListe(Matricules.mid(debut, 200), p, QStringLiteral("m"));
            TTQDataModule::Exec(insert.get(), QStringLiteral("UPDATE eleve SET en_regle = :en_regle WHERE mat IN (") + in + QLatin1Char(')'),
                                p);
        }
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue :\r\n"));
    }
}

// Works in steps: marks, sequence marks, sequence averages, term averages, annual average. Each of
// the first four adds what the class has and the student lacks. When one of the first three finds
// nothing to add, the routine ends there, so a class with marks but no sequence marks yet gives
// the student marks only.
void InitNotesNouvelEleve(const QString& Matricule)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonnee"));
        auto insert = NewQuery();
        const QMap<QString, QVariant> m{{QStringLiteral("matricule"), Matricule}};
        TClientDataSet& c = q.Open({QStringLiteral("SELECT E.idclasse FROM eleve E WHERE E.mat = :matricule")}, m);
        // The class read from this row drives the later steps, so the routine stops unless exactly
        // one student matches.
        if (c.RecordCount() != 1)
            throw Exception(QStringLiteral("Impossible de trouver un élève avec ce matricule : ") + Matricule);
        c.First();
        QMap<QString, QVariant> mk = m;
        // The class is copied into the map before q is opened again for the next read. The map m
        // stays without it, as the first statement knows only :matricule.
        mk.insert(QStringLiteral("classe"), c.FieldByName(QStringLiteral("idclasse")).AsString());
        const QString qm = Q(Matricule);
        auto insertGroups = [&](const QString& head, const QStringList& groups) {
            TTQDataModule::Exec(insert.get(), head + groups.join(QStringLiteral(", ")));
        };

        // Marks of the class's assignments that hold marks.
        TClientDataSet& notes = q.Open({QStringLiteral("SELECT DISTINCT P.id"),
                                        QStringLiteral("FROM config_nb_devoir_seq C, proportion_devoirs P, note N"),
                                        QStringLiteral("WHERE  C.id = P.idconfig AND P.id = N.id_proportion AND C.classe = :classe"),
                                        QStringLiteral(" AND N.id_proportion NOT IN (SELECT NN.id_proportion FROM note NN WHERE NN.eleve = :matricule )")},
                                       mk);
        if (notes.IsEmpty()) return;
        QStringList groups;
        // One row per assignment, with mark and weight both starting at 0.
        for (const QString& id : Column(notes, QStringLiteral("id")))
            groups << QLatin1Char('(') + qm + QStringLiteral(",00.00,") + id + QStringLiteral(",00.00)");
        insertGroups(QStringLiteral("INSERT INTO NOTE (eleve, note, id_proportion, proportion) VALUES "), groups);

        // Sequence marks, one per subject and sequence, with a classmate's validation.
        TClientDataSet& seq = q.Open({QStringLiteral("SELECT DISTINCT N.matiere, N.`sequence` , N.valide"),
                                      QStringLiteral("from Notes_sequentielles N, Eleve E"),
                                      QStringLiteral("WHERE  N.eleve = E.mat and E.idClasse = :classe AND N.eleve != :matricule"),
                                      QStringLiteral("AND (N.matiere, N.`sequence`) NOT IN (SELECT NN.matiere, NN.`sequence` "
                                                     "FROM Notes_sequentielles NN WHERE NN.eleve = :matricule)"),
                                      QStringLiteral("GROUP BY matiere, `sequence`")},
                                     mk);
        if (seq.IsEmpty()) return;
        // The list still holds the rows of the note table; without this they would go into the
        // sequence-marks statement too.
        groups.clear();
        // The mark starts at 0 with dispense '1', while valide is taken over from the row read for
        // the class.
        for (seq.First(); !seq.Eof(); seq.Next())
            groups << QLatin1Char('(') + Q(seq.FieldByName(QStringLiteral("matiere")).AsString()) + QLatin1Char(',') + qm +
                          QLatin1Char(',') + Q(seq.FieldByName(QStringLiteral("sequence")).AsString()) +
                          QStringLiteral(",00.00,'1',") + Q(seq.FieldByName(QStringLiteral("valide")).AsString()) + QLatin1Char(')');
        insertGroups(QStringLiteral("INSERT INTO NOTES_SEQUENTIELLES (matiere, eleve, `sequence`, note, dispense, valide) VALUES "),
                     groups);

        // Sequence, then term averages: -1, not ranked.
        auto averages = [&](const QString& table, const QString& column) {
            // Table and column names cannot be bound, so they are put in by arg(). In the NOT IN
            // line %1 is the column and %2 the table, whereas in the FROM line %1 is the table.
            TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT M.`%1`").arg(column),
                                        QStringLiteral("FROM %1 M, Eleve E").arg(table),
                                        QStringLiteral("WHERE  M.eleve = E.mat and E.idClasse = :classe"),
                                        QStringLiteral(" AND M.`%1` NOT IN (SELECT MM.`%1` FROM %2 MM WHERE MM.eleve = :matricule)")
                                            .arg(column, table)},
                                       mk);
            QStringList g;
            // The two-argument arg() replaces both places at once, so a percent sign in a value is
            // not taken for a placeholder. Student E1 and sequence 2 give ('E1', -1, '0', '2').
            for (const QString& period : Column(d, column))
                g << QStringLiteral("(%1, -1, '0', %2)").arg(qm, Q(period));
            if (!g.isEmpty())
                insertGroups(QStringLiteral("INSERT INTO %1(eleve, moyenne, classe, `%2`) VALUES ").arg(table, column), g);
            // Tells the caller whether rows were added, which decides if the later averages are
            // tried.
            return !g.isEmpty();
        };
        if (!averages(QStringLiteral("Moyenne_Seq"), QStringLiteral("sequence"))) return;
        // The result is not tested: the annual average is looked at even when no term average was
        // added.
        averages(QStringLiteral("Moyenne_Trim"), QStringLiteral("trimestre"));

        // Annual average.
        if (!q.Open({QStringLiteral("SELECT moyenne FROM Moyenne_An M, Eleve E"),
                     QStringLiteral("WHERE  M.eleve = E.mat and E.idClasse = :classe AND M.eleve != :matricule LIMIT 1")},
                    mk)
                 .IsEmpty())
            TTQDataModule::Exec(insert.get(), QStringLiteral("INSERT INTO Moyenne_An(eleve, moyenne, classe) VALUES (") + qm +
                                                  QStringLiteral(", -1, '0')"));
    } catch (const std::exception& e) {
        // Rows inserted before the failure are undone only if the caller rolls back its
        // transaction.
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
    }
}

// Sorts all students before touching a fee row, then deletes and recreates the rows of those who
// change level. The lists are appended to, not emptied, and may already be filled when a later
// statement fails.
void PrepareFraisTransfertEleves(const QList<TCEleve*>& Eleves, const TCClasse* ClasseDepart, const TCClasse* ClasseArrivee,
                                 QList<TCEleve*>& Refuses, QList<TCEleve*>& Acceptes)
{
    try {
        // The module is tested first, so its connection is not reached through a null pointer.
        if (!TQDataModule || !TQDataModule->TQSQLConnection->InTransaction())
            throw Exception(QStringLiteral("Les frais d'un transfert se préparent dans la transaction du transfert."));
        if (!ClasseArrivee) throw Exception(QStringLiteral("Vous devez indiquer la classe d'arrivée."));
        // Levels are compared by code, not by object. A null departure class counts as a change
        // when the arrival class has a non-empty level code; the arrival class must exist, as its
        // own code is needed at the end.
        const bool changeNiveau = LevelOf(ClasseDepart) != LevelOf(ClasseArrivee);
        QStringList aRefaire;
        for (TCEleve* e : Eleves) {
            // Within the same level the receipt query is not run, so a student who has paid can
            // still change class there.
            if (changeNiveau && ADejaEffectuerUnVersement(e->GetMatricule())) {
                Refuses << e;
                continue;
            }
            Acceptes << e;
            // Same-level students are accepted but left out of this list, which keeps their
            // instalments, payments and receipts untouched.
            if (changeNiveau) aRefaire << e->GetMatricule();
        }
        auto query = NewQuery();
        for (const QString& mat : aRefaire) {
            const QMap<QString, QVariant> p{{QStringLiteral("mat"), mat}};
            // The order matters: payments are found through tranche_eleve and receipt lines
            // through recu, so these two tables are emptied after the rows that depend on them.
            // The other way round the subqueries would find nothing and leave orphans.
            for (const char* sql :
                 {"DELETE FROM versement WHERE id_tranche_eleve IN (SELECT id FROM tranche_eleve TE WHERE mat_eleve = :mat)",
                  "DELETE FROM tranche_eleve WHERE mat_eleve = :mat", "DELETE FROM reduction_frais WHERE mat_eleve = :mat",
                  "DELETE FROM recu_frais WHERE numero_recu IN (SELECT numero FROM recu WHERE mat_eleve = :mat)",
                  "DELETE FROM recu WHERE mat_eleve = :mat"})
                TTQDataModule::Exec(query.get(), QString::fromLatin1(sql), p);
        }
        // Runs after the deletes, which would otherwise remove the new instalments as well. With
        // an empty list it inserts and updates nothing.
        ParametrageDesFraisParEleve(aRefaire, ClasseArrivee->GetCode());
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue :\r\n"));
    }
}
