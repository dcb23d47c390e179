/*
 * Fills combo boxes with the subjects of a school year and looks one subject up by its code. The
 * public loaders name the kind of list to ListeVide, check their arguments and build a statement
 * that returns the columns code and lib. Load then runs it and turns the rows into TCMatiere
 * objects; the two loaders by sequence reach it through LoadBySequence. Load calls
 * FreeComboboxMatiere before each refill, while findByCode hands its new object to the caller.
 */
#include "UniteCMatiere.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

namespace {
void CheckClasse(const QString& CodeClasse)
{
    CheckNotBlank(CodeClasse, QStringLiteral("Vous devez passer le code de la classe."));
}

void CheckSequence(const QString& Sequence)
{
    CheckNotBlank(Sequence, QStringLiteral("Vous devez passer la séquence."));
}

// The table name is spliced into the SQL as text, because a bound parameter can stand for a value
// but not for a table.
QString T(const QString& annee, const char* table)
{
    return YearTable(annee, QString::fromLatin1(table));
}

// Empties the list, runs the statement and adds one subject per row under its label.
void Load(QComboBox* Combobox, const QStringList& sql, const QMap<QString, QVariant>& params, bool selectFirst,
          const QString& provider = QStringLiteral("ProviderDonnee"))
{
    // The old items go before the statement runs, so if it throws the list is left empty instead
    // of showing the subjects of an earlier choice.
    TCMatiere::FreeComboboxMatiere(Combobox);
    TEntityQuery q(provider);
    // d is a reference obtained from q, so q has to stay in scope until AddRowObjects has read the
    // rows.
    TClientDataSet& d = q.Open(sql, params);
    AddRowObjects(
        Combobox, d,
        [](TDataSet& d) {
            // Both columns are read by name, so any statement given to Load must return code and
            // lib. Id is not read and keeps its default of 0.
            return new TCMatiere(d.FieldByName(QStringLiteral("code")).AsString(), d.FieldByName(QStringLiteral("lib")).AsString());
        },
        &TCMatiere::GetLibelle, selectFirst);
}

// The distinct subjects of the class with an assignment set-up in the sequences matching Sequence
// (LIKE), restricted to those the staff member teaches in the class when one is given; none selected.
void LoadBySequence(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse, const QString& Sequence,
                    const QString* MatEnseignant)
{
    // The checks come before Load, so a call they reject does not get as far as emptying the list.
    CheckLoadArgs(Combobox, Annee);
    CheckClasse(CodeClasse);
    CheckSequence(Sequence);
    // A subject can have several rows in config_nb_devoir_seq: with the pattern "%", one set up in
    // three sequences is met three times. DISTINCT makes it a single item.
    QStringList sql = {QStringLiteral("SELECT DISTINCT `M`.`code`, `M`.`lib` FROM ") + T(Annee, "matiere") + QStringLiteral(" `M`"),
                       QStringLiteral("INNER JOIN ") + T(Annee, "config_nb_devoir_seq") + QStringLiteral(" `CN` ON `CN`.`matiere` = `M`.`code`")};
    QMap<QString, QVariant> params = {{QStringLiteral("code_classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}};
    // nullptr leaves the staff filter out; a pointer to an empty text still applies it.
    if (MatEnseignant) {
        sql << QStringLiteral("INNER JOIN ") + T(Annee, "classe") + QStringLiteral(" `C` ON `C`.`code` = `CN`.`classe` INNER JOIN ") +
                   T(Annee, "classe_matiere") +
                   QStringLiteral(" `CM` ON (`CM`.`classe` = `C`.`code` AND `CM`.`matiere`=`M`.`code` AND `CM`.`enseignant` = :enseignant)");
        // Bound only together with the join that names :enseignant, so parameters and placeholders
        // stay in step.
        params.insert(QStringLiteral("enseignant"), *MatEnseignant);
    }
    // Added last because the optional join has to stand before WHERE.
    sql << QStringLiteral("WHERE `CN`.`classe` = :code_classe AND `CN`.`sequence` LIKE :sequence ORDER BY `M`.`lib` ASC");
    Load(Combobox, sql, params, false);
}
} // namespace

void TCMatiere::LoadComboboxMatiere(QComboBox* Combobox, const QString& Annee)
{
    ListeVide::Signaler(Combobox, ListeVide::Matieres());
    CheckLoadArgs(Combobox, Annee);
    Load(Combobox,
         {QStringLiteral("SELECT `M`.`code`, `M`.`lib` FROM ") + T(Annee, "matiere") + QStringLiteral(" `M`"),
          QStringLiteral("ORDER BY `M`.`lib` ASC")},
         {}, true);
}

void TCMatiere::LoadComboboxMatiereByClasse(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                            const QString& MatEnseignant)
{
    ListeVide::Signaler(Combobox, ListeVide::MatieresDeLaClasse());
    CheckLoadArgs(Combobox, Annee);
    CheckClasse(CodeClasse);
    // classe_matiere holds both the class and the staff member, so this statement needs no join on
    // classe.
    QStringList sql = {QStringLiteral("SELECT `M`.`code`, `M`.`lib` FROM ") + T(Annee, "matiere") + QStringLiteral(" `M`"),
                       QStringLiteral("INNER JOIN ") + T(Annee, "classe_matiere") + QStringLiteral(" `CM` ON `CM`.`matiere` = `M`.`code`"),
                       QStringLiteral("WHERE `CM`.`classe` = :code_classe ")};
    QMap<QString, QVariant> params = {{QStringLiteral("code_classe"), CodeClasse}};
    if (!MatEnseignant.isEmpty()) {
        sql << QStringLiteral("AND `CM`.`enseignant` = :enseignant");
        params.insert(QStringLiteral("enseignant"), MatEnseignant);
    }
    sql << QStringLiteral("ORDER BY `M`.`lib` ASC");
    Load(Combobox, sql, params, true);
}

void TCMatiere::LoadComboboxMatiereByClasseAndSequence(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                                       const QString& Sequence)
{
    ListeVide::Signaler(Combobox, ListeVide::MatieresEvaluees());
    LoadBySequence(Combobox, Annee, CodeClasse, Sequence, nullptr);
}

void TCMatiere::LoadComboboxMatiereByClasseAndEnseignantAndSequence(QComboBox* Combobox, const QString& Annee,
                                                                    const QString& CodeClasse, const QString& MatEnseignant,
                                                                    const QString& Sequence)
{
    ListeVide::Signaler(Combobox, ListeVide::MatieresEvaluees());
    // Passing the address makes the staff filter unconditional here, whereas
    // LoadComboboxMatiereByClasse drops it for an empty MatEnseignant.
    LoadBySequence(Combobox, Annee, CodeClasse, Sequence, &MatEnseignant);
}

void TCMatiere::LoadComboboxMatiereByClasseAndExamSession(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                                          int IdExamSession)
{
    ListeVide::Signaler(Combobox, ListeVide::MatieresDeLaClasse());
    CheckLoadArgs(Combobox, Annee);
    CheckClasse(CodeClasse);
    // Only -1 means that no session was given. Any other id goes to the query, and one without
    // registrations gives an empty list.
    if (IdExamSession == -1) throw Exception(QStringLiteral("Vous devez passer la session de l'examen."));
    const QString provider = QStringLiteral("ProviderDonneeLoadComboboxMatiereByClasseAndExamSession");
    // Load opens its query under this same provider name, so the name is cleared first and both
    // calls must use the one constant.
    TQDataModule->cleanComponentByName(provider, false);
    // The class and session conditions sit in the ON clauses, which with inner joins filter as a
    // WHERE would. Several registrations can point to one classe_matiere row, hence DISTINCT.
    Load(Combobox,
         {QStringLiteral("SELECT DISTINCT `M`.`code`, `M`.`lib` FROM ") + T(Annee, "matiere") + QStringLiteral(" `M`"),
          QStringLiteral("INNER JOIN ") + T(Annee, "classe_matiere") +
              QStringLiteral(" `CM` ON ((`CM`.`matiere` = `M`.`code`) AND (CM.classe = :code_classe))"),
          QStringLiteral("INNER JOIN ") + T(Annee, "subject_registration") +
              QStringLiteral(" `SR` ON ((`SR`.`id_classe_matiere` = `CM`.`num`) AND (`SR`.`id_exam_session`=:id_session))")},
         {{QStringLiteral("code_classe"), CodeClasse}, {QStringLiteral("id_session"), IdExamSession}}, false, provider);
}

void TCMatiere::FreeComboboxMatiere(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}

TCMatiere* TCMatiere::findByCode(const QString& CodeMatiere, const QString& Annee)
{
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    CheckNotBlank(CodeMatiere, QStringLiteral("Vous devez passer le code de la matière."));
    TEntityQuery q(QStringLiteral("ProviderDonneefindByCode"));
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `M`.`code`, `M`.`lib` FROM ") + T(Annee, "matiere") + QStringLiteral(" `M`"),
                                QStringLiteral("WHERE `M`.`code` = :code")},
                               {{QStringLiteral("code"), CodeMatiere}});
    // No row gives nullptr. Otherwise the caller owns the new object, whose Id stays 0 because the
    // statement does not select one.
    if (!PickResultRow(d, TResultRule::First)) return nullptr;
    return new TCMatiere(d.FieldByName(QStringLiteral("code")).AsString(), d.FieldByName(QStringLiteral("lib")).AsString());
}
