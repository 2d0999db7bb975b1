/* Linked into every executable of a sanitizer build only.
 *
 * LeakSanitizer reports at process exit, after OpenGL and audio drivers have
 * been unloaded with dlclose; their leftovers then show up as leaks in an
 * "<unknown module>" that no suppression can name. Keeping every shared
 * object loaded until exit lets the report name the driver, so the suppression
 * list can filter it and real leaks of our own code still fail the run. */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
