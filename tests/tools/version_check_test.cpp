#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "settings/ini_proc.h"
#include "tests/support/ChildTask.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/tools/LocalHttpServer.h"
#include "tests/tools/LocalHttpsServer.h"
#include "tools/CurlLibrary.h"
#include "tools/HttpClient.h"
#include "tools/VersionCheck.h"

namespace tw {
namespace {

using test::LocalHttpServer;

const QByteArray kVersionPath = "/assets/Tagwrightvs.txt";

void Store(const char* key, const QString& value) {
    WriteSetting(QStringLiteral("Settings"), QLatin1String(key), value);
}

// The marker's first occurrence counts; up to four characters follow it, whatever they are.
TEST(VersionText, LatestVersionInTheBody) {
    struct Case {
        QByteArray body;
        std::optional<QString> latest;
    };
    const Case cases[] = {
        {"Version#1.15", "1.15"},
        {"Tagwright\r\nVersion#1.20\r\nVersion#9.99\r\n", "1.20"},
        {"Version#2", "2"},
        {"Version#", ""},
        {"Version# 1.9", " 1.9"},
        {"Version#1\n2x", "1\n2x"},
        {"version#1.20", std::nullopt},
        {"Default.htm", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LatestVersionIn(c.body), c.latest) << c.body.toStdString();
    }
}

// The comparison is by character codes, not by number.
TEST(VersionText, ComparisonIsTextual) {
    struct Case {
        const char* latest;
        bool newer;
    };
    const Case cases[] = {{"1.15", false}, {"1.16", true},    {"1.2", true},   {"1.100", false},
                          {"1.1", false},  {"2", true},       {" 9.9", false}, {"1.15a", true},
                          {"", false},     {"\xc3\xa9", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersionTexts(QString::fromUtf8(c.latest), "1.15") > 0, c.newer)
            << c.latest;
    }
    EXPECT_EQ(VersionMessage("1.15", "1.15").toStdString(),
              "Your version is the most current (1.15). The latest version is 1.15.");
    EXPECT_EQ(VersionMessage("1.15", "1.2").toStdString(),
              "You are using an older version (1.15). The latest version is 1.2.");
    EXPECT_EQ(VersionErrorMessage().toStdString(),
              "Error retrieving version #.  Please try again later.");
}

// Every client event's status text, the thirteen command words included.
TEST(VersionText, EventTexts) {
    EXPECT_EQ(PacketRecvdText(12, 40).toStdString(), "12 of 40 bytes retrieved");
    EXPECT_EQ(PacketRecvdText(12, 0).toStdString(), "12 bytes retrieved...");
    EXPECT_EQ(PacketRecvdText(70000, -1).toStdString(), "70000 bytes retrieved...");
    EXPECT_EQ(StatusEventText("HTTP/1.1 200 OK", 200).toStdString(), "Status = HTTP/1.1 200 OK");
    EXPECT_EQ(StatusEventText("HTTP/1.1 404 Not Found", 404).toStdString(), "Object Not Found");
    EXPECT_EQ(FailedCheckText("").toStdString(), "Thank you for using Tagwright...");
    EXPECT_EQ(FailedCheckText("The request was cancelled.").toStdString(),
              "Thank you for using Tagwright... The check failed: The request was cancelled.");
    const char* words[] = {"Get",  "Options", "Head", "Post",   "Put",   "Patch",  "Copy",
                           "Move", "Delete",  "Link", "UnLink", "Trace", "Wrapped"};
    for (int i = 0; i < THttpClient::kCommands; ++i) {
        const auto command = static_cast<THttpClient::Command>(i);
        EXPECT_EQ(SuccessText(command).toStdString(), std::string(words[i]) + " Succeeded");
        EXPECT_EQ(FailureText(command).toStdString(), std::string(words[i]) + " Failed");
    }
}

// The stored time-out applies; the proxy credentials only with the proxy in use, the HTTP
// credentials only with authentication on.
TEST(VersionCheck, ConnectionOptionsFromTheSettings) {
    ConnectionOptions none = ReadConnectionOptions();
    EXPECT_EQ(none.timeoutMs, 120000);
    EXPECT_TRUE(none.proxyUser.isEmpty());
    EXPECT_TRUE(none.user.isEmpty());

    Store("Timeout", "30000");
    Store("ProxyUse", "n");
    Store("ProxyUserid", "pu");
    Store("ProxyPass", "pp");
    Store("AuthUse", "n");
    Store("AUserid", "ann");
    Store("APass", "secret");
    ConnectionOptions off = ReadConnectionOptions();
    EXPECT_EQ(off.timeoutMs, 30000);
    EXPECT_TRUE(off.proxyUser.isEmpty());
    EXPECT_TRUE(off.user.isEmpty());

    Store("Proxy", "proxy.example");
    Store("ProxyPort", "3128");
    EXPECT_TRUE(ReadConnectionOptions().proxyHost.isEmpty());

    Store("Timeout", "soon");
    Store("ProxyUse", "y");
    Store("AuthUse", "y");
    ConnectionOptions on = ReadConnectionOptions();
    EXPECT_EQ(on.timeoutMs, 120000);
    EXPECT_EQ(on.proxyHost.toStdString(), "proxy.example");
    EXPECT_EQ(on.proxyPort, 3128);
    EXPECT_EQ(on.proxyUser.toStdString(), "pu");
    EXPECT_EQ(on.proxyPassword.toStdString(), "pp");
    EXPECT_EQ(on.user.toStdString(), "ann");
    EXPECT_EQ(on.password.toStdString(), "secret");
}

// A check against the test's own server, recording every status text.
struct CheckRig {
    THttpClient client;
    QStringList trail;
    int repaints = 0;
    TVersionCheck check{client, [this](const QString& text) { trail << text; },
                        [this] { ++repaints; }};
    test::ScriptedPrompts& prompts = test::InstallScriptedPrompts();

    explicit CheckRig(const QString& base) { check.SetBaseAddress(base); }
};

// The checks against a live server: what the user is told, and whether a beep came first.
TEST(VersionCheck, AgainstALocalServer) {
    struct Case {
        const char* name;
        QByteArray body;  // served at the version path; empty: 404
        const char* message;
        bool beep;
    };
    const Case cases[] = {
        {"same", LocalHttpServer::Ok("Version#1.15"),
         "Your version is the most current (1.15). The latest version is 1.15.", false},
        {"twice", LocalHttpServer::Ok("Tagwright\nVersion#1.20\nVersion#9.99\n"),
         "You are using an older version (1.15). The latest version is 1.20.", false},
        {"short", LocalHttpServer::Ok("Version#2"),
         "You are using an older version (1.15). The latest version is 2.", false},
        {"blank", LocalHttpServer::Ok("Version# 9.9"),
         "Your version is the most current (1.15). The latest version is  9.9.", false},
        {"no marker", LocalHttpServer::Ok("<html>moved on</html>"),
         "Error retrieving version #.  Please try again later.", false},
        {"404", QByteArray(), "Error retrieving version #.  Please try again later.", true},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        if (!c.body.isEmpty()) {
            server.Serve(kVersionPath, c.body);
        }
        CheckRig rig(server.Base());
        rig.check.Run("1.15");
        EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(), c.message) << c.name;
        EXPECT_EQ(rig.prompts.count("beep"), c.beep ? 1 : 0) << c.name;
        if (c.beep) {
            // The beep comes before the message.
            ASSERT_FALSE(rig.prompts.shown.isEmpty());
            EXPECT_EQ(rig.prompts.shown.first().what.toStdString(), "beep") << c.name;
        }
        // A request that failed adds its reason after the thank-you text.
        EXPECT_EQ(rig.trail.value(rig.trail.size() - 1).toStdString(),
                  c.beep
                      ? "Thank you for using Tagwright... The check failed: HTTP/1.1 404 Not Found"
                      : "Thank you for using Tagwright...")
            << c.name;
        EXPECT_EQ(rig.repaints, 1) << c.name;
        EXPECT_TRUE(rig.client.Body().isEmpty()) << c.name;  // nothing left for the next check
        EXPECT_FALSE(rig.check.Running()) << c.name;
    }
}

// The status texts of a plain successful check, in order.
TEST(VersionCheck, StatusTextsOfAGoodCheck) {
    LocalHttpServer server;
    server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    CheckRig rig(server.Base());
    rig.check.Run("1.15");
    EXPECT_EQ(rig.trail.join('|').toStdString(),
              "Host resolved...|Connected...|Sending request...|Packet sent...|"
              "Status = HTTP/1.1 200 OK|12 of 12 bytes retrieved|Disconnected...|"
              "Get Succeeded|Thank you for using Tagwright...");
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests()[0].startsWith("GET /assets/Tagwrightvs.txt HTTP/1.1"))
        << server.Requests()[0].toStdString();
}

bool CurlIsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcurl");
}

// A fresh process of the program makes its first check against a server of its own: exits with
// 0 when the library came with the request, 2 when it was there before, 3 when it did not come,
// 4 when the check failed.
TW_CHILD_TASK(FirstCheckInAFreshProcess) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "first-check";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    if (CurlIsLoaded()) {
        return 2;
    }
    LocalHttpServer server;
    server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    CheckRig rig(server.Base());
    rig.check.Run(args.value(0));
    if (!CurlIsLoaded()) {
        return 3;
    }
    return rig.trail.contains("Get Succeeded") ? 0 : 4;
}

// The network libraries are loaded by the first request, not with the program; a check made
// before any request gets the same texts as any other. (In a process of its own: any earlier
// check in this one has loaded them already.)
TEST(VersionCheck, TheFirstRequestLoadsTheNetworkLibrary) {
    auto child = test::StartChildTask("FirstCheckInAFreshProcess", {"1.15"});
    ASSERT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
}

// A 404: the status panel says "Object Not Found", then "Get Failed".
TEST(VersionCheck, NotFound) {
    LocalHttpServer server;
    CheckRig rig(server.Base());
    rig.check.Run("1.15");
    EXPECT_TRUE(rig.trail.contains("Object Not Found")) << rig.trail.join('|').toStdString();
    EXPECT_TRUE(rig.trail.contains("Get Failed")) << rig.trail.join('|').toStdString();
    EXPECT_EQ(rig.client.ReplyNumber(), 404);
}

// A redirect is followed; the panel shows "Packet sent..." for it.
TEST(VersionCheck, RedirectIsFollowed) {
    LocalHttpServer server;
    server.Serve(kVersionPath, LocalHttpServer::Status(302, "Found", "moved",
                                                       "Location: /new/Tagwrightvs.txt\r\n"));
    server.Serve("/new/Tagwrightvs.txt", LocalHttpServer::Ok("Version#1.16"));
    CheckRig rig(server.Base());
    rig.check.Run("1.15");
    EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
              "You are using an older version (1.15). The latest version is 1.16.");
    const qsizetype moved = rig.trail.indexOf("Status = HTTP/1.1 302 Found");
    ASSERT_GE(moved, 0) << rig.trail.join('|').toStdString();
    EXPECT_EQ(rig.trail.value(moved + 1).toStdString(), "Packet sent...");
    EXPECT_TRUE(rig.trail.contains("Get Succeeded"));
    EXPECT_EQ(server.Requests().size(), 2);
}

// A refused connection: "Connection Failed...", a beep, the error message, the thank-you.
TEST(VersionCheck, RefusedPort) {
    CheckRig rig(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::RefusedPort()));
    rig.check.Run("1.15");
    EXPECT_TRUE(rig.trail.contains("Connection Failed...")) << rig.trail.join('|').toStdString();
    EXPECT_TRUE(rig.trail.contains("Get Failed"));
    EXPECT_EQ(rig.prompts.count("beep"), 1);
    EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
              "Error retrieving version #.  Please try again later.");
    // The status panel says why, after the thank-you text.
    EXPECT_TRUE(rig.trail.last().startsWith("Thank you for using Tagwright... The check failed: "))
        << rig.trail.last().toStdString();
    EXPECT_TRUE(rig.trail.last().contains("onnect")) << rig.trail.last().toStdString();
}

// A host name that cannot be used: "Invalid host...", a beep and the error message.
TEST(VersionCheck, InvalidHost) {
    CheckRig rig(QStringLiteral("http://bad host"));
    rig.check.Run("1.15");
    EXPECT_TRUE(rig.trail.contains("Invalid host...")) << rig.trail.join('|').toStdString();
    EXPECT_EQ(rig.prompts.count("beep"), 1);
    EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
              "Error retrieving version #.  Please try again later.");
}

// A server that accepts and never answers: the stored time-out ends the wait.
TEST(VersionCheck, ServerThatNeverAnswersTimesOut) {
    LocalHttpServer server;
    server.NeverAnswer(kVersionPath);
    Store("Timeout", "400");
    CheckRig rig(server.Base());
    QElapsedTimer clock;
    clock.start();
    rig.check.Run("1.15");
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(rig.client.Timeout(), 400);
    EXPECT_EQ(rig.prompts.count("beep"), 1);
    EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
              "Error retrieving version #.  Please try again later.");
    EXPECT_TRUE(rig.trail.contains("Get Failed"));
    EXPECT_TRUE(rig.trail.last().contains("imeout") || rig.trail.last().contains("timed out"))
        << rig.trail.last().toStdString();
}

// A body without end: reading stops at 64 KiB and the check fails.
TEST(VersionCheck, HugeBodyStopsAt64KiB) {
    LocalHttpServer server;
    server.EndlessBody(kVersionPath);
    CheckRig rig(server.Base());
    rig.check.Run("1.15");
    EXPECT_TRUE(rig.client.BodyTooLong());
    EXPECT_LE(rig.client.BytesRecvd(), 64 * 1024);
    EXPECT_LT(server.BytesSentEndless(), 64LL * 1024 * 1024);
    EXPECT_EQ(rig.prompts.count("beep"), 1);
    EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
              "Error retrieving version #.  Please try again later.");
    EXPECT_TRUE(rig.trail.contains("Get Failed"));
    EXPECT_EQ(rig.trail.last().toStdString(),
              "Thank you for using Tagwright... The check failed: The reply was longer than 65536 "
              "bytes.");
}

// A plain-HTTP server gets no credentials by any scheme it asks for: Basic would send the
// password readable, and Digest's and NTLM's answers let whoever answered guess it offline.
// Neither the stored credentials nor a user name in the address are used; the check fails as
// any refused request does.
TEST(VersionCheck, NoCredentialsOfAnyKindOverPlainHttp) {
    const QByteArray challenges[] = {
        "Basic realm=\"versions\"",
        "Digest realm=\"versions\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
        "qop=\"auth\", algorithm=MD5",
        "NTLM",
        "Negotiate",
    };
    for (const QByteArray& challenge : challenges) {
        for (const bool inAddress : {false, true}) {
            SCOPED_TRACE(challenge.toStdString() + (inAddress ? " (address)" : " (settings)"));
            LocalHttpServer server;
            server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
            server.RequireAuthorization("never sent", challenge);
            Store("AuthUse", inAddress ? "n" : "y");
            Store("AUserid", "alice");
            Store("APass", "s3cret-pass");
            CheckRig rig(
                inAddress
                    ? QStringLiteral("http://alice:s3cret-pass@127.0.0.1:%1").arg(server.Port())
                    : server.Base());
            rig.check.Run("1.15");
            EXPECT_EQ(server.Requests().size(), 1);
            for (const QByteArray& request : server.Requests()) {
                EXPECT_FALSE(request.contains("Authorization")) << request.toStdString();
                EXPECT_FALSE(request.contains("alice")) << request.toStdString();
            }
            EXPECT_TRUE(rig.trail.contains("Authentication needed..."))
                << rig.trail.join('|').toStdString();
            EXPECT_EQ(rig.prompts.count("beep"), 1);
            EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
                      "Error retrieving version #.  Please try again later.");
        }
    }
}

// Over https the stored user name and password answer the server's demand for Basic, and so
// does a user name written into the address when none is stored.
TEST(VersionCheck, BasicCredentialsOverHttps) {
    for (const bool inAddress : {false, true}) {
        SCOPED_TRACE(inAddress ? "address" : "settings");
        test::LocalHttpsServer server;
        ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
        server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
        server.RequireAuthorization("Basic " + QByteArray("alice:s3cret-pass").toBase64());
        Store("AuthUse", inAddress ? "n" : "y");
        Store("AUserid", "alice");
        Store("APass", "s3cret-pass");
        QString base = server.Base();
        if (inAddress) {
            base.replace(QLatin1String("https://"), QLatin1String("https://alice:s3cret-pass@"));
        }
        CheckRig rig(base);
        rig.client.SetCaFile(server.CertificateFile());
        rig.check.Run("1.15");
        EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
                  "Your version is the most current (1.15). The latest version is 1.15.");
        EXPECT_EQ(rig.prompts.count("beep"), 0);
        ASSERT_FALSE(server.Requests().isEmpty());
        EXPECT_TRUE(server.Requests().last().contains("Authorization: Basic"))
            << server.Requests().last().toStdString();
        if (!inAddress) {
            // Asked for first: nothing goes out before the server says which scheme it takes.
            EXPECT_TRUE(rig.trail.contains("Authentication needed..."))
                << rig.trail.join('|').toStdString();
            EXPECT_EQ(server.Requests().size(), 2);
        }
    }
}

// Credentials given for an https address stay on https: a redirect to plain HTTP is not
// followed, so the plain server never sees the request.
TEST(VersionCheck, NoRedirectFromHttpsToHttpWithCredentials) {
    LocalHttpServer plain;
    plain.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    plain.RequireAuthorization("Basic " + QByteArray("alice:s3cret-pass").toBase64());
    test::LocalHttpsServer server;
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    server.Serve(kVersionPath, LocalHttpServer::Status(
                                   302, "Found", "moved",
                                   "Location: " + plain.Base().toUtf8() + kVersionPath + "\r\n"));
    Store("AuthUse", "y");
    Store("AUserid", "alice");
    Store("APass", "s3cret-pass");
    CheckRig rig(server.Base());
    rig.client.SetCaFile(server.CertificateFile());
    rig.check.Run("1.15");
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(plain.Requests().isEmpty());
    EXPECT_EQ(rig.prompts.count("beep"), 1);
}

// An https server whose certificate is not trusted gets no request, let alone a password.
TEST(VersionCheck, UntrustedHttpsServerGetsNothing) {
    test::LocalHttpsServer server;
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    Store("AuthUse", "y");
    Store("AUserid", "alice");
    Store("APass", "s3cret-pass");
    CheckRig rig(server.Base());
    rig.check.Run("1.15");
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(rig.prompts.count("beep"), 1);
}

// Without authentication the server's demand fails the check.
TEST(VersionCheck, NoCredentialsWhenAuthenticationIsOff) {
    LocalHttpServer server;
    server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    server.RequireAuthorization("Basic " + QByteArray("ann:secret").toBase64());
    Store("AuthUse", "n");
    Store("AUserid", "ann");
    Store("APass", "secret");
    CheckRig rig(server.Base());
    rig.check.Run("1.15");
    for (const QByteArray& request : server.Requests()) {
        EXPECT_FALSE(request.contains("Authorization")) << request.toStdString();
    }
    EXPECT_EQ(rig.prompts.count("beep"), 1);
}

// The proxy of the connection preferences carries the request (the test server stands in for
// the proxy and answers the absolute address it is asked for); a proxy changed in the
// preferences takes effect at the next check, and turning it off goes straight to the server.
TEST(VersionCheck, TheProxyOfThePreferencesAtEveryCheck) {
    const QByteArray address = "http://127.0.0.1:%1/assets/Tagwrightvs.txt";
    LocalHttpServer server, first, second;
    server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    for (LocalHttpServer* proxy : {&first, &second}) {
        proxy->Serve(QByteArray(address).replace("%1", QByteArray::number(server.Port())),
                     LocalHttpServer::Ok("Version#1.15"));
    }
    CheckRig rig(server.Base());
    const auto check = [&] {
        rig.check.Run("1.15");
        return rig.prompts.texts("message").last().toStdString();
    };
    const std::string current =
        "Your version is the most current (1.15). The latest version is 1.15.";

    Store("ProxyUse", "y");
    Store("Proxy", "127.0.0.1");
    Store("ProxyPort", QString::number(first.Port()));
    EXPECT_EQ(check(), current);
    EXPECT_EQ(first.Requests().size(), 1);

    Store("ProxyPort", QString::number(second.Port()));
    EXPECT_EQ(check(), current);
    EXPECT_EQ(first.Requests().size(), 1);
    EXPECT_EQ(second.Requests().size(), 1);
    EXPECT_EQ(rig.client.ProxyPort(), second.Port());

    Store("ProxyUse", "n");
    EXPECT_EQ(check(), current);
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(first.Requests().size() + second.Requests().size(), 2);
}

// A proxy reached over plain HTTP that asks for Basic gets no password either.
TEST(VersionCheck, NoProxyPasswordInClear) {
    LocalHttpServer proxy;
    proxy.Serve("http://www.tagwright.example/assets/Tagwrightvs.txt",
                "HTTP/1.1 407 Proxy Authentication Required\r\n"
                "Proxy-Authenticate: Basic realm=\"proxy\"\r\nContent-Length: 0\r\n"
                "Connection: close\r\n\r\n");
    Store("ProxyUse", "y");
    Store("Proxy", "127.0.0.1");
    Store("ProxyPort", QString::number(proxy.Port()));
    Store("ProxyUserid", "bob");
    Store("ProxyPass", "pr0xy-pass");
    CheckRig rig(QStringLiteral("http://www.tagwright.example"));
    rig.check.Run("1.15");
    ASSERT_EQ(proxy.Requests().size(), 1);
    EXPECT_FALSE(proxy.Requests()[0].contains("Proxy-Authorization"))
        << proxy.Requests()[0].toStdString();
    EXPECT_TRUE(rig.trail.contains("Authentication needed..."))
        << rig.trail.join('|').toStdString();
    EXPECT_EQ(rig.prompts.count("beep"), 1);
}

// libcurl functions that refuse one option, for the test below.
CURLoption gRefusedOption = CURLOPT_LASTENTRY;
CURLcode RefusingSetopt(CURL*, CURLoption option, ...) {
    return option == gRefusedOption ? CURLE_UNKNOWN_OPTION : CURLE_OK;
}

// When libcurl refuses an option the request depends on for its safety (an older libcurl
// lacks the protocol lists by name), nothing is sent and the user is told which.
TEST(VersionCheck, ARefusedSecurityOptionSendsNothing) {
    const CurlLibrary* real = LoadCurl();
    ASSERT_NE(real, nullptr);
    CurlLibrary refusing = *real;
    refusing.easy_setopt = &RefusingSetopt;
    struct Case {
        CURLoption option;
        const char* says;
        bool https;
    };
    const Case cases[] = {
        {CURLOPT_PROTOCOLS_STR, "to keep to HTTP and HTTPS", false},
        {CURLOPT_REDIR_PROTOCOLS_STR, "to keep redirects to HTTP and HTTPS", false},
        {CURLOPT_HTTPAUTH, "the authentication schemes", false},  // none over http
        {CURLOPT_PROXYAUTH, "the proxy's authentication schemes", false},
        // Credentials are given only to an https server.
        {CURLOPT_USERNAME, "the user name", true},
        {CURLOPT_PASSWORD, "the password", true},
        {CURLOPT_HTTPAUTH, "the authentication schemes", true},
    };
    LocalHttpServer server;
    server.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    test::LocalHttpsServer secure;
    ASSERT_TRUE(secure.Error().isEmpty()) << secure.Error().toStdString();
    secure.Serve(kVersionPath, LocalHttpServer::Ok("Version#1.15"));
    Store("AuthUse", "y");
    Store("AUserid", "alice");
    Store("APass", "s3cret-pass");
    Store("ProxyUse", "y");
    Store("Proxy", "127.0.0.1");
    Store("ProxyPort", QString::number(server.Port()));
    Store("ProxyUserid", "bob");
    Store("ProxyPass", "pr0xy-pass");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.says) + (c.https ? " (https)" : " (http)"));
        gRefusedOption = c.option;
        CheckRig rig(c.https ? secure.Base() : server.Base());
        rig.client.SetCaFile(secure.CertificateFile());
        rig.client.UseLibrary(&refusing);
        rig.check.Run("1.15");
        EXPECT_TRUE(rig.client.NotSent());
        EXPECT_EQ(rig.prompts.count("beep"), 1);
        EXPECT_EQ(rig.prompts.texts("message").join('|').toStdString(),
                  "The request was not sent: libcurl refused " + std::string(c.says) +
                      " (An unknown option was passed in to libcurl).");
        EXPECT_EQ(rig.trail.join('|').toStdString(), "Get Failed|Thank you for using Tagwright...");
    }
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(secure.Requests().isEmpty());
}

// A second check while one waits does nothing; cancelling ends the wait without a word.
TEST(VersionCheck, SecondCheckAndCancelWhileWaiting) {
    LocalHttpServer server;
    server.NeverAnswer(kVersionPath);
    CheckRig rig(server.Base());
    bool secondRan = false;
    QTimer::singleShot(300, [&] {
        EXPECT_TRUE(rig.check.Running());
        rig.check.Run("1.15");  // returns at once
        secondRan = true;
        rig.check.Cancel();
    });
    QElapsedTimer clock;
    clock.start();
    rig.check.Run("1.15");
    EXPECT_TRUE(secondRan);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(rig.prompts.shown.isEmpty());  // no beep, no message
    EXPECT_FALSE(rig.trail.contains("Thank you for using Tagwright..."));
    EXPECT_FALSE(rig.check.Running());
    EXPECT_EQ(server.Requests().size(), 1);
}

}  // namespace
}  // namespace tw
