/*
 * Reads and writes the teaching languages, keeping codes and labels unique and refusing to delete
 * a language that is still used. RefusLangue answers before a save; AjouterLangue and
 * ModifierLangue then repeat the uniqueness check through VerifierLangue, inside the transaction
 * and under guards, as another workstation may have saved meanwhile. A refusal found there is
 * thrown as ERefus before the table is written. A language's code is fixed once added: a change
 * looks the language up by its code and rewrites only the label.
 */
#include "DonneesLangues.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GardesReferences.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "UniteCLangue.h"

// Returns at the first failed test. The sound is off for the two missing-field messages and on
// from there, so avecSon is also true when nothing is refused and means something only with a
// message.
QString RefusLangue(const TSaisieLangue& s, bool Edit, bool* avecSon)
{
    if (avecSon) *avecSon = false;
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez indiquer le code de la langue.");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez indiquer le libellé de la langue.");
    if (avecSon) *avecSon = true;
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la langue"), s.Libelle, QStringLiteral("langue"), QStringLiteral("libelle")}};
    // The code is checked only when adding, since a change does not write it; placed first, it is
    // reported before the label.
    if (!Edit) champs.prepend({QStringLiteral("Le code de la langue"), s.Code, QStringLiteral("langue"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    const QString annee = Session().Annee;
    if (!Edit) {
        // The search hands over an object that the caller must delete; the temporary unique_ptr
        // frees it as soon as the condition has been tested.
        if (std::unique_ptr<TCLangue>(TCLangue::FindByCode(s.Code, annee)))
            return QStringLiteral("Il existe une langue avec ce code.");
        if (std::unique_ptr<TCLangue>(TCLangue::FindByLibelle(s.Libelle, annee)))
            return QStringLiteral("Il existe une langue avec ce libellé.");
        return QString();
    }
    // When changing, the test is reversed: the code must be found, as it designates the language
    // to change.
    if (!std::unique_ptr<TCLangue>(TCLangue::FindByCode(s.Code, annee)))
        return QStringLiteral("Il n'existe aucune langue avec pour code ") + s.Code;
    const std::unique_ptr<TCLangue> meme(TCLangue::FindByLibelle(s.Libelle, annee));
    // Finding the label on the language itself is normal, for instance when it is saved without a
    // change; only a different code makes it a duplicate.
    if (meme && meme->GetCode() != s.Code) return QStringLiteral("Il existe une autre langue avec ce libellé.");
    return QString();
}

namespace {
const QString kTable = QStringLiteral("langue");

// Inside the write: the guards of the code (an addition) and of the label the language takes; then
// no other language holds the code or the label (compared as the dialog compares them), named when
// one does. Ajout: the code must be free too; else the language of that code is changed and left
// out.
void VerifierLangue(const TSaisieLangue& s, bool Ajout)
{
    // A change leaves the code as it is, so only the label needs a guard. Both guards of an
    // addition go in one call, before the SELECT that relies on them.
    QStringList gardes{GardeValeur(QStringLiteral("libelle"), s.Libelle)};
    if (Ajout) gardes << GardeValeur(QStringLiteral("code"), s.Code);
    VerrouillerLignes(kTable, gardes);
    // The order puts a row with the same code ahead of one with the same label. Adding "en" /
    // "Anglais" when "EN" / "English" and "AN" / "Anglais" exist returns "EN" with meme_code 1, so
    // the message speaks of the code. For a change the WHERE leaves out the same code, so
    // meme_code is 0 and the message is about the label.
    const QList<QVariantList> autres = LireLignes(
        QStringLiteral("SELECT code, libelle, UPPER(code) = UPPER(:code) AS meme_code FROM langue WHERE ") +
            (Ajout ? QStringLiteral("(UPPER(code) = UPPER(:code) OR UPPER(libelle) = UPPER(:libelle))")
                   : QStringLiteral("UPPER(code) <> UPPER(:code) AND UPPER(libelle) = UPPER(:libelle)")) +
            QStringLiteral(" ORDER BY meme_code DESC, code LIMIT 1"),
        {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle}});
    if (autres.isEmpty()) return;
    const QVariantList& autre = autres.first();
    throw ERefus((autre.value(2).toInt() ? QStringLiteral("Il existe une langue avec ce code")
                                         : QStringLiteral("Il existe une langue avec ce libellé")) +
                 QStringLiteral(" : « %1 » (%2), enregistrée sur ce poste ou sur un autre. Rien n'a été enregistré.")
                     .arg(autre.value(0).toString(), autre.value(1).toString()));
}
} // namespace

bool AjouterLangue(const TSaisieLangue& s)
{
    return EcrireEnTransaction(
        [&] {
            // Must share the transaction of the INSERT: checked outside it, the code or label
            // could be taken before the row is written.
            VerifierLangue(s, true);
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO langue(code, libelle) VALUES(:code, :libelle)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une langue.\r\n"));
}

bool ModifierLangue(const TSaisieLangue& s)
{
    return EcrireEnTransaction(
        [&] {
            // The language itself, under its guard (which its deletion takes): gone, nothing is
            // changed and the user is told.
            const QVariant id = LireValeur(QStringLiteral("SELECT id FROM langue WHERE code = :code"), {{QStringLiteral("code"), s.Code}});
            // Two cases lead to the same refusal: the code is no longer found, which gives a null
            // id, or the language was deleted between that SELECT and the taking of its guard.
            if (id.isNull() || !GarderReference(TReference::Langue, id)) throw ERefus(ReferenceSupprimee(TReference::Langue, s.Code));
            VerifierLangue(s, false);
            // The row is addressed by the id that was just guarded, and the code is left alone.
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE langue SET libelle = :libelle WHERE id = :id"),
                                {{QStringLiteral("id"), id}, {QStringLiteral("libelle"), s.Libelle}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une langue.\r\n"));
}

QString MessageLangueEnregistree(const TSaisieLangue& s, bool Edit)
{
    // Both texts go in one call to arg, which replaces the markers in a single pass; with chained
    // calls, a "%2" typed in the code would be replaced by the label.
    if (Edit) return QStringLiteral("La langue « %1 » a été modifiée : libellé « %2 ».").arg(s.Code, s.Libelle);
    return QStringLiteral("La langue « %1 » (%2) a été enregistrée.").arg(s.Code, s.Libelle);
}

// Gathers all the uses before answering, so that the user can clear them in one go instead of
// finding them one refusal after another.
QString RefusSuppressionLangue(int Id)
{
    const QMap<QString, QVariant> p{{QStringLiteral("id"), Id}};
    QStringList usages;
    // Runs a query on the shared :id parameter and keeps the first column of each row, so each
    // query must select its display text first.
    auto codes = [&](const QString& sql) {
        QStringList l;
        for (const QVariantList& r : LireLignes(sql, p)) l << r.value(0).toString();
        return l;
    };
    if (const QStringList l = codes(QStringLiteral("SELECT code FROM section WHERE id_langue = :id ORDER BY code")); !l.isEmpty())
        usages << (l.size() == 1 ? QStringLiteral("la section ") : QStringLiteral("les sections ")) + EnumererNoms(l);
    if (const QStringList l = codes(QStringLiteral("SELECT code FROM classe WHERE id_langue = :id ORDER BY code")); !l.isEmpty())
        usages << (l.size() == 1 ? QStringLiteral("la classe ") : QStringLiteral("les classes ")) + EnumererNoms(l);
    if (const QStringList l = codes(QStringLiteral("SELECT CONCAT(classe, ' : ', matiere) FROM classe_matiere WHERE id_langue = :id "
                                                   "ORDER BY classe, matiere"));
        !l.isEmpty())
        usages << (l.size() == 1 ? QStringLiteral("la matière de classe ") : QStringLiteral("les matières de classes ")) + EnumererNoms(l);
    // Bands of a scale have no name to show, so they are counted, both tables in one statement
    // that returns a single row.
    const QVariantList baremes =
        LireLignes(QStringLiteral("SELECT (SELECT COUNT(*) FROM appreciations WHERE id_langue = :id), "
                                  "(SELECT COUNT(*) FROM cotes WHERE id_langue = :id)"),
                   p)
            .value(0);
    const int appreciations = baremes.value(0).toInt(), cotes = baremes.value(1).toInt();
    // 1 gives "1 tranche" and 3 gives "3 tranches"; a count of 0 does not get here.
    auto bandes = [](int n) { return QStringLiteral("%1 tranche%2").arg(n).arg(n > 1 ? QStringLiteral("s") : QString()); };
    if (appreciations > 0) usages << QStringLiteral("son barème d'appréciations (%1)").arg(bandes(appreciations));
    if (cotes > 0) usages << QStringLiteral("son barème de cotes (%1)").arg(bandes(cotes));
    if (usages.isEmpty()) return QString();
    // With one section A and three cote bands the list reads "la section A ; son barème de cotes
    // (3 tranches)."
    return QStringLiteral("Impossible de supprimer cette langue.\r\nElle est encore utilisée par ") + usages.join(QStringLiteral(" ; ")) +
           QLatin1Char('.');
}

bool SupprimerLangue(int Id, const QString& Libelle)
{
    return EcrireEnTransaction([&] {
        // The language's guard, which the writes naming it take (a section, a class, a subject of a
        // class, a band of a scale): what uses it is read as the other write left it.
        if (!GarderReference(TReference::Langue, Id))
            throw ERefus(ReferenceDejaSupprimee(TReference::Langue, Libelle.isEmpty() ? QString::number(Id) : Libelle));
        // Asked again under the guard, since an answer obtained before the transaction may be out
        // of date.
        if (const QString r = RefusSuppressionLangue(Id); !r.isEmpty()) throw ERefus(r);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM langue WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
}

std::unique_ptr<TClientDataSet> LireLangues()
{
    return LireDonnees(QStringLiteral("SELECT id, code, libelle FROM langue ORDER BY libelle ASC"));
}
