/*
 * Hands the process arguments to torunaMain and returns its exit code.
 */
#include "EntryPoint.h"

int main(int argc, char** argv)
{
    return torunaMain(argc, argv);
}
