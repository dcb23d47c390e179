/*
 * Prepares the honour roll certificates of a level for a sequence, a term or the whole year.
 * LireCandidatsTableauHonneur finds the students whose average reaches the minimum;
 * LireCertificatsTableauHonneur takes a list of such students and builds the printed texts of
 * each, in the language of the class. The remaining functions give the mention, the period, the
 * name of the batch and the message shown once it is saved. TypeSession steers them throughout,
 * and a value other than thSequence or thTrimestre is treated as the whole year.
 */
#include "DonneesTableauHonneur.h"

#include "Exceptions.h"
#include "LignesNommees.h"
#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "ReglesParametres.h"
#include "ReportTypes.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "UniteStatistiquesBulletin.h"
#include "UnitParametres.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <map>

#include <memory>

QVector<TCandidatTableauHonneur> LireCandidatsTableauHonneur(const TCritereTableauHonneur& Critere)
{
    // The period is added below only for a sequence or a term, since the annual join has no
    // :periode placeholder to fill.
    QMap<QString, QVariant> p{{QStringLiteral("niveau"), Critere.CodeNiveau}, {QStringLiteral("moyenne"), Critere.MoyenneMin}};
    QString moyennes;
    // The type picks the table of averages. The inner join also drops the students who have no
    // average there for the period.
    switch (Critere.TypeSession) {
    case thSequence:
        moyennes = QStringLiteral("INNER JOIN moyenne_seq M ON M.eleve = E.mat AND M.`sequence` = :periode");
        p.insert(QStringLiteral("periode"), QString::number(Critere.Periode));
        break;
    case thTrimestre:
        moyennes = QStringLiteral("INNER JOIN moyenne_trim M ON M.eleve = E.mat AND M.trimestre = :periode");
        p.insert(QStringLiteral("periode"), QString::number(Critere.Periode));
        break;
    default: moyennes = QStringLiteral("INNER JOIN moyenne_an M ON M.eleve = E.mat"); break;
    }
    // Both the average and the minimum go through SqlMoyenneImprimee, so they are compared in the
    // same form. Students marked as excluded are left out whatever their average.
    QStringList sql{QStringLiteral("SELECT P.mat, P.nom, P.pnom, E.idclasse AS classe FROM personne P"),
                    QStringLiteral("INNER JOIN eleve E ON E.mat = P.mat INNER JOIN classe C ON C.code = E.idclasse"), moyennes,
                    QStringLiteral("WHERE C.niv = :niveau AND E.exclu = '0' AND ") + SqlMoyenneImprimee(QStringLiteral("M.moyenne")) +
                        QStringLiteral(" >= ") + SqlMoyenneImprimee(QStringLiteral(":moyenne"))};
    if (Critere.EnRegle) sql << QStringLiteral("AND E.en_regle = '1'");
    // The matricule comes last to give students with the same name in the same class a fixed
    // order.
    sql << QStringLiteral("ORDER BY C.code ASC, P.nom ASC, P.pnom ASC, P.mat ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeCandidatsTableauHonneur"), true);
    // The data set is a reference obtained from q, so q has to stay alive until the loop has
    // copied the rows.
    TClientDataSet& d = q.Open(sql, p);
    QVector<TCandidatTableauHonneur> r;
    r.reserve(d.RecordCount());
    // The values fill the structure by position: matricule, name, first name, class.
    for (d.First(); !d.Eof(); d.Next())
        r.append({d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("nom")).AsString(),
                  d.FieldByName(QStringLiteral("pnom")).AsString(), d.FieldByName(QStringLiteral("classe")).AsString()});
    return r;
}

QString LigneCandidatTableauHonneur(const TCandidatTableauHonneur& c)
{
    // Pads without cutting: a 4-character matricule gets 3 spaces, and the usual line is 7 + 3 +
    // 60 = 70 characters. A longer matricule or name is kept whole and makes the line longer.
    return c.Matricule.leftJustified(7) + QStringLiteral(" - ") + (c.Nom + QLatin1Char(' ') + c.Prenom).leftJustified(60);
}

double MoyenneFelicitations(const QString& Annee)
{
    return LireMoyenneParametre(Annee, CleMoyenneFelicitations, 14);
}

QString MentionTableauHonneur(const QString& Langue, double Moyenne, double Felicitations)
{
    // There is no lower limit here: with a threshold of 14, an average of 15 gives "Félicitations"
    // and 12 gives "Encouragements", as would any lower one. The minimum is applied when the
    // candidates are read. A language other than EN gets the French words.
    const bool felicitations = AtteintSeuil(Moyenne, Felicitations);
    if (Langue == QStringLiteral("EN")) return felicitations ? QStringLiteral("Highly commendable") : QStringLiteral("Commendable");
    return felicitations ? QStringLiteral("Félicitations") : QStringLiteral("Encouragements");
}

QString SessionTableauHonneur(const QString& Langue, int TypeSession, int Periode, const QString& Annee)
{
    const bool en = Langue == QStringLiteral("EN");
    switch (TypeSession) {
    // "Sequence" is written the same way for both languages; only the term and the year are
    // translated.
    case thSequence: return QStringLiteral("Sequence ") + QString::number(Periode);
    case thTrimestre: return (en ? QStringLiteral("Term ") : QStringLiteral("Trimestre ")) + QString::number(Periode);
    default: return (en ? QStringLiteral("School year ") : QStringLiteral("Année scolaire ")) + Annee;
    }
}

QVector<TCertificatTableauHonneur> LireCertificatsTableauHonneur(const TCritereTableauHonneur& Critere,
                                                                 const QVector<TCandidatTableauHonneur>& Eleves,
                                                                 const QDate& DateConseil, QStringList* SansClasse)
{
    // Year, threshold and town are read once before the loop, so the certificates of a batch share
    // them.
    const QString annee = Session().Annee;
    const double felicitations = MoyenneFelicitations(annee);
    const QString ville = TParametre::GetParamValueText(annee, QStringLiteral("TALVEN_SCHOOL_LOCATION"), QStringLiteral("Ville/City"));
    // The annual average is asked for with period -1, so a period left in the criteria has no
    // effect on it.
    const int periode = Critere.TypeSession == thAnnuel ? -1 : Critere.Periode;
    // The class of each student and its head count, read once per class.
    struct TClasseLue {
        // Owns the class returned as a plain pointer. This makes the structure movable but not
        // copyable, hence std::map and std::move below.
        std::unique_ptr<TCClasse> Classe;
        int Effectif = 0;
    };
    std::map<QString, TClasseLue> classes;
    QVector<TCertificatTableauHonneur> r;
    for (const TCandidatTableauHonneur& e : Eleves) {
        auto it = classes.find(e.Classe);
        if (it == classes.end()) {
            // A class that is not found is stored too, with a null pointer, so the next student
            // with the same code does not cause another search.
            TClasseLue c;
            c.Classe.reset(TCClasse::FindByCode(e.Classe, annee));
            if (c.Classe) c.Effectif = TCClasse::GetEffectifByClasse(e.Classe, false, annee);
            it = classes.emplace(e.Classe, std::move(c)).first;
        }
        const TCClasse* classe = it->second.Classe.get();
        // The result can therefore be shorter than Eleves: 30 students of whom 2 have no class
        // give 28 certificates and 2 matricules in SansClasse, when the caller passes that list.
        if (!classe) {
            if (SansClasse) *SansClasse << e.Matricule;
            continue;
        }
        TCertificatTableauHonneur c;
        c.Matricule = e.Matricule;
        c.CodeLangue = LangueClasse(classe);
        c.AnneeScolaire = annee;
        c.NonCodeClasse = classe->GetLibelle();
        c.NomEleve = e.Nom + QLatin1Char(' ') + e.Prenom;
        // The average is read again with the rank rather than taken from the candidate, which
        // carries none. It is not compared with the minimum again.
        const TMoyenneRang m = GetMoyenneRang(annee, Critere.TypeSession, periode, e.Matricule, e.Classe);
        c.Moyenne = FormatMask(QStringLiteral("00.00"), m.Moyenne) + QStringLiteral("/20");
        c.Rang = GetLibRang(c.CodeLangue, m.Rang, m.NbExAequo, it->second.Effectif);
        c.VilleEtablissement = ville;
        c.DateConseilCLasse = DateConseil.toString(QStringLiteral("dd/MM/yyyy"));
        c.TypeSession = Critere.TypeSession;
        c.SessionExamen = SessionTableauHonneur(c.CodeLangue, Critere.TypeSession, Critere.Periode, annee);
        c.MentionSpeciale = MentionTableauHonneur(c.CodeLangue, m.Moyenne, felicitations);
        r.append(c);
    }
    return r;
}

QString NomLotTableauHonneur(const TCritereTableauHonneur& Critere)
{
    // Sequence 3 of level X gives "TH_SEQUENCE_3_X" and the whole year "TH_ANNUELS_X"; the school
    // year itself is not part of the name.
    switch (Critere.TypeSession) {
    case thSequence: return QStringLiteral("TH_SEQUENCE_") + QString::number(Critere.Periode) + QLatin1Char('_') + Critere.CodeNiveau;
    case thTrimestre: return QStringLiteral("TH_TRIMESTRE_") + QString::number(Critere.Periode) + QLatin1Char('_') + Critere.CodeNiveau;
    default: return QStringLiteral("TH_ANNUELS_") + Critere.CodeNiveau;
    }
}

QString MessageTableauxHonneurEnregistres(const TCritereTableauHonneur& Critere, const QString& Niveau,
                                          const QVector<TCertificatTableauHonneur>& Certificats, const QString& Fichier,
                                          const QStringList& SansClasse)
{
    QString periode;
    switch (Critere.TypeSession) {
    case thSequence: periode = QStringLiteral("séquence %1").arg(Critere.Periode); break;
    case thTrimestre: periode = QStringLiteral("trimestre %1").arg(Critere.Periode); break;
    default: periode = QStringLiteral("année"); break;
    }
    const QFileInfo fichier(Fichier);
    QStringList eleves;
    for (const TCertificatTableauHonneur& c : Certificats)
        eleves << c.Matricule + QStringLiteral(" - ") + c.NomEleve + QStringLiteral(" (") + c.NonCodeClasse + QLatin1Char(')');
    // The five texts are replaced in a single arg call, so a "%1" inside a level or file name is
    // not taken for a placeholder. That form accepts only strings, hence the conversion of the
    // count.
    QStringList lignes{QStringLiteral("%1 tableau(x) d'honneur du niveau « %2 », %3, enregistré(s) dans le fichier « %4 » du dossier « %5 » :")
                           .arg(QString::number(Certificats.size()), Niveau, periode, fichier.fileName(),
                                QDir::toNativeSeparators(fichier.absolutePath()))};
    lignes << LignesNommees(eleves);
    if (!SansClasse.isEmpty())
        lignes << QStringLiteral("Sans classe, donc sans tableau d'honneur : %1.").arg(SansClasse.join(QStringLiteral(", ")));
    return lignes.join(QStringLiteral("\r\n"));
}
