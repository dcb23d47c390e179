/*
 * Answers, from the database, whether a computation may run, and prepares the ones made for a
 * single student. The Refus functions return a text, empty when nothing stands in the way, for a
 * form to show before it starts. The Verrouiller functions repeat those checks inside the caller's
 * transaction, after taking locks, and raise ERefus, which undoes the whole. The locks are taken
 * in one order, the class's set-ups and then the student, and new code should keep it, since
 * opposite orders can deadlock. The two existence tests share one query and data set of the global
 * module, so each call replaces the previous result.
 */
#include "DonneesCalculs.h"

#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"

bool NotesSequentiellesExistent(const QString& Sequence, const QString& CodeClasse, bool EnRegle, const QString& Matricule)
{
    QStringList sql{QStringLiteral("SELECT NS.note FROM notes_sequentielles NS INNER JOIN eleve E ON NS.eleve = E.mat"),
                    QStringLiteral("WHERE NS.`sequence` = :sequence AND E.idclasse = :classe")};
    if (EnRegle) sql << QStringLiteral("AND E.en_regle = '1' ");
    if (!Matricule.isEmpty()) sql << QStringLiteral("AND E.mat = :matricule");
    // Only the existence of a row matters, so the search stops at the first one.
    sql << QStringLiteral("LIMIT 1");
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, sql.join(QLatin1Char('\n')),
                             {{QStringLiteral("sequence"), Sequence},
                              {QStringLiteral("classe"), CodeClasse},
                              {QStringLiteral("matricule"), Matricule}});
    return !TQDataModule->ClientDataSetDonnees1->IsEmpty();
}

bool MoyennesCalculees(int Type, const QString& CodeClasse, const QString& Periode)
{
    // Type is used directly as the index, so it must be 0, 1 or 2 and the tables must stay in the
    // order sequence, term, year.
    static const char* tables[] = {"moyenne_seq", "moyenne_trim", "moyenne_an"};
    QString sql = QStringLiteral("SELECT M.eleve FROM %1 M INNER JOIN eleve E ON E.mat = M.eleve "
                                 "WHERE E.idclasse = :classe AND E.en_regle = '1'").arg(QString::fromLatin1(tables[Type]));
    // For the year neither condition is added, and one average of any student in good standing in
    // the class is enough.
    if (Type == MOYENNE_SEQUENTIELLE) sql += QStringLiteral(" AND M.`sequence` = :periode");
    if (Type == MOYENNE_TRIMESTRIELLE) sql += QStringLiteral(" AND M.trimestre = :periode");
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, sql + QStringLiteral(" LIMIT 1"),
                             {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("periode"), Periode}});
    return !TQDataModule->ClientDataSetDonnees1->IsEmpty();
}

namespace {
// The student of a computation of one student: given, recorded (his matricule to the letter) and
// of the class computed; raises ERefus otherwise.
void VerifierEleveACalculer(const QString& CodeClasse, const QString& Matricule)
{
    // The tests go from the general to the particular, so the refusal names the real cause: no
    // student given, then an unknown matricule, then a student of another class.
    if (Matricule.trimmed().isEmpty()) throw ERefus(MessageCalculSansEleve);
    const QString aucune = QStringLiteral("aucune note n'est calculée");
    VerifierElevesEnregistres({Matricule}, RefusEleveInconnu(QStringLiteral("le calcul des notes"), aucune, aucune));
    TEntityQuery q(QStringLiteral("ProviderDonneeEleveACalculer"), true);
    const TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat FROM eleve E WHERE ") +
                                          MemeMatricule(QStringLiteral("E.mat"), QStringLiteral(":matricule")) +
                                          QStringLiteral(" AND E.idclasse = :classe")},
                                     {{QStringLiteral("matricule"), Matricule}, {QStringLiteral("classe"), CodeClasse}});
    if (d.IsEmpty())
        throw ERefus(QStringLiteral("L'élève de matricule « %1 » n'est pas inscrit en classe de %2 : %3.").arg(Matricule, CodeClasse, aucune));
}
} // namespace

QString RefusCalculEleve(const QString& CodeClasse, const QString& Matricule)
{
    try {
        VerifierEleveACalculer(CodeClasse, Matricule);
    } catch (const ERefus& e) {
        // Only a refusal becomes text. Other exceptions, such as a failed query, go on to the
        // caller and are not mistaken for a reason to refuse.
        return ExceptionMessage(e);
    }
    return QString();
}

void VerrouillerEleveACalculer(const QString& CodeClasse, const QString& Matricule)
{
    // Locking before checking keeps the student's row from changing between the check and the end
    // of the transaction. A blank matricule has nothing to lock and is refused by the check that
    // follows.
    if (!Matricule.trimmed().isEmpty()) VerrouillerEleves({Matricule});
    VerifierEleveACalculer(CodeClasse, Matricule);
}

QString NotesClasseNonCalculees(const QString& Sequence)
{
    return QStringLiteral("Les notes de cette classe n'ont pas encore été calculées pour la séquence ") + Sequence;
}

QString RefusMoyennesNonCalculees(int Type, const QString& CodeClasse, const QString& Periode)
{
    if (MoyennesCalculees(Type, CodeClasse, Periode)) return QString();
    const QString base = QStringLiteral("Les moyennes de cette classe n'ont pas encore été calculées pour ");
    return Type == MOYENNE_SEQUENTIELLE     ? base + QStringLiteral("la séquence ") + Periode
           : Type == MOYENNE_TRIMESTRIELLE ? base + QStringLiteral("le trimestre ") + Periode
                                           : QStringLiteral("Les moyennes annuelles de cette classe n'ont pas encore été calculées.");
}

void CalculerNotesSequentiellesDeLEleve(const QString& Sequence, const QString& CodeClasse, const QString& Matricule, bool EnRegle)
{
    VerrouillerConfigurationsClasses({Sequence}, {CodeClasse}, true);
    VerrouillerEleveACalculer(CodeClasse, Matricule);
    if (const QString refus = RefusNotesNonSaisies(Sequence, CodeClasse, EnRegle); !refus.isEmpty()) throw ERefus(refus);
    // Good standing is not asked here, whatever EnRegle says: a mark of any student of the class
    // shows that the sequence was computed.
    if (!NotesSequentiellesExistent(Sequence, CodeClasse, false)) throw ERefus(NotesClasseNonCalculees(Sequence));
    // The same test narrowed to the student chooses between recomputing his rows and creating
    // them, for instance for one who joined the class after its computation.
    if (NotesSequentiellesExistent(Sequence, CodeClasse, false, Matricule))
        CalculNotesSequentiellesEleve(Sequence, CodeClasse, Matricule);
    else
        InsertNotesSequentiellesNouvelEleve(Sequence, CodeClasse, Matricule);
}

void VerrouillerMoyennesDeLaClasse(int Type, const QString& CodeClasse, const QString& Periode, const QString& Matricule)
{
    // All seven sequences are locked whatever Type is, so even the average of a single sequence
    // holds the set-ups of the others.
    VerrouillerConfigurationsClasses({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")},
                                     {CodeClasse}, false);
    VerrouillerEleveACalculer(CodeClasse, Matricule);
    if (const QString refus = RefusMoyennesNonCalculees(Type, CodeClasse, Periode); !refus.isEmpty()) throw ERefus(refus);
}
