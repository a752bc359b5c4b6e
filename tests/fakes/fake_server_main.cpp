// er-fake-server: runs a program against a local server of this project.
//
//   er-fake-server KIND DIR -- PROGRAM ARGS...
//
// Makes a throwaway certificate authority and a server certificate for
// 127.0.0.1 in DIR, serves HTTPS on a free port of 127.0.0.1, runs PROGRAM
// with the server's address in its environment and ends with its status.
// KIND "protection": the protection server's protocol (POST /api/fcm/);
// ESCAPE_ROOM_KIT_SERVER and ESCAPE_ROOM_EXTRA_CA are set. It registers any
// player as a 12-year-old and confirms the login at 20:59:50 in China today,
// ten seconds before the evening window closes. KIND "ads": the publisher's
// ad server (GET /ads/, the settings or, with "v", the panel's two items and
// their pictures); the application folder is copied into DIR with the
// server named in its "PublisherConf.json", and "--app-dir" added.
// Each request is noted on standard error by its kind, never its content.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "protection/utils/base64.h"
#include "tests/support/fake_https_server.h"
#include "tests/support/pictures.h"

namespace fs = std::filesystem;
using com::tavrin::kvguard::utils::base64_decode;
using com::tavrin::kvguard::utils::base64_encode;
using nlohmann::json;

namespace {

constexpr const char* kToken = "5f2b9c0d4e6a8b1c3d5e7f9a0b2c4d6e";
constexpr int64_t kChina = 8 * 3600;

void note(const std::string& what) { std::fprintf(stderr, "fake server: %s\n", what.c_str()); }

// 20:59:50 in China on today's date there.
int64_t ten_seconds_before_nine() {
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    int64_t day = (now + kChina) / 86400;
    return day * 86400 + 20 * 3600 + 59 * 60 + 50 - kChina;
}

json protection_reply(const json& request) {
    std::string state = request.value("state", "");
    note("protection " + state);
    if (state == "register") {
        bool complete = !request.value("cardNo", "").empty() && !request.value("realName", "").empty();
        if (!complete) return {{"isok", false}, {"msg", "信息不完整"}};
        return {{"isok", true},       {"token", kToken},  {"accountType", 2}, {"age", 12},
                {"restrictType", 2}, {"msg", "认证成功"}, {"saveTimeStamp", ten_seconds_before_nine()}};
    }
    if (state == "login") {
        if (request.value("token", "") != kToken) return {{"isok", false}};
        return {{"isok", true},       {"accountType", 2}, {"age", 12},
                {"restrictType", 2}, {"remainTime", 10}, {"saveTimeStamp", ten_seconds_before_nine()}};
    }
    if (state == "checkpay") return {{"restrictType", 3}};
    return {{"isok", false}};
}

void serve_protection(testing_support::FakeHttpsServer& server) {
    server.server().Post("/api/fcm/", [](const httplib::Request& req, httplib::Response& res) {
        json request;
        if (auto text = base64_decode(req.has_param("params") ? req.get_param_value("params") : ""))
            request = json::parse(*text, nullptr, false);
        res.set_content(base64_encode(protection_reply(request).dump()), "text/plain");
    });
}

void serve_ads(testing_support::FakeHttpsServer& server) {
    server.server().Get("/ads/", [&server](const httplib::Request& req, httplib::Response& res) {
        const std::string base = server.url("");  // the port is known once it serves
        json reply;
        if (req.has_param("v")) {
            note("ads panel");
            reply = {{"Items",
                      {{{"Link", "https://games.example/one"}, {"Image", base + "/img/one.png"}},
                       {{"Link", "https://games.example/two"}, {"Image", base + "/img/two.png"}}}}};
        } else {
            note("ads settings");
            reply = {{"cfg_show_rate", "3"}, {"inst_interval", "45"}, {"fcm", true}};
        }
        res.set_content(reply.dump() + "\n", "application/json");
    });
    server.server().Get("/img/(one|two)\\.png", [](const httplib::Request& req, httplib::Response& res) {
        note("ads picture " + std::string(req.matches[1]));
        res.set_content(testing_support::png_of(200, 150, 180), "image/png");
    });
}

// A copy of the application folder whose publisher settings name the server.
fs::path app_folder_for(const fs::path& dir, const std::string& server) {
    fs::path app = dir / "app";
    fs::remove_all(app);
    fs::copy(ER_APP_DIR, app, fs::copy_options::recursive);
    std::ofstream(app / "packaged" / "PublisherConf.json") << json{{"AdServer", server}}.dump() << "\n";
    return app;
}

int run(std::vector<std::string> args) {
    std::fflush(stderr);
    pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror("er-fake-server: exec");
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::string(argv[3]) != "--") {
        std::fprintf(stderr, "usage: er-fake-server protection|ads DIR -- PROGRAM ARGS...\n");
        return 2;
    }
    std::string kind = argv[1];
    fs::path dir = argv[2];
    std::vector<std::string> program(argv + 4, argv + argc);
    if (kind != "protection" && kind != "ads") {
        std::fprintf(stderr, "er-fake-server: no server of the kind \"%s\"\n", kind.c_str());
        return 2;
    }
    fs::create_directories(dir);
    testing_support::FakeHttpsServer server(dir / "certs");
    if (kind == "protection") serve_protection(server);
    else serve_ads(server);
    server.start();

    setenv("ESCAPE_ROOM_EXTRA_CA", server.ca_file().c_str(), 1);
    if (kind == "protection") {
        setenv("ESCAPE_ROOM_KIT_SERVER", server.url("").c_str(), 1);
    } else {
        program.push_back("--app-dir");
        program.push_back(app_folder_for(dir, server.url("")).string());
    }
    int status = run(program);
    server.release();
    return status;
}
