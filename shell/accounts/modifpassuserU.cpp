/*
 * Holds the building blocks shared by the password forms (field, label, layout, refusal message,
 * write) and the dialog where users change their own password. In that dialog, BitBtn1Click takes
 * the account from the session, checks the new password, verifies the old one against the stored
 * data, then writes. Each failed step returns with the form still open.
 */
#include "modifpassuserU.h"

#include "Dialogs.h"
#include "DonneesMotDePasse.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "TalvenUtils.h"
#include "UniteCUtilisateur.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The extern declarations in the header give these constants external linkage; without them, const
// would keep them local to this unit. They are built at program start, so static initialisers
// elsewhere must not rely on them.
const QString MessageMotDePasseTropCourt = QStringLiteral("Le mot de passe doit contenir au moins six (06) caractères.");
const QString MessageConfirmationIncorrecte = QStringLiteral("La confirmation du mot de passe est incorrecte.");

// Returns void so that a click handler can write "return Avertir(...)" to report and leave in one
// statement.
void Avertir(const QString& texte, TMsgDlgType type)
{
    PlayFailureSound();
    MessageDlg(texte, type, mbOK);
}

bool EnregistrerMotDePasse(const QString& login, const QString& motDePasse, const QString& libelle)
{
    // One's own password changes whatever the year of the login; another user's follows the year.
    return DonneesMotDePasse::Enregistrer(login, motDePasse, libelle);
}

QLineEdit* ChampMotDePasse(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    // Qt cuts longer text, pasted text included, to 30 characters without a message.
    e->setMaxLength(30);
    return e;
}

QLabel* EtiquetteMotDePasse(QWidget* parent, const QString& text, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The labels and fields must already exist; the buttons are created here and returned through the
// two references, so callers connect them afterwards. The new grid becomes the dialog's layout, so
// the dialog must not have one yet.
void DisposerDialogueMotDePasse(QDialog* dialog, QLabel* titre, const QList<std::pair<QLabel*, QLineEdit*>>& lignes,
                                const QString& action, QPushButton*& BitBtn1, QPushButton*& BitBtn2)
{
    BitBtn1 = new QPushButton(action, dialog);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), dialog);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* grid = new QGridLayout(dialog);
    int row = 0;
    // Without a title the first field takes row 0, so three fields put the buttons on row 3; with
    // a title everything moves down one row.
    if (titre) grid->addWidget(titre, row++, 0, 1, 2);
    for (const auto& [label, field] : lignes) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width and pushes both buttons to the right.
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, row, 0, 1, 2);
}

TModifPassUser::TModifPassUser(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ModifPassUser"));
    Label1 = EtiquetteMotDePasse(this, QStringLiteral("Ancien mot de passe :"), "Label1");
    Label2 = EtiquetteMotDePasse(this, QStringLiteral("Nouveau mot de passe :"), "Label2");
    Label3 = EtiquetteMotDePasse(this, QStringLiteral("Confirmer nouveau mot de passe :"), "Label3");
    Edit1 = ChampMotDePasse(this, "Edit1");
    Edit2 = ChampMotDePasse(this, "Edit2");
    Edit3 = ChampMotDePasse(this, "Edit3");
    DisposerDialogueMotDePasse(this, nullptr, {{Label1, Edit1}, {Label2, Edit2}, {Label3, Edit3}},
                               QStringLiteral("&Modifier"), BitBtn1, BitBtn2);
    Garde = new TGardeSaisie(this, {Edit1, Edit2, Edit3});
    connect(BitBtn1, &QPushButton::clicked, this, &TModifPassUser::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TModifPassUser::BitBtn2Click);
}

void TModifPassUser::Ouvrir(QWidget* owner)
{
    TModifPassUser form(owner);
    form.Edit1->clear();
    form.Edit2->clear();
    form.Edit3->clear();
    form.setWindowTitle(QStringLiteral("Modifier le mot de passe"));
    ShowModal(&form);
}

void TModifPassUser::BitBtn1Click()
{
    const TLoginState& s = Session();
    const QString nouveau = Edit2->text();
    // The length and character rules run before the old password is checked, so an entry that
    // breaks them costs no read.
    if (nouveau.length() < LongueurMinimaleMotDePasse) return Avertir(MessageMotDePasseTropCourt);
    if (const QString r = RefusCaracteresMotDePasse(nouveau); !r.isEmpty()) return Avertir(r);
    // A failed read is reported as an error with its own text, distinct from a wrong old password,
    // and nothing is written in either case.
    try {
        if (!DonneesMotDePasse::EstLeMotDePasse(s.Login, Edit1->text())) return Avertir(QStringLiteral("L'ancien mot de passe est erroné."));
    } catch (const std::exception& e) {
        return Avertir(ExceptionMessage(e), TMsgDlgType::mtError);
    }
    if (nouveau != Edit3->text()) return Avertir(MessageConfirmationIncorrecte);
    // For a teacher the login is the matricule, so a teacher whose login is "123456" can't take
    // "123456" although it is long enough.
    if (s.IsEnseignant && nouveau == s.Login)
        return Avertir(QStringLiteral("Veuillez saisir un mot de passe différent de votre matricule."));
    // EnregistrerMotDePasse has already shown the reason when it returns false, so no second
    // message is added.
    if (!EnregistrerMotDePasse(s.Login, nouveau, QStringLiteral("Modification du mot de passe de l'utilisateur: ") + s.Login)) return;
    // Over the form, before it closes.
    MessageDlg(QStringLiteral("Votre mot de passe (utilisateur %1) a été modifié : vous vous connecterez désormais avec le nouveau.").arg(s.Login),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}
