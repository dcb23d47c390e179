#pragma once
// Drop-down lists and check lists whose items own an object (an entity), as the loaders fill them;
// the Free partners delete those objects and clear the list.

#include <QComboBox>
#include <QListWidget>
#include <QVariant>

// Base of every object a list item may own.
class TObject {
public:
    virtual ~TObject() = default;
};

void AddItemObject(QComboBox* combo, const QString& text, TObject* object);
void AddItemObject(QListWidget* list, const QString& text, TObject* object, bool checkable = true);
TObject* ItemObject(const QComboBox* combo, int index);
TObject* ItemObject(const QListWidget* list, int index);

template <class T> T* ItemObjectAs(const QComboBox* combo, int index)
{
    return dynamic_cast<T*>(ItemObject(combo, index));
}
template <class T> T* ItemObjectAs(const QListWidget* list, int index)
{
    return dynamic_cast<T*>(ItemObject(list, index));
}

// Deletes the object of every item (first to last; an item without object is skipped), then
// clears the list.
void FreeItemObjects(QComboBox* combo);
void FreeItemObjects(QListWidget* list);
