// The stand-in Android debug bridge for tests, and the phone's own tools.
//
// One executable with several names (chosen by the name it is run under):
//   adb                  answers like Debian's adb 29 from a scenario file;
//                        "shell" runs the phone command line under
//                        /usr/bin/mksh, as a phone's shell would parse it,
//                        with a PATH holding only the tools below;
//   getprop, settings, pm, appops, am, rm
//                        the phone's tools, answering from the same scenario.
//
// The adb finds its state through the file "adb.fake" beside the name it was
// run as (its first line: the root folder); the phone tools through the
// environment that the adb gives the phone shell. Root folder layout:
//   scenario        the answers (below)
//   phone/          the phone's file system (push copies into it, rm removes)
//   bin/            the phone tools (links to this program)
//   calls/          one record per adb run
//   phone_calls/    one record per phone tool run
//   starts/NNNNNN/  per "am start": "args" (a record) and copies of the work
//                   files qovasms.txt and message.txt as the app would find them
//   counters/       how often each answer key was used
// A record is NUL-separated: start time, end time (empty while running or
// when killed), exit status (empty likewise), the program name, then every
// argument exactly as received; times are CLOCK_MONOTONIC nanoseconds.
//
// Scenario lines: KEY[@N] = VALUE, with \n \r \t \\ escapes in VALUE; '#'
// starts a comment line. An entry with @N applies from the N-th use of KEY
// on (@1 when left out). Keys:
//   devices                      the reply to "devices" (default: no phone)
//   <command>                    the whole reply to an adb command (install,
//                                push, shell, get-serialno, ...), instead of
//                                what it would do; "<as usual>" (also for the
//                                tools' keys) brings back what it would do
//   exit.<key>                   the exit status with such a reply (default 0)
//   delay.<key> = MS             wait that long (real time) before answering
//   hang.<key> = 1 | term | 0    never answer (term: ignore SIGTERM too; 0: answer)
//   storage                      the phone's EXTERNAL_STORAGE (default /sdcard)
//   getprop.<name>               a property's value (the tool adds the line end)
//   settings.get.<name>          a setting's value (default: what was put, else null)
//   settings.put.<name>, pm.<sub>, appops.<sub>, am.<sub>, rm
//                                a tool's reply instead of what it would do
// Without -s the adb picks the only phone (errors for none or several); with
// -s it checks that phone's state like adb does.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string g_root;
std::string g_name;
std::vector<std::string> g_args;
std::string g_recordPath;
long long g_start = 0;

long long nowNs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string readFile(const std::string &path, bool *ok = nullptr)
{
    std::ifstream in(path, std::ios::binary);
    if (ok)
        *ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFileAtomically(const std::string &path, const std::string &bytes)
{
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    ::rename(tmp.c_str(), path.c_str());
}

std::string recordBytes(const std::string &end, const std::string &exitStatus)
{
    std::string r = std::to_string(g_start);
    r.push_back('\0');
    r += end;
    r.push_back('\0');
    r += exitStatus;
    r.push_back('\0');
    r += g_name;
    r.push_back('\0');
    for (const std::string &a : g_args) {
        r += a;
        r.push_back('\0');
    }
    return r;
}

void beginRecord(const std::string &folder)
{
    fs::create_directories(g_root + "/" + folder);
    g_start = nowNs();
    g_recordPath = g_root + "/" + folder + "/" + std::to_string(g_start) + "-" + std::to_string(::getpid());
    writeFileAtomically(g_recordPath, recordBytes("", ""));
}

[[noreturn]] void finish(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (!g_recordPath.empty())
        writeFileAtomically(g_recordPath, recordBytes(std::to_string(nowNs()), std::to_string(status)));
    std::_Exit(status);
}

void out(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// --- scenario -----------------------------------------------------------------

struct Entry {
    int from;
    std::string value;
};
std::map<std::string, std::vector<Entry>> g_scenario;

std::string unescape(const std::string &v)
{
    std::string r;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char c = v[++i];
            r.push_back(c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c);
        } else {
            r.push_back(v[i]);
        }
    }
    return r;
}

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

void loadScenario()
{
    std::istringstream in(readFile(g_root + "/scenario"));
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = line.substr(eq + 1);
        if (!value.empty() && value[0] == ' ')
            value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r'))
            value.pop_back();
        int from = 1;
        if (const auto at = key.rfind('@'); at != std::string::npos) {
            from = std::max(1, std::atoi(key.c_str() + at + 1));
            key = key.substr(0, at);
        }
        g_scenario[key].push_back({from, unescape(value)});
    }
}

// The value of key at its count-th use: the entry with the largest start not
// after it.
std::optional<std::string> lookup(const std::string &key, int count)
{
    const auto it = g_scenario.find(key);
    if (it == g_scenario.end())
        return std::nullopt;
    const Entry *best = nullptr;
    for (const Entry &e : it->second)
        if (e.from <= count && (!best || e.from >= best->from))
            best = &e;
    if (!best)
        return std::nullopt;
    return best->value;
}

// Use counters, shared by every run under one lock.
int counter(const std::string &key, bool bump)
{
    fs::create_directories(g_root + "/counters");
    const int lock = ::open((g_root + "/lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    const std::string path = g_root + "/counters/" + key;
    int n = std::atoi(readFile(path).c_str());
    if (bump) {
        ++n;
        writeFileAtomically(path, std::to_string(n));
    }
    if (lock >= 0)
        ::close(lock);
    return n;
}

void delayAndHang(const std::string &key, int count)
{
    if (const auto d = lookup("delay." + key, count))
        ::usleep(static_cast<useconds_t>(std::atoll(d->c_str()) * 1000));
    if (const auto h = lookup("hang." + key, count); h && *h != "0") {
        if (*h == "term")
            std::signal(SIGTERM, SIG_IGN);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
}

// A reply given by the scenario for key: printed, and the run ends.
void overrideReply(const std::string &key, int count)
{
    if (const auto v = lookup(key, count); v && *v != "<as usual>") {
        out(*v);
        const auto e = lookup("exit." + key, count);
        finish(e ? std::atoi(e->c_str()) : 0);
    }
}

std::string phonePath(const std::string &path)
{
    return g_root + "/phone" + (path.empty() || path[0] != '/' ? "/" : "") + path;
}

std::string storage()
{
    return lookup("storage", 1).value_or("/sdcard");
}

// --- adb -------------------------------------------------------------------------

struct Phone {
    std::string serial, state;
};

std::vector<Phone> listedPhones()
{
    const int n = std::max(1, counter("devices", false));
    const std::string reply = lookup("devices", n).value_or("List of devices attached\n\n");
    std::vector<Phone> phones;
    std::istringstream in(reply);
    std::string line;
    bool header = false;
    while (std::getline(in, line)) {
        if (trim(line) == "List of devices attached") {
            header = true;
            continue;
        }
        const auto tab = line.find('\t');
        if (!header || tab == std::string::npos)
            continue;
        phones.push_back({line.substr(0, tab), trim(line.substr(tab + 1))});
    }
    return phones;
}

[[noreturn]] void adbError(const std::string &text)
{
    std::fputs(text.c_str(), stderr);
    finish(1);
}

// The phone a command goes to, as adb picks and checks it.
Phone targetPhone(const std::string &serial)
{
    const std::vector<Phone> phones = listedPhones();
    Phone p;
    if (!serial.empty()) {
        const auto it = std::find_if(phones.begin(), phones.end(), [&](const Phone &x) { return x.serial == serial; });
        if (it == phones.end())
            adbError("error: device '" + serial + "' not found\n");
        p = *it;
    } else if (phones.empty()) {
        adbError("error: no devices/emulators found\n");
    } else if (phones.size() > 1) {
        adbError("error: more than one device/emulator\n");
    } else {
        p = phones.front();
    }
    if (p.state == "device" || p.state == "recovery")
        return p;
    if (p.state == "offline")
        adbError("error: device offline\n");
    if (p.state == "unauthorized" || p.state == "authorizing")
        adbError("error: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set\n"
                 "Try 'adb kill-server' if that seems wrong.\nOtherwise check for a confirmation dialog on your device.\n");
    if (p.state.rfind("no permissions", 0) == 0)
        adbError("error: insufficient permissions for device: user in plugdev group; are your udev rules wrong?\n"
                 "See [http://developer.android.com/tools/device.html] for more information\n");
    adbError("error: device '" + p.serial + "' not found\n");
}

[[noreturn]] void runPhoneShell(const std::string &line)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string path = "PATH=" + g_root + "/bin";
        const std::string root = "FAKE_PHONE_ROOT=" + g_root;
        const std::string ext = "EXTERNAL_STORAGE=" + storage();
        const std::string tmp = "TMPDIR=" + g_root + "/phone/data/local/tmp";
        const char *env[] = {path.c_str(), root.c_str(), ext.c_str(), tmp.c_str(), "HOME=/", nullptr};
        ::execle("/usr/bin/mksh", "sh", "-c", line.c_str(), static_cast<char *>(nullptr), env);
        std::fputs("/system/bin/sh: cannot run the phone shell\n", stderr);
        std::_Exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    finish(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

[[noreturn]] void adbMain(const std::string &self)
{
    bool ok = false;
    std::string rootLine = readFile(fs::path(self).parent_path().string() + "/adb.fake", &ok);
    if (!ok) {
        std::fputs("fake adb: no adb.fake beside it\n", stderr);
        std::_Exit(99);
    }
    g_root = trim(rootLine.substr(0, rootLine.find('\n')));
    loadScenario();
    beginRecord("calls");

    size_t i = 0;
    std::string serial;
    while (i < g_args.size() && !g_args[i].empty() && g_args[i][0] == '-') {
        const std::string &o = g_args[i];
        if (o == "-s" && i + 1 < g_args.size()) {
            serial = g_args[i + 1];
            i += 2;
        } else if ((o == "-P" || o == "-H" || o == "-t" || o == "-L") && i + 1 < g_args.size()) {
            i += 2;
        } else {
            ++i;
        }
    }
    if (i >= g_args.size())
        adbError("adb: usage: no command specified\n");
    const std::string cmd = g_args[i];
    const std::vector<std::string> rest(g_args.begin() + static_cast<long>(i) + 1, g_args.end());
    const int count = counter(cmd, true);
    delayAndHang(cmd, count);

    if (cmd == "devices") {
        out(lookup("devices", count).value_or("List of devices attached\n\n"));
        const auto e = lookup("exit.devices", count);
        finish(e ? std::atoi(e->c_str()) : 0);
    }
    if (cmd == "version") {
        out("Android Debug Bridge version 1.0.41\nVersion 29.0.6-fake\nInstalled as " + self + "\n");
        finish(0);
    }
    if (cmd == "kill-server" || cmd == "start-server")
        finish(0);
    overrideReply(cmd, count);
    const Phone phone = targetPhone(serial);

    if (cmd == "get-serialno") {
        out(phone.serial + "\n");
        finish(0);
    }
    if (cmd == "install") {
        const std::string apk = rest.empty() ? std::string() : rest.back();
        if (apk.empty() || !fs::is_regular_file(apk))
            adbError("adb: failed to stat " + apk + ": No such file or directory\n");
        fs::create_directories(g_root + "/phone/data/app");
        writeFileAtomically(g_root + "/phone/data/app/installed", apk);
        out("Performing Streamed Install\nSuccess\n");
        finish(0);
    }
    if (cmd == "push") {
        if (rest.size() < 2)
            adbError("adb: usage: push requires an argument\n");
        const std::string &local = rest[rest.size() - 2];
        const std::string &remote = rest.back();
        if (!fs::is_regular_file(local))
            adbError("adb: error: cannot stat '" + local + "': No such file or directory\n");
        const fs::path dest = phonePath(remote);
        if (!fs::is_directory(dest.parent_path()))
            adbError("adb: error: failed to copy '" + local + "' to '" + remote +
                     "': remote couldn't create file: No such file or directory\n");
        const std::string bytes = readFile(local);
        writeFileAtomically(dest.string(), bytes);
        out(local + ": 1 file pushed, 0 skipped. 0.1 MB/s (" + std::to_string(bytes.size()) +
            " bytes in 0.001s)\n");
        finish(0);
    }
    if (cmd == "shell") {
        if (rest.empty())
            adbError("fake adb: no interactive shell\n");
        std::string line;
        for (size_t k = 0; k < rest.size(); ++k)
            line += (k ? " " : "") + rest[k];
        runPhoneShell(line);
    }
    adbError("adb: unknown command " + cmd + "\n");
}

// --- phone tools -------------------------------------------------------------------

void keepStartCopies(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "%06d", n);
    const std::string dir = g_root + "/starts/" + name;
    fs::create_directories(dir);
    std::string args;
    for (const std::string &a : g_args) {
        args += a;
        args.push_back('\0');
    }
    writeFileAtomically(dir + "/args", args);
    for (const char *file : {"qovasms.txt", "message.txt"}) {
        const std::string src = phonePath(storage() + "/" + file);
        if (fs::is_regular_file(src))
            writeFileAtomically(dir + "/" + file, readFile(src));
    }
}

[[noreturn]] void toolMain()
{
    const char *root = std::getenv("FAKE_PHONE_ROOT");
    if (!root) {
        std::fputs((g_name + ": not on the fake phone\n").c_str(), stderr);
        std::_Exit(99);
    }
    g_root = root;
    loadScenario();
    beginRecord("phone_calls");
    const std::string sub = g_args.empty() ? std::string() : g_args[0];
    std::string key = g_name;
    if (g_name == "getprop")
        key += "." + sub;
    else if (g_name == "settings")
        key += "." + sub + "." + (g_args.size() > 2 ? g_args[2] : std::string());
    else if (g_name != "rm")
        key += "." + sub;
    const int count = counter(key, true);
    delayAndHang(key, count);
    if (key == "am.start")
        keepStartCopies(count);
    // A property or a setting read is a value; the tool adds its line end.
    if (g_name == "getprop") {
        out(lookup(key, count).value_or("") + "\n");
        finish(0);
    }
    if (g_name == "settings" && sub == "get") {
        const std::string name = g_args.size() > 2 ? g_args[2] : std::string();
        bool ok = false;
        const std::string stored = readFile(g_root + "/phone/settings/" + name, &ok);
        out(lookup(key, count).value_or(ok ? stored : std::string("null")) + "\n");
        finish(0);
    }
    overrideReply(key, count);

    if (g_name == "settings") {
        if (sub == "put" && g_args.size() > 3) {
            fs::create_directories(g_root + "/phone/settings");
            writeFileAtomically(g_root + "/phone/settings/" + g_args[2], g_args[3]);
        }
        finish(0);
    }
    if (key == "pm.uninstall") {
        out("Success\n");
        finish(0);
    }
    if (key == "am.start") {
        std::string comp;
        for (size_t k = 0; k + 1 < g_args.size(); ++k)
            if (g_args[k] == "-n")
                comp = g_args[k + 1];
        if (comp.empty() && !g_args.empty())
            comp = g_args.back();
        out("Starting: Intent { act=android.intent.category.MAIN cmp=" + comp + " }\n");
        finish(0);
    }
    if (g_name == "rm") {
        int status = 0;
        for (const std::string &a : g_args) {
            if (!a.empty() && a[0] == '-')
                continue;
            std::error_code ec;
            if (!fs::remove(phonePath(a), ec)) {
                std::fputs(("rm: " + a + ": No such file or directory\n").c_str(), stderr);
                status = 1;
            }
        }
        finish(status);
    }
    finish(0);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string self = argv[0];
    g_name = fs::path(self).filename().string();
    for (int i = 1; i < argc; ++i)
        g_args.emplace_back(argv[i]);
    static const char *tools[] = {"getprop", "settings", "pm", "appops", "am", "rm"};
    for (const char *t : tools)
        if (g_name == t)
            toolMain();
    adbMain(self);
}
