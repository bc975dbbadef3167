// What the leak checker of sanitizer builds must not report: memory that system libraries keep
// until the process ends. SDL's X11 video talks to D-Bus (screen saver, input methods), and
// libdbus keeps its connection buffers for the life of the process.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
