#include "UnitInsertUpdateCompetences.h"

#include "Dialogs.h"
#include "DonneesCompetences.h"
#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kLongueurMax = 255;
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
    Garde = new TGardeSaisie(this, {MemoLibCompetences});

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
