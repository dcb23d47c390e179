/*
 * Asks for a new password twice and stores it for the account whose login the caller passes.
 * Ouvrir builds the form and runs it modally; BitBtn1Click checks the entry, then hands it to
 * EnregistrerMotDePasse. A refusal or a failed write returns early, so the form stays open with
 * the typed text, and accept() comes after a successful write.
 */
#include "UnitResetPwd.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "modifpassuserU.h"
#include "UniteCUtilisateur.h"

#include <QLineEdit>
#include <QPushButton>

TFormResetPwd::TFormResetPwd(QWidget* owner, const QString& Login) : QDialog(owner), Login(Login)
{
    setObjectName(QStringLiteral("FormResetPwd"));
    setWindowTitle(QStringLiteral("Réinitialisation du mot de passe"));
    Label1 = EtiquetteMotDePasse(this, QStringLiteral("Nouveau mot de passe :"), "Label1");
    Label2 = EtiquetteMotDePasse(this, QStringLiteral("Confirmer nouveau mot de passe :"), "Label2");
    EditNewPwd = ChampMotDePasse(this, "EditNewPwd");
    EditConfirmNewPwd = ChampMotDePasse(this, "EditConfirmNewPwd");
    // BitBtn1 and BitBtn2 are output arguments, unset until this call creates them, so the
    // connects must come after it.
    DisposerDialogueMotDePasse(this, nullptr, {{Label1, EditNewPwd}, {Label2, EditConfirmNewPwd}},
                               QStringLiteral("&Modifier"), BitBtn1, BitBtn2);
    Garde = new TGardeSaisie(this, {EditNewPwd, EditConfirmNewPwd});
    connect(BitBtn1, &QPushButton::clicked, this, &TFormResetPwd::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormResetPwd::BitBtn2Click);
}

void TFormResetPwd::Ouvrir(QWidget* owner, const QString& Login)
{
    // The form lives on the stack: it and its child widgets are destroyed when Ouvrir returns.
    TFormResetPwd form(owner, Login);
    ShowModal(&form);
}

void TFormResetPwd::BitBtn1Click()
{
    const QString nouveau = EditNewPwd->text();
    // Five characters are refused and six pass; the fields themselves stop at 30.
    if (nouveau.length() < LongueurMinimaleMotDePasse) return Avertir(MessageMotDePasseTropCourt);
    if (const QString r = RefusCaracteresMotDePasse(nouveau); !r.isEmpty()) return Avertir(r);
    if (nouveau != EditConfirmNewPwd->text()) return Avertir(MessageConfirmationIncorrecte);
    if (Session().IsEnseignant && nouveau == Login)
        return Avertir(QStringLiteral("Vous devez saisir un mot de passe différent de votre matricule."));
    // The row names the administrator who reset the password, not the account's owner.
    if (!EnregistrerMotDePasse(Login, nouveau, QStringLiteral("Modification du mot de passe de l'utilisateur: ") + Login)) return;
    // Over the form, before it closes.
    MessageDlg(QStringLiteral("Le mot de passe de l'utilisateur %1 a été réinitialisé : il se connectera désormais avec le nouveau.").arg(Login),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}
