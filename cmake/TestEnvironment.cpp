// Linked into every test program: tests run on the headless display unless a test asks otherwise.
#include <cstdlib>

namespace {
const int kHeadlessByDefault = (setenv("KX_DISPLAY", "headless", 0), 0);
}
