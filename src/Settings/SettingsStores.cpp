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
