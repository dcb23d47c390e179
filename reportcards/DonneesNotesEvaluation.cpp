/*
 * Looks up one mark by joining its row to the assignment's weight row and to the class, subject
 * and sequence setup, then returns the row count with the first row's figures.
 */
#include "DonneesNotesEvaluation.h"

#include "Database.h"
#include "TQDataModuleU.h"

TNoteEvaluation LireNoteEvaluation(const TCleNoteEvaluation& Cle)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL = QStringList{
        QStringLiteral("SELECT N.note, N.PROPORTION AS prop"),
        QStringLiteral("FROM note N INNER JOIN proportion_devoirs PD ON N.id_proportion=PD.id AND PD.intitule=:intitule AND N.eleve=:eleve"),
        QStringLiteral("INNER JOIN config_nb_devoir_seq CF ON CF.id=PD.idconfig AND CF.sequence=:sequence AND CF.classe=:classe AND "
                       "CF.matiere=:matiere"),
    };
    q.Bind(QStringLiteral("intitule"), Cle.Evaluation)
        .Bind(QStringLiteral("eleve"), Cle.Matricule)
        .Bind(QStringLiteral("sequence"), Cle.Sequence)
        .Bind(QStringLiteral("classe"), Cle.CodeClasse)
        .Bind(QStringLiteral("matiere"), Cle.CodeMatiere);
    q.Open();
    TNoteEvaluation r;
    r.Nombre = q.RecordCount();
    // Without a row the struct keeps its defaults, so a mark of 0 and a missing mark look alike in
    // Note: Nombre tells them apart.
    if (r.Nombre > 0) {
        q.First();
        r.Note = q.FieldByName(QStringLiteral("note")).AsFloat();
        r.Proportion = q.FieldByName(QStringLiteral("prop")).AsFloat();
    }
    q.Close();
    return r;
}
