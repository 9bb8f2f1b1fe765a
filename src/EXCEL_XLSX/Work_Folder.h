#pragma once
// The work folder of one export or one load: "ziptmp" inside a private
// (0700) folder made afresh for it in the temporary folder, removed with
// everything in it when its owner lets it go. Its name carries the process
// that made it, so a later start can tell its own leftovers (their process is
// gone) from a running copy's.
#include <QString>

class Work_Folder {
public:
    Work_Folder() = default;
    ~Work_Folder() { remove(); }
    Work_Folder(Work_Folder &&other) noexcept;
    Work_Folder &operator=(Work_Folder &&other) noexcept;
    Work_Folder(const Work_Folder &) = delete;
    Work_Folder &operator=(const Work_Folder &) = delete;

    // Removes the folder held, makes a fresh one and its "ziptmp"; returns
    // the path of "ziptmp", "" when either could not be made (a private
    // folder made is still held, and removed with the rest).
    QString make();
    // Removes the folder with everything in it.
    void remove();

    // One new folder, private to the user (an existing folder passes).
    static bool makePrivateSubfolder(const QString &path);
    // Removes the work folders of copies that are no longer running (owned
    // by this user, named after a process that is gone); how many went.
    static int removeStale();

private:
    QString m_root;
};
