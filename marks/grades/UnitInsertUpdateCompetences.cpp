#include "UnitInsertUpdateCompetences.h"

#include "Dialogs.h"
#include "JournalU.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kLongueurMax = 255;
}

void EnregistrerCompetence(int IdCompetence, int IdClasseMatiere, int TypeSession, int Session, const QString& Texte)
{
    if (Texte.size() > kLongueurMax)
        throw Exception(QStringLiteral("La compétence ne peut dépasser %1 caractères.").arg(kLongueurMax));
    if (IdCompetence != -1) {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE competences SET lib_competence = :lib WHERE id = :id"),
                            {{QStringLiteral("lib"), Texte}, {QStringLiteral("id"), IdCompetence}});
        return;
    }
    if (TypeSession < 0 || TypeSession > 2) throw Exception(QStringLiteral("Vous devez choisir le type de session."));
    // The year's row has no period number, which the table's unique key does not guard: look first.
    const QVariant session = TypeSession == 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::number(Session));
    const QMap<QString, QVariant> cle{{QStringLiteral("id_classe_matiere"), IdClasseMatiere},
                                      {QStringLiteral("typesession"), QString::number(TypeSession)},
                                      {QStringLiteral("session"), session}};
    TEntityQuery q(QStringLiteral("ProviderDonneeCompetenceExistante"), true);
    if (!q.Open({QStringLiteral("SELECT id FROM competences WHERE id_classe_matiere = :id_classe_matiere"),
                 QStringLiteral("AND typesession = :typesession AND `session` <=> :session FOR UPDATE")},
                cle)
             .IsEmpty())
        throw Exception(QStringLiteral("Une compétence a déjà été définie pour cette matière et cette période : "
                                       "rafraîchissez la liste pour la modifier."));
    QMap<QString, QVariant> p = cle;
    p.insert(QStringLiteral("lib"), Texte);
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("INSERT INTO `competences` (`id_classe_matiere`, `typesession`, `session`, `lib_competence`) "
                                       "VALUES (:id_classe_matiere, :typesession, :session, :lib)"),
                        p);
}

TFormInsertUpdateCompetences::TFormInsertUpdateCompetences(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormInsertUpdateCompetences"));
    MemoLibCompetences = new QPlainTextEdit(this);
    MemoLibCompetences->setObjectName(QStringLiteral("MemoLibCompetences"));
    BitBtnAjouter = new QPushButton(QStringLiteral("Enregistrer"), this);
    BitBtnAjouter->setObjectName(QStringLiteral("BitBtnAjouter"));
    ButtonFermer = new QPushButton(QStringLiteral("Fermer"), this);
    ButtonFermer->setObjectName(QStringLiteral("ButtonFermer"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtnAjouter);
    boutons->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Compétences :"), this));
    v->addWidget(MemoLibCompetences, 1);
    v->addLayout(boutons);
    resize(460, 240);

    // At most 255 characters: what is typed or pasted beyond is cut off.
    connect(MemoLibCompetences, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = MemoLibCompetences->toPlainText();
        if (t.size() <= kLongueurMax) return;
        const QSignalBlocker b(MemoLibCompetences);
        MemoLibCompetences->setPlainText(t.left(kLongueurMax));
        MemoLibCompetences->moveCursor(QTextCursor::End);
    });
    connect(BitBtnAjouter, &QPushButton::clicked, this, &TFormInsertUpdateCompetences::BitBtnAjouterClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormInsertUpdateCompetences::BitBtnAjouterClick()
{
    if (MessageDlg(QStringLiteral("Confirmez-vous cette opération?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    const QString texte = MemoLibCompetences->toPlainText();
    if (EcrireEnTransaction([&] { EnregistrerCompetence(id_competence, id_calsse_matiere, typesession, session, texte); }, {},
                            false, MessageOperationAnnulee, true))
        accept();
}
