// Read by the leak checker of sanitizer builds; plain builds never call it.
// The sound file library leaks its Vorbis decoder state when an Ogg file fails to open, and the failed
// open hands back nothing we could free.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }
