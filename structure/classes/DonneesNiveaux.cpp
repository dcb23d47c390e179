#include "DonneesNiveaux.h"

#include "CheminsMenu.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

namespace {
const QString kDomaine = QStringLiteral("Gestion des elements de base");

TLigneJournal Ligne(const QString& libelle, const QString& operation)
{
    return {Session().Login, libelle, operation, kDomaine};
}
} // namespace

bool DernierNiveauDeSection(int IdSection, QString& Nom, int& Ordre)
{
    const QList<QVariantList> rows =
        LireLignes(QStringLiteral("SELECT nom, ordre FROM niveau WHERE id_section = :section ORDER BY ordre DESC LIMIT 1"),
                   {{QStringLiteral("section"), IdSection}});
    if (rows.isEmpty()) return false;
    Nom = rows[0].value(0).toString();
    Ordre = rows[0].value(1).toInt();
    return true;
}

QString MessageAucuneSection()
{
    return QStringLiteral("Aucune section n'est enregistrée : un niveau appartient à une section.\r\n"
                          "Créez d'abord les sections dans ")
           + CheminMenuSections + QLatin1Char('.');
}

int OrdreSuivantDansSection(int IdSection)
{
    QString nom;
    int ordre = 0;
    return DernierNiveauDeSection(IdSection, nom, ordre) ? ordre + 1 : 1;
}

QString RefusNiveau(const TSaisieNiveau& s, bool Ajout, const QString& CodeModifie)
{
    if (s.Code.isEmpty()) return QStringLiteral("Veuillez saisir le code du niveau");
    if (s.Nom.isEmpty()) return QStringLiteral("Veuillez saisir le libellé du niveau");
    if (s.IdSection <= 0) {
        if (!ExisteLigne(QStringLiteral("SELECT id FROM section LIMIT 1"))) return MessageAucuneSection();
        return QStringLiteral("Veuillez sélectionner une section");
    }
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé du niveau"), s.Nom, QStringLiteral("niveau"), QStringLiteral("nom")}};
    if (Ajout) champs.prepend({QStringLiteral("Le code du niveau"), s.Code, QStringLiteral("niveau"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    return DoublonCodeOuNom(QStringLiteral("SELECT code, nom FROM niveau"), s.Code, s.Nom, Ajout, CodeModifie,
                            QStringLiteral("Il existe un niveau portant ce Nom ou ce Code."),
                            QStringLiteral("Il existe un niveau portant ce nom."));
}

bool AjouterNiveau(const TSaisieNiveau& s, int Ordre)
{
    return EcrireEnTransaction(
        [&] {
            // Two workstations adding to one section at once must not give one order twice.
            if (ExisteLigne(QStringLiteral("SELECT code FROM niveau WHERE id_section = :section AND ordre = :ordre FOR UPDATE"),
                            {{QStringLiteral("section"), s.IdSection}, {QStringLiteral("ordre"), Ordre}}))
                throw ERefus(QStringLiteral("Un autre niveau de cette section vient de prendre le rang %1. Veuillez réessayer.")
                                    .arg(Ordre));
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO niveau (code, nom, ordre, id_section) "
                                               "VALUES (:code, :nom, :ordre, :section)"),
                                {{QStringLiteral("code"), s.Code},
                                 {QStringLiteral("nom"), s.Nom},
                                 {QStringLiteral("ordre"), Ordre},
                                 {QStringLiteral("section"), s.IdSection}});
        },
        Ligne(QStringLiteral("Ajout du niveau d'étude: ") + s.Code + QStringLiteral("--") + s.Nom +
                  QStringLiteral("-- Ordre : ") + QString::number(Ordre),
              QStringLiteral("Ajout")));
}

QString MessageNiveauEnregistre(const QString& Code, const QString& Nom, const QString& Section, int Ordre)
{
    if (Ordre <= 0)
        return QStringLiteral("Le niveau « %1 » a été modifié : nom « %2 », section « %3 ».").arg(Code, Nom, Section);
    return QStringLiteral("Le niveau « %1 » (%2) a été enregistré dans la section « %3 », au rang %4.")
        .arg(Code, Nom, Section, QString::number(Ordre));
}

bool ModifierNiveau(const QString& Code, const TSaisieNiveau& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE niveau SET nom = :nom, id_section = :section WHERE code = :code"),
                                {{QStringLiteral("nom"), s.Nom}, {QStringLiteral("section"), s.IdSection},
                                 {QStringLiteral("code"), Code}});
        },
        Ligne(QStringLiteral("Modification du niveau d'étude: ") + Code + QStringLiteral("--") + s.Nom,
              QStringLiteral("Modification")));
}

QString RefusSuppressionNiveau(const QString& Code, bool* AvecSon)
{
    if (AvecSon) *AvecSon = false;
    const QList<QVariantList> niveau = LireLignes(
        QStringLiteral("SELECT ordre, id_section FROM niveau WHERE code = :code"), {{QStringLiteral("code"), Code}});
    if (!niveau.isEmpty()) {
        const QVariant plusHaut = LireValeur(QStringLiteral("SELECT MAX(ordre) FROM niveau WHERE id_section <=> :section"),
                                             {{QStringLiteral("section"), niveau[0].value(1)}});
        if (!plusHaut.isNull() && plusHaut.toInt() != niveau[0].value(0).toInt())
            return QStringLiteral("Impossible de supprimer ce niveau.\r\nVous devez d'abord supprimer les niveaux supérieurs.");
    }
    if (ExisteLigne(QStringLiteral("SELECT code FROM classe WHERE niv = :code LIMIT 1"), {{QStringLiteral("code"), Code}})) {
        if (AvecSon) *AvecSon = true;
        return QStringLiteral("Impossible d'effectuer cette opération\r\nIl y a des classes appartenant à ce niveau d'étude.");
    }
    return {};
}

bool SupprimerNiveau(const QString& Code)
{
    return EcrireEnTransaction(
        [&] {
            // A class created or moved to the level waits for the deletion, or the deletion for it
            // (on two nodes of a cluster they collide: VerrouLignes.h).
            VerrouillerLigne(QStringLiteral("niveau"), QStringLiteral("code"), Code);
            // A class created meanwhile on another workstation keeps its level.
            const qint64 n = TTQDataModule::Exec(
                TQDataModule->SQLQuery1,
                QStringLiteral("DELETE FROM niveau WHERE code = :code AND NOT EXISTS "
                               "(SELECT 1 FROM classe WHERE niv = :code)"),
                {{QStringLiteral("code"), Code}});
            if (n == 0 && ExisteLigne(QStringLiteral("SELECT code FROM niveau WHERE code = :code"),
                                      {{QStringLiteral("code"), Code}}))
                throw ERefus(QStringLiteral("Des classes appartiennent à ce niveau d'étude."));
        },
        Ligne(QStringLiteral("Suppression du niveau d'étude: ") + Code, QStringLiteral("Suppression")));
}

std::unique_ptr<TClientDataSet> LireNiveaux(const TFiltreNiveaux& Filtre)
{
    QStringList sql{QStringLiteral("SELECT N.code, N.nom, N.ordre, S.id AS id_section, S.libelle AS libelle_section"),
                    QStringLiteral("FROM niveau N INNER JOIN section S ON S.id = N.id_section"),
                    QStringLiteral("WHERE UPPER(N.code) LIKE :code AND UPPER(N.nom) LIKE :nom")};
    if (Filtre.Tri.isEmpty()) sql << QStringLiteral("ORDER BY N.ordre ASC");
    else if (Filtre.Tri == QLatin1String("nom"))
        sql << ClauseTri(QStringLiteral("N.nom"), Filtre.Sens, QStringLiteral(", N.ordre ASC, N.code ASC"), QStringLiteral("asc"),
                         QStringLiteral("desc"));
    else
        sql << ClauseTri(QStringLiteral("N.") + (Filtre.Tri == QLatin1String("code") ? QStringLiteral("code") : QStringLiteral("ordre")),
                         Filtre.Sens, QStringLiteral(", N.ordre ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    return LireDonnees(sql.join(QLatin1Char('\n')),
                       {{QStringLiteral("code"), MotifDebut(Filtre.Code)}, {QStringLiteral("nom"), MotifDebut(Filtre.Nom)}});
}

int OrdreNiveau(const QString& Code)
{
    return LireValeur(QStringLiteral("SELECT ordre FROM niveau WHERE code = :code"), {{QStringLiteral("code"), Code}}).toInt();
}

QVariant NomNiveauDeRang(int IdSection, int Ordre)
{
    return LireValeur(QStringLiteral("SELECT nom FROM niveau WHERE id_section = :section AND ordre = :ordre LIMIT 1"),
                      {{QStringLiteral("section"), IdSection}, {QStringLiteral("ordre"), Ordre}});
}
