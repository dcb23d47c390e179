/*
 * Enters one staff record, new or existing, in a two-tab dialog. The caller sets PhotoDefaut, then
 * calls PreparerAjout or PreparerModification, which set Edit, load the lists, fill the fields and
 * start the guard on unsaved data. BitBtnEnregistrerClick checks the fields, gathers them through
 * Saisie and passes the result with Edit to EnregistrerPersonnel; a change then closes the form,
 * while an addition empties it for the next person. Grade, function and department entries carry
 * objects that hold the ids: Saisie reads them and the destructor frees them.
 */
#include "enregpersU.h"

#include "CheminsMenu.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "DonneesPersonnel.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "enregdeptU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "SaisieDate.h"
#include "StaffListes.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UniteCDepartement.h"
#include "UniteCFonctionPersonnel.h"
#include "UniteCGrade.h"
#include "UnitParametres.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The empty first entry, selected at index 0, stands for no diploma. The combo box is editable, so
// a diploma outside this list can be typed as well.
const QStringList TEnregPers::Diplomes{
    QString(),          QStringLiteral("DEA"),       QStringLiteral("DIPES I"),     QStringLiteral("DIPES II"),
    QStringLiteral("DIPLEG"), QStringLiteral("Maîtrise"), QStringLiteral("DSA"),   QStringLiteral("CAPI"),
    QStringLiteral("DCPJA"),  QStringLiteral("DCJA"),     QStringLiteral("DFAD"),  QStringLiteral("CEP"),
    QStringLiteral("DEI"),    QStringLiteral("DIPCO"),    QStringLiteral("BEPC"),  QStringLiteral("DEAPAS"),
    QStringLiteral("DIPENI"), QStringLiteral("Probatoire"), QStringLiteral("CAPIET"), QStringLiteral("Baccalauréat"),
    QStringLiteral("Licence"), QStringLiteral("MEPS"),    QStringLiteral("DIPEPS I"), QStringLiteral("DIPEPS II"),
    QStringLiteral("CIAEP"),  QStringLiteral("CAP"),      QStringLiteral("B.P."),  QStringLiteral("B.T.S."),
    QStringLiteral("DIPEN II"), QStringLiteral("CEPE")};

namespace {
// Today by the server's clock, so that the dates proposed do not depend on how the workstation is
// set.
QDate AujourdhuiServeur()
{
    return GetServerDateTime().date();
}

// A longueur of 0 sets no limit here: the constructor gives those fields the limit of their column
// through LimiterAuxColonnes.
QLineEdit* NouvelEdit(QWidget* parent, const char* name, int longueur)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (longueur > 0) e->setMaxLength(longueur);
    return e;
}

// A QDateEdit holds a valid date at all times, so the service dates made here cannot be left
// empty, unlike the birth date, which uses TSaisieDate.
QDateEdit* NouvelleDate(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox* NouvelleListe(QWidget* parent, const char* name, const QStringList& items = {}, bool editable = false)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setEditable(editable);
    return c;
}

// Selects the entry of that text; none when the list lacks it.
void Choisir(QComboBox* c, const QString& texte)
{
    // The match respects case. findText gives -1 for a text not found, and setCurrentIndex(-1)
    // clears the selection, so an earlier choice does not remain.
    c->setCurrentIndex(c->findText(texte, Qt::MatchExactly));
}

// The first entry that is a real grade (after the empty entry when the list has one).
int PremierGrade(QComboBox* c)
{
    // An id of -1 marks the empty entry. With an empty entry and two grades the result is 1; with
    // grades only, 0; with the empty entry alone, 1 is not below the count of 1, so -1; an empty
    // list gives -1 too.
    auto* g = ItemObjectAs<TCGrade>(c, 0);
    const int index = g && g->GetId() == -1 ? 1 : 0;
    return index < c->count() ? index : -1;
}

// The three service dates, which start on today; the birth date starts empty.
QList<QDateEdit*> DatesService(const TEnregPers* f)
{
    // One list for the three fields, so that each place that resets them treats them alike.
    return {f->DateTimePickerDateEntreeAdinistration, f->DateTimePickerDateNomination, f->DateTimePickerDatePriseDeService};
}
} // namespace

// Builds the controls and their fixed choices. The grade, function and department lists stay empty
// and Garde is not created until PreparerAjout or PreparerModification runs, so one of them must
// be called before the form is shown.
TEnregPers::TEnregPers(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EnregPers"));
    EditMatricule = NouvelEdit(this, "EditMatricule", 5);
    // The matricule is drawn by CreateMatPers or read from the record, not typed; the field only
    // shows it and gives it back to Saisie.
    EditMatricule->setReadOnly(true);
    ImagePhoto = new QLabel(this);
    ImagePhoto->setObjectName(QStringLiteral("ImagePhoto"));
    ImagePhoto->setFixedSize(160, 160);
    ImagePhoto->setFrameShape(QFrame::Box);
    BitBtn1 = new QPushButton(QStringLiteral("&Charger la photo"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Supprimer la photo"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    PageControlPersonnel = new QTabWidget(this);
    PageControlPersonnel->setObjectName(QStringLiteral("PageControlPersonnel"));
    auto* etatCivil = new QWidget(PageControlPersonnel);
    ComboBoxCivilite = NouvelleListe(etatCivil, "ComboBoxCivilite",
                                     {QStringLiteral("Madame"), QStringLiteral("Mademoiselle"), QStringLiteral("Monsieur"),
                                      QStringLiteral("Sœur"), QStringLiteral("Abbé")});
    // No civility is taken for granted: the user picks one.
    ComboBoxCivilite->setPlaceholderText(QStringLiteral("(à choisir)"));
    // Adding entries to an empty combo box makes the first one current, so the selection is taken
    // back here; the placeholder shows only while the index is -1.
    ComboBoxCivilite->setCurrentIndex(-1);
    EditNom = NouvelEdit(etatCivil, "EditNom", 0);
    EditPrenom = NouvelEdit(etatCivil, "EditPrenom", 0);
    DateTimePickerDateNaissance = new TSaisieDate(etatCivil);
    DateTimePickerDateNaissance->setObjectName(QStringLiteral("DateTimePickerDateNaissance"));
    DateTimePickerDateNaissance->AnsCalendrier = 35;  // an adult's birth date
    EditNationalite = NouvelEdit(etatCivil, "EditNationalite", 0);
    EditCni = NouvelEdit(etatCivil, "EditCni", 0);
    EditNumeroTelephone = NouvelEdit(etatCivil, "EditNumeroTelephone", 0);
    MemoAdresse = new QPlainTextEdit(etatCivil);
    MemoAdresse->setObjectName(QStringLiteral("MemoAdresse"));
    MemoAdresse->setMaximumHeight(70);
    auto* f1 = new QFormLayout(etatCivil);
    f1->addRow(QStringLiteral("Civilité :"), ComboBoxCivilite);
    f1->addRow(QStringLiteral("Nom(s) :"), EditNom);
    f1->addRow(QStringLiteral("Prénom(s) :"), EditPrenom);
    f1->addRow(QStringLiteral("Date de naissance : "), DateTimePickerDateNaissance);
    f1->addRow(QStringLiteral("Nationalité :"), EditNationalite);
    f1->addRow(QStringLiteral("Numéro CNI :"), EditCni);
    f1->addRow(QStringLiteral("Téléphone :"), EditNumeroTelephone);
    f1->addRow(QStringLiteral("Adresse :"), MemoAdresse);
    PageControlPersonnel->addTab(etatCivil, QStringLiteral("État civil et contact"));

    auto* pro = new QWidget(PageControlPersonnel);
    ComboBoxFonction = NouvelleListe(pro, "ComboBoxFonction");
    ComboBoxDiplome = NouvelleListe(pro, "ComboBoxDiplome", Diplomes, true);
    // These words serve as data: Saisie passes on the text itself and PreparerModification looks
    // for it by exact match, so an entry respelled here would no longer be selected for a record
    // holding the old spelling. The same goes for the civilities and the marital situations.
    ComboBoxStatut = NouvelleListe(pro, "ComboBoxStatut",
                                   {QString(), QStringLiteral("Fonctionnaire"), QStringLiteral("Vacataire"), QStringLiteral("Permanant")});
    ComboBoxGrade = NouvelleListe(pro, "ComboBoxGrade");
    EditSpecialite = NouvelEdit(pro, "EditSpecialite", 0);
    ComboBoxDepartement = NouvelleListe(pro, "ComboBoxDepartement");
    BitBtn7 = new QPushButton(QStringLiteral("+"), pro);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn7->setFixedWidth(28);
    BitBtn7->setToolTip(QStringLiteral("Nouveau département"));
    EditMatriculeProfessionnel = NouvelEdit(pro, "EditMatriculeProfessionnel", 0);
    DateTimePickerDateEntreeAdinistration = NouvelleDate(pro, "DateTimePickerDateEntreeAdinistration");
    DateTimePickerDateNomination = NouvelleDate(pro, "DateTimePickerDateNomination");
    DateTimePickerDatePriseDeService = NouvelleDate(pro, "DateTimePickerDatePriseDeService");
    ComboBoxSituationMatrimoniale =
        NouvelleListe(pro, "ComboBoxSituationMatrimoniale",
                      {QStringLiteral("Célibataire"), QStringLiteral("Marié(e)"), QStringLiteral("Divorcé(e)"), QStringLiteral("Veuf/Veuve")});
    auto* dep = new QHBoxLayout;
    dep->addWidget(ComboBoxDepartement, 1);
    dep->addWidget(BitBtn7);
    auto* f2 = new QFormLayout(pro);
    f2->addRow(QStringLiteral("Fonction : "), ComboBoxFonction);
    f2->addRow(QStringLiteral("Diplôme : "), ComboBoxDiplome);
    f2->addRow(QStringLiteral("Statut :"), ComboBoxStatut);
    f2->addRow(QStringLiteral("Grade :"), ComboBoxGrade);
    f2->addRow(QStringLiteral("Spécialité :"), EditSpecialite);
    f2->addRow(QStringLiteral("Département :"), dep);
    f2->addRow(QStringLiteral("Mat. Pro. :"), EditMatriculeProfessionnel);
    f2->addRow(QStringLiteral("Date entrée Adm. : "), DateTimePickerDateEntreeAdinistration);
    f2->addRow(QStringLiteral("Date de Nom. : "), DateTimePickerDateNomination);
    f2->addRow(QStringLiteral("Date de prise de S. : "), DateTimePickerDatePriseDeService);
    f2->addRow(QStringLiteral("Situation Mat. :"), ComboBoxSituationMatrimoniale);
    PageControlPersonnel->addTab(pro, QStringLiteral("Informations professionnelles"));

    BitBtnEnregistrer = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtnEnregistrer->setObjectName(QStringLiteral("BitBtnEnregistrer"));
    BitBtnEnregistrer->setDefault(true);
    BitBtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));

    auto* mat = new QFormLayout;
    mat->addRow(QStringLiteral("Matricule :"), EditMatricule);
    auto* photo = new QVBoxLayout;
    photo->addLayout(mat);
    photo->addWidget(ImagePhoto, 0, Qt::AlignHCenter);
    photo->addWidget(BitBtn1);
    photo->addWidget(BitBtn2);
    photo->addStretch(1);
    auto* milieu = new QHBoxLayout;
    milieu->addLayout(photo);
    milieu->addWidget(PageControlPersonnel, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(BitBtnEnregistrer);
    bas->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(milieu, 1);
    v->addLayout(bas);
    resize(720, 480);

    // Each text holds what its column holds.
    LimiterAuxColonnes({{EditNom, "personne.nom"},
                        {EditPrenom, "personne.pnom"},
                        {EditNationalite, "personne.nat"},
                        {EditCni, "personnel.cni"},
                        {EditNumeroTelephone, "personne.tel"},
                        {MemoAdresse, "personne.adr"},
                        {EditSpecialite, "personnel.spec"},
                        {EditMatriculeProfessionnel, "personnel.matricule_professionnel"},
                        {ComboBoxDiplome, "personnel.diplome"}});

    // The form's own initial values.
    for (QDateEdit* d : DatesService(this)) d->setDate(QDate::currentDate());
    ComboBoxDiplome->setCurrentIndex(0);
    ComboBoxSituationMatrimoniale->setCurrentIndex(0);

    // Reacts to the user's edits only; setText does not emit textEdited, so rewriting the name
    // does not call the handler again. The cursor is put back because setText sends it to the end,
    // which would disturb typing in the middle of a name.
    connect(EditNom, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = EditNom->cursorPosition();
            EditNom->setText(t.toUpper());
            EditNom->setCursorPosition(pos);
        }
    });
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TEnregPers::BitBtnEnregistrerClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TEnregPers::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TEnregPers::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TEnregPers::BitBtn7Click);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TEnregPers::BitBtnFermerClick);
}

// The objects attached to the entries of these three lists are not deleted by the combo boxes.
// They are freed here, while the combo boxes still exist: Qt destroys the child widgets only after
// this body has run.
TEnregPers::~TEnregPers()
{
    FreeComboboxObjects(ComboBoxGrade);
    TCFonctionPersonnel::FreeComboboxFonctionPersonnel(ComboBoxFonction);
    TCDepartement::FreeCombobox(ComboBoxDepartement);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Changes the picture, its flag and the label together, so that what is shown is what Saisie will
// pass on. valide is false for the default picture, which must not be taken for the person's own
// photo.
void TEnregPers::SetPhoto(const QImage& image, bool valide)
{
    Photo = image;
    PhotoValide = valide;
    AfficherPhoto(ImagePhoto, image);
}

void TEnregPers::ChargerDepartements()
{
    TCDepartement::LoadCombobox(ComboBoxDepartement, Session().Annee, false);
    // The first department is proposed; with none in the list the index is -1, a case that the
    // save refuses with its own message.
    ComboBoxDepartement->setCurrentIndex(ComboBoxDepartement->count() > 0 ? 0 : -1);
}

// Resets the texts, the civility, the birth date, the photo and the tab, and draws a new
// matricule. The other lists and the service dates are left to the callers, which set them after
// this call.
void TEnregPers::ViderChamps()
{
    // The number is proposed, not reserved: another workstation can take it before the save, which
    // then draws another.
    EditMatricule->setText(CreateMatPers(Session().Annee));
    ComboBoxCivilite->setCurrentIndex(-1);  // to be chosen
    DateTimePickerDateNaissance->Vider();
    for (QLineEdit* e : {EditNom, EditPrenom, EditCni, EditNumeroTelephone, EditSpecialite, EditMatriculeProfessionnel}) e->clear();
    EditNationalite->setText(QStringLiteral("Camerounaise"));
    MemoAdresse->setPlainText(QStringLiteral("Yaoundé"));
    // Shows whatever PhotoDefaut holds at this moment, so the caller must have set it before
    // preparing the form.
    SetPhoto(PhotoDefaut, false);
    PageControlPersonnel->setCurrentIndex(0);
}

// Prepares an empty record. With DepuisListe true, usual values are proposed: the first real grade
// and function, "Fonctionnaire", "Célibataire" and the server's date. With false, grade, function
// and status start without a value. The lists are loaded first, since the selections need their
// entries.
void TEnregPers::PreparerAjout(bool DepuisListe)
{
    Edit = false;
    ChargerDepartements();
    LoadComboboxGrade(ComboBoxGrade, false);
    TCFonctionPersonnel::LoadComboboxFonctionPersonnel(ComboBoxFonction, false, true);
    ViderChamps();
    if (DepuisListe) {
        ComboBoxGrade->setCurrentIndex(PremierGrade(ComboBoxGrade));
        // Entry 0 is the empty one, so the first real function is entry 1; when the count is 1
        // only the empty entry exists, and it is selected.
        ComboBoxFonction->setCurrentIndex(ComboBoxFonction->count() > 1 ? 1 : 0);
        const QDate aujourdhui = AujourdhuiServeur();
        for (QDateEdit* d : DatesService(this)) d->setDate(aujourdhui);
        ComboBoxDiplome->setCurrentIndex(0);
        Choisir(ComboBoxStatut, QStringLiteral("Fonctionnaire"));
        Choisir(ComboBoxSituationMatrimoniale, QStringLiteral("Célibataire"));
    } else {
        ComboBoxGrade->setCurrentIndex(-1);
        ComboBoxFonction->setCurrentIndex(0);  // the empty entry
        ComboBoxStatut->setCurrentIndex(0);    // empty status
    }
    TQDataModule->CloseAllDataSet();
    // Created once and reused if the form is prepared again. Enregistre comes last, so that the
    // proposed values count as the starting state and not as unsaved typing.
    if (!Garde) Garde = new TGardeSaisie(this);
    Garde->Enregistre();
}

// Fills the form from the current row of ligne, which must not be null and must already be on the
// record to change. List choices are found by the names shown, not by ids, so each list is loaded
// before its value is looked for.
void TEnregPers::PreparerModification(TDataSet* ligne)
{
    Edit = true;
    PhotoValide = false;
    ChargerDepartements();
    TCFonctionPersonnel::LoadComboboxFonctionPersonnel(ComboBoxFonction, false, true);
    // Short reader of a field's text; where a null must be told from an empty text, the code below
    // asks the field itself.
    auto s = [ligne](const char* f) { return ligne->FieldByName(QLatin1String(f)).AsString(); };
    EditMatricule->setText(s("matricule"));
    Choisir(ComboBoxCivilite, s("civilite"));
    Choisir(ComboBoxDiplome, s("diplome"));
    Choisir(ComboBoxStatut, s("statut"));
    // Replaces the first department, which ChargerDepartements has just selected. When the
    // record's department is not in the list loaded for the session's year, nothing stays selected
    // and the save asks for one.
    Choisir(ComboBoxDepartement, s("nom_departement"));
    Choisir(ComboBoxSituationMatrimoniale, s("situation_matrimoniale"));
    EditNom->setText(s("nom"));
    EditPrenom->setText(s("prenom"));
    EditNationalite->setText(s("nationalite"));
    EditCni->setText(s("cni"));
    EditNumeroTelephone->setText(s("numero_telephone"));
    MemoAdresse->setPlainText(s("adresse"));
    EditSpecialite->setText(s("specialite"));
    EditMatriculeProfessionnel->setText(s("matricule_professionnel"));
    if (ligne->FieldByName(QStringLiteral("id_fonction")).IsNull())
        ComboBoxFonction->setCurrentIndex(0);
    else
        Choisir(ComboBoxFonction, s("nom_fonction"));
    // The birth date as stored, empty when none was given; a service date not given shows today.
    const TField naissance = ligne->FieldByName(QStringLiteral("date_naissance"));
    DateTimePickerDateNaissance->setDate(naissance.IsNull() ? QDate() : naissance.AsDate());
    const QDate aujourdhui = AujourdhuiServeur();
    // Pairs each service date field with its column, so that the three follow the same rule for a
    // null.
    const struct {
        QDateEdit* edit;
        const char* champ;
    } dates[] = {{DateTimePickerDateEntreeAdinistration, "date_entree_administration"},
                 {DateTimePickerDateNomination, "date_nomination"},
                 {DateTimePickerDatePriseDeService, "date_prise_service"}};
    for (const auto& d : dates) {
        const TField f = ligne->FieldByName(QLatin1String(d.champ));
        d.edit->setDate(f.IsNull() ? aujourdhui : f.AsDate());
    }
    const QString matricule = s("matricule");
    // The photo is fetched by matricule, not taken from ligne. A null image leads to the default
    // picture with the flag false; a stored one is kept with the flag true, so that saving the
    // record unchanged passes the same photo on.
    const QImage stockee = LirePhotoPersonnel(matricule);
    if (stockee.isNull())
        SetPhoto(PhotoDefaut, false);
    else
        SetPhoto(stockee, true);
    // For a record without grade, entry 0 is selected below; Saisie reads an entry whose id is -1
    // as no grade.
    LoadComboboxGrade(ComboBoxGrade, true);
    if (ligne->FieldByName(QStringLiteral("intitule_grade")).IsNull())
        ComboBoxGrade->setCurrentIndex(0);
    else
        Choisir(ComboBoxGrade, s("intitule_grade"));
    // Done only when nothing more is to be read from ligne.
    TQDataModule->CloseAllDataSet();
    PageControlPersonnel->setCurrentIndex(0);
    if (!Garde) Garde = new TGardeSaisie(this);
    Garde->Enregistre();
}

// Copies the fields into one value and checks nothing: BitBtnEnregistrerClick must have done so.
// Where a list has no usable entry selected, the id and the name keep the defaults of
// TSaisiePersonnel.
TSaisiePersonnel TEnregPers::Saisie() const
{
    TSaisiePersonnel s;
    s.Matricule = EditMatricule->text();
    s.Civilite = ComboBoxCivilite->currentIndex() < 0 ? QString() : ComboBoxCivilite->currentText();
    // Capitals are applied again because the handler of EditNom does not run for a name set by
    // PreparerModification.
    s.Nom = EditNom->text().trimmed().toUpper();
    s.Prenom = EditPrenom->text().trimmed();
    s.Nationalite = EditNationalite->text().trimmed();
    s.Cni = EditCni->text().trimmed();
    s.Telephone = EditNumeroTelephone->text().trimmed();
    s.Adresse = MemoAdresse->toPlainText().trimmed();
    s.Diplome = ComboBoxDiplome->currentText();
    s.Statut = ComboBoxStatut->currentText().trimmed();
    s.Specialite = EditSpecialite->text().trimmed();
    s.MatriculeProfessionnel = EditMatriculeProfessionnel->text().trimmed();
    s.SituationMatrimoniale = ComboBoxSituationMatrimoniale->currentText();
    // An empty field gives an invalid QDate, which means no birth date; a text that is not a date
    // has been refused before this point.
    s.DateNaissance = DateTimePickerDateNaissance->date();
    s.DateEntreeAdministration = DateTimePickerDateEntreeAdinistration->date();
    s.DateNomination = DateTimePickerDateNomination->date();
    s.DatePriseService = DateTimePickerDatePriseDeService->date();
    // The number comes from the object attached to the entry, the name from the text shown, so
    // both describe the same department.
    if (auto* d = ItemObjectAs<TCDepartement>(ComboBoxDepartement, ComboBoxDepartement->currentIndex())) {
        s.Departement = d->GetNum();
        s.NomDepartement = ComboBoxDepartement->currentText();
    }
    auto* f = ItemObjectAs<TCFonctionPersonnel>(ComboBoxFonction, ComboBoxFonction->currentIndex());
    // The empty entry has an object too, with id -1. Without this test, -1 would go on as if it
    // were the id of a real function; the grade below follows the same rule.
    if (f && f->GetId() != -1) {
        s.IdFonction = f->GetId();
        s.NomFonction = ComboBoxFonction->currentText();
    }
    auto* g = ItemObjectAs<TCGrade>(ComboBoxGrade, ComboBoxGrade->currentIndex());
    if (g && g->GetId() != -1) {
        s.IdGrade = g->GetId();
        s.NomGrade = ComboBoxGrade->currentText();
    }
    // Passed along with the picture because Photo also holds the default picture, which only this
    // flag tells from a real one.
    s.PhotoValide = PhotoValide;
    s.Photo = Photo;
    return s;
}

// Checks the fields one after the other, stops at the first refusal and writes only when all have
// passed. The values are then taken once, by Saisie, and serve both the write and the message.
void TEnregPers::BitBtnEnregistrerClick()
{
    // A name made of blanks counts as empty, since Saisie would trim it to nothing.
    if (EditNom->text().trimmed().isEmpty()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Vous devez saisir le nom."), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (ComboBoxCivilite->currentIndex() < 0) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Vous devez choisir la civilité."), TMsgDlgType::mtError, mbOK);
        // The tab is brought to the front first: the button can be pressed from the other tab,
        // where the field to correct is hidden.
        PageControlPersonnel->setCurrentIndex(0);
        ComboBoxCivilite->setFocus();
        return;
    }
    // The birth date may stay empty; what is typed there must be a date.
    if (!DateTimePickerDateNaissance->Vide() && !DateTimePickerDateNaissance->date().isValid()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("La date de naissance « %1 » n'est pas une date : saisissez-la sous la forme jj/mm/aaaa, "
                                  "par exemple 12/03/1980, ou laissez-la vide.")
                       .arg(DateTimePickerDateNaissance->text()),
                   TMsgDlgType::mtError, mbOK);
        PageControlPersonnel->setCurrentIndex(0);
        DateTimePickerDateNaissance->setFocus();
        return;
    }
    // Tests the attached object rather than the index, because Saisie takes the department number
    // from it. The message tells an empty list, where a department must first be created, from a
    // list where none is selected.
    if (!ItemObjectAs<TCDepartement>(ComboBoxDepartement, ComboBoxDepartement->currentIndex())) {
        PlayFailureSound();
        MessageDlg(ComboBoxDepartement->count() == 0
                       ? QStringLiteral("Aucun département n'est enregistré : chaque membre du personnel appartient à un "
                                        "département.\r\nCréez-en un avec le bouton « + » à côté de la liste, ou dans ")
                             + CheminMenuDepartements + QLatin1Char('.')
                       : QStringLiteral("Vous devez choisir un département."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    const QString matPro = EditMatriculeProfessionnel->text().trimmed();
    // May be left empty; otherwise exactly 8 characters are needed once the blanks around are
    // removed, so 7 or 9 are refused.
    if (!matPro.isEmpty() && matPro.size() != 8) {
        MessageDlg(QStringLiteral("Le matricule professionnel n'est pas correct."), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The empty first entry has index 0 and passes. An index of -1 comes from Choisir, when the
    // stored status is not among the entries.
    if (ComboBoxStatut->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Vous devez choisir le statut."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const TSaisiePersonnel saisie = Saisie();
    const bool ok = EnregistrerPersonnel(saisie, Edit);
    // Placed before the test of ok, so that the datasets are closed after a failed save as well.
    TQDataModule->CloseAllDataSet();
    if (!ok) {
        // A matricule taken meanwhile (from another workstation) would refuse every later save:
        // the form draws a free one, so that the next click saves what was typed.
        if (!Edit && MatriculePersonnelPris(EditMatricule->text())) EditMatricule->setText(CreateMatPers(Session().Annee));
        // Everything typed stays in the form, so the user can press the button again.
        return;
    }
    // Built now, because after an addition the department list is set back to its first entry
    // before the message is shown.
    const QString message = MessagePersonnelEnregistre(saisie, Edit, ComboBoxDepartement->currentText());
    if (Edit) {
        // Over the form, before it closes.
        MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
        accept();
        return;
    }
    // Ready for the next staff member, under a fresh matricule.
    ViderChamps();
    // The next person starts from the same proposals as PreparerAjout(true), however the form was
    // opened. The date is asked of the server again, as the form can stay open past midnight. The
    // lists are not reloaded: their entries and objects still serve.
    const QDate aujourdhui = AujourdhuiServeur();
    for (QDateEdit* d : DatesService(this)) d->setDate(aujourdhui);
    ComboBoxFonction->setCurrentIndex(ComboBoxFonction->count() > 1 ? 1 : 0);
    ComboBoxDiplome->setCurrentIndex(0);
    Choisir(ComboBoxStatut, QStringLiteral("Fonctionnaire"));
    ComboBoxGrade->setCurrentIndex(PremierGrade(ComboBoxGrade));
    ComboBoxDepartement->setCurrentIndex(ComboBoxDepartement->count() > 0 ? 0 : -1);
    Choisir(ComboBoxSituationMatrimoniale, QStringLiteral("Célibataire"));
    TQDataModule->CloseAllDataSet();
    // The emptied form becomes the reference before the message opens, so the person just saved no
    // longer counts as unsaved data.
    if (Garde) Garde->Enregistre();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

// Leaves the photo alone when no file is chosen. An accepted file replaces it; a refused one
// brings back the default picture with the flag false, so the photo shown before is dropped as
// well. The record itself changes only at the save.
void TEnregPers::BitBtn1Click()
{
    const QString fichier = SelectOpenFile(QStringLiteral("Charger la photo"), QString(), FiltreImagesBmp);
    if (fichier.isEmpty()) return;
    QImage image;
    QString raison;
    // Each value of TChoixPhoto has its case and returns; a value added to the enumeration needs
    // its own case, or the user would get no answer.
    switch (LirePhoto(fichier, image, &raison)) {
    case TChoixPhoto::Acceptee:
        SetPhoto(image, true);
        return;
    case TChoixPhoto::FormatIncorrect:
        SetPhoto(PhotoDefaut, false);
        PlayFailureSound();
        MessageDlg(QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .bmp"),
                   TMsgDlgType::mtWarning, mbOK);
        return;
    case TChoixPhoto::TropGrande:
        SetPhoto(PhotoDefaut, false);
        PlayFailureSound();
        MessageDlg(QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko."), TMsgDlgType::mtWarning, mbOK);
        return;
    case TChoixPhoto::Endommagee:
        SetPhoto(PhotoDefaut, false);
        PlayFailureSound();
        // This outcome has several causes, too many pixels or data cut off, so the text comes from
        // LirePhoto instead of being fixed here.
        MessageDlg(raison, TMsgDlgType::mtWarning, mbOK);
        return;
    }
}

// The question has No as its default answer, so pressing Enter at once keeps the photo. Yes
// changes only the form: the default picture returns with the flag false, and the save passes that
// on.
void TEnregPers::BitBtn2Click()
{
    if (MessageDlgDefaut(QStringLiteral("Confirmez la suppression de la photo?"), TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    PlayFailureSound();
    SetPhoto(PhotoDefaut, false);
}

// Lets the user create a missing department without leaving the record. When the dialog gives
// none, the list and its selection stay as they were.
void TEnregPers::BitBtn7Click()
{
    // The department entry dialog.
    int num = -1;
    QString nom;
    if (!AjouterDepartementDepuisPersonnel(this, num, nom)) return;
    // The new object goes to the list entry and is freed with the others by the destructor, so it
    // must not be deleted here.
    AddItemObject(ComboBoxDepartement, nom, new TCDepartement(num, nom));
    // Selects the entry just added, which is the last one; the rest of the form keeps what was
    // typed.
    ComboBoxDepartement->setCurrentIndex(ComboBoxDepartement->count() - 1);
}

// Opens the form for an addition without proposed values; a new form is built at each opening and
// destroyed when its modal run ends.
void RegisterEnregPers()
{
    MenuRegistry::Register(QStringLiteral("FichierEnseignantNouveauMenuItem"), [](const TMenuContext& context) {
        TEnregPers form(context.Owner);
        // Must come before PreparerAjout, which shows this picture through ViderChamps; set later,
        // the form would open without it.
        form.PhotoDefaut = context.Photo;
        form.PreparerAjout(false);
        MenuOuverture::Legende(&form, QStringLiteral(" - Enregistrer un nouveau personnel"));
        CenterForm(&form);
        ShowModal(&form);
    });
}
