#include "DonneesImportationNotes.h"

#include "HorlogeServeur.h"
#include "JournalLignes.h"
#include "JournalU.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"
#include "UniteFonctionReport_seq.h"
#include "UniteNote.h"
#include "WorkbookReader.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>


const QString MessageFormatNotes = QStringLiteral(
    "Opération annulée.\r\n Veuillez vérifier le format des notes saisies en respectant les règles suivantes\r\n"
    " -- Pas de ligne d'entête, la première note commence à la première ligne\r\n"
    " -- La première colonne contient le matricule, la seconde le nom, la troisième le prénom et la quatrième la note\r\n"
    " -- Seuls le matricule et la note sont obligatoires.\r\n"
    " -- Si vous n'avez pas les noms et prénoms, laissez tout simplement les colonnes 2 et 3 vides.\r\n"
    " -- La fin du fichier est détectée à la première ligne dont la cellule du matricule est vide.\r\n");

namespace {

const QString NOTE_MODIFICATION = QStringLiteral("NOTE_MODIFICATION");

// The rows of one multi-row statement, and the values of one IN list, at most.
constexpr int LignesParInstruction = 2000;

double Normale(double v)
{
    return v < 0 ? -1.0 : v;
}

// One row of a file as read (cells trimmed).
struct TLigneFichier {
    int numero;
    QString a, b, c, d;
};

// The rows of the file up to the first empty matricule; refuses a workbook of several worksheets
// and a file whose first row has no matricule.
QList<TLigneFichier> LireLignes(const QString& Fichier, TWorkbookSession& Classeurs)
{
    const TWorkbookReader book(Fichier, Classeurs);
    if (book.WorksheetCount() != 1)
        throw ERefusImportNotes(QStringLiteral("Le classeur ") + Fichier + QStringLiteral(" doit avoir une seule feuille."));
    auto cellule = [&](int r, int c) { return book.Text(1, r, c).trimmed(); };
    QList<TLigneFichier> lignes;
    for (int r = 1; r <= book.RowCount(1); ++r) {
        const QString a = cellule(r, 1);
        if (a.isEmpty()) break;
        lignes.append({r, a, cellule(r, 2), cellule(r, 3), cellule(r, 4)});
    }
    if (lignes.isEmpty()) throw ERefusImportNotes(QStringLiteral("Votre fichier est vide, aucune note à importer"));
    return lignes;
}

// The students of the list who hold a definitive exclusion (upper-case keys), in one statement per
// LignesParInstruction matricules.
QSet<QString> ExclusDefinitivement(const QStringList& Matricules)
{
    QSet<QString> exclus;
    for (qsizetype debut = 0; debut < Matricules.size(); debut += LignesParInstruction) {
        QMap<QString, QVariant> p{{QStringLiteral("typ"), QStringLiteral("Exclusion définitive")}};
        const QString in = InListe(Matricules.mid(debut, LignesParInstruction), p, QStringLiteral("m"));
        TEntityQuery q(QStringLiteral("ProviderDonneeImportExclus"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT eleve FROM sanction WHERE typ = :typ AND eleve IN (") + in +
                                    QStringLiteral(")")},
                                   p);
        for (d.First(); !d.Eof(); d.Next()) exclus.insert(d.FieldByName(QStringLiteral("eleve")).AsString().toUpper());
    }
    return exclus;
}

// Checks the rows of a file, the definitive exclusions known: the marks kept, or ERefusImportNotes
// with every error line.
TLectureNotes VerifierLignes(const QList<TLigneFichier>& Lignes, TNotesAbsentes Absentes, const QSet<QString>& Exclus)
{
    TLectureNotes lecture;
    QStringList erreurs;
    QHash<QString, int> vus;  // matricule (upper case) -> row of its first occurrence
    const QLocale locale;
    for (const TLigneFichier& l : Lignes) {
        const QString cle = l.a.toUpper();
        if (Exclus.contains(cle)) {
            ++lecture.LignesExclues;
            continue;
        }
        const QString debut = QStringLiteral("\r\n Ligne ") + QString::number(l.numero) + QStringLiteral(", Elève de matricule ") + l.a +
                              QStringLiteral(", nom ") + l.b + QStringLiteral(" ") + l.c + QStringLiteral(" et de note ") + l.d;
        if (const auto premiere = vus.constFind(cle); premiere != vus.constEnd()) {
            erreurs << debut + QStringLiteral(" : Ce matricule figure déjà à la ligne ") + QString::number(*premiere) +
                           QStringLiteral(" du fichier (ligne en double)");
            continue;
        }
        vus.insert(cle, l.numero);
        const QString nom = l.b + QStringLiteral(" ") + l.c;
        if (l.d.isEmpty()) {
            if (Absentes == TNotesAbsentes::Zero) lecture.Notes.append({l.a, nom, 0});
            else if (Absentes == TNotesAbsentes::Dispenser) lecture.Notes.append({l.a, nom, -1});
            continue;
        }
        bool ok = false;
        const double v = locale.toDouble(l.d, &ok);
        if (!ok || !std::isfinite(v)) {
            erreurs << debut + QStringLiteral(" : Cette note n'est pas un nombre. Vérifiez que vous avez utilisé le séparateur décimal "
                                              "défini dans votre système");
            continue;
        }
        if (v != -1 && (v < 0 || v > 20)) {
            erreurs << debut + QStringLiteral(" : La note doit être comprise entre 0 et 20, ou -1 pour les élèves dispensés");
            continue;
        }
        lecture.Notes.append({l.a, nom, v});
    }
    if (!erreurs.isEmpty()) throw ERefusImportNotes(MessageFormatNotes + erreurs.join(QString()));
    return lecture;
}

// A file checked, ready to be written.
struct TFichierVerifie {
    const TParamsImportNotes* P;
    TLectureNotes Lecture;
};

// The students of the class who are not excluded: upper-case matricule -> in good standing.
QHash<QString, bool> ElevesDeLaClasse(const QString& Classe)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeImportEleves"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, E.en_regle FROM eleve E INNER JOIN personne P ON P.mat = E.mat "
                                               "WHERE E.idclasse = :classe AND E.exclu = '0'")},
                               {{QStringLiteral("classe"), Classe}});
    QHash<QString, bool> eleves;
    for (d.First(); !d.Eof(); d.Next())
        eleves.insert(d.FieldByName(QStringLiteral("mat")).AsString().toUpper(),
                      d.FieldByName(QStringLiteral("en_regle")).AsString() == QLatin1String("1"));
    return eleves;
}

// The stored marks of the assignments, by assignment and upper-case matricule (the marks of
// students still on the roll), in one statement.
QHash<QPair<int, QString>, TCNote> NotesStockees(const QStringList& Devoirs)
{
    QMap<QString, QVariant> p;
    const QString in = InListe(Devoirs, p, QStringLiteral("d"));
    TEntityQuery q(QStringLiteral("ProviderDonneeImportNotesStockees"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT N.id_proportion, N.eleve, N.note, N.proportion, N.id FROM note N "
                                               "INNER JOIN eleve E ON E.mat = N.eleve INNER JOIN personne P ON P.mat = E.mat "
                                               "WHERE N.id_proportion IN (") + in + QStringLiteral(")")},
                               p);
    QHash<QPair<int, QString>, TCNote> notes;
    for (d.First(); !d.Eof(); d.Next())
        notes.insert({d.FieldByName(QStringLiteral("id_proportion")).AsInteger(), d.FieldByName(QStringLiteral("eleve")).AsString().toUpper()},
                     TCNote(d.FieldByName(QStringLiteral("note")).AsFloat(), d.FieldByName(QStringLiteral("proportion")).AsFloat(),
                            d.FieldByName(QStringLiteral("id")).AsInteger()));
    return notes;
}

// The imported students of the class who now have a mark for every assignment of the subject in
// the sequence (upper-case keys).
QSet<QString> NotesCompletes(const TParamsImportNotes& P, const QStringList& Matricules)
{
    QSet<QString> complets;
    if (Matricules.isEmpty()) return complets;
    QMap<QString, QVariant> p{{QStringLiteral("devoir"), P.Devoir->GetId()}, {QStringLiteral("nb"), int(P.Devoirs.size())}};
    const QString in = InListe(Matricules, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeImportComplets"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT N.eleve FROM note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion"),
         QStringLiteral("WHERE P.idconfig = (SELECT idconfig FROM proportion_devoirs WHERE id = :devoir) AND N.eleve IN (") + in +
             QStringLiteral(")"),
         QStringLiteral("GROUP BY N.eleve HAVING COUNT(*) >= :nb")},
        p);
    for (d.First(); !d.Eof(); d.Next()) complets.insert(d.FieldByName(QStringLiteral("eleve")).AsString().toUpper());
    return complets;
}

// A mark to insert and a stored mark to change.
struct TNouvelleNote {
    QString Matricule;
    double Valeur;  // -1: dispensed
    int Devoir;
    double Poids;
};
struct TNoteChangee {
    int IdNote;
    double Valeur, Ancienne;  // -1: dispensed
    double Poids;
};

// The new marks, LignesParInstruction to a statement, every value bound.
void InsererNotes(const QList<TNouvelleNote>& Notes)
{
    for (qsizetype debut = 0; debut < Notes.size(); debut += LignesParInstruction) {
        QMap<QString, QVariant> p;
        QStringList tuples;
        for (qsizetype i = debut; i < std::min(Notes.size(), debut + LignesParInstruction); ++i) {
            const TNouvelleNote& n = Notes[i];
            const QString k = QString::number(i - debut);
            tuples << QStringLiteral("(:e%1, :n%1, :d%1, :p%1)").arg(k);
            p.insert(QStringLiteral("e") + k, n.Matricule);
            p.insert(QStringLiteral("n") + k, n.Valeur);
            p.insert(QStringLiteral("d") + k, n.Devoir);
            p.insert(QStringLiteral("p") + k, n.Valeur < 0 ? 0.0 : n.Poids);
        }
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO note (ELEVE, NOTE, ID_PROPORTION, PROPORTION) VALUES ") + tuples.join(QLatin1Char(',')),
                            p);
    }
}

// The stored marks changed, and their rows of the mark-change log, LignesParInstruction to a
// statement, every value bound.
void ChangerNotes(const QList<TNoteChangee>& Notes)
{
    if (Notes.isEmpty()) return;
    const QDateTime maintenant = GetServerDateTime();
    const QString poste = PosteDeTravail();
    for (qsizetype debut = 0; debut < Notes.size(); debut += LignesParInstruction) {
        QMap<QString, QVariant> p;
        QStringList notes, poids, ids, journal;
        for (qsizetype i = debut; i < std::min(Notes.size(), debut + LignesParInstruction); ++i) {
            const TNoteChangee& n = Notes[i];
            const QString k = QString::number(i - debut);
            notes << QStringLiteral("WHEN :i%1 THEN :n%1").arg(k);
            poids << QStringLiteral("WHEN :i%1 THEN :p%1").arg(k);
            ids << QLatin1Char(':') + QStringLiteral("i") + k;
            journal << QStringLiteral("(:i%1, :a%1, :n%1, :login, :date, :poste)").arg(k);
            p.insert(QStringLiteral("i") + k, n.IdNote);
            p.insert(QStringLiteral("n") + k, n.Valeur);
            p.insert(QStringLiteral("p") + k, n.Valeur < 0 ? 0.0 : n.Poids);
            p.insert(QStringLiteral("a") + k, n.Ancienne);
        }
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE note SET NOTE = CASE ID ") + notes.join(QLatin1Char(' ')) +
                                QStringLiteral(" END, PROPORTION = CASE ID ") + poids.join(QLatin1Char(' ')) +
                                QStringLiteral(" END WHERE ID IN (") + ids.join(QLatin1Char(',')) + QStringLiteral(")"),
                            p);
        p.insert(QStringLiteral("login"), Session().Login);
        p.insert(QStringLiteral("date"), maintenant);
        p.insert(QStringLiteral("poste"), poste);
        try {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO modifications_notes (ID_NOTE, ANCIENNE_NOTE, NOUVELLE_NOTE, LOGIN_INITIATEUR, "
                                               "DATE_OPERATION, POSTE_DE_TRAVAIL) VALUES ") +
                                    journal.join(QLatin1Char(',')),
                                p);
        } catch (const std::exception& e) {
            Relancer(e, QStringLiteral("Impossible d'effectuer cette opération, une erreur est survenue:\r\n"));
        }
    }
}

// The weight correction of a file's subject when it has two or three assignments (see
// TCorrectionTroisDevoirs), for the imported students who now have all their marks.
void CorrigerPoids(const TParamsImportNotes& P, const QStringList& Importes, const QHash<QString, QString>& Noms,
                   const TCorrectionTroisDevoirs& Correction)
{
    const int nb = int(P.Devoirs.size());
    if (nb != 2 && nb != 3) return;
    const QSet<QString> complets = NotesCompletes(P, Importes);
    QStringList matricules;
    QList<QPair<QString, QString>> eleves;
    for (const QString& m : Importes)
        if (complets.contains(m.toUpper())) {
            matricules << m;
            eleves.append({m, Noms.value(m.toUpper())});
        }
    if (matricules.isEmpty()) return;
    if (nb == 2) {
        CorrigeProportionsClasse(matricules, P.Matiere, P.Sequence, 2, P.Devoirs);
        return;
    }
    if (Correction) {
        if (!Correction(eleves))
            throw EEcritureAbandonnee(QStringLiteral("Les proportions n'ont pas été corrigées : aucune note n'a été importée."));
    } else if (!CorrigeProportionsClasse(matricules, P.Matiere, P.Sequence, 3, P.Devoirs).isEmpty()) {
        throw EEcritureAbandonnee(QStringLiteral("Les proportions de certains élèves doivent être corrigées à la main : aucune "
                                                 "note n'a été importée."));
    }
}

// Writes the files of one class and sequence (distinct subjects) in one transaction with their
// journal rows. Every set-up of the class in the sequence is locked first: a save of marks of the
// class waits for this one, and what is read below stays as read until the commit; the marks of the
// class in the sequence are locked before the class's sequence marks are computed from them.
QList<TBilanImportNotes> EcrireLot(const QList<TFichierVerifie>& Lot, const TCorrectionTroisDevoirs& Correction)
{
    const TLoginState& s = Session();
    const QString classe = Lot.first().P->Classe;
    const QString sequence = Lot.first().P->Sequence;
    const bool droit = !s.IsEnseignant && s.CanWrite(NOTE_MODIFICATION);
    const THorlogeServeur horloge;  // one reading of the server's clock for the change log and the journal
    QList<TBilanImportNotes> bilans;
    ExecuterEnTransaction([&] {
        bilans.clear();
        const QMap<QString, QVariant> cle{{QStringLiteral("classe"), classe}, {QStringLiteral("sequence"), sequence}};
        {
            TEntityQuery q(QStringLiteral("ProviderDonneeImportVerrou"), true);
            q.Open({QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND `sequence` = :sequence FOR UPDATE")}, cle);
        }
        const QHash<QString, bool> eleves = ElevesDeLaClasse(classe);
        QStringList devoirs;
        for (const TFichierVerifie& f : Lot) devoirs << QString::number(f.P->Devoir->GetId());
        const QHash<QPair<int, QString>, TCNote> anciennes = NotesStockees(devoirs);

        QList<TNouvelleNote> nouvelles;
        QList<TNoteChangee> changees;
        QList<QStringList> importes;
        QList<QHash<QString, QString>> noms;
        for (const TFichierVerifie& f : Lot) {
            const TParamsImportNotes& P = *f.P;
            const int devoir = P.Devoir->GetId();
            const double poids = P.Devoir->GetProportion();
            const bool remplacer = P.MettreAJour && droit;
            TBilanImportNotes bilan;
            bilan.LignesLues = int(f.Lecture.Notes.size());
            for (auto it = eleves.constBegin(); it != eleves.constEnd(); ++it)
                if (!P.EnRegleUniquement || it.value()) ++bilan.ElevesClasse;
            QStringList importesFichier;
            QHash<QString, QString> nomsFichier;
            for (const TNoteImportee& n : f.Lecture.Notes) {
                const QString cle = n.Matricule.toUpper();
                const auto e = eleves.constFind(cle);
                if (e == eleves.constEnd() || (P.EnRegleUniquement && !e.value())) {
                    ++bilan.Ignorees;
                    continue;
                }
                importesFichier << n.Matricule;
                nomsFichier.insert(cle, n.Nom);
                const auto a = anciennes.constFind({devoir, cle});
                if (a == anciennes.constEnd()) {
                    nouvelles.append({n.Matricule, Normale(n.Valeur), devoir, poids});
                    bilan.Inserees << n.Matricule;
                    ++bilan.Ajoutees;
                    if (n.Valeur < 0) ++bilan.Dispenses;
                    continue;
                }
                const double stockee = Centiemes(a->GetProportion()) == 0 ? -1.0 : a->GetNote();
                if (Centiemes(a->GetProportion()) == 0 && n.Valeur < 0) continue;  // already dispensed
                if (!remplacer || Centiemes(Normale(n.Valeur)) == Centiemes(Normale(stockee))) {
                    ++bilan.Ignorees;
                    continue;
                }
                changees.append({a->GetIdNote(), Normale(n.Valeur), Normale(stockee), poids});
                ++bilan.Modifiees;
                if (n.Valeur < 0) ++bilan.Dispenses;
            }
            bilans << bilan;
            importes << importesFichier;
            noms << nomsFichier;
        }

        InsererNotes(nouvelles);
        ChangerNotes(changees);
        for (int i = 0; i < Lot.size(); ++i) CorrigerPoids(*Lot[i].P, importes[i], noms[i], Correction);
        // The class's marks in the sequence, locked, then its sequence marks computed from them.
        {
            TEntityQuery q(QStringLiteral("ProviderDonneeImportVerrouNotes"), true);
            q.Open({QStringLiteral("SELECT COUNT(*) AS nb FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                                   "INNER JOIN note N ON N.id_proportion = P.id "
                                   "WHERE C.classe = :classe AND C.`sequence` = :sequence LOCK IN SHARE MODE")},
                   cle);
        }
        CalculerNotesSequentiellesClasses(sequence, {classe});

        QList<TLigneJournal> lignes;
        for (int i = 0; i < Lot.size(); ++i)
            if (!bilans[i].Inserees.isEmpty())
                lignes.append({s.Login,
                               QStringLiteral("[Excel] Ajout des notes de : ") + Lot[i].P->LibelleMatiere + QStringLiteral("--") + classe +
                                   QStringLiteral("--") + sequence + QStringLiteral(" : [") + bilans[i].Inserees.join(QLatin1Char(',')) +
                                   QStringLiteral("]"),
                               QStringLiteral("Ajout"), QStringLiteral("Gestion des notes")});
        EcrireLignesJournal(lignes);
    });
    return bilans;
}

} // namespace

QString TBilanImportNotes::Resume() const
{
    return QStringLiteral("Opération réalisée avec succès.\r\nNombre d'élèves de la classe : ") + QString::number(ElevesClasse) +
           QStringLiteral("\r\nNombre de ligne(s) lue(s) dans le fichier : ") + QString::number(LignesLues) +
           QStringLiteral("\r\nNombre de note(s) ajoutée(s) : ") + QString::number(Ajoutees) +
           QStringLiteral("\r\nNombre de note(s) modifiée(s) : ") + QString::number(Modifiees) +
           QStringLiteral("\r\nNombre d'élève(s) dispensé(s) : ") + QString::number(Dispenses) +
           QStringLiteral("\r\nNombre de note(s) ignorée(s) : ") + QString::number(Ignorees);
}

TLectureNotes LireFichierNotes(const QString& Fichier, TNotesAbsentes Absentes, TWorkbookSession& Classeurs)
{
    const QList<TLigneFichier> lignes = LireLignes(Fichier, Classeurs);
    QStringList matricules;
    for (const TLigneFichier& l : lignes) matricules << l.a;
    return VerifierLignes(lignes, Absentes, ExclusDefinitivement(matricules));
}

TBilanImportNotes ImporterNotes(const TParamsImportNotes& P, TWorkbookSession& Classeurs, const TCorrectionTroisDevoirs& Correction)
{
    if (!P.Devoir) throw Exception(QStringLiteral("Aucune évaluation sélectionnée."));
    return EcrireLot({{&P, LireFichierNotes(P.Fichier, P.Absentes, Classeurs)}}, Correction).first();
}

QList<TBilanImportNotes> ImporterNotesFichiers(const QList<TParamsImportNotes>& Fichiers, const TCorrectionTroisDevoirs& Correction,
                                               const std::function<void(int)>& Progression, int Seuil)
{
    const THorlogeServeur horloge;
    // Every file read first, up to the first that cannot be read or is refused by its layout; the
    // definitive exclusions of all the matricules read in one lookup; then the rows checked.
    std::exception_ptr echec;
    QList<QList<TLigneFichier>> lus;
    {
        TWorkbookSession classeurs;
        for (const TParamsImportNotes& p : Fichiers) {
            try {
                if (!p.Devoir) throw Exception(QStringLiteral("Aucune évaluation sélectionnée."));
                lus << LireLignes(p.Fichier, classeurs);
            } catch (...) {
                echec = std::current_exception();
                break;
            }
        }
    }
    QStringList matricules;
    {
        QSet<QString> vus;
        for (const QList<TLigneFichier>& lignes : lus)
            for (const TLigneFichier& l : lignes)
                if (!vus.contains(l.a)) {
                    vus.insert(l.a);
                    matricules << l.a;
                }
    }
    const QSet<QString> exclus = ExclusDefinitivement(matricules);
    QList<TFichierVerifie> verifies;
    for (int i = 0; i < lus.size(); ++i) {
        try {
            verifies.append({&Fichiers[i], VerifierLignes(lus[i], Fichiers[i].Absentes, exclus)});
        } catch (...) {
            echec = std::current_exception();
            break;
        }
    }

    // The files checked, written class by class: consecutive files of one class and sequence, each
    // subject once, in one transaction. A refused file stops the import: the files before it are
    // stored, it and the files after are not.
    QList<TBilanImportNotes> bilans;
    int inserees = 0;
    for (qsizetype debut = 0; debut < verifies.size();) {
        QList<TFichierVerifie> lot{verifies[debut]};
        QSet<QString> matieres{verifies[debut].P->Matiere};
        qsizetype fin = debut + 1;
        for (; fin < verifies.size(); ++fin) {
            const TParamsImportNotes& p = *verifies[fin].P;
            if (p.Classe != lot.first().P->Classe || p.Sequence != lot.first().P->Sequence || matieres.contains(p.Matiere)) break;
            matieres.insert(p.Matiere);
            lot << verifies[fin];
        }
        for (const TBilanImportNotes& b : EcrireLot(lot, Correction)) {
            bilans << b;
            inserees += b.Ajoutees;
            if (Progression) Progression(int(bilans.size()));
        }
        debut = fin;
    }
    if (echec) std::rethrow_exception(echec);
    if (inserees > 0 && inserees >= Seuil) ActualiserStatistiquesNotes();
    return bilans;
}

void ActualiserStatistiquesNotes()
{
    TSQLQuery analyse(nullptr, TQDataModule->TQSQLConnection);
    analyse.SQL << QStringLiteral("ANALYZE TABLE note, notes_sequentielles, modifications_notes");
    analyse.Open();
}
