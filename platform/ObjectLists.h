#pragma once
// Drop-down lists and check lists whose items own an object (an entity), as the loaders fill them;
// the Free partners delete those objects and clear the list.

#include <QComboBox>
#include <QListWidget>
#include <QVariant>

#include <functional>
#include <type_traits>

class TDataSet;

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

// Adds one object per row of the dataset to the list, from the first row: Build(d) makes it and
// Text(object) (a getter, a member or any callable) gives the line shown. Then selects the first
// item when SelectFirst and the list has one, nothing otherwise.
// (The dataset's class is named through the template so that its header is needed by the callers only.)
template <class Build, class Text, class DataSet = TDataSet>
void AddRowObjects(QComboBox* Combobox, std::type_identity_t<DataSet>& d, Build&& build, Text&& text, bool SelectFirst)
{
    for (d.First(); !d.Eof(); d.Next()) {
        auto* object = build(d);
        AddItemObject(Combobox, std::invoke(text, object), object);
    }
    Combobox->setCurrentIndex(SelectFirst && Combobox->count() > 0 ? 0 : -1);
}
