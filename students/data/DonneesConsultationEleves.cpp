/*
 * Turns the browser's filter into SQL and makes its one change of state. Both reads clamp the
 * state number and look it up in kEtats, then add their conditions one by one, with the compared
 * values bound as parameters. The list is returned in a dataset the caller owns, while the head
 * counts go through the data module's shared dataset, which is closed before returning. The
 * suspension checks the state again under a lock before it writes, then recounts the classes
 * concerned in the same transaction.
 */
#include "DonneesConsultationEleves.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "GridList.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QStringList>

namespace {
// The condition of each entry of the state filter, on the column and the value it compares.
struct TEtatConsultation {
    // Colonne is placed in the SQL text, as a column name cannot be a bound parameter; Valeur is
    // bound.
    const char* Colonne;
    const char* Valeur;
};
// The position is the value of Etat: 3 gives E.exclu compared with "2", the suspended students.
// Entry 0 holds null pointers, so both readers test for state 0 before using an entry.
const TEtatConsultation kEtats[] = {{nullptr, nullptr},      {"E.en_regle", "1"}, {"E.en_regle", "0"},
                                    {"E.exclu", "2"},        {"E.exclu", "1"},    {"E.exclu", "0"}};
} // namespace

std::unique_ptr<TClientDataSet> LireConsultationEleves(const TFiltreConsultationEleves& Filtre)
{
    // A null first name is replaced by an empty text because CONCAT gives NULL as soon as one
    // argument is NULL; TRIM then drops the space left at the end. The inner joins leave out a
    // student whose class or level has no matching row.
    QStringList sql{QStringLiteral("SELECT P.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp,"),
                    QStringLiteral("P.nom, P.pnom, E.dnais, E.lnais, E.sexe, E.exclu, C.code AS classe, N.code AS code_niveau,"),
                    QStringLiteral(" IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle, IF(E.redoublant = '1', 'Oui', 'Non') AS redoublant"),
                    QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                    QStringLiteral("INNER JOIN classe C ON C.code = E.idclasse"),
                    QStringLiteral("INNER JOIN niveau N ON N.code = C.niv")};
    QMap<QString, QVariant> p;
    // Keeps the index within the six entries of kEtats: -1 becomes 0 and 9 becomes 5.
    const int etat = qBound(0, Filtre.Etat, 5);
    if (etat == 0) {
        // Each branch writes the WHERE, so that the optional conditions below can all begin with
        // AND.
        sql << QStringLiteral("WHERE  (E.en_regle = '1' OR E.en_regle = '0')");
    } else {
        sql << QStringLiteral("WHERE  %1 = :etat").arg(QLatin1String(kEtats[etat].Colonne));
        p.insert(QStringLiteral("etat"), QLatin1String(kEtats[etat].Valeur));
    }
    // The class wins over the level: with both flags set, Niveau is not used.
    if (Filtre.ParClasse) {
        sql << QStringLiteral("AND C.code = :code_classe");
        p.insert(QStringLiteral("code_classe"), Filtre.Classe);
    } else if (Filtre.ParNiveau) {
        sql << QStringLiteral("AND N.code = :code_niveau");
        p.insert(QStringLiteral("code_niveau"), Filtre.Niveau);
    }
    if (!Filtre.NomPrenom.isEmpty()) {
        // Repeats the expression of nomp because a WHERE clause cannot refer to a SELECT alias.
        sql << QStringLiteral("AND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE :nomp");
        p.insert(QStringLiteral("nomp"), MotifContient(Filtre.NomPrenom));
    }
    if (!Filtre.Matricule.isEmpty()) {
        sql << QStringLiteral("AND UPPER(P.mat) LIKE :mat");
        p.insert(QStringLiteral("mat"), MotifContient(Filtre.Matricule));
    }
    const QString& colonne = Filtre.Trich;
    // The last argument settles ties. Sorted by dnais, two students born on the same day follow in
    // order of name, then matricule; sorted by nom, only the matricule is left to add.
    sql << ClauseTri(colonne, Filtre.Trisens,
                     colonne == QLatin1String("nom") ? QStringLiteral(", P.mat ASC ") : QStringLiteral(", P.nom ASC, P.mat ASC "));
    TEntityQuery q(QStringLiteral("ProviderConsultationEleves"), true);
    TClientDataSet& d = q.Open(sql, p);
    // d is a reference obtained from the local query q, so the rows are handed over in a separate
    // dataset that can outlive it.
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

TEffectifsConsultation LireEffectifsConsultation(const TFiltreConsultationEleves& Filtre)
{
    QStringList sql{QStringLiteral("SELECT COUNT(E.mat) AS effectif, SUM(IF(sexe = 'F', 1, 0)) AS nb_fille, SUM(IF(sexe = 'M', 1, 0)) AS nb_garcon,"),
                    QStringLiteral("SUM(IF(E.en_regle = '1', 1, 0)) AS tEnRegle, SUM(IF((E.en_regle = '1') AND (sexe = 'F'), 1, 0)) AS tFEnRegle,"),
                    QStringLiteral("SUM(IF((E.en_regle = '1') AND (sexe = 'M'), 1, 0)) AS tGEnRegle"),
                    QStringLiteral("FROM eleve E INNER JOIN personne P ON E.mat = P.mat "),
                    QStringLiteral("WHERE 1 = 1")};
    QMap<QString, QVariant> p;
    const int etat = qBound(0, Filtre.Etat, 5);
    if (etat > 0) {
        sql << QStringLiteral("AND %1 = :etat").arg(QLatin1String(kEtats[etat].Colonne));
        p.insert(QStringLiteral("etat"), QLatin1String(kEtats[etat].Valeur));
    }
    if (Filtre.ParClasse) {
        sql << QStringLiteral("AND E.idclasse = :classe");
        p.insert(QStringLiteral("classe"), Filtre.Classe);
    }
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, sql.join(QLatin1Char('\n')), p);
    d->First();
    TEffectifsConsultation r;
    auto n = [d](const char* f) { return d->FieldByName(QLatin1String(f)).AsInteger(); };
    r.Effectif = n("effectif");
    // Over no rows COUNT gives 0 but SUM gives NULL, so the sums are read only when somebody was
    // counted; otherwise the zeros of the structure stand.
    if (r.Effectif != 0) {
        r.Filles = n("nb_fille");
        r.Garcons = n("nb_garcon");
        r.EnRegle = n("tEnRegle");
        r.FillesEnRegle = n("tFEnRegle");
        r.GarconsEnRegle = n("tGEnRegle");
    }
    d->Close();
    return r;
}

bool ChangerSuspensionEleve(const QString& Matricule, const QString& Classe, bool Suspendre, const QString& ExcluLu,
                            const QString& Eleve)
{
    // The steps must keep this order: lock, read the state again, compare, update, recount. The
    // empty second argument stands where EnregistrerModificationEleve passes its journal row.
    const bool ok = EcrireEnTransaction(
        [&] {
            VerrouillerElevesEnregistres(
                {Matricule}, Suspendre ? RefusEleveInconnu(QStringLiteral("une suspension"), QStringLiteral("la suspension n'est pas enregistrée"),
                                                           QStringLiteral("les suspensions ne sont pas enregistrées"))
                                       : RefusEleveInconnu(QStringLiteral("une levée de suspension"),
                                                           QStringLiteral("la levée de la suspension n'est pas enregistrée"),
                                                           QStringLiteral("les levées de suspension ne sont pas enregistrées")));
            // His state and his class under that lock, the one a definitive exclusion and its
            // cancellation take too: another workstation may have changed his state, or moved him
            // to another class, since the browser read them.
            TEntityQuery q(QStringLiteral("ProviderDonneeClasseSuspendu"), true);
            TClientDataSet& d =
                q.Open({QStringLiteral("SELECT exclu, idclasse FROM eleve WHERE mat = :mat")}, {{QStringLiteral("mat"), Matricule}});
            d.First();
            const QString exclu = d.FieldByName(QStringLiteral("exclu")).AsString();
            // If the browser read "0" and another workstation has since stored "2", the two differ
            // and the message says "suspendu". Any stored value other than "1" and "0" gets that
            // wording.
            if (exclu != ExcluLu)
                throw ERefus(QStringLiteral("L'élève « %1 » a été %2 entre-temps, sur ce poste ou sur un autre. Rien n'a été enregistré.")
                                 .arg(Eleve, exclu == QLatin1String("1")   ? QStringLiteral("exclu définitivement")
                                             : exclu == QLatin1String("0") ? QStringLiteral("réactivé")
                                                                           : QStringLiteral("suspendu")));
            // The head count is the number of the class's attending students: the class he is in
            // now (and the one the browser showed).
            QStringList classes{d.FieldByName(QStringLiteral("idclasse")).AsString()};
            // If he moved from class A to class B since the browser read him, both are recounted;
            // if he did not move, his class is listed once.
            if (!Classe.isEmpty() && !classes.contains(Classe)) classes << Classe;
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE eleve SET exclu = :exclu WHERE mat = :mat"),
                                {{QStringLiteral("exclu"), Suspendre ? QStringLiteral("2") : QStringLiteral("0")}, {QStringLiteral("mat"), Matricule}});
            // Comes after the UPDATE so that the recount sees his new state.
            UpdateEffectifClasses(classes);
        },
        {}, true);
    // Reached after a refused write as well as after a successful one.
    TQDataModule->CloseAllDataSet();
    return ok;
}
