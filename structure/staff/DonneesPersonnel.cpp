/*
 * Reads staff members for lists, full records and photos, and deletes one together with his
 * personal data. A deletion passes a right check, then a transaction that locks the member, asks
 * RefusSuppressionPersonnel whether anything still depends on him, closes his teacher's account
 * and removes his rows. RefusSuppressionPersonnel only reads, so it can also be called on its own
 * before a deletion. The two list readers assemble their statement piece by piece from the filters
 * given and bind the search text as a parameter.
 */
#include "DonneesPersonnel.h"

#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"
#include "VerrouLignes.h"

#include <QStringList>

#include <functional>

namespace {
// The journal domain of the account's closing, as the accounts' own writes have it.
const QString DomaineComptes = QStringLiteral("Administration de la Base de donnees");

// The values of a list, each once: the first ones, then how many more.
QString Enumeration(const QList<QVariantList>& lignes, const std::function<QString(const QVariantList&)>& texte)
{
    // Twelve distinct values give the first ten followed by "et 2 autre(s)"; ten or fewer are
    // listed whole. Repeats are dropped before the count, so the remainder is a number of distinct
    // texts.
    constexpr int Max = 10;
    QStringList noms;
    for (const QVariantList& l : lignes) {
        const QString t = texte(l);
        if (!noms.contains(t)) noms << t;
    }
    if (noms.size() <= Max) return noms.join(QStringLiteral(", "));
    return QStringList(noms.mid(0, Max)).join(QStringLiteral(", ")) + QStringLiteral(" et %1 autre(s)").arg(noms.size() - Max);
}
} // namespace

bool SupprimerPersonnel(const QString& Matricule, const QString& Nom, QString* CompteFerme)
{
    // Emptied before the first possible return, so the caller cannot read an old login after a
    // refusal.
    if (CompteFerme) CompteFerme->clear();
    // Tested before the transaction opens: a user without the right gets the warning and no guard
    // row is taken.
    if (!Session().HasRight(QStringLiteral("GESTION_PERSONNEL"))) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Vos droits ne vous permettent pas de supprimer un membre du personnel."), TMsgDlgType::mtWarning,
                   mbOK);
        return false;
    }
    const QMap<QString, QVariant> p{{QStringLiteral("mat"), Matricule}};
    // Filled inside the transaction but handed to the caller only after it has succeeded, since a
    // rollback also undoes the closing of the account.
    QString ferme;
    const bool ok = EcrireEnTransaction([&] {
        // Emptied at the start of the body as well, so that the value reflects this run alone.
        ferme.clear();
        // After the guard that every write naming him takes: what they left is read here.
        ExigerReference(TReference::Personnel, Matricule, Nom.isEmpty() ? Matricule : Matricule + QStringLiteral(" -- ") + Nom);
        // Throwing leaves the body before the first write, and EcrireEnTransaction then shows the
        // text. The question has to be asked here even if the caller already did, because a course
        // or class may have been given to him since.
        if (const QString refus = RefusSuppressionPersonnel(Matricule); !refus.isEmpty()) throw ERefus(refus);
        // His teacher's account is closed with him, under the guard its other writes take.
        GarderReference(TReference::Utilisateur, Matricule);
        // An account whose etat is NULL counts as open. One already at '0' is left out, so it gets
        // no second journal row and is not announced as closed. An account not marked as a
        // teacher's stays as it is.
        const QList<QVariantList> comptes = LireLignes(
            QStringLiteral("SELECT login FROM utilisateur WHERE login = :mat AND is_enseignant = '1' AND IFNULL(etat, '1') <> '0'"), p);
        TTQDataModule* dm = TQDataModule;
        if (!comptes.isEmpty()) {
            ferme = comptes.first().value(0).toString();
            // The account is disabled and not deleted: its row stays in utilisateur, so
            // CreerComptesEnseignants still finds the login taken.
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("UPDATE utilisateur SET etat = '0' WHERE login = :mat AND is_enseignant = '1'"), p);
            // This row concerns the account alone, hence the kind "Modification" and the accounts'
            // domain. The one arg call fills both %1, as login and matricule are the same here.
            EcrireLigneJournal({Session().Login,
                                QStringLiteral("Désactivation de l'utilisateur %1 : le membre du personnel %1 a été supprimé").arg(ferme),
                                QStringLiteral("Modification"), DomaineComptes});
        }
        // personnel and photos go before personne, the row they refer to by matricule. Under a
        // foreign key, the reverse order would be refused.
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM personnel WHERE mat = :mat"), p);
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM photos WHERE matricule = :mat"), p);
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM personne WHERE mat = :mat"), p);
    });
    TQDataModule->CloseAllDataSet();
    if (ok && CompteFerme) *CompteFerme = ferme;
    return ok;
}

QString MessagePersonnelSupprime(const QString& Matricule, const QString& Nom, const QString& CompteFerme)
{
    // A blank name leaves the matricule alone, without a dangling separator.
    const QString qui = Nom.trimmed().isEmpty() ? Matricule : Matricule + QStringLiteral(" -- ") + Nom.trimmed();
    if (CompteFerme.isEmpty()) return QStringLiteral("Le membre du personnel %1 a été supprimé.").arg(qui);
    return QStringLiteral("Le membre du personnel %1 a été supprimé ; son compte « %2 » a été fermé.").arg(qui, CompteFerme);
}

// Looks for four kinds of dependence in a fixed order and returns at the first one found:
// timetable lessons, subjects of a class, class headship, department leadership. A member who has
// several is therefore told of the next only after the first is settled.
QString RefusSuppressionPersonnel(const QString& Matricule)
{
    const QMap<QString, QVariant> p{{QStringLiteral("m"), Matricule}};
    if (ExisteLigne(QStringLiteral("SELECT id FROM classe_lecon WHERE matricule_enseignant = :m LIMIT 1"), p))
        return QStringLiteral("Impossible d'effectuer cette opération\r\nCet enseignant est responsable d'un cours.\r\n"
                              "Bien vouloir annuler tous les cours en question via TALVEN TimeTable");
    // The subject's code stands in when its label is NULL or empty. The LEFT JOIN keeps
    // assignments whose subject has no matiere row, since they must block the deletion too. The 2
    // in ORDER BY is the second column, the label.
    const QList<QVariantList> matieres =
        LireLignes(QStringLiteral("SELECT CM.classe, IFNULL(NULLIF(M.lib, ''), CM.matiere) FROM classe_matiere CM "
                                  "LEFT JOIN matiere M ON M.code = CM.matiere WHERE CM.enseignant = :m ORDER BY CM.classe, 2"),
                   p);
    if (!matieres.isEmpty())
        return QStringLiteral("Impossible d'effectuer cette opération\r\nCet enseignant est responsable d'une matière (%1).\r\n"
                              "Bien vouloir annuler tous les cours en question via TALVEN Duruzi")
            .arg(Enumeration(matieres, [](const QVariantList& l) {
                // The query gives the class first, but the text puts the subject first, as in
                // "Anglais en 6A".
                return l.value(1).toString() + QStringLiteral(" en ") + l.value(0).toString();
            }));
    const QList<QVariantList> classes =
        LireLignes(QStringLiteral("SELECT code FROM classe WHERE prof_titulaire = :m ORDER BY code"), p);
    // The wording follows the number of rows: one gives "de la classe 6A", two give "des classes
    // 6A, 6B".
    if (!classes.isEmpty())
        return QStringLiteral("Impossible d'effectuer cette opération\r\nCe membre du personnel est le professeur titulaire %1 %2.\r\n"
                              "Désignez-en un autre dans Paramètres > Paramétrer les classes, puis supprimez-le.")
            .arg(classes.size() == 1 ? QStringLiteral("de la classe") : QStringLiteral("des classes"),
                 Enumeration(classes, [](const QVariantList& l) { return l.value(0).toString(); }));
    const QList<QVariantList> departements =
        LireLignes(QStringLiteral("SELECT nom FROM departement WHERE animateur_pedagogique = :m ORDER BY nom"), p);
    if (!departements.isEmpty())
        return QStringLiteral("Impossible d'effectuer cette opération\r\nCe membre du personnel est l'animateur pédagogique %1 %2.\r\n"
                              "Désignez-en un autre dans Fichier > Département, puis supprimez-le.")
            .arg(departements.size() == 1 ? QStringLiteral("du département") : QStringLiteral("des départements"),
                 Enumeration(departements, [](const QVariantList& l) { return QStringLiteral("« %1 »").arg(l.value(0).toString()); }));
    // Empty means that nothing stands in the way; SupprimerPersonnel goes on only on that answer.
    return QString();
}

std::unique_ptr<TClientDataSet> LireFichesPersonnel(const QString& Recherche, bool ParMatricule, const QString& Tri, bool Decroissant)
{
    // The LEFT JOINs keep a member whose department, grade or function is absent, with NULL in
    // those columns. Only the personne row is required. The aliases are the field names of the
    // result, and MySQL accepts them in ORDER BY, so Tri can be one of them.
    QStringList sql{
        QStringLiteral("SELECT P.mat AS matricule, P.nom, P.pnom AS prenom, P.adr AS adresse, D.num AS num_departement, "
                       "D.nom AS nom_departement, G.intitule AS intitule_grade, G.code AS code_grade, E.civilite, "
                       "P.tel AS numero_telephone, P.nat AS nationalite, E.stat AS statut, E.spec AS specialite, E.cni, "
                       "E.date_naissance, E.diplome, E.matricule_professionnel, E.date_entree_administration, E.date_nomination, "
                       "E.date_prise_service, E.situation_matrimoniale, F.id AS id_fonction, F.code AS code_fonction, "
                       "F.nom AS nom_fonction"),
        QStringLiteral("FROM personnel E INNER JOIN personne P ON P.mat = E.mat"),
        QStringLiteral("LEFT JOIN departement D ON D.num = E.dept LEFT JOIN grade G ON G.id = E.id_grade"),
        QStringLiteral("LEFT JOIN fonction F ON F.id = E.id_fonction")};
    QMap<QString, QVariant> p;
    if (!Recherche.isEmpty()) {
        // Name and first name are searched as one text: "ABC" and "DE" form "ABC DE", which the
        // entry "ABC D" finds. With a NULL first name the inner CONCAT is NULL and IFNULL leaves
        // the name alone, without a trailing blank.
        sql << (ParMatricule ? QStringLiteral("WHERE UPPER(P.mat) LIKE :recherche")
                             : QStringLiteral("WHERE UPPER(CONCAT(P.nom, IFNULL(CONCAT(' ', P.pnom), ''))) LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), MotifDebut(Recherche));
    }
    const QString sens = Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // In the default order the direction applies to the name only, and first names stay ascending.
    // Any other Tri must be a column or alias of the SELECT above, because a bound parameter
    // cannot name a sort column.
    if (Tri.isEmpty())
        sql << QStringLiteral("ORDER BY P.nom %1, P.pnom ASC").arg(sens);
    else
        sql << QStringLiteral("ORDER BY %1 %2").arg(Tri, sens);  // a field of the grid
    return LireDonnees(sql.join(QLatin1Char('\n')), p);
}

QImage LirePhotoPersonnel(const QString& Matricule)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT photo FROM photos WHERE matricule = :m");
    q.Bind(QStringLiteral("m"), Matricule);
    q.Open();
    // A missing row and a NULL photo both lead to the null image below. The second case is
    // ordinary, as EnregistrerPersonnel writes a photos row even without a picture.
    if (!q.IsEmpty() && !q.FieldByName(QStringLiteral("photo")).IsNull())
        return TParametre::BlobToPicture(q.FieldByName(QStringLiteral("photo")).AsBytes());
    return QImage();
}

std::unique_ptr<TClientDataSet> LireListePersonnel(const TFiltreListePersonnel& Filtre)
{
    // Unlike LireFichesPersonnel, this list leaves out a member without an existing department,
    // because of the INNER JOIN. WHERE 1 = 1 lets each filter below start with AND, whichever of
    // them come into play.
    QStringList sql{QStringLiteral("SELECT DISTINCT E.mat, P.nom, P.pnom, D.nom AS dept"),
                    QStringLiteral("FROM personnel E INNER JOIN personne P ON P.mat = E.mat"),
                    QStringLiteral("INNER JOIN departement D ON D.num = E.dept"), QStringLiteral("WHERE 1 = 1")};
    QMap<QString, QVariant> p;
    if (!Filtre.Recherche.isEmpty()) {
        if (Filtre.ParMatricule)
            sql << (Filtre.Egal ? QStringLiteral("AND E.mat = :recherche") : QStringLiteral("AND E.mat LIKE :recherche"));
        else
            sql << (Filtre.Egal ? QStringLiteral("AND P.nom = :recherche") : QStringLiteral("AND P.nom LIKE :recherche"));
        // The value must suit the operator chosen just above: the plain text for =, the MotifDebut
        // pattern for LIKE. Under =, a wildcard would be compared as an ordinary character.
        p.insert(QStringLiteral("recherche"), Filtre.Egal ? Filtre.Recherche : MotifDebut(Filtre.Recherche));
    }
    // The flag decides, not the text: with ParDepartement set, an empty Departement is still
    // compared with the names.
    if (Filtre.ParDepartement) {
        sql << QStringLiteral("AND D.nom = :departement");
        p.insert(QStringLiteral("departement"), Filtre.Departement);
    }
    const QString sens = Filtre.Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // Trich is only compared with known values and never placed in the statement; anything unknown
    // sorts by name. The direction affects the main key alone: "dept" descending gives D.nom DESC,
    // then P.nom, P.pnom and E.mat ascending.
    if (Filtre.Trich == QLatin1String("mat"))
        sql << QStringLiteral("ORDER BY E.mat %1, P.nom ASC, P.pnom ASC").arg(sens);
    else if (Filtre.Trich == QLatin1String("pnom"))
        sql << QStringLiteral("ORDER BY P.pnom %1, P.nom ASC, E.mat ASC").arg(sens);
    else if (Filtre.Trich == QLatin1String("dept"))
        sql << QStringLiteral("ORDER BY D.nom %1, P.nom ASC, P.pnom ASC, E.mat ASC").arg(sens);
    else
        sql << QStringLiteral("ORDER BY P.nom %1, P.pnom ASC, E.mat ASC").arg(sens);
    return LireDonnees(sql.join(QLatin1Char('\n')), p);
}
