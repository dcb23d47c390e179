#include "EcritureEnTransaction.h"

#include "AnneeModifiable.h"
#include "Application.h"
#include "ClesUniques.h"
#include "Dialogs.h"
#include "JournalLignes.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "VerrouLignes.h"

#include <QDateTime>
#include <QtDebug>

#include <optional>

const QString MessageOperationAnnulee = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
const QString MessageConflitEcriture = QStringLiteral(
    "Un autre poste a modifié les mêmes données au même moment. Rien n'a été enregistré : veuillez recommencer.");

namespace {
bool EstConflit(const std::exception& e)
{
    auto* db = dynamic_cast<const EDatabaseError*>(&e);
    return db && IsWriteConflict(db->Code);
}

// On a node of a replicated cluster, the reads of the session wait until the node has applied what
// the cluster committed before them (the write that won a collision, from another node), so that a
// write run once more after a collision sees its outcome. A server without the cluster takes the
// setting and does nothing with it; one that does not know it is left as it is.
class TLecturesAJour {
public:
    explicit TLecturesAJour(TSQLConnection* c) : c_(c)
    {
        try {
            TEntityQuery q(QStringLiteral("ProviderDonneeSyncWait"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT @@SESSION.wsrep_sync_wait AS v")});
            if (d.IsEmpty()) return;
            d.First();
            avant_ = d.FieldByName(QStringLiteral("v")).AsInteger();
            // Reads, updates, deletions and insertions (1 + 2 + 4), besides what the session waited for.
            c_->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = %1").arg(avant_ | 7));
            actif_ = true;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Lectures non synchronisées avec la grappe :" << ExceptionMessage(e);
        }
    }
    ~TLecturesAJour()
    {
        if (!actif_) return;
        try {
            c_->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = %1").arg(avant_));
        } catch (const std::exception& e) {
            qWarning().noquote() << "wsrep_sync_wait non rétabli :" << ExceptionMessage(e);
        }
    }
    TLecturesAJour(const TLecturesAJour&) = delete;
    TLecturesAJour& operator=(const TLecturesAJour&) = delete;

private:
    TSQLConnection* c_;
    int avant_ = 0;
    bool actif_ = false;
};

int& EcrituresHorsAnneeModifiable()
{
    static int n = 0;
    return n;
}
} // namespace

QString RefusAnneeNonModifiable()
{
    // The login grants it for the active year, and for a past year to "Modifier les Archives".
    const TLoginState& s = Session();
    if (s.AnneeActive || s.CanEditArchive) return QString();
    return QStringLiteral("L'année scolaire %1 n'est pas l'année active : ses données ne peuvent être modifiées "
                          "que par un utilisateur ayant le droit « Modifier les Archives ».")
        .arg(s.Annee);
}

TEcritureHorsAnneeModifiable::TEcritureHorsAnneeModifiable()
{
    ++EcrituresHorsAnneeModifiable();
}

TEcritureHorsAnneeModifiable::~TEcritureHorsAnneeModifiable()
{
    --EcrituresHorsAnneeModifiable();
}

void ExecuterEnTransaction(const std::function<void()>& ecriture, const TLigneJournal& ligne)
{
    TTQDataModule* dm = TQDataModule;
    if (!dm) throw Exception(QStringLiteral("Le module de données n'est pas créé."));
    // An open transaction belongs to someone else: it is neither joined nor rolled back here.
    if (dm->TQSQLConnection->InTransaction()) throw EDatabaseError(QStringLiteral("Une transaction est déjà ouverte."));
    if (EcrituresHorsAnneeModifiable() == 0)
        if (const QString refus = RefusAnneeNonModifiable(); !refus.isEmpty()) throw ERefus(refus);
    bool tableCreee = false;
    for (int essai = 1;; ++essai) {
        std::optional<TLecturesAJour> aJour;
        if (essai > 1) aJour.emplace(dm->TQSQLConnection);
        try {
            dm->StartTransaction();
            ecriture();
            if (!ligne.Libelle.isEmpty()) EcrireLigneJournal(ligne);
            dm->CommitTransaction();
            return;
        } catch (const std::exception& e) {
            dm->RollbackTransaction();
            // A year made before the guard rows: their table is created, and the write runs again.
            if (!tableCreee && EstTableVerrousAbsente(e)) {
                tableCreee = true;
                CreerTableVerrous();
                --essai;
                continue;
            }
            if (!EstConflit(e)) {
                // A value the schema holds unique, refused by the server: said in French, naming it.
                if (const QString doublon = TexteDoublonServeur(e); !doublon.isEmpty()) {
                    EDatabaseError refus(doublon, 1062);
                    refus.Refus = true;
                    throw refus;
                }
                throw;
            }
            qWarning().noquote() << "Écriture en conflit avec un autre poste (essai" << essai << ") :" << ExceptionMessage(e);
            if (essai >= 2) throw EDatabaseError(MessageConflitEcriture, dynamic_cast<const EDatabaseError&>(e).Code);
        }
    }
}

QString TexteEchecEcriture(const std::exception& e, const QString& prefixeErreur)
{
    return EstRefus(e) ? ExceptionMessage(e) : prefixeErreur + ExceptionMessage(e);
}

void MontrerEchecEcriture(const std::exception& e, const QString& prefixeErreur, TMsgDlgType type, bool messageSimple)
{
    if (EstRefus(e))
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtWarning, mbOK);
    else if (messageSimple)
        ShowMessage(prefixeErreur + ExceptionMessage(e));
    else
        MessageDlg(prefixeErreur + ExceptionMessage(e), type, mbOK);
}

bool EcrireEnTransaction(const std::function<void()>& ecriture, const TLigneJournal& ligne, bool sonEchec,
                         const QString& prefixeErreur, bool messageSimple)
{
    try {
        ExecuterEnTransaction(ecriture, ligne);
    } catch (const std::exception& e) {
        if (sonEchec) PlayFailureSound();
        MontrerEchecEcriture(e, prefixeErreur, TMsgDlgType::mtError, messageSimple);
        return false;
    }
    PlaySuccessSound();
    return true;
}

void BrancherGardeErreurs()
{
    TApplication::AvantMessage = [] {
        if (TQDataModule) TQDataModule->RollbackTransaction();
        PlayFailureSound();
    };
}

void EcrireLigneJournal(const TLigneJournal& ligne)
{
    EcrireLignesJournal({ligne});
}

void EcrireLigneJournalSansErreur(const TLigneJournal& ligne)
{
    if (ligne.Login.isEmpty()) return;
    try {
        EcrireLigneJournal(ligne);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Journal : ligne non écrite :" << ExceptionMessage(e);
    }
}

void EcrireLignesJournal(const QList<TLigneJournal>& lignes)
{
    QList<const TLigneJournal*> aEcrire;
    for (const TLigneJournal& l : lignes)
        if (!l.Login.isEmpty()) aEcrire << &l;
    if (aEcrire.isEmpty()) return;
    QString machine = GetMachineName();
    try {
        machine += QLatin1Char('-') + GetIP();
    } catch (const std::exception&) {
        // No IPv4 address on this workstation: the row is still written, with the name alone.
    }
    const QDateTime now = GetServerDateTime();
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    query.SQL << QStringLiteral("INSERT INTO journal (utilisateur,libelle,poste,operation,domaine,date,heure) VALUES");
    for (int i = 0; i < aEcrire.size(); ++i) {
        const QString n = QString::number(i);
        query.SQL << (i ? QStringLiteral(",(") : QStringLiteral("(")) + QStringLiteral(":utilisateur%1, :libelle%1, :machine, :operation%1, "
                                                                                      ":domaine%1, :date, :heure)")
                                                                           .arg(n);
        query.Bind(QStringLiteral("utilisateur") + n, aEcrire[i]->Login);
        query.Bind(QStringLiteral("libelle") + n, aEcrire[i]->Libelle);
        query.Bind(QStringLiteral("operation") + n, aEcrire[i]->Operation);
        query.Bind(QStringLiteral("domaine") + n, aEcrire[i]->Domaine);
    }
    query.Bind(QStringLiteral("machine"), machine);
    query.Bind(QStringLiteral("date"), now.toString(QStringLiteral("yyyy/MM/dd")));
    query.Bind(QStringLiteral("heure"), now.toString(QStringLiteral("HH:mm")));
    query.ExecSQL();
}
