/*
 * Walks the loaded libraries and pins those whose path ends in "_dri.so".
 */
#include "tests/support/Driver.h"

#include <string_view>

#include <dlfcn.h>
#include <link.h>

void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info *pLibrary, size_t, void *) {
            if (std::string_view(pLibrary->dlpi_name).ends_with("_dri.so")) {
                // RTLD_NOLOAD loads nothing new; RTLD_NODELETE makes later closes leave the
                // library in place.
                dlopen(pLibrary->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero continues the walk; another value would end it.
            return 0;
        },
        nullptr);
}
