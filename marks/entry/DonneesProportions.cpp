#include "DonneesProportions.h"

#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDevoir.h"

#include <utility>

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
    TTQDataModule::Exec(TQDataModule->SQLQuery1, maj,
                        {{QStringLiteral("ID_AUTRE"), Devoir1.GetId()}, {QStringLiteral("PROPORTION"), W2},
                         {QStringLiteral("ID_PROPORTION"), Devoir2.GetId()}});
    TTQDataModule::Exec(TQDataModule->SQLQuery1, maj,
                        {{QStringLiteral("ID_AUTRE"), Devoir2.GetId()}, {QStringLiteral("PROPORTION"), W1},
                         {QStringLiteral("ID_PROPORTION"), Devoir1.GetId()}});
}

void EnregistrerProportionsNotes(const QList<QPair<int, double>>& Poids)
{
    for (const auto& [idNote, poids] : Poids)
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE note SET PROPORTION = :PROPORTION WHERE ID = :ID"),
                            {{QStringLiteral("PROPORTION"), poids}, {QStringLiteral("ID"), idNote}});
}
