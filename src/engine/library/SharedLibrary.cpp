#include "engine/library/SharedLibrary.h"

#include <dlfcn.h>

namespace lk {

Result<SharedLibrary> SharedLibrary::open(const std::string& soname) {
    // Lazy binding, as for the libraries linked at start: a function is resolved on its first
    // call. Local: the library's symbols do not take part in later look-ups of other libraries.
    void* handle = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return makeError("the shared library " + soname + " could not be loaded (" +
                         (why != nullptr ? why : "no reason given") + ")");
    }
    return SharedLibrary(handle, soname);
}

void* SharedLibrary::find(const char* name) const {
    return dlsym(handle_, name);
}

Result<void> SharedLibrary::firstFailure(std::initializer_list<Result<void>> results) {
    for (const Result<void>& r : results) {
        if (!r) {
            return r;
        }
    }
    return {};
}

} // namespace lk
