// Linked only into the test programs that open GL contexts: the system GL and font drivers keep
// allocations past exit from libraries they unload, which the leak checker can't attribute or
// suppress. Memory errors and undefined behaviour are still caught.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
