/*
 * Dialog that either saves the lists of classes and students as files in a chosen folder or posts
 * them to an online service. The two radio buttons hold the choice, which Choix reads as a number
 * and RadioGroupChoixClick reflects in the button's text and the enabled fields. BitBtn1Click then
 * does the work in two stages: saving, or confirming and reading the data, and after that the
 * post, each with its own error message. Nothing is kept between openings, as Ouvrir builds a new
 * dialog each time.
 */
#include "FormGenerateDataForTALVENPhoto.h"

#include "Dialogs.h"
#include "DonneesTalvenPhoto.h"
#include "Exceptions.h"
#include "Http.h"
#include "UnitHttpRequestUtils.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Prefills the address field; the user may replace it before sending.
const QString AdresseTalvenPhotoParDefaut = QStringLiteral("https://photo.talven.cm/api/vexdrop/pushschooldata");

namespace {

// Blanks and control characters cut at both ends.
QString Rogne(const QString& s)
{
    // debut and fin bound the part kept, fin excluded. For " ab " they end at 1 and 3, so mid(1,
    // 2) gives "ab". For a text of blanks debut reaches fin, the second loop stops at once and the
    // result is empty.
    qsizetype debut = 0, fin = s.size();
    while (debut < fin && s.at(debut) <= QLatin1Char(' ')) ++debut;
    while (fin > debut && s.at(fin - 1) <= QLatin1Char(' ')) --fin;
    return s.mid(debut, fin - debut);
}

// What a push answered by a redirect says: the address typed received the list, the redirect was
// not followed, so the list may not have reached the service.
QString MessageRedirection(const QString& Adresse, int Statut, const QString& Redirection)
{
    // %3 stands twice and both places receive the redirect address. The three texts go in one
    // arg() call, which replaces them in a single pass: an address holding "%20" or "%1" is not
    // taken for a place to fill, as it could be with chained calls.
    return QStringLiteral("La liste des élèves et des classes a été envoyée à l'adresse %1, qui a répondu par une redirection "
                          "(HTTP %2) vers l'adresse %3.\n"
                          "Cette redirection n'a pas été suivie : les données ne sont peut-être pas parvenues au service "
                          "TALVEN Photo. Vérifiez l'adresse à utiliser (le serveur indique %3), corrigez-la dans « Adresse » et "
                          "envoyez à nouveau.")
        .arg(Adresse, QString::number(Statut), Redirection);
}

} // namespace

// Creates the widgets, lays them out, then sets the starting choice and connects the signals.
TFormGenerateDataForTALVENPhotoFrame::TFormGenerateDataForTALVENPhotoFrame(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormGenerateDataForTALVENPhotoFrame"));
    setWindowTitle(QStringLiteral("Générer les données pour TALVEN Photo"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    RadioGroupChoix = named(new QGroupBox(QStringLiteral("Que voulez-vous faire ?"), this), "RadioGroupChoix");
    // Both buttons have the group box as parent, which is what makes Qt uncheck one when the other
    // is checked.
    RadioEnregistrer = named(new QRadioButton(QStringLiteral("Enregistrer dans votre ordinateur"), RadioGroupChoix),
                             "RadioEnregistrer");
    RadioEnvoyer = named(new QRadioButton(QStringLiteral("Envoyer en ligne et télécharger directement dans votre "
                                                         "téléphone (votre ordinateur doit être connecté à Internet)"),
                                          RadioGroupChoix),
                         "RadioEnvoyer");
    auto* g = new QVBoxLayout(RadioGroupChoix);
    g->addWidget(RadioEnregistrer);
    g->addWidget(RadioEnvoyer);
    EditURL = named(new QLineEdit(AdresseTalvenPhotoParDefaut, this), "EditURL");
    EditLogin = named(new QLineEdit(this), "EditLogin");
    EditPassword = named(new QLineEdit(this), "EditPassword");
    EditPassword->setEchoMode(QLineEdit::Password);
    BitBtn1 = named(new QPushButton(QStringLiteral("Envoyer"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("Fermer"), this), "BitBtn2");

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Adresse :"), EditURL);
    f->addRow(QStringLiteral("Login :"), EditLogin);
    f->addRow(QStringLiteral("Mot de passe :"), EditPassword);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroupChoix);
    v->addLayout(f);
    v->addLayout(b);
    resize(620, 260);

    // Checked before toggled is connected, so RadioGroupChoixClick does not run here. The state it
    // would set is already there: the button reads "Envoyer" and the three fields are enabled.
    RadioEnvoyer->setChecked(true);
    // One button is enough: the two exclude each other, so each change of choice toggles this one,
    // and connecting both would run the handler twice.
    connect(RadioEnregistrer, &QRadioButton::toggled, this, &TFormGenerateDataForTALVENPhotoFrame::RadioGroupChoixClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormGenerateDataForTALVENPhotoFrame::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// 0 is saving to the computer, 1 is sending online; sending is also the answer if neither button
// is checked.
int TFormGenerateDataForTALVENPhotoFrame::Choix() const
{
    return RadioEnregistrer->isChecked() ? 0 : 1;
}

// Takes the numbers Choix returns; a value other than 0 selects sending. Qt unchecks the other
// button, and RadioGroupChoixClick follows when the choice really changes.
void TFormGenerateDataForTALVENPhotoFrame::SetChoix(int item)
{
    (item == 0 ? RadioEnregistrer : RadioEnvoyer)->setChecked(true);
}

// The dialog lives on the stack, so the login and password typed go with it when ShowModal
// returns.
void TFormGenerateDataForTALVENPhotoFrame::Ouvrir(QWidget* owner)
{
    TFormGenerateDataForTALVENPhotoFrame form(owner);
    form.EditLogin->clear();
    form.EditPassword->clear();
    form.SetChoix(1);
    ShowModal(&form);
}

// The address, login and password matter to a sending alone, so they are disabled, with their text
// kept, while saving is chosen.
void TFormGenerateDataForTALVENPhotoFrame::RadioGroupChoixClick()
{
    const bool envoi = Choix() != 0;
    BitBtn1->setText(envoi ? QStringLiteral("Envoyer") : QStringLiteral("Enregistrer"));
    EditURL->setEnabled(envoi);
    EditLogin->setEnabled(envoi);
    EditPassword->setEnabled(envoi);
}

// Each outcome ends in a message or a plain return and none closes the dialog, so the user can
// correct a field and try again.
void TFormGenerateDataForTALVENPhotoFrame::BitBtn1Click()
{
    const bool envoi = Choix() != 0;
    // The login and address lose their outer blanks, so one made of blanks counts as missing
    // below. The password is passed on as typed, since a blank may belong to it.
    const QString login = Rogne(EditLogin->text());
    const QString adresse = Rogne(EditURL->text());
    // Saving to a folder uses neither field, so the test applies to a sending alone.
    if (envoi && (login.isEmpty() || adresse.isEmpty()))
        return ShowMessage(QStringLiteral("Veuillez saisir le nom de l'utilisateur et l'adresse du service"));
    // Declared outside both try blocks: the first fills it, the second posts it.
    TDonneesTalvenPhoto donnees;
    try {
        if (!envoi) {
            const QString dossier = SelectDirectory(QString(), QString());
            // An empty folder means the choice was cancelled: nothing is written and nothing is
            // said.
            if (dossier.isEmpty()) return;
            const TFichiersTalvenPhoto n = EnregistrerDonneesTalvenPhoto(dossier);
            ShowMessage(QStringLiteral("Données pour TALVEN Photo enregistrées dans le dossier %1 :\n"
                                       "classes.json : %2 classe(s) ;\nstudents.json : %3 élève(s).")
                            .arg(dossier, QString::number(n.Classes), QString::number(n.Eleves)));
            return;
        }
        // Over plain http the login and the password travel unciphered: the user says whether to go on.
        if (AdresseHttpEnClair(adresse)
            && MessageDlg(QStringLiteral("L'adresse %1 n'est pas sécurisée (http) : le nom d'utilisateur et le mot de passe y "
                                         "circuleront en clair.\nVoulez-vous quand même envoyer les données ?")
                              .arg(adresse),
                          TMsgDlgType::mtWarning, mbYesNo)
                   != mrYes)
            return;
        // Read after the user has agreed, and still inside the first try: a failure to read the
        // lists shows its own message, not the advice below about the internet connection.
        donnees = LireDonneesTalvenPhoto();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    try {
        const TTalvenClient client(login, EditPassword->text());
        const TTalvenClientResponse r = client.Post(adresse, DocumentTalvenPhoto(donnees));
        // The order of the tests matters: success first, then a redirect, and what remains is a
        // failure shown with the server's answer and its status.
        if (r.Success)
            return ShowMessage(
                QStringLiteral("La liste des élèves et des classes a été transmise au serveur avec succès."));
        if (!r.Redirection.isEmpty()) {
            // The address typed received the data: its answer is the redirect, which is not
            // followed (the data and the credentials go nowhere else).
            MessageDlg(MessageRedirection(adresse, r.StatusCode, r.Redirection), TMsgDlgType::mtWarning, mbOK);
            return;
        }
        // Two boxes in turn: the body of the answer, then the HTTP status.
        ShowMessage(QStringLiteral("Erreur de communication avec le serveur, les détails ci-dessous : \n") + r.ResponseData);
        ShowMessage(QStringLiteral("HTTP Status = ") + QString::number(r.StatusCode));
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Une erreur est survenue.\nVeuillez vérifier votre connexion internet ou vos "
                                  "paramètres de connexion.\n")
                       + ExceptionMessage(e),
                   TMsgDlgType::mtError, mbOK);
    }
}
