#include "ParametresEtablissementU.h"

#include "Database.h"
#include "Dialogs.h"
#include "JournalU.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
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

QString ChargerImageBmp(const QString& chemin, QImage& image)
{
    const QString format = QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .bmp");
    const QFileInfo fichier(chemin);
    if (QLatin1Char('.') + fichier.suffix().toUpper() != QLatin1String(".BMP")) return format;
    // A file named .bmp that holds no readable BMP picture is refused like a wrong extension.
    return MessageLectureBmp(LireImageBmp(chemin, image));
}

QImage ImageBlanche()
{
    QImage image;
    if (image.load(QCoreApplication::applicationDirPath() + QStringLiteral("/images/logo_blanc.bmp"), "BMP")) return image;
    image = QImage(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool CheckSession(const QString& session)
{
    if (session.size() != 9 || session[4] != QLatin1Char('/')) return false;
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

QString RefusIdentite(const TIdentiteEtablissement& s)
{
    QStringList refus;
    if (s.DeviseFr.trimmed().isEmpty() || s.DeviseEn.trimmed().isEmpty())
        refus << QStringLiteral("La devise de l'établissement est obligatoire.");
    if (s.Localisation.trimmed().isEmpty()) refus << QStringLiteral("La localisation de l'établissement est obligatoire.");
    if (s.Telephone.trimmed().isEmpty()) refus << QStringLiteral("Le numéro de téléphone de l'établissement est obligatoire.");
    if (s.Adresse.trimmed().isEmpty()) refus << QStringLiteral("L'adresse de l'établissement est obligatoire.");
    if (s.Session.trimmed().isEmpty()) refus << QStringLiteral("La session est obligatoire.");
    if (s.Ville.trimmed().isEmpty()) refus << QStringLiteral("La ville est obligatoire.");
    if (!(s.AgeMin > 0 && s.AgeMax > 0 && s.AgeMax > s.AgeMin))
        refus << QStringLiteral("Âge minimal et/ou maximal incorrect. L'âge doit être supérieur à 0 et l'âge maximal doit "
                                "être strictement supérieur à l'âge minimal.");
    if (!CheckSession(s.Session)) refus << QStringLiteral("Session incorrecte. Entrer une valeur au format AAAA/AAAA.");
    return refus.join(QStringLiteral("\r\n"));
}

bool EnregistrerIdentite(const TIdentiteEtablissement& s)
{
    const QList<QPair<QString, QString>> textes{
        {QStringLiteral("nom_en"), s.NomEn},
        {QStringLiteral("devise_fr"), s.DeviseFr},
        {QStringLiteral("devise_en"), s.DeviseEn},
        {QStringLiteral("boite_postale"), s.BoitePostale},
        {QStringLiteral("telephone"), s.Telephone},
        {QStringLiteral("fax"), s.Fax},
        {QStringLiteral("adresse"), s.Adresse},
        {QStringLiteral("localisation"), s.Localisation},
        {QStringLiteral("ville"), s.Ville},
        {QStringLiteral("prefixe_region"), s.PrefixeRegion},
        {QStringLiteral("region"), s.Region},
        {QStringLiteral("region_en"), s.RegionEn},
        {QStringLiteral("prefixe_departement"), s.PrefixeDepartement},
        {QStringLiteral("departement"), s.Departement},
        {QStringLiteral("departement_en"), s.DepartementEn},
        {QStringLiteral("civilite_responsable"), s.CiviliteResponsable},
        {QStringLiteral("nom_responsable"), s.NomResponsable},
        {QStringLiteral("prefixe_qualite_responsable"), s.PrefixeQualiteResponsable},
        {QStringLiteral("qualite_responsable"), s.QualiteResponsable},
        {QStringLiteral("code_etablissement"), s.CodeEtablissement},
        {QStringLiteral("code_centre"), s.CodeCentre},
    };
    QStringList colonnes;
    QMap<QString, QVariant> params;
    for (const auto& [colonne, valeur] : textes) {
        colonnes << colonne + QStringLiteral(" = :") + colonne;
        params.insert(colonne, valeur.trimmed());
    }
    colonnes << QStringLiteral("age_min = :age_min") << QStringLiteral("age_max = :age_max")
             << QStringLiteral("logo = :logo") << QStringLiteral("signature_responsable = :signature_responsable");
    params.insert(QStringLiteral("age_min"), s.AgeMin);
    params.insert(QStringLiteral("age_max"), s.AgeMax);
    TTQDataModule* dm = TQDataModule;
    return EcrireEnTransaction([&] {
        // Whatever the boxes show is stored: a missing picture as the blank one.
        params.insert(QStringLiteral("logo"), TParametre::PictureToBlob(s.Logo.isNull() ? ImageBlanche() : s.Logo));
        params.insert(QStringLiteral("signature_responsable"),
                      TParametre::PictureToBlob(s.Signature.isNull() ? ImageBlanche() : s.Signature));
        // The row is created when the table has none, so that nothing typed is lost.
        TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                                 QStringLiteral("SELECT COUNT(*) AS n FROM configuration"));
        const int n = dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("n")).AsInteger();
        dm->ClientDataSetDonnees1->Close();
        if (n == 0) TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("INSERT INTO configuration() VALUES()"));
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("UPDATE configuration SET ") + colonnes.join(QStringLiteral(",\n")),
                            params);
    });
}

TParametresEtablissementF::TParametresEtablissementF(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ParametresEtablissementF"));
    auto edit = [this](const char* nom, int longueur) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        return e;
    };
    auto liste = [this](const char* nom, const QStringList& valeurs, const QString& defaut) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nom));
        c->setEditable(true);
        c->addItems(valeurs);
        c->setCurrentText(defaut);
        return c;
    };
    auto age = [this](const char* nom) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(nom));
        s->setRange(0, 999);
        return s;
    };
    auto image = [this](const char* nom) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setFixedSize(120, 120);
        l->setFrameShape(QFrame::Box);
        l->setScaledContents(true);
        return l;
    };
    auto bouton = [this](const QString& texte, const char* nom) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    EditNomEtablissementFrancais = edit("EditNomEtablissementFrancais", 100);
    EditNomEtablissementFrancais->setReadOnly(true);
    EditNomEtablissementAnglais = edit("EditNomEtablissementAnglais", 100);
    EditDeviseFrancias = edit("EditDeviseFrancias", 100);
    EditDeviseAnglais = edit("EditDeviseAnglais", 100);
    EditBoitePostale = edit("EditBoitePostale", 100);
    EditTelephone = edit("EditTelephone", 50);
    EditFax = edit("EditFax", 50);
    EditAdresse = edit("EditAdresse", 100);
    EditLocalisation = edit("EditLocalisation", 200);
    EditVille = edit("EditVille", 100);
    ComboBoxPrefixeRegion = liste("ComboBoxPrefixeRegion", {"du", "de", "de la", "de l'"}, QStringLiteral("du"));
    EditRegionFr = edit("EditRegionFr", 100);
    EditRegionEn = edit("EditRegionEn", 100);
    ComboBoxPrefixeDepartement =
        liste("ComboBoxPrefixeDepartement", {"du", "de", "de la", "de l'", "des"}, QStringLiteral("du"));
    EditDepartementFr = edit("EditDepartementFr", 100);
    EditDepartementEn = edit("EditDepartementEn", 100);
    EditSession = edit("EditSession", 9);
    EditSession->setReadOnly(true);
    ComboBoxCiviliteResponsableEtablissement = liste("ComboBoxCiviliteResponsableEtablissement",
                                                     {"Mlle", "Mme", "Mr.", "Sr.", "Abbé"}, QStringLiteral("Mr."));
    EditResponsableEtablissement = edit("EditResponsableEtablissement", 200);
    ComboBoxPrefixeQualiteResponsableEtablissement = liste("ComboBoxPrefixeQualiteResponsableEtablissement",
                                                           {"Le", "La", "L'", "L'Abbé", "La Sœur"}, QStringLiteral("Le"));
    ComboBoxQualiteResponsableEtablissement =
        liste("ComboBoxQualiteResponsableEtablissement", {"Proviseur", "Directeur", "Directrice", "Principal"},
              QStringLiteral("Proviseur"));
    EditCodeEtablissement = edit("EditCodeEtablissement", 9);
    EditCodeCentre = edit("EditCodeCentre", 9);
    JvValidateEditAgeMin = age("JvValidateEditAgeMin");
    JvValidateEditAgeMax = age("JvValidateEditAgeMax");
    ImageLogo = image("ImageLogo");
    ImageSignature = image("ImageSignature");
    ButtonChargerLogo = bouton(QStringLiteral("Charger le logo"), "ButtonChargerLogo");
    ButtonSupprimerLogo = bouton(QStringLiteral("Supprimer le logo"), "ButtonSupprimerLogo");
    Button1 = bouton(QStringLiteral("Charger la signature"), "Button1");
    Button2 = bouton(QStringLiteral("Supprimer la signature"), "Button2");
    ButtonEnregistrer = bouton(QStringLiteral("Enregistrer"), "ButtonEnregistrer");
    ButtonEnregistrer->setDefault(true);
    ButtonFermer = bouton(QStringLiteral("Fermer"), "ButtonFermer");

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
    images->addWidget(new QLabel(QStringLiteral("Logo : "), this), 0, 0);
    images->addWidget(ImageLogo, 1, 0, 1, 2);
    images->addWidget(ButtonChargerLogo, 2, 0);
    images->addWidget(ButtonSupprimerLogo, 2, 1);
    images->addWidget(new QLabel(QStringLiteral("Signature : "), this), 3, 0);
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
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TParametresEtablissementF::SetLogo(const QImage& image)
{
    logo_ = image;
    ImageLogo->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void TParametresEtablissementF::SetSignature(const QImage& image)
{
    signature_ = image;
    ImageSignature->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void TParametresEtablissementF::Charger()
{
    TTQDataModule* dm = TQDataModule;
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT id, nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, fax, "
                                            "adresse, localisation, ville, prefixe_region, region, region_en, "
                                            "prefixe_departement, departement, departement_en, civilite_responsable, "
                                            "nom_responsable, prefixe_qualite_responsable, qualite_responsable, "
                                            "code_etablissement, code_centre, age_min, age_max, logo, signature_responsable "
                                            "FROM configuration ORDER BY id LIMIT 1"));
    const bool ecrire = Session().CanEditArchive;
    for (QPushButton* b : {ButtonEnregistrer, ButtonChargerLogo, ButtonSupprimerLogo}) b->setEnabled(ecrire);
    // An empty table leaves the fields blank; saving creates the row.
    const bool ligne = !d->IsEmpty();
    auto texte = [d, ligne](const char* colonne) {
        return ligne ? d->FieldByName(QString::fromLatin1(colonne)).AsString() : QString();
    };
    const QList<QPair<QLineEdit*, const char*>> champs{
        {EditNomEtablissementFrancais, "nom_fr"}, {EditNomEtablissementAnglais, "nom_en"},
        {EditDeviseFrancias, "devise_fr"},       {EditDeviseAnglais, "devise_en"},
        {EditBoitePostale, "boite_postale"},     {EditTelephone, "telephone"},
        {EditFax, "fax"},                        {EditAdresse, "adresse"},
        {EditLocalisation, "localisation"},      {EditVille, "ville"},
        {EditRegionFr, "region"},                {EditRegionEn, "region_en"},
        {EditDepartementFr, "departement"},      {EditDepartementEn, "departement_en"},
        {EditResponsableEtablissement, "nom_responsable"},
        {EditCodeEtablissement, "code_etablissement"}, {EditCodeCentre, "code_centre"},
    };
    for (const auto& [champ, colonne] : champs) champ->setText(texte(colonne));
    if (ligne) {
        ComboBoxPrefixeRegion->setCurrentText(texte("prefixe_region"));
        ComboBoxPrefixeDepartement->setCurrentText(texte("prefixe_departement"));
        ComboBoxCiviliteResponsableEtablissement->setCurrentText(texte("civilite_responsable"));
        ComboBoxPrefixeQualiteResponsableEtablissement->setCurrentText(texte("prefixe_qualite_responsable"));
        ComboBoxQualiteResponsableEtablissement->setCurrentText(texte("qualite_responsable"));
    }
    EditSession->setText(Session().Annee);
    auto image = [d, ligne](const char* colonne) {
        const QImage i = ligne ? TParametre::BlobToPicture(d->FieldByName(QString::fromLatin1(colonne)).AsBytes()) : QImage();
        return i.isNull() ? ImageBlanche() : i;
    };
    logoParDefaut_ = image("logo");
    SetLogo(logoParDefaut_);
    SetSignature(image("signature_responsable"));
    JvValidateEditAgeMin->setValue(ligne && !d->FieldByName(QStringLiteral("age_min")).IsNull()
                                       ? d->FieldByName(QStringLiteral("age_min")).AsInteger() : 8);
    JvValidateEditAgeMax->setValue(ligne && !d->FieldByName(QStringLiteral("age_max")).IsNull()
                                       ? d->FieldByName(QStringLiteral("age_max")).AsInteger() : 30);
    d->Close();
    MenuOuverture::Legende(this, QStringLiteral(" - Paramètres globaux de l'établissement"));
    if (!Garde) Garde = new TGardeSaisie(this);
    Garde->Enregistre();
}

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

void TParametresEtablissementF::ButtonChargerLogoClick()
{
    const QString chemin = SelectOpenFile(QStringLiteral("Charger le logo"), QString(), QStringLiteral("Images BMP (*.bmp *.BMP)"));
    if (chemin.isEmpty()) return;
    QImage image;
    if (const QString r = ChargerImageBmp(chemin, image); !r.isEmpty()) {
        SetLogo(logoParDefaut_);
        Refuser(r, TMsgDlgType::mtWarning);
        return;
    }
    SetLogo(image);
}

void TParametresEtablissementF::Button1Click()
{
    const QString chemin =
        SelectOpenFile(QStringLiteral("Charger la signature"), QString(), QStringLiteral("Images BMP (*.bmp *.BMP)"));
    if (chemin.isEmpty()) return;
    QImage image;
    if (const QString r = ChargerImageBmp(chemin, image); !r.isEmpty()) {
        SetSignature(ImageBlanche());
        PlayFailureSound();
        ShowMessage(r);
        return;
    }
    SetSignature(image);
}

void TParametresEtablissementF::ButtonSupprimerLogoClick()
{
    if (MessageDlg(QStringLiteral("Confirmez-vous la suppression du logo?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    SetLogo(ImageBlanche());
    PlaySuccessSound();
}

void TParametresEtablissementF::Button2Click()
{
    if (MessageDlg(QStringLiteral("Confirmez-vous la suppression de la signature?"), TMsgDlgType::mtConfirmation, mbYesNo)
        != mrYes)
        return;
    SetSignature(ImageBlanche());
    PlaySuccessSound();
}

void TParametresEtablissementF::ButtonEnregistrerClick()
{
    const TIdentiteEtablissement s = Saisie();
    if (const QString r = RefusIdentite(s); !r.isEmpty()) {
        MessageDlg(r, TMsgDlgType::mtError, mbOK);
        return;
    }
    if (!EnregistrerIdentite(s)) return;
    MessageDlg(QStringLiteral("Les paramètres de l'établissement sont enregistrés."), TMsgDlgType::mtInformation, mbOK);
    accept();
}

void RegisterParametresEtablissement()
{
    MenuRegistry::Register(QStringLiteral("ParametresGlobauxMenuItem"), [](const TMenuContext& context) {
        TParametresEtablissementF form(context.Owner);
        form.Charger();
        ShowModal(&form);
    });
}
