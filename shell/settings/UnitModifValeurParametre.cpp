/*
 * Runs the part of the editing that is the same for each kind of value: the frame of the dialog,
 * the parameter it owns, and the save. SetParametre has to come first, since it takes the
 * parameter and has the derived editor show its value through AfficherValeur. On a save,
 * PrendreValeur moves the control's content into Parametre, TParametre::Update writes it for the
 * session's year, and a thrown error puts the earlier text back.
 */
#include "UnitModifValeurParametre.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "ReglesParametres.h"
#include "TalvenUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormModifValeurParametre::TFormModifValeurParametre(QWidget* owner) : QDialog(owner)
{
    LabelNom = new QLabel(this);
    LabelNom->setObjectName(QStringLiteral("LabelNom"));
    QFont f = LabelNom->font();
    f.setBold(true);
    LabelNom->setFont(f);
    LabelDescription = new QLabel(this);
    LabelDescription->setObjectName(QStringLiteral("LabelDescription"));
    LabelDescription->setWordWrap(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(LabelNom);
    v->addWidget(LabelDescription);
    // Left empty here: the derived constructors run after this one and add their controls to it.
    Contenu = new QVBoxLayout;
    v->addLayout(Contenu);
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    v->addLayout(buttons);
    setMinimumWidth(420);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormModifValeurParametre::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormModifValeurParametre::BitBtn2Click);
}

void TFormModifValeurParametre::SetParametre(std::unique_ptr<TParametre> parametre)
{
    // Destroys the parameter held before, if any. A null one must not be passed, as the next lines
    // dereference it.
    Parametre = std::move(parametre);
    LabelNom->setText(Parametre->GetNom());
    LabelDescription->setText(Parametre->GetDescription());
    AfficherValeur();
}

void TFormModifValeurParametre::BitBtn1Click()
{
    if (!Parametre) return;
    // Read before PrendreValeur, which overwrites the text in Parametre; the catch block needs the
    // earlier one.
    const QString stockee = Parametre->GetValeurText();
    if (!PrendreValeur()) return;
    try {
        TParametre::Update(Session().Annee, *Parametre);
    } catch (const std::exception& e) {
        PlayFailureSound();
        // Nothing was stored: the parameter keeps the value the year holds.
        Parametre->SetValeurText(stockee);
        // Parametre holds its earlier text again by now, which the AfficherValeur call below
        // relies on.
        MontrerEchecEcriture(e, QStringLiteral("Une erreur est survenue\r\n"));
        // A value the parameter's rule refuses: the control shows the stored value again, as it
        // does for a value of the wrong type; after any other failure it keeps what was entered.
        if (dynamic_cast<const ERefusValeurParametre*>(&e)) AfficherValeur();
        return;
    }
    PlaySuccessSound();
    // Over the editor, before it closes.
    MessageDlg(QStringLiteral("Le paramètre « %1 » a été enregistré : %2.").arg(Parametre->GetNom(), ValeurEnregistree()),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}

QString TFormModifValeurParametre::ValeurEnregistree() const
{
    return QStringLiteral("valeur « %1 »").arg(Parametre->GetValeurText());
}
