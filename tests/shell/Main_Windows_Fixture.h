#pragma once
// The application started on a temporary data folder with the scripted UI.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

#include "core/Globals.h"
#include "shell/Ombrix_Application.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"

class MainWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gsm_and_none = 0;
        app = std::make_unique<Ombrix_Application>();
        ASSERT_TRUE(app->start());
    }
    void TearDown() override
    {
        app.reset();
        gsm_and_none = 0;
        TOT_PROC = TOT = SKPD = EXLD = 0;
    }
    Gsm_Ombrix_Wnd &gsm() { return app->gsmWindow; }
    OmbrixAppDelegate &android() { return app->delegate; }
    QString data(const char *name) const
    {
        return tmp.appSupport() + QStringLiteral("/OMBRIX_DATA/") + QString::fromUtf8(name);
    }

    // Declared before the application, so the folder is made first and destroyed last.
    testsupport::TempDataFolder tmp;
    testsupport::ScriptedUi ui;
    std::unique_ptr<Ombrix_Application> app;
};
