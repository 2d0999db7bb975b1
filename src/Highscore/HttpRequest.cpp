/*
 * Runs one libcurl easy transfer per call. perform() sets up the handle, collects the body through
 * write_to_string into a CappedText, and turns the outcome into an HttpReply. The handle and the
 * header list are owned by unique_ptrs, so every return path frees them.
 */
#include "Highscore/HttpRequest.h"

#include <curl/curl.h>

#include <memory>

namespace {

struct CappedText
{
    std::string text;
    std::size_t limit = 0;
    bool overflow = false;
};

int progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

struct EasyCleanup
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct ListCleanup
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

std::size_t HttpRequest::write_to_string(char* data, std::size_t size, std::size_t count, void* target)
{
    auto* capped = static_cast<CappedText*>(target);
    const std::size_t bytes = size * count;
    // The room left is computed by subtraction, and text never exceeds limit, so this check cannot
    // wrap. Example: with a limit of 65536 and 65000 bytes held, a 600-byte chunk exceeds the 536
    // bytes left.
    if (bytes > capped->limit - capped->text.size()) {
        capped->overflow = true;
        // Returning fewer bytes than given makes libcurl stop with a write error; the overflow
        // flag tells this case apart from other failures.
        return 0;
    }
    capped->text.append(data, bytes);
    return bytes;
}

HttpReply HttpRequest::get(const std::string& url, const HttpOptions& options)
{
    return perform(url, nullptr, options);
}

HttpReply HttpRequest::post(const std::string& url, const std::string& body, const HttpOptions& options)
{
    return perform(url, &body, options);
}

HttpReply HttpRequest::perform(const std::string& url, const std::string* body, const HttpOptions& options)
{
    HttpReply reply;
    std::unique_ptr<CURL, EasyCleanup> handle(curl_easy_init());
    if (!handle) {
        reply.problem = "could not create an HTTP handle";
        return reply;
    }
    CURL* h = handle.get();
    CappedText target;
    target.limit = options.replyLimit;
    char errorText[CURL_ERROR_SIZE] = {};
    // No "Expect: 100-continue" round trip before a large form.
    std::unique_ptr<curl_slist, ListCleanup> headers(curl_slist_append(nullptr, "Expect:"));

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    // A reply whose size is known to exceed the limit fails with CURLE_FILESIZE_EXCEEDED.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.replyLimit));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpRequest::write_to_string);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &target);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (body) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        // libcurl does not copy POSTFIELDS; the body stays alive through the caller's reference
        // until perform() returns.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->data());
    }
    if (options.cancel) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(options.cancel));
        // libcurl calls the progress function only when NOPROGRESS is turned off.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) {
        if (target.overflow || result == CURLE_FILESIZE_EXCEEDED)
            reply.problem = "the reply is longer than " + std::to_string(options.replyLimit) + " bytes";
        else if (result == CURLE_ABORTED_BY_CALLBACK)
            reply.problem = "cancelled";
        else
            reply.problem = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        return reply;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A completed transfer with a status outside 2xx still fails, and its body is dropped.
    if (status < 200 || status > 299) {
        reply.problem = "HTTP status " + std::to_string(status);
        return reply;
    }
    reply.ok = true;
    reply.body = std::move(target.text);
    return reply;
}
