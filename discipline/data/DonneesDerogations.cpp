#include "DonneesDerogations.h"

#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"
#include "VerrouLignes.h"

const QStringList TypesDerogationSaisie{
    DEROGATION_CLASSEMENT_SEQUENTIEL,  QStringLiteral("Classement annuel"), QStringLiteral("Discipline"), QStringLiteral("Âge"),
    QStringLiteral("Travail"),         QStringLiteral("Redoublement"),      DerogationMoyenneMinimale,
};

QString SessionDerogation(const QString& Type, const QString& Sequence)
{
    return Type == DEROGATION_CLASSEMENT_SEQUENTIEL ? Sequence : QStringLiteral("7");
}

QString ValeurDerogation(const TSaisieDerogation& s)
{
    return s.Type == DerogationMoyenneMinimale ? QString::number(s.MoyenneMinimale, 'g', 10) : QStringLiteral("0");
}

bool DerogationExiste(const QString& Matricule, const QString& Type, const QString& Session)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeDerogationExiste"), true);
    return !q.Open({QStringLiteral("SELECT num FROM derogation WHERE eleve = :eleve AND type = :type AND session = :session")},
                   {{QStringLiteral("eleve"), Matricule}, {QStringLiteral("type"), Type}, {QStringLiteral("session"), Session}})
                .IsEmpty();
}

namespace {
// The class of a recorded student, as stored.
QString ClasseEleve(const QString& Matricule)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeClasseDerogation"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT idclasse FROM eleve WHERE mat = :eleve")}, {{QStringLiteral("eleve"), Matricule}});
    if (d.IsEmpty()) return QString();
    d.First();
    return d.FieldByName(QStringLiteral("idclasse")).AsString();
}
} // namespace

void EnregistrerDerogation(const TSaisieDerogation& s)
{
    const QString session = SessionDerogation(s.Type, s.Sequence);
    // The server's clock is read before the transaction opens.
    const QDateTime date = GetServerDateTime();
    ExecuterEnTransaction([&] {
        // A derogation always belongs to a recorded student, locked until the commit.
        VerrouillerElevesEnregistres({s.Matricule},
                                     RefusEleveInconnu(QStringLiteral("une dérogation"), QStringLiteral("la dérogation n'est pas enregistrée"),
                                                       QStringLiteral("les dérogations ne sont pas enregistrées")));
        // One derogation of a type per student and session: looked for under its guard row, which
        // every save of it takes, so that two saves of it on two nodes of a cluster (where the
        // student is locked in share mode) collide, and the later one runs again and finds the other's.
        VerrouillerLignes(QStringLiteral("derogation"), {(s.Matricule + QLatin1Char('|') + s.Type + QLatin1Char('|') + session).left(60)});
        // Under those locks, what the form read: one derogation of a type per student and session, and
        // for a sequence ranking the class whose average is computed again.
        if (DerogationExiste(s.Matricule, s.Type, session))
            throw ERefus(QStringLiteral("L'élève « %1 » a déjà la dérogation « %2 »%3 : elle a été enregistrée sur ce poste ou sur un "
                                        "autre. Rien n'a été enregistré.")
                             .arg(s.Matricule, s.Type,
                                  s.Type == DEROGATION_CLASSEMENT_SEQUENTIEL ? QStringLiteral(" pour la séquence ") + s.Sequence
                                                                             : QStringLiteral(" pour l'année")));
        if (s.Type == DEROGATION_CLASSEMENT_SEQUENTIEL)
            if (const QString classe = ClasseEleve(s.Matricule); classe != s.CodeClasse)
                throw ERefus(QStringLiteral("L'élève « %1 » n'est plus en classe %2 : il est passé en classe %3, sur ce poste ou sur un "
                                            "autre. Rien n'a été enregistré.")
                                 .arg(s.Matricule, s.CodeClasse, classe));
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO derogation (eleve, type, session, motif, `date`, valeur) "
                                           "VALUES (:eleve, :type, :session, :motif, :date, :valeur)"),
                            {{QStringLiteral("eleve"), s.Matricule},
                             {QStringLiteral("type"), s.Type},
                             {QStringLiteral("session"), session},
                             {QStringLiteral("motif"), s.Motif},
                             {QStringLiteral("date"), date},
                             {QStringLiteral("valeur"), ValeurDerogation(s)}});
        if (s.Type == DEROGATION_CLASSEMENT_SEQUENTIEL)
            RecalculMoyenneSequentielleDerogation(s.Sequence, s.CodeClasse, s.Matricule);
        else if (s.Type == DEROGATION_CLASSEMENT_ANNUEL)
            RecalculMoyenneAnnuelleDerogation(s.Matricule);
    });
    TQDataModule->CloseAllDataSet();
}

double MoyenneMinNiveauClasse(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeMoyenneMinNiveau"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT N.moyenne_min FROM niveau N INNER JOIN classe C ON C.niv = N.code WHERE C.code = :classe")},
                               {{QStringLiteral("classe"), CodeClasse}});
    if (d.IsEmpty()) return 10;
    d.First();
    const TField f = d.FieldByName(QStringLiteral("moyenne_min"));
    return f.IsNull() ? 10 : f.AsFloat();
}

int NombreMoyennesSequence(const QString& Matricule, const QString& Sequence)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeHasMoyenneSequence"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT COUNT(*) AS n FROM moyenne_seq WHERE eleve = :eleve AND `sequence` = :sequence")},
                               {{QStringLiteral("eleve"), Matricule}, {QStringLiteral("sequence"), Sequence}});
    d.First();
    return d.FieldByName(QStringLiteral("n")).AsInteger();
}
