/*
 * Drives a chain of lists, section to level to class, and prints the marks-entry status for the
 * selection. Each change handler reloads the list below it and passes the change on, with pret_
 * muting the lists' signals while code fills them. Preparer has to run before the dialog is shown;
 * it also fixes the mode, which is kept in the enabled state of the level list. On printing,
 * Parametres reads the choice, ChoixManquant explains a refusal, and the layout is handed to a
 * preview that does not block.
 */
#include "UnitParamEtatSaisieNote.h"

#include "Dialogs.h"
#include "DonneesEtatSaisie.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "ReportPreview.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UnitImprimeEtatSaisieNotes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Exceptions must not leave a Qt slot, so the handlers run through here and a failure becomes an
// error box.
void Garde(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

QComboBox* Liste(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QLatin1String(name));
    return c;
}
} // namespace

TFormParamEtatSaisieNote::TFormParamEtatSaisieNote(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParamEtatSaisieNote"));
    CheckBoxElevesEnRegle = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxElevesEnRegle->setObjectName(QStringLiteral("CheckBoxElevesEnRegle"));
    ComboBoxSection = Liste(this, "ComboBoxSection");
    ComboBoxNiveau = Liste(this, "ComboBoxNiveau");
    ComboBoxClasse = Liste(this, "ComboBoxClasse");
    ComboBoxSequence = Liste(this, "ComboBoxSequence");
    for (int s = 1; s <= 6; ++s) ComboBoxSequence->addItem(QString::number(s));
    ComboBoxSequence->setCurrentIndex(0);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau : "), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    auto* v = new QVBoxLayout(this);
    v->addWidget(CheckBoxElevesEnRegle);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(420, 220);

    // currentIndexChanged fires for changes made by code as well as by the user. Without the pret_
    // test, filling a list would start the cascade again in the middle of a load.
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] {
        if (pret_) Garde([this] { ComboBoxSectionChange(); });
    });
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] {
        if (pret_) Garde([this] { ComboBoxNiveauChange(); });
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Garde([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormParamEtatSaisieNote::~TFormParamEtatSaisieNote()
{
    // Releasing the items can change the current index. Lowering the flag first keeps the handlers
    // from reloading lists that are being torn down.
    pret_ = false;
    TCSection::FreeCombobox(ComboBoxSection);
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

// Can be called again on the same dialog: the flag is lowered for the whole setup and raised at
// the end, when the three lists agree with each other.
void TFormParamEtatSaisieNote::Preparer(bool Resume)
{
    pret_ = false;
    ListeVide::Signaler(ComboBoxNiveau, ListeVide::Niveaux());
    ListeVide::Attendre(ComboBoxNiveau, ComboBoxSection);
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
    // The signals are muted at this point, so the cascade is started by hand; it loads the levels
    // of the first section and the classes of its first level.
    ComboBoxSectionChange();
    // The mode has no field of its own. Parametres deduces the summary from the level list being
    // disabled, so disabling that list for another reason would also switch the report to the
    // summary.
    ComboBoxNiveau->setEnabled(!Resume);
    ComboBoxClasse->setEnabled(!Resume);
    CheckBoxElevesEnRegle->setChecked(Session().SaisirUniquementLesNotesDesElevesEnRegle);
    MenuOuverture::Legende(this, QStringLiteral(" - Etat de la saisie des notes"));
    pret_ = true;
}

void TFormParamEtatSaisieNote::Ouvrir(QWidget* owner, bool Resume)
{
    TFormParamEtatSaisieNote form(owner);
    form.Preparer(Resume);
    ShowModal(&form);
}

// Saves the flag instead of simply raising it at the end. Called from Preparer it finds false and
// leaves false, so the signals stay muted until the setup is over; called after a user's choice it
// finds true and restores true.
void TFormParamEtatSaisieNote::ComboBoxSectionChange()
{
    const bool etait = pret_;
    pret_ = false;
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    // Without a section, the levels and classes of the former one are released so that they cannot
    // be printed by mistake.
    if (!section) {
        TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
    } else {
        TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, section->GetId(), false);
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
        // The index change above was muted, so the classes are reloaded explicitly. With no level,
        // this call empties the chain further down.
        ComboBoxNiveauChange();
    }
    pret_ = etait;
}

// Follows the same save and restore of the flag; nested in ComboBoxSectionChange it leaves it
// lowered for its caller.
void TFormParamEtatSaisieNote::ComboBoxNiveauChange()
{
    const bool etait = pret_;
    pret_ = false;
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau) {
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
    } else {
        TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, niveau->GetCode(), false);
        ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    }
    pret_ = etait;
}

// On false, P.Resume is already set but the other fields of P and the section's label are
// untouched, so the caller must not use them.
bool TFormParamEtatSaisieNote::Parametres(TParamsEtatSaisie& P, QString& LibelleSection) const
{
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    P.Resume = !ComboBoxNiveau->isEnabled();
    // With a section that has no level, the summary is accepted and the detailed status refused.
    // In the summary, the codes below still carry whatever the disabled lists have selected, or
    // stay empty.
    if (!section || (!P.Resume && (!niveau || !classe))) return false;
    P.IdSection = section->GetId();
    P.CodeNiveau = niveau ? niveau->GetCode() : QString();
    P.CodeClasse = classe ? classe->GetCode() : QString();
    P.Sequence = ComboBoxSequence->currentText().toInt();
    P.EnRegle = CheckBoxElevesEnRegle->isChecked();
    LibelleSection = section->GetLibelle();
    return true;
}

// Meant to be called after Parametres has returned false. It tests in the order of the chain and
// reports the first gap; once section and level are found, the class is what remains. For the
// summary the section is the one possible gap. Each step tells an empty list, which needs data set
// up elsewhere, from a list with nothing selected.
QString TFormParamEtatSaisieNote::ChoixManquant() const
{
    const QString rien = QStringLiteral("Rien à imprimer : ");
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    if (!section)
        return rien + (ComboBoxSection->count() == 0 ? QStringLiteral("aucune section n'existe encore "
                                                                     "(Paramètres > Paramétrer les différentes sections).")
                                                     : QStringLiteral("choisissez une section."));
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau)
        return rien + (ComboBoxNiveau->count() == 0
                           ? QStringLiteral("la section « ") + section->GetLibelle() + QStringLiteral(" » n'a aucun niveau (Fichier > Niveau).")
                           : QStringLiteral("choisissez un niveau."));
    return rien + (ComboBoxClasse->count() == 0
                       ? QStringLiteral("le niveau « ") + niveau->GetNom() + QStringLiteral(" » n'a aucune classe (Fichier > Classe).")
                       : QStringLiteral("choisissez une classe."));
}

// The status is read before any layout is created, so an empty result ends with a message instead
// of a blank preview.
void TFormParamEtatSaisieNote::BitBtn1Click()
{
    TParamsEtatSaisie p;
    QString section;
    if (!Parametres(p, section)) {
        MessageDlg(ChoixManquant(), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString sequence = QString::number(p.Sequence);
    std::unique_ptr<TClientDataSet> etat = LireEtatSaisie(p);
    if (etat->IsEmpty()) {
        // Every assignment is listed, complete or not: an empty status means that none is set up.
        MessageDlg(QStringLiteral("Rien à imprimer : aucune évaluation n'est paramétrée ") +
                       (p.Resume ? QStringLiteral("dans la section « ") + section + QStringLiteral(" »")
                                 : QStringLiteral("en classe de ") + p.CodeClasse) +
                       QStringLiteral(" pour la séquence ") + sequence + QStringLiteral(" (Paramètres > Paramétrer les évaluations)."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The layout goes with its preview, which may outlive the dialog.
    auto form = std::make_unique<TFormImprimeEtatSaisieNotes>();
    // The field names have to match the rows read for the same mode: level and class codes for the
    // summary, subject and assignment names for the detailed status.
    if (p.Resume) {
        form->SetColonnes(QStringLiteral("code_niveau"), QStringLiteral("Niveau"), QStringLiteral("code_classe"), QStringLiteral("Classe"));
        form->QRLabelTitre->Caption = QStringLiteral("Etat de la saisie des notes, section ") + section + QStringLiteral(", séquence ") + sequence;
    } else {
        form->SetColonnes(QStringLiteral("nom_matiere"), QStringLiteral("Matière"), QStringLiteral("intitule_devoir"),
                          QStringLiteral("Evaluation"));
        form->QRLabelTitre->Caption =
            QStringLiteral("Etat de la saisie des notes en classe de ") + p.CodeClasse + QStringLiteral(", séquence ") + sequence;
    }
    form->Entete.Remplir(Session().Annee);
    form->QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    // The rows change owner here, so etat is null afterwards; the preview opens next because it
    // needs them in place.
    form->SetDataSet(std::move(etat));
    TQRPreview* preview = form->QuickRep1->Preview();
    // Until this point the unique_ptr frees the layout if a step throws. It then gives up
    // ownership and the preview, as parent, deletes the layout along with itself.
    form.release()->setParent(preview);
}
