#pragma once
// A data folder, a resource folder holding the stand-in adb (and a dummy
// QOVAOmbrix.apk), scripted boxes, a fast clock and a recorder of the
// finder's status-line marks, for the command-layer and finder tests.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <mutex>
#include <ostream>

#include "android/Adb_Phone_Link.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "platform/Clock.h"
#include "support/Fake_Phone.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// The status-line marks as "line:text:kind".
class Recording_Marks : public Adb_Status_Marks {
public:
    void Mark_Searching_Dev_Status(const QString &t, const QString &k) override { add(1, t, k); }
    void Mark_Wait_Permission_Status(const QString &t, const QString &k) override { add(2, t, k); }
    void Mark_Connecting_Status(const QString &t, const QString &k) override { add(3, t, k); }
    // Runs at each mark (on the marking thread), after it is recorded.
    std::function<void(const QString &mark)> onMark;
    QStringList marks() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_marks;
    }

private:
    void add(int line, const QString &t, const QString &k)
    {
        const QString mark = QStringLiteral("%1:%2:%3").arg(line).arg(t, k);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_marks << mark;
        }
        if (onMark)
            onMark(mark);
    }
    mutable std::mutex m_mutex;
    QStringList m_marks;
};

class Adb_Link_Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Data_Paths();
        Create_Folder(Created_Resource_Path);
        Check_Path_And_Create_Files();
        Empty_Troubleshoot_File();
        Android_Stop_Modem_SRCH = 0;
        file_saved_once = 1;
        Phone_Link().Forget_Phone();
        Set_Selected_Phone_Serial(QString());
        and_ph_wzrd = &recorded;
        apk = data.writeFile(QStringLiteral("resources/QOVAOmbrix.apk"), "dummy package");
    }
    void TearDown() override
    {
        and_ph_wzrd = nullptr;
        Android_Stop_Modem_SRCH = 0;
        Phone_Link().Forget_Phone();
    }

    // The information boxes as their callers passed them.
    QStringList boxes() const
    {
        QStringList out;
        for (QString t : ui.informations())
            out << (t.startsWith(u'\n') ? t.mid(1) : t);
        return out;
    }
    QString troubleshootLog() const
    {
        return QString::fromUtf8(testsupport::TempDataFolder::readFile(TRBLSHOOT_FILE_PATH));
    }
    // The argument lists of the adb runs, without the leading "-s SERIAL".
    QStringList commandsFor(const QString &serial) const
    {
        QStringList out;
        for (const auto &c : phone.adbCalls()) {
            if (c.args.value(0) == QLatin1String("-s") && c.args.value(1) == serial)
                out << c.args.mid(2).join(u' ');
            else
                out << QStringLiteral("(no -s) ") + c.args.join(u' ');
        }
        return out;
    }
    void readyPhone(const QString &serial = QStringLiteral("SER1"))
    {
        phone.setReadyPhone(serial, {{"ro.product.manufacturer", "Acme"},
                                     {"ro.product.model", "X1"},
                                     {"ro.product.name", "x1_eea"},
                                     {"ro.build.version.release", "11"},
                                     {"ro.build.version.sdk", "30"}});
    }

    platform::ClockScale fast{0.001};
    testsupport::TempDataFolder data;
    testsupport::Fake_Phone phone{data.resources()};
    testsupport::ScriptedUi ui;
    Recording_Marks recorded;
    Adb_Phone_Link &link = Phone_Link();
    QString apk;
};
