#include "core/Shared_Functions.h"

#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <deque>
#include <future>
#include <memory>
#include <mutex>

#include <sys/stat.h>

namespace {

struct BoxRequest {
    bool question = false;
    QString text;
    std::promise<bool> answer;
};

std::mutex g_boxMutex;
std::deque<std::shared_ptr<BoxRequest>> g_boxQueue; // requests from workers
bool g_pumping = false;                              // main thread only

bool showBoxHere(bool question, const QString &text)
{
    platform::UiServices &ui = platform::UiServices::current();
    if (!question) {
        ui.information(QStringLiteral("\n") + text);
        return true;
    }
    yes_no_msg_val = 0;
    const bool yes = ui.question(text);
    if (yes)
        yes_no_msg_val = 1;
    return yes;
}

std::shared_ptr<BoxRequest> takeNext()
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    if (g_boxQueue.empty())
        return nullptr;
    auto r = g_boxQueue.front();
    g_boxQueue.pop_front();
    return r;
}

// Main thread: shows the waiting boxes one after another. A request that
// arrives while a box is up (its event loop runs this again) waits its turn.
void pumpBoxes()
{
    if (g_pumping)
        return;
    g_pumping = true;
    while (auto r = takeNext()) {
        bool a = false;
        try {
            a = QCoreApplication::closingDown() ? false : showBoxHere(r->question, r->text);
        } catch (const std::exception &e) {
            Show_NSLog_Message(QString::fromUtf8(e.what()));
        }
        r->answer.set_value(a);
    }
    g_pumping = false;
}

bool askBox(bool question, const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || platform::isMainThread()) {
        try {
            return showBoxHere(question, text);
        } catch (const std::exception &e) {
            Show_NSLog_Message(QString::fromUtf8(e.what()));
            return false;
        }
    }
    auto r = std::make_shared<BoxRequest>();
    r->question = question;
    r->text = text;
    std::future<bool> answer = r->answer.get_future();
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        g_boxQueue.push_back(r);
    }
    platform::runOnMainThread(pumpBoxes, false);
    return answer.get();
}

} // namespace

void Show_MessageBox(const QString &text) { askBox(false, text); }

bool Show_YES_NO_MessageBox(const QString &text) { return askBox(true, text); }

void Cancel_Pending_Message_Boxes()
{
    std::deque<std::shared_ptr<BoxRequest>> pending;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        pending.swap(g_boxQueue);
    }
    for (auto &r : pending)
        r->answer.set_value(false);
}

bool Create_Folder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    if (fi.exists() || fi.isSymLink())
        return true;
    // Create each missing level ourselves so every new folder gets 0700
    // whatever the umask.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    QString p = clean;
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).absolutePath();
        if (parent == p)
            break;
        p = parent;
    }
    for (const QString &dir : missing) {
        const QByteArray native = QFile::encodeName(dir);
        if (::mkdir(native.constData(), 0700) != 0 && !QFileInfo(dir).isDir())
            return false;
        ::chmod(native.constData(), 0700);
    }
    return QFileInfo(clean).isDir();
}

void Delete_File(const QString &path)
{
    try {
        if (path.isEmpty())
            return;
        const QFileInfo fi(path);
        if (!fi.exists() && !fi.isSymLink())
            return;
        // The user may delete an item when its folder is writable.
        if (!QFileInfo(fi.absolutePath()).isWritable())
            return;
        if (fi.isDir() && !fi.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}
