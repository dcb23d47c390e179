/*
 * Makes a user choose a new password in a modal dialog, after which the program ends whether or
 * not a password was saved. Brancher plugs the dialog into the login form through a callback, and
 * Ouvrir runs it for one login. The button handler checks and saves the entry, then closes the
 * dialog; the close event and Ouvrir both call Terminer, which acts once.
 */
#include "InitMotDePasse.h"

#include "LoginState.h"
#include "System.h"
#include "Upassword.h"
#include "modifpassuserU.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormInitMotDePasse::TFormInitMotDePasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormInitMotDePasse"));
    LabelTitre = new QLabel(QStringLiteral("Initialisation du mot de passe"), this);
    LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
    QFont f = LabelTitre->font();
    f.setBold(true);
    LabelTitre->setFont(f);
    Label1 = new QLabel(QStringLiteral("Nouveau mot de passe :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Confirmer nouveau mot de passe :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    EditNewPass1 = ChampMotDePasse(this, "EditNewPass1");
    EditNewPass2 = ChampMotDePasse(this, "EditNewPass2");
    BitBtn1 = new QPushButton(QStringLiteral("&Initialiser"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelTitre, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(EditNewPass1, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(EditNewPass2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInitMotDePasse::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormInitMotDePasse::BitBtn2Click);
}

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

// The login form calls the dialog through this function member. A null form is ignored.
void TFormInitMotDePasse::Brancher(TPassword* login)
{
    if (!login) return;
    login->InitialiserMotDePasse = [](TPassword* owner, const QString& Login, const QString& Caption) {
        Ouvrir(owner, Login, Caption);
    };
}

// The checks run in order and the first that fails warns and leaves the dialog open. A length
// equal to LongueurMinimaleMotDePasse is accepted. The comparison with the login is exact, so a
// password differing from it just in case passes.
void TFormInitMotDePasse::BitBtn1Click()
{
    const QString nouveau = EditNewPass1->text();
    if (nouveau.length() < LongueurMinimaleMotDePasse) return Avertir(MessageMotDePasseTropCourt);
    if (nouveau != EditNewPass2->text()) return Avertir(MessageConfirmationIncorrecte);
    if (nouveau == Login) return Avertir(QStringLiteral("BV saisir un mot de passe différent de votre matricule."));
    // The dialog closes only when the save reports success; otherwise the user can try again or
    // leave.
    if (EnregistrerMotDePasse(Login, nouveau, QStringLiteral("Initialisation du mot de passe par l'utilisateur: ") + Login))
        close();
}

// Reached by close(), as after a successful save. Escape rejects a QDialog without necessarily
// sending a close event, which is why Ouvrir calls Terminer as well.
void TFormInitMotDePasse::closeEvent(QCloseEvent* event)
{
    Terminer();
    event->accept();
    done(mrClose);
}

// The flag is set before the call to ApplicationTerminate, so the second call, from Ouvrir after a
// close event, returns at once.
void TFormInitMotDePasse::Terminer()
{
    if (termine_) return;
    termine_ = true;
    ApplicationTerminate();
}
