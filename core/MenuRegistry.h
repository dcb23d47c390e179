#pragma once
// The forms the main menu opens, by menu item. Each subsystem makes its forms openable through one
// routine of its own (RegisterMarksForms(), RegisterShellForms(), ...) that the program calls at
// start-up; it registers, under the component name of the menu item ("NotesCalculerMenuItem",
// "Listedesclasses1", ...), the routine that prepares the form as the menu opens it (lists filled
// for the school year, call mode and sorting set, buttons enabled from the rights) and shows it
// modally. The main window runs the opener of a clicked item; an item without one tells the user
// that the feature is not available yet.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;

// What an opener receives from the main window besides the login state (Session()).
struct TMenuContext {
    QWidget* Owner = nullptr;  // the main window, owner of the form
    // Whether a menu item is visible after the shaping of the login (some forms enable an action
    // when the menu item of that action is shown). Unset: every item counts as visible.
    std::function<bool(const QString& item)> ItemVisible;
    QImage Photo;  // the main window's placeholder photo of a new student or staff member
    // Values the menu read before the form exists (such as "MODELE_BULLETIN", the report-card
    // model of the report-card items, or "ANNEES", the former school years of the re-enrolment).
    QVariantMap Params;

    bool Visible(const QString& item) const { return !ItemVisible || ItemVisible(item); }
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
// Forgets every opener (tests).
void Clear();

} // namespace MenuRegistry
