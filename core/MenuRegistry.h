#pragma once
// The forms the main menu opens, by menu item. Each subsystem makes its forms openable through one
// routine of its own (RegisterMarksForms(), RegisterShellForms(), ...) that the program calls at
// start-up; it registers, under the component name of the menu item ("NotesCalculerMenuItem",
// "Listedesclasses1", ...), the routine that prepares the form as the menu opens it (lists filled
// for the school year, call mode and sorting set, buttons enabled from the rights) and shows it
// modally. The main window runs the opener of a clicked item; an item without one tells the user
// that the feature is not available yet. MenuOuverture holds the steps the openers share (caption,
// rights of the action buttons, list filling).
//
// Every opening goes through one check of the user's rights, whoever asks for it (a menu item, a
// shortcut button, another form): an opener runs only when the login may open the menu item it
// belongs to (the one it is registered under, or the item a key of another form is attached to by
// Rattacher); otherwise the user is told in French and nothing opens.

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QComboBox;
class QWidget;

// What an opener receives from the main window besides the login state (Session()).
struct TMenuContext {
    QWidget* Owner = nullptr;  // the main window, owner of the form
    // Whether a menu item is visible after the shaping of the login (some forms enable an action
    // when the menu item of that action is shown). Unset: every item counts as visible.
    std::function<bool(const QString& item)> ItemVisible;
    QImage Photo;  // the main window's placeholder photo of a new student or staff member
    QImage Logo;   // the school logo shown by the main window (none before a logo is set)
    // Values the menu read before the form exists (such as "MODELE_BULLETIN", the report-card
    // model of the report-card items, or "ANNEES", the former school years of the re-enrolment).
    QVariantMap Params;

    // Whether the item is shown (ItemVisible) and the login may open it (MenuRegistry::Permis).
    bool Visible(const QString& item) const;
};

using TMenuOpener = std::function<void(const TMenuContext&)>;

namespace MenuRegistry {

// Registers the opener of a menu item, replacing any earlier one.
void Register(const QString& item, TMenuOpener opener);
// Removes the opener of an item (nothing when none).
void Unregister(const QString& item);
bool IsRegistered(const QString& item);
// Runs the opener of the item; false when the item has none.
bool Open(const QString& item, const TMenuContext& context);
// The items that have an opener, sorted by name.
QStringList RegisteredItems();
// Forgets every opener and every attachment (tests).
void Clear();

// The check of the rights, set once at start-up by the shell from the shaping of the menu: the
// refusal of a menu item for the login (Session()), empty when it may be opened. Until it is set,
// every opening is refused.
using TControle = std::function<QString(const QString& item, const TMenuContext& context)>;
void SetControle(TControle controle);
// The refusal of an item or an attached key ("" when the login may open it).
QString Refus(const QString& item, const TMenuContext& context = {});
bool Permis(const QString& item, const TMenuContext& context = {});

// Attaches a key that is no menu item (a form other forms open) to the menu item whose right opens
// it; the item may depend on the context (such as the student picker's call mode). A key neither in
// the menu nor attached opens for nobody.
using TElementDeMenu = std::function<QString(const TMenuContext& context)>;
void Rattacher(const QString& cle, TElementDeMenu element);
void Rattacher(const QString& cle, const QString& element);
// The menu item whose right opens a key: the attached item, else the key itself.
QString ElementDeMenu(const QString& cle, const TMenuContext& context = {});

} // namespace MenuRegistry

// The steps and list-filling rules the openers share. The lists are filled for the school year of
// the login (Session().Annee), and after a load the entry of the given index is selected (the
// first one unless said, -1 for none). The sequences "1" to "6" come from FillComboboxSequences.
namespace MenuOuverture {

// The title of a form: its own name, the text of the entry without the dashes that led it and
// without a final full stop. The desktop shows the program's and school's name after it.
QString TitreFiche(const QString& texte);
// Sets the form's caption to its own name (TitreFiche).
void Legende(QWidget* form, const QString& texte);
// An action button marked "CEA" (no code) or "CEA + code": enabled when the year may be written
// and, with a code, the user holds it.
bool ActionPermise(const QString& code = QString());

// Every class (without the entry "Toutes les classes" unless asked).
void Classes(QComboBox* liste, bool avecTout = false, int index = 0);
// The classes of a level.
void ClassesDuNiveau(QComboBox* liste, const QString& codeNiveau, int index = 0);
// The subjects of a class; the list is emptied first and stays empty without a class.
void MatieresDeLaClasse(QComboBox* liste, const QString& codeClasse, int index = 0);
// A teacher's own classes (those he teaches), every class for any other user.
void ClassesEnseignant(QComboBox* liste, int index = 0);
// The classes a teacher heads, every class for any other user.
void ClassesTitulaire(QComboBox* liste, int index = 0);
// Every level (without the entry "Tous les niveaux" unless asked).
void Niveaux(QComboBox* liste, bool avecTout = false, int index = 0);
// Every section (without the all entry unless asked).
void Sections(QComboBox* liste, bool avecTout = false, int index = 0);
// The sections, then the levels of the selected section, then the classes of the selected level,
// the first of each selected; a list stays empty when the one above has no selection. Without a
// class list (null), the sections and levels only.
void CascadeSectionNiveauClasse(QComboBox* sections, QComboBox* niveaux, QComboBox* classes);

// What sets the section, level and class lists of one form apart from another's.
struct TOptionsCascade {
    // "Toutes les sections", "Tous les niveaux" and "Toutes les classes" head the lists; at the
    // start every level and every class is listed, and choosing an "all" entry leaves the list
    // under it as it is, its first entry selected.
    bool AvecTout = false;
    // A choice refills only the list right under it (a section leaves the classes as they are).
    bool UnCranSeulement = false;
};

// The section > level > class lists of a form, kept in step as the user chooses: a section
// refills the levels with its own, a level the classes with its own, the first entry of a
// refilled list selected (none when it is empty). The class list may be null (a form that stops
// at the level). After a choice, once the lists are refilled (and on a class choice), the form's
// Apres runs; an error of either is shown (SansErreur). It frees the objects of the lists when it
// goes: the form keeps it until its lists are no longer used.
class TCascadeClasses : public QObject {
public:
    TCascadeClasses(QComboBox* sections, QComboBox* niveaux, QComboBox* classes, TOptionsCascade options = {});
    ~TCascadeClasses() override;
    // Fills the lists as the form opens (CascadeSectionNiveauClasse; with AvecTout, every level and
    // every class); Apres does not run.
    void Remplir();
    std::function<void()> Apres;

private:
    void RemplirNiveaux();
    void RemplirClasses();
    void RemplirNiveauxEtClasses();
    void Choix(void (TCascadeClasses::*etape)());
    QComboBox* sections_;
    QComboBox* niveaux_;
    QComboBox* classes_;
    TOptionsCascade options_;
    bool remplissage_ = false;  // the lists are being filled: their changes are no choice
};
} // namespace MenuOuverture
