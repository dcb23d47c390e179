#include "DonneesClasses.h"

#include "CheminsMenu.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

namespace {
const QString kDomaine = QStringLiteral("Gestion des elements de base");

QMap<QString, QVariant> Valeurs(const TSaisieClasse& s, const QString& libelle)
{
    return {{QStringLiteral("code"), s.Code.trimmed()},
            {QStringLiteral("lib"), libelle},
            {QStringLiteral("niv"), s.CodeNiveau},
            {QStringLiteral("langue"), s.IdLangue},
            {QStringLiteral("serie"), s.NumSerie > 0 ? QVariant(s.NumSerie) : QVariant()}};
}
// The class's level, locked until the end of the save (its deletion waits for the save, or the save
// for its deletion; on two nodes of a cluster they collide: VerrouLignes.h): a level deleted
// meanwhile is refused.
void RefuserNiveauSupprime(const QString& Niveau)
{
    if (!VerrouillerParent(TParentGarde::Niveau, Niveau))
        throw ERefus(QStringLiteral("Le niveau « %1 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. "
                                    "La classe n'est pas enregistrée.")
                         .arg(Niveau));
}

// Inside an addition or a change, under guard rows of the code and of the label given (table
// verrou_ligne, "classe": two saves that give one code or one label wait for each other, or collide
// on two nodes of a cluster): the duplicate rule of the class editor, on the classes as they are
// now. A class saved meanwhile by another workstation with that code or label is named.
void RefuserDoublonClasse(const TSaisieClasse& s, bool Ajout)
{
    const QString code = s.Code.trimmed(), lib = Ajout ? s.Libelle.trimmed() : s.Libelle;
    QString cleLib = lib;
    cleLib.remove(QLatin1Char(' '));
    VerrouillerLignes(QStringLiteral("classe"),
                      {(QStringLiteral("code:") + code.toUpper()).left(60), (QStringLiteral("lib:") + UpperAZ(cleLib)).left(60)});
    const auto refus = [Ajout](const QVariantList& r) {
        return ERefus((Ajout ? QStringLiteral("Il existe une classe portant ce Nom ou ce Code")
                             : QStringLiteral("Il existe une classe portant ce nom")) +
                      QStringLiteral(" : « %1 » (%2), enregistrée sur ce poste ou sur un autre. Rien n'a été enregistré.")
                          .arg(r.value(0).toString(), r.value(1).toString()));
    };
    // A code the table's key holds equal (letter case, accents) is the same code.
    if (Ajout)
        for (const QVariantList& r : LireLignes(QStringLiteral("SELECT code, lib FROM classe WHERE code = :code"), {{QStringLiteral("code"), code}}))
            throw refus(r);
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT code, lib FROM classe ORDER BY code"))) {
        if (!Ajout && r.value(0).toString() == s.Code) continue;
        if ((Ajout && MemeCodeOuNom(r.value(0).toString(), code)) || MemeCodeOuNom(r.value(1).toString(), lib)) throw refus(r);
    }
}
} // namespace

namespace {
// The rules of the entry's own fields (RefusClasse but the duplicates), which a write checks again.
QString RefusChampsClasse(const TSaisieClasse& s, bool Ajout, bool* AvecSon)
{
    if (AvecSon) *AvecSon = true;
    if (s.Code.trimmed().isEmpty()) return QStringLiteral("Veuillez saisir le code de la classe.");
    if (s.Libelle.trimmed().isEmpty()) return QStringLiteral("Veuillez saisir le nom de la classe.");
    if (s.IdLangue <= 0) {
        if (AvecSon) *AvecSon = false;
        return QStringLiteral("Veuillez indiquer la langue.");
    }
    if (s.CodeNiveau.isEmpty()) return QStringLiteral("Veuillez sélectionner le niveau de la classe.");
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la classe"), Ajout ? s.Libelle.trimmed() : s.Libelle,
                               QStringLiteral("classe"), QStringLiteral("lib")}};
    if (Ajout) champs.prepend({QStringLiteral("Le code de la classe"), s.Code.trimmed(), QStringLiteral("classe"), QStringLiteral("code"), true});
    return RefusSaisie(champs);
}

// Inside an addition or a change: the entry's own rules, as the form checked them.
void RefuserChampsClasse(const TSaisieClasse& s, bool Ajout)
{
    if (const QString r = RefusChampsClasse(s, Ajout, nullptr); !r.isEmpty()) throw ERefus(r);
}

// Inside an addition or a change: its language and series, each under the guard row its deletion
// takes (GarderReference): one deleted meanwhile is refused, named as the lists showed it.
void RefuserReferencesClasse(const TSaisieClasse& s)
{
    ExigerReference(TReference::Langue, s.IdLangue, s.NomLangue);
    if (s.NumSerie > 0) ExigerReference(TReference::Serie, s.NumSerie, s.NomSerie);
}
} // namespace

QString RefusClasse(const TSaisieClasse& s, bool Ajout, const QString& CodeModifie, bool* AvecSon)
{
    if (const QString r = RefusChampsClasse(s, Ajout, AvecSon); !r.isEmpty()) return r;
    if (AvecSon) *AvecSon = true;
    return DoublonCodeOuNom(QStringLiteral("SELECT code, lib FROM classe"), s.Code, s.Libelle, Ajout, CodeModifie,
                            QStringLiteral("Il existe une classe portant ce Nom ou ce Code"),
                            QStringLiteral("Il existe une classe portant ce nom"));
}

bool AjouterClasse(const TSaisieClasse& s)
{
    return EcrireEnTransaction(
        [&] {
            RefuserChampsClasse(s, true);
            RefuserNiveauSupprime(s.CodeNiveau);
            RefuserDoublonClasse(s, true);
            RefuserReferencesClasse(s);
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO classe (code, lib, niv, id_langue, serie) "
                                               "VALUES (:code, :lib, :niv, :langue, :serie)"),
                                Valeurs(s, s.Libelle.trimmed()));
        },
        {Session().Login, QStringLiteral("Ajout de la classe ") + s.Code, QStringLiteral("Ajout"), kDomaine});
}

QString MessageClasseEnregistree(const TSaisieClasse& s, bool Ajout, const QString& Niveau, const QString& Langue,
                                 const QString& Serie)
{
    const QString serie = Serie.isEmpty() ? QStringLiteral("aucune") : QStringLiteral("« ") + Serie + QStringLiteral(" »");
    const QString details = QStringLiteral("niveau « %1 », langue %2, série : %3.").arg(Niveau, Langue, serie);
    if (Ajout)
        return QStringLiteral("La classe « %1 » (%2) a été enregistrée : ").arg(s.Code.trimmed(), s.Libelle.trimmed()) + details;
    return QStringLiteral("La classe « %1 » a été modifiée : libellé « %2 », ").arg(s.Code, s.Libelle) + details;
}

bool ModifierClasse(const TSaisieClasse& s)
{
    return EcrireEnTransaction(
        [&] {
            RefuserChampsClasse(s, false);
            // The class itself, locked: deleted meanwhile, nothing is changed and the user is told.
            if (!VerrouillerLigne(QStringLiteral("classe"), QStringLiteral("code"), s.Code))
                throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                            "Rien n'a été enregistré.")
                                 .arg(s.Code));
            RefuserNiveauSupprime(s.CodeNiveau);
            RefuserDoublonClasse(s, false);
            RefuserReferencesClasse(s);
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE classe SET lib = :lib, niv = :niv, id_langue = :langue, serie = :serie "
                                               "WHERE code = :code"),
                                Valeurs(s, s.Libelle));
        },
        {Session().Login, QStringLiteral("Modification de la classe ") + s.Code, QStringLiteral("Modification"), kDomaine});
}

QString RefusSuppressionClasse(const QString& Code)
{
    if (ExisteLigne(QStringLiteral("SELECT mat FROM eleve WHERE idclasse = :code LIMIT 1"), {{QStringLiteral("code"), Code}}))
        return QStringLiteral("Impossible d'effectuer cette opération\r\nDes élèves sont inscrits dans cette classe.");
    return {};
}

bool SupprimerClasse(const QString& Code, int* Matieres)
{
    qint64 matieres = 0;
    const bool ok = EcrireEnTransaction(
        [&] {
            const QMap<QString, QVariant> p{{QStringLiteral("code"), Code}};
            // A registration into the class, or a save of its subjects, waits for the deletion, or
            // the deletion for it; on two nodes of a cluster they collide (VerrouLignes.h).
            if (!VerrouillerLigne(QStringLiteral("classe"), QStringLiteral("code"), Code))
                throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.")
                                 .arg(Code));
            // Its set-ups, with the guard rows a save of marks writes (VerrouillerMatiereSequence):
            // a save of marks in the class on another node collides with the deletion.
            QStringList setups;
            for (const QVariantList& r :
                 LireLignes(QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :code ORDER BY id FOR UPDATE"), p))
                setups << r.value(0).toString();
            if (ServeurReplique()) VerrouillerLignes(QStringLiteral("config_nb_devoir_seq"), setups);
            // A student enrolled meanwhile on another workstation keeps his class.
            if (ExisteLigne(QStringLiteral("SELECT mat FROM eleve WHERE idclasse = :code LIMIT 1 FOR UPDATE"), p))
                throw ERefus(QStringLiteral("Des élèves sont inscrits dans cette classe."));
            TSQLQuery* q = TQDataModule->SQLQuery1;
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe WHERE code = :code"), p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe_lecon WHERE code_classe = :code"), p);
            matieres = TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe_matiere WHERE classe = :code"), p);
            // The assignments of its set-ups go with them, and what marks remain on them (of no
            // student of the class: it has none) with their change log.
            TTQDataModule::Exec(q,
                                QStringLiteral("DELETE M FROM config_nb_devoir_seq C STRAIGHT_JOIN proportion_devoirs P ON P.idconfig = C.id "
                                               "STRAIGHT_JOIN note N ON N.id_proportion = P.id STRAIGHT_JOIN modifications_notes M "
                                               "ON M.id_note = N.id WHERE C.classe = :code"),
                                p);
            TTQDataModule::Exec(q,
                                QStringLiteral("DELETE N FROM config_nb_devoir_seq C STRAIGHT_JOIN proportion_devoirs P ON P.idconfig = C.id "
                                               "STRAIGHT_JOIN note N ON N.id_proportion = P.id WHERE C.classe = :code"),
                                p);
            TTQDataModule::Exec(q,
                                QStringLiteral("DELETE P FROM config_nb_devoir_seq C STRAIGHT_JOIN proportion_devoirs P ON P.idconfig = C.id "
                                               "WHERE C.classe = :code"),
                                p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE classe = :code"), p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM generation_matricule WHERE `level` = '3' AND code_entite = :code"), p);
        },
        {Session().Login, QStringLiteral("Suppression de la classe ") + Code, QStringLiteral("Suppression"), kDomaine}, false,
        MessageOperationAnnulee, true);
    if (ok && Matieres) *Matieres = int(matieres);
    return ok;
}

std::unique_ptr<TClientDataSet> LireClasses(const TFiltreClasses& Filtre)
{
    QStringList sql{
        QStringLiteral("SELECT C.code, C.lib, C.niv, N.ordre, N.nom AS nom_niveau, L.id AS id_langue, L.code AS code_langue,"),
        QStringLiteral("L.libelle AS libelle_langue, IF(C.prof_titulaire IS NULL, '', CONCAT(C.prof_titulaire, ' -- ',"),
        QStringLiteral("IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) AS titulaire, C.min_coefficient, C.prof_titulaire,"),
        QStringLiteral("SE.num AS numero_serie, SE.nom AS nom_serie, E.num AS num_examen, E.nom AS nom_examen, SA.nom AS nom_salle"),
        QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv INNER JOIN langue L ON L.id = C.id_langue"),
        QStringLiteral("LEFT JOIN salle SA ON SA.id = C.id_salle LEFT JOIN examens E ON E.num = N.examen"),
        QStringLiteral("LEFT JOIN personne P ON P.mat = C.prof_titulaire LEFT JOIN series SE ON SE.num = C.serie")};
    QMap<QString, QVariant> params;
    const QString& texte = Filtre.Texte;
    if (Filtre.Critere == TFiltreClasses::Niveau) {
        sql << QStringLiteral("WHERE C.niv = :niveau");
        params.insert(QStringLiteral("niveau"), Filtre.CodeNiveau);
    } else if (!texte.isEmpty()) {
        const bool libelle = Filtre.Critere == TFiltreClasses::Libelle;
        if (!libelle) sql << QStringLiteral("WHERE UPPER(C.code) LIKE UPPER(:texte)");
        else if (texte.size() >= 140) sql << QStringLiteral("WHERE UPPER(C.lib) = UPPER(:texte)");
        else sql << QStringLiteral("WHERE UPPER(C.lib) LIKE UPPER(:texte)");
        params.insert(QStringLiteral("texte"), texte.size() >= 140 && libelle ? texte : MotifDebut(texte));
    }
    // The sort column is one of the list's fields, never text from elsewhere.
    const QString& tri = Filtre.Tri;
    if (tri != QLatin1String("code") && tri != QLatin1String("lib") && tri != QLatin1String("niv"))
        sql << QStringLiteral("ORDER BY N.ordre ASC, C.code ASC, C.lib ASC");
    else if (tri == QLatin1String("code"))
        sql << ClauseTri(QStringLiteral("C.code"), Filtre.Sens, QStringLiteral(", N.ordre ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    else
        sql << ClauseTri(QStringLiteral("C.") + tri, Filtre.Sens, QStringLiteral(", C.code ASC, N.ordre ASC"), QStringLiteral("asc"),
                         QStringLiteral("desc"));
    return LireDonnees(sql.join(QLatin1Char('\n')), params);
}
