#pragma once
// libcurl, loaded on the first web request rather than at start: with it come TLS, Kerberos,
// LDAP, SSH, IDN and HTTP/2 libraries, about thirty in all, that a run without web requests
// never needs. Internal to src/engine/web.
//
// Each member is the libcurl function of the same name without its "curl_" prefix.

#include "engine/text/Result.h"

#include <curl/curl.h>
#include <string>

namespace lk::web {

struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// The soname the process loads.
inline constexpr const char* kCurlSoname = "libcurl.so.4";

// Opens the library `soname` and binds every function above; the error names the library and
// what was missing.
Result<CurlApi> loadCurlApi(const std::string& soname);

// The process's libcurl, loaded on the first call (from any thread); later calls give the same
// outcome without trying again.
const Result<CurlApi>& curlLibrary();

// The functions of curlLibrary(), for code that runs only after it has loaded (the web thread
// and the transfers it runs).
inline const CurlApi& curl() {
    return *curlLibrary();
}

} // namespace lk::web
