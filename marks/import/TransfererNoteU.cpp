/*
 * Lets the user designate two assignments of one class and has ReconduireNotes copy the marks of
 * the first into the second. The choices cascade: a section fills the levels, a level the classes,
 * a class both subject lists, and a subject with a sequence the titles of its own side. The four
 * upper stages refill their lists under chargement_, so the index changes caused by the refill are
 * ignored and the handler itself sees to what lies below. The constructor only builds and connects
 * the widgets, so Preparer must run before the form is shown; Ouvrir keeps that order.
 */
#include "TransfererNoteU.h"

#include "AnneeModifiable.h"
#include "Dialogs.h"
#include "DonneesReconductionNotes.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox* Liste(QWidget* owner, const QString& nom)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(nom);
    return c;
}

} // namespace

TTransfererNote::TTransfererNote(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TransfererNote"));
    ComboBoxSection = Liste(this, QStringLiteral("ComboBoxSection"));
    ComboBoxNiveau = Liste(this, QStringLiteral("ComboBoxNiveau"));
    ComboBoxClasse = Liste(this, QStringLiteral("ComboBoxClasse"));
    auto* haut = new QFormLayout;
    haut->addRow(QStringLiteral("Section :"), ComboBoxSection);
    haut->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    haut->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* groupes = new QHBoxLayout;
    // Builds one side of the form and hands its three lists back through the reference parameters,
    // so the same code sets the members of the source (n = 1) and of the target (n = 2). With n =
    // 2 the subject list is named ComboBoxMatiere2.
    auto groupe = [&](const QString& titre, int n, QComboBox*& matiere, QComboBox*& devoir, QComboBox*& sequence) {
        auto* g = new QGroupBox(titre, this);
        matiere = Liste(g, QStringLiteral("ComboBoxMatiere%1").arg(n));
        devoir = Liste(g, QStringLiteral("ComboBoxDevoir%1").arg(n));
        sequence = Liste(g, QStringLiteral("ComboBoxSequence%1").arg(n));
        // The item text is itself the value later sent to IntitulesDevoirs and ReconduireNotes;
        // another wording here would ask for another sequence.
        for (int s = 1; s <= 6; ++s) sequence->addItem(QString::number(s));
        auto* f = new QFormLayout(g);
        f->addRow(QStringLiteral("Matière :"), matiere);
        f->addRow(QStringLiteral("Devoir :"), devoir);
        f->addRow(QStringLiteral("Séquence :"), sequence);
        groupes->addWidget(g);
    };
    groupe(QStringLiteral("Reconduire les notes de"), 1, ComboBoxMatiere1, ComboBoxDevoir1, ComboBoxSequence1);
    groupe(QStringLiteral("En"), 2, ComboBoxMatiere2, ComboBoxDevoir2, ComboBoxSequence2);
    BitBtnTransferer = CreerBouton(this, "BitBtnTransferer", QStringLiteral("Transférer"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addLayout(groupes);
    v->addLayout(RangeeBoutons({BitBtnTransferer}, BitBtnFermer));

    // Connected after the sequence lists are filled: the first item added to an empty QComboBox
    // moves its index from -1 to 0, which would already call Rafraiched1 or Rafraiched2.
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] { ComboBoxSectionChange(); });
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] { ComboBoxNiveauChange(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { ComboBoxClasseChange(); });
    connect(ComboBoxMatiere1, &QComboBox::currentIndexChanged, this, [this] { Rafraiched1(); });
    connect(ComboBoxSequence1, &QComboBox::currentIndexChanged, this, [this] { Rafraiched1(); });
    connect(ComboBoxMatiere2, &QComboBox::currentIndexChanged, this, [this] { Rafraiched2(); });
    connect(ComboBoxSequence2, &QComboBox::currentIndexChanged, this, [this] { Rafraiched2(); });
    connect(BitBtnTransferer, &QPushButton::clicked, this, &TTransfererNote::BitBtnTransfererClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TTransfererNote::~TTransfererNote()
{
    // Raised before the lists are emptied, as the connections still stand: an index change during
    // the release then returns at once instead of loading a list again.
    chargement_ = true;
    // Section, level, class and subject items carry objects, released while the combo boxes still
    // exist, since Qt deletes the form's children after this body. The title lists hold plain
    // strings and need nothing.
    TCSection::FreeCombobox(ComboBoxSection);
    FreeItemObjects(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere1);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere2);
}

void TTransfererNote::Preparer()
{
    chargement_ = true;
    // The subjects are those of the chosen class, the assignments those of the chosen subject.
    for (QComboBox* m : {ComboBoxMatiere1, ComboBoxMatiere2}) {
        ListeVide::Signaler(m, ListeVide::MatieresDeLaClasse());
        ListeVide::Attendre(m, ComboBoxClasse);
    }
    ListeVide::Attendre(ComboBoxDevoir1, ComboBoxMatiere1);
    ListeVide::Attendre(ComboBoxDevoir2, ComboBoxMatiere2);
    for (QComboBox* d : {ComboBoxDevoir1, ComboBoxDevoir2}) ListeVide::Signaler(d, ListeVide::Evaluations());
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    ComboBoxSection->setCurrentIndex(-1);
    ComboBoxSequence1->setCurrentIndex(0);
    ComboBoxSequence2->setCurrentIndex(0);
    chargement_ = false;
    // Called by hand because the deselection above was made under the flag. With no section chosen
    // it asks for the levels of section id -1, then empties the lists below.
    ComboBoxSectionChange();
    BitBtnTransferer->setEnabled(MenuOuverture::ActionEnseignantPermise(QStringLiteral("NOTE_RECONDUCTION")));
    MenuOuverture::Legende(this, QStringLiteral(" - Reconduction de note"));
}

void TTransfererNote::Ouvrir(QWidget* owner)
{
    TTransfererNote form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    // The form is a local, so its destructor runs after this call: releasing the items' objects
    // must not need an open data set.
    TQDataModule->CloseAllDataSet();
}

// Gives an empty string when no class is chosen, which the callers use as their test for "no
// class".
QString TTransfererNote::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TTransfererNote::ComboBoxSectionChange()
{
    if (chargement_) return;
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    chargement_ = true;
    FreeItemObjects(ComboBoxNiveau);
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, section ? section->GetId() : -1, false);
    ComboBoxNiveau->setCurrentIndex(-1);
    // Lowered before the next call, which returns at once while the flag is up and would leave the
    // classes of the former section in place.
    chargement_ = false;
    ComboBoxNiveauChange();
}

// Reloads the classes and leaves none selected. The subjects and titles are emptied here, not
// through ComboBoxClasseChange, because that handler returns early without a class and would keep
// the former ones.
void TTransfererNote::ComboBoxNiveauChange()
{
    if (chargement_) return;
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    const QString code = niveau ? niveau->GetCode() : QString();
    const TLoginState& s = Session();
    chargement_ = true;
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (s.IsEnseignant) TCClasse::LoadComboboxClasseByEnseignant(ComboBoxClasse, s.Annee, code, s.Login, false);
    else TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, code, false);
    ComboBoxClasse->setCurrentIndex(-1);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere1);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere2);
    ComboBoxDevoir1->clear();
    ComboBoxDevoir2->clear();
    chargement_ = false;
}

void TTransfererNote::ComboBoxClasseChange()
{
    if (chargement_ || CodeClasse().isEmpty()) return;
    const TLoginState& s = Session();
    const QString enseignant = s.IsEnseignant ? s.Login : QString();
    chargement_ = true;
    for (QComboBox* m : {ComboBoxMatiere1, ComboBoxMatiere2}) {
        TCMatiere::FreeComboboxMatiere(m);
        TCMatiere::LoadComboboxMatiereByClasse(m, s.Annee, CodeClasse(), enseignant);
        m->setCurrentIndex(-1);
    }
    // Lowered first, as both calls do nothing while it is raised. No subject is selected yet, so
    // they only clear the titles left from the former class.
    chargement_ = false;
    Rafraiched1();
    Rafraiched2();
}

namespace {
// Clears before testing, so a missing class or subject leaves an empty list and not the titles of
// the former choice. The first title is selected when there is one. The title lists have no change
// handler, so this refill needs no guard.
void Rafraichir(QComboBox* devoirs, const QString& classe, const QComboBox* matieres, const QComboBox* sequences)
{
    devoirs->clear();
    auto* m = ItemObjectAs<TCMatiere>(matieres, matieres->currentIndex());
    if (classe.isEmpty() || !m) return;
    devoirs->addItems(IntitulesDevoirs(classe, sequences->currentText(), m->GetCode()));
    devoirs->setCurrentIndex(devoirs->count() > 0 ? 0 : -1);
}
} // namespace

void TTransfererNote::Rafraiched1()
{
    if (!chargement_) Rafraichir(ComboBoxDevoir1, CodeClasse(), ComboBoxMatiere1, ComboBoxSequence1);
}

void TTransfererNote::Rafraiched2()
{
    if (!chargement_) Rafraichir(ComboBoxDevoir2, CodeClasse(), ComboBoxMatiere2, ComboBoxSequence2);
}

void TTransfererNote::BitBtnTransfererClick()
{
    auto avertir = [](const QString& t) { MessageDlg(t, TMsgDlgType::mtWarning, mbOK); };
    // The assignments as the lists show them: a choice left empty finds no marks to copy (the
    // source's warning) or no assignment to receive them (the target's).
    auto designe = [](const QComboBox* matieres, const QComboBox* devoirs, const QComboBox* sequences) {
        auto* m = ItemObjectAs<TCMatiere>(matieres, matieres->currentIndex());
        return TDevoirDesigne{m ? m->GetCode() : QString(), m ? matieres->currentText() : QString(), sequences->currentText(),
                              devoirs->currentIndex() >= 0 ? devoirs->currentText() : QString()};
    };
    const TDevoirDesigne source = designe(ComboBoxMatiere1, ComboBoxDevoir1, ComboBoxSequence1);
    const TDevoirDesigne cible = designe(ComboBoxMatiere2, ComboBoxDevoir2, ComboBoxSequence2);
    try {
        TBilanReconduction bilan;
        // A copy can fail in two ways: a returned text is a refusal, shown as it is, while an
        // exception is worded by TexteEchecEcriture. Both end in a warning with the form still
        // open, so the choices can be changed and tried again.
        const QString refus = ReconduireNotes(CodeClasse(), source, cible, &bilan);
        if (!refus.isEmpty()) return avertir(refus);
        PlaySuccessSound();
        MessageDlg(MessageReconduction(CodeClasse(), source, cible, bilan), TMsgDlgType::mtInformation, mbOK);
    } catch (const std::exception& e) {
        avertir(TexteEchecEcriture(e));
    }
}
