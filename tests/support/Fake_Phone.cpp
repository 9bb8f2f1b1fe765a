/*
 * Builds a folder tree in a temporary directory that plays a phone, links one executable under
 * several tool names and exchanges plain files with it. Settings go out through the scenario file,
 * which is rewritten whole on every change; results come back as record files, parsed afresh on
 * each query. The resource folder gets an adb link and an adb.fake file holding the tree's path.
 */
#include "support/Fake_Phone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace testsupport {
namespace {

// Returns no bytes both for a file that cannot be opened and for an empty one; `ok` tells the two
// apart.
QByteArray readAll(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Keeps a value on one scenario line. The backslash is doubled too, so a literal backslash
// followed by n stays distinct from an escaped line feed.
QString escape(const QString &v)
{
    QString r;
    for (QChar c : v) {
        if (c == u'\\')
            r += QStringLiteral("\\\\");
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else if (c == u'\r')
            r += QStringLiteral("\\r");
        else if (c == u'\t')
            r += QStringLiteral("\\t");
        else
            r += c;
    }
    return r;
}

QList<QByteArray> fields(const QByteArray &record)
{
    QList<QByteArray> f = record.split('\0');
    // A closing NUL leaves one empty piece at the end, which is dropped. Empty fields further in
    // stay, because readCalls() goes by position.
    if (!f.isEmpty() && f.last().isEmpty())
        f.removeLast();
    return f;
}

QList<Adb_Call> readCalls(const QString &folder)
{
    QList<Adb_Call> calls;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (name.endsWith(QStringLiteral(".tmp")))
            continue;
        const QList<QByteArray> f = fields(readAll(dir.filePath(name)));
        // Start, end, exit and program come before the arguments, so a record with fewer than four
        // fields is not usable.
        if (f.size() < 4)
            continue;
        Adb_Call c;
        c.start_ns = f[0].toLongLong();
        c.end_ns = f[1].toLongLong();
        c.exit = f[2].isEmpty() ? -1 : f[2].toInt();
        c.program = QString::fromUtf8(f[3]);
        // The pid is the second part of the file name between dashes: "x-4711-y" gives 4711, and a
        // name without a dash gives 0.
        c.pid = name.section(u'-', 1, 1).toLongLong();
        for (qsizetype i = 4; i < f.size(); ++i)
            c.args << QString::fromUtf8(f[i]);
        calls << c;
    }
    std::sort(calls.begin(), calls.end(), [](const Adb_Call &a, const Adb_Call &b) { return a.start_ns < b.start_ns; });
    return calls;
}

} // namespace

// The cases are tried in order, so SENDPARAM wins over NUM, and NUM over qovasms.txt. NUM with
// neither MSG nor a message file gives an empty list and does not fall through.
QList<QPair<QString, QString>> App_Start::messages() const
{
    QList<QPair<QString, QString>> out;
    if (extras.contains(QStringLiteral("SENDPARAM")))
        return out;
    const QString num = extras.value(QStringLiteral("NUM"));
    if (extras.contains(QStringLiteral("NUM"))) {
        if (extras.contains(QStringLiteral("MSG")))
            out.append({num, extras.value(QStringLiteral("MSG"))});
        else if (has_message)
            out.append({num, QString::fromUtf8(message)});
        return out;
    }
    if (!has_qovasms)
        return out;
    const QString text = QString::fromUtf8(qovasms);
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty())
            continue;
        const qsizetype sep = line.indexOf(QStringLiteral(",~$^'"));
        if (sep < 0)
            continue;
        // The separator is five characters long: in "123,~$^'Hi" it is found at 3, so the body
        // starts at 8.
        QString body = line.mid(sep + 5);
        // CR LF ends an entry, so a line break inside a body travels as this marker and is turned
        // back here.
        body.replace(QStringLiteral("S5%J7.qB~X4,9z/pT_QOVA_AP_DX/"), QStringLiteral("\n"));
        out.append({line.left(sep), body});
    }
    return out;
}

Fake_Phone::Fake_Phone(const QString &resourceFolder) : m_resourceFolder(resourceFolder)
{
    QDir root(m_dir.path());
    for (const char *sub : {"bin", "phone/sdcard", "phone/data/local/tmp", "calls", "phone_calls", "starts"})
        root.mkpath(QString::fromLatin1(sub));
    for (const char *tool : {"getprop", "settings", "pm", "appops", "am", "rm"})
        QFile::link(executable(), root.filePath(QStringLiteral("bin/") + QString::fromLatin1(tool)));
    QDir().mkpath(m_resourceFolder);
    // QFile::link() does not replace an existing name, so a link left from an earlier run has to
    // go first.
    QFile::remove(m_resourceFolder + QStringLiteral("/adb"));
    QFile::link(executable(), m_resourceFolder + QStringLiteral("/adb"));
    writeAll(m_resourceFolder + QStringLiteral("/adb.fake"), m_dir.path().toUtf8() + '\n');
    setScenario(QString());
}

Fake_Phone::~Fake_Phone()
{
    // The temporary tree goes with m_dir after this body; only these two entries lie outside it.
    QFile::remove(m_resourceFolder + QStringLiteral("/adb"));
    QFile::remove(m_resourceFolder + QStringLiteral("/adb.fake"));
}

QString Fake_Phone::executable() const { return QStringLiteral(OMBRIX_FAKE_ADB); }

void Fake_Phone::setScenario(const QString &text)
{
    m_scenario = text;
    // add() appends its entry straight to this text, so the last line must be closed.
    if (!m_scenario.isEmpty() && !m_scenario.endsWith(u'\n'))
        m_scenario += u'\n';
    writeAll(root() + QStringLiteral("/scenario"), m_scenario.toUtf8());
}

void Fake_Phone::setScenarioAfresh(const QString &text)
{
    QDir(root() + QStringLiteral("/counters")).removeRecursively();
    setScenario(text);
}

// add("k", "v", 2) appends the line "k@2 = v"; a `from` of 1 or less writes the bare key. Earlier
// lines with the same key stay in the text.
void Fake_Phone::add(const QString &key, const QString &value, int from)
{
    const QString k = from > 1 ? QStringLiteral("%1@%2").arg(key).arg(from) : key;
    setScenario(m_scenario + k + QStringLiteral(" = ") + escape(value) + u'\n');
}

QString Fake_Phone::deviceList(const QList<QPair<QString, QString>> &phones)
{
    QString r = QStringLiteral("List of devices attached\n");
    for (const auto &p : phones)
        r += p.first + u'\t' + p.second + u'\n';
    return r + u'\n';
}

void Fake_Phone::setDevices(const QList<QPair<QString, QString>> &phones, int from)
{
    add(QStringLiteral("devices"), deviceList(phones), from);
}

// Adds to the present scenario and does not replace it.
void Fake_Phone::setReadyPhone(const QString &serial, const QMap<QString, QString> &properties)
{
    setDevices({{serial, QStringLiteral("device")}});
    for (auto it = properties.begin(); it != properties.end(); ++it)
        add(QStringLiteral("getprop.") + it.key(), it.value());
}

void Fake_Phone::setStorage(const QString &phoneFolder)
{
    add(QStringLiteral("storage"), phoneFolder);
    QDir().mkpath(phoneFile(phoneFolder));
}

QString Fake_Phone::phoneFile(const QString &phonePath) const
{
    // Both "/sdcard/a" and "sdcard/a" become root()/phone/sdcard/a.
    return root() + QStringLiteral("/phone") + (phonePath.startsWith(u'/') ? QString() : QStringLiteral("/")) + phonePath;
}

QList<Adb_Call> Fake_Phone::adbCalls() const { return readCalls(root() + QStringLiteral("/calls")); }

QList<Adb_Call> Fake_Phone::phoneCalls() const { return readCalls(root() + QStringLiteral("/phone_calls")); }

QStringList Fake_Phone::adbCommandLines() const
{
    QStringList lines;
    for (const Adb_Call &c : adbCalls())
        lines << c.args.join(u' ');
    return lines;
}

QList<App_Start> Fake_Phone::starts() const
{
    QList<App_Start> out;
    const QDir dir(root() + QStringLiteral("/starts"));
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        App_Start s;
        for (const QByteArray &a : fields(readAll(dir.filePath(name + QStringLiteral("/args")))))
            s.args << QString::fromUtf8(a);
        // The index moves past each value it takes, so a value that looks like an option is not
        // read as one.
        for (qsizetype i = 0; i + 1 < s.args.size(); ++i) {
            const QString &o = s.args[i];
            if (o == QLatin1String("-n")) {
                s.component = s.args[i + 1];
                ++i;
            } else if ((o == QLatin1String("-e") || o == QLatin1String("--es")) && i + 1 < s.args.size()) {
                // "-e SENDPARAM -n comp": the value is "-n", the component is last.
                s.extras.insert(s.args[i + 1], i + 2 < s.args.size() ? s.args[i + 2] : QString());
                i += 2;
            }
        }
        // For "start -e SENDPARAM -n comp" the loop has used up "-n" as a value, so the component
        // is still empty here and "comp" is taken.
        if (s.component.isEmpty() && !s.args.isEmpty())
            s.component = s.args.last();
        s.qovasms = readAll(dir.filePath(name + QStringLiteral("/qovasms.txt")), &s.has_qovasms);
        s.message = readAll(dir.filePath(name + QStringLiteral("/message.txt")), &s.has_message);
        out << s;
    }
    return out;
}

void Fake_Phone::clearRecords()
{
    // Each folder is deleted and made again empty; the tool links, the phone's files and the
    // scenario file are not touched.
    for (const char *sub : {"calls", "phone_calls", "starts", "counters"}) {
        QDir d(root() + QLatin1Char('/') + QString::fromLatin1(sub));
        d.removeRecursively();
        QDir(root()).mkpath(QString::fromLatin1(sub));
    }
}

} // namespace testsupport
