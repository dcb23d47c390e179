/*
 * Takes the user from a choice of level, period and minimum average to one PDF of honour-roll
 * certificates. Critere reads the widgets into one structure that serves both the list of
 * candidates and the certificates, so the list is reread when a criterion changes. The list's
 * lines carry student objects; at printing the ticked ones become candidates again, in list order,
 * and their texts are all read before a single report form is refilled and exported for one
 * certificate after another, then merged. While pret_ is false the criteria handlers stay idle, so
 * Preparer must run before the dialog is of use.
 */
#include "UnitCritereImpressionTableauHonneur.h"

#include "CheminsMenu.h"
#include "Dialogs.h"
#include "DonneesTableauHonneur.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "PdfUtils.h"
#include "PlaceGardee.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "UniteCEleve.h"
#include "UniteCNiveau.h"
#include "UnitEtatTableauHonneur.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Wraps what a slot runs: a std::exception ends here as an error box, because Qt does not support
// an exception that leaves a slot called from its event loop.
void Garde(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// A matricule as part of a file name: characters a file name may not hold become "_".
QString NomFichier(QString texte)
{
    // Letters and digits of any script stay, accents included: "12/A 3" becomes "12_A_3". Two
    // matricules can end up with the same name; the running number put before it at export keeps
    // their files apart.
    for (QChar& c : texte)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) c = QLatin1Char('_');
    return texte;
}

QComboBox* Liste(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QLatin1String(name));
    return c;
}

QCheckBox* Case(QWidget* owner, const char* name, const QString& texte)
{
    auto* c = new QCheckBox(texte, owner);
    c->setObjectName(QLatin1String(name));
    return c;
}

} // namespace

// Creates the widgets, lays them out and connects them last. The values set on the way reach no
// handler, and the connected criteria handlers wait for pret_, which Preparer sets.
TFormCritereImpressionTableauHonneur::TFormCritereImpressionTableauHonneur(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCritereImpressionTableauHonneur"));
    ComboBoxSection = Liste(this, "ComboBoxSection");
    ComboBoxNiveau = Liste(this, "ComboBoxNiveau");
    RadioGroupTypeTableauHonneurItems =
        CreerCriteres(this, RadioGroupTypeTableauHonneur, QStringLiteral("Type de tableau d'honneur"),
                      {QStringLiteral("Séquenciel"), QStringLiteral("Trimestriel"), QStringLiteral("Annuel")}, 0,
                      "RadioGroupTypeTableauHonneur");
    Label5 = new QLabel(QStringLiteral("Séquence :"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    ComboBoxSequenceTrimestre = Liste(this, "ComboBoxSequenceTrimestre");
    JvValidateEdit1 = new TChampReel(this, QStringLiteral("Moyenne minimale"));
    JvValidateEdit1->setObjectName(QStringLiteral("JvValidateEdit1"));
    JvValidateEdit1->setDecimals(2);
    // Marks are out of 20, and a spin box clamps what is typed or set to its range, so a minimum
    // outside 0 to 20 never gets into the criteria.
    JvValidateEdit1->setRange(0, 20);
    CheckBoxElevesEnRegleUniquement = Case(this, "CheckBoxElevesEnRegleUniquement", QStringLiteral("Elèves en règle uniquement"));
    DateTimePickerDateConseilDeClasse = new QDateEdit(this);
    DateTimePickerDateConseilDeClasse->setObjectName(QStringLiteral("DateTimePickerDateConseilDeClasse"));
    DateTimePickerDateConseilDeClasse->setCalendarPopup(true);
    DateTimePickerDateConseilDeClasse->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    CheckListBoxEleves = new QListWidget(this);
    CheckListBoxEleves->setObjectName(QStringLiteral("CheckListBoxEleves"));
    // A fixed-width font, because the lines are padded to set widths (7 characters of matricule,
    // 60 of names) and line up as columns only when all characters are equally wide.
    CheckListBoxEleves->setFont(QFont(QStringLiteral("Liberation Mono")));
    CheckBoxElevesSelectionner = Case(this, "CheckBoxElevesSelectionner", QStringLiteral("Tout sélectionner"));
    // The third state shows that some students are ticked. It also puts the greyed state into the
    // cycle of clicks, which CheckBoxElevesSelectionnerClick has to skip.
    CheckBoxElevesSelectionner->setTristate(true);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(RadioGroupTypeTableauHonneur);
    f->addRow(Label5, ComboBoxSequenceTrimestre);
    f->addRow(QStringLiteral("Moyenne minimale :"), JvValidateEdit1);
    f->addRow(CheckBoxElevesEnRegleUniquement);
    f->addRow(QStringLiteral("Date conseil de classe :"), DateTimePickerDateConseilDeClasse);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(CheckBoxElevesSelectionner);
    v->addWidget(CheckListBoxEleves, 1);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(640, 600);
    // The period row keeps its room while the year hides it, and its label its width: what lies
    // below stays in place.
    GarderPlace({Label5, ComboBoxSequenceTrimestre});
    GarderLargeur(Label5, {QStringLiteral("Séquence :"), QStringLiteral("Trimestre :")});

    cascade_ = std::make_unique<MenuOuverture::TCascadeClasses>(ComboBoxSection, ComboBoxNiveau, nullptr);
    // This call has no pret_ test, unlike the handlers below: whatever it lists while Preparer
    // fills the cascade is replaced by the refresh Preparer makes afterwards.
    cascade_->Apres = [this] { RefreshCheckListBoxEleves(); };
    // pret_ is read when the signal arrives, not when the connection is made, so one lambda serves
    // for the whole life of the dialog.
    const auto rafraichir = [this] {
        if (pret_) Garde([this] { RefreshCheckListBoxEleves(); });
    };
    connect(ComboBoxSequenceTrimestre, &QComboBox::currentIndexChanged, this, rafraichir);
    connect(JvValidateEdit1, &QDoubleSpinBox::valueChanged, this, rafraichir);
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, rafraichir);
    connect(RadioGroupTypeTableauHonneurItems, &QButtonGroup::idClicked, this, [this] {
        if (pret_) Garde([this] { RadioGroupTypeTableauHonneurClick(); });
    });
    // clicked comes from the user alone, not from setCheckState. That lets CheckListBoxElevesClick
    // and the refresh set this box without changing the ticks of the list in return.
    connect(CheckBoxElevesSelectionner, &QCheckBox::clicked, this, &TFormCritereImpressionTableauHonneur::CheckBoxElevesSelectionnerClick);
    // itemChanged, on the other hand, also fires when code changes a line, so code that fills or
    // ticks the list blocks the list's signals first.
    connect(CheckListBoxEleves, &QListWidget::itemChanged, this, &TFormCritereImpressionTableauHonneur::CheckListBoxElevesClick);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Garde([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormCritereImpressionTableauHonneur::~TFormCritereImpressionTableauHonneur()
{
    // The student objects attached to the lines are freed by hand while the list still exists: as
    // a child widget it is deleted after this body, by the base class. Signals are blocked so that
    // no handler runs on a dialog being taken down.
    pret_ = false;
    const QSignalBlocker bloque(CheckListBoxEleves);
    FreeCheckListBoxObjects(CheckListBoxEleves);
}

void TFormCritereImpressionTableauHonneur::Preparer()
{
    // The type, the period numbers and the minimum set below would otherwise reread the candidates
    // one after another; the refresh that follows them reads the final values.
    pret_ = false;
    // The candidates are the students of the chosen level whose average of the period reaches the
    // minimum: averages the computation has stored.
    ListeVide::Attendre(CheckListBoxEleves, ComboBoxNiveau);
    ListeVide::Signaler(CheckListBoxEleves,
                        ListeVide::Contenu(QStringLiteral("Aucun élève n'atteint cette moyenne dans ce niveau pour cette période : les moyennes se calculent"),
                                           CheminMenuMoyennes, QStringLiteral("un élève")));
    cascade_->Remplir();
    CocherCritere(RadioGroupTypeTableauHonneurItems, 0);
    // Called directly, since the click handler ignores signals while pret_ is false. It fills the
    // sequence numbers, which the refresh below needs for its period.
    RadioGroupTypeTableauHonneurClick();
    JvValidateEdit1->setValue(12);
    RefreshCheckListBoxEleves();
    DateTimePickerDateConseilDeClasse->setDate(QDate::currentDate());
    MenuOuverture::Legende(this, QStringLiteral(" -- ") + QStringLiteral(" Impression des tableaux d'honneur"));
    pret_ = true;
}

void TFormCritereImpressionTableauHonneur::Ouvrir(QWidget* owner)
{
    // The dialog lives on the stack: its destructor frees the student objects once the modal loop
    // ends. An exception from Preparer goes to the caller, and the dialog is not shown.
    TFormCritereImpressionTableauHonneur form(owner);
    form.Preparer();
    ShowModal(&form);
}

void TFormCritereImpressionTableauHonneur::RadioGroupTypeTableauHonneurClick()
{
    // The former value is put back at the end rather than true, because Preparer calls this while
    // pret_ is false and makes its own refresh. After a click, emptying and refilling the period
    // list stays silent and one refresh follows.
    const bool etait = pret_;
    pret_ = false;
    const int type = RadioGroupTypeTableauHonneurItems->checkedId();
    ComboBoxSequenceTrimestre->clear();
    // A term gives the items 1 to 3, a sequence 1 to 6. The year gives none, so the index below
    // becomes -1 and the row is hidden.
    const int n = type == thSequence ? 6 : type == thTrimestre ? 3 : 0;
    for (int i = 1; i <= n; ++i) ComboBoxSequenceTrimestre->addItem(QString::number(i));
    Label5->setText(type == thTrimestre ? QStringLiteral("Trimestre :") : QStringLiteral("Séquence :"));
    Label5->setVisible(type != thAnnuel);
    ComboBoxSequenceTrimestre->setVisible(type != thAnnuel);
    ComboBoxSequenceTrimestre->setCurrentIndex(ComboBoxSequenceTrimestre->count() > 0 ? 0 : -1);
    pret_ = etait;
    if (pret_) RefreshCheckListBoxEleves();
}

bool TFormCritereImpressionTableauHonneur::Critere(TCritereTableauHonneur& C) const
{
    // The level comes from the object behind the chosen line. Without one, C is left untouched, so
    // callers must test the result before using it.
    const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau) return false;
    C.CodeNiveau = niveau->GetCode();
    C.TypeSession = RadioGroupTypeTableauHonneurItems->checkedId();
    // The items are the numbers themselves, so the text "4" is period 4, whatever its index.
    C.Periode = C.TypeSession == thAnnuel ? 0 : ComboBoxSequenceTrimestre->currentText().toInt();
    C.MoyenneMin = JvValidateEdit1->value();
    C.EnRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    return true;
}

void TFormCritereImpressionTableauHonneur::RefreshCheckListBoxEleves()
{
    TCritereTableauHonneur c;
    // The result is kept instead of returning at once: without a level the lines of the former
    // choice must still go.
    const bool niveau = Critere(c);
    {
        // Adding or removing lines could emit itemChanged, and the handler counts the whole list
        // each time. The old objects are freed before the candidates are read, so an error in the
        // reading leaves an empty list, not one that belongs to other criteria.
        const QSignalBlocker bloque(CheckListBoxEleves);
        FreeCheckListBoxObjects(CheckListBoxEleves);
        // Without a level there is no one to list; printing says why (BitBtn1Click).
        if (niveau)
            for (const TCandidatTableauHonneur& e : LireCandidatsTableauHonneur(c)) {
                // From here the object belongs to its line, until the next refresh or the
                // destructor frees it. The class goes along because the certificates are read from
                // it.
                auto* eleve = new TCEleve(QString(), e.Matricule, e.Nom, e.Prenom, QString(), QString(), QString());
                eleve->SetClasse(e.Classe);
                AddItemObject(CheckListBoxEleves, LigneCandidatTableauHonneur(e), eleve, true);
            }
    }
    CheckBoxElevesSelectionner->setCheckState(Qt::Unchecked);
}

void TFormCritereImpressionTableauHonneur::CheckBoxElevesSelectionnerClick()
{
    // A click moves an unticked box to its greyed state first: it means "tick every student".
    if (CheckBoxElevesSelectionner->checkState() == Qt::PartiallyChecked) CheckBoxElevesSelectionner->setCheckState(Qt::Checked);
    // Two states remain here. A click on a greyed box gives ticked and ticks everyone; a click on
    // a ticked box gives unticked and clears the list.
    const Qt::CheckState etat = CheckBoxElevesSelectionner->checkState();
    // Without this, each line changed would run CheckListBoxElevesClick, which recounts the list
    // and would grey the box halfway through.
    const QSignalBlocker bloque(CheckListBoxEleves);
    for (int i = 0; i < CheckListBoxEleves->count(); ++i) CheckListBoxEleves->item(i)->setCheckState(etat);
}

void TFormCritereImpressionTableauHonneur::CheckListBoxElevesClick()
{
    // Zero is tested first, so an empty list leaves the box unticked although 0 also equals its
    // count. With 3 of 5 lines ticked the box is greyed.
    int n = 0;
    for (int i = 0; i < CheckListBoxEleves->count(); ++i) n += CheckListBoxEleves->item(i)->checkState() == Qt::Checked;
    CheckBoxElevesSelectionner->setCheckState(n == 0                              ? Qt::Unchecked
                                              : n == CheckListBoxEleves->count() ? Qt::Checked
                                                                                  : Qt::PartiallyChecked);
}

void TFormCritereImpressionTableauHonneur::BitBtn1Click()
{
    // Tested before the ticks: without a level the list is empty, and the message about students
    // would hide the real reason.
    if (TCritereTableauHonneur c; !Critere(c)) {
        MessageDlg(QStringLiteral("Aucun niveau sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    QVector<TCandidatTableauHonneur> eleves;
    for (int i = 0; i < CheckListBoxEleves->count(); ++i) {
        if (CheckListBoxEleves->item(i)->checkState() != Qt::Checked) continue;
        // The candidate is rebuilt from the object, not from the padded text of the line. Going
        // down the list gives the certificates, and so the pages, its order.
        if (const auto* e = ItemObjectAs<TCEleve>(CheckListBoxEleves, i))
            eleves.append({e->GetMatricule(), e->GetNom(), e->GetPrenom(), e->GetClasse()});
    }
    if (eleves.isEmpty()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner au moins un élève."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (MessageDlg(QStringLiteral("Confirmez-vous l'impression des tableaux d'honneur de ces élèves?"), TMsgDlgType::mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    const QString dossier = SelectDirectory(QStringLiteral("Enregistrer le fichier dans le repertoire : "), QString());
    if (dossier.isEmpty()) {
        MessageDlg(QStringLiteral("Impossible d'ouvrir le répertoire sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TCritereTableauHonneur critere;
    if (!Critere(critere)) return;
    // Every certificate's texts first: a missing average stops the batch before any file is made.
    QStringList sansClasse;
    const QVector<TCertificatTableauHonneur> certificats =
        LireCertificatsTableauHonneur(critere, eleves, DateTimePickerDateConseilDeClasse->date(), &sansClasse);
    for (int i = 0; i < sansClasse.size(); ++i) ShowMessage(QStringLiteral("NIll"));
    if (certificats.isEmpty()) return;

    const QString nom = NomLotTableauHonneur(critere);
    TPdfBatch lot(nom);
    // One form serves the whole batch. Affecter, printCertificate and Export must keep this order,
    // since an export takes the page as last filled.
    TFormtEtatTableauHonneur etat(this);
    {
        TProgression progression(QStringLiteral("Tableaux d'honneur ") + nom, int(certificats.size()));
        int numero = 0;
        for (const TCertificatTableauHonneur& c : certificats) {
            etat.Affecter(c);
            etat.printCertificate();
            // Six digits with leading zeros: file 000010_ sorts after 000009_, where a plain 10
            // would sort before 9.
            ++numero;
            // Files named by running number first: the folder sorts in the order of the list too.
            lot.Export(QString::asprintf("%06d_", numero) + NomFichier(c.Matricule), etat.QuickRep1);
            progression.Etape(numero, int(certificats.size()), c.NomEleve);
        }
    }
    const QString resultat = QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
    // A catch of its own, so that the message says the merging failed. The return leaves
    // FichierResultat on the last file that succeeded.
    try {
        lot.Merge(resultat);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Les tableaux d'honneur n'ont pas pu être réunis en un seul fichier.\r\n") + ExceptionMessage(e),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    FichierResultat = resultat;
    MessageDlg(MessageTableauxHonneurEnregistres(critere, ComboBoxNiveau->currentText(), certificats, resultat, sansClasse),
               TMsgDlgType::mtInformation, mbOK);
}
