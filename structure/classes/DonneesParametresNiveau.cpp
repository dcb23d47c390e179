#include "DonneesParametresNiveau.h"

#include "CheminsMenu.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

namespace {
QString RefusNiveauInconnu(const QString& nom)
{
    return QStringLiteral("Aucun niveau ne porte le nom « %1 ». Rien n'a été enregistré.").arg(nom);
}

QVariant NumeroExamen(const QString& nom)
{
    return LireValeur(QStringLiteral("SELECT num FROM examens WHERE nom = :nom ORDER BY num LIMIT 1"),
                      {{QStringLiteral("nom"), nom}});
}

// The codes of the levels of that name: those whose name is that text to the letter, else those
// the server's comparison finds (letter case, accents, trailing blanks), locked when asked.
QStringList CodesDuNom(const QString& NomNiveau, const QString& Verrou = QString())
{
    QStringList exacts, proches;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT code, nom FROM niveau WHERE nom = :nom ORDER BY code") + Verrou,
                                            {{QStringLiteral("nom"), NomNiveau}}))
        (r.value(1).toString() == NomNiveau ? exacts : proches) << r.value(0).toString();
    return exacts.isEmpty() ? proches : exacts;
}

// Two levels of one name (a year made before the schema held names unique): the values would
// go to both, or to one the user did not mean.
QString RefusNomPartage(const QString& NomNiveau, const QStringList& Codes)
{
    return QStringLiteral("Plusieurs niveaux portent le nom « %1 » (codes %2) : donnez-leur des noms différents dans %3, puis "
                          "enregistrez à nouveau. Rien n'a été enregistré.")
        .arg(NomNiveau, Codes.join(QStringLiteral(", ")), CheminMenuNiveaux);
}
} // namespace

bool LireParametresNiveau(const QString& NomNiveau, TParametresDuNiveau& p)
{
    p = {};
    const QList<QVariantList> rows = LireLignes(
        QStringLiteral("SELECT E.nom, N.ex_req_pro, N.avertissement_max, N.retard_max, N.absence_max, N.blame_max, "
                       "N.consigne_max, N.exclusion_temp_max, N.retenue_max, N.age_max, N.moyenne_min, "
                       "N.moyenne_min_admi, N.versement_min "
                       "FROM niveau N LEFT JOIN examens E ON E.num = N.examen WHERE N.code = :code"),
        {{QStringLiteral("code"), CodesDuNom(NomNiveau).value(0)}});
    if (rows.isEmpty()) return false;
    const QVariantList& r = rows[0];
    p.NomExamen = r.value(0).toString();
    p.ExamenRequis = !p.NomExamen.isEmpty() && r.value(1).toString() == QLatin1String("1");
    p.AvertissementMax = r.value(2).toInt();
    p.RetardMax = r.value(3).toInt();
    p.AbsenceMax = r.value(4).toInt();
    p.BlameMax = r.value(5).toInt();
    p.ConsigneMax = r.value(6).toInt();
    p.ExclusionTempMax = r.value(7).toInt();
    p.RetenueMax = r.value(8).toInt();
    p.AgeMax = r.value(9).toInt();
    p.MoyenneMin = r.value(10).toDouble();
    p.MoyenneMinAdmi = r.value(11).toDouble();
    p.VersementMin = r.value(12).toDouble();
    return true;
}

QString RefusParametresNiveau(const QString& NomNiveau, const TParametresDuNiveau& p)
{
    const QStringList codes = CodesDuNom(NomNiveau);
    if (codes.isEmpty()) return RefusNiveauInconnu(NomNiveau);
    if (codes.size() > 1) return RefusNomPartage(NomNiveau, codes);
    // The exams are chosen from their list: one no longer found was deleted or renamed since.
    if (!p.NomExamen.isEmpty() && NumeroExamen(p.NomExamen).isNull()) return ReferenceSupprimee(TReference::Examen, p.NomExamen);
    return {};
}

bool EnregistrerParametresNiveau(const QString& NomNiveau, const TParametresDuNiveau& p)
{
    return EcrireEnTransaction(
        [&] {
            // The level is found by its name and locked (an UPDATE that changes no value matches no
            // row), then written by its code: one level, never two of one name.
            const QStringList codes = CodesDuNom(NomNiveau, QStringLiteral(" FOR UPDATE"));
            if (codes.isEmpty()) throw ERefus(RefusNiveauInconnu(NomNiveau));
            if (codes.size() > 1) throw ERefus(RefusNomPartage(NomNiveau, codes));
            // The exam, under the guard row its deletion takes (GarderReference): deleted (or renamed)
            // since the wizard listed it, it is named and nothing is written.
            QVariant examen;
            if (!p.NomExamen.isEmpty()) {
                examen = NumeroExamen(p.NomExamen);
                if (examen.isNull()) throw ERefus(ReferenceSupprimee(TReference::Examen, p.NomExamen));
                ExigerReference(TReference::Examen, examen, p.NomExamen);
            }
            TTQDataModule::Exec(
                TQDataModule->SQLQuery1,
                QStringLiteral("UPDATE niveau SET examen = :examen, ex_req_pro = :ex_req_pro, "
                               "avertissement_max = :avertissement_max, retard_max = :retard_max, absence_max = :absence_max, "
                               "blame_max = :blame_max, moyenne_min = :moyenne_min, age_max = :age_max, "
                               "consigne_max = :consigne_max, exclusion_temp_max = :exclusion_temp_max, "
                               "retenue_max = :retenue_max, moyenne_min_admi = :moyenne_min_admi, "
                               "versement_min = :versement_min WHERE code = :code"),
                {{QStringLiteral("examen"), examen},
                 {QStringLiteral("ex_req_pro"),
                  !examen.isNull() && p.ExamenRequis ? QStringLiteral("1") : QStringLiteral("0")},
                 {QStringLiteral("avertissement_max"), p.AvertissementMax},
                 {QStringLiteral("retard_max"), p.RetardMax},
                 {QStringLiteral("absence_max"), p.AbsenceMax},
                 {QStringLiteral("blame_max"), p.BlameMax},
                 {QStringLiteral("moyenne_min"), p.MoyenneMin},
                 {QStringLiteral("age_max"), p.AgeMax},
                 {QStringLiteral("consigne_max"), p.ConsigneMax},
                 {QStringLiteral("exclusion_temp_max"), p.ExclusionTempMax},
                 {QStringLiteral("retenue_max"), p.RetenueMax},
                 {QStringLiteral("moyenne_min_admi"), p.MoyenneMinAdmi},
                 {QStringLiteral("versement_min"), p.VersementMin},
                 {QStringLiteral("code"), codes[0]}});
        },
        {Session().Login, QStringLiteral("Modification des paramètres du niveau ") + NomNiveau, QStringLiteral("Modification"),
         QStringLiteral("Gestion des elements de base")},
        false, QStringLiteral("Une erreur est survenue :\r\n"));
}

QStringList LireNomsNiveaux()
{
    QStringList noms;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT nom FROM niveau ORDER BY ordre, nom"))) noms << r.value(0).toString();
    return noms;
}

QStringList LireNomsExamens()
{
    QStringList noms;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT nom FROM examens ORDER BY nom"))) noms << r.value(0).toString();
    return noms;
}
