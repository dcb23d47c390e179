#include "DonneesImportationNotes.h"

#include "JournalU.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"
#include "UniteNote.h"
#include "WorkbookReader.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <cmath>

#include <memory>

const QString MessageFormatNotes = QStringLiteral(
    "Opération annulée.\r\n Veuillez vérifier le format des notes saisies en respectant les règles suivantes\r\n"
    " -- Pas de ligne d'entête, la première note commence à la première ligne\r\n"
    " -- La première colonne contient le matricule, la seconde le nom, la troisième le prénom et la quatrième la note\r\n"
    " -- Seuls le matricule et la note sont obligatoires.\r\n"
    " -- Si vous n'avez pas les noms et prénoms, laissez tout simplement les colonnes 2 et 3 vides.\r\n"
    " -- La fin du fichier est détectée à la première ligne dont la cellule du matricule est vide.\r\n");

namespace {

const QString NOTE_MODIFICATION = QStringLiteral("NOTE_MODIFICATION");

double Normale(double v)
{
    return v < 0 ? -1.0 : v;
}

// The students of the list who hold a definitive exclusion, in one statement (upper-case keys).
QSet<QString> ExclusDefinitivement(const QStringList& Matricules)
{
    QSet<QString> exclus;
    if (Matricules.isEmpty()) return exclus;
    QMap<QString, QVariant> p{{QStringLiteral("typ"), QStringLiteral("Exclusion définitive")}};
    const QString in = InListe(Matricules, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeImportExclus"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT DISTINCT eleve FROM sanction WHERE typ = :typ AND eleve IN (") + in +
                                QStringLiteral(")")},
                               p);
    for (d.First(); !d.Eof(); d.Next()) exclus.insert(d.FieldByName(QStringLiteral("eleve")).AsString().toUpper());
    return exclus;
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
    const TWorkbookReader book(Fichier, Classeurs);
    if (book.WorksheetCount() != 1)
        throw ERefusImportNotes(QStringLiteral("Le classeur ") + Fichier + QStringLiteral(" doit avoir une seule feuille."));
    auto cellule = [&](int r, int c) { return book.Text(1, r, c).trimmed(); };

    // The rows up to the first empty matricule.
    struct Ligne {
        int numero;
        QString a, b, c, d;
    };
    QList<Ligne> lignes;
    for (int r = 1; r <= book.RowCount(1); ++r) {
        const QString a = cellule(r, 1);
        if (a.isEmpty()) break;
        lignes.append({r, a, cellule(r, 2), cellule(r, 3), cellule(r, 4)});
    }
    if (lignes.isEmpty()) throw ERefusImportNotes(QStringLiteral("Votre fichier est vide, aucune note à importer"));

    QStringList matricules;
    for (const Ligne& l : lignes) matricules << l.a;
    const QSet<QString> exclus = ExclusDefinitivement(matricules);

    TLectureNotes lecture;
    QStringList erreurs;
    QHash<QString, int> vus;  // matricule (upper case) -> row of its first occurrence
    const QLocale locale;
    for (const Ligne& l : lignes) {
        const QString cle = l.a.toUpper();
        if (exclus.contains(cle)) {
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

TBilanImportNotes ImporterNotes(const TParamsImportNotes& P, TWorkbookSession& Classeurs, const TCorrectionTroisDevoirs& Correction)
{
    if (!P.Devoir) throw Exception(QStringLiteral("Aucune évaluation sélectionnée."));
    const TLectureNotes lecture = LireFichierNotes(P.Fichier, P.Absentes, Classeurs);
    const TLoginState& s = Session();
    const bool remplacer = P.MettreAJour && !s.IsEnseignant && s.CanWrite(NOTE_MODIFICATION);

    TBilanImportNotes bilan;
    TLigneJournal ligne;
    ExecuterEnTransaction([&] {
        bilan = TBilanImportNotes();
        bilan.LignesLues = int(lecture.Notes.size());
        // The subject's set-up first: a save of the same marks elsewhere waits for this one, and
        // what is read below stays as read until the commit.
        VerrouillerMatiereSequence(P.Sequence, P.Classe, P.Matiere);
        QSet<QString> classe;
        {
            std::unique_ptr<QStringList> liste(TCEleve::getListMatriculeByCodeClasse(P.Classe, P.EnRegleUniquement, s.Annee));
            if (liste)
                for (const QString& m : *liste) classe.insert(m.toUpper());
        }
        bilan.ElevesClasse = int(classe.size());
        QHash<QString, TCNote> anciennes;
        const QMap<QString, TCNote> lues = TCNote::FindByIdDevoir(P.Devoir->GetId(), s.Annee);
        for (auto it = lues.constBegin(); it != lues.constEnd(); ++it) anciennes.insert(it.key().toUpper(), it.value());

        const double poids = P.Devoir->GetProportion();
        TSaisieNotesDevoir nouvelles{P.Devoir->GetId(), poids, P.Sequence, P.Classe, P.Matiere, true, {}};
        TSaisieNotesDevoir modifiees{P.Devoir->GetId(), poids, P.Sequence, P.Classe, P.Matiere, false, {}};
        QStringList importes;
        QHash<QString, QString> noms;
        for (const TNoteImportee& n : lecture.Notes) {
            const QString cle = n.Matricule.toUpper();
            if (!classe.contains(cle)) {
                ++bilan.Ignorees;
                continue;
            }
            importes << n.Matricule;
            noms.insert(cle, n.Nom);
            const auto a = anciennes.constFind(cle);
            if (a == anciennes.constEnd()) {
                nouvelles.Notes.append({n.Matricule, n.Nom, Normale(n.Valeur), 0, 0, false});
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
            modifiees.Notes.append({n.Matricule, n.Nom, Normale(n.Valeur), a->GetIdNote(), stockee, true});
            ++bilan.Modifiees;
            if (n.Valeur < 0) ++bilan.Dispenses;
        }

        EnregistrerNotesDevoir(nouvelles, modifiees, [&] {
            const int nb = int(P.Devoirs.size());
            if (nb != 2 && nb != 3) return;
            const QSet<QString> complets = NotesCompletes(P, importes);
            QStringList matricules;
            QList<QPair<QString, QString>> eleves;
            for (const QString& m : importes)
                if (complets.contains(m.toUpper())) {
                    matricules << m;
                    eleves.append({m, noms.value(m.toUpper())});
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
        });
        if (!bilan.Inserees.isEmpty())
            EcrireLigneJournal({s.Login,
                                QStringLiteral("[Excel] Ajout des notes de : ") + P.LibelleMatiere + QStringLiteral("--") + P.Classe +
                                    QStringLiteral("--") + P.Sequence + QStringLiteral(" : [") + bilan.Inserees.join(QLatin1Char(',')) +
                                    QStringLiteral("]"),
                                QStringLiteral("Ajout"), QStringLiteral("Gestion des notes")});
    });
    return bilan;
}

QList<TBilanImportNotes> ImporterNotesFichiers(const QList<TParamsImportNotes>& Fichiers, const TCorrectionTroisDevoirs& Correction,
                                               const std::function<void(int)>& Progression, int Seuil)
{
    TWorkbookSession classeurs;
    QList<TBilanImportNotes> bilans;
    int inserees = 0;
    for (const TParamsImportNotes& p : Fichiers) {
        bilans << ImporterNotes(p, classeurs, Correction);
        inserees += bilans.last().Ajoutees;
        if (Progression) Progression(int(bilans.size()));
    }
    if (inserees > 0 && inserees >= Seuil) ActualiserStatistiquesNotes();
    return bilans;
}

void ActualiserStatistiquesNotes()
{
    TSQLQuery analyse(nullptr, TQDataModule->TQSQLConnection);
    analyse.SQL << QStringLiteral("ANALYZE TABLE note, notes_sequentielles, modifications_notes");
    analyse.Open();
}
