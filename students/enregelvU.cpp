/*
 * Takes in new students one after another: the section, level and class lists lead to a proposed
 * matricule, the fields are gathered into one TNouvelEleve, checked, written and reported, and the
 * dialog is emptied for the next student. Preparer has to run before the dialog is shown, since it
 * fills the lists, sets the fallback picture and creates the guard on unsaved input. A choice
 * travels downwards: the section and level handlers refill the list below while chargement_ is
 * raised, then call the next handler themselves. The matricule on show is a proposal that the
 * write may replace, so the stored one is read back from the structure.
 */
#include "enregelvU.h"

#include "CheminsMenu.h"
#include "Database.h"
#include "Dialogs.h"
#include "DonneesNouvelEleve.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "FicheEleveU.h"
#include "GridList.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteCNiveau.h"
#include "UniteCParamMatricule.h"
#include "UniteCSection.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

bool EnregistrerNouvelEleve(TNouvelEleve& e, const QString& Login, const QString& Annee)
{
    // Kept before the write, which puts the stored matricule into e.Matricule; comparing the two
    // is how the box knows that another one was given. It is trimmed as the write trims it, so
    // spaces around an accepted matricule do not pass for a change.
    const QString affiche = e.Matricule.trimmed();
    if (!EcrireNouvelEleve(e, Login, Annee)) return false;
    // The outer trim removes the space left when there is no first name: "Abena" and "" give
    // "Abena", not "Abena ".
    const QString nom = (e.Nom.trimmed() + QLatin1Char(' ') + e.Prenom.trimmed()).trimmed();
    // Both values go into one arg call, which replaces the two markers in a single pass: a name
    // containing "%2" is not filled in with the class.
    QString texte = QStringLiteral("L'élève %1 a été enregistré en classe de %2").arg(nom, e.Classe);
    // With an empty matricule on show nobody can have taken it, so one generated by the write is
    // announced in the plain wording of the else branch.
    if (e.Matricule != affiche && !affiche.isEmpty())
        texte += QStringLiteral(".\r\nLe matricule ") + affiche
                 + QStringLiteral(" a été attribué entre-temps à un autre élève.\r\nCet élève a été enregistré sous le matricule ")
                 + e.Matricule + QLatin1Char('.');
    else
        texte += QStringLiteral(" sous le matricule %1.").arg(e.Matricule);
    // The head count as it now stands; the student is saved even when it cannot be read.
    try {
        // The sentence is built whole before it is appended, so a failed count leaves the text
        // ending cleanly after the matricule.
        texte += QStringLiteral("\r\nLa classe %1 compte désormais %2 élève(s).")
                     .arg(e.Classe, QString::number(TCClasse::GetEffectifByClasse(e.Classe, false, Annee)));
    } catch (const std::exception&) {
    }
    MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
    return true;
}

TEnregElv::TEnregElv(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EnregElv"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxSection = named(new QComboBox(this), "ComboBoxSection");
    ComboBoxNiveau = named(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = named(new QComboBox(this), "ComboBoxClasse");
    // The names belong to the five shared fields that this form calls differently from the editing
    // form; the other fields keep the names the helper gives them.
    const TChampsFicheEleve champs =
        CreerChampsFicheEleve(this, {"DateTimePicker1", "EditLieuNaissance", "EditNationalite", "MemoAddresse", "EditMatNational"});
    EditMatricule = champs.Matricule;
    EditNom = champs.Nom;
    EditPrenom = champs.Prenom;
    DateTimePicker1 = champs.DateNaissance;
    EditLieuNaissance = champs.LieuNaissance;
    RadioButtonMasculin = champs.Masculin;
    RadioButtonFeminin = champs.Feminin;
    EditNationalite = champs.Nationalite;
    EditNationalite->setText(QStringLiteral("Camerounaise"));
    EditPere = champs.Pere;
    EditMere = champs.Mere;
    EditTuteur = champs.Tuteur;
    EditTelephone = champs.Telephone;
    MemoAddresse = champs.Adresse;
    EditMatNational = champs.MatNational;
    Majuscules(EditMatNational, true);
    CheckBoxRedoublant = champs.Redoublant;
    // Panel1 receives its value in this call, as nothing else here assigns it; HautFicheEleve
    // needs it below, so the order matters.
    Image1 = CadrePhotoEleve(this, Panel1, QStringLiteral("( Photo )"));
    Image1->setAlignment(Qt::AlignCenter);
    BitBtn1 = named(new QPushButton(QStringLiteral("&Charger la photo"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("&Supprimer la photo"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("&Enregistrer"), this), "BitBtn3");
    // Enter pressed in a one-line field triggers this button, hence a save.
    BitBtn3->setDefault(true);
    BitBtn4 = named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn4");

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    AjouterLignesFicheEleve(f, champs);
    QHBoxLayout* haut = HautFicheEleve(f, Panel1, BitBtn1, BitBtn2);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtn3);
    boutons->addWidget(BitBtn4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addLayout(boutons);

    // The address of chargement_ is handed over, not its value, so the wrapper can read the flag
    // as it stands when a signal arrives rather than as it stood during construction.
    auto garde = [this](void (TEnregElv::*handler)()) { return GardeEleve(this, handler, &chargement_); };
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, garde(&TEnregElv::ComboBoxSectionChange));
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, garde(&TEnregElv::ComboBoxNiveauChange));
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TEnregElv::ComboBoxClasseChange));
    connect(BitBtn1, &QPushButton::clicked, this, garde(&TEnregElv::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, garde(&TEnregElv::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, garde(&TEnregElv::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

TEnregElv::~TEnregElv()
{
    // Emptying the lists is no change of the user's.
    chargement_ = true;
    // The combo box items carry TCClasse, TCNiveau and TCSection objects, which Qt does not delete
    // with the boxes. They are released here while the boxes still exist: the child widgets are
    // destroyed after this body.
    FreeComboboxObjects(ComboBoxClasse);
    FreeComboboxObjects(ComboBoxNiveau);
    FreeComboboxObjects(ComboBoxSection);
}

// Drops the loaded picture and its flag together. The default picture is only displayed: with
// PhotoValide false, Saisie leaves Photo null and the photo row is written without a picture.
void TEnregElv::MontrerPhotoDefaut()
{
    PhotoChargee = QImage();
    PhotoValide = false;
    AfficherPhotoEleve(Image1, PhotoDefaut);
}

void TEnregElv::Preparer(quint8 appel, const QImage& photoDefaut)
{
    Appel = appel;
    Rep = QDir::currentPath();
    PhotoDefaut = photoDefaut;
    for (QLineEdit* e : {EditMatricule, EditNom, EditPrenom, EditPere, EditMere, EditTuteur, EditTelephone}) e->clear();
    MemoAddresse->clear();
    // The birth date starts empty: nobody gave it yet.
    DateTimePicker1->Vider();
    RadioButtonMasculin->setChecked(true);
    RadioButtonFeminin->setChecked(false);
    MontrerPhotoDefaut();
    CheckBoxRedoublant->setChecked(false);
    const QString annee = Session().Annee;
    if (Appel == 1) {
        // Every class may be chosen at once; a section or a level chosen narrows the lists.
        chargement_ = true;
        TCSection::LoadCombobox(ComboBoxSection, annee, false);
        ComboBoxSection->setCurrentIndex(-1);
        // No section or level narrows these two loads; once one is chosen, the change handlers
        // reload the lists with its id or code.
        TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, annee, -1, false);
        ComboBoxNiveau->setCurrentIndex(-1);
        TCClasse::LoadComboboxClasse(ComboBoxClasse, annee, QString(), false);
        ComboBoxClasse->setCurrentIndex(-1);
        chargement_ = false;
        // No class is selected at this point, so this call just empties the matricule.
        ComboBoxClasseChange();
        // Replaces the nationality set by the constructor with an empty field; the other branch
        // keeps it.
        EditNationalite->clear();
        EditLieuNaissance->clear();
        setWindowTitle(QStringLiteral("Enregistrer un nouvel élève"));
    } else {
        chargement_ = true;
        TCSection::LoadCombobox(ComboBoxSection, annee, false);
        ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
        chargement_ = false;
        // Started by hand once the first section is selected, this runs the whole cascade: levels,
        // classes, then the matricule. With no section at all it shows the handler's message
        // instead.
        ComboBoxSectionChange();
        setWindowTitle(QStringLiteral("Enregistrement des Elèves"));
    }
    // The guard is created once, even if Preparer runs again. Enregistre comes last so that the
    // values just filled in count as the starting state and not as typing.
    if (!Garde) Garde = new TGardeSaisie(this);
    Garde->Enregistre();
}

void TEnregElv::Ouvrir(QWidget* owner, const QImage& photoDefaut)
{
    // The dialog lives on the stack: it and its lists are gone once the modal loop returns.
    TEnregElv form(owner);
    form.Preparer(1, photoDefaut);
    ShowModal(&form);
}

void TEnregElv::ComboBoxSectionChange()
{
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    if (!section) {
        ShowMessage(QStringLiteral("Aucune section sélectionnée"));
        return;
    }
    chargement_ = true;
    TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, Session().Annee, section->GetId());
    // The next handler is called explicitly because Qt emits no change signal when the index stays
    // the same, as when both the old and the new list stand on item 0. An empty list gives -1,
    // which makes that handler clear the classes and the matricule.
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    chargement_ = false;
    ComboBoxNiveauChange();
}

void TEnregElv::ComboBoxNiveauChange()
{
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau) {
        // The classes of another level must not stay selectable.
        FreeComboboxObjects(ComboBoxClasse);
        EditMatricule->clear();
        ShowMessage(QStringLiteral("Aucun niveau dans la section sélectionnée"));
        return;
    }
    chargement_ = true;
    // No index is set after this load: ComboBoxClasseChange works with whichever item the load
    // leaves current.
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, niveau->GetCode(), false);
    chargement_ = false;
    ComboBoxClasseChange();
}

void TEnregElv::ComboBoxClasseChange()
{
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) {
        EditMatricule->clear();
        return;
    }
    // Emptied first because Generate can throw: the matricule of the previous class must not stay
    // beside the new one. A save with an empty field has one generated during the write.
    EditMatricule->clear();
    EditMatricule->setText(TCParamMatricule::Generate(classe->GetCode(), Session().Annee, false));
}

void TEnregElv::BitBtn1Click()
{
    QImage image;
    const TChoixPhotoEleve choix = ChoisirPhotoEleve(QStringLiteral(".BMP"), image);
    if (choix == TChoixPhotoEleve::Annule) return;
    // A refused file also discards a photo loaded earlier, whereas a cancelled choice keeps it.
    if (choix == TChoixPhotoEleve::Refuse) return MontrerPhotoDefaut();
    PhotoChargee = image;
    AfficherPhotoEleve(Image1, PhotoChargee);
    PhotoValide = true;
}

void TEnregElv::BitBtn2Click()
{
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous la suppression de la photo?"), TMsgDlgType::mtConfirmation, mbOKCancel,
                         mbCancel) != mrOk)
        return;
    MontrerPhotoDefaut();
    PlaySuccessSound();
}

// Copies the fields as typed; EcrireNouvelEleve trims the texts when it binds them. Classe stays
// empty when no class is selected, which BitBtn3Click tests.
TNouvelEleve TEnregElv::Saisie() const
{
    TNouvelEleve e;
    e.Matricule = EditMatricule->text();
    e.Nom = EditNom->text();
    e.Prenom = EditPrenom->text();
    e.Nationalite = EditNationalite->text();
    e.Telephone = EditTelephone->text();
    e.Adresse = MemoAddresse->toPlainText();
    e.Sexe = RadioButtonMasculin->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    e.Pere = EditPere->text();
    e.Mere = EditMere->text();
    e.Tuteur = EditTuteur->text();
    e.LieuNaissance = EditLieuNaissance->text();
    if (auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) e.Classe = c->GetCode();
    e.MatNational = EditMatNational->text();
    e.DateNaissance = DateSaisie(DateTimePicker1);
    e.Redoublant = CheckBoxRedoublant->isChecked();
    if (PhotoValide) e.Photo = PhotoChargee;
    return e;
}

void TEnregElv::BitBtn3Click()
{
    // The checks and the write work on this one reading of the form, and no field is cleared until
    // the write has succeeded, so a refusal leaves the typing in place.
    TNouvelEleve e = Saisie();
    if (e.Nom.trimmed().isEmpty()) {
        Refuser(QStringLiteral("Opération annulée. Veuillez saisir le nom de l'élève"), TMsgDlgType::mtError);
        return;
    }
    if (e.Classe.isEmpty()) {
        // From the menu the class list holds every class of the year.
        const bool aucuneClasse = ComboBoxClasse->count() == 0
                                  && (Appel == 1 || (ComboBoxNiveau->count() == 0 && ComboBoxSection->count() == 0));
        // From the browser the class list covers one level, so its being empty proves little: with
        // one section, three levels and no class in the current level, the user is asked to select
        // a class. The advice to create classes needs the level and section lists to be empty too.
        Refuser(aucuneClasse
                    ? QStringLiteral("Opération annulée. Aucune classe n'est enregistrée : créez les classes dans ") + CheminMenuClasses
                          + QLatin1Char('.')
                    : QStringLiteral("Opération annulée. Veuillez sélectionner la classe de l'élève"),
                TMsgDlgType::mtError);
        return;
    }
    // Has to precede the age check: from there on an invalid date counts as one not given, so an
    // unreadable entry would be stored as empty.
    if (const QString refus = RefusDateNaissance(DateTimePicker1); !refus.isEmpty()) {
        Refuser(refus, TMsgDlgType::mtError);
        DateTimePicker1->setFocus();
        return;
    }
    const QString annee = Session().Annee;
    if (!ControleTelephoneEtMatNational(e.Matricule, e.Telephone, e.MatNational)) return;
    try {
        QString raison;
        // An empty birth date is stored empty and checks no age.
        if (e.DateNaissance.isValid() && !CheckAgeEleve(e.DateNaissance, raison)) {
            Refuser(QStringLiteral("Opération annulée, Age incorrect.\r\n") + raison, TMsgDlgType::mtError);
            return;
        }
        const QString question = QuestionHomonymes(e.Nom, e.Prenom);
        // Anything but a clear Yes stops the save, and No is the preselected answer. An empty
        // question means there is nothing to confirm.
        if (!question.isEmpty() && MessageDlgDefaut(question, TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes) return;
    } catch (const std::exception& ex) {
        if (TQDataModule) TQDataModule->CloseAllDataSet();
        Refuser(MessageOperationAnnulee + ExceptionMessage(ex), TMsgDlgType::mtError);
        return;
    }
    // The error has already been shown; the fields stay filled for another try.
    if (!EnregistrerNouvelEleve(e, Session().Login, annee)) return;

    // Ready for the next student: the class and the fields a sibling or classmate often shares stay.
    for (QLineEdit* x : {EditNom, EditMatNational, EditPrenom, EditPere, EditMere, EditTuteur, EditTelephone}) x->clear();
    DateTimePicker1->Vider();
    RadioButtonMasculin->setChecked(true);
    RadioButtonFeminin->setChecked(false);
    MontrerPhotoDefaut();
    CheckBoxRedoublant->setChecked(false);
    try {
        // The student is already stored here, so a failure concerns the next matricule alone: it
        // is shown, the field stays empty and the rest of the reset goes on.
        EditMatricule->setText(TCParamMatricule::Generate(e.Classe, annee, false));
    } catch (const std::exception& ex) {
        EditMatricule->clear();
        MessageDlg(ExceptionMessage(ex), TMsgDlgType::mtError, mbOK);
    }
    // The emptied form becomes the new starting state; otherwise the guard would still compare
    // with the state before this save.
    if (Garde) Garde->Enregistre();
    EditNom->setFocus();
}

// Saving nothing itself, this is where QDialog ends up whether the window is accepted, rejected or
// closed, so the working folder noted by Preparer is restored on each of these ways out. An empty
// Rep means that Preparer has not run, and the folder is left alone.
void TEnregElv::done(int r)
{
    if (!Rep.isEmpty()) QDir::setCurrent(Rep);
    QDialog::done(r);
}
