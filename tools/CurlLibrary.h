#pragma once
// libcurl, loaded when the first HTTP request is made. The program starts without the network
// and TLS libraries under it (a dozen shared libraries, several megabytes), which only the
// version check needs.

#include <QString>

#include <curl/curl.h>

namespace tw {

// The libcurl functions the HTTP client calls.
struct CurlLibrary {
    CURLM* (*multi_init)();
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_socket_action)(CURLM*, curl_socket_t, int, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
};

// The library, loaded and set up (curl_global_init) by the first call; later calls give the
// same answer. nullptr when it cannot be loaded or set up, with the reason in `error`.
const CurlLibrary* LoadCurl(QString* error = nullptr);

}  // namespace tw
