#include "ElevesEnregistres.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"

TRefusEleveInconnu RefusEleveInconnu(const QString& quoi, const QString& pasUn, const QString& pasPlusieurs)
{
    return {QStringLiteral("Aucun élève n'est indiqué : %1 s'enregistre pour un élève choisi dans la liste des élèves inscrits.").arg(quoi),
            QStringLiteral("Aucun élève n'a le matricule %1 : ") + pasUn + QLatin1Char('.'),
            QStringLiteral("Aucun élève n'a les matricules %1 : ") + pasPlusieurs + QLatin1Char('.')};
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
    if (Matricules.isEmpty()) return;
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeVerrouEleves"), true);
    q.Open({QStringLiteral("SELECT mat FROM eleve WHERE mat IN (") + in + QStringLiteral(") FOR UPDATE")}, p);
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
    // Those of the list the server finds no row for (it compares matricules as it compares them in
    // every statement).
    QMap<QString, QVariant> p;
    InListe(Matricules, p, QStringLiteral("m"));
    QStringList demandes;
    for (int i = 0; i < Matricules.size(); ++i)
        demandes << (i ? QStringLiteral("UNION ALL SELECT :m%1").arg(i) : QStringLiteral("SELECT :m%1").arg(i)) + QStringLiteral(" AS mat");
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesNonEnregistres"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT D.mat FROM (") + demandes.join(QLatin1Char(' ')) + QStringLiteral(") D"),
                                QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = D.mat)")},
                               p);
    if (d.IsEmpty()) return;
    QStringList absents;
    for (d.First(); !d.Eof(); d.Next()) {
        const QString m = QStringLiteral("« ") + d.FieldByName(QStringLiteral("mat")).AsString() + QStringLiteral(" »");
        if (!absents.contains(m)) absents << m;
    }
    throw ERefus(absents.size() == 1 ? Refus.Inconnu.arg(absents[0]) : Refus.Inconnus.arg(absents.join(QStringLiteral(", "))));
}
