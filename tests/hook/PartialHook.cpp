// A hook library that lacks most of its exports.
extern "C" __attribute__((visibility("default"))) void SetKeyHook(unsigned long) { }
