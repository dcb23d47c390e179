#include "ElevesEnregistres.h"

#include "ClesUniques.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "VerrouLignes.h"

#include <QSet>

TRefusEleveInconnu RefusEleveInconnu(const QString& quoi, const QString& pasUn, const QString& pasPlusieurs)
{
    return {QStringLiteral("Aucun élève n'est indiqué : %1 s'enregistre pour un élève choisi dans la liste des élèves inscrits.").arg(quoi),
            QStringLiteral("Aucun élève n'a le matricule %1 : ") + pasUn + QLatin1Char('.'),
            QStringLiteral("Aucun élève n'a les matricules %1 : ") + pasPlusieurs + QLatin1Char('.')};
}

QString MemeMatricule(const QString& Colonne, const QString& Valeur)
{
    // A binary string compares every byte, the blanks at the end included.
    return QStringLiteral("(%1 = %2 AND CAST(%1 AS BINARY) = CAST(%2 AS BINARY))").arg(Colonne, Valeur);
}

namespace {
void RefuserVides(const QStringList& Matricules, const TRefusEleveInconnu& Refus)
{
    for (const QString& m : Matricules)
        if (m.trimmed().isEmpty()) throw ERefus(Refus.Vide);
}
} // namespace

void VerrouillerEleves(const QStringList& Matricules)
{
    // Their rows locked, and on a node of a cluster their guard rows written (VerrouLignes.h), for
    // those who exist: a matricule of nobody is left to the caller's check, whatever its length.
    VerrouillerParents(TParentGarde::Eleve, Matricules);
}

void VerrouillerElevesASupprimer(const QStringList& Matricules)
{
    if (Matricules.isEmpty()) return;
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeVerrouEleves"), true);
    q.Open({QStringLiteral("SELECT mat FROM eleve WHERE mat IN (") + in + QStringLiteral(") FOR UPDATE")}, p);
}

void VerrouillerClasseDesEleves(const QString& Classe, const QString& Suite)
{
    if (!VerrouillerParent(TParentGarde::Classe, Classe))
        throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. ").arg(Classe)
                     + Suite);
}

void VerrouillerElevesEnregistres(const QStringList& Matricules, const TRefusEleveInconnu& Refus)
{
    RefuserVides(Matricules, Refus);
    VerrouillerEleves(Matricules);
    VerifierElevesEnregistres(Matricules, Refus);
}

void VerifierElevesEnregistres(const QStringList& Matricules, const TRefusEleveInconnu& Refus)
{
    RefuserVides(Matricules, Refus);
    if (Matricules.isEmpty()) return;
    // The students the server finds for them (its comparison holds equal what differs in letter
    // case, accents, blanks at the end...), then those of the list that are none of theirs to the
    // letter: the same characters, hence the same bytes.
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesEnregistres"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT mat FROM eleve WHERE mat IN (") + in + QLatin1Char(')')}, p);
    QSet<QString> enregistres;
    for (d.First(); !d.Eof(); d.Next()) enregistres.insert(d.FieldByName(QStringLiteral("mat")).AsString());
    QStringList absents;
    for (const QString& m : Matricules) {
        const QString cite = QStringLiteral("« ") + m + QStringLiteral(" »");
        if (!enregistres.contains(m) && !absents.contains(cite)) absents << cite;
    }
    if (absents.isEmpty()) return;
    throw ERefus(absents.size() == 1 ? Refus.Inconnu.arg(absents[0]) : Refus.Inconnus.arg(absents.join(QStringLiteral(", "))));
}

QStringList TitulaireMatriculeNational(const QString& Matricule, const QString& MatriculeNationnal)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeTitulaireMatriculeNational"), true);
    QMap<QString, QVariant> params{{QStringLiteral("mat_nationnal"), MatriculeNationnal}};
    QString sql = QStringLiteral("SELECT E.mat, TRIM(CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) AS noms, E.idclasse FROM eleve E "
                                 "LEFT JOIN personne P ON P.mat = E.mat WHERE ")
                  + ValeurComparee(CleMatriculeNational, QStringLiteral("E.mat_nationnal")) + QStringLiteral(" = ")
                  + ValeurComparee(CleMatriculeNational, QStringLiteral(":mat_nationnal"));
    if (!Matricule.isEmpty()) {
        sql += QStringLiteral(" AND NOT ") + MemeMatricule(QStringLiteral("E.mat"), QStringLiteral(":mat"));
        params.insert(QStringLiteral("mat"), Matricule);
    }
    TClientDataSet& d = q.Open({sql + QStringLiteral(" ORDER BY E.mat LIMIT 1")}, params);
    if (d.IsEmpty()) return {};
    d.First();
    return {d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("noms")).AsString(),
            d.FieldByName(QStringLiteral("idclasse")).AsString()};
}

void RefuserMatriculeNationalPris(const QString& Matricule, const QString& MatriculeNationnal, const QString& Suite)
{
    QString cle = MatriculeNationnal;
    cle.remove(QLatin1Char(' '));
    if (cle.isEmpty()) return;
    // The guard row of the number (table verrou_ligne, "eleve"), apart from the matricules' own.
    VerrouillerLignes(QStringLiteral("eleve"), {(QStringLiteral("matnat:") + cle.toUpper()).left(60)});
    const QStringList titulaire = TitulaireMatriculeNational(Matricule, MatriculeNationnal);
    if (titulaire.isEmpty()) return;
    throw ERefus(QStringLiteral("Le matricule national « %1 » est déjà celui de l'élève %2 - %3 (classe %4), enregistré sur ce poste ou sur "
                                "un autre. ")
                     .arg(MatriculeNationnal.trimmed(), titulaire[0], titulaire[1], titulaire[2])
                 + Suite);
}
