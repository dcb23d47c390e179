/*
 * Collects, then writes, the new weights of the two assignments left once a third is set aside.
 * PreparerAjustement comes before the transaction: it reads the set-up afresh, refuses a window
 * that is out of date and asks for the weights. AjusterProportions then runs its updates inside
 * the caller's transaction, as it opens and commits none itself.
 */
#include "DonneesProportions.h"

#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"

#include <algorithm>
#include <utility>

bool PreparerAjustement(const QString& Classe, const QString& Matiere, const QString& Sequence, const QList<const TCDevoir*>& Devoirs,
                        const TCDevoir& Devoir, const TDemandeAjustement& Ajustement, TAjustementPrepare& Prepare)
{
    TAjustementPrepare& p = Prepare;
    p = {};
    for (const TCDevoir* d : Devoirs)
        if (d && d->GetId() != Devoir.GetId()) p.Autres << d;
    p.Ajuster = Devoirs.size() == 3 && p.Autres.size() == 2;
    if (!p.Ajuster) return true;
    const TCDevoir* D1 = p.Autres[0];
    const TCDevoir* D2 = p.Autres[1];
    p.Lus = LireDevoirsConfiguration(Classe, Matiere, Sequence);
    // Only the window's ids are sorted, so the equality test relies on LireDevoirsConfiguration
    // returning its rows by ascending id.
    QList<int> lus, listes;
    for (const TDevoirConfigure& d : p.Lus) lus << d.Id;
    for (const TCDevoir* d : Devoirs)
        if (d) listes << d->GetId();
    std::sort(listes.begin(), listes.end());
    if (lus != listes)
        throw TPartagePerime(QStringLiteral("Les devoirs de la matière ") + Matiere + QStringLiteral(" en séquence ") + Sequence +
                             QStringLiteral(" ont été modifiés sur un autre poste depuis l'ouverture de cette fenêtre.\r\nRien n'a été "
                                            "enregistré : fermez puis rouvrez la fenêtre."));
    // The two assignments shown are rebuilt from this fresh read, as the window's objects may hold
    // older weights. Prepare shares their ownership, which keeps the pointers given to Ajustement
    // valid.
    for (const TDevoirConfigure& d : p.Lus) {
        if (d.Id == D1->GetId()) p.Premier = std::make_shared<const TCDevoir>(d.Id, d.Intitule, d.Proportion);
        if (d.Id == D2->GetId()) p.Second = std::make_shared<const TCDevoir>(d.Id, d.Intitule, d.Proportion);
    }
    // An empty Ajustement counts as weights not given.
    return Ajustement && Ajustement(p.Devoir1(), p.Devoir2(), p.W1, p.W2);
}

void AjusterProportions(const TCDevoir& Devoir1, const TCDevoir& Devoir2, double W1, double W2, quint8 Appel)
{
    if (Appel == 0)
        for (const auto& [w, d] : {std::pair{W1, &Devoir1}, std::pair{W2, &Devoir2}})
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE proportion_devoirs SET PROPORTION = :PROPORTION WHERE ID = :ID"),
                                {{QStringLiteral("PROPORTION"), w}, {QStringLiteral("ID"), d->GetId()}});
    // The marks of the second assignment from those of the first, then the reverse (reading the
    // second assignment's weights as the first statement left them).
    const QString maj = QStringLiteral(
        "UPDATE note N INNER JOIN note A ON A.eleve = N.eleve AND A.id_proportion = :ID_AUTRE "
        "SET N.proportion = IF(A.proportion <> 0.0, :PROPORTION, 100) WHERE N.id_proportion = :ID_PROPORTION AND N.proportion > 0.0");
    // With W1 = 60 and W2 = 40, a student counted in both gets 40 in Devoir2, then 60 in Devoir1;
    // one dispensed from Devoir1 gets 100 in Devoir2 and keeps 0 in Devoir1. The join leaves out a
    // student with no mark row for the other assignment. Both weights must be above 0: a W2 of 0
    // would make the second statement take counted marks for dispensed ones.
    TTQDataModule::Exec(TQDataModule->SQLQuery1, maj,
                        {{QStringLiteral("ID_AUTRE"), Devoir1.GetId()}, {QStringLiteral("PROPORTION"), W2},
                         {QStringLiteral("ID_PROPORTION"), Devoir2.GetId()}});
    TTQDataModule::Exec(TQDataModule->SQLQuery1, maj,
                        {{QStringLiteral("ID_AUTRE"), Devoir2.GetId()}, {QStringLiteral("PROPORTION"), W1},
                         {QStringLiteral("ID_PROPORTION"), Devoir1.GetId()}});
}
