/*
 * Reads a student's record for display or editing, works out which fields an edit changes, and
 * saves the edit. Both public readers go through LireFiche and differ only in their SELECT and in
 * whether the extra columns are asked for. A save first reads the stored values, for the journal
 * text and for the list of changes, then updates personne, eleve and, if asked, photos in one
 * transaction. ChampsModifies and MessageModificationEleve turn the outcome into text for the
 * user.
 */
#include "DonneesModificationEleve.h"

#include "ClesUniques.h"
#include "Database.h"
#include "DonneesFicheEleve.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "FicheEleveU.h"
#include "LoginState.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QMap>
#include <QVariant>

namespace {
// Copies one row into a TFicheEleveLue, or gives nullopt when no dataset comes back. Sql has to
// supply the column names read here, aliases included. Complete must be true only if Sql also
// selects mat_nationnal and redoublant.
std::optional<TFicheEleveLue> LireFiche(const QString& Sql, const QString& Matricule, bool Complete)
{
    TClientDataSet* d = OuvrirFicheEleve(Sql, Matricule);
    if (!d) return std::nullopt;
    auto s = [d](const char* f) { return d->FieldByName(QLatin1String(f)).AsString(); };
    TFicheEleveLue f;
    f.Matricule = s("mat");
    f.Nom = s("nom");
    f.Prenom = s("pnom");
    // A missing birth date is recorded in DateNulle and DateNaissance is left unset, so callers
    // must test the flag before using the date.
    const TField dnais = d->FieldByName(QStringLiteral("dnais"));
    f.DateNulle = dnais.IsNull();
    if (!f.DateNulle) f.DateNaissance = dnais.AsDate();
    f.LieuNaissance = s("lnais");
    f.Sexe = s("sexe");
    f.Nationalite = s("nat");
    f.Telephone = s("tel");
    f.Classe = s("classe");
    f.Tuteur = s("tuteur");
    f.Pere = s("pere");
    f.Mere = s("mere");
    f.Adresse = s("adr");
    if (Complete) {
        f.MatNational = s("mat_nationnal");
        f.Redoublant = s("redoublant") == QLatin1String("1");
    }
    const TField photo = d->FieldByName(QStringLiteral("photo"));
    // With the LEFT JOIN on photos, a student without a photo row and one whose stored photo is
    // null both arrive here as null, and both give an empty image.
    f.Photo = photo.IsNull() ? QImage() : TParametre::BlobToPicture(photo.AsBytes());
    d->Close();
    return f;
}
} // namespace

// The two extra columns are not read, so MatNational and Redoublant keep their defaults. Such a
// record is not a valid starting point for ChampsModifies, which compares both.
std::optional<TFicheEleveLue> LireDetailEleve(const QString& Matricule)
{
    return LireFiche(QStringLiteral("SELECT E.mat AS mat, nom, pnom, dnais, lnais, sexe, nat, tel, idclasse AS classe, tuteur, "
                                    "pere, mere, adr, PP.photo\n"
                                    "FROM Eleve E INNER JOIN Personne P ON P.MAT = E.MAT LEFT JOIN Photos PP ON "
                                    "PP.matricule = P.mat\nWHERE E.mat = :mat"),
                     Matricule, false);
}

// Selects each column that ChampsModifies compares, which is why the save uses it for its picture
// of the record before the change.
std::optional<TFicheEleveLue> LireFicheEleveModifiable(const QString& Matricule)
{
    return LireFiche(QStringLiteral("SELECT E.mat AS mat, nom, pnom, dnais, lnais, sexe, nat, tel, idclasse AS classe, tuteur, pere, redoublant, "
                                    "mere, adr, PP.photo, E.mat_nationnal\n"
                                    "FROM eleve E INNER JOIN personne P ON P.MAT = E.MAT LEFT JOIN Photos PP ON PP.matricule = E.mat\n"
                                    "WHERE E.mat = :mat"),
                     Matricule, true);
}

// The labels are collected in the order of the comparisons, which is the order the user reads them
// in. The class is not compared because the save does not write it.
QStringList ChampsModifies(const TFicheEleveLue& Avant, const TModificationEleve& m)
{
    QStringList champs;
    // The labels are decoded as UTF-8 because some of them, such as "prénom(s)", hold accented
    // letters.
    const auto comparer = [&champs](const QString& avant, const QString& apres, const char* nom) {
        if (avant != apres) champs << QString::fromUtf8(nom);
    };
    comparer(Avant.Nom, m.Nom, "nom");
    comparer(Avant.Prenom, m.Prenom, "prénom(s)");
    // Without EcrireDate the save leaves dnais alone, so a different date in m is no change.
    if (m.EcrireDate) {
        // An unknown date becomes an invalid QDate on either side, and two of these are equal:
        // unknown to unknown is no change, while unknown to 3 May 2010 is one.
        const QDate avant = Avant.DateNulle ? QDate() : Avant.DateNaissance;
        const QDate apres = m.DateConnue ? m.DateNaissance : QDate();
        if (avant != apres) champs << QStringLiteral("date de naissance");
    }
    comparer(Avant.LieuNaissance, m.LieuNaissance, "lieu de naissance");
    // The stored sex is put in the form the save writes: a stored " f" equals "F" and is not
    // reported, but an empty one is reported, because the save will fill it.
    comparer(Avant.Sexe.trimmed().toUpper(), m.Masculin ? QStringLiteral("M") : QStringLiteral("F"), "sexe");
    comparer(Avant.Nationalite, m.Nationalite, "nationalité");
    comparer(Avant.Pere, m.Pere, "père");
    comparer(Avant.Mere, m.Mere, "mère");
    comparer(Avant.Tuteur, m.Tuteur, "tuteur");
    comparer(Avant.Telephone, m.Telephone, "téléphone");
    comparer(Avant.Adresse, m.Adresse, "adresse");
    comparer(Avant.MatNational, m.MatNational, "matricule national");
    if (Avant.Redoublant != m.Redoublant) champs << QStringLiteral("redoublant");
    // The pictures are not compared: asking for the photo to be written is enough, even if it is
    // the same one.
    if (m.EcrirePhoto) champs << QStringLiteral("photo");
    return champs;
}

QString MessageModificationEleve(const TModificationEleve& m, const QStringList& Changements)
{
    // The three values go into a single arg call, so a "%1" typed in a name is not taken for a
    // placeholder. The trim drops the space left when there is no first name.
    const QString qui = QStringLiteral("La fiche de l'élève %1 - %2 (classe %3) a été enregistrée : ")
                            .arg(m.Matricule, (m.Nom + QLatin1Char(' ') + m.Prenom).trimmed(), m.Classe);
    if (Changements.isEmpty()) return qui + QStringLiteral("aucune donnée n'a changé.");
    // With a new name and first name this gives "2 donnée(s) modifiée(s) : nom, prénom(s)."
    return qui + QStringLiteral("%1 donnée(s) modifiée(s) : %2.").arg(QString::number(Changements.size()), Changements.join(QStringLiteral(", ")));
}

// Changements may be null: the full record is then not read beforehand and no list is made. When
// it is given, it is filled only after a successful save and keeps its earlier content otherwise.
bool EnregistrerModificationEleve(const TModificationEleve& m, QStringList* Changements)
{
    const QString& matricule = m.Matricule;
    // The record as stored, to tell what the save changes.
    const std::optional<TFicheEleveLue> stockee = Changements ? LireFicheEleveModifiable(matricule) : std::nullopt;
    // The journal row names the stored values, then the new ones.
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT P.nom, P.pnom, E.dnais, E.lnais, E.idclasse FROM personne P, eleve E "
                                            "WHERE P.mat = E.mat AND E.mat = :matricule"),
                             {{QStringLiteral("matricule"), matricule}});
    QString avant;
    // For a student who no longer exists avant stays empty; the lock taken in the transaction then
    // refuses the save.
    if (!d->IsEmpty()) {
        d->First();
        const TField dn = d->FieldByName(QStringLiteral("dnais"));
        avant = matricule + QLatin1Char(' ') + d->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ')
                + d->FieldByName(QStringLiteral("pnom")).AsString() + QLatin1Char(' ') + (dn.IsNull() ? QString() : DateCourte(dn.AsDate()))
                + QLatin1Char(' ') + d->FieldByName(QStringLiteral("lnais")).AsString() + QLatin1Char(' ')
                + d->FieldByName(QStringLiteral("idclasse")).AsString();
    }
    d->Close();
    // Built before the transaction because it is passed along with it as the journal row. Both
    // halves follow the same order (matricule, name, first names, birth date, birthplace, class),
    // so that they can be compared by eye.
    const QString libelle = QStringLiteral("Modification d'un élève: ") + avant + QStringLiteral(" - >> - ") + matricule + QLatin1Char(' ')
                            + m.Nom + QLatin1Char(' ') + m.Prenom + QLatin1Char(' ') + (m.DateConnue ? DateCourte(m.DateNaissance) : QString())
                            + QLatin1Char(' ') + m.LieuNaissance + QLatin1Char(' ') + m.Classe;

    // The lock and the check of the national number come before the first UPDATE, so a refusal
    // happens before anything has been changed. The three tables share one transaction so that a
    // failure on the photo also undoes the two updates.
    const bool ok = EcrireEnTransaction(
        [&] {
            // The student may have been deleted on another workstation since his record was read:
            // nothing is written for nobody (not even his photo).
            VerrouillerElevesEnregistres({matricule}, RefusEleveInconnu(QStringLiteral("une fiche d'élève"),
                                                                        QStringLiteral("la fiche n'est pas enregistrée"),
                                                                        QStringLiteral("les fiches ne sont pas enregistrées")));
            // One student per national number: another saved meanwhile with it is named.
            RefuserMatriculeNationalPris(matricule, m.MatNational, QStringLiteral("La fiche n'est pas enregistrée."));
            TTQDataModule* dm = TQDataModule;
            // The record is spread over two tables with the same mat: the names, nationality and
            // contact details are here, the parents, birth and school data in eleve.
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("UPDATE personne\nSET nom = :nom, pnom = :pnom, \n"
                                               "nat = :nat, tel = :tel, adr = :adr\nWHERE mat = :matricule"),
                                {{QStringLiteral("nom"), m.Nom},
                                 {QStringLiteral("pnom"), m.Prenom},
                                 {QStringLiteral("nat"), m.Nationalite},
                                 {QStringLiteral("tel"), m.Telephone},
                                 {QStringLiteral("adr"), m.Adresse},
                                 {QStringLiteral("matricule"), matricule}});
            // The two booleans are stored as text, "1" or "0" and "M" or "F", the same codes that
            // LireFiche and ChampsModifies expect when the record is read back.
            QMap<QString, QVariant> p{{QStringLiteral("pere"), m.Pere},
                                      {QStringLiteral("mere"), m.Mere},
                                      {QStringLiteral("tuteur"), m.Tuteur},
                                      {QStringLiteral("mat_nationnal"), m.MatNational},
                                      {QStringLiteral("lnais"), m.LieuNaissance},
                                      {QStringLiteral("redoublant"), m.Redoublant ? QStringLiteral("1") : QStringLiteral("0")},
                                      {QStringLiteral("sexe"), m.Masculin ? QStringLiteral("M") : QStringLiteral("F")},
                                      {QStringLiteral("matricule"), matricule}};
            // This part can end with a comma because the sexe assignment always follows, which
            // leaves room for the optional date between them.
            QString sql = QStringLiteral("UPDATE eleve\nSET  pere = :pere, mere = :mere, tuteur = :tuteur, mat_nationnal = :mat_nationnal, "
                                         "lnais = :lnais, redoublant = :redoublant,\n");
            // The :dnais placeholder and its value are added together, so the text and the
            // parameters always match. Without them the stored date stays as it is.
            if (m.EcrireDate) {
                sql += QStringLiteral("dnais = :dnais,\n");
                // 3 May 2010 is sent as 2010/05/03. A date that is unknown or invalid is sent as
                // NULL, which erases the stored one.
                p.insert(QStringLiteral("dnais"), m.DateConnue && m.DateNaissance.isValid()
                                                      ? QVariant(m.DateNaissance.toString(QStringLiteral("yyyy/MM/dd")))
                                                      : QVariant());
            }
            sql += QStringLiteral("sexe = :sexe\nWHERE mat = :matricule");
            TTQDataModule::Exec(dm->SQLQuery2, sql, p);
            // The photo row may be missing (a student imported or re-enrolled without one): it is
            // created then. A removed photo is stored as no picture.
            if (m.EcrirePhoto)
                TTQDataModule::Exec(dm->SQLQuery3,
                                    QStringLiteral("INSERT INTO photos (matricule, photo) VALUES (:matricule, :photo) "
                                                   "ON DUPLICATE KEY UPDATE photo = VALUES(photo)"),
                                    {{QStringLiteral("matricule"), matricule},
                                     {QStringLiteral("photo"), m.Photo.isEmpty() ? QVariant() : QVariant(m.Photo)}});
        },
        {Session().Login, libelle, QStringLiteral("Modification"), QStringLiteral("Gestion des eleves")}, true);
    // A year made before the key of the national numbers gets it once they differ.
    AssurerCleUnique(CleMatriculeNational);
    // Compares the record read before the transaction with m, since a read made now would show the
    // new values on both sides.
    if (ok && Changements) *Changements = stockee ? ChampsModifies(*stockee, m) : QStringList();
    return ok;
}
