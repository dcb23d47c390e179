#include "modifelvU.h"

#include "Database.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "DonneesFicheEleve.h"
#include "FicheEleveU.h"
#include "JournalU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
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
    const TChampsFicheEleve champs = CreerChampsFicheEleve(
        this, {"DateTimePickerDteNais", "EditLieuDeNaissance", "EditNationnalite", "MemoAdresse", "EditMatNationnal", 30});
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
    EditClasse = edit("EditClasse", 15);
    EditClasse->setReadOnly(true);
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

    auto garde = [this](void (TModifElv::*handler)()) { return GardeEleve(this, handler); };
    connect(BitBtnLoadPhoto, &QPushButton::clicked, this, garde(&TModifElv::BitBtnLoadPhotoClick));
    connect(BitBtnClearPhoto, &QPushButton::clicked, this, garde(&TModifElv::BitBtnClearPhotoClick));
    connect(BitBtn3, &QPushButton::clicked, this, garde(&TModifElv::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, garde(&TModifElv::BitBtn4Click));
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(DateTimePickerDteNais, &QDateEdit::dateChanged, this, [this] {
        if (!chargement_) dateInconnue_ = false;
    });
}

void TModifElv::MontrerPhoto()
{
    AfficherPhotoEleve(Image1, PhotoValide ? PhotoAffichee : PhotoDefaut);
}

bool TModifElv::Charger(const QString& Matricule)
{
    TClientDataSet* d = OuvrirFicheEleve(
        QStringLiteral("SELECT E.mat AS mat, nom, pnom, dnais, lnais, sexe, nat, tel, idclasse AS classe, tuteur, pere, redoublant, "
                       "mere, adr, PP.photo, E.mat_nationnal\n"
                       "FROM eleve E INNER JOIN personne P ON P.MAT = E.MAT LEFT JOIN Photos PP ON PP.matricule = E.mat\n"
                       "WHERE E.mat = :mat"),
        Matricule);
    if (!d) return false;
    auto s = [d](const char* f) { return d->FieldByName(QLatin1String(f)).AsString(); };
    EditMatricule->setText(s("mat"));
    EditMatNationnal->setText(s("mat_nationnal"));
    EditNom->setText(s("nom"));
    EditPrenom->setText(s("pnom"));
    const TField dnais = d->FieldByName(QStringLiteral("dnais"));
    chargement_ = true;
    dateInconnue_ = dnais.IsNull();
    DateTimePickerDteNais->setDate(dnais.IsNull() ? QDate::currentDate() : dnais.AsDate());
    chargement_ = false;
    EditLieuDeNaissance->setText(s("lnais"));
    // A sex stored in another case reads the same; an unknown one checks neither button, and the
    // save then asks for one.
    const QString sexe = s("sexe").trimmed().toUpper();
    RadioButtonMasculin->setChecked(sexe == QLatin1String("M"));
    RadioButtonFeminin->setChecked(sexe == QLatin1String("F"));
    EditNationnalite->setText(s("nat"));
    EditTelephone->setText(s("tel"));
    MemoAdresse->setPlainText(s("adr"));
    EditPere->setText(s("pere"));
    EditMere->setText(s("mere"));
    EditTuteur->setText(s("tuteur"));
    CheckBoxRedoublant->setChecked(s("redoublant") == QLatin1String("1"));
    EditClasse->setText(s("classe"));
    const TField photo = d->FieldByName(QStringLiteral("photo"));
    PhotoAffichee = photo.IsNull() ? QImage() : TParametre::BlobToPicture(photo.AsBytes());
    PhotoValide = !PhotoAffichee.isNull();
    PhotoModifiee = false;
    d->Close();
    MontrerPhoto();
    return true;
}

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
    if (!form.Charger(Matricule)) {
        PlayFailureSound();
        MessageDlg(MessageEnsembleVide, TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (origine == TOrigine::Doublons) {
        MenuOuverture::Legende(&form, QStringLiteral(" Recherche des doublons."));
    } else {
        form.AppliquerDroits();
        form.setWindowTitle(QStringLiteral("Modification d'un Elève"));
    }
    return ShowModal(&form) == QDialog::Accepted;
}

void TModifElv::BitBtnLoadPhotoClick()
{
    // A refused file changes nothing: the photo on show, stored or loaded, stays.
    QImage image;
    if (ChoisirPhotoEleve(QStringLiteral("Tous (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf);;Bitmaps (*.bmp)"),
                          QStringLiteral(".bmp"), image)
        != TChoixPhotoEleve::Accepte)
        return;
    PhotoAffichee = image;
    PhotoValide = true;
    PhotoModifiee = true;
    MontrerPhoto();
}

void TModifElv::BitBtnClearPhotoClick()
{
    if (MessageDlg(QStringLiteral("Confirmez la suppression de la photo?"), TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk) return;
    PlayFailureSound();
    PhotoAffichee = QImage();
    PhotoValide = false;
    PhotoModifiee = true;
    MontrerPhoto();
}

void TModifElv::BitBtn4Click()
{
    Charger(EditMatricule->text());
}

void TModifElv::BitBtn3Click()
{
    const QString matricule = EditMatricule->text();
    const QString nom = EditNom->text().trimmed();
    const QString prenom = EditPrenom->text().trimmed();
    const QDate dnais = DateTimePickerDteNais->date();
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
    // A student whose birth date is not known keeps it unknown until one is picked.
    QString raison;
    if (!dateInconnue_ && !CheckAgeEleve(dnais, raison)) {
        MessageDlg(QStringLiteral("Opération annulée, Age incorrect.\r\n") + raison, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString matNational = EditMatNationnal->text().trimmed();
    if (!ControleTelephoneEtMatNational(matricule, EditTelephone->text(), matNational)) return;
    const QString question = QuestionHomonymes(EditNom->text(), EditPrenom->text(), matricule);
    if (!question.isEmpty() && MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;

    // The journal row names the stored values, then the new ones.
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT P.nom, P.pnom, E.dnais, E.lnais, E.idclasse FROM personne P, eleve E "
                                            "WHERE P.mat = E.mat AND E.mat = :matricule"),
                             {{QStringLiteral("matricule"), matricule}});
    QString avant;
    if (!d->IsEmpty()) {
        d->First();
        const TField dn = d->FieldByName(QStringLiteral("dnais"));
        avant = matricule + QLatin1Char(' ') + d->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ')
                + d->FieldByName(QStringLiteral("pnom")).AsString() + QLatin1Char(' ') + (dn.IsNull() ? QString() : DateCourte(dn.AsDate()))
                + QLatin1Char(' ') + d->FieldByName(QStringLiteral("lnais")).AsString() + QLatin1Char(' ')
                + d->FieldByName(QStringLiteral("idclasse")).AsString();
    }
    d->Close();
    const QString libelle = QStringLiteral("Modification d'un élève: ") + avant + QStringLiteral(" - >> - ") + matricule + QLatin1Char(' ')
                            + nom + QLatin1Char(' ') + prenom + QLatin1Char(' ') + (dateInconnue_ ? QString() : DateCourte(dnais)) + QLatin1Char(' ')
                            + EditLieuDeNaissance->text().trimmed() + QLatin1Char(' ') + EditClasse->text();

    const bool avecDate = DateTimePickerDteNais->isEnabled() && !dateInconnue_;
    const bool ecrirePhoto = PhotoModifiee;
    const QByteArray photo = ecrirePhoto && PhotoValide ? TParametre::PictureToBlob(PhotoAffichee) : QByteArray();
    const bool ok = EcrireEnTransaction(
        [&] {
            TTQDataModule* dm = TQDataModule;
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("UPDATE personne\nSET nom = :nom, pnom = :pnom, \n"
                                               "nat = :nat, tel = :tel, adr = :adr\nWHERE mat = :matricule"),
                                {{QStringLiteral("nom"), nom},
                                 {QStringLiteral("pnom"), prenom},
                                 {QStringLiteral("nat"), EditNationnalite->text().trimmed()},
                                 {QStringLiteral("tel"), EditTelephone->text().trimmed()},
                                 {QStringLiteral("adr"), MemoAdresse->toPlainText()},
                                 {QStringLiteral("matricule"), matricule}});
            QMap<QString, QVariant> p{{QStringLiteral("pere"), EditPere->text().trimmed()},
                                      {QStringLiteral("mere"), EditMere->text().trimmed()},
                                      {QStringLiteral("tuteur"), EditTuteur->text().trimmed()},
                                      {QStringLiteral("mat_nationnal"), matNational},
                                      {QStringLiteral("lnais"), EditLieuDeNaissance->text().trimmed()},
                                      {QStringLiteral("redoublant"), CheckBoxRedoublant->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
                                      {QStringLiteral("sexe"), RadioButtonMasculin->isChecked() ? QStringLiteral("M") : QStringLiteral("F")},
                                      {QStringLiteral("matricule"), matricule}};
            QString sql = QStringLiteral("UPDATE eleve\nSET  pere = :pere, mere = :mere, tuteur = :tuteur, mat_nationnal = :mat_nationnal, "
                                         "lnais = :lnais, redoublant = :redoublant,\n");
            if (avecDate) {
                sql += QStringLiteral("dnais = :dnais,\n");
                p.insert(QStringLiteral("dnais"), dnais.toString(QStringLiteral("yyyy/MM/dd")));
            }
            sql += QStringLiteral("sexe = :sexe\nWHERE mat = :matricule");
            TTQDataModule::Exec(dm->SQLQuery2, sql, p);
            // The photo row may be missing (a student imported or re-enrolled without one): it is
            // created then. A removed photo is stored as no picture.
            if (ecrirePhoto)
                TTQDataModule::Exec(dm->SQLQuery3,
                                    QStringLiteral("INSERT INTO photos (matricule, photo) VALUES (:matricule, :photo) "
                                                   "ON DUPLICATE KEY UPDATE photo = VALUES(photo)"),
                                    {{QStringLiteral("matricule"), matricule},
                                     {QStringLiteral("photo"), photo.isEmpty() ? QVariant() : QVariant(photo)}});
        },
        {Session().Login, libelle, QStringLiteral("Modification"), QStringLiteral("Gestion des eleves")}, true);
    if (ok) accept();
}

void TModifElv::done(int r)
{
    if (!Rep.isEmpty()) QDir::setCurrent(Rep);
    QDialog::done(r);
}
