/*
 * Builds the four linked lists of the cancellation dialogs and keeps them consistent. A change of
 * class or sequence reloads the subjects and then the assignments; a change of subject reloads the
 * assignments. The flag chargement_ is raised while code fills or empties a list, so that the
 * signals this sends do not start the cascade again. Choix turns the current selections into the
 * record the data functions work on, and the loaders use it too.
 */
#include "ChoixDevoirAnnulation.h"

#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCMatiere.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFormChoixDevoirAnnulation::TFormChoixDevoirAnnulation(QWidget* owner) : QDialog(owner)
{
    const auto liste = [this](const char* nom) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nom));
        c->setMinimumWidth(220);
        return c;
    };
    ComboBoxClasse = liste("ComboBoxClasse");
    ComboBoxSequence = liste("ComboBoxSequence");
    ComboBoxMatiere = liste("ComboBoxMatiere");
    ComboBoxDevoir = liste("ComboBoxDevoir");
    Button1 = CreerBouton(this, "Button1", QStringLiteral("Valider"));
    Button1->setDefault(true);
    Grille = new QGridLayout(this);
    const QStringList etiquettes{QStringLiteral("Classe"), QStringLiteral("Séquence"), QStringLiteral("Matière"),
                                 QStringLiteral("Devoir")};
    const QList<QComboBox*> listes{ComboBoxClasse, ComboBoxSequence, ComboBoxMatiere, ComboBoxDevoir};
    for (int i = 0; i < listes.size(); ++i) {
        Grille->addWidget(new QLabel(etiquettes[i], this), i, 0);
        Grille->addWidget(listes[i], i, 1);
    }
    // Wraps a handler for the connections below. The flag is read when the signal arrives, not
    // when the connection is made, so changes made by the code itself are ignored and those of the
    // user go through. The assignment list has no handler, as no other list depends on it.
    const auto garde = [this](void (TFormChoixDevoirAnnulation::*f)()) {
        return [this, f] {
            if (!chargement_) SansErreur([this, f] { (this->*f)(); });
        };
    };
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TFormChoixDevoirAnnulation::ComboBoxClasseChange));
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, garde(&TFormChoixDevoirAnnulation::ComboBoxSequenceChange));
    connect(ComboBoxMatiere, &QComboBox::currentIndexChanged, this, garde(&TFormChoixDevoirAnnulation::ComboBoxMatiereChange));
}

TFormChoixDevoirAnnulation::~TFormChoixDevoirAnnulation()
{
    // Raised first because emptying a list can change its current index, which would reload lists
    // in the middle of the destruction. The lists still exist here: Qt deletes child widgets after
    // this body, in the base destructor.
    chargement_ = true;
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormChoixDevoirAnnulation::RemplirListes(bool ParEnseignant, int IndexClasse, int IndexSequence)
{
    const TLoginState& s = Session();
    parEnseignant_ = ParEnseignant;
    chargement_ = true;
    ListeVide::Signaler(ComboBoxMatiere, ListeVide::MatieresEvaluees());
    ListeVide::Attendre(ComboBoxMatiere, ComboBoxClasse);
    ListeVide::Attendre(ComboBoxDevoir, ComboBoxMatiere);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (ParEnseignant) TCClasse::LoadComboboxClasseByEnseignant(ComboBoxClasse, s.Annee, QString(), s.Login, false);
    else TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, QString(), false);
    // An empty class list gives -1: with IndexClasse 0 the test is 0 < 0, which fails. A request
    // for -1 passes the test and also selects nothing.
    ComboBoxClasse->setCurrentIndex(IndexClasse < ComboBoxClasse->count() ? IndexClasse : -1);
    FillComboboxSequences(ComboBoxSequence);
    ComboBoxSequence->setCurrentIndex(IndexSequence);
    chargement_ = false;
    // The signals of the two selections above were ignored, so the cascade is started by hand,
    // once, with both class and sequence in place.
    SansErreur([this] { ComboBoxClasseChange(); });
}

void TFormChoixDevoirAnnulation::ComboBoxClasseChange()
{
    // The subjects go first: LoadComboBoxDevoir reads the subject through Choix, and since the
    // reload leaves none selected, the assignment list ends up empty until the user picks one.
    LoadComboBoxMatiere();
    LoadComboBoxDevoir();
}

void TFormChoixDevoirAnnulation::ComboBoxSequenceChange()
{
    LoadComboBoxMatiere();
    LoadComboBoxDevoir();
}

void TFormChoixDevoirAnnulation::ComboBoxMatiereChange()
{
    LoadComboBoxDevoir();
}

void TFormChoixDevoirAnnulation::LoadComboBoxMatiere()
{
    const TLoginState& s = Session();
    const TDevoirAnnule c = Choix();
    chargement_ = true;
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    try {
        if (!c.Classe.isEmpty() && !c.Sequence.isEmpty()) {
            if (parEnseignant_)
                TCMatiere::LoadComboboxMatiereByClasseAndEnseignantAndSequence(ComboBoxMatiere, s.Annee, c.Classe, s.Login, c.Sequence);
            else
                TCMatiere::LoadComboboxMatiereByClasseAndSequence(ComboBoxMatiere, s.Annee, c.Classe, c.Sequence);
        }
        // QComboBox selects the first item added to an empty list, so the selection is cleared to
        // make the user choose the subject.
        ComboBoxMatiere->setCurrentIndex(-1);
    } catch (...) {
        // The flag must come down before the error goes on; left up, it would make the dialog
        // ignore each later selection.
        chargement_ = false;
        throw;
    }
    chargement_ = false;
}

void TFormChoixDevoirAnnulation::LoadComboBoxDevoir()
{
    // Read before the list is emptied. Only the strings of c are used afterwards, since c.Devoir
    // and c.Devoirs point to items of that list.
    const TDevoirAnnule c = Choix();
    chargement_ = true;
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    try {
        if (!c.Classe.isEmpty() && !c.Sequence.isEmpty() && !c.Matiere.isEmpty())
            TCDevoir::LoadComboboxDevoir(ComboBoxDevoir, Session().Annee, c.Classe, c.Matiere, c.Sequence);
    } catch (...) {
        chargement_ = false;
        throw;
    }
    chargement_ = false;
}

// Builds the record afresh at each call. A list without a selection leaves its field empty or
// null, which is what the callers test. Devoir and Devoirs are pointers to the objects of the
// assignment list, not copies, so they must not be used once that list is reloaded or the dialog
// is gone.
TDevoirAnnule TFormChoixDevoirAnnulation::Choix() const
{
    TDevoirAnnule d;
    if (auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) d.Classe = c->GetCode();
    d.Sequence = ComboBoxSequence->currentIndex() >= 0 ? ComboBoxSequence->currentText() : QString();
    if (auto* m = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex())) {
        d.Matiere = m->GetCode();
        d.LibelleMatiere = m->GetLibelle();
    }
    d.Devoir = ItemObjectAs<TCDevoir>(ComboBoxDevoir, ComboBoxDevoir->currentIndex());
    // The chosen assignment is in Devoirs as well, so a size of 2 means the chosen one and a
    // single neighbour.
    for (int i = 0; i < ComboBoxDevoir->count(); ++i) d.Devoirs << ItemObjectAs<TCDevoir>(ComboBoxDevoir, i);
    return d;
}
