/* Preloaded in the sanitizer pass: libraries stay loaded until exit, so the leak report at
   exit can still name the library (Mesa's driver) a leaked block came from. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
