/*
 * Builds the text dialog of one competence and saves what is typed. The caller sets the public key
 * fields, and the memo when changing a stored row, before showing it; the save button hands them
 * to EnregistrerCompetence inside EcrireEnTransaction. The dialog is accepted only after a
 * successful write, so a declined confirmation or a failed write leaves it open with the text
 * still there.
 */
#include "UnitInsertUpdateCompetences.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesCompetences.h"
#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormInsertUpdateCompetences::TFormInsertUpdateCompetences(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormInsertUpdateCompetences"));
    MemoLibCompetences = new QPlainTextEdit(this);
    MemoLibCompetences->setObjectName(QStringLiteral("MemoLibCompetences"));
    LimiterAuxColonnes({{MemoLibCompetences, "competences.lib_competence"}});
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

    connect(BitBtnAjouter, &QPushButton::clicked, this, &TFormInsertUpdateCompetences::BitBtnAjouterClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormInsertUpdateCompetences::BitBtnAjouterClick()
{
    // Only mrYes goes on: closing the box in another way writes nothing.
    if (MessageDlg(QStringLiteral("Confirmez-vous cette opération?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    // Read once, so that the text written and the text quoted in the box afterwards are the same.
    const QString texte = MemoLibCompetences->toPlainText();
    if (!EcrireEnTransaction([&] { EnregistrerCompetence(id_competence, id_calsse_matiere, typesession, session, texte); }, {},
                             false, MessageOperationAnnulee, true))
        return;
    // Over the dialog, before it closes.
    MessageDlg(QStringLiteral("La compétence %1 a été enregistrée : « %2 ».").arg(Designation, texte), TMsgDlgType::mtInformation, mbOK);
    accept();
}
