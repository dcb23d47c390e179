#include "DonneesConfiguration.h"

#include "ColonnesBulletin.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "ReglesParametres.h"
#include "UnitParametres.h"
#include "TQDataModuleU.h"

#include <QStringList>

QMap<QString, QString> LireConfiguration()
{
    TTQDataModule* dm = TQDataModule;
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT id, affiche_nom_enseignant_sur_bulletin, saisir_notes_eleve_enregle, "
                                            "rappel_moyenne, type_rappel_moyenne, signature_responsable_sur_bulletin, "
                                            "min_sequence, format_bulletin, logo_bul, profil_bul, "
                                            "appreciation_saction_automatique, affiche_orientation_sur_bulletin_annuel "
                                            "FROM configuration"));
    QMap<QString, QString> r;
    if (!d->IsEmpty())
        for (const QString& colonne : d->FieldNames()) r.insert(colonne, d->FieldByName(colonne).AsString());
    d->Close();
    // What the cards print: the parameters, where the year holds them.
    const QMap<QString, QString> parametres = LireParametresBulletin(Session().Annee);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it) r.insert(it.key(), it.value());
    // The minimum the computations read, even one its rule refuses (kept from before the rule, or
    // written by another program): shown as it stands, for the user to see it and mend it, never
    // another value in its place.
    if (const auto p = TParametre::GetByNom(Session().Annee, CleMinSequences))
        r.insert(QStringLiteral("min_sequence"), p->GetValeurText().trimmed());
    return r;
}

bool EnregistrerConfiguration(const QList<QPair<QString, QString>>& Colonnes)
{
    // Nothing the cards, the computations and the menu could not read is stored.
    if (const QString refus = RefusReglagesBulletin(Colonnes); !refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    QStringList lignes{QStringLiteral("UPDATE configuration SET")};
    QMap<QString, QVariant> params;
    for (const auto& [colonne, valeur] : Colonnes) {
        lignes << colonne + QStringLiteral(" = :") + colonne + QLatin1Char(',');
        params.insert(colonne, valeur);
    }
    lignes.last().chop(1);
    TTQDataModule* dm = TQDataModule;
    const QString annee = Session().Annee;
    const bool ecrit = EcrireEnTransaction([&] {
        // The settings row is created when the table has none, so that nothing typed is lost.
        CreerLigneConfiguration(annee);
        TTQDataModule::Exec(dm->SQLQuery1, lignes.join(QLatin1Char('\n')), params);
        // The cards, the marks entry and the computations read the parameters: they take the same
        // values in the same write.
        EcrireParametresBulletin(annee, Colonnes);
    }, {Session().Login, QStringLiteral("Modification des paramètres propres à TALVEN Duruzi (année scolaire %1)").arg(annee),
        QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
    // What the login keeps of these settings acts at once.
    if (ecrit) RelireReglagesDeSession(annee);
    return ecrit;
}
