/*
 * Shows and saves the identity of the school: names, addresses, head, ages, logo and signature.
 * Charger reads the stored identity into the controls, Saisie gathers them back into one
 * structure, and ButtonEnregistrerClick checks that structure before it is written. The pictures
 * are held in logo_ and signature_, with the labels only displaying them, so loading or deleting
 * one changes nothing stored until the form is saved. The registration at the end ties the form to
 * its menu item and calls Charger before showing it.
 */
#include "ParametresEtablissementU.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Returns an empty text when the picture was read into `image`, else the message to show. The
// extension is tested first, so a file with another one is never opened. Callers pass a local
// image and use it only after an empty result, so a refused file cannot reach the form's pictures.
QString ChargerImageBmp(const QString& chemin, QImage& image)
{
    // The refusal says what the picture must be: a BMP file of 512 Ko at most.
    const QString format = QStringLiteral("Format de l'image incorrect.\r\nVeuillez choisir une image BMP (extension .bmp) de %1 Ko "
                                          "au plus.")
                               .arg(TailleMaximaleFichierImage / 1024);
    const QFileInfo fichier(chemin);
    // suffix() gives what follows the last dot, and the upper case makes the test ignore case:
    // "logo.bmp" and "LOGO.Bmp" pass, "logo.bmp.png" does not.
    if (QLatin1Char('.') + fichier.suffix().toUpper() != QLatin1String(".BMP")) return format;
    // A file named .bmp that holds no readable BMP picture is refused like a wrong extension.
    const TLectureBmp lecture = LireImageBmp(chemin, image);
    return lecture == TLectureBmp::FormatIncorrect ? format : MessageLectureBmp(lecture);
}

// Accepts two years of four digits separated by a slash, the second following the first.
// "2024/2025" has 9 characters and the slash at index 4, gives 2024 and 2025, and passes;
// "2024/2026" fails the last test, and "24/25" fails on its length.
bool CheckSession(const QString& session)
{
    // The length is tested first, which guarantees that index 4 exists when the slash is looked
    // for.
    if (session.size() != 9 || session[4] != QLatin1Char('/')) return false;
    // The digit loop is needed because toInt alone also accepts a sign or surrounding spaces:
    // "+202" would otherwise count as a year.
    auto nombre = [](const QString& t, int& v) {
        for (const QChar c : t)
            if (!c.isDigit()) return false;
        bool ok = false;
        v = t.toInt(&ok);
        return ok;
    };
    int debut = 0, fin = 0;
    return nombre(session.left(4), debut) && nombre(session.mid(5), fin) && fin == debut + 1;
}

// Collects every refusal instead of stopping at the first, one per line, so the user can correct
// them together; an empty result means the values are acceptable. An empty session gives two
// lines, as it also fails CheckSession.
QString RefusIdentite(const TIdentiteEtablissement& s)
{
    // The school the first-run wizard set up (its French name alone is required there) is saved as
    // it stands: every text here may stay empty. Only what cannot be right is refused.
    QStringList refus;
    if (s.Session.trimmed().isEmpty()) refus << QStringLiteral("La session est obligatoire.");
    // Both ages must be positive and the maximum strictly greater: 8 and 30 pass, 8 and 8 do not,
    // nor do 0 and 30.
    if (!(s.AgeMin > 0 && s.AgeMax > 0 && s.AgeMax > s.AgeMin))
        refus << QStringLiteral("Âge minimal et/ou maximal incorrect. L'âge doit être supérieur à 0 et l'âge maximal doit "
                                "être strictement supérieur à l'âge minimal.");
    if (!CheckSession(s.Session)) refus << QStringLiteral("Session incorrecte. Entrer une valeur au format AAAA/AAAA.");
    return refus.join(QStringLiteral("\r\n"));
}

// Creates the controls through small local builders, ties the text fields to their columns, lays
// everything out and connects the buttons. No stored data is read here: until Charger runs, the
// form shows only the defaults of its lists, and Garde is still null.
TParametresEtablissementF::TParametresEtablissementF(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ParametresEtablissementF"));
    auto edit = [this](const char* nom) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        return e;
    };
    auto liste = [this](const char* nom, const QStringList& valeurs, const QString& defaut) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nom));
        // An editable box can show a stored value that is not in its list; with a fixed list,
        // setCurrentText would ignore such a value and the next save would replace it. It also
        // lets the user type another wording.
        c->setEditable(true);
        c->addItems(valeurs);
        c->setCurrentText(defaut);
        return c;
    };
    auto age = [this](const char* nom, const QString& libelle) {
        auto* s = new TChampEntier(this, libelle);
        s->setObjectName(QString::fromLatin1(nom));
        // 0 can be entered here although RefusIdentite refuses it, so a missing age is reported on
        // saving, not corrected while typing.
        s->setRange(0, 999);
        return s;
    };
    auto image = [this](const char* nom) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setFixedSize(120, 120);
        l->setFrameShape(QFrame::Box);
        // The picture is stretched to the 120 by 120 square without keeping its proportions. This
        // affects the display alone, as the image that gets saved is kept apart from the label.
        l->setScaledContents(true);
        return l;
    };
    auto bouton = [this](const QString& texte, const char* nom) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    EditNomEtablissementFrancais = edit("EditNomEtablissementFrancais");
    // Shown for information: Saisie does not collect the French name, so the structure passed on
    // for saving does not carry it.
    EditNomEtablissementFrancais->setReadOnly(true);
    EditNomEtablissementAnglais = edit("EditNomEtablissementAnglais");
    EditDeviseFrancias = edit("EditDeviseFrancias");
    EditDeviseAnglais = edit("EditDeviseAnglais");
    EditBoitePostale = edit("EditBoitePostale");
    EditTelephone = edit("EditTelephone");
    EditFax = edit("EditFax");
    EditAdresse = edit("EditAdresse");
    EditLocalisation = edit("EditLocalisation");
    EditVille = edit("EditVille");
    ComboBoxPrefixeRegion = liste("ComboBoxPrefixeRegion", {"du", "de", "de la", "de l'"}, QStringLiteral("du"));
    EditRegionFr = edit("EditRegionFr");
    EditRegionEn = edit("EditRegionEn");
    ComboBoxPrefixeDepartement =
        liste("ComboBoxPrefixeDepartement", {"du", "de", "de la", "de l'", "des"}, QStringLiteral("du"));
    EditDepartementFr = edit("EditDepartementFr");
    EditDepartementEn = edit("EditDepartementEn");
    EditSession = edit("EditSession");
    // Nine characters are the exact length of a school year such as "2024/2025", the length
    // CheckSession requires. The field is read-only and gets its text from Charger.
    EditSession->setMaxLength(9);
    EditSession->setReadOnly(true);
    ComboBoxCiviliteResponsableEtablissement = liste("ComboBoxCiviliteResponsableEtablissement",
                                                     {"Mlle", "Mme", "Mr.", "Sr.", "Abbé"}, QStringLiteral("Mr."));
    EditResponsableEtablissement = edit("EditResponsableEtablissement");
    ComboBoxPrefixeQualiteResponsableEtablissement = liste("ComboBoxPrefixeQualiteResponsableEtablissement",
                                                           {"Le", "La", "L'", "L'Abbé", "La Sœur"}, QStringLiteral("Le"));
    ComboBoxQualiteResponsableEtablissement =
        liste("ComboBoxQualiteResponsableEtablissement", {"Proviseur", "Directeur", "Directrice", "Principal"},
              QStringLiteral("Proviseur"));
    EditCodeEtablissement = edit("EditCodeEtablissement");
    EditCodeCentre = edit("EditCodeCentre");
    // Each text field is paired with the column of `configuration` it is stored in, so a field
    // added to the form needs its pair here. The session and the ages are absent because they have
    // their own bounds, the maximum length above and the range set in the `age` builder.
    LimiterAuxColonnes({{EditNomEtablissementFrancais, "configuration.nom_fr"},
                        {EditNomEtablissementAnglais, "configuration.nom_en"},
                        {EditDeviseFrancias, "configuration.devise_fr"},
                        {EditDeviseAnglais, "configuration.devise_en"},
                        {EditBoitePostale, "configuration.boite_postale"},
                        {EditTelephone, "configuration.telephone"},
                        {EditFax, "configuration.fax"},
                        {EditAdresse, "configuration.adresse"},
                        {EditLocalisation, "configuration.localisation"},
                        {EditVille, "configuration.ville"},
                        {ComboBoxPrefixeRegion, "configuration.prefixe_region"},
                        {EditRegionFr, "configuration.region"},
                        {EditRegionEn, "configuration.region_en"},
                        {ComboBoxPrefixeDepartement, "configuration.prefixe_departement"},
                        {EditDepartementFr, "configuration.departement"},
                        {EditDepartementEn, "configuration.departement_en"},
                        {ComboBoxCiviliteResponsableEtablissement, "configuration.civilite_responsable"},
                        {EditResponsableEtablissement, "configuration.nom_responsable"},
                        {ComboBoxPrefixeQualiteResponsableEtablissement, "configuration.prefixe_qualite_responsable"},
                        {ComboBoxQualiteResponsableEtablissement, "configuration.qualite_responsable"},
                        {EditCodeEtablissement, "configuration.code_etablissement"},
                        {EditCodeCentre, "configuration.code_centre"}});
    JvValidateEditAgeMin = age("JvValidateEditAgeMin", QStringLiteral("Âge min"));
    JvValidateEditAgeMax = age("JvValidateEditAgeMax", QStringLiteral("Âge max"));
    ImageLogo = image("ImageLogo");
    ImageSignature = image("ImageSignature");
    ButtonChargerLogo = bouton(QStringLiteral("Charger le logo"), "ButtonChargerLogo");
    ButtonSupprimerLogo = bouton(QStringLiteral("Supprimer le logo"), "ButtonSupprimerLogo");
    Button1 = bouton(QStringLiteral("Charger la signature"), "Button1");
    Button2 = bouton(QStringLiteral("Supprimer la signature"), "Button2");
    ButtonEnregistrer = bouton(QStringLiteral("Enregistrer"), "ButtonEnregistrer");
    // Makes Enter in a text field trigger the save, as a dialog does for its default button.
    ButtonEnregistrer->setDefault(true);
    ButtonFermer = bouton(QStringLiteral("Fermer"), "ButtonFermer");

    // Puts two or three controls on one form row. The first keeps its natural width and the others
    // share the rest equally, which suits a short prefix box followed by its names. In the
    // telephone row the second control is the "Fax" label, so it shares that space with EditFax.
    auto paire = [](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b, 1);
        if (c) h->addWidget(c, 1);
        return h;
    };
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nom (Français/Anglais) : "), paire(EditNomEtablissementFrancais, EditNomEtablissementAnglais));
    f->addRow(QStringLiteral("Devise (Français/Anglais) : "), paire(EditDeviseFrancias, EditDeviseAnglais));
    f->addRow(QStringLiteral("Boîte postale : "), EditBoitePostale);
    f->addRow(QStringLiteral("Téléphone : "), paire(EditTelephone, new QLabel(QStringLiteral("Fax : "), this), EditFax));
    f->addRow(QStringLiteral("Adresse : "), EditAdresse);
    f->addRow(QStringLiteral("Localisation : "), EditLocalisation);
    f->addRow(QStringLiteral("Ville : "), EditVille);
    f->addRow(QStringLiteral("Délégation régionale"), paire(ComboBoxPrefixeRegion, EditRegionFr, EditRegionEn));
    f->addRow(QStringLiteral("Délégation départementale"), paire(ComboBoxPrefixeDepartement, EditDepartementFr, EditDepartementEn));
    f->addRow(QStringLiteral("Année scolaire (aaaa/aaaa) :"), EditSession);
    f->addRow(QStringLiteral("Responsable : "), paire(ComboBoxCiviliteResponsableEtablissement, EditResponsableEtablissement));
    f->addRow(QStringLiteral("Qualité : "),
              paire(ComboBoxPrefixeQualiteResponsableEtablissement, ComboBoxQualiteResponsableEtablissement));
    f->addRow(QStringLiteral("Code Etablissement"), paire(EditCodeEtablissement, new QLabel(QStringLiteral("Code Centre"), this), EditCodeCentre));
    f->addRow(QStringLiteral("Âge min :"), paire(JvValidateEditAgeMin, new QLabel(QStringLiteral("Âge max :"), this), JvValidateEditAgeMax));
    auto* images = new QGridLayout;
    // The picture a logo or a signature must be, beside each, where it is chosen.
    auto* legendeLogo = new QLabel(QStringLiteral("Logo (%1) : ").arg(LegendeImageBmp()), this);
    legendeLogo->setObjectName(QStringLiteral("LabelLogo"));
    auto* legendeSignature = new QLabel(QStringLiteral("Signature (%1) : ").arg(LegendeImageBmp()), this);
    legendeSignature->setObjectName(QStringLiteral("LabelSignature"));
    ButtonChargerLogo->setToolTip(QStringLiteral("Le logo est ") + DescriptionImageBmp() + QLatin1Char('.'));
    Button1->setToolTip(QStringLiteral("La signature est ") + DescriptionImageBmp() + QLatin1Char('.'));
    // The grid has two columns: a caption and its picture span both, while the load and delete
    // buttons below take one each.
    images->addWidget(legendeLogo, 0, 0, 1, 2);
    images->addWidget(ImageLogo, 1, 0, 1, 2);
    images->addWidget(ButtonChargerLogo, 2, 0);
    images->addWidget(ButtonSupprimerLogo, 2, 1);
    images->addWidget(legendeSignature, 3, 0, 1, 2);
    images->addWidget(ImageSignature, 4, 0, 1, 2);
    images->addWidget(Button1, 5, 0);
    images->addWidget(Button2, 5, 1);
    auto* haut = new QHBoxLayout;
    haut->addLayout(f, 1);
    haut->addLayout(images);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonEnregistrer);
    boutons->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addLayout(boutons);
    resize(790, 473);

    connect(ButtonChargerLogo, &QPushButton::clicked, this, &TParametresEtablissementF::ButtonChargerLogoClick);
    connect(ButtonSupprimerLogo, &QPushButton::clicked, this, &TParametresEtablissementF::ButtonSupprimerLogoClick);
    connect(Button1, &QPushButton::clicked, this, &TParametresEtablissementF::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TParametresEtablissementF::Button2Click);
    connect(ButtonEnregistrer, &QPushButton::clicked, this, &TParametresEtablissementF::ButtonEnregistrerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &TParametresEtablissementF::ButtonFermerClick);
}

TParametresEtablissementF::~TParametresEtablissementF()
{
    // The data module's datasets are closed whichever way the form ends. The test covers the case
    // where the module pointer is already null.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Every change of the logo goes through here, so that logo_, which Saisie reads, and the label
// stay the same. Setting the label's pixmap directly would show a picture that is not saved. A
// null image clears the label.
void TParametresEtablissementF::SetLogo(const QImage& image)
{
    logo_ = image;
    ImageLogo->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// Keeps signature_ and its label in step, as SetLogo does for the logo.
void TParametresEtablissementF::SetSignature(const QImage& image)
{
    signature_ = image;
    ImageSignature->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// Fills the whole form from one read, so it must run before the form is shown. It can run again on
// the same form: the fields are overwritten and the existing guard is reused.
void TParametresEtablissementF::Charger()
{
    const TIdentiteEnregistree lue = LireIdentite();
    const TIdentiteEtablissement& l = lue.Identite;
    // Without this right the form still opens and shows its data, but the save button is disabled.
    const bool ecrire = Session().CanEditArchive;
    for (QPushButton* b : {ButtonEnregistrer, ButtonChargerLogo, ButtonSupprimerLogo}) b->setEnabled(ecrire);
    // An empty table leaves the fields blank; saving creates the row.
    const QList<QPair<QLineEdit*, QString>> champs{
        {EditNomEtablissementFrancais, lue.NomFr}, {EditNomEtablissementAnglais, l.NomEn},
        {EditDeviseFrancias, l.DeviseFr},          {EditDeviseAnglais, l.DeviseEn},
        {EditBoitePostale, l.BoitePostale},        {EditTelephone, l.Telephone},
        {EditFax, l.Fax},                          {EditAdresse, l.Adresse},
        {EditLocalisation, l.Localisation},        {EditVille, l.Ville},
        {EditRegionFr, l.Region},                  {EditRegionEn, l.RegionEn},
        {EditDepartementFr, l.Departement},        {EditDepartementEn, l.DepartementEn},
        {EditResponsableEtablissement, l.NomResponsable},
        {EditCodeEtablissement, l.CodeEtablissement}, {EditCodeCentre, l.CodeCentre},
    };
    for (const auto& [champ, texte] : champs) champ->setText(texte);
    // With no stored row the boxes keep the defaults chosen in the constructor, such as "du",
    // "Mr." and "Proviseur". Setting them from the empty structure would lose those.
    if (lue.Existe) {
        ComboBoxPrefixeRegion->setCurrentText(l.PrefixeRegion);
        ComboBoxPrefixeDepartement->setCurrentText(l.PrefixeDepartement);
        ComboBoxCiviliteResponsableEtablissement->setCurrentText(l.CiviliteResponsable);
        ComboBoxPrefixeQualiteResponsableEtablissement->setCurrentText(l.PrefixeQualiteResponsable);
        ComboBoxQualiteResponsableEtablissement->setCurrentText(l.QualiteResponsable);
    }
    // The year comes from Session(), not from the identity just read, so the form is saved for the
    // year the user is working in.
    EditSession->setText(Session().Annee);
    auto image = [](const QImage& i) { return i.isNull() ? ImageBlanche() : i; };
    // Remembers the logo as loaded, or the blank picture if there is none, because
    // ButtonChargerLogoClick returns to it when a chosen file is refused.
    logoParDefaut_ = image(l.Logo);
    SetLogo(logoParDefaut_);
    SetSignature(image(l.Signature));
    // 8 and 30 stand in for ages that are not stored. Together they satisfy RefusIdentite, so a
    // new school can be saved without touching them.
    JvValidateEditAgeMin->setValue(lue.AgeMin.value_or(8));
    JvValidateEditAgeMax->setValue(lue.AgeMax.value_or(30));
    MenuOuverture::Legende(this, QStringLiteral(" - Paramètres globaux de l'établissement"));
    if (!Garde) Garde = new TGardeSaisie(this);
    // Comes last, once every control is filled; earlier, the values set by the loading itself
    // could pass for unsaved typing.
    Garde->Enregistre();
}

// Copies the controls into the structure that is checked and then saved. Texts are taken as they
// stand, without trimming; the length check and the final message trim their own copies. The boxes
// are read by their text and not by their index, since a typed value may match no item. The
// pictures come from logo_ and signature_.
TIdentiteEtablissement TParametresEtablissementF::Saisie() const
{
    TIdentiteEtablissement s;
    s.NomEn = EditNomEtablissementAnglais->text();
    s.DeviseFr = EditDeviseFrancias->text();
    s.DeviseEn = EditDeviseAnglais->text();
    s.BoitePostale = EditBoitePostale->text();
    s.Telephone = EditTelephone->text();
    s.Fax = EditFax->text();
    s.Adresse = EditAdresse->text();
    s.Localisation = EditLocalisation->text();
    s.Ville = EditVille->text();
    s.PrefixeRegion = ComboBoxPrefixeRegion->currentText();
    s.Region = EditRegionFr->text();
    s.RegionEn = EditRegionEn->text();
    s.PrefixeDepartement = ComboBoxPrefixeDepartement->currentText();
    s.Departement = EditDepartementFr->text();
    s.DepartementEn = EditDepartementEn->text();
    s.CiviliteResponsable = ComboBoxCiviliteResponsableEtablissement->currentText();
    s.NomResponsable = EditResponsableEtablissement->text();
    s.PrefixeQualiteResponsable = ComboBoxPrefixeQualiteResponsableEtablissement->currentText();
    s.QualiteResponsable = ComboBoxQualiteResponsableEtablissement->currentText();
    s.CodeEtablissement = EditCodeEtablissement->text();
    s.CodeCentre = EditCodeCentre->text();
    s.AgeMin = JvValidateEditAgeMin->value();
    s.AgeMax = JvValidateEditAgeMax->value();
    s.Session = EditSession->text();
    s.Logo = logo_;
    s.Signature = signature_;
    return s;
}

// Replaces the logo in memory with a chosen file. An empty path means that no file was chosen, and
// the current logo stays.
void TParametresEtablissementF::ButtonChargerLogoClick()
{
    const QString chemin = SelectOpenFile(QStringLiteral("Charger le logo"), QString(), FiltreImagesBmp);
    if (chemin.isEmpty()) return;
    QImage image;
    if (const QString r = ChargerImageBmp(chemin, image); !r.isEmpty()) {
        // Goes back to the logo Charger loaded, which also drops another one picked since then.
        SetLogo(logoParDefaut_);
        Refuser(r, TMsgDlgType::mtWarning);
        return;
    }
    SetLogo(image);
}

// Replaces the signature in memory; like the logo, it is written only when the form is saved.
void TParametresEtablissementF::Button1Click()
{
    const QString chemin =
        SelectOpenFile(QStringLiteral("Charger la signature"), QString(), FiltreImagesBmp);
    if (chemin.isEmpty()) return;
    QImage image;
    if (const QString r = ChargerImageBmp(chemin, image); !r.isEmpty()) {
        SetSignature(ImageBlanche());
        // The sound is played separately because this message does not go through Refuser, which
        // plays it itself.
        PlayFailureSound();
        ShowMessage(r);
        return;
    }
    SetSignature(image);
}

// Deleting means putting the blank picture in place of the logo, so the label and logo_ never hold
// a null image. "No" is the default answer, and the stored logo stays until the form is saved.
void TParametresEtablissementF::ButtonSupprimerLogoClick()
{
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous la suppression du logo?"), TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    SetLogo(ImageBlanche());
    PlaySuccessSound();
}

void TParametresEtablissementF::Button2Click()
{
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous la suppression de la signature?"), TMsgDlgType::mtConfirmation, mbYesNo, mbNo)
        != mrYes)
        return;
    // The blank picture takes the place of the signature and reaches the database with the next
    // save, so closing without saving keeps the stored one.
    SetSignature(ImageBlanche());
    PlaySuccessSound();
}

// Runs the value checks, then the length checks, then the write, and closes only if all succeed;
// each early return leaves the form open with what was typed. In the final message, simplified()
// removes the gap an empty name leaves: "Mr.", "" and "(Proviseur)" give "Mr. (Proviseur)".
void TParametresEtablissementF::ButtonEnregistrerClick()
{
    const TIdentiteEtablissement s = Saisie();
    if (const QString r = RefusIdentite(s); !r.isEmpty()) {
        MessageDlg(r, TMsgDlgType::mtError, mbOK);
        return;
    }
    // A text the form was given longer than its column (a school parameter written elsewhere) is
    // refused with its limit, never cut.
    const auto t = [](const char* champ, const QString& texte, const char* colonne) {
        // The label is decoded as UTF-8 because it holds accents, as in "La boîte postale"; the
        // column names are plain ASCII. Trimming keeps surrounding spaces from counting towards
        // the limit.
        return TChampSaisi(QString::fromUtf8(champ), texte.trimmed(), QStringLiteral("configuration"), QLatin1String(colonne));
    };
    const QString longueur = RefusSaisie({t("Le nom en anglais", s.NomEn, "nom_en"), t("La devise en français", s.DeviseFr, "devise_fr"),
                                          t("La devise en anglais", s.DeviseEn, "devise_en"),
                                          t("La boîte postale", s.BoitePostale, "boite_postale"),
                                          t("Le téléphone", s.Telephone, "telephone"), t("La ville", s.Ville, "ville"),
                                          t("Le préfixe de la région", s.PrefixeRegion, "prefixe_region"),
                                          t("La région", s.Region, "region"),
                                          t("Le préfixe du département", s.PrefixeDepartement, "prefixe_departement"),
                                          t("La civilité du responsable", s.CiviliteResponsable, "civilite_responsable"),
                                          t("Le nom du responsable", s.NomResponsable, "nom_responsable"),
                                          t("L'article de la qualité", s.PrefixeQualiteResponsable, "prefixe_qualite_responsable"),
                                          t("La qualité du responsable", s.QualiteResponsable, "qualite_responsable")});
    if (!longueur.isEmpty()) {
        MessageDlg(longueur, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Everything was checked on the same copy `s` that is written here, so the confirmation below
    // reports exactly the values passed on. A failed write returns before it, and the form stays
    // open.
    if (!EnregistrerIdentite(s)) return;
    // Over the form, before it closes: for which year, and the school and head as the documents name them.
    MessageDlg(QStringLiteral("Les paramètres de l'établissement sont enregistrés pour l'année scolaire %1 : nom en anglais « %2 », ville "
                              "« %3 », responsable : %4.")
                   .arg(s.Session, s.NomEn.trimmed(), s.Ville.trimmed(),
                        QStringList{s.CiviliteResponsable, s.NomResponsable, QStringLiteral("(") + s.QualiteResponsable.trimmed() + QLatin1Char(')')}
                            .join(QLatin1Char(' '))
                            .simplified()),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}

// Ties the menu item to a function that builds a new form at each opening, so nothing typed
// earlier and abandoned comes back. The form is a local object: it lives until ShowModal returns,
// and its destructor then closes the datasets.
void RegisterParametresEtablissement()
{
    MenuRegistry::Register(QStringLiteral("ParametresGlobauxMenuItem"), [](const TMenuContext& context) {
        TParametresEtablissementF form(context.Owner);
        form.Charger();
        ShowModal(&form);
    });
}
