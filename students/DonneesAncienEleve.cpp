/*
 * Lists the students of an earlier school year who are absent from the current one, and enrols
 * chosen ones in a class of this year. LireAnciensEleves produces the TAncienEleve records that
 * the other functions take. HomonymesInscrits and RefusDejaInscrits look them up in the current
 * year without locking anything. EnregistrerAnciensEleves therefore checks again under row locks
 * before it writes, in a single transaction. MessageReinscription then words the result from the
 * same records, with no further read.
 */
#include "DonneesAncienEleve.h"

#include "ClesUniques.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "LignesNommees.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCEleve.h"

#include <QRegularExpression>

namespace {
// Domain written in the journal row of each re-enrolled student.
const QString kDomaine = QStringLiteral("Gestion des eleves");

// A year database's name as it is written in a statement; anything but a plain name raises.
QString NomBase(const QString& base)
{
    // A database name cannot be bound like a value, so it goes into the statement's text. The
    // pattern refuses an empty name, a blank, a dot or a backquote, which would break the quoting
    // added below: annee_1 becomes `annee_1`.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!simple.match(base).hasMatch()) throw Exception(QStringLiteral("Nom de base de données invalide : ") + base);
    return QLatin1Char('`') + base + QLatin1Char('`');
}

// Turns a null column into an empty string. The save relies on it for the national number: empty
// there is written back as null.
QString Texte(const TField& f)
{
    return f.IsNull() ? QString() : f.AsString();
}

// Shared by RefusDejaInscrits and the save, so that the early check and the locked one refuse in
// the same words.
QString MessageDejaInscrit(const TAncienEleve& e)
{
    return QStringLiteral("L'élève ") + e.Matricule + QStringLiteral(" - ") + e.NomComplet + QStringLiteral(" est déjà inscrit cette année.");
}
} // namespace

bool AnneeScolaireEnregistree(const QString& Annee)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->TarquelinSQLQueryDonnee, dm->TarquelinClientDataSetDonnee,
                             QStringLiteral("SELECT code, active FROM annee_scolaire\nWHERE code = :code"),
                             {{QStringLiteral("code"), Annee}});
    // Exactly one row counts as recorded: none, or several for the same code, gives false. The
    // count is taken before Close, which releases the data module's shared data set for its next
    // user.
    const bool enregistree = dm->TarquelinClientDataSetDonnee->RecordCount() == 1;
    dm->TarquelinClientDataSetDonnee->Close();
    return enregistree;
}

// Builds the statement piece by piece. The NOT IN condition is always present and opens the WHERE,
// so each optional filter can simply add a line starting with AND. Values are bound; the sort
// column, its direction and the operator cannot be, and are restricted to known words first.
QList<TAncienEleve> LireAnciensEleves(TSQLConnection* Ancienne, const TFiltreAnciensEleves& f)
{
    // Names accepted after ORDER BY: columns or aliases of the SELECT below. They are in lower
    // case because the requested name is lowered before the comparison; a new sortable column must
    // be added here too.
    static const QStringList colonnes = {QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"),
                                         QStringLiteral("nomp"), QStringLiteral("classe"), QStringLiteral("moyenne"),
                                         QStringLiteral("decision")};
    static const QStringList operateurs = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                           QStringLiteral(">=")};
    const QString tri = f.Trich.toLower();
    // Unlike an unknown column, an unknown direction does not raise: whatever is not "desc" sorts
    // ascending.
    const QString sens = f.Trisens.toLower() == QLatin1String("desc") ? QStringLiteral("desc") : QStringLiteral("asc");
    if (!colonnes.contains(tri)) throw Exception(QStringLiteral("Colonne de tri inconnue : ") + f.Trich);
    // Checked even when the decision filter is Aucune and the operator goes unused, so a bad
    // operator raises in every case.
    if (!operateurs.contains(f.Operateur)) throw Exception(QStringLiteral("Opérateur inconnu : ") + f.Operateur);

    // The connection is that of the earlier year, so the bare table names below are its tables.
    // The subquery alone names the current year's database, which must therefore be reachable from
    // the same server.
    TSQLQuery q(nullptr, Ancienne);
    // CONCAT gives null as soon as one part is null, hence the IF around the first name. The inner
    // joins leave out a student whose class, level or section is missing, while the LEFT JOIN
    // keeps one who has no decision row.
    q.SQL << QStringLiteral("SELECT E.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, P.nom, P.pnom, dnais, lnais, sexe, ")
          << QStringLiteral("idclasse AS classe, C.niv as niveau, N.ordre, pere, mere, tuteur, E.mat_nationnal, D.moyenne, D.decision")
          << QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat")
          << QStringLiteral("INNER JOIN classe C ON C.code = E.idClasse")
          << QStringLiteral("INNER JOIN niveau N ON N.code = C.niv")
          << QStringLiteral("INNER JOIN section S ON S.id = N.id_section")
          << QStringLiteral("LEFT JOIN decision D ON D.mat = E.mat")
          << QStringLiteral("WHERE E.mat NOT IN (SELECT EE.mat FROM ") + NomBase(f.BaseActuelle) + QStringLiteral(".eleve EE)");
    // The section, level and class conditions add up: a class that does not belong to the chosen
    // level gives an empty list.
    if (f.IdSection != 0) {
        q.SQL << QStringLiteral("AND S.id = :idSection");
        q.Bind(QStringLiteral("idSection"), f.IdSection);
    }
    if (!f.CodeNiveau.isEmpty()) {
        q.SQL << QStringLiteral("AND N.code = :CodeNiveau");
        q.Bind(QStringLiteral("CodeNiveau"), f.CodeNiveau);
    }
    if (!f.CodeClasse.isEmpty()) {
        q.SQL << QStringLiteral("AND C.code = :CodeClasse");
        q.Bind(QStringLiteral("CodeClasse"), f.CodeClasse);
    }
    const QString recherche = f.Recherche.trimmed();
    // A search made of blanks adds no condition, as the text was trimmed first.
    if (!recherche.isEmpty()) {
        if (f.RechercheMatricule) {
            q.SQL << QStringLiteral("AND UPPER(E.mat) LIKE UPPER(:recherche)");
            q.Bind(QStringLiteral("recherche"), recherche + QLatin1Char('%'));
        } else {
            // The name is rebuilt as in the nomp column, so the search can run across surname and
            // first name: "pont je" finds "Dupont Jean". UPPER on both sides makes the case
            // irrelevant.
            q.SQL << QStringLiteral("AND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE UPPER(:recherche)");
            q.Bind(QStringLiteral("recherche"), QLatin1Char('%') + recherche + QLatin1Char('%'));
        }
    }
    // Any decision chosen also brings in the average. A student without a decision row has a null
    // average, for which no comparison is true, so he drops out of the list here.
    if (f.Decision != TFiltreDecision::Aucune) {
        q.SQL << QStringLiteral("AND D.moyenne ") + f.Operateur + QStringLiteral(" :Moyenne");
        q.Bind(QStringLiteral("Moyenne"), f.Moyenne);
        // The decision is free text, told apart by the words it holds. A text with "Redouble" and
        // "échec" goes to RedoubleSiEchec, one with "Redouble" alone to Redouble; the NOT LIKE
        // halves keep such pairs from overlapping.
        switch (f.Decision) {
        case TFiltreDecision::Promu:
            q.SQL << QStringLiteral("AND D.decision LIKE '%Promu%' AND D.decision NOT LIKE '%Exclu%' ");
            break;
        case TFiltreDecision::Redouble:
            q.SQL << QStringLiteral("AND D.decision LIKE '%Redouble%' AND D.decision NOT LIKE '%échec%' ");
            break;
        case TFiltreDecision::RedoubleSiEchec:
            q.SQL << QStringLiteral("AND D.decision LIKE '%Redouble%' AND D.decision LIKE '%échec%' ");
            break;
        case TFiltreDecision::Exclu:
            q.SQL << QStringLiteral("AND D.decision LIKE '%Exclu%' AND D.decision NOT LIKE '%échec%' ");
            break;
        case TFiltreDecision::ExcluSiEchec:
            q.SQL << QStringLiteral("AND D.decision LIKE '%Exclu%' AND D.decision LIKE '%échec%' ");
            break;
        // Cannot be reached under the test above; it is there so that the switch names every value
        // of the enum.
        case TFiltreDecision::Aucune: break;
        }
    }
    // The matricule settles ties, so students with equal names or averages keep the same order
    // from one read to the next.
    q.SQL << QStringLiteral("ORDER BY ") + tri + QLatin1Char(' ') + sens + QStringLiteral(", E.mat ASC ");
    q.Open();
    QList<TAncienEleve> out;
    for (q.First(); !q.Eof(); q.Next()) {
        TAncienEleve e;
        e.Matricule = q.FieldByName(QStringLiteral("mat")).AsString();
        e.NomComplet = Texte(q.FieldByName(QStringLiteral("nomp")));
        e.Nom = Texte(q.FieldByName(QStringLiteral("nom")));
        e.Prenom = Texte(q.FieldByName(QStringLiteral("pnom")));
        // A null date becomes an invalid QDate, which the save recognises and writes back as null.
        e.DateNaissance = q.FieldByName(QStringLiteral("dnais")).IsNull() ? QDate() : q.FieldByName(QStringLiteral("dnais")).AsDate();
        e.LieuNaissance = Texte(q.FieldByName(QStringLiteral("lnais")));
        e.Sexe = Texte(q.FieldByName(QStringLiteral("sexe")));
        e.Classe = Texte(q.FieldByName(QStringLiteral("classe")));
        e.Niveau = Texte(q.FieldByName(QStringLiteral("niveau")));
        // Order of the level he leaves. The save and the message compare it with the order of the
        // new class's level to tell who repeats.
        e.Ordre = q.FieldByName(QStringLiteral("ordre")).AsInteger();
        e.Pere = Texte(q.FieldByName(QStringLiteral("pere")));
        e.Mere = Texte(q.FieldByName(QStringLiteral("mere")));
        e.Tuteur = Texte(q.FieldByName(QStringLiteral("tuteur")));
        e.MatNational = Texte(q.FieldByName(QStringLiteral("mat_nationnal")));
        // Kept as a variant so that a missing average stays null and is not mistaken for 0.
        e.Moyenne = q.FieldByName(QStringLiteral("moyenne")).Value();
        e.Decision = Texte(q.FieldByName(QStringLiteral("decision")));
        out << e;
    }
    return out;
}

// Compares surname and first name run together without blanks, on both sides. "Le Roux" and "Anne"
// become "LeRouxAnne", which also matches a student entered as "Le" and "Roux Anne". The join with
// eleve leaves out persons who are not students.
QStringList HomonymesInscrits(const QString& Nom, const QString& Prenom)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT P.mat, P.nom, P.pnom, E.idclasse FROM personne P, eleve E WHERE "
                            "REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '') = :param AND P.mat = E.mat "
                            "ORDER BY P.mat");
    // Only the blank character is removed, as in the REPLACE of the statement: the two sides must
    // be stripped alike or equal names would no longer meet.
    q.Bind(QStringLiteral("param"), QString(Nom + Prenom).remove(QLatin1Char(' ')));
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName(QStringLiteral("mat")).AsString() + QStringLiteral(" - ") + Texte(q.FieldByName(QStringLiteral("nom")))
                   + QLatin1Char(' ') + Texte(q.FieldByName(QStringLiteral("pnom"))) + QStringLiteral(" classe de ")
                   + Texte(q.FieldByName(QStringLiteral("idclasse")));
    return out;
}

// Asks about the whole list in one statement, by making a small table of it: two students give
// SELECT 0 AS k, :m0 AS mat UNION ALL SELECT 1 AS k, :m1 AS mat. It takes no lock, so an empty
// answer can be out of date by the time of the save, which checks again.
QString RefusDejaInscrits(const QList<TAncienEleve>& Eleves)
{
    // The first of them, in their order, whom this year enrols, by the server's comparison (the
    // save's: that of the keys his rows would go under).
    QStringList lignes;
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    for (const TAncienEleve& e : Eleves) {
        // The size before the append is the student's index in Eleves, so k leads back to him at
        // the end.
        const QString n = QString::number(lignes.size());
        lignes << QStringLiteral("SELECT %1 AS k, :m%1 AS mat").arg(n);
        q.Bind(QStringLiteral("m") + n, e.Matricule);
    }
    // With nobody listed the derived table would be empty parentheses, which is not valid SQL.
    if (lignes.isEmpty()) return QString();
    // Sorting on k before LIMIT 1 makes the answer the first enrolled student in the caller's
    // order, not whichever row the server meets first.
    q.SQL << QStringLiteral("SELECT L.k FROM (") + lignes.join(QStringLiteral(" UNION ALL ")) +
                 QStringLiteral(") L WHERE EXISTS (SELECT 1 FROM eleve E WHERE E.mat = L.mat) ORDER BY L.k LIMIT 1");
    q.Open();
    if (q.IsEmpty()) return QString();
    return MessageDejaInscrit(Eleves.at(q.FieldByName(QStringLiteral("k")).AsInteger()));
}

// Works in a fixed order: lock the class, check its level, then for each student lock, check and
// copy, and last the steps on the whole class. A refusal is thrown as ERefus from inside the
// transaction, so one refused student cancels those already handled in the same call.
void EnregistrerAnciensEleves(const TReinscription& R)
{
    // Checked before anything starts: an invalid name raises with no transaction open and before
    // cleApres exists.
    const QString ancienne = NomBase(R.BaseAncienne);
    // Whatever the outcome, a year made before the key of the national numbers gets it once they
    // differ.
    struct TCleApres {
        // cleApres is declared ahead of the transaction, so its destructor runs once that has
        // ended, whether the function returns or an exception passes through.
        ~TCleApres() { AssurerCleUnique(CleMatriculeNational); }
    } cleApres;
    ExecuterEnTransaction([&] {
        TTQDataModule* dm = TQDataModule;
        QStringList nouveaux;
        VerrouillerClasseDesEleves(R.Classe, QStringLiteral("Aucun élève n'a été réinscrit."));
        // Who repeats, and the form's questions on the levels, rest on the order of the class's
        // level as the form read it: another workstation may have given the class another level
        // since (it changes the class under the lock just taken). Refused rather than counted
        // again: the questions were asked on the former order.
        {
            TSQLQuery niveau(nullptr, dm->TQSQLConnection);
            niveau.SQL << QStringLiteral("SELECT N.ordre FROM classe C LEFT JOIN niveau N ON N.code = C.niv WHERE C.code = :classe");
            niveau.Bind(QStringLiteral("classe"), R.Classe);
            niveau.Open();
            const TField ordre = niveau.FieldByName(QStringLiteral("ordre"));
            // The LEFT JOIN still returns a class that has no level, with a null order: it is
            // refused like a changed one. If the form read order 3 and the class now has 4,
            // nothing is written.
            if (ordre.IsNull() || ordre.AsInteger() != R.OrdreNiveau)
                throw ERefus(QStringLiteral("La classe « %1 » a changé de niveau entre-temps, sur ce poste ou sur un autre. Aucun élève n'a "
                                            "été réinscrit.")
                                 .arg(R.Classe));
        }
        for (const TAncienEleve& e : R.Eleves) {
            // The one parameter shared by the two copies below, of the person and of the photo.
            const QMap<QString, QVariant> m{{QStringLiteral("mat"), e.Matricule}};
            // A student of the former year only: nobody is enrolled under an empty matricule, nor
            // under one the former year does not hold.
            if (e.Matricule.trimmed().isEmpty())
                throw ERefus(QStringLiteral("Aucun élève n'est indiqué : une réinscription s'enregistre pour un élève choisi dans la "
                                            "liste des élèves de l'année précédente. Aucun élève n'a été réinscrit."));
            // His row of the former year is locked first: two workstations re-enrolling him at once
            // go one after the other, and the second finds him enrolled by the first. The former
            // year must hold that matricule to the letter (what is copied is his rows).
            TSQLQuery ancien(nullptr, dm->TQSQLConnection);
            // The join also demands his person row. Without it the INSERT ... SELECT below would
            // copy nothing and raise no error, leaving a student without a person.
            ancien.SQL << QStringLiteral("SELECT E.mat FROM ") + ancienne + QStringLiteral(".eleve E INNER JOIN ") + ancienne
                              + QStringLiteral(".personne P ON P.mat = E.mat WHERE ")
                              + MemeMatricule(QStringLiteral("E.mat"), QStringLiteral(":mat")) + QStringLiteral(" FOR UPDATE");
            ancien.Bind(QStringLiteral("mat"), e.Matricule);
            ancien.Open();
            if (ancien.IsEmpty())
                throw ERefus(QStringLiteral("Aucun élève de l'année précédente n'a le matricule « %1 » : aucun élève n'a été réinscrit.")
                                 .arg(e.Matricule));
            // Another workstation may have enrolled him since the list was read (the server's
            // comparison: that of the keys the rows below go under).
            TSQLQuery deja(nullptr, dm->TQSQLConnection);
            // Also catches a student listed twice: his second pass finds the row inserted by the
            // first, and the whole save is refused.
            deja.SQL << QStringLiteral("SELECT mat FROM eleve WHERE mat = :mat FOR UPDATE");
            deja.Bind(QStringLiteral("mat"), e.Matricule);
            deja.Open();
            if (!deja.IsEmpty()) throw ERefus(MessageDejaInscrit(e));
            // Nor may the matricule be another person's of this year (a staff member's).
            TSQLQuery pris(nullptr, dm->TQSQLConnection);
            // Comes after the enrolment check on purpose: an enrolled student has a person row
            // too, and would otherwise be reported as a clash with somebody else.
            pris.SQL << QStringLiteral("SELECT P.mat, P.nom, P.pnom FROM personne P WHERE P.mat = :mat FOR UPDATE");
            pris.Bind(QStringLiteral("mat"), e.Matricule);
            pris.Open();
            if (!pris.IsEmpty())
                throw ERefus(QStringLiteral("L'élève ") + e.Matricule + QStringLiteral(" - ") + e.NomComplet
                                + QStringLiteral(" ne peut pas être réinscrit : son matricule est déjà celui de ")
                                + QStringList{Texte(pris.FieldByName(QStringLiteral("nom"))), Texte(pris.FieldByName(QStringLiteral("pnom")))}
                                      .join(QLatin1Char(' ')).trimmed()
                                + QStringLiteral(" cette année. Aucun élève n'a été réinscrit."));
            // Nor his national number another student's of this year (one of this list included).
            RefuserMatriculeNationalPris(e.Matricule, e.MatNational,
                                         QStringLiteral("L'élève ") + e.Matricule + QStringLiteral(" - ") + e.NomComplet
                                             + QStringLiteral(" ne peut pas être réinscrit avec ce numéro. Aucun élève n'a été réinscrit."));
            // The server copies this row from the former year as it stands now, whereas the eleve
            // row further down is written from the values the list had read.
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ)\n"
                                               "SELECT mat, nom, pnom, nat, tel, adr, typ FROM ")
                                    + ancienne + QStringLiteral(".personne WHERE mat = :mat"),
                                m);
            // A student without a stored photo is no error: the SELECT finds no row and nothing is
            // inserted.
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("INSERT INTO photos (matricule, photo)\nSELECT matricule, photo FROM ") + ancienne
                                    + QStringLiteral(".photos WHERE matricule = :mat"),
                                m);
            // The class, the login and a paid amount of 0 belong to the new year; the rest comes
            // from his former record. An empty national number is stored as null, since a unique
            // key accepts many nulls but not two equal empty strings.
            TTQDataModule::Exec(
                dm->SQLQuery1,
                QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idClasse, enregistre_par, redoublant, "
                               "en_regle, montant_verse, mat_nationnal)\n"
                               "VALUES(:matricule, :sexe, :pere, :mere, :tuteur, :dnais, :lnais, :classe, :enregistre_par, "
                               ":redoublant, :en_regle, :montant_verse, :mat_nationnal)"),
                {{QStringLiteral("matricule"), e.Matricule},
                 {QStringLiteral("sexe"), e.Sexe},
                 {QStringLiteral("pere"), e.Pere},
                 {QStringLiteral("mere"), e.Mere},
                 {QStringLiteral("tuteur"), e.Tuteur},
                 {QStringLiteral("dnais"), e.DateNaissance.isValid() ? QVariant(e.DateNaissance.toString(QStringLiteral("yyyy/MM/dd"))) : QVariant()},
                 {QStringLiteral("lnais"), e.LieuNaissance},
                 {QStringLiteral("classe"), R.Classe},
                 {QStringLiteral("enregistre_par"), R.Login},
                 // A repeater is a student whose own former level has the order of the new one.
                 {QStringLiteral("redoublant"), e.Ordre == R.OrdreNiveau ? QStringLiteral("1") : QStringLiteral("0")},
                 {QStringLiteral("en_regle"), R.EnRegle ? QStringLiteral("1") : QStringLiteral("0")},
                 {QStringLiteral("montant_verse"), 0},
                 {QStringLiteral("mat_nationnal"), e.MatNational.isEmpty() ? QVariant() : QVariant(e.MatNational)}});
            // Gathered for the steps after the loop, which handle the new students together.
            nouveaux << e.Matricule;
            EcrireLigneJournal({R.Login,
                                QStringLiteral("Ajout de l'élève (Ancien Elève) : ") + e.Matricule + QStringLiteral(" - ") + e.Nom
                                    + QLatin1Char(' ') + e.Prenom + QStringLiteral("\r\n") + QStringLiteral(" en classe de ") + R.Classe,
                                QStringLiteral("Ajout"), kDomaine});
        }
        // Leaves the lambda, not the function: with an empty list no row has been written and the
        // transaction ends normally.
        if (nouveaux.isEmpty()) return;
        // The head count is the number of the class's attending students.
        UpdateEffectifClasses({R.Classe});
        // The instalments of the level set their standing; a level that asks nothing leaves them
        // in good standing.
        ParametrageDesFraisParEleve(nouveaux, R.Classe);
        // The secretary's word that they are in good standing holds over the instalments just given.
        if (R.EnRegle) {
            // InListe fills p with the values and returns their placeholders. The list cannot be
            // empty here, thanks to the return above, so IN () never reaches the server.
            QMap<QString, QVariant> p;
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("UPDATE eleve SET en_regle = '1' WHERE mat IN (")
                                    + InListe(nouveaux, p, QStringLiteral("m")) + QLatin1Char(')'),
                                p);
        }
    });
}

// Builds up to two parts: the enrolled students, or one sentence when there are none, then the
// namesakes left aside if any. It works from the request itself, so it is meaningful only once the
// save has succeeded.
QString MessageReinscription(const TReinscription& R, const QList<TAncienEleve>& Ecartes)
{
    // Common to both lists. The class shown is the former one, as read from the earlier year.
    const auto ligne = [](const TAncienEleve& e) {
        return e.Matricule + QStringLiteral(" - ") + e.NomComplet + QStringLiteral(" (ancienne classe ") + e.Classe + QLatin1Char(')');
    };
    QStringList lignes;
    if (R.Eleves.isEmpty()) {
        lignes << QStringLiteral("Aucun élève n'a été réinscrit en classe de %1.").arg(R.Classe);
    } else {
        // Three students of whom one repeats, put in class 5A in good standing, give the title "3
        // élève(s) réinscrit(s) en classe de 5A, en règle, dont 1 redoublant(s) :". Its four parts
        // are filled by one arg call, so a percent sign in a class code is not taken for a marker.
        int redoublants = 0;
        QStringList eleves;
        for (const TAncienEleve& e : R.Eleves) {
            // Must stay the same test as the one behind the redoublant column in the save, or the
            // message would contradict what was stored.
            const bool redouble = e.Ordre == R.OrdreNiveau;
            redoublants += redouble ? 1 : 0;
            eleves << ligne(e) + (redouble ? QStringLiteral(", redoublant") : QString());
        }
        // The repeaters are counted in the title line: after the list, their count would read as
        // the end of its last line (", redoublant").
        lignes << QStringLiteral("%1 élève(s) réinscrit(s) en classe de %2%3%4 :")
                      .arg(QString::number(R.Eleves.size()), R.Classe,
                           R.EnRegle ? QStringLiteral(", en règle") : QString(),
                           redoublants > 0 ? QStringLiteral(", dont %1 redoublant(s)").arg(redoublants) : QString());
        lignes << LignesNommees(eleves);
    }
    if (!Ecartes.isEmpty()) {
        QStringList ecartes;
        for (const TAncienEleve& e : Ecartes) ecartes << ligne(e);
        lignes << QStringLiteral("Non réinscrit(s), un élève de même nom étant déjà inscrit :") << LignesNommees(ecartes);
    }
    return lignes.join(QStringLiteral("\r\n"));
}
