/*
 * Runs the SELECTs behind the certificate and the transfer request and copies their rows into
 * plain structs. Each read goes through Lire, which opens a query on the connection it is given,
 * and text columns pass through Texte so that NULL becomes an empty string. When a read finds no
 * row, the struct comes back with its defaults, its found flags still false. RefusCertificat works
 * on the struct that LireEleveCertificat fills, and TexteMoyenneDemande words the -1 that
 * LireBilanAnnuel gives for a NULL average.
 */
#include "DonneesDocumentsEleve.h"

#include "Database.h"
#include "LoginState.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <memory>

namespace {
// The caller owns the query, which is already open. Values are bound by name, so the keys of
// params are the placeholders of sql without their colon.
std::unique_ptr<TSQLQuery> Lire(TSQLConnection* connexion, const QString& sql, const QMap<QString, QVariant>& params)
{
    auto q = std::make_unique<TSQLQuery>(nullptr, connexion);
    q->SQL << sql;
    for (auto it = params.cbegin(); it != params.cend(); ++it) q->Bind(it.key(), it.value());
    q->Open();
    return q;
}

QString Texte(TSQLQuery& q, const char* champ)
{
    const TField f = q.FieldByName(QLatin1String(champ));
    return f.IsNull() ? QString() : f.AsString();
}
} // namespace

TEleveCertificat LireEleveCertificat(const QString& Matricule)
{
    // The inner join makes a student without a person row count as not found, while the left join
    // keeps one who has no photo.
    auto q = Lire(TQDataModule->TQSQLConnection,
                  QStringLiteral("SELECT nom, pnom, sexe, pere, mere, lnais, dnais, idclasse, PP.photo FROM eleve E\n"
                                 "INNER JOIN personne P ON P.mat = E.mat\n"
                                 "LEFT JOIN photos PP ON PP.matricule = E.mat\n"
                                 "WHERE E.mat = :mat"),
                  {{QStringLiteral("mat"), Matricule}});
    TEleveCertificat e;
    q->First();
    if (q->IsEmpty()) return e;
    e.Trouve = true;
    e.Nom = Texte(*q, "nom");
    e.Prenom = Texte(*q, "pnom");
    e.Sexe = Texte(*q, "sexe");
    e.Pere = Texte(*q, "pere");
    e.Mere = Texte(*q, "mere");
    e.LieuNaissance = Texte(*q, "lnais");
    e.Classe = Texte(*q, "idclasse");
    const TField d = q->FieldByName(QStringLiteral("dnais"));
    // A NULL date becomes an invalid QDate, which RefusCertificat takes as no age to check.
    e.DateNaissance = d.IsNull() ? QDate() : d.AsDate();
    const TField p = q->FieldByName(QStringLiteral("photo"));
    if (!p.IsNull()) e.Photo = p.AsBytes();
    return e;
}

QString RefusCertificat(const TEleveCertificat& e)
{
    // Reasons are appended one after the other, so several can be reported at once. The birthplace
    // and parents' reasons bring their own line break in front.
    QString texte;
    QString message;
    // A student without a birth date has no age to check (nothing is made up for him).
    if (e.DateNaissance.isValid() && !CheckAgeEleve(e.DateNaissance, message)) texte += QStringLiteral("- Age invalide - ") + message;
    if (e.LieuNaissance.trimmed().isEmpty())
        texte += QStringLiteral("\r\n") + QStringLiteral("- Veuillez saisir le lieu de naissance de cet élève");
    if (e.Mere.trimmed().isEmpty()) texte += QStringLiteral("\r\n") + QStringLiteral("- Veuillez saisir les noms des parents de cet élève");
    return texte;
}

QString AnneeEnteteCertificat()
{
    const TLoginState& s = Session();
    if (s.AnneeActive) return s.Annee;
    // The central database of the settings, through its own connection.
    auto q = Lire(TQDataModule->TQTarquelinSQLConnection,
                  QStringLiteral("SELECT code, active FROM annee_scolaire\nWHERE active = '1' "), {});
    // No active year, or two of them, gives an empty string rather than a choice between them.
    if (q->RecordCount() != 1) return QString();
    q->First();
    return q->FieldByName(QStringLiteral("code")).AsString();
}

TEcoleAnnee LireEcoleAnnee(const QString& Annee)
{
    // The table is qualified with the database of the year asked, which may differ from the
    // connection's own. A database name cannot be bound as a parameter, hence the sanitizing and
    // the backticks.
    const QString base = YearDatabaseName(Annee);
    auto q = Lire(TQDataModule->TQSQLConnection,
                  QStringLiteral("SELECT nom_fr, departement FROM `") + SanitizeIdentifierPart(base) + QStringLiteral("`.configuration"), {});
    q->First();
    if (q->IsEmpty()) return {};
    return {Texte(*q, "nom_fr"), Texte(*q, "departement")};
}

bool AnneeParTrimestres(const QString& Annee)
{
    // Text comparison follows the calendar because both halves of a year have four digits:
    // "2018/2019" sorts before the limit and gives false, "2020/2021" gives true. An empty year
    // gives false.
    return Annee >= QLatin1String("2019/2020");
}

TMoyennesDemande LireMoyennesDemande(const QString& Matricule, const QString& Annee)
{
    TMoyennesDemande m;
    m.Trimestres = AnneeParTrimestres(Annee);
    const int n = m.Trimestres ? 3 : 6;
    auto q = Lire(TQDataModule->TQSQLConnection,
                  m.Trimestres ? QStringLiteral("SELECT trimestre AS periode, moyenne FROM moyenne_trim\n"
                                                "WHERE eleve = :mat AND trimestre IN ('1', '2', '3')")
                               : QStringLiteral("SELECT `sequence` AS periode, moyenne FROM moyenne_seq\n"
                                                "WHERE eleve = :mat AND `sequence` IN ('1', '2', '3', '4', '5', '6')"),
                  {{QStringLiteral("mat"), Matricule}});
    // Both lists are indexed by period minus 1. The flags are kept apart from the values because 0
    // is a possible average and cannot mean "not computed".
    QList<double> valeurs(n, 0);
    QList<bool> vues(n, false);
    for (q->First(); !q->Eof(); q->Next()) {
        const int i = q->FieldByName(QStringLiteral("periode")).AsString().toInt() - 1;
        if (i < 0 || i >= n) continue;
        const TField v = q->FieldByName(QStringLiteral("moyenne"));
        // A row with a NULL average is treated like a missing row, so its period ends up in
        // Manquantes.
        if (v.IsNull()) continue;
        valeurs[i] = v.AsFloat();
        vues[i] = true;
    }
    // With sequences 1, 2, 4, 5 and 6 computed, only vues[2] is still false: Manquantes is {3},
    // Completes is false and Moyennes stays empty, so partial averages are not handed out.
    for (int i = 0; i < n; ++i)
        if (!vues[i]) m.Manquantes << i + 1;
    m.Completes = m.Manquantes.isEmpty();
    if (m.Completes) m.Moyennes = valeurs;
    return m;
}

TBilanAnnuel LireBilanAnnuel(const QString& Matricule)
{
    // The average, the decision and the photo each as it stands: an average computed before the
    // decisions prints without them.
    auto q = Lire(TQDataModule->TQSQLConnection,
                  QStringLiteral("SELECT M.eleve AS moyenne_lue, M.moyenne, D.mat AS decision_lue, D.decision, PP.photo\n"
                                 "FROM eleve E LEFT JOIN moyenne_an M ON M.eleve = E.mat LEFT JOIN decision D ON D.mat = E.mat\n"
                                 "LEFT JOIN photos PP ON PP.matricule = E.mat WHERE E.mat = :mat"),
                  {{QStringLiteral("mat"), Matricule}});
    // The query starts from eleve, so a student without average or decision still yields his row
    // and photo. moyenne_lue and decision_lue are the join keys: they are NULL only when no row
    // was joined, which tells an absent average from a row whose average is NULL.
    TBilanAnnuel b;
    q->First();
    if (q->IsEmpty()) return b;
    if (!q->FieldByName(QStringLiteral("moyenne_lue")).IsNull()) {
        b.MoyenneTrouvee = true;
        const TField m = q->FieldByName(QStringLiteral("moyenne"));
        // The row exists but holds no value: MoyenneTrouvee stays true and -1 stands for an
        // unranked student.
        b.Moyenne = m.IsNull() ? -1 : m.AsFloat();
    }
    if (!q->FieldByName(QStringLiteral("decision_lue")).IsNull()) {
        b.DecisionTrouvee = true;
        b.Decision = Texte(*q, "decision");
    }
    const TField p = q->FieldByName(QStringLiteral("photo"));
    if (!p.IsNull()) b.Photo = p.AsBytes();
    return b;
}

TConfigurationEcole LireConfigurationEcole()
{
    // The table name is not qualified, unlike in LireEcoleAnnee, so the connection's current
    // database answers. There is no WHERE: the first row returned is used.
    auto q = Lire(TQDataModule->TQSQLConnection,
                  QStringLiteral("SELECT logo, nom_fr, nom_en, devise_fr, devise_en, boite_postale, prefixe_qualite_responsable,\n"
                                 "qualite_responsable, telephone, ville, prefixe_region, region, prefixe_departement, departement, "
                                 "localisation FROM configuration"),
                  {});
    TConfigurationEcole c;
    q->First();
    if (q->IsEmpty()) return c;
    c.Trouvee = true;
    const TField logo = q->FieldByName(QStringLiteral("logo"));
    if (!logo.IsNull()) c.Logo = logo.AsBytes();
    c.NomFr = Texte(*q, "nom_fr");
    c.NomEn = Texte(*q, "nom_en");
    c.BoitePostale = Texte(*q, "boite_postale");
    c.PrefixeQualite = Texte(*q, "prefixe_qualite_responsable");
    c.Qualite = Texte(*q, "qualite_responsable");
    c.Telephone = Texte(*q, "telephone");
    c.Ville = Texte(*q, "ville");
    c.PrefixeRegion = Texte(*q, "prefixe_region");
    c.Region = Texte(*q, "region");
    c.PrefixeDepartement = Texte(*q, "prefixe_departement");
    c.Departement = Texte(*q, "departement");
    c.Localisation = Texte(*q, "localisation");
    return c;
}

QString TexteMoyenneDemande(double Moyenne)
{
    // Equality is reliable here because -1 is a marker stored exactly in a double, not the result
    // of a calculation.
    if (Moyenne == -1) return QStringLiteral("Non Classé(e)");
    return FormatMask(QStringLiteral("00.00"), Moyenne) + QStringLiteral("/20");
}
