#include "Kit/Utils/Log.h"

#include <cstring>

// Placeholder entry point until the application shell lands: it honours
// "-debug" for the log channels, says hello and ends cleanly.
int main(int argc, char** argv)
{
    bool debugMode = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-debug") == 0)
            debugMode = true;
    Kit::Utils::muteChannels(!debugMode);
    Kit::Utils::message() << "Toruna starting" << std::endl;
    return 0;
}
