#pragma once
// An Android phone behind the stand-in adb (tests/support/fake_adb), for
// tests. Making one puts the stand-in into a resource folder as "adb", so the
// application runs it instead of the system's; the phone answers from a
// scenario (key lines, see Fake_Adb.cpp) that a test sets or adds to. Every
// adb run and every phone tool run is recorded with its exact arguments, and
// every "am start" keeps copies of the phone's work files as the companion
// app would have read them, so a test can play the companion app.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct Adb_Call {
    qint64 start_ns = 0; // CLOCK_MONOTONIC, like std::chrono::steady_clock
    qint64 end_ns = 0;   // 0 while running, or when the run was killed
    int exit = -1;       // -1 likewise
    QString program;     // "adb", or the phone tool's name
    QStringList args;    // exactly as received
    long long pid = 0;
    bool ended() const { return end_ns != 0; }
};

// One start of the companion app ("am start").
struct App_Start {
    QStringList args;              // the arguments of "am" ("start", ...)
    QMap<QString, QString> extras; // -e / --es NAME VALUE
    QString component;             // -n
    bool has_qovasms = false, has_message = false;
    QByteArray qovasms, message;   // the work files as they were at the start

    // What the companion app sends for this start, (number, text) each:
    // NUM and MSG: that text; NUM alone: message.txt whole; no extras: one
    // message per line of qovasms.txt; SENDPARAM: nothing.
    QList<QPair<QString, QString>> messages() const;
};

class Fake_Phone {
public:
    // The stand-in goes into `resourceFolder` as "adb"; no phone is attached
    // until the scenario says so.
    explicit Fake_Phone(const QString &resourceFolder);
    ~Fake_Phone();
    Fake_Phone(const Fake_Phone &) = delete;
    Fake_Phone &operator=(const Fake_Phone &) = delete;

    // The scenario: replaced whole, or one entry added (the value is escaped
    // for the file; `from` is the first use it applies to).
    void setScenario(const QString &text);
    // The same, and every "@N" counts from the next use again.
    void setScenarioAfresh(const QString &text);
    void add(const QString &key, const QString &value, int from = 1);
    // "devices" replies: the header, then serial TAB state per phone.
    static QString deviceList(const QList<QPair<QString, QString>> &phones);
    void setDevices(const QList<QPair<QString, QString>> &phones, int from = 1);
    // One authorised phone with its properties (manufacturer, model, ...).
    void setReadyPhone(const QString &serial, const QMap<QString, QString> &properties = {});
    // The phone's external storage folder (created on the phone).
    void setStorage(const QString &phoneFolder);

    QString root() const { return m_dir.path(); }
    // A phone path as a file of this computer.
    QString phoneFile(const QString &phonePath) const;
    QString executable() const;

    QList<Adb_Call> adbCalls() const;
    QList<Adb_Call> phoneCalls() const;
    QList<App_Start> starts() const;
    // The adb calls' argument lists, each joined with " ".
    QStringList adbCommandLines() const;
    // Forgets every record and count, keeps the scenario.
    void clearRecords();

private:
    QTemporaryDir m_dir;
    QString m_resourceFolder;
    QString m_scenario;
};

} // namespace testsupport
