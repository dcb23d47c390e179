#include "DonneesLangues.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "UniteCLangue.h"

QString RefusLangue(const TSaisieLangue& s, bool Edit, bool* avecSon)
{
    if (avecSon) *avecSon = false;
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez indiquer le code de la langue.");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez indiquer le libellé de la langue.");
    if (avecSon) *avecSon = true;
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la langue"), s.Libelle, QStringLiteral("langue"), QStringLiteral("libelle")}};
    if (!Edit) champs.prepend({QStringLiteral("Le code de la langue"), s.Code, QStringLiteral("langue"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    const QString annee = Session().Annee;
    if (!Edit) {
        if (std::unique_ptr<TCLangue>(TCLangue::FindByCode(s.Code, annee)))
            return QStringLiteral("Il existe une langue avec ce code.");
        if (std::unique_ptr<TCLangue>(TCLangue::FindByLibelle(s.Libelle, annee)))
            return QStringLiteral("Il existe une langue avec ce libellé.");
        return QString();
    }
    if (!std::unique_ptr<TCLangue>(TCLangue::FindByCode(s.Code, annee)))
        return QStringLiteral("Il n'existe aucune langue avec pour code ") + s.Code;
    const std::unique_ptr<TCLangue> meme(TCLangue::FindByLibelle(s.Libelle, annee));
    if (meme && meme->GetCode() != s.Code) return QStringLiteral("Il existe une autre langue avec ce libellé.");
    return QString();
}

bool AjouterLangue(const TSaisieLangue& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO langue(code, libelle) VALUES(:code, :libelle)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une langue.\r\n"));
}

bool ModifierLangue(const TSaisieLangue& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE langue SET libelle = :libelle WHERE code = :code"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une langue.\r\n"));
}

QString MessageLangueEnregistree(const TSaisieLangue& s, bool Edit)
{
    if (Edit) return QStringLiteral("La langue « %1 » a été modifiée : libellé « %2 ».").arg(s.Code, s.Libelle);
    return QStringLiteral("La langue « %1 » (%2) a été enregistrée.").arg(s.Code, s.Libelle);
}

QString RefusSuppressionLangue(int Id)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(
        dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM section WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM classe WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM classe_matiere WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM appreciations WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM cotes WHERE id_langue = :id) AS n"),
        {{QStringLiteral("id"), Id}});
    const int n = dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("n")).AsInteger();
    dm->ClientDataSetDonnees1->Close();
    return n > 0 ? QStringLiteral("Impossible de supprimer cette langue.\r\nDes sections, des classes ou des barèmes "
                                  "d'appréciations et de cotes l'utilisent encore.")
                 : QString();
}

bool SupprimerLangue(int Id)
{
    return EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM langue WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
}

std::unique_ptr<TClientDataSet> LireLangues()
{
    return LireDonnees(QStringLiteral("SELECT id, code, libelle FROM langue ORDER BY libelle ASC"));
}
