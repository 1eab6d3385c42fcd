#pragma once
// A shared library opened while the program runs, by its soname ("libcurl.so.4"). Libraries
// that only some paths need (web requests, picture decoding, drawing text) are opened this way on
// first use: a run that needs none of them neither maps them nor the dozens of libraries they
// depend on, nor pays for their symbol look-ups, at start.
//
// Each such library has a table of function pointers in the back-end that uses it, filled by
// loadFunctionTable:
//
//   Result<CurlApi> api = loadFunctionTable<CurlApi>("libcurl.so.4", "web requests need libcurl",
//       [](const SharedLibrary& lib, CurlApi& api) {
//           return SharedLibrary::firstFailure({lib.bind(api.easy_init, "curl_easy_init"), ...});
//       });
//
// An opened library stays loaded until the process ends: pointers into it may be held anywhere.

#include "engine/text/Result.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace lk {

class SharedLibrary {
public:
    // Opens the library through the system's loader (its search path, LD_LIBRARY_PATH). The error
    // names the library and gives the loader's reason.
    static Result<SharedLibrary> open(const std::string& soname);

    const std::string& soname() const { return soname_; }

    // Points `function` at the library's symbol `name`; the error names the symbol and the
    // library. `Function` is the pointer type of the library's own declaration, so the header
    // of the library checks every call made through it.
    template <class Function>
    Result<void> bind(Function& function, const char* name) const {
        void* address = find(name);
        if (address == nullptr) {
            return makeError(soname_ + " has no function " + name +
                             " (an older or different build of the library?)");
        }
        function = reinterpret_cast<Function>(address);
        return {};
    }

    // The first failure of a list of bind() calls, or success.
    static Result<void> firstFailure(std::initializer_list<Result<void>> results);

private:
    SharedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}
    void* find(const char* name) const;

    void* handle_;
    std::string soname_;
};

// Opens `soname` and fills an `Api` table with `bindAll(library, table)`, which returns the first
// bind() that failed. Errors begin with `need`, which says what the library is for and where it
// comes from ("web requests need libcurl (Debian package libcurl4)").
template <class Api, class BindAll>
Result<Api> loadFunctionTable(const std::string& soname, const std::string& need, BindAll bindAll) {
    Result<SharedLibrary> library = SharedLibrary::open(soname);
    if (!library) {
        return makeError(need + ": " + library.error());
    }
    Api api;
    if (Result<void> bound = bindAll(*library, api); !bound) {
        return makeError(need + ": " + bound.error());
    }
    return api;
}

} // namespace lk
