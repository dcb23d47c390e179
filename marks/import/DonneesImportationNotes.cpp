#include "DonneesImportationNotes.h"

#include "CheminsMenu.h"
#include "EcritureEnTransaction.h"
#include "HorlogeServeur.h"
#include "JournalLignes.h"
#include "JsonTexte.h"
#include "LoginState.h"
#include "LotParallele.h"
#include "TALVENFonctionsU.h"
#include "TitresColonnes.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"
#include "UniteFonctionReport_seq.h"
#include "UniteNote.h"
#include "VerrouLignes.h"
#include "WorkbookReader.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>


const QString MessageFormatNotes = QStringLiteral(
    "Opération annulée.\r\n Veuillez vérifier le format des notes saisies en respectant les règles suivantes\r\n"
    " -- Pas de ligne d'entête, la première note commence à la première ligne\r\n"
    " -- La première colonne contient le matricule, la seconde le nom, la troisième le prénom et la quatrième la note\r\n"
    " -- Seuls le matricule et la note sont obligatoires.\r\n"
    " -- Si vous n'avez pas les noms et prénoms, laissez tout simplement les colonnes 2 et 3 vides.\r\n"
    " -- La fin du fichier est détectée quand on trouve la première ligne avec la cellule du matricule vide.\r\n");

QString ColonnesNotes()
{
    return QStringLiteral("A matricule, B nom, C prénom, D note (de 0 à 20, -1 pour un élève dispensé, vide si absente)");
}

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
    QStringList sansValeur = {};  // its cells (A to D) holding a formula whose result was never computed, such as "D7"
};

// A number of the file, with the workstation's number format, without thousands separators
// ("1,000" is not a mark): true, with it in Valeur, when the text reads as one.
bool LireNombreFichier(const QString& Texte, double& Valeur)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    Valeur = locale.toDouble(Texte, &ok);
    return ok && std::isfinite(Valeur);
}

// A mark's bounds: -1 (a dispensation), or 0 to 20.
bool DansLesBornesDUneNote(double Valeur)
{
    return Valeur == -1 || (Valeur >= 0 && Valeur <= 20);
}

// A text that reads as a mark.
bool LitUneNote(const QString& Texte)
{
    double v = 0;
    return LireNombreFichier(Texte, v) && DansLesBornesDUneNote(v);
}

// A text holding a letter: a name or a matricule, never a mark (a mark typed with another decimal
// separator holds none, and is told by the check of its row).
bool ContientUneLettre(const QString& Texte)
{
    return std::any_of(Texte.cbegin(), Texte.cend(), [](QChar c) { return c.isLetter(); });
}

// Refuses, before its rows are checked one by one, a file whose columns are not where the import
// reads them: in more than half of its rows, a mark in column A (the matricule's) with none in D,
// or a text in column D (the mark's). The refusal says what was expected and what was found, with
// the first row that shows it.
void RefuserDispositionNotes(const QList<TLigneFichier>& Lignes, const QString& Fichier)
{
    int lues = 0, notesEnA = 0, texteEnD = 0;
    const TLigneFichier* premiereA = nullptr;
    const TLigneFichier* premiereD = nullptr;
    for (const TLigneFichier& l : Lignes) {
        if (!l.sansValeur.isEmpty()) continue;  // told by the check of its row
        ++lues;
        if (LitUneNote(l.a) && !LitUneNote(l.d)) {
            ++notesEnA;
            if (!premiereA) premiereA = &l;
        }
        if (ContientUneLettre(l.d)) {
            ++texteEnD;
            if (!premiereD) premiereD = &l;
        }
    }
    QStringList trouve;
    auto exemple = [](const QString& valeur, int ligne) {
        return QStringLiteral(" (« ") + valeur + QStringLiteral(" » à la ligne ") + QString::number(ligne) + QLatin1Char(')');
    };
    if (2 * notesEnA > lues)
        trouve << QStringLiteral("la colonne A, celle du matricule, contient des notes") + exemple(premiereA->a, premiereA->numero);
    if (2 * texteEnD > lues)
        trouve << QStringLiteral("la colonne D, celle de la note, contient du texte") + exemple(premiereD->d, premiereD->numero);
    if (trouve.isEmpty()) return;
    throw ERefusImportNotes(QStringLiteral("Le classeur ") + Fichier + QStringLiteral(" ne semble pas disposé comme un fichier de notes : ") +
                            trouve.join(QStringLiteral(" ; ")) +
                            QStringLiteral(".\r\nVérifiez l'ordre des colonnes. Aucune note n'a été importée.\r\nColonnes attendues : ") +
                            ColonnesNotes() + QLatin1Char('.'));
}

// The rows of the file up to the first empty matricule; refuses a workbook of several worksheets,
// a first row that reads as column titles (a title in column A or D, where a matricule or a mark
// can be no word), a file whose first row has no matricule and one whose columns are out of place
// (RefuserDispositionNotes). A formula never computed is not an
// empty cell: its row is read, for the check to name the cell.
QList<TLigneFichier> LireLignes(const QString& Fichier, TWorkbookSession& Classeurs)
{
    const TWorkbookReader book(Fichier, Classeurs);
    if (book.WorksheetCount() != 1)
        throw ERefusImportNotes(QStringLiteral("Le classeur ") + Fichier + QStringLiteral(" doit avoir une seule feuille."));
    auto cellule = [&](int r, int c) { return book.Text(1, r, c).trimmed(); };
    QStringList titres;
    for (int c : {1, 4})
        if (EstTitreDeColonne(cellule(1, c)))
            titres << QStringLiteral("« ") + cellule(1, c) + QStringLiteral(" » en colonne ") + QLatin1Char(char('A' + c - 1));
    if (!titres.isEmpty())
        throw ERefusImportNotes(QStringLiteral("La ligne 1 du classeur ") + Fichier +
                                QStringLiteral(" ressemble à une ligne de titres de colonnes (") + titres.join(QStringLiteral(", ")) +
                                QStringLiteral(").\r\nLe fichier n'a pas de ligne de titres : supprimez cette ligne, la première note doit "
                                               "être à la ligne 1. Aucune note n'a été importée.\r\nColonnes attendues : ") +
                                ColonnesNotes() + QLatin1Char('.'));
    QList<TLigneFichier> lignes;
    for (int r = 1; r <= book.RowCount(1); ++r) {
        QStringList sansValeur;
        for (int c = 1; c <= 4; ++c)
            if (book.State(1, r, c) == TCellState::FormulaWithoutValue) sansValeur << QLatin1Char(char('A' + c - 1)) + QString::number(r);
        const QString a = cellule(r, 1);
        if (a.isEmpty() && sansValeur.isEmpty()) break;
        lignes.append({r, a, cellule(r, 2), cellule(r, 3), cellule(r, 4), sansValeur});
    }
    if (lignes.isEmpty()) throw ERefusImportNotes(QStringLiteral("Votre fichier est vide, aucune note à importer"));
    RefuserDispositionNotes(lignes, Fichier);
    return lignes;
}

// The students of the list who hold a definitive exclusion (their matricules as recorded), in one
// statement per LignesParInstruction matricules.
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
        for (d.First(); !d.Eof(); d.Next()) exclus.insert(d.FieldByName(QStringLiteral("eleve")).AsString());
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
    for (const TLigneFichier& l : Lignes) {
        const QString cle = l.a.toUpper();
        const QString nom = l.b + QStringLiteral(" ") + l.c;
        if (Exclus.contains(l.a)) {
            ++lecture.LignesExclues;
            lecture.Laissees.append({l.numero, l.a, nom, QStringLiteral("exclu définitivement")});
            continue;
        }
        const QString debut = QStringLiteral("\r\n Ligne ") + QString::number(l.numero) + QStringLiteral(", Elève de matricule ") + l.a +
                              QStringLiteral(", nom ") + l.b + QStringLiteral(" ") + l.c + QStringLiteral(" et de note ") + l.d;
        if (!l.sansValeur.isEmpty()) {
            erreurs << QStringLiteral("\r\n Ligne ") + QString::number(l.numero) + QStringLiteral(", Elève de matricule ") + l.a +
                           QStringLiteral(", nom ") + l.b + QStringLiteral(" ") + l.c +
                           (l.sansValeur.size() == 1 ? QStringLiteral(" : la cellule ") + l.sansValeur.first() +
                                                           QStringLiteral(" contient une formule dont la valeur n'a jamais été calculée")
                                                     : QStringLiteral(" : les cellules ") + l.sansValeur.join(QStringLiteral(", ")) +
                                                           QStringLiteral(" contiennent des formules dont la valeur n'a jamais été calculée")) +
                           QStringLiteral(" (ouvrez le classeur dans un tableur et enregistrez-le, ou tapez la valeur elle-même)");
            continue;
        }
        if (const auto premiere = vus.constFind(cle); premiere != vus.constEnd()) {
            erreurs << debut + QStringLiteral(" : Ce matricule figure déjà à la ligne ") + QString::number(*premiere) +
                           QStringLiteral(" du fichier (ligne en double)");
            continue;
        }
        vus.insert(cle, l.numero);
        if (l.d.isEmpty()) {
            if (Absentes == TNotesAbsentes::Zero) lecture.Notes.append({l.a, nom, 0, l.numero});
            else if (Absentes == TNotesAbsentes::Dispenser) lecture.Notes.append({l.a, nom, -1, l.numero});
            else lecture.Laissees.append({l.numero, l.a, nom, QStringLiteral("pas de note (les notes absentes sont ignorées)")});
            continue;
        }
        double v = 0;
        if (!LireNombreFichier(l.d, v)) {
            erreurs << debut + QStringLiteral(" : Cette note n'est pas un nombre. Vérifiez que vous avez utilisé le séparateur décimal "
                                              "défini dans votre système");
            continue;
        }
        if (!DansLesBornesDUneNote(v)) {
            erreurs << debut + QStringLiteral(" : La note doit être comprise entre 0 et 20, ou -1 pour les élèves dispensés");
            continue;
        }
        lecture.Notes.append({l.a, nom, v, l.numero});
    }
    if (!erreurs.isEmpty()) throw ERefusImportNotes(MessageFormatNotes + erreurs.join(QString()));
    return lecture;
}

// A file checked, ready to be written.
struct TFichierVerifie {
    const TParamsImportNotes* P;
    TLectureNotes Lecture;
};

// A student of the class who is not excluded, and his stored marks in the assignments written.
struct TEleveClasse {
    bool EnRegle = false;
    QHash<int, TCNote> Notes;  // by assignment
};

// The students of the class who are not excluded (by matricule as recorded: a row of the file names
// a student when its matricule is his to the letter), each with his stored marks in the
// assignments, in one statement. Their rows are locked until the end of the import, as every save
// of a grid locks its students: a deletion or a class transfer of one of them, under way on another
// workstation, is waited for, and the import finds him as it left him.
QHash<QString, TEleveClasse> ElevesDeLaClasse(const QString& Classe, const QStringList& Devoirs)
{
    QMap<QString, QVariant> p{{QStringLiteral("classe"), Classe}};
    const QString in = InListe(Devoirs, p, QStringLiteral("d"));
    TEntityQuery q(QStringLiteral("ProviderDonneeImportEleves"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, E.en_regle, N.id_proportion, N.note, N.proportion, N.id FROM eleve E "
                                               "INNER JOIN personne P ON P.mat = E.mat"),
                                QStringLiteral("LEFT JOIN note N ON N.eleve = E.mat AND N.id_proportion IN (") + in + QStringLiteral(")"),
                                QStringLiteral("WHERE E.idclasse = :classe AND E.exclu = '0' LOCK IN SHARE MODE")},
                               p);
    QHash<QString, TEleveClasse> eleves;
    for (d.First(); !d.Eof(); d.Next()) {
        TEleveClasse& e = eleves[d.FieldByName(QStringLiteral("mat")).AsString()];
        e.EnRegle = d.FieldByName(QStringLiteral("en_regle")).AsString() == QLatin1String("1");
        if (d.FieldByName(QStringLiteral("id")).IsNull()) continue;
        e.Notes.insert(d.FieldByName(QStringLiteral("id_proportion")).AsInteger(),
                       TCNote(d.FieldByName(QStringLiteral("note")).AsFloat(), d.FieldByName(QStringLiteral("proportion")).AsFloat(),
                              d.FieldByName(QStringLiteral("id")).AsInteger()));
    }
    return eleves;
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

// The new marks, LignesParInstruction to a statement: the rows go bound as one value, read by the
// server in their order.
void InsererNotes(const QList<TNouvelleNote>& Notes)
{
    for (qsizetype debut = 0; debut < Notes.size(); debut += LignesParInstruction) {
        TLignesJson lignes;
        for (qsizetype i = debut; i < std::min(Notes.size(), debut + LignesParInstruction); ++i) {
            const TNouvelleNote& n = Notes[i];
            lignes.Ligne();
            lignes.Texte(n.Matricule);
            lignes.Nombre(n.Valeur);
            lignes.Entier(n.Devoir);
            lignes.Nombre(n.Valeur < 0 ? 0.0 : n.Poids);
        }
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO note (ELEVE, NOTE, ID_PROPORTION, PROPORTION) "
                                           "SELECT J.eleve, J.note, J.devoir, J.poids FROM JSON_TABLE(:lignes, '$[*]' COLUMNS ("
                                           "rang FOR ORDINALITY, eleve VARCHAR(255) PATH '$[0]', note DOUBLE PATH '$[1]', "
                                           "devoir INT PATH '$[2]', poids DOUBLE PATH '$[3]')) J ORDER BY J.rang"),
                            {{QStringLiteral("lignes"), lignes.Json()}});
    }
}

// The stored marks changed, and their rows of the mark-change log, LignesParInstruction to a
// statement, the rows bound as one value.
void ChangerNotes(const QList<TNoteChangee>& Notes)
{
    if (Notes.isEmpty()) return;
    const QDateTime maintenant = GetServerDateTime();
    const QString poste = PosteDeTravail();
    const QString colonnes = QStringLiteral("JSON_TABLE(:lignes, '$[*]' COLUMNS (rang FOR ORDINALITY, id INT PATH '$[0]', "
                                            "note DOUBLE PATH '$[1]', ancienne DOUBLE PATH '$[2]', poids DOUBLE PATH '$[3]')) J");
    for (qsizetype debut = 0; debut < Notes.size(); debut += LignesParInstruction) {
        TLignesJson lignes;
        for (qsizetype i = debut; i < std::min(Notes.size(), debut + LignesParInstruction); ++i) {
            const TNoteChangee& n = Notes[i];
            lignes.Ligne();
            lignes.Entier(n.IdNote);
            lignes.Nombre(n.Valeur);
            lignes.Nombre(n.Ancienne);
            lignes.Nombre(n.Valeur < 0 ? 0.0 : n.Poids);
        }
        QMap<QString, QVariant> p{{QStringLiteral("lignes"), lignes.Json()}};
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE note N INNER JOIN ") + colonnes +
                                QStringLiteral(" ON J.id = N.ID SET N.NOTE = J.note, N.PROPORTION = J.poids"),
                            p);
        p.insert(QStringLiteral("login"), Session().Login);
        p.insert(QStringLiteral("date"), maintenant);
        p.insert(QStringLiteral("poste"), poste);
        try {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO modifications_notes (ID_NOTE, ANCIENNE_NOTE, NOUVELLE_NOTE, LOGIN_INITIATEUR, "
                                               "DATE_OPERATION, POSTE_DE_TRAVAIL) SELECT J.id, J.ancienne, J.note, :login, :date, :poste "
                                               "FROM ") +
                                    colonnes + QStringLiteral(" ORDER BY J.rang"),
                                p);
        } catch (const std::exception& e) {
            Relancer(e, QStringLiteral("Impossible d'effectuer cette opération, une erreur est survenue:\r\n"));
        }
    }
}

// The students imported by a file of the class, and their names (upper-case keys).
struct TImportes {
    const TParamsImportNotes* P;
    QStringList Matricules;
    QHash<QString, QString> Noms;
};

// The files whose subject has two or three assignments: by file, the imported students who now
// have a mark for every assignment of the subject in the sequence (upper-case keys), in one
// statement for all the files.
QList<QSet<QString>> NotesCompletes(const QList<const TImportes*>& Fichiers)
{
    QList<QSet<QString>> complets(Fichiers.size());
    QStringList devoirs, matricules;
    QSet<QString> vus;
    for (const TImportes* f : Fichiers) {
        devoirs << QString::number(f->P->Devoir->GetId());
        for (const QString& m : f->Matricules)
            if (!vus.contains(m.toUpper())) {
                vus.insert(m.toUpper());
                matricules << m;
            }
    }
    if (matricules.isEmpty()) return complets;
    for (qsizetype debut = 0; debut < matricules.size(); debut += LignesParInstruction) {
        QMap<QString, QVariant> p;
        const QString d = InListe(devoirs, p, QStringLiteral("d"));
        const QString m = InListe(matricules.mid(debut, LignesParInstruction), p, QStringLiteral("m"));
        TEntityQuery q(QStringLiteral("ProviderDonneeImportComplets"), true);
        TClientDataSet& r = q.Open({QStringLiteral("SELECT D.id AS devoir, N.eleve, COUNT(*) AS nb FROM proportion_devoirs D"),
                                    QStringLiteral("INNER JOIN proportion_devoirs P ON P.idconfig = D.idconfig "
                                                   "INNER JOIN note N ON N.id_proportion = P.id"),
                                    QStringLiteral("WHERE D.id IN (") + d + QStringLiteral(") AND N.eleve IN (") + m + QStringLiteral(")"),
                                    QStringLiteral("GROUP BY D.id, N.eleve")},
                                   p);
        QHash<int, QHash<QString, int>> nombres;  // assignment -> upper-case matricule -> marks
        for (r.First(); !r.Eof(); r.Next())
            nombres[r.FieldByName(QStringLiteral("devoir")).AsInteger()][r.FieldByName(QStringLiteral("eleve")).AsString().toUpper()] +=
                r.FieldByName(QStringLiteral("nb")).AsInteger();
        for (int i = 0; i < Fichiers.size(); ++i) {
            const QHash<QString, int> n = nombres.value(Fichiers[i]->P->Devoir->GetId());
            for (auto it = n.constBegin(); it != n.constEnd(); ++it)
                if (it.value() >= Fichiers[i]->P->Devoirs.size()) complets[i].insert(it.key());
        }
    }
    return complets;
}

// The weight correction of the files whose subject has two assignments, for their students who
// now have both marks, as the correction of one student decides it: every subject of the class at
// once, its marks read in one statement and the weights written in one.
void CorrigerPoidsDeuxDevoirs(const QList<QPair<const TParamsImportNotes*, QStringList>>& Fichiers)
{
    if (Fichiers.isEmpty()) return;
    QStringList matieres, matricules;
    QSet<QString> vus;
    for (const auto& [P, eleves] : Fichiers) {
        matieres << P->Matiere;
        for (const QString& m : eleves)
            if (!vus.contains(m.toUpper())) {
                vus.insert(m.toUpper());
                matricules << m;
            }
    }
    // By upper-case subject and matricule, the student's marks in the subject and sequence.
    QHash<QPair<QString, QString>, QVector<TElement>> elements;
    for (qsizetype debut = 0; debut < matricules.size(); debut += LignesParInstruction) {
        QMap<QString, QVariant> p{{QStringLiteral("SEQUENCE"), Fichiers.first().first->Sequence}};
        const QString in = InListe(matieres, p, QStringLiteral("c"));
        const QString m = InListe(matricules.mid(debut, LignesParInstruction), p, QStringLiteral("e"));
        TEntityQuery q(QStringLiteral("ProviderDonneeImportPoids"), true);
        TClientDataSet& d = q.Open(
            {QStringLiteral("SELECT CN.MATIERE, N.ELEVE, N.ID AS ID_NOTE, P.ID AS ID_PROPORTION, N.PROPORTION, N.NOTE"),
             QStringLiteral("FROM config_nb_devoir_seq CN INNER JOIN proportion_devoirs P ON CN.ID = P.IDCONFIG"),
             QStringLiteral("INNER JOIN note N ON P.ID = N.ID_PROPORTION"),
             QStringLiteral("WHERE CN.`SEQUENCE` = :SEQUENCE AND CN.MATIERE IN (") + in + QStringLiteral(") AND N.ELEVE IN (") + m +
                 QStringLiteral(")"),
             QStringLiteral("ORDER BY CN.MATIERE, N.ELEVE, P.ID, N.ID")},
            p);
        for (d.First(); !d.Eof(); d.Next()) {
            const double poids = d.FieldByName(QStringLiteral("PROPORTION")).AsFloat();
            const bool compte = Centiemes(poids) != 0;
            elements[{d.FieldByName(QStringLiteral("MATIERE")).AsString().toUpper(), d.FieldByName(QStringLiteral("ELEVE")).AsString().toUpper()}]
                .append(TElement(d.FieldByName(QStringLiteral("ID_PROPORTION")).AsInteger(),
                                 d.FieldByName(QStringLiteral("ID_NOTE")).AsInteger(), d.FieldByName(QStringLiteral("NOTE")).AsFloat(),
                                 compte ? poids : 0, compte));
        }
    }
    // The weights to write, by mark: 100 for the one counted mark beside a dispensed one, the
    // assignments' own weights for the students dispensed from none whose weights are not theirs.
    TLignesJson poids;
    for (const auto& [P, eleves] : Fichiers)
        for (const QString& m : eleves) {
            const QVector<TElement> e = elements.value({P->Matiere.toUpper(), m.toUpper()});
            const TDecisionProportions decision = DecisionProportions(e, 2);
            if (decision.genre == TDecisionProportions::Cent) {
                poids.Ligne();
                poids.Entier(decision.IdNote);
                poids.Nombre(100.0);
            } else if (decision.genre == TDecisionProportions::Configurees) {
                for (int i = 0; i < 2 && i < P->Devoirs.size(); ++i) {
                    if (!P->Devoirs[i]) continue;
                    for (const TElement& x : e)
                        if (x.GetIdProportion() == P->Devoirs[i]->GetId()) {
                            poids.Ligne();
                            poids.Entier(x.GetIdNote());
                            poids.Nombre(P->Devoirs[i]->GetProportion());
                        }
                }
            }
        }
    if (poids.Vide()) return;
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("UPDATE note N INNER JOIN JSON_TABLE(:poids, '$[*]' COLUMNS (id INT PATH '$[0]', "
                                       "poids DOUBLE PATH '$[1]')) J ON J.id = N.ID SET N.PROPORTION = J.poids"),
                        {{QStringLiteral("poids"), poids.Json()}});
}

// The weight correction of the files of a class whose subject has two or three assignments, for
// the imported students who now have all their marks: the students found in one statement, the
// subjects of two assignments corrected together, then each subject of three in turn with the
// answer asked before the transaction (Partages, by file; none when nobody may be asked: a share
// needed then stops the import).
void CorrigerPoids(const QList<TImportes>& Fichiers, const QList<TPartageProportions>* Partages)
{
    QList<const TImportes*> corriges;
    QList<int> rangs;  // of each file corrected in Fichiers
    for (int i = 0; i < Fichiers.size(); ++i)
        if ((Fichiers[i].P->Devoirs.size() == 2 || Fichiers[i].P->Devoirs.size() == 3) && !Fichiers[i].Matricules.isEmpty()) {
            corriges << &Fichiers[i];
            rangs << i;
        }
    const QList<QSet<QString>> complets = NotesCompletes(corriges);
    QList<QPair<const TParamsImportNotes*, QStringList>> deux;
    QList<QPair<int, QStringList>> trois;  // file, its students with every mark
    for (int i = 0; i < corriges.size(); ++i) {
        QStringList matricules;
        for (const QString& m : corriges[i]->Matricules)
            if (complets[i].contains(m.toUpper())) matricules << m;
        if (corriges[i]->P->Devoirs.size() == 2) {
            if (!matricules.isEmpty()) deux.append({corriges[i]->P, matricules});
        } else {
            trois.append({rangs[i], matricules});
        }
    }
    CorrigerPoidsDeuxDevoirs(deux);
    for (const auto& [rang, matricules] : trois) {
        const TParamsImportNotes& P = *Fichiers[rang].P;
        const TPartageProportions* partage = Partages && rang < Partages->size() ? &(*Partages)[rang] : nullptr;
        if (!AppliquerPartage(P.Classe, P.Matiere, P.Sequence, matricules, P.Devoirs, partage))
            throw EEcritureAbandonnee(QStringLiteral("Les proportions de certains élèves doivent être corrigées à la main : aucune "
                                                     "note n'a été importée."));
    }
}

// The files of one class and sequence sorted against the class's students and their stored marks:
// what each file inserts, changes and leaves, and the students it writes.
struct TClassement {
    QList<TBilanImportNotes> Bilans;
    QList<TNouvelleNote> Nouvelles;
    QList<TNoteChangee> Changees;
    QList<TImportes> Importes;
    QList<QList<TChangementNote>> Changements;  // by file: the marks it writes, for the weight correction
};

TClassement Classer(const QList<TFichierVerifie>& Lot, const QHash<QString, TEleveClasse>& eleves, bool droit)
{
    TClassement c;
    for (const TFichierVerifie& f : Lot) {
        const TParamsImportNotes& P = *f.P;
        const int devoir = P.Devoir->GetId();
        const double poids = P.Devoir->GetProportion();
        const bool remplacer = P.MettreAJour && droit;
        TBilanImportNotes bilan;
        bilan.Classe = P.Classe;
        bilan.LignesLues = int(f.Lecture.Notes.size());
        for (auto it = eleves.constBegin(); it != eleves.constEnd(); ++it)
            if (!P.EnRegleUniquement || it->EnRegle) ++bilan.ElevesClasse;
        TImportes fichier{&P, {}, {}};
        QList<TChangementNote> changements;
        auto ignoree = [&](const TNoteImportee& n, const QString& raison) {
            ++bilan.Ignorees;
            bilan.DetailIgnorees.append({n.Ligne, n.Matricule, n.Nom, raison});
        };
        for (const TNoteImportee& n : f.Lecture.Notes) {
            const QString cle = n.Matricule.toUpper();
            const auto e = eleves.constFind(n.Matricule);
            if (e == eleves.constEnd()) {
                ++bilan.HorsClasse;
                ignoree(n, QStringLiteral("hors de la classe ") + P.Classe + QStringLiteral(" (autre classe, matricule inconnu, exclu ou suspendu)"));
                continue;
            }
            if (P.EnRegleUniquement && !e->EnRegle) {
                ++bilan.PasEnRegle;
                ignoree(n, QStringLiteral("pas en règle (seuls les élèves en règle sont importés)"));
                continue;
            }
            fichier.Matricules << n.Matricule;
            fichier.Noms.insert(cle, n.Nom);
            const auto a = e->Notes.constFind(devoir);
            if (a == e->Notes.constEnd()) {
                c.Nouvelles.append({n.Matricule, Normale(n.Valeur), devoir, poids});
                changements.append({n.Matricule, devoir, n.Valeur < 0 ? 0.0 : poids});
                bilan.Inserees << n.Matricule;
                ++bilan.Ajoutees;
                if (n.Valeur < 0) ++bilan.Dispenses;
                continue;
            }
            // A mark changes when its value differs from the value stored; a dispensed mark
            // (weight 0) keeps its value, which re-imported leaves it dispensed. Imported as -1 or as
            // that kept value, the student stays dispensed and is told so: his mark does not count,
            // whatever value it keeps.
            const double stockee = a->GetNote();
            const bool dispense = Centiemes(a->GetProportion()) == 0;
            if (dispense && (n.Valeur < 0 || Centiemes(Normale(n.Valeur)) == Centiemes(Normale(stockee)))) {  // already dispensed
                ++bilan.DejaDispenses;
                bilan.DetailAutres.append({n.Ligne, n.Matricule, n.Nom, QStringLiteral("déjà dispensé")});
                continue;
            }
            if (remplacer && Centiemes(Normale(n.Valeur)) == Centiemes(Normale(stockee))) {
                ++bilan.Identiques;
                ignoree(n, QStringLiteral("même note que celle déjà enregistrée"));
                continue;
            }
            if (!remplacer) {
                ++bilan.Gardees;
                // The stored mark as the grids show it: a dispensed one as such.
                ignoree(n, QStringLiteral("note déjà enregistrée (") +
                               (dispense ? QStringLiteral("dispensé") : QLocale().toString(Normale(stockee), 'g', QLocale::FloatingPointShortest)) +
                               QStringLiteral("), gardée"));
                continue;
            }
            c.Changees.append({a->GetIdNote(), Normale(n.Valeur), Normale(stockee), poids});
            changements.append({n.Matricule, devoir, n.Valeur < 0 ? 0.0 : poids});
            ++bilan.Modifiees;
            if (n.Valeur < 0) ++bilan.Dispenses;
        }
        bilan.DetailAutres += f.Lecture.Laissees;
        std::sort(bilan.DetailAutres.begin(), bilan.DetailAutres.end(),
                  [](const TLigneNonImportee& a, const TLigneNonImportee& b) { return a.Ligne < b.Ligne; });
        c.Bilans << bilan;
        c.Importes << fichier;
        c.Changements << changements;
    }
    return c;
}

// Before the questions of the files whose subject has three assignments: the assignments the form
// lists for them, against those recorded now (one statement for the lot). A file's assignment
// removed meanwhile is refused as the transaction refuses it, and the assignments of its subject
// changed meanwhile too: no question is asked about weights of assignments that are no more (the
// transaction checks them again under its locks).
void RefuserDevoirsChanges(const QList<TFichierVerifie>& Lot)
{
    QStringList matieres;
    for (const TFichierVerifie& f : Lot)
        if (f.P->Devoirs.size() == 3) matieres << f.P->Matiere;
    if (matieres.isEmpty()) return;
    QMap<QString, QVariant> p{{QStringLiteral("classe"), Lot.first().P->Classe}, {QStringLiteral("sequence"), Lot.first().P->Sequence}};
    const QString in = InListe(matieres, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeImportDevoirsActuels"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT C.matiere, P.id FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P "
                                               "ON P.idconfig = C.id WHERE C.classe = :classe AND C.`sequence` = :sequence AND C.matiere IN (") +
                                in + QLatin1Char(')')},
                               p);
    QHash<QString, QList<int>> actuels;  // upper-case subject -> its assignments now
    for (d.First(); !d.Eof(); d.Next())
        actuels[d.FieldByName(QStringLiteral("matiere")).AsString().toUpper()] << d.FieldByName(QStringLiteral("id")).AsInteger();
    for (const TFichierVerifie& f : Lot) {
        const TParamsImportNotes& P = *f.P;
        if (P.Devoirs.size() != 3) continue;
        QList<int> ids = actuels.value(P.Matiere.toUpper()), listes;
        if (!ids.contains(P.Devoir->GetId()))
            throw ERefus(MessageDevoirRetire(P.Devoir->GetIntitule(), QStringLiteral("Aucune note n'a été importée.")));
        for (const TCDevoir* d : P.Devoirs)
            if (d) listes << d->GetId();
        std::sort(ids.begin(), ids.end());
        std::sort(listes.begin(), listes.end());
        if (ids != listes)
            throw TPartagePerime(QStringLiteral("Les évaluations de la matière %1 (classe %2, séquence %3) ont changé, sur ce poste ou sur "
                                                "un autre, depuis leur affichage : aucune note n'a été importée. Choisissez à nouveau "
                                                "l'évaluation et recommencez.")
                                     .arg(P.LibelleMatiere, P.Classe, P.Sequence));
    }
}

// The questions of the files whose subject has three assignments, before the transaction: the
// students of each file who will have every mark once it is written and whose weights must then be
// shared by hand, read from the marks as they are now (nothing locked). False when the user gave up
// one of them.
bool DemanderPartages(const QList<TFichierVerifie>& Lot, const QStringList& Devoirs, bool Droit, const TCorrectionTroisDevoirs& Correction,
                      QList<TPartageProportions>& Partages)
{
    Partages.clear();
    for (int i = 0; i < Lot.size(); ++i) Partages.append({Lot[i].P->Classe, Lot[i].P->Matiere, Lot[i].P->Sequence, {}, {}, {}});
    bool trois = false;
    for (const TFichierVerifie& f : Lot) trois = trois || f.P->Devoirs.size() == 3;
    if (!trois) return true;
    RefuserDevoirsChanges(Lot);
    const TClassement c = Classer(Lot, ElevesDeLaClasse(Lot.first().P->Classe, Devoirs), Droit);
    for (int i = 0; i < Lot.size(); ++i) {
        const TParamsImportNotes& P = *Lot[i].P;
        if (P.Devoirs.size() != 3 || c.Importes[i].Matricules.isEmpty()) continue;
        const QMap<QString, QVector<TElement>> notes = NotesApres(c.Importes[i].Matricules, P.Matiere, P.Sequence, c.Changements[i]);
        QList<QPair<QString, QString>> eleves;
        for (const QString& m : c.Importes[i].Matricules) {
            int nombre = 0;
            for (const TElement& e : notes.value(m.toUpper()))
                if (e.GetIdNote() != 0) ++nombre;
            if (nombre >= P.Devoirs.size()) eleves.append({m, c.Importes[i].Noms.value(m.toUpper())});
        }
        Partages[i] = PrevoirPartage(P.Classe, P.Matiere, P.Sequence, eleves, notes);
        if (!Partages[i].Vide() && !Correction(Partages[i])) return false;
    }
    return true;
}

// Writes the files of one class and sequence (distinct subjects) in one transaction with their
// journal rows, dated by the caller's reading of the server's clock. The set-ups of the files'
// subjects in the class and sequence are locked first, with their assignments and stored marks: a
// save of marks of those subjects, or the removal of one of their assignments, waits for this one,
// a write of those marks not yet committed is waited for, and the marks read below (the files'
// assignments, and the other assignments of their subjects for the weight correction) stay as read
// until the commit. The set-ups are locked with their guard rows as a save of the grid locks its
// subject's (VerrouillerMatieresSequence), so that the removal of an assignment on another node of
// a cluster collides with the import. An assignment of a file removed meanwhile takes no mark: the
// import is refused (ERefus naming it), nothing written. Only marks are written: the class's
// sequence marks are left as they are, for the sequence-marks computation to make from these marks
// when it is run.
QList<TBilanImportNotes> EcrireLot(const QList<TFichierVerifie>& Lot, const TCorrectionTroisDevoirs& Correction)
{
    const TLoginState& s = Session();
    const QString classe = Lot.first().P->Classe;
    const QString sequence = Lot.first().P->Sequence;
    const bool droit = !s.IsEnseignant && s.CanWrite(NOTE_MODIFICATION);
    QStringList devoirs;
    for (const TFichierVerifie& f : Lot) devoirs << QString::number(f.P->Devoir->GetId());
    // The weights to share by hand are asked first: nothing is locked while the user answers.
    QList<TPartageProportions> partages;
    if (Correction && !DemanderPartages(Lot, devoirs, droit, Correction, partages))
        throw EEcritureAbandonnee(QStringLiteral("Les proportions n'ont pas été corrigées : aucune note n'a été importée."));
    QList<TBilanImportNotes> bilans;
    ExecuterEnTransaction([&] {
        bilans.clear();
        // The set-ups of the files' subjects in the class and sequence, locked with their guard rows
        // as a save of the grid locks its subject's; then their assignments and their stored marks,
        // locked in one statement.
        {
            QStringList matieres;
            for (const TFichierVerifie& f : Lot) matieres << f.P->Matiere;
            VerrouillerMatieresSequence(sequence, classe, matieres);
            // A teacher imports the marks of his own subjects only, as they are now.
            RefuserMatieresNonConfiees(classe, matieres, QStringLiteral("Aucune note n'a été importée."));
            QMap<QString, QVariant> cle{{QStringLiteral("classe"), classe}, {QStringLiteral("sequence"), sequence}};
            const QString in = InListe(matieres, cle, QStringLiteral("m"));
            TEntityQuery q(QStringLiteral("ProviderDonneeImportVerrou"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT P.id AS devoir, COUNT(N.id) AS nb FROM config_nb_devoir_seq C "
                                                       "INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                                                       "LEFT JOIN note N ON N.id_proportion = P.id "
                                                       "WHERE C.classe = :classe AND C.`sequence` = :sequence AND C.matiere IN (") +
                                            in + QStringLiteral(") GROUP BY P.id FOR UPDATE")},
                                       cle);
            // An assignment of a file removed meanwhile (on this workstation or another) takes no mark.
            QSet<int> presents;
            for (d.First(); !d.Eof(); d.Next()) presents.insert(d.FieldByName(QStringLiteral("devoir")).AsInteger());
            for (const TFichierVerifie& f : Lot)
                if (!presents.contains(f.P->Devoir->GetId()))
                    throw ERefus(MessageDevoirRetire(f.P->Devoir->GetIntitule(), QStringLiteral("Aucune note n'a été importée.")));
        }
        const TClassement c = Classer(Lot, ElevesDeLaClasse(classe, devoirs), droit);
        bilans = c.Bilans;
        // The students who get a first mark: on a node of a cluster their guard rows make a deletion
        // of one of them on another node collide with this import (a changed mark collides by its own
        // row), and no other save (VerrouLignes.h).
        QStringList nouveaux;
        for (const TNouvelleNote& n : c.Nouvelles) nouveaux << n.Matricule;
        GarderParents(TParentGarde::Eleve, nouveaux);
        InsererNotes(c.Nouvelles);
        ChangerNotes(c.Changees);
        CorrigerPoids(c.Importes, Correction ? &partages : nullptr);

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

// The lines of the files read in list order, several files at once (reading a workbook is the
// unzipping and parsing of it, work for a processor each), up to the first that cannot be read or
// is refused by its layout: its error goes to Echec and the files after it are dropped. Each
// worker reads through a workbook session of its own.
QList<QList<TLigneFichier>> LireLesFichiers(const QList<TParamsImportNotes>& Fichiers, std::exception_ptr& Echec)
{
    QList<QList<TLigneFichier>> lus;
    const int total = int(Fichiers.size());
    if (total == 0) return lus;
    std::vector<QList<TLigneFichier>> lignes(static_cast<size_t>(total));
    TLotParallele lot(total, QThread::idealThreadCount(), [&]() -> TLotParallele::TEtape {
        auto classeurs = std::make_shared<TWorkbookSession>();
        return [&, classeurs](int debut, int fin) {
            for (int i = debut; i < fin; ++i) {
                if (!Fichiers[i].Devoir) throw Exception(QStringLiteral("Aucune évaluation sélectionnée."));
                lignes[static_cast<size_t>(i)] = LireLignes(Fichiers[i].Fichier, *classeurs);
            }
        };
    });
    for (int i = 0; i < total; ++i) {
        try {
            while (!lot.Attendre(i, 1000)) {
            }
        } catch (...) {
            Echec = std::current_exception();
            break;
        }
        lus << std::move(lignes[static_cast<size_t>(i)]);
    }
    return lus;
}


// Every file read first (several at once), up to the first that cannot be read or is refused by its
// layout; the definitive exclusions of all the matricules read in one lookup; then the rows checked
// in list order, up to the first file refused. The error that stops goes to Echec.
QList<TFichierVerifie> LireEtVerifier(const QList<TParamsImportNotes>& Fichiers, std::exception_ptr& Echec)
{
    const QList<QList<TLigneFichier>> lus = LireLesFichiers(Fichiers, Echec);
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
            Echec = std::current_exception();
            break;
        }
    }
    return verifies;
}

} // namespace

namespace {

// The rows, one a line: the matricule, the name when the file gives one, the row and why; at most
// TBilanImportNotes::LignesDetaillees of them, then how many more.
QString Detail(const QList<TLigneNonImportee>& Lignes)
{
    QString texte;
    for (qsizetype i = 0; i < std::min<qsizetype>(Lignes.size(), TBilanImportNotes::LignesDetaillees); ++i) {
        const TLigneNonImportee& l = Lignes[i];
        const QString nom = l.Nom.trimmed();
        texte += QStringLiteral("\r\n  - ") + l.Matricule + (nom.isEmpty() ? QString() : QStringLiteral(" (") + nom + QLatin1Char(')')) +
                 QStringLiteral(", ligne ") + QString::number(l.Ligne) + QStringLiteral(" : ") + l.Raison;
    }
    if (Lignes.size() > TBilanImportNotes::LignesDetaillees)
        texte += QStringLiteral("\r\n  ... et ") + QString::number(Lignes.size() - TBilanImportNotes::LignesDetaillees) +
                 QStringLiteral(" autre(s)");
    return texte;
}

} // namespace

QString TBilanImportNotes::Resume() const
{
    return (RienImporte() ? QStringLiteral("Aucune note n'a été importée") + Raisons() + QStringLiteral("\r\n")
                          : QStringLiteral("Opération réalisée avec succès.\r\n")) +
           QStringLiteral("Nombre d'élèves de la classe : ") + QString::number(ElevesClasse) +
           QStringLiteral("\r\nNombre de ligne(s) lue(s) dans le fichier : ") + QString::number(LignesLues) +
           QStringLiteral("\r\nNombre de note(s) ajoutée(s) :") + QString::number(Ajoutees) +
           QStringLiteral("\r\nNombre de note(s) modifiée(s) : ") + QString::number(Modifiees) +
           QStringLiteral("\r\nNombre d'élève(s) dispensé(s) : ") + QString::number(Dispenses) +
           QStringLiteral("\r\nNombre de note(s) ignorée(s) : ") + QString::number(Ignorees) + Detail(DetailIgnorees) +
           (DetailAutres.isEmpty() ? QString()
                                   : QStringLiteral("\r\nAutre(s) ligne(s) du fichier sans note enregistrée : ") +
                                         QString::number(DetailAutres.size()) + Detail(DetailAutres));
}

QString TBilanImportNotes::Raisons() const
{
    if (LignesLues == 0) return QStringLiteral(" : le fichier ne porte aucune note à importer.");
    if (HorsClasse == LignesLues)
        return QStringLiteral(" : aucun des matricules lus dans la première colonne (A) n'est celui d'un élève de la classe ") + Classe +
               QStringLiteral(". Vérifiez que les colonnes sont dans l'ordre matricule, nom, prénom, note.");
    QStringList raisons;
    if (HorsClasse > 0) raisons << QString::number(HorsClasse) + QStringLiteral(" matricule(s) hors de la classe ") + Classe;
    if (PasEnRegle > 0) raisons << QString::number(PasEnRegle) + QStringLiteral(" élève(s) qui ne sont pas en règle");
    if (Gardees > 0)
        raisons << QString::number(Gardees) +
                       QStringLiteral(" note(s) déjà enregistrée(s), gardée(s) : elles ne sont remplacées que sur demande, par un "
                                      "utilisateur qui a le droit de modifier les notes");
    if (Identiques > 0) raisons << QString::number(Identiques) + QStringLiteral(" note(s) identique(s) à celle(s) déjà enregistrée(s)");
    if (DejaDispenses > 0) raisons << QString::number(DejaDispenses) + QStringLiteral(" élève(s) déjà dispensé(s)");
    return QStringLiteral(" : ") + raisons.join(QStringLiteral(" ; ")) + QLatin1Char('.');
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
    const THorlogeServeur horloge;  // one reading of the server's clock for the change log and the journal
    return EcrireLot({{&P, LireFichierNotes(P.Fichier, P.Absentes, Classeurs)}}, Correction).first();
}

QList<TLectureNotes> LireFichiersNotes(const QList<TParamsImportNotes>& Fichiers)
{
    std::exception_ptr echec;
    QList<TLectureNotes> lectures;
    for (TFichierVerifie& f : LireEtVerifier(Fichiers, echec)) lectures << std::move(f.Lecture);
    if (echec) std::rethrow_exception(echec);
    return lectures;
}

QList<TBilanImportNotes> ImporterNotesFichiers(const QList<TParamsImportNotes>& Fichiers, const TCorrectionTroisDevoirs& Correction,
                                               const std::function<void(int)>& Progression, int Seuil)
{
    // One reading of the server's clock for the change logs and the journal rows of every class.
    const THorlogeServeur horloge;
    std::exception_ptr echec;
    const QList<TFichierVerifie> verifies = LireEtVerifier(Fichiers, echec);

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
    analyse.SQL << QStringLiteral("ANALYZE TABLE note, modifications_notes");
    analyse.Open();
}

QStringList SectionsSansLangue()
{
    TEntityQuery q(QStringLiteral("ProviderDonneeImportationSectionsSansLangue"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT S.code FROM section S LEFT JOIN langue L ON L.id = S.id_langue "
                                               "WHERE L.id IS NULL ORDER BY S.code")});
    QStringList codes;
    for (d.First(); !d.Eof(); d.Next()) codes << d.FieldByName(QStringLiteral("code")).AsString();
    return codes;
}

QString MessageAucuneSection(const QStringList& SansLangue)
{
    if (SansLangue.isEmpty())
        return QStringLiteral("Aucune section enregistrée.\r\nCréez-en dans ") + CheminMenuSections + QLatin1Char('.');
    const bool une = SansLangue.size() == 1;
    return (une ? QStringLiteral("Aucune section ne peut être choisie : la section %1 n'a pas de langue.\r\nDonnez-lui une langue dans ")
                : QStringLiteral("Aucune section ne peut être choisie : les sections %1 n'ont pas de langue.\r\nDonnez-leur une langue dans "))
               .arg(SansLangue.join(QStringLiteral(", "))) +
           CheminMenuSections + QLatin1Char('.');
}
