#pragma once
// The main menu of the main window: its tree (component names, captions, design visibility), the
// shaping of the menu and the shortcut buttons by the rights of the user who logged in, the
// refusals the menu makes before a form exists, and the openers of the shell's own forms.

#include "LoginState.h"
#include "MenuRegistry.h"

#include <QHash>
#include <QString>
#include <QVector>

class QWidget;

struct TMenuNode {
    QString Name;            // component name, objectName of the item
    QString Caption;         // caption as stored ("&" marks the accelerator, "&&" one ampersand)
    QString Parent;          // component name of the menu holding it; empty for the menu bar
    bool Separator = false;
    bool Submenu = false;    // holds sub-items
    bool DesignVisible = true;
    bool HasHandler = true;  // false for the separators, the menus with sub-items and the one item without
};

// Every item of the menu tree, in display order (a menu before its sub-items).
const QVector<TMenuNode>& MainMenuTree();
// The node of a component name; nullptr when there is none.
const TMenuNode* MainMenuNode(const QString& name);

// The four shortcut buttons of the main window's left band.
struct TShortcutButton {
    QString Name;      // BitBtnEleves, BitBtn3, BitBtnAbsence, BitBtn2
    QString Caption;
    QString Picture;   // picture file, relative to the current folder
    QString Item;      // the menu item whose handler a click runs
    QString Hint;
};
const QVector<TShortcutButton>& ShortcutButtons();

// The visibility of every item of the tree and of the four shortcut buttons for a login: the
// design visibility first, then the teacher's fixed reduced menu, or each item from the user's
// rights and the right to write in the school year.
QHash<QString, bool> ShapeMainMenu(const TLoginState& state);

// The report-card model of a `configuration`.format_bulletin value: "A4" 0, "Standard" 1,
// "Golden" 2 (case included); -1 for any other value or null.
int ModeleBulletin(const QVariant& format);

// The captions from the menu bar down to the item, accelerator marks removed, joined by " > "
// ("Notes > Calculer > Notes séquentielles").
QString MenuItemPath(const QString& item);

// The refusal of the report-card items when the year's report-card format is none of the three:
// it names the setting and the menu path that sets it.
QString RefusFormatBulletin();

// The refusals the menu makes before any form exists, and the values it reads for the form: the
// report-card items read the report-card model ("MODELE_BULLETIN"), the re-enrolment item the
// former school years ("ANNEES", latest first). False after a refusal (its message shown).
bool PreparerOuvertureMenu(const QString& item, TMenuContext& context);

// The refusal of an opening for a login: the menu item of the key (MenuRegistry::ElementDeMenu)
// and every menu above it must be shown by the shaping of that login's menu (an item hidden by
// design, such as "Moyenne d'un élève", follows its menu). Empty when the login may open it.
QString RefusOuvertureMenu(const TLoginState& state, const QString& cle, const TMenuContext& context = {});
// Makes RefusOuvertureMenu on the login state (Session()) the check of every opening of the menu
// registry. Called once at start-up.
void BrancherControleDesDroits();

// Registers the openers of the forms of the shell and of the journal browser.
void RegisterShellForms();
