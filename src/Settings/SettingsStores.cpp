#include "Settings/SettingsStores.h"

#include "Settings/Resolution.h"
#include "Settings/Settings.h"

void endAllSettingsStores()
{
    Settings<Resolution>::end();
    Settings<bool>::end();
    Settings<int>::end();
    Settings<unsigned int>::end();
    Settings<float>::end();
}

void discardAllSettingsStores()
{
    Settings<Resolution>::discard();
    Settings<bool>::discard();
    Settings<int>::discard();
    Settings<unsigned int>::discard();
    Settings<float>::discard();
}
