/*
 * Creates a user account or renames an existing one, with the same form for both. PreparerNouveau
 * or PreparerModification must run before the form is shown: they set Edit, the title and the
 * visible fields. BitBtn1Click then reads Edit to choose the checks and the write, CreerCompte or
 * Renommer. Checks that need no data come first, then the lookups, then the write. A refusal
 * leaves the form open for correction, and a successful write closes it with accept().
 */
#include "enreguserU.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesUtilisateurs.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "modifpassuserU.h"
#include "UniteCUtilisateur.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {
// Positions of the form description, in pixels.
constexpr int kLargeur = 380;
constexpr int kHauteur = 200;
// Rows are 26 pixels apart (tops at 10, 36, 62 and 88), so two rows make 52. Adding a row or
// changing the spacing means changing this value too.
constexpr int kDecalage = 52;  // the height of the two password rows
} // namespace

TEnregUser::TEnregUser(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EnregUser"));
    // Labels and fields of one row share the same top; the columns start at x = 10 and x = 175.
    // The form is the parent of each widget and frees it.
    auto label = [this](const QString& text, const char* name, int top) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(10, top, 160, 22);
        return l;
    };
    auto edit = [this](const char* name, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(175, top, 195, 22);
        return e;
    };
    Label1 = label(QStringLiteral("Login :"), "Label1", 10);
    EditLogin = edit("EditLogin", 10);
    Label2 = label(QStringLiteral("Nom :"), "Label2", 36);
    EditNom = edit("EditNom", 36);
    LimiterAuxColonnes({{EditLogin, "utilisateur.login"}, {EditNom, "utilisateur.nom"}});
    LabelMotDePasse1 = label(QStringLiteral("Mot de passe :"), "LabelMotDePasse1", 62);
    EditPassword1 = ChampMotDePasse(this, "EditPassword1");
    EditPassword1->setGeometry(175, 62, 195, 22);
    LabelMotDePasse2 = label(QStringLiteral("Confirmer mot de passe :"), "LabelMotDePasse2", 88);
    EditPassword2 = ChampMotDePasse(this, "EditPassword2");
    EditPassword2->setGeometry(175, 88, 195, 22);
    CheckBox1 = new QCheckBox(QStringLiteral("Est un enseignant?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(175, 117, 195, 22);
    BitBtn1 = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Placed for the tall form: 95 + 52 = 147. PreparerModification brings both buttons back to
    // 95.
    BitBtn1->setGeometry(175, 95 + kDecalage, 95, 28);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(275, 95 + kDecalage, 95, 28);
    setFixedSize(kLargeur, kHauteur);
    Garde = new TGardeSaisie(this, {EditLogin, EditNom, EditPassword1, EditPassword2});
    connect(BitBtn1, &QPushButton::clicked, this, &TEnregUser::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TEnregUser::BitBtn2Click);
}

// Relies on the layout the constructor made, and does not bring back the fields that
// PreparerModification hides. A form prepared for renaming therefore can't be turned into a
// creation form by this call.
void TEnregUser::PreparerNouveau()
{
    for (QLineEdit* e : {EditLogin, EditNom, EditPassword1, EditPassword2}) e->clear();
    Edit = false;
    // The query belongs to the data module, not to this form, so a result that other code still
    // had open on it is closed here.
    TQDataModule->SQLQuery1->Close();
    setWindowTitle(QStringLiteral("Enregistrement d'un nouvel utilisateur"));
}

// Meant for one call per form: CheckBox1 moves up relative to its current place, so a second call
// would shift it another 52 pixels.
void TEnregUser::PreparerModification(const QString& Login, const QString& Nom)
{
    EditLogin->setText(Login);
    // Renommer finds the account by this login, so it has to stay the one passed in.
    EditLogin->setReadOnly(true);
    QPalette p = EditLogin->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    EditLogin->setPalette(p);
    EditNom->setText(Nom);
    // The list type is spelled out because it mixes fields and labels. The cast gives null for a
    // label, which is hidden without being cleared.
    for (QWidget* w : std::initializer_list<QWidget*>{EditPassword1, EditPassword2, LabelMotDePasse1, LabelMotDePasse2}) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        w->hide();
    }
    // Closes the gap left by the hidden rows: the box goes from 117 to 65, the buttons from 147 to
    // 95 and the form height from 200 to 148.
    CheckBox1->move(CheckBox1->x(), CheckBox1->y() - kDecalage);
    BitBtn1->move(BitBtn1->x(), 95);
    BitBtn2->move(BitBtn2->x(), 95);
    setFixedSize(kLargeur, kHauteur - kDecalage);
    // The caller passes just the login and the name, so the box starts unticked and does not show
    // whether the account is a teacher's.
    CheckBox1->setChecked(false);
    Edit = true;
    TQDataModule->SQLQuery1->Close();
    setWindowTitle(QStringLiteral("Modification d'un utilisateur"));
}

void TEnregUser::BitBtn1Click()
{
    TTQDataModule* dm = TQDataModule;
    const QString login = EditLogin->text();  // stored as typed, blanks included
    const QString nom = EditNom->text();
    if (login.length() < 4) return Avertir(QStringLiteral("Veuillez entrer un login d'au moins quatre caractères."));
    // A name made of blanks alone is refused, but the name goes to the write untrimmed; the
    // trimmed form serves this test and the final message.
    if (nom.trimmed().isEmpty()) return Avertir(QStringLiteral("Veuillez saisir le nom de l'utilisateur"));
    // In a renaming the password fields are hidden and empty, so these checks would refuse every
    // entry.
    if (!Edit) {
        if (EditPassword1->text().length() < LongueurMinimaleMotDePasse) return Avertir(MessageMotDePasseTropCourt);
        if (const QString r = RefusCaracteresMotDePasse(EditPassword1->text()); !r.isEmpty()) return Avertir(r);
        if (EditPassword1->text() != EditPassword2->text()) return Avertir(MessageConfirmationIncorrecte);
    }
    // The lookups can throw. The handler closes the data sets, shows the error and leaves before
    // any write.
    try {
        if (CheckBox1->isChecked()) {
            if (!DonneesUtilisateurs::EstMatriculePersonnel(login))
                return Avertir(QStringLiteral("Si cet utilisateur est un enseignant, son login doit correspondre à son "
                                              "matricule\r\n Ce n'est pas le cas avec le login saisi."),
                               TMsgDlgType::mtError);
        }
        // Skipped in a renaming, where the login is that of an existing account and would be
        // refused every time.
        if (!Edit) {
            if (DonneesUtilisateurs::LoginExiste(login))
                return Avertir(QStringLiteral("Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."),
                               TMsgDlgType::mtError);
        }
        dm->CloseAllDataSet();
    } catch (const std::exception& e) {
        dm->CloseAllDataSet();
        return Avertir(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e),
                       TMsgDlgType::mtError);
    }

    // Renaming changes only the name: never the teacher flag, the state or the password.
    const bool enregistre = Edit ? DonneesUtilisateurs::Renommer(login, nom)
                                 : DonneesUtilisateurs::CreerCompte(login, nom, EditPassword1->text(), CheckBox1->isChecked());
    // On false nothing is confirmed and the form stays open, so the entry can be tried again.
    if (!enregistre) return;
    // Over the form, before it closes.
    MessageDlg(Edit ? QStringLiteral("Le compte de l'utilisateur « %1 » a été renommé : « %2 ».").arg(login, nom.trimmed())
                    : QStringLiteral("Le compte de l'utilisateur « %1 » (%2) a été créé%3 ; il est actif.")
                          .arg(login, nom.trimmed(), CheckBox1->isChecked() ? QStringLiteral(" pour un enseignant") : QString()),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}
