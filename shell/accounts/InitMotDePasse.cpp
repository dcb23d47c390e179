/*
 * Runs the modal dialog in which a first password is chosen, then ends the program. Brancher
 * installs a callback on the login form, and that callback goes to Ouvrir, which shows one form
 * built on the stack. The checks and the saving happen in BitBtn1Click, while closing goes through
 * closeEvent to Terminer.
 */
#include "InitMotDePasse.h"

#include "LoginState.h"
#include "System.h"
#include "Upassword.h"
#include "modifpassuserU.h"
#include "UniteCUtilisateur.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormInitMotDePasse::TFormInitMotDePasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormInitMotDePasse"));
    LabelTitre = EtiquetteMotDePasse(this, QStringLiteral("Initialisation du mot de passe"), "LabelTitre");
    QFont f = LabelTitre->font();
    f.setBold(true);
    LabelTitre->setFont(f);
    Label1 = EtiquetteMotDePasse(this, QStringLiteral("Nouveau mot de passe :"), "Label1");
    Label2 = EtiquetteMotDePasse(this, QStringLiteral("Confirmer nouveau mot de passe :"), "Label2");
    EditNewPass1 = ChampMotDePasse(this, "EditNewPass1");
    EditNewPass2 = ChampMotDePasse(this, "EditNewPass2");
    DisposerDialogueMotDePasse(this, LabelTitre, {{Label1, EditNewPass1}, {Label2, EditNewPass2}},
                               QStringLiteral("&Initialiser"), BitBtn1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInitMotDePasse::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormInitMotDePasse::BitBtn2Click);
}

const QString TFormInitMotDePasse::MessageMotDePasseInitialise = QStringLiteral(
    "Votre mot de passe est enregistré.\r\nLe programme va se fermer : relancez-le et connectez-vous avec votre nouveau "
    "mot de passe, qui s'applique dès le prochain démarrage.");

void TFormInitMotDePasse::Ouvrir(QWidget* owner, const QString& Login, const QString& Caption)
{
    TFormInitMotDePasse form(owner);
    form.EditNewPass1->clear();
    form.EditNewPass2->clear();
    form.Login = Login;
    form.setWindowTitle(Caption);
    ShowModal(&form);
    form.Terminer();  // whatever ended the dialog, the program ends
}

void TFormInitMotDePasse::Brancher(TPassword* login)
{
    if (!login) return;
    // The lambda captures nothing: account, caption and owner come with the call, so it depends on
    // no form being alive when it is installed.
    login->InitialiserMotDePasse = [](TPassword* owner, const QString& Login, const QString& Caption) {
        Ouvrir(owner, Login, Caption);
    };
}

void TFormInitMotDePasse::BitBtn1Click()
{
    const QString nouveau = EditNewPass1->text();
    // The tests run in order and stop at the first refusal, with the dialog left open and both
    // fields as typed.
    if (nouveau.length() < LongueurMinimaleMotDePasse) return Avertir(MessageMotDePasseTropCourt);
    if (const QString r = RefusCaracteresMotDePasse(nouveau); !r.isEmpty()) return Avertir(r);
    if (nouveau != EditNewPass2->text()) return Avertir(MessageConfirmationIncorrecte);
    if (nouveau == Login) return Avertir(QStringLiteral("Veuillez saisir un mot de passe différent de votre matricule."));
    // A failed save returns here without closing, so the user can try again; the program ends only
    // through close() below.
    if (!EnregistrerMotDePasse(Login, nouveau, QStringLiteral("Initialisation du mot de passe par l'utilisateur: ") + Login))
        return;
    // The program closes right after: say so, and when the new password applies.
    MessageDlg(MessageMotDePasseInitialise, TMsgDlgType::mtInformation, mbOK);
    close();
}

void TFormInitMotDePasse::closeEvent(QCloseEvent* event)
{
    Terminer();
    event->accept();
    done(mrClose);
}

// Closing the window calls this from closeEvent, and Ouvrir calls it again once the modal loop has
// returned. The flag turns the second call into a no-op, so termination is requested once per
// form.
void TFormInitMotDePasse::Terminer()
{
    if (termine_) return;
    termine_ = true;
    ApplicationTerminate();
}
