#pragma once
// How a web request ended.

#include <string_view>

namespace lk {

enum class WebResult {
    InProgress,          // not finished yet
    Success,             // a response with a status below 400 was received in full
    ConnectionError,     // no response: refused URL, unknown host, refused or broken connection
    ProtocolError,       // a response with status >= 400, or a reply that breaks HTTP rules
                         // (too many redirects, a redirect to a scheme other than http(s))
    DataProcessingError, // the response arrived but could not be stored (download file)
    Cancelled,           // abort() was called, or the request was dropped while it ran
    Timeout              // the request's time limit passed
};

constexpr std::string_view toString(WebResult result) {
    switch (result) {
    case WebResult::InProgress:
        return "InProgress";
    case WebResult::Success:
        return "Success";
    case WebResult::ConnectionError:
        return "ConnectionError";
    case WebResult::ProtocolError:
        return "ProtocolError";
    case WebResult::DataProcessingError:
        return "DataProcessingError";
    case WebResult::Cancelled:
        return "Cancelled";
    case WebResult::Timeout:
        return "Timeout";
    }
    return "?";
}

} // namespace lk
