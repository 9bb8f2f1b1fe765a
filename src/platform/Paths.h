#pragma once
// Where the program keeps its data and finds its resources.
#include <QString>

namespace platform {

class Paths {
public:
    static QString applicationName(); // "QOVA Ombrix"
    // $XDG_DATA_HOME (default ~/.local/share) joined with the application name.
    static QString appSupportFolder();
    // The installed share folder, or the build tree's staged copy when the
    // program runs from the build tree.
    static QString resourceFolder();
    // The Android debug bridge to run: "adb" in the resource folder when it is
    // an executable file there, else the system's (/usr/bin/adb).
    static QString adbExecutable();

    // Tests point both at temporary folders; an empty text restores the default.
    static void setAppSupportFolder(const QString &path);
    static void setResourceFolder(const QString &path);
    // Tests replace the system's adb so that none of them starts a real one by
    // accident; an empty text restores /usr/bin/adb.
    static void setSystemAdb(const QString &path);
};

} // namespace platform
