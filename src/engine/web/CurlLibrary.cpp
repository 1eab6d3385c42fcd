/*
 * Fills a table of function pointers from a shared library found at run time, so the program needs
 * no link to libcurl. loadCurlApi() does the work for a given soname, and curlLibrary() keeps one
 * outcome, good or bad, for the whole process.
 */
#include "engine/web/CurlLibrary.h"

#include "engine/library/SharedLibrary.h"

namespace lk::web {

Result<CurlApi> loadCurlApi(const std::string& soname) {
    return loadFunctionTable<CurlApi>(
        soname, "web requests need libcurl (Debian package libcurl4)",
        [](const SharedLibrary& lib, CurlApi& api) {
            // The binds are arguments, so all of them run before firstFailure() picks the error to
            // report. The names are plain strings: when adding a function, keep the member and its
            // string matched, since the compiler cannot compare them.
            return SharedLibrary::firstFailure({
                lib.bind(api.global_init, "curl_global_init"),
                lib.bind(api.global_cleanup, "curl_global_cleanup"),
                lib.bind(api.easy_init, "curl_easy_init"),
                lib.bind(api.easy_cleanup, "curl_easy_cleanup"),
                lib.bind(api.easy_setopt, "curl_easy_setopt"),
                lib.bind(api.easy_getinfo, "curl_easy_getinfo"),
                lib.bind(api.easy_strerror, "curl_easy_strerror"),
                lib.bind(api.multi_init, "curl_multi_init"),
                lib.bind(api.multi_cleanup, "curl_multi_cleanup"),
                lib.bind(api.multi_add_handle, "curl_multi_add_handle"),
                lib.bind(api.multi_remove_handle, "curl_multi_remove_handle"),
                lib.bind(api.multi_perform, "curl_multi_perform"),
                lib.bind(api.multi_poll, "curl_multi_poll"),
                lib.bind(api.multi_wakeup, "curl_multi_wakeup"),
                lib.bind(api.multi_info_read, "curl_multi_info_read"),
                lib.bind(api.slist_append, "curl_slist_append"),
                lib.bind(api.slist_free_all, "curl_slist_free_all"),
            });
        });
}

// The language runs a local static's initializer once, and threads that arrive meanwhile wait for
// it.
const Result<CurlApi>& curlLibrary() {
    // Never destroyed: objects that outlive it in static storage still call it on their way out.
    static const auto* library = new Result<CurlApi>(loadCurlApi(kCurlSoname));
    return *library;
}

} // namespace lk::web
