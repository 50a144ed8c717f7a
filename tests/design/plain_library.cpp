// A shared library that is no package.
extern "C" int PlainLibraryAnswer() { return 42; }
