/*
 * Reads the bands of the grade scales into plain structures and writes them one row at a time. A
 * write normalises its text, takes a guard through RegleBandes, asks whether the scale allows the
 * change, and then runs a single statement on the shared query SQLQuery1. A refusal is thrown
 * before that statement, so a refused call has changed no band. The remaining functions build the
 * French sentences shown after a save or when a band has disappeared.
 */
#include "DonneesCotes.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteRegleBandes.h"
#include "VerrouLignes.h"

namespace {
// Names the scale to the RegleBandes functions, which take the table as a parameter. The SQL texts
// below spell the name out themselves, so renaming the table means changing both.
const QString kTable = QStringLiteral("cotes");
}

QList<TBandeCote> LireCotes(int IdLangue, const QString& Debut)
{
    // The inner join leaves out a band whose language row is missing. The stored flag comes back
    // as the word "Oui" or "Non", which the list window shows as it is and compares with "Oui".
    QStringList sql{QStringLiteral("SELECT C.id, C.cote, C.inf, C.sup,"),
                    QStringLiteral("IF(C.inc_sup = '1', 'Oui', 'Non')  AS inc_sup,"),
                    QStringLiteral("L.id AS id_langue, L.code AS code_langue, L.libelle AS libelle_langue"),
                    QStringLiteral("FROM cotes C INNER JOIN langue L ON L.id = C.id_langue")};
    QMap<QString, QVariant> params;
    // Keyword that introduces the text condition: WHERE when it is the first one, AND once the
    // language condition has used WHERE. Language 2 with "a" gives "WHERE L.id = :id_langue AND
    // UPPER(C.cote) LIKE :cote", with "A%" as the pattern.
    QString lien = QStringLiteral("WHERE");
    if (IdLangue >= 0) {
        sql << QStringLiteral("WHERE L.id = :id_langue");
        params.insert(QStringLiteral("id_langue"), IdLangue);
        lien = QStringLiteral("AND");
    }
    const QString filtre = Debut.trimmed().toUpper();
    if (!filtre.isEmpty()) {
        sql << lien + QStringLiteral(" UPPER(C.cote) LIKE :cote");
        QString motif = filtre;
        // The backslash must be doubled first; done last, it would also double the ones added
        // before "%" and "_". A filter "B_" becomes "B\_%" and so finds "B_1" but not "BC".
        motif.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        params.insert(QStringLiteral("cote"), motif + QLatin1Char('%'));
    }
    sql << QStringLiteral("ORDER BY code_langue ASC, C.inf ASC, C.sup ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeCotes"), true);
    TClientDataSet& d = q.Open(sql, params);
    QList<TBandeCote> bandes;
    // Copies the rows into values, so the list stays usable after the local query is gone. The
    // braces follow the member order of TBandeCote.
    for (d.First(); !d.Eof(); d.Next())
        bandes.append({d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("cote")).AsString(),
                       d.FieldByName(QStringLiteral("inf")).AsFloat(), d.FieldByName(QStringLiteral("sup")).AsFloat(),
                       d.FieldByName(QStringLiteral("inc_sup")).AsString(),
                       d.FieldByName(QStringLiteral("libelle_langue")).AsString()});
    return bandes;
}

void AjouterCote(const QString& Cote, int IdLangue, double Inf, double Sup, bool IncSup, const QString& LibelleLangue)
{
    const QString texte = Cote.trimmed().toUpper();
    if (texte.isEmpty()) throw Exception(QStringLiteral("Vous devez saisir la cote (abréviation)."));
    // The scale's guard first: another workstation adding a band to it waits (or, on a cluster,
    // collides), and the band is checked against the scale as that one left it.
    RegleBandes::GarderBareme(kTable, IdLangue);
    ExigerReference(TReference::Langue, IdLangue, LibelleLangue);
    // An empty message means the band is accepted. This check has to follow the guard: made before
    // it, the answer could be out of date when the row is inserted.
    if (const QString message = RegleBandes::RefusNouvelleBandeGardee(kTable, IdLangue, Inf, Sup); !message.isEmpty())
        throw ERefus(message);
    // The flag is worked out again from the bounds, so what is stored does not rest on the
    // caller's box alone.
    const bool inclus = RegleBandes::IncSupEffectif(Inf, Sup, IncSup);
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("INSERT INTO `cotes` (`cote`, `id_langue`, `inf`, `sup`, `inc_sup`) "
                                       "VALUE(:cote, :id_langue, :inf, :sup, :inc_sup)"),
                        {{QStringLiteral("cote"), texte},
                         {QStringLiteral("id_langue"), IdLangue},
                         {QStringLiteral("inf"), Inf},
                         {QStringLiteral("sup"), Sup},
                         {QStringLiteral("inc_sup"), inclus ? QStringLiteral("1") : QStringLiteral("0")}});
}

// The new text is trimmed and put in upper case as ModifierCote stores it: "b+ " is announced as
// "B+". The three values go into one arg call, so a "%1" inside a grade text is not taken for a
// placeholder.
QString MessageCoteModifiee(const QString& AncienneCote, const QString& Langue, const QString& Cote)
{
    return QStringLiteral("La cote « %1 » de la langue %2 a été modifiée : « %3 ».").arg(AncienneCote, Langue, Cote.trimmed().toUpper());
}

QString MessageCoteEnregistree(const QString& Cote, const QString& Langue, double Inf, double Sup, bool IncSup)
{
    return QStringLiteral("La cote « %1 » a été enregistrée pour la langue %2 : notes %3.")
        .arg(Cote.trimmed().toUpper(), Langue, RegleBandes::TexteBande(Inf, Sup, IncSup));
}

// Changes the grade text and nothing else, which is why no rule on bounds is asked here. A false
// result from the guard means the band is gone; the refusal then names the former text, or the new
// one when the caller gave none.
void ModifierCote(int Id, const QString& Cote, const QString& AncienneCote)
{
    const QString texte = Cote.trimmed().toUpper();
    if (texte.isEmpty()) throw Exception(QStringLiteral("Vous devez saisir la cote (abréviation)."));
    if (!RegleBandes::GarderBande(kTable, Id)) throw ERefus(CoteSupprimee(AncienneCote.isEmpty() ? texte : AncienneCote, true));
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE `cotes` SET cote = :cote WHERE id = :id"),
                        {{QStringLiteral("cote"), texte}, {QStringLiteral("id"), Id}});
}

void SupprimerCote(int Id, const QString& Cote)
{
    if (!RegleBandes::GarderBande(kTable, Id)) throw ERefus(CoteSupprimee(Cote, false));
    // Asked after the guard has confirmed the band, so a vanished band gets its own message rather
    // than one about its place in the scale.
    if (const QString message = RegleBandes::RefusSuppressionGardee(kTable, Id); !message.isEmpty()) throw ERefus(message);
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM cotes WHERE id = :id"), {{QStringLiteral("id"), Id}});
}

QString CoteSupprimee(const QString& Cote, bool Modification)
{
    return QStringLiteral("La cote « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.%2")
        .arg(Cote, Modification ? QStringLiteral(" Rien n'a été enregistré.") : QString());
}
