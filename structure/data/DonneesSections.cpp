#include "DonneesSections.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "DonneesNiveaux.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "UniteCSection.h"

QString RefusSection(const TSaisieSection& s, bool Edit, bool* avecSon)
{
    if (avecSon) *avecSon = false;
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez indiquer le code de la section.");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez indiquer le libellé de la section.");
    if (s.IdLangue == 0 || s.LibelleLangue.isEmpty()) return QStringLiteral("Vous devez choisir la langue de la section.");
    if (avecSon) *avecSon = true;
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la section"), s.Libelle, QStringLiteral("section"), QStringLiteral("libelle")}};
    if (!Edit) champs.prepend({QStringLiteral("Le code de la section"), s.Code, QStringLiteral("section"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    const QString annee = Session().Annee;
    if (!Edit) {
        if (std::unique_ptr<TCSection>(TCSection::FindByCode(s.Code, annee)))
            return QStringLiteral("Il existe une section avec ce code.");
        if (std::unique_ptr<TCSection>(TCSection::FindByLibelle(s.Libelle, annee)))
            return QStringLiteral("Il existe une section avec ce libellé.");
        return QString();
    }
    if (!std::unique_ptr<TCSection>(TCSection::FindByCode(s.Code, annee)))
        return QStringLiteral("Il n'existe aucune section avec pour code \"") + s.Code + QLatin1Char('"');
    const std::unique_ptr<TCSection> meme(TCSection::FindByLibelle(s.Libelle, annee));
    if (meme && meme->GetCode() != s.Code) return QStringLiteral("Il existe une autre section avec ce libellé.");
    return QString();
}

bool AjouterSection(const TSaisieSection& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES(:code, :libelle, :langue)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle},
                                 {QStringLiteral("langue"), s.IdLangue}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une section.\r\n"), true);
}

bool ModifierSection(const TSaisieSection& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE section SET libelle = :libelle, id_langue = :langue WHERE code = :code"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle},
                                 {QStringLiteral("langue"), s.IdLangue}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une section.\r\n"), true);
}

QString MessageSectionEnregistree(const TSaisieSection& s, bool Edit)
{
    if (Edit)
        return QStringLiteral("La section « %1 » a été modifiée : libellé « %2 », langue %3.").arg(s.Code, s.Libelle, s.LibelleLangue);
    return QStringLiteral("La section « %1 » (%2, langue %3) a été enregistrée.").arg(s.Code, s.Libelle, s.LibelleLangue);
}

QString RefusSuppressionSection(int Id)
{
    const bool niveaux =
        ExisteLigne(QStringLiteral("SELECT code FROM niveau WHERE id_section = :id LIMIT 1"), {{QStringLiteral("id"), Id}});
    return niveaux ? QStringLiteral("Impossible de supprimer cette section.\r\nIl existe des niveaux liés à cette section")
                   : QString();
}

bool SupprimerSection(int Id)
{
    return EcrireEnTransaction([&] {
        // A level added to the section meanwhile keeps it: the guard of the section's levels
        // (DonneesNiveaux.h) makes the two wait for each other, or collide on two nodes.
        VerrouillerSectionNiveaux(Id);
        if (const QString r = RefusSuppressionSection(Id); !r.isEmpty()) throw ERefus(r);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM section WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
}

std::unique_ptr<TClientDataSet> LireSections()
{
    return LireDonnees(QStringLiteral("SELECT S.id, S.code, S.libelle, S.id_langue, L.libelle AS libelle_langue\n"
                                      "FROM section S INNER JOIN langue L ON L.id = S.id_langue\n"
                                      "ORDER BY S.code ASC, S.libelle ASC, L.libelle ASC"));
}
