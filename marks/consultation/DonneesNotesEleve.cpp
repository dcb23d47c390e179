#include "DonneesNotesEleve.h"

#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Params = QMap<QString, QVariant>;

struct TAbandon : EEcritureAbandonnee {
    TAbandon() : EEcritureAbandonnee(QStringLiteral("Correction des proportions abandonnée.")) {}
};

const QString SuiteEleveHorsClasse =
    QStringLiteral("Aucune note n'a été enregistrée. Cette fenêtre se ferme : ses notes se saisissent désormais dans sa nouvelle classe.");
const QString SuiteEleveSupprime = QStringLiteral("Aucune note n'a été enregistrée. Cette fenêtre se ferme.");

// The statement of the subjects of the class bearing the title, with the student's mark (Saisie)
// or without (the rest).
QStringList SelectNotesEleve(bool saisie)
{
    QStringList l{saisie ? QStringLiteral("(SELECT M.code, M.lib, P.id, P.intitule, N.note, N.proportion, (1) AS edit, N.id AS IdNote, "
                                          "P.proportion AS prop")
                         : QStringLiteral("(SELECT M.code, M.lib, P.id, P.intitule, (0.0) AS note, (0.0) AS proportion, (0) AS edit, "
                                          "(0) AS IdNote, P.proportion AS prop"),
                  QStringLiteral("FROM classe_matiere C INNER JOIN matiere M ON M.code = C.matiere AND C.classe = :classe"),
                  QStringLiteral("INNER JOIN config_nb_devoir_seq D ON D.matiere = M.code AND D.classe = C.classe AND D.`sequence` = :sequence")};
    if (saisie)
        l << QStringLiteral("INNER JOIN proportion_devoirs P ON P.idconfig = D.id AND P.intitule = :titre")
          << QStringLiteral("INNER JOIN note N ON N.id_proportion = P.id AND N.eleve = :eleve)");
    else
        l << QStringLiteral("INNER JOIN proportion_devoirs P ON P.idconfig = D.id AND P.intitule = :titre")
          << QStringLiteral("AND P.id NOT IN (SELECT id_proportion FROM note N WHERE N.eleve = :eleve))");
    return l;
}

} // namespace

QList<TEleveNotes> LireElevesClasse(const TFiltreEleves& F)
{
    QStringList sql{QStringLiteral("SELECT E.mat, nom, pnom, E.idclasse AS classe"),
                    QStringLiteral("FROM eleve E INNER JOIN classe C ON C.code = E.idclasse INNER JOIN personne P ON (P.mat = E.mat AND E.exclu = '0')"),
                    F.EnRegleUniquement ? QStringLiteral("WHERE E.en_regle = '1'") : QStringLiteral("WHERE TRUE")};
    Params p{{QStringLiteral("classe"), F.Classe}};
    const QString texte = F.Recherche;
    if (!texte.isEmpty()) {
        if (F.ParMatricule) {
            if (texte.size() > 5) {
                sql << QStringLiteral("AND E.mat = :texte");
                p.insert(QStringLiteral("texte"), texte);
            } else {
                sql << QStringLiteral("AND E.mat LIKE :texte");
                p.insert(QStringLiteral("texte"), MotifDebut(texte));
            }
        } else if (texte.size() >= 40) {
            sql << QStringLiteral("AND UPPER(nom) = :texte");
            p.insert(QStringLiteral("texte"), texte);
        } else {
            sql << QStringLiteral("AND UPPER(nom) LIKE :texte");
            p.insert(QStringLiteral("texte"), MotifDebut(texte));
        }
    }
    sql << QStringLiteral("AND E.exclu = '0' AND E.idclasse = :classe");
    const QString asc = QStringLiteral("asc"), desc = QStringLiteral("desc");
    if (F.Trich == QLatin1String("mat"))
        sql << ClauseTri(QStringLiteral("E.mat"), F.Trisens, QStringLiteral(", nom ASC, pnom ASC"), asc, desc);
    else if (F.Trich == QLatin1String("nom") || F.Trich == QLatin1String("pnom"))
        sql << ClauseTri(F.Trich, F.Trisens, QStringLiteral(", pnom ASC, E.mat ASC"), asc, desc);
    TEntityQuery q(QStringLiteral("ProviderDonneeEleveSequence"), true);
    TClientDataSet& d = q.Open(sql, p);
    QList<TEleveNotes> eleves;
    for (d.First(); !d.Eof(); d.Next())
        eleves.append({d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("nom")).AsString(),
                       d.FieldByName(QStringLiteral("pnom")).AsString(), d.FieldByName(QStringLiteral("classe")).AsString()});
    return eleves;
}

QStringList TitresEvaluation(const QString& CodeClasse, const QString& Sequence)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeTitresEvaluation"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT PD.intitule"),
                                QStringLiteral("FROM proportion_devoirs PD INNER JOIN config_nb_devoir_seq CF ON PD.idconfig = CF.id"),
                                QStringLiteral("AND CF.classe = :classe AND CF.`sequence` = :sequence"),
                                QStringLiteral("ORDER BY intitule")},
                               {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}});
    QStringList titres;
    for (d.First(); !d.Eof(); d.Next()) titres << d.FieldByName(QStringLiteral("intitule")).AsString();
    return titres;
}

bool EvaluationExiste(const QString& CodeClasse, const QString& Sequence, const QString& Titre)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeEvaluationExiste"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT M.code FROM classe_matiere C, matiere M, config_nb_devoir_seq D, proportion_devoirs PD"),
         QStringLiteral("WHERE C.matiere = M.code AND C.classe = D.classe AND D.matiere = M.code"),
         QStringLiteral("AND C.classe = :classe AND D.`sequence` = :sequence AND PD.idconfig = D.id AND PD.intitule = :titre LIMIT 1")},
        {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("titre"), Titre}});
    return !d.IsEmpty();
}

QList<TLigneNoteEleve> LireNotesEleve(const QString& CodeClasse, const QString& Sequence, const QString& Titre,
                                      const QString& Matricule)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeNotesEleve"), true);
    TClientDataSet& d = q.Open(QStringList(SelectNotesEleve(true)) << QStringLiteral("UNION") << SelectNotesEleve(false)
                                                                    << QStringLiteral("ORDER BY lib ASC, code ASC"),
                               {{QStringLiteral("classe"), CodeClasse},
                                {QStringLiteral("sequence"), Sequence},
                                {QStringLiteral("titre"), Titre},
                                {QStringLiteral("eleve"), Matricule}});
    QList<TLigneNoteEleve> lignes;
    for (d.First(); !d.Eof(); d.Next()) {
        TLigneNoteEleve l;
        l.Matiere = d.FieldByName(QStringLiteral("code")).AsString();
        l.Libelle = d.FieldByName(QStringLiteral("lib")).AsString();
        l.IdDevoir = d.FieldByName(QStringLiteral("id")).AsInteger();
        l.Note = d.FieldByName(QStringLiteral("note")).AsFloat();
        l.Proportion = d.FieldByName(QStringLiteral("proportion")).AsFloat();
        l.Saisie = d.FieldByName(QStringLiteral("edit")).AsInteger() == 1;
        l.IdNote = d.FieldByName(QStringLiteral("IdNote")).AsInteger();
        l.PoidsDevoir = d.FieldByName(QStringLiteral("prop")).AsFloat();
        lignes.append(l);
    }
    return lignes;
}

namespace {

struct TNoteStockee {
    int IdNote = 0;
    double Note = 0;  // as shown: -1 when dispensed
};

// The student's marks of the sequence in his class in the subjects saved, by assignment, locked
// until the end of the save: the sequence marks are recomputed from them. The other subjects' rows
// are left to their own saves (a grid saving one of them at the same moment).
QMap<int, TNoteStockee> VerrouillerNotesEleve(const TEnregistrementEleve& E)
{
    QStringList matieres;
    for (const TNoteEleveAEcrire& n : E.Notes) matieres << n.Matiere;
    matieres.removeDuplicates();
    if (matieres.isEmpty()) return {};
    QMap<QString, QVariant> p{{QStringLiteral("eleve"), E.Matricule}, {QStringLiteral("classe"), E.Classe},
                              {QStringLiteral("sequence"), E.Sequence}};
    const QString in = InListe(matieres, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeNotesEleveVerrou"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT N.id, N.id_proportion, IF(N.proportion = 0.0, -1.0, N.note) AS note FROM note N"),
                                QStringLiteral("INNER JOIN proportion_devoirs P ON P.id = N.id_proportion"),
                                QStringLiteral("INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig"),
                                QStringLiteral("WHERE N.eleve = :eleve AND C.classe = :classe AND C.`sequence` = :sequence AND C.matiere IN (") + in +
                                    QStringLiteral(") FOR UPDATE")},
                               p);
    QMap<int, TNoteStockee> notes;
    for (d.First(); !d.Eof(); d.Next())
        notes.insert(d.FieldByName(QStringLiteral("id_proportion")).AsInteger(),
                     {d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("note")).AsFloat()});
    return notes;
}

// After the write of a subject: its weights, as the marks entry repairs them once the student has
// a mark in every assignment of the subject; with three, the answer asked before the save
// (Partage; none: nobody may be asked, and a share needed stops the save).
void CorrigerProportions(const TEnregistrementEleve& E, const QString& Matiere, const TPartageProportions* Partage)
{
    std::vector<std::unique_ptr<TCDevoir>> objets;
    QList<const TCDevoir*> liste;
    int notes = 0;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeNotesEleveDevoirs"), true);
        TClientDataSet& d = q.Open(
            {QStringLiteral("SELECT P.id, P.intitule, P.proportion,"),
             QStringLiteral("(SELECT COUNT(*) FROM note N INNER JOIN proportion_devoirs X ON X.id = N.id_proportion "
                            "WHERE X.idconfig = C.id AND N.eleve = :eleve) AS notes"),
             QStringLiteral("FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id"),
             QStringLiteral("WHERE C.classe = :classe AND C.`sequence` = :sequence AND C.matiere = :matiere"),
             QStringLiteral("ORDER BY P.id")},
            {{QStringLiteral("classe"), E.Classe}, {QStringLiteral("sequence"), E.Sequence},
             {QStringLiteral("matiere"), Matiere}, {QStringLiteral("eleve"), E.Matricule}});
        for (d.First(); !d.Eof(); d.Next()) {
            objets.push_back(std::make_unique<TCDevoir>(d.FieldByName(QStringLiteral("id")).AsInteger(),
                                                        d.FieldByName(QStringLiteral("intitule")).AsString(),
                                                        d.FieldByName(QStringLiteral("proportion")).AsFloat()));
            liste << objets.back().get();
            notes = d.FieldByName(QStringLiteral("notes")).AsInteger();
        }
    }
    const int nombre = int(liste.size());
    const bool complet = nombre >= 2 && notes == nombre;
    if (nombre == 2) {
        if (complet) CorrigeProportionsClasse({E.Matricule}, Matiere, E.Sequence, 2, liste);
    } else if (nombre == 3) {
        if (!AppliquerPartage(E.Classe, Matiere, E.Sequence, complet ? QStringList{E.Matricule} : QStringList(), liste, Partage))
            throw TAbandon();
    }
}

// The question of a subject of three assignments, before the save: the student's marks of the
// subject in his class once the mark is written.
TPartageProportions PrevoirPartageEleve(const TEnregistrementEleve& E, const TNoteEleveAEcrire& n, const QList<TDevoirConfigure>& devoirs)
{
    TPartageProportions vide;
    if (devoirs.size() != 3) return vide;
    const QMap<QString, QVector<TElement>> apres =
        NotesApres({E.Matricule}, n.Matiere, E.Sequence, {{E.Matricule, n.IdDevoir, n.Valeur < 0 ? 0.0 : n.PoidsDevoir}});
    QSet<int> ids;
    for (const TDevoirConfigure& d : devoirs) ids.insert(d.Id);
    int notes = 0;
    for (const TElement& e : apres.value(E.Matricule.toUpper()))
        if (ids.contains(e.GetIdProportion())) ++notes;
    if (notes != 3) return vide;
    return PrevoirPartage(E.Classe, n.Matiere, E.Sequence, {{E.Matricule, E.Nom}}, apres);
}

} // namespace

bool EnregistrerNotesEleve(const TEnregistrementEleve& E, const TDemandePartage& Correction, QList<int>* Conflits)
{
    if (Conflits) Conflits->clear();
    // Each subject is written as the marks entry saves an assignment, in the order of the subjects'
    // codes: every save of several subjects takes their set-ups in that order.
    QList<TNoteEleveAEcrire> notes = E.Notes;
    std::stable_sort(notes.begin(), notes.end(),
                     [](const TNoteEleveAEcrire& a, const TNoteEleveAEcrire& b) { return a.Matiere < b.Matiere; });
    // Each subject's assignments as they are now, not as the grid loaded them: a mark is stored with
    // its assignment's weight of now, and the save checks them again under its locks.
    QMap<QString, QList<TDevoirConfigure>> devoirs;
    for (TNoteEleveAEcrire& n : notes) {
        if (!devoirs.contains(n.Matiere)) devoirs.insert(n.Matiere, LireDevoirsConfiguration(E.Classe, n.Matiere, E.Sequence));
        for (const TDevoirConfigure& d : devoirs.value(n.Matiere))
            if (d.Id == n.IdDevoir) n.PoidsDevoir = d.Proportion;
    }
    // The weights to share by hand, subject by subject, are asked before the transaction: nothing is
    // locked while the user answers.
    QMap<QString, TPartageProportions> partages;
    if (Correction)
        for (const TNoteEleveAEcrire& n : notes) {
            if (partages.contains(n.Matiere)) continue;
            TPartageProportions p = PrevoirPartageEleve(E, n, devoirs.value(n.Matiere));
            if (!p.Vide() && !Correction(p)) return false;
            partages.insert(n.Matiere, p);
        }
    try {
        ExecuterEnTransaction([&] {
            QStringList matieres;
            for (const TNoteEleveAEcrire& n : notes) {
                VerrouillerMatiereSequence(E.Sequence, E.Classe, n.Matiere);
                matieres << n.Matiere;
            }
            // A teacher writes the marks of his own subjects only, as they are now.
            RefuserMatieresNonConfiees(E.Classe, matieres, QStringLiteral("Aucune note n'a été enregistrée."));
            // He may have changed class since the grid loaded his marks.
            if (!notes.isEmpty())
                VerifierElevesDeLaClasse(E.Classe, {E.Matricule}, SuiteEleveHorsClasse, {{E.Matricule, E.Nom}}, SuiteEleveSupprime);
            // Another workstation may have stored or changed one of these marks meanwhile: every
            // such subject is told at once, before anything is written.
            const QMap<int, TNoteStockee> actuelles = VerrouillerNotesEleve(E);
            QList<int> conflits;
            QStringList supprimees;  // the subjects whose mark was deleted
            for (const TNoteEleveAEcrire& n : notes) {
                const auto it = actuelles.constFind(n.IdDevoir);
                if (!n.Inserer && it == actuelles.constEnd()) supprimees << (n.Libelle.isEmpty() ? n.Matiere : n.Libelle);
                if (n.Inserer ? it != actuelles.constEnd()
                              : it == actuelles.constEnd() || Centiemes(it->Note) != Centiemes(n.Ancienne))
                    conflits << n.IdDevoir;
            }
            if (Conflits) *Conflits = conflits;
            if (!conflits.isEmpty()) {
                // A mark deleted meanwhile is said deleted, the others changed.
                QStringList textes;
                if (conflits.size() > supprimees.size())
                    textes << QStringLiteral("Des notes de cet élève ont été enregistrées sur un autre poste depuis l'ouverture de la grille.");
                if (!supprimees.isEmpty())
                    textes << QStringLiteral("Les notes de cet élève en %1 ont été supprimées sur un autre poste depuis l'ouverture de la grille.")
                                  .arg(supprimees.join(QStringLiteral(", ")));
                throw EEcritureAbandonnee(textes.join(QStringLiteral("\r\n")) +
                                          QStringLiteral("\r\nAucune note n'a été enregistrée : la grille montre maintenant ses notes "
                                                         "actuelles, vérifiez puis enregistrez à nouveau."));
            }
            // The change-log rows of every subject, written together once the marks are.
            TJournalModificationsNotes journal;
            for (const TNoteEleveAEcrire& n : notes) {
                TSaisieNotesDevoir s;
                s.IdDevoir = n.IdDevoir;
                s.Poids = n.PoidsDevoir;
                s.Sequence = E.Sequence;
                s.Classe = E.Classe;
                s.Matiere = n.Matiere;
                s.Insertion = n.Inserer;
                s.Devoirs = devoirs.value(n.Matiere);
                TNoteGrille g;
                g.Matricule = E.Matricule;
                g.Valeur = n.Valeur;
                g.Ancienne = n.Ancienne;
                // A mark this window inserted itself is known by its assignment.
                g.IdNote = n.Inserer ? 0 : actuelles.value(n.IdDevoir).IdNote;
                g.Journaliser = n.Journaliser;
                s.Notes << g;
                const auto partage = partages.constFind(n.Matiere);
                EnregistrerNotesDevoir(
                    s, [&] { CorrigerProportions(E, n.Matiere, partage != partages.constEnd() ? &partage.value() : nullptr); },
                    &journal);
            }
            journal.Ecrire(Session().Login);
        });
    } catch (const TAbandon&) {
        return false;
    }
    return true;
}

void MettreAJourMoyennesEleve(const QString& CodeClasse, const QString& Matricule, const QString& Sequence,
                              bool EnRegleUniquement, const QString& Eleve)
{
    const QString qui = Eleve.trimmed().isEmpty() ? Matricule : Eleve;
    const QString refus = QStringLiteral("les moyennes de l'élève %1 ne sont pas recalculées").arg(qui);
    ExecuterEnTransaction([&] {
        // Computed for him only under his matricule as recorded: he may have been deleted, or his
        // matricule respelt, on another workstation since the grid opened.
        VerrouillerElevesEnregistres({Matricule}, RefusEleveInconnu(QStringLiteral("le calcul des moyennes"), refus, refus));
        UpdateMoyenneStudentsInClass(Session().Annee, CodeClasse, Matricule, Sequence, EnRegleUniquement);
    });
}
