// Writes the demo's binary files into the current directory. The build runs it in data/demo.
#include <cstdlib>

#include "tools/demo_assets/Assets.h"

int main() {
    return WriteForceFeedbackEffects() ? EXIT_SUCCESS : EXIT_FAILURE;
}
