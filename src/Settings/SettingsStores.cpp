#include "Settings/SettingsStores.h"

#include "Settings/Resolution.h"
#include "Settings/Settings.h"

namespace {

// Calls action.operator()<T>() for the five store types, in the order
// Resolution, bool, int, unsigned int, float.
template <typename Action>
void forEachStoreType(Action action)
{
    action.template operator()<Resolution>();
    action.template operator()<bool>();
    action.template operator()<int>();
    action.template operator()<unsigned int>();
    action.template operator()<float>();
}

} // namespace

void endAllSettingsStores()
{
    forEachStoreType([]<typename T>() { Settings<T>::end(); });
}

void discardAllSettingsStores()
{
    forEachStoreType([]<typename T>() { Settings<T>::discard(); });
}
