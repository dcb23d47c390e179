/*
 * Edits one stored student: Ouvrir reads the record into the fields, limits them by the user's
 * rights where these apply, and runs the dialog; the save checks the fields, fills a
 * TModificationEleve and hands it to the transaction. The photo is followed by three members that
 * must change together: the picture, whether there is one, and whether it was changed since the
 * last load. Only the last makes the save touch the photo row. Likewise, whether the date field is
 * enabled decides whether the birth date is written.
 */
#include "modifelvU.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesModificationEleve.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "FicheEleveU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TModifElv::TModifElv(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ModifElv"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto edit = [&](const char* name, int max) {
        auto* e = named(new QLineEdit(this), name);
        e->setMaxLength(max);
        return e;
    };
    // The shared fields are created under this form's own names for five of them, in the order
    // date, birthplace, nationality, address, national number; swapping two would swap their
    // object names.
    const TChampsFicheEleve champs = CreerChampsFicheEleve(
        this, {"DateTimePickerDteNais", "EditLieuDeNaissance", "EditNationnalite", "MemoAdresse", "EditMatNationnal"});
    EditMatricule = champs.Matricule;
    EditNom = champs.Nom;
    EditPrenom = champs.Prenom;
    DateTimePickerDteNais = champs.DateNaissance;
    EditLieuDeNaissance = champs.LieuNaissance;
    RadioButtonMasculin = champs.Masculin;
    RadioButtonFeminin = champs.Feminin;
    EditNationnalite = champs.Nationalite;
    EditPere = champs.Pere;
    EditMere = champs.Mere;
    EditTuteur = champs.Tuteur;
    EditTelephone = champs.Telephone;
    MemoAdresse = champs.Adresse;
    EditMatNationnal = champs.MatNational;
    CheckBoxRedoublant = champs.Redoublant;
    // The class is shown but cannot be typed over; its text travels with the save for the journal
    // row and the closing message.
    EditClasse = edit("EditClasse", 15);
    EditClasse->setReadOnly(true);
    // This call gives Panel1 its value, so it must stay ahead of HautFicheEleve, which lays the
    // panel out.
    Image1 = CadrePhotoEleve(this, Panel1, QStringLiteral("( Photo )"));
    BitBtnLoadPhoto = named(new QPushButton(QStringLiteral("&Charger la photo"), this), "BitBtnLoadPhoto");
    BitBtnClearPhoto = named(new QPushButton(QStringLiteral("&Supprimer la photo"), this), "BitBtnClearPhoto");
    BitBtn3 = named(new QPushButton(QStringLiteral("&Enregistrer"), this), "BitBtn3");
    BitBtn3->setDefault(true);
    BitBtn4 = named(new QPushButton(QStringLiteral("&Annuler"), this), "BitBtn4");
    BitBtn5 = named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn5");

    auto* f = new QFormLayout;
    AjouterLignesFicheEleve(f, champs);
    f->addRow(QStringLiteral("Classe :"), EditClasse);
    QHBoxLayout* haut = HautFicheEleve(f, Panel1, BitBtnLoadPhoto, BitBtnClearPhoto);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtn3);
    boutons->addWidget(BitBtn4);
    boutons->addWidget(BitBtn5);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addLayout(boutons);
    // What the form shows of the student, the photo apart.
    Garde = new TGardeSaisie(this, {EditNom, EditPrenom, DateTimePickerDteNais, EditLieuDeNaissance, EditNationnalite, EditPere,
                                    EditMere, EditTuteur, EditTelephone, MemoAdresse, EditMatNationnal});

    // No loading flag is passed, unlike in the registration form: only button clicks go through
    // this wrapper, and filling the fields from code clicks none.
    auto garde = [this](void (TModifElv::*handler)()) { return GardeEleve(this, handler); };
    connect(BitBtnLoadPhoto, &QPushButton::clicked, this, garde(&TModifElv::BitBtnLoadPhotoClick));
    connect(BitBtnClearPhoto, &QPushButton::clicked, this, garde(&TModifElv::BitBtnClearPhotoClick));
    connect(BitBtn3, &QPushButton::clicked, this, garde(&TModifElv::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, garde(&TModifElv::BitBtn4Click));
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
}

// The default picture is chosen at display time and never copied into PhotoAffichee, so it cannot
// end up in the photo row.
void TModifElv::MontrerPhoto()
{
    AfficherPhotoEleve(Image1, PhotoValide ? PhotoAffichee : PhotoDefaut);
}

// Fills the form from the database, both on opening and when the changes are cancelled. With no
// such student it returns false before touching a field.
bool TModifElv::Charger(const QString& Matricule)
{
    const std::optional<TFicheEleveLue> f = LireFicheEleveModifiable(Matricule);
    if (!f) return false;
    EditMatricule->setText(f->Matricule);
    EditMatNationnal->setText(f->MatNational);
    EditNom->setText(f->Nom);
    EditPrenom->setText(f->Prenom);
    // A birth date nobody gave shows empty.
    DateTimePickerDteNais->setDate(f->DateNulle ? QDate() : f->DateNaissance);
    EditLieuDeNaissance->setText(f->LieuNaissance);
    // A sex stored in another case reads the same; an unknown one checks neither button, and the
    // save then asks for one.
    const QString sexe = f->Sexe.trimmed().toUpper();
    // For example, a stored "f " becomes "F" after trimming and upper-casing and checks the second
    // button.
    RadioButtonMasculin->setChecked(sexe == QLatin1String("M"));
    RadioButtonFeminin->setChecked(sexe == QLatin1String("F"));
    EditNationnalite->setText(f->Nationalite);
    EditTelephone->setText(f->Telephone);
    MemoAdresse->setPlainText(f->Adresse);
    EditPere->setText(f->Pere);
    EditMere->setText(f->Mere);
    EditTuteur->setText(f->Tuteur);
    CheckBoxRedoublant->setChecked(f->Redoublant);
    EditClasse->setText(f->Classe);
    PhotoAffichee = f->Photo;
    // A stored photo that cannot be read arrives null, just like a missing one, and shows the
    // default picture. As PhotoModifiee is reset below, saving then leaves its row as it is.
    PhotoValide = !PhotoAffichee.isNull();
    PhotoModifiee = false;
    MontrerPhoto();
    return true;
}

// Names without the right stay readable but locked. Disabling the date field does more than block
// typing: BitBtn3Click reads isEnabled to decide whether the birth date is written, so anything
// else that disables this field would also keep the date out of the save.
void TModifElv::AppliquerDroits()
{
    const TLoginState& s = Session();
    const bool noms = s.HasRight(QStringLiteral("ELEVE_MODIFICATION_NOM"));
    EditNom->setReadOnly(!noms);
    EditPrenom->setReadOnly(!noms);
    DateTimePickerDteNais->setEnabled(s.HasRight(QStringLiteral("ELEVE_MODIFICATION_DATE_NAISSANCE")));
    const bool photo = s.HasRight(QStringLiteral("ELEVE_MODIFICATION_PHOTO"));
    BitBtnLoadPhoto->setEnabled(photo);
    BitBtnClearPhoto->setEnabled(photo);
}

bool TModifElv::Ouvrir(QWidget* owner, const QString& Matricule, const QImage& photoDefaut, TOrigine origine)
{
    TModifElv form(owner);
    form.Rep = QDir::currentPath();
    form.PhotoDefaut = photoDefaut;
    // Loading comes before the window is shown, so an unknown matricule ends in a message and no
    // empty form appears.
    if (!form.Charger(Matricule)) {
        PlayFailureSound();
        MessageDlg(MessageEnsembleVide, TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (origine == TOrigine::Doublons) {
        MenuOuverture::Legende(&form, QStringLiteral(" Recherche des doublons."));
    } else {
        // Applied before the dialog is shown; the branch above leaves the fields as the
        // constructor made them.
        form.AppliquerDroits();
        form.setWindowTitle(QStringLiteral("Modification d'un Elève"));
    }
    // True means that a save was written, since BitBtn3Click calls accept only after one; it does
    // not mean that a value differed.
    return ShowModal(&form) == QDialog::Accepted;
}

void TModifElv::BitBtnLoadPhotoClick()
{
    // A refused file changes nothing: the photo on show, stored or loaded, stays.
    QImage image;
    if (ChoisirPhotoEleve(QStringLiteral(".bmp"), image)
        != TChoixPhotoEleve::Accepte)
        return;
    // The three members change together: the picture to show, the fact that there is one, and the
    // order to write it at the next save.
    PhotoAffichee = image;
    PhotoValide = true;
    PhotoModifiee = true;
    MontrerPhoto();
}

void TModifElv::BitBtnClearPhotoClick()
{
    if (MessageDlgDefaut(QStringLiteral("Confirmez la suppression de la photo?"), TMsgDlgType::mtConfirmation, mbOKCancel, mbCancel)
        != mrOk)
        return;
    PlayFailureSound();
    // Nothing is deleted yet. PhotoModifiee with no valid picture makes the save write the row
    // with empty bytes; until then, cancelling brings the stored photo back.
    PhotoAffichee = QImage();
    PhotoValide = false;
    PhotoModifiee = true;
    MontrerPhoto();
}

void TModifElv::BitBtn4Click()
{
    // Reading the record again discards what was typed and resets the photo state; the window
    // stays open. Enregistre must follow, so that the reloaded values become the guard's starting
    // state.
    Charger(EditMatricule->text());
    Garde->Enregistre();
}

void TModifElv::BitBtn3Click()
{
    const QString matricule = EditMatricule->text();
    const QString nom = EditNom->text().trimmed();
    const QString prenom = EditPrenom->text().trimmed();
    const QDate dnais = DateSaisie(DateTimePickerDteNais);
    if (nom.isEmpty()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Opération annulée. Veuillez saisir le nom de l'élève"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (!RadioButtonMasculin->isChecked() && !RadioButtonFeminin->isChecked()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Opération annulée. Veuillez choisir le sexe de l'élève"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // A birth date may stay empty (stored unknown); what is typed there must be a date.
    if (const QString refus = RefusDateNaissance(DateTimePickerDteNais); !refus.isEmpty()) {
        PlayFailureSound();
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        DateTimePickerDteNais->setFocus();
        return;
    }
    // The age is checked on the date on show, even when the user may not change it; an unknown
    // birth date checks no age.
    QString raison;
    // Relies on the refusal above having stopped unreadable entries: an invalid date here can only
    // be one left empty.
    if (dnais.isValid() && !CheckAgeEleve(dnais, raison)) {
        MessageDlg(QStringLiteral("Opération annulée, Age incorrect.\r\n") + raison, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString matNational = EditMatNationnal->text().trimmed();
    if (!ControleTelephoneEtMatNational(matricule, EditTelephone->text(), matNational)) return;
    // The student's own matricule is passed, unlike at registration, because he is himself already
    // stored, usually under these very names.
    const QString question = QuestionHomonymes(EditNom->text(), EditPrenom->text(), matricule);
    if (!question.isEmpty() && MessageDlgDefaut(question, TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes) return;

    TModificationEleve m;
    m.Matricule = matricule;
    m.Nom = nom;
    m.Prenom = prenom;
    m.Nationalite = EditNationnalite->text().trimmed();
    m.Telephone = EditTelephone->text().trimmed();
    m.Adresse = MemoAdresse->toPlainText();
    m.Pere = EditPere->text().trimmed();
    m.Mere = EditMere->text().trimmed();
    m.Tuteur = EditTuteur->text().trimmed();
    m.MatNational = matNational;
    m.LieuNaissance = EditLieuDeNaissance->text().trimmed();
    m.Classe = EditClasse->text();
    // False stands for female; the earlier test that one button is checked is what makes this
    // reading sound.
    m.Masculin = RadioButtonMasculin->isChecked();
    m.Redoublant = CheckBoxRedoublant->isChecked();
    m.DateConnue = dnais.isValid();
    m.DateNaissance = dnais;
    // With the field enabled and empty, EcrireDate is true and DateConnue false, so NULL replaces
    // the stored date. With the field disabled the stored date is left alone, whatever
    // DateNaissance holds.
    m.EcrireDate = DateTimePickerDteNais->isEnabled();
    m.EcrirePhoto = PhotoModifiee;
    // Three cases: a newly loaded picture is encoded, a removed one gives empty bytes with
    // EcrirePhoto true, and an untouched one gives empty bytes with EcrirePhoto false, so those
    // bytes are not written.
    m.Photo = m.EcrirePhoto && PhotoValide ? TParametre::PictureToBlob(PhotoAffichee) : QByteArray();
    QStringList changements;
    // A failed save has already shown its message and been rolled back; the form stays open with
    // the typed values.
    if (!EnregistrerModificationEleve(m, &changements)) return;
    // Over the form, before it closes.
    MessageDlg(MessageModificationEleve(m, changements), TMsgDlgType::mtInformation, mbOK);
    // Ends the modal loop through done with Accepted, the result Ouvrir turns into true.
    accept();
}

void TModifElv::done(int r)
{
    // Rep is set by Ouvrir; when it is empty there is no folder to go back to.
    if (!Rep.isEmpty()) QDir::setCurrent(Rep);
    QDialog::done(r);
}
