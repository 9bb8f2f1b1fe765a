#pragma once
// The started application with its Android window on a chosen phone behind
// the stand-in adb, for the tests of the Android send road, the mode test
// wizard and the finder's send test.
#include "android/Adb_Link_Fixture.h"
#include "android/Android_Run_Test_Support.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <memory>

#include "android/ui/Android_TroubleShooting.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/Ombrix_Application.h"
#include "support/EventWait.h"

inline const QString kPhoneName = QStringLiteral("ACME X1");

class Android_Window_Fixture : public Adb_Link_Fixture {
protected:
    void SetUp() override
    {
        Adb_Link_Fixture::SetUp();
        readyPhone();
        app = std::make_unique<Ombrix_Application>();
        ASSERT_TRUE(app->start());
        Mobile_Sel_Wnd::defaultInstance()->hide();
        gsm_and_none = 2;
        AND_SMS_sending_mode = 1;
        android().show();
        QApplication::setActiveWindow(&android());
        choosePhone();
    }
    void TearDown() override
    {
        delete Automate_AND_SMS_var; // made on first use
        app.reset();
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            sel_port_name_str.clear();
            sel_port_bsd_str.clear();
            AND_Sel_Dev_Details.clear();
        }
        Set_Selected_Phone_Serial(QString());
        gsm_and_none = 0;
        AND_SMS_sending_mode = 1;
        Stop_SMS_Sending_Now = 0;
        Adb_Link_Fixture::TearDown();
    }
    OmbrixAppDelegate &android() { return app->delegate; }
    void choosePhone()
    {
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            sel_port_name_str = kPhoneName;
            sel_port_bsd_str = kPhoneName;
            AND_Sel_Dev_Serial = QStringLiteral("SER1");
            AND_Sel_Dev_Details = QStringLiteral("Model Details:\nManufacturer : ACME, Android Device SER1\n");
        }
        android()._Device_Name_Ticker->setText(kPhoneName);
    }
    // The rows in list order (the list shows the newest row first).
    void setRows(const QList<Sent_Pair> &rows)
    {
        for (qsizetype i = rows.size() - 1; i >= 0; --i)
            android().Create_Num_Msg_List(rows[i].first, rows[i].second);
        android().Reload_Table();
    }
    void clearRows()
    {
        android().nsListDataObject()->clear();
        android().Reload_Table();
    }
    bool runToEnd() { return testsupport::serveEventsUntil([&] { return !android().Android_Run_Going(); }); }
    void saveRecords(bool on)
    {
        android()._Save_Sent_Item_Chk->setChecked(on);
        android()._Save_Templates_Chk->setChecked(on);
    }
    static QList<Sent_Pair> list3()
    {
        return {{"+491510001", "One"}, {"+491510002", "Two\nlines"}, {"+491510003", "Three"}};
    }

    std::unique_ptr<Ombrix_Application> app;
};

