/*
 * Dialog that gives the account named by Login a new password, typed twice. The constructor builds
 * the form in code and wires its two buttons, and Ouvrir creates and runs it for one account.
 * BitBtn1Click checks the entry, hands it to EnregistrerMotDePasse and closes the dialog only when
 * that call reports success.
 */
#include "UnitResetPwd.h"

#include "LoginState.h"
#include "modifpassuserU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormResetPwd::TFormResetPwd(QWidget* owner, const QString& Login) : QDialog(owner), Login(Login)
{
    setObjectName(QStringLiteral("FormResetPwd"));
    setWindowTitle(QStringLiteral("Réinitialisation du mot de passe"));
    Label1 = new QLabel(QStringLiteral("Nouveau mot de passe :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Confirmer nouveau mot de passe :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    EditNewPwd = ChampMotDePasse(this, "EditNewPwd");
    EditConfirmNewPwd = ChampMotDePasse(this, "EditConfirmNewPwd");
    BitBtn1 = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EditNewPwd, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(EditConfirmNewPwd, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormResetPwd::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormResetPwd::BitBtn2Click);
}

// The form lives on the stack, so ShowModal must block until it closes; nothing of the typed
// password outlives this call in the form's fields.
void TFormResetPwd::Ouvrir(QWidget* owner, const QString& Login)
{
    TFormResetPwd form(owner, Login);
    ShowModal(&form);
}

// Checks run in order and the first failure ends the click with its message, so a password that is
// too short is reported as such even if the confirmation differs too. After a refusal or a failed
// save the dialog stays open with both fields as typed.
void TFormResetPwd::BitBtn1Click()
{
    const QString nouveau = EditNewPwd->text();
    if (nouveau.length() < LongueurMinimaleMotDePasse) return Avertir(MessageMotDePasseTropCourt);
    if (nouveau != EditConfirmNewPwd->text()) return Avertir(MessageConfirmationIncorrecte);
    if (Session().IsEnseignant && nouveau == Login)
        return Avertir(QStringLiteral("Vous devez saisir un mot de passe différent de votre matricule."));
    // The row names the administrator who reset the password, not the account's owner.
    if (EnregistrerMotDePasse(Login, nouveau, QStringLiteral("Modification du mot de passe de l'utilisateur: ") + Login))
        accept();
}
