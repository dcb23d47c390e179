/*
 * Builds and reads the student record that several forms share, keeping no state of its own: what
 * it works on comes in as widgets or values and goes back the same way. CreerChampsFicheEleve
 * makes the fields, AjouterLignesFicheEleve puts them in rows, and HautFicheEleve sets those rows
 * beside the frame made by CadrePhotoEleve, so they are called in that order. A photo goes from
 * the file dialog through LirePhotoEleve to an image, which AfficherPhotoEleve shows. The
 * remaining functions serve a save: they return a question or refusal text, empty when there is
 * nothing to say, or show the refusal themselves and return false.
 */
#include "FicheEleveU.h"

#include "Dialogs.h"
#include "ControleSaisie.h"
#include "DonneesFicheEleve.h"
#include "Exceptions.h"
#include "GridList.h"
#include "ImageBmp.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UnitParametres.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The extern declaration in the header gives this const external linkage; a namespace-scope const
// would otherwise be local to this file and the forms could not link to it.
const QString MessageEnsembleVide = QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide.");

// Tests the extension first, so a file of another kind is refused without being opened. Callers
// tell success from refusal by Refus being empty.
TPhotoChoisie LirePhotoEleve(const QString& Fichier, const QString& ExtensionAffichee)
{
    TPhotoChoisie r;
    const QString format = QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension ") + ExtensionAffichee;
    // suffix() is what follows the last dot: "photo.v2.bmp" gives ".BMP" and passes, while a name
    // without a dot gives "." and is refused.
    if (QLatin1Char('.') + QFileInfo(Fichier).suffix().toUpper() != QLatin1String(".BMP")) {
        r.Refus = format;
        return r;
    }
    // A file named .bmp that holds no readable BMP picture is refused like a wrong extension.
    const TLectureBmp lecture = LireImageBmp(Fichier, r.Image);
    if (lecture == TLectureBmp::Acceptee) return r;
    // The reader was handed r.Image directly, so whatever it may have left there is dropped to
    // keep a refusal's image null.
    r.Image = QImage();
    r.Refus = lecture == TLectureBmp::FormatIncorrect ? format : MessageLectureBmp(lecture);
    return r;
}

// The three results let a form tell a closed dialog, which needs no message, from a refusal
// already reported. Image is assigned on the last path alone, so the form's current photo survives
// the other two.
TChoixPhotoEleve ChoisirPhotoEleve(const QString& ExtensionAffichee, QImage& Image)
{
    const QString fichier = SelectOpenFile(QStringLiteral("Charger la photo"), QString(), FiltreImagesBmp);
    if (fichier.isEmpty()) return TChoixPhotoEleve::Annule;
    const TPhotoChoisie p = LirePhotoEleve(fichier, ExtensionAffichee);
    if (!p.Refus.isEmpty()) {
        PlayFailureSound();
        MessageDlg(p.Refus, TMsgDlgType::mtError, mbOK);
        return TChoixPhotoEleve::Refuse;
    }
    Image = p.Image;
    return TChoixPhotoEleve::Accepte;
}

QString DateCourte(const QDate& Date)
{
    return Date.isValid() ? QLocale().toString(Date, QLocale::ShortFormat) : QString();
}

void AfficherPhotoEleve(QLabel* Cadre, const QImage& Image)
{
    // clear() also removes a text, and setPixmap replaces it, so the text given to CadrePhotoEleve
    // does not come back once a photo has been shown or cleared.
    if (Image.isNull())
        Cadre->clear();
    else
        Cadre->setPixmap(QPixmap::fromImage(Image));
}

void LierBoutonsSexe(QRadioButton* Masculin, QRadioButton* Feminin)
{
    // Qt groups radio buttons of one parent by default and then refuses to uncheck the checked
    // one. With that off, a form can leave both unchecked, and the handlers below do the
    // excluding.
    Masculin->setAutoExclusive(false);
    Feminin->setAutoExclusive(false);
    // Without the grouping, a click on a checked button unchecks it before clicked is emitted,
    // hence the setChecked(true) on the button itself. clicked does not fire for setChecked, so
    // code that fills a record must set both buttons.
    QObject::connect(Masculin, &QRadioButton::clicked, Masculin, [Masculin, Feminin] {
        Masculin->setChecked(true);
        Feminin->setChecked(false);
    });
    QObject::connect(Feminin, &QRadioButton::clicked, Feminin, [Masculin, Feminin] {
        Feminin->setChecked(true);
        Masculin->setChecked(false);
    });
}

// Builds one line per homonym, "matricule - nom prénom classe de classe", between the heading and
// the question. The caller asks the question and decides on the save.
QString QuestionHomonymes(const QString& Nom, const QString& Prenom, const QString& Exclu)
{
    const QList<THomonyme> homonymes = LireHomonymes(Nom, Prenom, Exclu);
    if (homonymes.isEmpty()) return QString();
    QString texte = QStringLiteral("Il existe un ou plusieurs élèves ayant le même nom:\r\n");
    for (const THomonyme& h : homonymes)
        texte += h.Matricule + QStringLiteral(" - ") + h.Nom + QLatin1Char(' ') + h.Prenom + QStringLiteral(" classe de ") + h.Classe
                 + QStringLiteral("\r\n");
    return texte + QStringLiteral("\r\nVoulez-vous quand même enregistrer cet élève?");
}

QLabel* CadrePhotoEleve(QWidget* Form, QFrame*& Panel, const QString& Texte)
{
    Panel = new QFrame(Form);
    Panel->setObjectName(QStringLiteral("Panel1"));
    Panel->setFrameShape(QFrame::StyledPanel);
    auto* image = new QLabel(Texte, Panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setFixedSize(160, 160);
    image->setScaledContents(true);
    (new QVBoxLayout(Panel))->addWidget(image);
    return image;
}

TChampsFicheEleve CreerChampsFicheEleve(QWidget* Form, const TNomsFicheEleve& Noms)
{
    // Returns the widget with its own type, so one helper names line edits, buttons and the date
    // field without casts.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto edit = [&](const char* name) { return named(new QLineEdit(Form), name); };
    // The pointers start uninitialised; a field added to the structure must also be created here
    // before the return.
    TChampsFicheEleve c;
    c.Matricule = edit("EditMatricule");
    c.Matricule->setMaxLength(30);
    // Being read-only as well as disabled, the matricule stays uneditable even if a form enables
    // the field.
    c.Matricule->setEnabled(false);
    c.Matricule->setReadOnly(true);
    c.Nom = edit("EditNom");
    Majuscules(c.Nom, true);
    c.Prenom = edit("EditPrenom");
    c.DateNaissance = named(new TSaisieDate(Form), Noms.DateNaissance);
    c.LieuNaissance = edit(Noms.LieuNaissance);
    c.Masculin = named(new QRadioButton(QStringLiteral("Masculin"), Form), "RadioButtonMasculin");
    c.Feminin = named(new QRadioButton(QStringLiteral("Féminin"), Form), "RadioButtonFeminin");
    LierBoutonsSexe(c.Masculin, c.Feminin);
    c.Nationalite = edit(Noms.Nationalite);
    c.Pere = edit("EditPere");
    c.Mere = edit("EditMere");
    c.Tuteur = edit("EditTuteur");
    c.Telephone = edit("EditTelephone");
    c.Adresse = named(new QPlainTextEdit(Form), Noms.Adresse);
    c.MatNational = edit(Noms.MatNational);
    c.Redoublant = named(new QCheckBox(QStringLiteral("Redoublant"), Form), "CheckBoxRedoublant");
    // Pairs each free text with the table column it is saved to, so a new text field needs its
    // line here. The matricule has its fixed limit of 30 above.
    LimiterAuxColonnes({{c.Nom, "personne.nom"},
                        {c.Prenom, "personne.pnom"},
                        {c.LieuNaissance, "eleve.lnais"},
                        {c.Nationalite, "personne.nat"},
                        {c.Pere, "eleve.pere"},
                        {c.Mere, "eleve.mere"},
                        {c.Tuteur, "eleve.tuteur"},
                        {c.Telephone, "personne.tel"},
                        {c.Adresse, "personne.adr"},
                        {c.MatNational, "eleve.mat_nationnal"}});
    return c;
}

QDate DateSaisie(const TSaisieDate* Champ)
{
    return Champ->date();
}

// DateSaisie gives a null date both for an empty field and for a text that is no date; this
// function separates them. Empty passes, "12/03/2012" passes, and "abc" yields the message quoting
// what was typed.
QString RefusDateNaissance(const TSaisieDate* Champ)
{
    if (Champ->Vide() || Champ->date().isValid()) return QString();
    return QStringLiteral("Opération annulée. La date de naissance « %1 » n'est pas une date : saisissez-la sous la forme "
                          "jj/mm/aaaa, par exemple 12/03/2012.")
        .arg(Champ->text());
}

void AjouterLignesFicheEleve(QFormLayout* f, const TChampsFicheEleve& c)
{
    auto* sexe = new QHBoxLayout;
    sexe->addWidget(c.Masculin);
    sexe->addWidget(c.Feminin);
    sexe->addStretch();
    f->addRow(QStringLiteral("Matricule :"), c.Matricule);
    f->addRow(QStringLiteral("Nom(s) :"), c.Nom);
    f->addRow(QStringLiteral("Prénom(s) :"), c.Prenom);
    f->addRow(QStringLiteral("Né(e) le :"), c.DateNaissance);
    f->addRow(QStringLiteral("A :"), c.LieuNaissance);
    f->addRow(QStringLiteral("Sexe :"), sexe);
    f->addRow(QStringLiteral("Nationalité :"), c.Nationalite);
    f->addRow(QStringLiteral("Nom du père :"), c.Pere);
    f->addRow(QStringLiteral("Nom de la mère :"), c.Mere);
    f->addRow(QStringLiteral("Nom du tuteur :"), c.Tuteur);
    f->addRow(QStringLiteral("Téléphone :"), c.Telephone);
    f->addRow(QStringLiteral("Adresse :"), c.Adresse);
    f->addRow(QStringLiteral("Matricule national :"), c.MatNational);
    // The empty label keeps the box aligned with the column of fields, since it carries its own
    // text.
    f->addRow(QString(), c.Redoublant);
}

// The returned layout has no parent yet: the caller must add it to the form's layout, which then
// takes over the rows and the photo column.
QHBoxLayout* HautFicheEleve(QFormLayout* Lignes, QFrame* Cadre, QPushButton* Charger, QPushButton* Supprimer)
{
    auto* photo = new QVBoxLayout;
    photo->addWidget(Cadre);
    photo->addWidget(Charger);
    photo->addWidget(Supprimer);
    // The legend takes the frame's parent, the form itself, because it sits under the frame and
    // not inside it.
    auto* legende = new QLabel(QStringLiteral("Photo : ") + LegendeImageBmp(), Cadre->parentWidget());
    legende->setObjectName(QStringLiteral("LabelPhoto"));
    photo->addWidget(legende);
    Charger->setToolTip(QStringLiteral("La photo est ") + DescriptionImageBmp() + QLatin1Char('.'));
    photo->addStretch();
    auto* haut = new QHBoxLayout;
    // The stretch of 1 gives the extra width to the rows; the photo column keeps its natural
    // width.
    haut->addLayout(Lignes, 1);
    haut->addLayout(photo);
    return haut;
}

// Stops at the first refusal, so the user gets one message at a time, the phone number before the
// national matricule.
bool ControleTelephoneEtMatNational(const QString& Matricule, const QString& Telephone, const QString& MatNational)
{
    // The number is required for the session's year when the parameter is exactly "1"; the default
    // "0" leaves it optional. A number made of blanks counts as missing.
    if (TParametre::GetParamValueText(Session().Annee, QStringLiteral("SCHOOLING_PHONE_NUMBER_REQUIRED"), QStringLiteral("0"))
            == QLatin1String("1")
        && Telephone.trimmed().isEmpty()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Opération annulée. Veuillez saisir le numéro de téléphone du parent de cet élève"),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    const QString matNational = MatNational.trimmed();
    // An empty national matricule skips the lookup, so many students may go without one. Matricule
    // is passed so that a student saved again does not clash with himself.
    if (!matNational.isEmpty() && MatriculeNationnalAlreadyUsed(Matricule, matNational)) {
        MessageDlg(QStringLiteral("Opération annulée, Le matricule national que vous avez saisi est déjà attribué à un autre élève.\r\n"),
                   TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    return true;
}
