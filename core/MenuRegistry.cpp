/*
 * Keeps the table of openers, the table of attached keys and the rights check, and runs an opener
 * only after that check has returned an empty refusal. The rest is what openers call while
 * preparing a form: titles, rights of action buttons, list loading for the session's year.
 * TCascadeClasses wires these loaders to the user's choices and mutes the lists' own signals while
 * it refills them. The check must be set before the first opening, since without it every item is
 * refused.
 */
#include "MenuRegistry.h"

#include "AnneeModifiable.h"
#include "Dialogs.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QWidget>

#include <map>

namespace {

// Built on first call, so a registration made during another file's static initialisation still
// finds the table ready. The map keeps its keys sorted, which gives RegisteredItems its order.
std::map<QString, TMenuOpener>& Openers()
{
    static std::map<QString, TMenuOpener> openers;
    return openers;
}

std::map<QString, MenuRegistry::TElementDeMenu>& Rattachements()
{
    static std::map<QString, MenuRegistry::TElementDeMenu> rattachements;
    return rattachements;
}

MenuRegistry::TControle& Controle()
{
    static MenuRegistry::TControle controle;
    return controle;
}

} // namespace

bool TMenuContext::Visible(const QString& item) const
{
    // An unset ItemVisible counts as shown, but the rights check still has to agree.
    return (!ItemVisible || ItemVisible(item)) && MenuRegistry::Permis(item, *this);
}

namespace MenuRegistry {

void Register(const QString& item, TMenuOpener opener)
{
    // An empty function erases the entry, so Open never finds an opener that would throw
    // std::bad_function_call when run.
    if (opener) Openers()[item] = std::move(opener);
    else Openers().erase(item);
}

void Unregister(const QString& item)
{
    Openers().erase(item);
}

bool IsRegistered(const QString& item)
{
    return Openers().count(item) > 0;
}

// The result tells whether the item has an opener, not whether the form opened: a refusal, already
// shown to the user here, also returns true.
bool Open(const QString& item, const TMenuContext& context)
{
    const auto it = Openers().find(item);
    if (it == Openers().end()) return false;
    // A copy: the opener may register again while it runs.
    const TMenuOpener opener = it->second;
    if (const QString refus = Refus(item, context); !refus.isEmpty()) {
        PlayFailureSound();
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return true;
    }
    opener(context);
    return true;
}

QStringList RegisteredItems()
{
    QStringList items;
    for (const auto& [name, opener] : Openers()) items << name;
    return items;
}

// The rights check stays in place; only the two tables are emptied.
void Clear()
{
    Openers().clear();
    Rattachements().clear();
}

void SetControle(TControle controle)
{
    Controle() = std::move(controle);
}

QString Refus(const QString& item, const TMenuContext& context)
{
    // Calling an empty std::function would throw. The text returned instead is not empty, so
    // Permis and TMenuContext::Visible answer false too.
    if (!Controle()) return QStringLiteral("Le contrôle des droits n'est pas en place : ouverture refusée.");
    return Controle()(item, context);
}

bool Permis(const QString& item, const TMenuContext& context)
{
    return Refus(item, context).isEmpty();
}

void Rattacher(const QString& cle, TElementDeMenu element)
{
    if (element) Rattachements()[cle] = std::move(element);
    else Rattachements().erase(cle);
}

void Rattacher(const QString& cle, const QString& element)
{
    // The element is captured by copy, because the lambda outlives the reference passed in.
    Rattacher(cle, [element](const TMenuContext&) { return element; });
}

QString ElementDeMenu(const QString& cle, const TMenuContext& context)
{
    const auto it = Rattachements().find(cle);
    // One step only: a key attached to another key yields that second key, which is not looked up
    // in turn.
    return it == Rattachements().end() ? cle : it->second(context);
}

} // namespace MenuRegistry

// ---------------------------------------------------------------------------------------------
// Opening procedure

namespace MenuOuverture {

namespace {
void Selectionner(QComboBox* liste, int index)
{
    // An index past the end clears the selection: 0 in an empty list gives -1. A caller's -1
    // passes the test and selects nothing.
    liste->setCurrentIndex(index < liste->count() ? index : -1);
}
} // namespace

// "-- Liste des classes." becomes "Liste des classes", while "Imprimer..." keeps its dots, since
// only a single final full stop is cut.
QString TitreFiche(const QString& texte)
{
    qsizetype debut = 0;
    while (debut < texte.size() && (texte.at(debut).isSpace() || texte.at(debut) == QLatin1Char('-'))) ++debut;
    QString titre = texte.mid(debut).trimmed();
    if (titre.endsWith(QLatin1Char('.')) && !titre.endsWith(QStringLiteral(".."))) titre.chop(1);
    return titre;
}

void Legende(QWidget* form, const QString& texte)
{
    form->setWindowTitle(TitreFiche(texte));
}

bool ActionPermise(const QString& code)
{
    const TLoginState& s = Session();
    return code.isEmpty() ? s.CanEditArchive : s.CanWrite(code);
}

// The year must be open to changes for everyone; after that a teacher passes without holding the
// code, and other users need it unless it is empty.
bool ActionEnseignantPermise(const QString& code)
{
    const TLoginState& s = Session();
    return s.CanEditArchive && (s.IsEnseignant || code.isEmpty() || s.HasRight(code));
}

void Classes(QComboBox* liste, bool avecTout, int index)
{
    TCClasse::LoadComboboxClasse(liste, Session().Annee, QString(), avecTout);
    Selectionner(liste, index);
}

void ClassesDuNiveau(QComboBox* liste, const QString& codeNiveau, int index)
{
    TCClasse::LoadComboboxClasse(liste, Session().Annee, codeNiveau, false);
    Selectionner(liste, index);
}

void MatieresDeLaClasse(QComboBox* liste, const QString& codeClasse, int index)
{
    ListeVide::Signaler(liste, ListeVide::MatieresDeLaClasse());
    // Emptied before the test on the class, so that the subjects of the previous class do not
    // remain when none is chosen.
    TCMatiere::FreeComboboxMatiere(liste);
    if (codeClasse.isEmpty()) return;
    TCMatiere::LoadComboboxMatiereByClasse(liste, Session().Annee, codeClasse, QString());
    Selectionner(liste, index);
}

void ClassesEnseignant(QComboBox* liste, int index)
{
    const TLoginState& s = Session();
    if (s.IsEnseignant) TCClasse::LoadComboboxClasseByEnseignant(liste, s.Annee, QString(), s.Login, false);
    else TCClasse::LoadComboboxClasse(liste, s.Annee, QString(), false);
    Selectionner(liste, index);
}

void ClassesTitulaire(QComboBox* liste, int index)
{
    const TLoginState& s = Session();
    if (s.IsEnseignant) TCClasse::LoadComboboxClasseByProfTitutalire(liste, s.Annee, QString(), s.Login, false);
    else TCClasse::LoadComboboxClasse(liste, s.Annee, QString(), false);
    Selectionner(liste, index);
}

void Niveaux(QComboBox* liste, bool avecTout, int index)
{
    TCNiveau::LoadComboboxNiveau(liste, Session().Annee, -1, avecTout);
    Selectionner(liste, index);
}

void Sections(QComboBox* liste, bool avecTout, int index)
{
    TCSection::LoadCombobox(liste, Session().Annee, avecTout);
    Selectionner(liste, index);
}

namespace {
// The levels of the section chosen (with the all entry, that entry chosen leaves them as they are).
void NiveauxDeLaSection(QComboBox* sections, QComboBox* niveaux, bool avecTout)
{
    // With the all entry, index 0 keeps the levels already listed and only moves the selection
    // back to the first. Index -1 still empties the list, as no section object is found.
    if (!(avecTout && sections->currentIndex() == 0)) {
        TCNiveau::FreeComboboxNiveau(niveaux);
        if (auto* section = ItemObjectAs<TCSection>(sections, sections->currentIndex())) {
            if (avecTout) TCNiveau::LoadComboboxNiveau(niveaux, Session().Annee, section->GetId(), true);
            else TCNiveau::LoadComboNiveauBySection(niveaux, Session().Annee, section->GetId());
        }
    }
    Selectionner(niveaux, 0);
}

// The classes of the level chosen (with the all entry, that entry chosen leaves them as they are).
void ClassesDuNiveauChoisi(QComboBox* niveaux, QComboBox* classes, bool avecTout)
{
    // Reads the level selected at this moment, so the levels must be refilled before this runs.
    if (!(avecTout && niveaux->currentIndex() == 0)) {
        TCClasse::FreeComboboxClasse(classes);
        if (auto* niveau = ItemObjectAs<TCNiveau>(niveaux, niveaux->currentIndex()))
            TCClasse::LoadComboboxClasse(classes, Session().Annee, niveau->GetCode(), avecTout);
    }
    Selectionner(classes, 0);
}
} // namespace

void CascadeSectionNiveauClasse(QComboBox* sections, QComboBox* niveaux, QComboBox* classes)
{
    // Without a section chosen the levels wait for one, and the classes for a level.
    ListeVide::Signaler(niveaux, ListeVide::Niveaux());
    ListeVide::Attendre(niveaux, sections);
    if (classes) {
        ListeVide::Signaler(classes, ListeVide::Classes());
        ListeVide::Attendre(classes, niveaux);
    }
    // Sections selects its first entry, which the next step reads to load the levels, and so on
    // down; the order cannot change.
    Sections(sections);
    NiveauxDeLaSection(sections, niveaux, false);
    if (classes) ClassesDuNiveauChoisi(niveaux, classes, false);
}

TCascadeClasses::TCascadeClasses(QComboBox* sections, QComboBox* niveaux, QComboBox* classes, TOptionsCascade options)
    : sections_(sections), niveaux_(niveaux), classes_(classes), options_(options)
{
    // A section choice must refill the classes itself, because the change of level it causes is
    // muted by remplissage_ and never reaches RemplirClasses.
    connect(sections_, &QComboBox::currentIndexChanged, this, [this] {
        Choix(options_.UnCranSeulement ? &TCascadeClasses::RemplirNiveaux : &TCascadeClasses::RemplirNiveauxEtClasses);
    });
    connect(niveaux_, &QComboBox::currentIndexChanged, this, [this] { Choix(&TCascadeClasses::RemplirClasses); });
    if (classes_) connect(classes_, &QComboBox::currentIndexChanged, this, [this] { Choix(nullptr); });
}

TCascadeClasses::~TCascadeClasses()
{
    // Freeing the lists can change their current index, and the connections last until the QObject
    // base is destroyed. The flag keeps those signals from running Apres on an object being torn
    // down.
    remplissage_ = true;
    TCSection::FreeCombobox(sections_);
    TCNiveau::FreeComboboxNiveau(niveaux_);
    if (classes_) TCClasse::FreeComboboxClasse(classes_);
}

void TCascadeClasses::Remplir()
{
    // Restores the flag on every way out, an exception included; otherwise later choices would be
    // ignored.
    const QScopedValueRollback<bool> garde(remplissage_, true);
    if (!options_.AvecTout) {
        CascadeSectionNiveauClasse(sections_, niveaux_, classes_);
        return;
    }
    Sections(sections_, true);
    Niveaux(niveaux_, true);
    if (classes_) Classes(classes_, true);
}

// One user choice gives one run of the step and one of Apres: signals raised by the refill come
// back here and return at once.
void TCascadeClasses::Choix(void (TCascadeClasses::*etape)())
{
    if (remplissage_) return;
    SansErreur([this, etape] {
        if (etape) {
            // The guard ends with this block, before Apres, so a list changed by Apres counts as a
            // new choice. If the step throws, Apres is skipped.
            const QScopedValueRollback<bool> garde(remplissage_, true);
            (this->*etape)();
        }
        if (Apres) Apres();
    });
}

void TCascadeClasses::RemplirNiveaux()
{
    NiveauxDeLaSection(sections_, niveaux_, options_.AvecTout);
}

void TCascadeClasses::RemplirClasses()
{
    if (classes_) ClassesDuNiveauChoisi(niveaux_, classes_, options_.AvecTout);
}

// The levels go first, since the classes are loaded for the level that step selects.
void TCascadeClasses::RemplirNiveauxEtClasses()
{
    RemplirNiveaux();
    RemplirClasses();
}

} // namespace MenuOuverture
