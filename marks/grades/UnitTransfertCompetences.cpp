#include "UnitTransfertCompetences.h"

#include "Dialogs.h"
#include "JournalU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametreCompetences.h"
#include "UniteCClasse.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QVariant NumeroSession(const TClassePeriode& p)
{
    return p.TypeSession == 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::number(p.Session));
}
} // namespace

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

int TransfererCompetences(const TClassePeriode& Source, const TClassePeriode& Destination, const QString& Enseignant)
{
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

TFormTransfertCompetences::TFormTransfertCompetences(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormTransfertCompetences"));
    Source = new TSelecteurClassePeriode(QStringLiteral("Source"), this);
    Destination = new TSelecteurClassePeriode(QStringLiteral("Destination"), this);
    BitBtnAjouter = new QPushButton(QStringLiteral("Transférer"), this);
    BitBtnAjouter->setObjectName(QStringLiteral("BitBtnAjouter"));
    ButtonFermer = new QPushButton(QStringLiteral("Fermer"), this);
    ButtonFermer->setObjectName(QStringLiteral("ButtonFermer"));

    auto* cotes = new QHBoxLayout;
    for (auto [titre, selecteur] : {std::pair{QStringLiteral("De la classe de"), Source},
                                    std::pair{QStringLiteral("Vers la classe de"), Destination}}) {
        auto* groupe = new QGroupBox(titre, this);
        auto* l = new QVBoxLayout(groupe);
        selecteur->setParent(groupe);
        l->addWidget(selecteur);
        cotes->addWidget(groupe);
    }
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtnAjouter);
    boutons->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(cotes);
    v->addLayout(boutons);

    connect(BitBtnAjouter, &QPushButton::clicked, this, &TFormTransfertCompetences::BitBtnAjouterClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormTransfertCompetences::Preparer()
{
    Source->Preparer();
    Destination->Preparer();
    MenuOuverture::Legende(this, QStringLiteral(" - Transférer les compétences d'une classe vers une autre"));
}

void TFormTransfertCompetences::Ouvrir(QWidget* owner)
{
    TFormTransfertCompetences form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

void TFormTransfertCompetences::BitBtnAjouterClick()
{
    TCClasse* src = Source->Classe();
    TCClasse* dst = Destination->Classe();
    if (!src || !dst || Source->TypeSession() < 0 || Destination->TypeSession() < 0) {
        ShowMessage(QStringLiteral("Veuillez sélectionner les classes sources et destination"));
        return;
    }
    const TClassePeriode de{src->GetCode(), Source->TypeSession(), Source->NumeroSession()};
    const TClassePeriode vers{dst->GetCode(), Destination->TypeSession(), Destination->NumeroSession()};
    const QString enseignant = Session().IsEnseignant ? Session().Login : QString();
    try {
        if (NombreCompetences(de, enseignant) == 0) {
            ShowMessage(QStringLiteral("Aucune compétence configurée en classe de %1 pour cette session d'examen").arg(src->GetLibelle()));
            return;
        }
        if (NombreCompetences(vers, enseignant) > 0) {
            ShowMessage(QStringLiteral("Pour cette session d'examen, il y a déjà des compétences configurées en classe de %1\r\n"
                                       "Veuillez annuler toutes ces configurations")
                            .arg(dst->GetLibelle()));
            return;
        }
    } catch (const std::exception& e) {
        ShowMessage(MessageOperationAnnulee + ExceptionMessage(e));
        return;
    }
    int copiees = 0;
    if (!EcrireEnTransaction([&] { copiees = TransfererCompetences(de, vers, enseignant); }, {}, false, MessageOperationAnnulee,
                             true))
        return;
    ShowMessage(copiees == 0 ? QStringLiteral("Aucune compétence n'a été transférée : les matières de la classe de %1 qui en "
                                              "ont une ne sont pas enseignées en classe de %2.")
                                   .arg(src->GetLibelle(), dst->GetLibelle())
                             : QStringLiteral("%1 compétence(s) transférée(s) en classe de %2.").arg(copiees).arg(dst->GetLibelle()));
    accept();
}
