#pragma once

#include <string>

// The outcome of an HTTP request: the body of a successful (2xx) reply, or what went wrong.
struct HttpReply
{
    bool ok = false;
    std::string body;    // empty unless ok
    std::string problem; // empty when ok: "HTTP status 500", "Timeout was reached", ...
};
