// The compiled part of toml++, which every other file of the program uses through its headers.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
