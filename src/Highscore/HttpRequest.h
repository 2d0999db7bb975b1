#pragma once

#include "Highscore/HttpOptions.h"
#include "Highscore/HttpReply.h"

#include <cstddef>
#include <string>

// One HTTP request on libcurl's easy interface, made on the calling thread: http and
// https only, no redirects, no signals (safe on worker threads), the time-outs and
// the reply limit of the options, and a reply that counts only with a 2xx status.
// libcurl's global set-up must have run (OnlineHighscore::initialize).
class HttpRequest
{
public:
    HttpRequest() = delete;

    static HttpReply get(const std::string& url, const HttpOptions& options);

    // Sends the body as application/x-www-form-urlencoded.
    static HttpReply post(const std::string& url, const std::string& body, const HttpOptions& options);

    // libcurl's write callback: appends size * count bytes to the target (a capped
    // text); a reply that would grow past its limit ends the transfer.
    static std::size_t write_to_string(char* data, std::size_t size, std::size_t count, void* target);

private:
    static HttpReply perform(const std::string& url, const std::string* body, const HttpOptions& options);
};
