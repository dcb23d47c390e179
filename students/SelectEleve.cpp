/*
 * Lets the user gather students from one or several classes, then builds a card report from them
 * and previews it. Changing the level reloads the classes; changing the class, a search field or a
 * box rereads the upper list, while the lower one is kept. Each row carries a TCEleve object that
 * moves with it from list to list. The report is given the same pointers, so the rows must outlive
 * it. chargement_ is raised while code refills or ticks the widgets, and goes to GardeEleve with
 * the handlers.
 */
#include "SelectEleve.h"

#include "CarteScolaireStandardU.h"
#include "CheminsMenu.h"
#include "Dialogs.h"
#include "DonneesCarteScolaire.h"
#include "FicheEleveU.h"
#include "LignesNommees.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuickRep.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteCNiveau.h"
#include "UnitParametres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Moves the checked items of one list to the end of the other, unchecked, with their objects.
void Deplacer(QListWidget* de, QListWidget* vers)
{
    // The index stays put after a row is taken, since the next row slides into its place. With A,
    // B ticked, C ticked and D, B leaves row 1, C becomes row 1 and leaves too, then D is passed
    // over: the other list receives B, then C.
    for (int i = 0; i < de->count();) {
        if (de->item(i)->checkState() != Qt::Checked) {
            ++i;
            continue;
        }
        QListWidgetItem* item = de->takeItem(i);
        // Unticked while it belongs to neither list, so neither emits itemChanged for it; addItem
        // then gives the item its new owner.
        item->setCheckState(Qt::Unchecked);
        vers->addItem(item);
    }
}

// Each row whose state changes makes the list emit itemChanged, so the callers raise chargement_
// around this loop and set the count label themselves afterwards.
void CocherTout(QListWidget* liste, bool on)
{
    for (int i = 0; i < liste->count(); ++i) liste->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int Coches(const QListWidget* liste)
{
    int n = 0;
    for (int i = 0; i < liste->count(); ++i) n += liste->item(i)->checkState() == Qt::Checked;
    return n;
}

// A "Tout sélectionner" box clicked by the user: unchecked or checked, never left grey.
Qt::CheckState EtatClique(QCheckBox* box)
{
    // A click on an empty tristate box gives grey before ticked; that grey is pushed on to ticked,
    // so one click selects everything. Tristate is then switched off, and further clicks go
    // between ticked and empty only.
    if (box->checkState() == Qt::PartiallyChecked) box->setCheckState(Qt::Checked);
    box->setTristate(false);
    return box->checkState();
}

} // namespace

TSelectEleveForm::TSelectEleveForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectEleveForm"));
    setWindowTitle(QStringLiteral("Cartes d'identité scolaires"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxNiveau = named(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = named(new QComboBox(this), "ComboBoxClasse");
    EditMatricule = named(new QLineEdit(this), "EditMatricule");
    EditNom = named(new QLineEdit(this), "EditNom");
    CheckBoxElevesEnRegleUniquement =
        named(new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this), "CheckBoxElevesEnRegleUniquement");
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckBoxEleveAvecPhotos =
        named(new QCheckBox(QStringLiteral("Uniquement les élèves ayant une photo"), this), "CheckBoxEleveAvecPhotos");
    CheckBoxSelectAllAvailable = named(new QCheckBox(QStringLiteral("Tout sélectionner"), this), "CheckBoxSelectAllAvailable");
    CheckListBoxAvailable = named(new QListWidget(this), "CheckListBoxAvailable");
    ButtonDown = named(new QPushButton(QStringLiteral("Down"), this), "ButtonDown");
    ButtonUp = named(new QPushButton(QStringLiteral("Up"), this), "ButtonUp");
    CheckBoxSelectAllSelected = named(new QCheckBox(QStringLiteral("Tout sélectionner"), this), "CheckBoxSelectAllSelected");
    CheckListBoxSelected = named(new QListWidget(this), "CheckListBoxSelected");
    LabelTotal = named(new QLabel(QStringLiteral("Total : "), this), "LabelTotal");
    LabelSelection = named(new QLabel(QStringLiteral("Sélection : 0"), this), "LabelSelection");
    ButtonTransferer = named(new QPushButton(QStringLiteral("&Générer"), this), "ButtonTransferer");
    ButtonFermer = named(new QPushButton(QStringLiteral("&Fermer"), this), "ButtonFermer");
    // The item texts are padded columns.
    CheckListBoxAvailable->setFont(QFont(QStringLiteral("Monospace")));
    CheckListBoxSelected->setFont(QFont(QStringLiteral("Monospace")));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Niveau : "), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Matricule :"), EditMatricule);
    f->addRow(QStringLiteral("Noms : "), EditNom);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(CheckBoxElevesEnRegleUniquement);
    boxes->addWidget(CheckBoxEleveAvecPhotos);
    boxes->addStretch();
    auto* moves = new QHBoxLayout;
    moves->addWidget(CheckBoxSelectAllSelected);
    moves->addStretch();
    moves->addWidget(ButtonDown);
    moves->addWidget(ButtonUp);
    auto* counts = new QHBoxLayout;
    counts->addWidget(LabelTotal);
    counts->addWidget(LabelSelection);
    counts->addStretch();
    counts->addWidget(ButtonTransferer);
    counts->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(boxes);
    v->addWidget(CheckBoxSelectAllAvailable);
    v->addWidget(CheckListBoxAvailable, 1);
    v->addLayout(moves);
    v->addWidget(CheckListBoxSelected, 1);
    v->addLayout(counts);
    resize(760, 640);

    // Hands over the address of chargement_, not its value, so the guard can see the flag as it
    // stands when the signal arrives.
    auto garde = [this](void (TSelectEleveForm::*handler)()) { return GardeEleve(this, handler, &chargement_); };
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, garde(&TSelectEleveForm::ComboBoxNiveauChange));
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TSelectEleveForm::RefreshCheckListBoxAvailable));
    // textEdited is emitted for typing only, so the setText below does not call this lambda again.
    // setText sends the cursor to the end: typing a between 12 and 4 gives 12a4 with the cursor at
    // 3, and without restoring that 3 the next character would land after the 4.
    connect(EditMatricule, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = EditMatricule->cursorPosition();
            EditMatricule->setText(t.toUpper());
            EditMatricule->setCursorPosition(pos);
        }
    });
    connect(EditMatricule, &QLineEdit::textChanged, this, garde(&TSelectEleveForm::RefreshCheckListBoxAvailable));
    connect(EditNom, &QLineEdit::textChanged, this, garde(&TSelectEleveForm::RefreshCheckListBoxAvailable));
    // clicked, unlike toggled, is emitted for the user's action and not when code calls setChecked
    // or setCheckState, so the handlers can repaint the select-all boxes without calling
    // themselves.
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, garde(&TSelectEleveForm::RefreshCheckListBoxAvailable));
    connect(CheckBoxEleveAvecPhotos, &QCheckBox::clicked, this, garde(&TSelectEleveForm::RefreshCheckListBoxAvailable));
    connect(CheckBoxSelectAllAvailable, &QCheckBox::clicked, this, garde(&TSelectEleveForm::CheckBoxSelectAllAvailableClick));
    connect(CheckBoxSelectAllSelected, &QCheckBox::clicked, this, garde(&TSelectEleveForm::CheckBoxSelectAllSelectedClick));
    connect(CheckListBoxAvailable, &QListWidget::itemChanged, this, garde(&TSelectEleveForm::CheckListBoxAvailableClick));
    connect(CheckListBoxSelected, &QListWidget::itemChanged, this, garde(&TSelectEleveForm::CheckListBoxAvailableClick));
    connect(ButtonDown, &QPushButton::clicked, this, garde(&TSelectEleveForm::ButtonDownClick));
    connect(ButtonUp, &QPushButton::clicked, this, garde(&TSelectEleveForm::ButtonUpClick));
    connect(ButtonTransferer, &QPushButton::clicked, this, garde(&TSelectEleveForm::ButtonTransfererClick));
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::close);
}

TSelectEleveForm::~TSelectEleveForm()
{
    // The report refers to the students of the selected list: it goes first.
    delete CarteScolaire;
    // Emptying the combo boxes changes their current index, which must not start a reload in a
    // form being destroyed. The objects attached to the rows are released here, while the widgets
    // still exist; Qt deletes the child widgets later, in the base destructor.
    chargement_ = true;
    FreeItemObjects(CheckListBoxAvailable);
    FreeItemObjects(CheckListBoxSelected);
    FreeComboboxObjects(ComboBoxClasse);
    FreeComboboxObjects(ComboBoxNiveau);
}

// Fills the form from the top down: levels, then, through ComboBoxNiveauChange, the classes of the
// first level and their students. The direct call is needed because the index is set while
// chargement_ is up.
void TSelectEleveForm::Preparer()
{
    chargement_ = true;
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, -1, false);
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    chargement_ = false;
    ComboBoxNiveauChange();
    LabelSelection->setText(QStringLiteral("Sélection : 0"));
}

// The form lives on the stack for the length of the modal dialog, so its destructor frees the
// report and the rows once ShowModal has returned.
void TSelectEleveForm::Ouvrir(const TMenuContext& context)
{
    TSelectEleveForm form(context.Owner);
    form.PhotoParDefaut = context.Photo;
    form.LogoAccueil = context.Logo;
    form.Preparer();
    ShowModal(&form);
}

// Replaces the classes with those of the chosen level, then rereads the students once; chargement_
// covers the index changes that the refill itself causes.
void TSelectEleveForm::ComboBoxNiveauChange()
{
    chargement_ = true;
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, niveau ? niveau->GetCode() : QString(), true);
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    chargement_ = false;
    RefreshCheckListBoxAvailable();
}

// Rebuilds the upper list from the filter fields. The old rows and their objects are released
// first, so no pointer taken from this list may be kept across a call.
void TSelectEleveForm::RefreshCheckListBoxAvailable()
{
    chargement_ = true;
    ListeVide::Signaler(CheckListBoxAvailable, ListeVide::Recherche(ListeVide::Eleves(), EditMatricule->text() + EditNom->text()));
    FreeItemObjects(CheckListBoxAvailable);
    TFiltreCartes filtre;
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    // At most one code is set. At index 0 the filter takes the level's code and the search spans
    // the level; at index 2 it takes the code of the class in the third row, and the level is not
    // passed.
    if (ComboBoxClasse->currentIndex() > 0 && classe)
        filtre.CodeClasse = classe->GetCode();
    else if (niveau)
        filtre.CodeNiveau = niveau->GetCode();
    filtre.EnRegleUniquement = CheckBoxElevesEnRegleUniquement->isChecked();
    filtre.Matricule = EditMatricule->text();
    filtre.Nom = EditNom->text();
    filtre.AvecPhotoUniquement = CheckBoxEleveAvecPhotos->isChecked();
    // Matricules are compared, not pointers, since a student read again arrives as another object.
    QSet<QString> choisis;
    for (int i = 0; i < CheckListBoxSelected->count(); ++i)
        if (auto* e = ItemObjectAs<TCEleve>(CheckListBoxSelected, i)) choisis.insert(e->GetMatricule());
    try {
        for (TCEleve* e : LireElevesCartes(filtre)) {
            // A student already chosen is never listed twice, so no card prints twice.
            if (choisis.contains(e->GetMatricule())) {
                // The objects returned by LireElevesCartes are this loop's to dispose of: one that
                // is not handed to a row must be deleted here.
                delete e;
                continue;
            }
            AddItemObject(CheckListBoxAvailable, TexteEleveCarte(*e), e, true);
        }
        // Emptied by the boxes or by the choices already made, while students of the class answer
        // the search (or without one, while the class has students): the list says which, not that
        // nobody is enrolled or answers.
        if (CheckListBoxAvailable->count() == 0) {
            const QString pourquoi = ListeVideCartes(filtre, ComboBoxClasse->currentIndex() > 0 && classe);
            if (!pourquoi.isEmpty()) ListeVide::Signaler(CheckListBoxAvailable, ListeVide::TContenu{pourquoi, QString()});
        }
    } catch (...) {
        // The flag must come down on failure too, or the form would stay marked as loading; the
        // error then goes on to the caller.
        chargement_ = false;
        throw;
    }
    CheckBoxSelectAllAvailable->setCheckState(Qt::Unchecked);
    CheckBoxSelectAllAvailable->setTristate(false);
    LabelTotal->setText(QStringLiteral("Total : ") + QString::number(CheckListBoxAvailable->count()));
    chargement_ = false;
}

// Finds the reason by elimination, in the order good standing, photo, already chosen. It is called
// when the upper list came out empty, and the last sentence relies on that.
QString TSelectEleveForm::ListeVideCartes(const TFiltreCartes& Filtre, bool UneClasse) const
{
    const TCompteCartes n = CompterElevesCartes(Filtre);
    if (n.Tous == 0) return QString();  // nobody enrolled, or nobody answers the search: the list's own words
    const QString recherche = (Filtre.Matricule + Filtre.Nom).trimmed();
    // "de cette classe", then the search when one is typed, its verb in the number given.
    const auto qui = [&](bool pluriel) {
        QString t = UneClasse ? QStringLiteral("de cette classe") : QStringLiteral("de ce niveau");
        if (!recherche.isEmpty())
            t += (pluriel ? QStringLiteral(" qui répondent à la recherche « %1 »") : QStringLiteral(" qui répond à la recherche « %1 »"))
                     .arg(recherche);
        return t;
    };
    auto decocher = [](const QCheckBox* c) { return QStringLiteral("décochez « %1 »").arg(c->text()); };
    if (Filtre.EnRegleUniquement && n.EnRegle == 0)
        return QStringLiteral("Aucun élève %1 n'est en règle : %2 pour les lister.").arg(qui(false), decocher(CheckBoxElevesEnRegleUniquement));
    // The group the photo box was applied to. With 30 students of whom 12 are in good standing,
    // none of those 12 having a photo, the text speaks of 12 students, and a photo held by one of
    // the other 18 changes nothing.
    const int eleves = Filtre.EnRegleUniquement ? n.EnRegle : n.Tous;
    if (Filtre.AvecPhotoUniquement && (Filtre.EnRegleUniquement ? n.EnRegleAvecPhoto : n.AvecPhoto) == 0) {
        const QString enRegle = Filtre.EnRegleUniquement ? QStringLiteral("en règle ") : QString();
        if (eleves == 1)
            return QStringLiteral("L'élève %1%2 n'a pas de photo : %3 pour le lister, ou chargez sa photo dans %4.")
                .arg(enRegle, qui(false), decocher(CheckBoxEleveAvecPhotos), CheminMenuChargerPhotos);
        // One call of arg replaces all the markers in a single pass, so a %1 typed in the search
        // and carried inside qui stays as typed.
        return QStringLiteral("Aucun des %1 élèves %2%3 n'a de photo : %4 pour les lister, ou chargez leurs photos dans %5.")
            .arg(QString::number(eleves), enRegle, qui(true), decocher(CheckBoxEleveAvecPhotos), CheminMenuChargerPhotos);
    }
    // Reached when students pass the ticked boxes and still none is listed: the refresh drops only
    // those whose matricule is in the lower list.
    return QStringLiteral("Tous les élèves %1 sont déjà dans la liste des cartes à générer, en dessous.").arg(qui(true));
}

void TSelectEleveForm::ButtonDownClick()
{
    chargement_ = true;
    Deplacer(CheckListBoxAvailable, CheckListBoxSelected);
    chargement_ = false;
    CheckListBoxAvailableClick();
}

// Puts the ticked rows back at the end of the upper list as they are, without testing them against
// the filter; the next refresh applies it.
void TSelectEleveForm::ButtonUpClick()
{
    chargement_ = true;
    Deplacer(CheckListBoxSelected, CheckListBoxAvailable);
    chargement_ = false;
    CheckListBoxAvailableClick();
}

void TSelectEleveForm::CheckBoxSelectAllAvailableClick()
{
    const bool on = EtatClique(CheckBoxSelectAllAvailable) == Qt::Checked;
    chargement_ = true;
    CocherTout(CheckListBoxAvailable, on);
    chargement_ = false;
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(on ? CheckListBoxAvailable->count() : 0));
}

void TSelectEleveForm::CheckBoxSelectAllSelectedClick()
{
    const bool on = EtatClique(CheckBoxSelectAllSelected) == Qt::Checked;
    chargement_ = true;
    CocherTout(CheckListBoxSelected, on);
    chargement_ = false;
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(on ? CheckListBoxSelected->count() : 0));
}

void TSelectEleveForm::CheckListBoxAvailableClick()
{
    const int n = Coches(CheckListBoxAvailable);
    // Zero is tested before the full count, so an empty list, where both are 0, leaves the box
    // unticked rather than ticked.
    if (n == 0) {
        CheckBoxSelectAllAvailable->setCheckState(Qt::Unchecked);
        CheckBoxSelectAllAvailable->setTristate(false);
    } else if (n == CheckListBoxAvailable->count()) {
        CheckBoxSelectAllAvailable->setCheckState(Qt::Checked);
        CheckBoxSelectAllAvailable->setTristate(false);
    } else {
        // Qt turns tristate on by itself when a box is made grey, which is why the two other
        // branches turn it off.
        CheckBoxSelectAllAvailable->setCheckState(Qt::PartiallyChecked);
    }
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(n));
}

void TSelectEleveForm::ButtonTransfererClick()
{
    printStudentIDCard();
}

void TSelectEleveForm::printStudentIDCard()
{
    if (CheckListBoxSelected->count() == 0) {
        MessageDlg(QStringLiteral("Vous devez sélectionner au moins un élève."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString annee = Session().Annee;
    auto param = [&annee](const char* key, const QString& defaut = QString()) {
        return TParametre::GetParamValueText(annee, QLatin1String(key), defaut);
    };
    // The previous report goes first and the pointer is cleared at once: if a later step threw,
    // the destructor would otherwise delete the same report again.
    delete CarteScolaire;
    CarteScolaire = nullptr;
    // Held by a unique_ptr until it is complete, so an error while reading parameters or photos
    // frees the half-built report.
    auto carte = std::make_unique<TCarteScolaireStandard>();
    carte->SchoolName = NomEtablissementFr();
    carte->SchoolNameEn = param("TALVEN_SCHOOL_NAME_EN");
    carte->SIDCardText = QStringLiteral("CARTE D'IDENTITE SCOLAIRE/STUDENT ID CARD");
    carte->titre1FR = param("TALVEN_HEADER_TILTE_1_FR", QStringLiteral("REPUBLIQUE DU CAMEROUN"));
    carte->titre2FR = param("TALVEN_HEADER_TILTE_2_FR", QStringLiteral("Paix-Travail-Patrie"));
    carte->titre3FR = param("TALVEN_HEADER_TILTE_3_FR", QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"));
    carte->titre1EN = param("TALVEN_HEADER_TILTE_1_EN", QStringLiteral("REPUBLIC OF CAMEROON"));
    carte->titre2EN = param("TALVEN_HEADER_TILTE_2_EN", QStringLiteral("Peace-Work-Fatherland"));
    carte->titre3EN = param("TALVEN_HEADER_TILTE_3_EN", QStringLiteral("MINISTRY OF SECONDARY EDUCATION"));
    carte->SchoolYear = annee;
    const QString prefixe = param("TALVEN_CHIEF_QUALITY_PREFIX");
    // An elided article takes no space: L' and Intendant give L'Intendant, while Le and Proviseur
    // give Le Proviseur.
    carte->QualiteResponsable = prefixe + (prefixe == QLatin1String("L'") ? QString() : QStringLiteral(" ")) + param("TALVEN_CHIEF_QUALITY");
    carte->NomResponsable = param("TALVEN_CHIEF_CIVILITY") + QLatin1Char(' ') + param("TALVEN_CHIEF_NAME");
    carte->SignatureTmpQRImage = TParametre::GetParamValueBlob(annee, QStringLiteral("TALVEN_SIGNATURE_RESPONSABLE"));
    carte->QRImageLogoTmp = TParametre::GetParamValueBlob(annee, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"));
    if (carte->QRImageLogoTmp.isNull()) carte->QRImageLogoTmp = LogoAccueil;
    carte->QRImageSchoolStampTmp = TParametre::GetParamValueBlob(annee, QStringLiteral("TALVEN_STAMP_SCHOOL"));
    carte->PhotoParDefaut = PhotoParDefaut;

    // Every student of the selected list, checked or not, in list order, with his stored photo.
    QStringList matricules;
    // Borrowed pointers: the rows stay the owners. matricules is filled in step, so that one read
    // fetches all the photos.
    QList<TCEleve*> eleves;
    for (int i = 0; i < CheckListBoxSelected->count(); ++i)
        if (auto* e = ItemObjectAs<TCEleve>(CheckListBoxSelected, i)) {
            eleves << e;
            matricules << e->GetMatricule();
        }
    const QMap<QString, QImage> photos = LirePhotosCartes(matricules);
    for (TCEleve* e : eleves) {
        const auto it = photos.constFind(e->GetMatricule());
        e->SetPhoto(it == photos.cend() ? nullptr : &*it);
    }
    carte->ListeDesEleves = eleves;
    // What a PDF file of the preview holds, for the box after its save.
    QStringList noms;
    for (const TCEleve* e : eleves) noms << e->GetMatricule() + QStringLiteral(" - ") + e->GetNom() + QLatin1Char(' ') + e->GetPrenom();
    carte->QuickRep1->PdfSummary =
        (QStringList{QStringLiteral("Cartes d'identité scolaires de %1 élève(s), année %2 :").arg(QString::number(eleves.size()), annee)} +
         LignesNommees(noms))
            .join(QStringLiteral("\r\n"));
    // Ownership passes from the unique_ptr to the form. The parent set next does not lead to a
    // second deletion: when the destructor deletes the report, Qt takes it off its parent's
    // children.
    CarteScolaire = carte.release();
    CarteScolaire->setParent(this);
    CarteScolaire->QuickRep1->PreviewModal();
}
