/*
 * Loads libcurl at run time on the first request and resolves, one symbol at a time, each function
 * the HTTP client calls into a CurlLibrary table. It then runs the library's global setup and
 * caches the outcome in a static, so that every later call gets the same table or the same
 * failure. Load builds the result, Find resolves each name, and LoadCurl hands out the table or
 * nullptr with the reason.
 */
#include "tools/CurlLibrary.h"

#include <dlfcn.h>

namespace tw {

namespace {

// The outcome of the single load attempt: api is usable only when ok is true, and error otherwise
// says why.
struct Loaded {
    CurlLibrary api{};
    bool ok = false;
    QString error;
};

// Casts the looked-up symbol to the slot's pointer type; a missing symbol is named in error and
// gives false.
template <typename Function>
bool Find(void* handle, const char* name, Function& into, QString& error) {
    into = reinterpret_cast<Function>(dlsym(handle, name));
    if (!into) {
        error = QStringLiteral("libcurl lacks %1.").arg(QLatin1String(name));
    }
    return into != nullptr;
}

Loaded Load() {
    Loaded loaded;
    // The soname of every libcurl with this interface; kept loaded until the program ends.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.error =
            QStringLiteral("libcurl cannot be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    CURLcode (*globalInit)(long) = nullptr;
    CurlLibrary& a = loaded.api;
    QString& e = loaded.error;
    // The && chain stops at the first missing symbol, so error names only that one and the later
    // slots stay null.
    const bool found = Find(handle, "curl_global_init", globalInit, e) &&
                       Find(handle, "curl_multi_init", a.multi_init, e) &&
                       Find(handle, "curl_easy_init", a.easy_init, e) &&
                       Find(handle, "curl_easy_setopt", a.easy_setopt, e) &&
                       Find(handle, "curl_easy_getinfo", a.easy_getinfo, e) &&
                       Find(handle, "curl_easy_cleanup", a.easy_cleanup, e) &&
                       Find(handle, "curl_easy_strerror", a.easy_strerror, e) &&
                       Find(handle, "curl_multi_setopt", a.multi_setopt, e) &&
                       Find(handle, "curl_multi_add_handle", a.multi_add_handle, e) &&
                       Find(handle, "curl_multi_remove_handle", a.multi_remove_handle, e) &&
                       Find(handle, "curl_multi_cleanup", a.multi_cleanup, e) &&
                       Find(handle, "curl_multi_socket_action", a.multi_socket_action, e) &&
                       Find(handle, "curl_multi_info_read", a.multi_info_read, e);
    if (!found) {
        return loaded;
    }
    // Global setup runs only after every symbol was found.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = QStringLiteral("libcurl could not be set up.");
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

}  // namespace

const CurlLibrary* LoadCurl(QString* error) {
    // A function-local static is initialized by the first call alone (concurrent first calls
    // wait), so dlopen and setup happen once.
    static const Loaded loaded = Load();
    if (!loaded.ok && error) {
        *error = loaded.error;
    }
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace tw
