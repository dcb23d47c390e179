#include "DonneesNiveaux.h"

#include "AnneeModifiable.h"
#include "CheminsMenu.h"
#include "ClesUniques.h"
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

// The guard rows of the level writes (table verrou_ligne, "niveau"): one for the section whose
// chain of orders a write reads or extends, one for the name and one for the code a write gives.
// Two writes that meet on one of them collide (on one server the second waits for the first; on
// two nodes of a cluster the later one runs again), and each checks its rules on what the other
// left. A section's deletion takes the section's.
QString GardeSection(int IdSection)
{
    return QStringLiteral("section:") + QString::number(IdSection);
}
QString GardeNom(const QString& Nom)
{
    QString n = Nom;
    n.remove(QLatin1Char(' '));
    return (QStringLiteral("nom:") + n.toUpper()).left(60);
}
QString GardeCode(const QString& Code)
{
    return (QStringLiteral("code:") + Code.toUpper()).left(60);
}

// A level's name as the schema's unique key compares it (every space removed, every letter in
// upper case): the statement's text around a name (:nom, or a column).
QString NomCompare(const QString& expression)
{
    return ValeurComparee(CleNomNiveau, expression);
}

QString NiveauSupprime(const QString& Code)
{
    return QStringLiteral("Le niveau « %1 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre.").arg(Code);
}

// Under the section's guard: the section still exists.
void RefuserSectionSupprimee(int IdSection)
{
    if (!ExisteLigne(QStringLiteral("SELECT id FROM section WHERE id = :id"), {{QStringLiteral("id"), IdSection}}))
        throw ERefus(QStringLiteral("La section choisie n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                    "Rien n'a été enregistré."));
}

// Under the name's (and code's) guard: no other level has the name (or, adding, the code).
void RefuserDoublon(const TSaisieNiveau& s, bool Ajout, const QString& CodeModifie)
{
    const QList<QVariantList> autres = LireLignes(
        QStringLiteral("SELECT code, nom FROM niveau WHERE ") +
            (Ajout ? QStringLiteral("(code = :code OR %1 = %2)") : QStringLiteral("code <> :code AND %1 = %2"))
                .arg(NomCompare(QStringLiteral("nom")), NomCompare(QStringLiteral(":nom"))) +
            QStringLiteral(" ORDER BY code LIMIT 1"),
        {{QStringLiteral("code"), Ajout ? s.Code : CodeModifie}, {QStringLiteral("nom"), s.Nom}});
    if (autres.isEmpty()) return;
    throw ERefus((Ajout ? QStringLiteral("Il existe un niveau portant ce Nom ou ce Code")
                        : QStringLiteral("Il existe un niveau portant ce nom")) +
                 QStringLiteral(" : « %1 » (%2), enregistré sur ce poste ou sur un autre. Rien n'a été enregistré.")
                     .arg(autres[0].value(0).toString(), autres[0].value(1).toString()));
}
} // namespace

void VerrouillerSectionNiveaux(int IdSection)
{
    VerrouillerLignes(QStringLiteral("niveau"), {GardeSection(IdSection)});
}

void AssurerNomsNiveauxUniques()
{
    // Levels already sharing a name stay as they are: the key waits until they are told apart (the
    // writes refuse a new one meanwhile, and the level settings refuse a name two levels hold).
    AssurerCleUnique(CleNomNiveau);
}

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

namespace {
// The rules of the entry's own fields (RefusNiveau but the duplicates), which a write checks again.
QString RefusChampsNiveau(const TSaisieNiveau& s, bool Ajout)
{
    if (s.Code.isEmpty()) return QStringLiteral("Veuillez saisir le code du niveau");
    if (s.Nom.isEmpty()) return QStringLiteral("Veuillez saisir le libellé du niveau");
    if (s.IdSection <= 0) {
        if (!ExisteLigne(QStringLiteral("SELECT id FROM section LIMIT 1"))) return MessageAucuneSection();
        return QStringLiteral("Veuillez sélectionner une section");
    }
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé du niveau"), s.Nom, QStringLiteral("niveau"), QStringLiteral("nom")}};
    if (Ajout) champs.prepend({QStringLiteral("Le code du niveau"), s.Code, QStringLiteral("niveau"), QStringLiteral("code"), true});
    return RefusSaisie(champs);
}

void RefuserChampsNiveau(const TSaisieNiveau& s, bool Ajout)
{
    if (const QString r = RefusChampsNiveau(s, Ajout); !r.isEmpty()) throw ERefus(r);
}
} // namespace

QString RefusNiveau(const TSaisieNiveau& s, bool Ajout, const QString& CodeModifie)
{
    if (const QString r = RefusChampsNiveau(s, Ajout); !r.isEmpty()) return r;
    return DoublonCodeOuNom(QStringLiteral("SELECT code, nom FROM niveau"), s.Code, s.Nom, Ajout, CodeModifie,
                            QStringLiteral("Il existe un niveau portant ce Nom ou ce Code"),
                            QStringLiteral("Il existe un niveau portant ce nom"));
}

bool AjouterNiveau(const TSaisieNiveau& s, int Ordre)
{
    const bool ok = EcrireEnTransaction(
        [&] {
            RefuserChampsNiveau(s, true);
            VerrouillerLignes(QStringLiteral("niveau"), {GardeCode(s.Code), GardeNom(s.Nom), GardeSection(s.IdSection)});
            RefuserSectionSupprimee(s.IdSection);
            RefuserDoublon(s, true, QString());
            // The level goes on top of its section: a level added or deleted there since the order
            // was read would leave a repeat or a gap in the chain.
            QString dernier;
            int haut = 0;
            const bool existe = DernierNiveauDeSection(s.IdSection, dernier, haut);
            if (!existe) haut = 0;
            if (haut >= Ordre)
                throw ERefus(QStringLiteral("Un autre niveau a été ajouté à cette section entre-temps, sur ce poste ou sur un autre : "
                                            "« %1 » y a pris le rang %2. Rien n'a été enregistré : validez à nouveau, le niveau "
                                            "prendra le rang %3.")
                                 .arg(dernier, QString::number(haut), QString::number(haut + 1)));
            if (haut + 1 < Ordre)
                throw ERefus(QStringLiteral("Le niveau de rang %1 de cette section a été supprimé entre-temps, sur ce poste ou sur un "
                                            "autre : le niveau irait au rang %2, après un rang vide. Rien n'a été enregistré : "
                                            "validez à nouveau, le niveau prendra le rang %3.")
                                 .arg(QString::number(Ordre - 1), QString::number(Ordre), QString::number(haut + 1)));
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
    // Once its names differ, a year made before the key gets it (the write's own checks held).
    AssurerNomsNiveauxUniques();
    return ok;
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
    const bool ok = EcrireEnTransaction(
        [&] {
            RefuserChampsNiveau(s, false);
            VerrouillerLignes(QStringLiteral("niveau"), {GardeNom(s.Nom), GardeSection(s.IdSection)});
            RefuserSectionSupprimee(s.IdSection);
            // The level itself, locked: deleted meanwhile, nothing is changed and the user is told.
            if (!VerrouillerLigne(QStringLiteral("niveau"), QStringLiteral("code"), Code))
                throw ERefus(NiveauSupprime(Code) + QStringLiteral(" Rien n'a été enregistré."));
            RefuserDoublon(s, false, Code);
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE niveau SET nom = :nom, id_section = :section WHERE code = :code"),
                                {{QStringLiteral("nom"), s.Nom}, {QStringLiteral("section"), s.IdSection},
                                 {QStringLiteral("code"), Code}});
        },
        Ligne(QStringLiteral("Modification du niveau d'étude: ") + Code + QStringLiteral("--") + s.Nom,
              QStringLiteral("Modification")));
    AssurerNomsNiveauxUniques();
    return ok;
}

namespace {
const QString MessageNiveauxSuperieurs =
    QStringLiteral("Impossible de supprimer ce niveau.\r\nVous devez d'abord supprimer les niveaux supérieurs.");
} // namespace

QString RefusSuppressionNiveau(const QString& Code, bool* AvecSon)
{
    if (AvecSon) *AvecSon = false;
    const QList<QVariantList> niveau = LireLignes(
        QStringLiteral("SELECT ordre, id_section FROM niveau WHERE code = :code"), {{QStringLiteral("code"), Code}});
    // A level of no section is in no chain of orders.
    if (!niveau.isEmpty() && !niveau[0].value(1).isNull()) {
        const QVariant plusHaut = LireValeur(QStringLiteral("SELECT MAX(ordre) FROM niveau WHERE id_section = :section"),
                                             {{QStringLiteral("section"), niveau[0].value(1)}});
        if (!plusHaut.isNull() && plusHaut.toInt() != niveau[0].value(0).toInt()) return MessageNiveauxSuperieurs;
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
            const QMap<QString, QVariant> p{{QStringLiteral("code"), Code}};
            // The section's chain of orders first (a level added on top of it meanwhile waits, or is
            // waited for), then the level itself: a class created or moved to the level waits for
            // the deletion, or the deletion for it (on two nodes of a cluster they collide:
            // VerrouLignes.h).
            const QVariant section = LireValeur(QStringLiteral("SELECT id_section FROM niveau WHERE code = :code"), p);
            if (!section.isNull()) VerrouillerLignes(QStringLiteral("niveau"), {GardeSection(section.toInt())});
            if (!VerrouillerLigne(QStringLiteral("niveau"), QStringLiteral("code"), Code)) throw ERefus(NiveauSupprime(Code));
            const QList<QVariantList> niveau = LireLignes(QStringLiteral("SELECT ordre, id_section FROM niveau WHERE code = :code"), p);
            const QVariant maintenant = niveau.value(0).value(1);
            if (maintenant.isNull() != section.isNull() || maintenant.toInt() != section.toInt())
                throw ERefus(QStringLiteral("Le niveau « %1 » a changé de section entre-temps, sur ce poste ou sur un autre. "
                                            "Rien n'a été supprimé : vérifiez la liste, puis recommencez.")
                                 .arg(Code));
            if (!section.isNull()) {
                const QList<QVariantList> dessus = LireLignes(
                    QStringLiteral("SELECT code, nom, ordre FROM niveau WHERE id_section = :section AND ordre > :ordre "
                                   "ORDER BY ordre DESC, code LIMIT 1"),
                    {{QStringLiteral("section"), section}, {QStringLiteral("ordre"), niveau[0].value(0)}});
                if (!dessus.isEmpty())
                    throw ERefus(MessageNiveauxSuperieurs +
                                 QStringLiteral("\r\nLe niveau « %1 » (%2) est au rang %3 de la section, au-dessus de celui-ci. "
                                                "Rien n'a été supprimé.")
                                     .arg(dessus[0].value(0).toString(), dessus[0].value(1).toString(),
                                          dessus[0].value(2).toString()));
            }
            // A class created meanwhile on another workstation keeps its level.
            if (ExisteLigne(QStringLiteral("SELECT code FROM classe WHERE niv = :code LIMIT 1"), p))
                throw ERefus(QStringLiteral("Des classes appartiennent à ce niveau d'étude."));
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM niveau WHERE code = :code"), p);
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
