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

    // Tests point both at temporary folders; an empty text restores the default.
    static void setAppSupportFolder(const QString &path);
    static void setResourceFolder(const QString &path);
};

} // namespace platform
