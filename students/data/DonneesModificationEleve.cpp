#include "DonneesModificationEleve.h"

#include "Database.h"
#include "DonneesFicheEleve.h"
#include "EcritureEnTransaction.h"
#include "FicheEleveU.h"
#include "LoginState.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QMap>
#include <QVariant>

namespace {
std::optional<TFicheEleveLue> LireFiche(const QString& Sql, const QString& Matricule, bool Complete)
{
    TClientDataSet* d = OuvrirFicheEleve(Sql, Matricule);
    if (!d) return std::nullopt;
    auto s = [d](const char* f) { return d->FieldByName(QLatin1String(f)).AsString(); };
    TFicheEleveLue f;
    f.Matricule = s("mat");
    f.Nom = s("nom");
    f.Prenom = s("pnom");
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
    f.Photo = photo.IsNull() ? QImage() : TParametre::BlobToPicture(photo.AsBytes());
    d->Close();
    return f;
}
} // namespace

std::optional<TFicheEleveLue> LireDetailEleve(const QString& Matricule)
{
    return LireFiche(QStringLiteral("SELECT E.mat AS mat, nom, pnom, dnais, lnais, sexe, nat, tel, idclasse AS classe, tuteur, "
                                    "pere, mere, adr, PP.photo\n"
                                    "FROM Eleve E INNER JOIN Personne P ON P.MAT = E.MAT LEFT JOIN Photos PP ON "
                                    "PP.matricule = P.mat\nWHERE E.mat = :mat"),
                     Matricule, false);
}

std::optional<TFicheEleveLue> LireFicheEleveModifiable(const QString& Matricule)
{
    return LireFiche(QStringLiteral("SELECT E.mat AS mat, nom, pnom, dnais, lnais, sexe, nat, tel, idclasse AS classe, tuteur, pere, redoublant, "
                                    "mere, adr, PP.photo, E.mat_nationnal\n"
                                    "FROM eleve E INNER JOIN personne P ON P.MAT = E.MAT LEFT JOIN Photos PP ON PP.matricule = E.mat\n"
                                    "WHERE E.mat = :mat"),
                     Matricule, true);
}

bool EnregistrerModificationEleve(const TModificationEleve& m)
{
    const QString& matricule = m.Matricule;
    // The journal row names the stored values, then the new ones.
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT P.nom, P.pnom, E.dnais, E.lnais, E.idclasse FROM personne P, eleve E "
                                            "WHERE P.mat = E.mat AND E.mat = :matricule"),
                             {{QStringLiteral("matricule"), matricule}});
    QString avant;
    if (!d->IsEmpty()) {
        d->First();
        const TField dn = d->FieldByName(QStringLiteral("dnais"));
        avant = matricule + QLatin1Char(' ') + d->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ')
                + d->FieldByName(QStringLiteral("pnom")).AsString() + QLatin1Char(' ') + (dn.IsNull() ? QString() : DateCourte(dn.AsDate()))
                + QLatin1Char(' ') + d->FieldByName(QStringLiteral("lnais")).AsString() + QLatin1Char(' ')
                + d->FieldByName(QStringLiteral("idclasse")).AsString();
    }
    d->Close();
    const QString libelle = QStringLiteral("Modification d'un élève: ") + avant + QStringLiteral(" - >> - ") + matricule + QLatin1Char(' ')
                            + m.Nom + QLatin1Char(' ') + m.Prenom + QLatin1Char(' ') + (m.DateConnue ? DateCourte(m.DateNaissance) : QString())
                            + QLatin1Char(' ') + m.LieuNaissance + QLatin1Char(' ') + m.Classe;

    return EcrireEnTransaction(
        [&] {
            TTQDataModule* dm = TQDataModule;
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("UPDATE personne\nSET nom = :nom, pnom = :pnom, \n"
                                               "nat = :nat, tel = :tel, adr = :adr\nWHERE mat = :matricule"),
                                {{QStringLiteral("nom"), m.Nom},
                                 {QStringLiteral("pnom"), m.Prenom},
                                 {QStringLiteral("nat"), m.Nationalite},
                                 {QStringLiteral("tel"), m.Telephone},
                                 {QStringLiteral("adr"), m.Adresse},
                                 {QStringLiteral("matricule"), matricule}});
            QMap<QString, QVariant> p{{QStringLiteral("pere"), m.Pere},
                                      {QStringLiteral("mere"), m.Mere},
                                      {QStringLiteral("tuteur"), m.Tuteur},
                                      {QStringLiteral("mat_nationnal"), m.MatNational},
                                      {QStringLiteral("lnais"), m.LieuNaissance},
                                      {QStringLiteral("redoublant"), m.Redoublant ? QStringLiteral("1") : QStringLiteral("0")},
                                      {QStringLiteral("sexe"), m.Masculin ? QStringLiteral("M") : QStringLiteral("F")},
                                      {QStringLiteral("matricule"), matricule}};
            QString sql = QStringLiteral("UPDATE eleve\nSET  pere = :pere, mere = :mere, tuteur = :tuteur, mat_nationnal = :mat_nationnal, "
                                         "lnais = :lnais, redoublant = :redoublant,\n");
            if (m.EcrireDate) {
                sql += QStringLiteral("dnais = :dnais,\n");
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
}
