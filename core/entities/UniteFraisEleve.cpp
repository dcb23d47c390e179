/*
 * Answers two questions about school fees: which ones a student's validated instalments cover, and
 * by what date a fee must be paid. Each function runs one query and turns its result into plain
 * values, a list owned by the caller or a formatted date. Any standard exception on the way leaves
 * through the same helper, which puts a French prefix before the message.
 */
#include "UniteFraisEleve.h"

#include "TALVENFonctionsU.h"

#include <memory>

namespace {
// Marked as never returning, so the functions below may end on their catch block without a return
// value.
[[noreturn]] void Rethrow(const std::exception& e)
{
    Relancer(e, QStringLiteral("Opération annulée. Une erreur est survenue :\r\n"));
}
} // namespace

QList<TCFrais*>* GetListeFraisParEleve(const QString& Matricule, int Limite)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneegetListeFraisParEleve"));
        // A fee joins once to each of its validated instalments, so three of them would list it
        // three times without DISTINCT.
        QStringList sql = {
            QStringLiteral("SELECT DISTINCT F.id, F.libelle, F.montant, F.priorite, FN.optionnel"),
            QStringLiteral("FROM Frais F INNER JOIN Tranche T ON F.id=T.id_frais"),
            QStringLiteral("INNER JOIN Tranche_Eleve TE ON (T.id=TE.id_tranche AND TE.etat='V' AND TE.mat_eleve = :matricule) "),
            QStringLiteral("INNER JOIN Eleve E ON (E.mat=TE.mat_eleve AND E.mat=:matricule AND E.exclu='0') "),
            QStringLiteral("INNER JOIN Classe C ON E.idclasse=C.code"),
            QStringLiteral("INNER JOIN Frais_Niveau FN ON (FN.id_frais=F.id AND FN.code_niveau=C.niv AND FN.etat='V' AND FN.optionnel = '0')"),
            QStringLiteral("ORDER BY F.priorite, F.libelle")};
        // Only -1 lifts the limit; 0 is sent as it is and gives an empty list.
        if (Limite != -1) sql << QStringLiteral("LIMIT ") + QString::number(Limite);
        TClientDataSet& d = q.Open(sql, {{QStringLiteral("matricule"), Matricule}});
        // The deleter frees the list and the fees already in it if a later row throws. Each fee
        // stays owned by its own pointer until append has succeeded.
        std::unique_ptr<QList<TCFrais*>, void (*)(QList<TCFrais*>*)> list(new QList<TCFrais*>(), &TCFrais::FreeListe);
        for (d.First(); !d.Eof(); d.Next()) {
            std::unique_ptr<TCFrais> f(new TCFrais(d.FieldByName(QStringLiteral("id")).AsInteger(),
                                                   d.FieldByName(QStringLiteral("libelle")).AsString(),
                                                   d.FieldByName(QStringLiteral("montant")).AsFloat(),
                                                   d.FieldByName(QStringLiteral("priorite")).AsInteger()));
            list->append(f.get());
            f.release();
        }
        return list.release();
    } catch (const std::exception& e) {
        Rethrow(e);
    }
}

QString GetDateLimiteFrais(int IdFrais)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneegetDateLimiteFrais"));
        TClientDataSet& d = q.Open({QStringLiteral("SELECT max(DATE_LIMITE_PAYEMENT) as dateLimite  FROM tranche WHERE id_frais = :id_frais")},
                                   {{QStringLiteral("id_frais"), IdFrais}});
        // MAX without GROUP BY gives one row even when no instalment matches, so the null test
        // below is what catches a missing deadline.
        if (d.IsEmpty()) return QString();
        d.First();
        const TField f = d.FieldByName(QStringLiteral("dateLimite"));
        return f.IsNull() ? QString() : f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    } catch (const std::exception& e) {
        Rethrow(e);
    }
}
