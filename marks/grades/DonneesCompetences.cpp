#include "DonneesCompetences.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"
#include "VerrouLignes.h"

namespace {
constexpr int kLongueurMax = 255;

QVariant NumeroSession(const TClassePeriode& p)
{
    return p.TypeSession == 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::number(p.Session));
}

// The key of the guard row of a subject's competence for a period (the year's without a number).
QString ClePeriode(int IdClasseMatiere, int TypeSession, int Session)
{
    return QStringLiteral("%1/%2/%3").arg(IdClasseMatiere).arg(TypeSession).arg(TypeSession == 2 ? QStringLiteral("-") : QString::number(Session));
}

const QString SuiteCompetence = QStringLiteral("La compétence n'est pas enregistrée.");

// A subject of a class, by the codes of both.
struct TMatiereDeClasse {
    QString Classe, Matiere;
};

// The subject of the class (row IdClasseMatiere) under the guard row its removal from the class
// writes too (GarderMatieresClasse): that removal, which takes its competences with it, waits for
// this write, or this write for it and then finds the subject gone, which is refused. Returns the
// class and the subject.
TMatiereDeClasse RefuserMatiereRetiree(int IdClasseMatiere)
{
    const QMap<QString, QVariant> p{{QStringLiteral("num"), IdClasseMatiere}};
    const QString lecture = QStringLiteral("SELECT CM.classe, CM.matiere, M.lib FROM classe_matiere CM LEFT JOIN matiere M "
                                           "ON M.code = CM.matiere WHERE CM.num = :num");
    TEntityQuery q(QStringLiteral("ProviderDonneeCompetenceMatiere"), true);
    TClientDataSet& d = q.Open({lecture}, p);
    if (d.IsEmpty())
        throw ERefus(QStringLiteral("La matière de cette compétence n'est plus enseignée dans la classe : elle en a été retirée, sur ce "
                                    "poste ou sur un autre. ") +
                     SuiteCompetence);
    d.First();
    const QString classe = d.FieldByName(QStringLiteral("classe")).AsString();
    const QString matiere = d.FieldByName(QStringLiteral("matiere")).AsString();
    const QString lib = d.FieldByName(QStringLiteral("lib")).AsString();
    GarderMatieresClasse(classe, {matiere});
    TEntityQuery r(QStringLiteral("ProviderDonneeCompetenceMatiereGardee"), true);
    if (r.Open({QStringLiteral("SELECT num FROM classe_matiere WHERE num = :num")}, p).IsEmpty())
        throw ERefus(QStringLiteral("La matière « %1 » n'est plus enseignée en classe %2 : elle en a été retirée, sur ce poste ou sur un "
                                    "autre. ")
                         .arg(lib.isEmpty() ? matiere : lib, classe) +
                     SuiteCompetence);
    return {classe, matiere};
}
} // namespace

QList<TCompetenceMatiere> LireCompetences(const QString& CodeClasse, int TypeSession, int Session, const QString& Enseignant)
{
    QMap<QString, QVariant> params{{QStringLiteral("classe"), CodeClasse},
                                   {QStringLiteral("typesession"), QString::number(TypeSession)}};
    QStringList sql{QStringLiteral("SELECT CP.id AS id_competence, CM.num AS id_classe_matiere, M.lib AS lib_matiere, "
                                   "CM.classe, CM.matiere, CP.lib_competence"),
                    QStringLiteral("FROM classe_matiere CM INNER JOIN classe C ON C.code=CM.classe INNER JOIN matiere M "
                                   "ON M.code=CM.matiere")};
    if (TypeSession == 2) {
        sql << QStringLiteral("LEFT JOIN competences CP ON CP.id_classe_matiere = CM.num AND CP.typesession = :typesession");
    } else {
        sql << QStringLiteral("LEFT JOIN competences CP ON CP.id_classe_matiere = CM.num AND CP.typesession = :typesession "
                              "AND CP.session = :session");
        params.insert(QStringLiteral("session"), QString::number(Session));
    }
    sql << QStringLiteral("WHERE CM.classe = :classe");
    if (!Enseignant.isEmpty()) {
        sql << QStringLiteral(" AND CM.enseignant = :enseignant");
        params.insert(QStringLiteral("enseignant"), Enseignant);
    }
    sql << QStringLiteral("ORDER BY M.lib ASC, CM.num ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeCompetences"), true);
    TClientDataSet& d = q.Open(sql, params);
    QList<TCompetenceMatiere> lignes;
    for (d.First(); !d.Eof(); d.Next()) {
        const TField id = d.FieldByName(QStringLiteral("id_competence"));
        lignes.append({id.IsNull() ? QVariant() : QVariant(id.AsInteger()), d.FieldByName(QStringLiteral("id_classe_matiere")).AsInteger(),
                       d.FieldByName(QStringLiteral("lib_matiere")).AsString(), d.FieldByName(QStringLiteral("lib_competence")).AsString()});
    }
    return lignes;
}

void EnregistrerCompetence(int IdCompetence, int IdClasseMatiere, int TypeSession, int Session, const QString& Texte)
{
    if (Texte.size() > kLongueurMax)
        throw Exception(QStringLiteral("La compétence ne peut dépasser %1 caractères.").arg(kLongueurMax));
    if (IdCompetence == -1 && (TypeSession < 0 || TypeSession > 2))
        throw Exception(QStringLiteral("Vous devez choisir le type de session."));
    const TMatiereDeClasse m = RefuserMatiereRetiree(IdClasseMatiere);
    // A teacher writes the competences of his own subjects only, as his window lists them (head
    // teacher or not): given to another teacher since it listed it, nothing is written.
    RefuserMatieresNonConfiees(m.Classe, {m.Matiere}, SuiteCompetence);
    if (IdCompetence != -1) {
        // The competence as it is now, locked: deleted meanwhile, nothing is written.
        TEntityQuery q(QStringLiteral("ProviderDonneeCompetenceModifiee"), true);
        if (q.Open({QStringLiteral("SELECT id FROM competences WHERE id = :id FOR UPDATE")}, {{QStringLiteral("id"), IdCompetence}}).IsEmpty())
            throw ERefus(QStringLiteral("Cette compétence n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. ") +
                         SuiteCompetence);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE competences SET lib_competence = :lib WHERE id = :id"),
                            {{QStringLiteral("lib"), Texte}, {QStringLiteral("id"), IdCompetence}});
        return;
    }
    const QString refus = QStringLiteral("Une compétence a déjà été définie pour cette matière et cette période : "
                                         "rafraîchissez la liste pour la modifier.");
    // The year's row has no period number, which the table's unique key does not guard, and a
    // locking read of a row not yet there guards nothing (nor does any read across the nodes of a
    // cluster). Two workstations defining the subject's competence for one period both write its
    // guard row first: on one server the second waits for the first to end; on a cluster the one
    // that commits last fails and runs again. Either then finds the other's row.
    VerrouillerLignes(QStringLiteral("competences"), {ClePeriode(IdClasseMatiere, TypeSession, Session)});
    const QVariant session = TypeSession == 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::number(Session));
    const QMap<QString, QVariant> cle{{QStringLiteral("id_classe_matiere"), IdClasseMatiere},
                                      {QStringLiteral("typesession"), QString::number(TypeSession)},
                                      {QStringLiteral("session"), session}};
    TEntityQuery q(QStringLiteral("ProviderDonneeCompetenceExistante"), true);
    if (!q.Open({QStringLiteral("SELECT id FROM competences WHERE id_classe_matiere = :id_classe_matiere"),
                 QStringLiteral("AND typesession = :typesession AND `session` <=> :session")},
                cle)
             .IsEmpty())
        throw ERefus(refus);
    QMap<QString, QVariant> p = cle;
    p.insert(QStringLiteral("lib"), Texte);
    try {
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO `competences` (`id_classe_matiere`, `typesession`, `session`, `lib_competence`) "
                                           "VALUES (:id_classe_matiere, :typesession, :session, :lib)"),
                            p);
    } catch (const EDatabaseError& e) {
        // A period's row copied meanwhile by another workstation (TransfererCompetences).
        if (e.Code == 1062) throw ERefus(refus);
        throw;
    }
}

void SupprimerCompetence(int IdCompetence)
{
    // The competence's subject of the class, under the guard row its removal from the class writes
    // too (GarderMatieresClasse); for a teacher, still his as his window listed it.
    TEntityQuery q(QStringLiteral("ProviderDonneeCompetenceSupprimee"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT CM.classe, CM.matiere FROM competences CP INNER JOIN classe_matiere CM "
                                               "ON CM.num = CP.id_classe_matiere WHERE CP.id = :id")},
                               {{QStringLiteral("id"), IdCompetence}});
    if (!d.IsEmpty()) {
        d.First();
        const QString classe = d.FieldByName(QStringLiteral("classe")).AsString();
        const QString matiere = d.FieldByName(QStringLiteral("matiere")).AsString();
        GarderMatieresClasse(classe, {matiere});
        RefuserMatieresNonConfiees(classe, {matiere}, QStringLiteral("Rien n'a été supprimé."));
    }
    // Gone (deleted, or its subject removed from the class), before or under the guard: refused.
    if (TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM competences WHERE id = :id"),
                            {{QStringLiteral("id"), IdCompetence}})
        == 0)
        throw ERefus(QStringLiteral("Cette compétence n'existe plus : la liste a été modifiée entre-temps."));
}

int NombreCompetences(const TClassePeriode& Periode, const QString& Enseignant)
{
    QStringList sql{QStringLiteral("SELECT COUNT(*) AS nombre"),
                    QStringLiteral("FROM competences CP INNER JOIN classe_matiere CM ON CM.num = CP.id_classe_matiere"),
                    QStringLiteral("WHERE CM.classe = :classe AND CP.typesession = :typesession AND CP.`session` <=> :session")};
    QMap<QString, QVariant> p{{QStringLiteral("classe"), Periode.Classe},
                              {QStringLiteral("typesession"), QString::number(Periode.TypeSession)},
                              {QStringLiteral("session"), NumeroSession(Periode)}};
    if (!Enseignant.isEmpty()) {
        sql << QStringLiteral("AND CM.enseignant = :enseignant");
        p.insert(QStringLiteral("enseignant"), Enseignant);
    }
    TEntityQuery q(QStringLiteral("ProviderDonneeNombreCompetences"), true);
    TClientDataSet& d = q.Open(sql, p);
    d.First();
    return d.FieldByName(QStringLiteral("nombre")).AsInteger();
}

int TransfererCompetences(const TClassePeriode& Source, const TClassePeriode& Destination, const QString& Enseignant,
                          bool DestinationVide)
{
    // The destination's subjects (the teacher's, for a teacher) under the guard rows their removal
    // from the class writes, then the guard rows of their competence for the destination period,
    // which a definition of one writes too (EnregistrerCompetence): a copy never goes to a subject
    // removed meanwhile, nor gives a subject a second competence for a period.
    {
        QMap<QString, QVariant> p{{QStringLiteral("classe"), Destination.Classe}};
        QString filtre;
        if (!Enseignant.isEmpty()) {
            filtre = QStringLiteral(" AND enseignant = :enseignant");
            p.insert(QStringLiteral("enseignant"), Enseignant);
        }
        TEntityQuery q(QStringLiteral("ProviderDonneeTransfertDestination"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT num, matiere FROM classe_matiere WHERE classe = :classe") + filtre +
                                    QStringLiteral(" ORDER BY num")},
                                   p);
        QStringList matieres, periodes;
        for (d.First(); !d.Eof(); d.Next()) {
            matieres << d.FieldByName(QStringLiteral("matiere")).AsString();
            periodes << ClePeriode(d.FieldByName(QStringLiteral("num")).AsInteger(), Destination.TypeSession, Destination.Session);
        }
        GarderMatieresClasse(Destination.Classe, matieres);
        VerrouillerLignes(QStringLiteral("competences"), periodes);
    }
    if (DestinationVide) {
        // What the window checked, as it is now: the source period's competences (locked in share
        // mode: their deletion waits for the copy), and a destination period still without any.
        const QString ouvert = QStringLiteral(", sur ce poste ou sur un autre, depuis l'ouverture de cette fenêtre. "
                                              "Aucune compétence n'a été transférée.");
        const auto compter = [&](const TClassePeriode& periode, const QString& verrou) {
            QMap<QString, QVariant> p{{QStringLiteral("classe"), periode.Classe},
                                      {QStringLiteral("typesession"), QString::number(periode.TypeSession)},
                                      {QStringLiteral("session"), NumeroSession(periode)}};
            QString filtre;
            if (!Enseignant.isEmpty()) {
                filtre = QStringLiteral(" AND CM.enseignant = :enseignant");
                p.insert(QStringLiteral("enseignant"), Enseignant);
            }
            TEntityQuery q(QStringLiteral("ProviderDonneeTransfertCompte"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS nombre FROM competences CP INNER JOIN classe_matiere CM "
                                                       "ON CM.num = CP.id_classe_matiere WHERE CM.classe = :classe "
                                                       "AND CP.typesession = :typesession AND CP.`session` <=> :session") +
                                        filtre + verrou},
                                       p);
            d.First();
            return d.FieldByName(QStringLiteral("nombre")).AsInteger();
        };
        if (compter(Source, QStringLiteral(" LOCK IN SHARE MODE")) == 0)
            throw ERefus(QStringLiteral("Aucune compétence n'est plus configurée en classe %1 pour cette session d'examen : elles ont été "
                                        "supprimées")
                             .arg(Source.Classe) +
                         ouvert);
        if (compter(Destination, QString()) > 0)
            throw ERefus(QStringLiteral("Des compétences ont été configurées en classe %1 pour cette session d'examen").arg(Destination.Classe) +
                         ouvert);
    }
    // Subject by subject: a source subject the destination does not teach is skipped, and a
    // destination subject that already has a competence for the period keeps it, so that a subject
    // never gets two rows for one period. A teacher copies only between his own subjects.
    QStringList sql{
        QStringLiteral("INSERT INTO competences (id_classe_matiere, typesession, `session`, lib_competence)"),
        QStringLiteral("SELECT CD.num, :typesession_destination, :session_destination, CP.lib_competence"),
        QStringLiteral("FROM classe_matiere CM"),
        QStringLiteral("INNER JOIN competences CP ON CP.id_classe_matiere = CM.num AND CP.typesession = :typesession_source"),
        QStringLiteral("  AND CP.`session` <=> :session_source"),
        QStringLiteral("INNER JOIN classe_matiere CD ON CD.classe = :classe_destination AND CD.matiere = CM.matiere"),
        QStringLiteral("WHERE CM.classe = :classe_source"),
        QStringLiteral("AND CP.id = (SELECT MIN(Y.id) FROM competences Y WHERE Y.id_classe_matiere = CM.num"),
        QStringLiteral("  AND Y.typesession = CP.typesession AND Y.`session` <=> CP.`session`)"),
        QStringLiteral("AND NOT EXISTS (SELECT 1 FROM competences X WHERE X.id_classe_matiere = CD.num"),
        QStringLiteral("  AND X.typesession = :typesession_destination AND X.`session` <=> :session_destination)")};
    QMap<QString, QVariant> p{{QStringLiteral("classe_source"), Source.Classe},
                              {QStringLiteral("typesession_source"), QString::number(Source.TypeSession)},
                              {QStringLiteral("session_source"), NumeroSession(Source)},
                              {QStringLiteral("classe_destination"), Destination.Classe},
                              {QStringLiteral("typesession_destination"), QString::number(Destination.TypeSession)},
                              {QStringLiteral("session_destination"), NumeroSession(Destination)}};
    if (!Enseignant.isEmpty()) {
        sql << QStringLiteral("AND CM.enseignant = :enseignant AND CD.enseignant = :enseignant");
        p.insert(QStringLiteral("enseignant"), Enseignant);
    }
    return int(TTQDataModule::Exec(TQDataModule->SQLQuery1, sql.join(QLatin1Char('\n')), p));
}
