#include "MenuRegistry.h"

#include <map>

namespace {

std::map<QString, TMenuOpener>& Openers()
{
    static std::map<QString, TMenuOpener> openers;
    return openers;
}

} // namespace

namespace MenuRegistry {

void Register(const QString& item, TMenuOpener opener)
{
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

bool Open(const QString& item, const TMenuContext& context)
{
    const auto it = Openers().find(item);
    if (it == Openers().end()) return false;
    // A copy: the opener may register again while it runs.
    const TMenuOpener opener = it->second;
    opener(context);
    return true;
}

QStringList RegisteredItems()
{
    QStringList items;
    for (const auto& [name, opener] : Openers()) items << name;
    return items;
}

void Clear()
{
    Openers().clear();
}

} // namespace MenuRegistry
