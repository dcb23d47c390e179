/*
 * Manages the subjects of a class's make-up session, which is stored as sequence '7' in the same
 * tables as ordinary evaluations. A subject belongs to the session when it has a set-up for that
 * sequence, and such a set-up is created with a single evaluation weighing 100. One query lists
 * the subjects that can still be added, another those already in. Adding and removing both lock
 * first, then check, then write the set-up and its evaluation together, so they need a transaction
 * open around them.
 */
#include "DonneesRattrapage.h"

#include "DonneesEvaluations.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"
#include "VerrouLignes.h"

// The complement of the session within the subjects taught: the join keeps those of the class, and
// the subquery takes away those that already have a set-up for sequence '7'. The class is bound
// once and serves both places.
QList<QPair<QString, QString>> MatieresHorsRattrapage(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeLoadMatiereRattrapage"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT M.code, M.lib FROM matiere M"),
                                QStringLiteral("INNER JOIN classe_matiere CM ON (CM.matiere = M.code AND CM.classe = :classe)"),
                                QStringLiteral("WHERE M.code NOT IN (SELECT CD.matiere FROM config_nb_devoir_seq CD "
                                               "WHERE CD.classe = :classe AND CD.`sequence` = '7')"),
                                QStringLiteral("ORDER BY M.lib ASC")},
                               {{QStringLiteral("classe"), CodeClasse}});
    QList<QPair<QString, QString>> matieres;
    for (d.First(); !d.Eof(); d.Next())
        matieres.append({d.FieldByName(QStringLiteral("code")).AsString(), d.FieldByName(QStringLiteral("lib")).AsString()});
    return matieres;
}

// The id of the set-up travels with each row because RetirerMatiereRattrapage takes that id, not
// the codes. All joins are inner ones, so a subject is listed only if its teacher is found in both
// personnel and personne. The sort uses the alias matiere, that is the text "code -- title", and
// so starts with the code.
QList<TMatiereRattrapage> MatieresRattrapage(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeRafraichirtabRattrapage"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT CD.id AS IDConfig, CM.groupe, CM.coefficient, CONCAT(M.code, ' -- ', M.lib) AS matiere,"),
         QStringLiteral("CONCAT(PP.mat, ' -- ', P.civilite, ' ', PP.nom, ' ', PP.pnom) AS enseignant"),
         QStringLiteral("FROM classe_matiere CM INNER JOIN classe C ON CM.classe = C.code"),
         QStringLiteral("INNER JOIN matiere M ON CM.matiere = M.code"),
         QStringLiteral("INNER JOIN personnel P ON CM.enseignant = P.mat"),
         QStringLiteral("INNER JOIN personne PP ON P.mat = PP.mat"),
         QStringLiteral("INNER JOIN config_nb_devoir_seq CD ON (CD.matiere = CM.matiere AND CD.classe = C.code AND CD.`sequence` = '7')"),
         QStringLiteral("WHERE C.code = :classe ORDER BY matiere ASC")},
        {{QStringLiteral("classe"), CodeClasse}});
    QList<TMatiereRattrapage> matieres;
    for (d.First(); !d.Eof(); d.Next())
        matieres.append({d.FieldByName(QStringLiteral("IDConfig")).AsInteger(), d.FieldByName(QStringLiteral("matiere")).AsString(),
                         d.FieldByName(QStringLiteral("enseignant")).AsString(), d.FieldByName(QStringLiteral("groupe")).AsString(),
                         d.FieldByName(QStringLiteral("coefficient")).AsString()});
    return matieres;
}

namespace {
// Shared by the three refusals of an addition, each of which puts its own reason in front of it.
const QString SuiteAjoutRefuse = QStringLiteral("La matière n'est pas ajoutée à la session de rattrapage.");
} // namespace

void AjouterMatiereRattrapage(const QString& CodeClasse, const QString& CodeMatiere)
{
    RefuserClasseSupprimee(CodeClasse, SuiteAjoutRefuse);
    // The same two parameters serve the check for an existing set-up and both insertions, which is
    // why the three statements use the same names.
    const QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}};
    // The subject as the class teaches it, under the guard row its removal from the class writes
    // too: that removal waits for the addition, or the addition for it and then finds it gone; on
    // two nodes of a cluster the two collide.
    RefuserMatiereRetiree(CodeClasse, CodeMatiere, SuiteAjoutRefuse);
    // Its make-up set-up, locked (or the place where it would be): one added meanwhile is not added
    // twice.
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeAjoutRattrapageExistant"), true);
        // The list the user chose from may be out of date, so the set-up is looked for again here.
        // FOR UPDATE makes this a read of the current rows that holds them until the transaction
        // ends; a plain read could miss a set-up just committed elsewhere.
        if (!q.Open({QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND matiere = :matiere "
                                    "AND `sequence` = '7' FOR UPDATE")},
                    p)
                 .IsEmpty())
            throw ERefus(QStringLiteral("La matière « %1 » est déjà dans la session de rattrapage de la classe %2 : elle y a été ajoutée, "
                                        "sur ce poste ou sur un autre. ")
                             .arg(CodeMatiere, CodeClasse) +
                         SuiteAjoutRefuse);
    }
    // The counter starts at 1 for the evaluation inserted next. The two insertions go together:
    // alone, this one would announce an evaluation that does not exist.
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("INSERT INTO config_nb_devoir_seq(`sequence`, matiere, classe, nb_devoirs) "
                                       "VALUES('7', :matiere, :classe, 1)"),
                        p);
    // The id comes from the set-up inserted just above, so the order matters. The weight of 100
    // uses up the whole limit, which leaves no room for a second evaluation with a weight above
    // zero.
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) "
                                       "SELECT 'Evaluation Rattrapage', 100.0, id FROM config_nb_devoir_seq "
                                       "WHERE classe = :classe AND `sequence` = '7' AND matiere = :matiere"),
                        p);
}

// The set-up is designated by its id alone; Matiere only serves the wording of the refusal and may
// be blank, in which case the message speaks of the subject without naming it.
void RetirerMatiereRattrapage(int IdConfig, const QString& Matiere)
{
    // The set-up first, with the guard a save of its marks takes: the save waits for the removal, or
    // the removal for it and then sees its marks; on two nodes of a cluster the two collide.
    if (VerrouillerConfigurations({QString::number(IdConfig)}).isEmpty())
        throw ERefus((Matiere.trimmed().isEmpty() ? QStringLiteral("Cette matière")
                                                  : QStringLiteral("La matière %1").arg(Matiere.trimmed())) +
                     QStringLiteral(" n'est plus dans la session de rattrapage : elle en a été retirée, sur ce poste ou sur un autre. "
                                    "Rien n'a été retiré."));
    // The marks are reached through the evaluations of the set-up, so this test has to come before
    // they are deleted: afterwards the join would find nothing, whatever marks remained. One mark
    // is enough to refuse.
    TEntityQuery q(QStringLiteral("ProviderDonneeRetirerMatiereRattrapage"), true);
    if (!q.Open({QStringLiteral("SELECT 1 FROM note N INNER JOIN proportion_devoirs PD ON N.id_proportion = PD.id "
                                "WHERE PD.idconfig = :id LIMIT 1")},
                {{QStringLiteral("id"), IdConfig}})
             .IsEmpty())
        throw ERefus(QStringLiteral("Des notes ont déjà été saisies pour cette matière à la session de rattrapage : "
                                       "elle ne peut pas être retirée."));
    // The evaluations go before the set-up they point to through idconfig, so that no evaluation
    // is left, even for a moment, attached to a missing set-up.
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM proportion_devoirs WHERE idconfig = :id"),
                        {{QStringLiteral("id"), IdConfig}});
    // Once this row is gone, MatieresHorsRattrapage offers the subject again, provided the class
    // still teaches it.
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE id = :id"),
                        {{QStringLiteral("id"), IdConfig}});
}
