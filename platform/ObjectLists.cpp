/*
 * Keeps an object pointer in each item of a combo box or list widget, stored as an integer under
 * one private data role. Adding an item records the pointer, ItemObject lends it without giving up
 * ownership, and FreeItemObjects deletes it. Clearing a list by other means would therefore lose
 * the objects.
 */
#include "ObjectLists.h"

namespace {
constexpr int ObjectRole = Qt::UserRole + 77;

TObject* FromVariant(const QVariant& v)
{
    // An item that never received an object gives null, which callers can delete harmlessly.
    return v.isValid() ? reinterpret_cast<TObject*>(v.value<quintptr>()) : nullptr;
}
} // namespace

void AddItemObject(QComboBox* combo, const QString& text, TObject* object)
{
    combo->addItem(text);
    combo->setItemData(combo->count() - 1, QVariant::fromValue(reinterpret_cast<quintptr>(object)), ObjectRole);
}

void AddItemObject(QListWidget* list, const QString& text, TObject* object, bool checkable)
{
    // Building the item with the list as parent also appends it.
    auto* item = new QListWidgetItem(text, list);
    item->setData(ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

TObject* ItemObject(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count()) return nullptr;
    return FromVariant(combo->itemData(index, ObjectRole));
}

TObject* ItemObject(const QListWidget* list, int index)
{
    if (!list || index < 0 || index >= list->count()) return nullptr;
    return FromVariant(list->item(index)->data(ObjectRole));
}

void FreeItemObjects(QComboBox* combo)
{
    if (!combo) return;
    for (int i = 0; i < combo->count(); ++i) {
        delete ItemObject(combo, i);
        // Wiped before clear(), whose signals may lead a handler back to ItemObject: it then finds
        // null instead of a deleted object.
        combo->setItemData(i, QVariant(), ObjectRole);
    }
    combo->clear();
}

void FreeItemObjects(QListWidget* list)
{
    if (!list) return;
    for (int i = 0; i < list->count(); ++i) {
        delete ItemObject(list, i);
        list->item(i)->setData(ObjectRole, QVariant());
    }
    list->clear();
}
