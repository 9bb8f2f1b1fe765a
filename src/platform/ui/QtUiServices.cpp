/*
 * Shows message boxes and file panels, opens files or addresses with the desktop, and reads and
 * writes the clipboard. Boxes and panels block in exec() and sit over the window that
 * activeParent() finds at that moment. A cancelled panel returns an empty string. Opening is the
 * one task that outlives its call: a child process reports back through a callback and then
 * deletes itself.
 */
#include "platform/ui/QtUiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace platform {
namespace {

// How long the desktop's opener has to say that it could not open a file.
constexpr qint64 kOpenerVerdictMs = 10000;

// An open modal dialog comes first, so a box raised from it lies above it. With no active window
// the result is null and the box has no parent.
QWidget *activeParent()
{
    QWidget *w = QApplication::activeModalWidget();
    return w ? w : QApplication::activeWindow();
}

// Puts all types into one filter entry: "txt" and "csv" give "Files (*.txt *.csv)".
QString filterFor(const QStringList &types)
{
    QStringList globs;
    for (const QString &t : types)
        globs << QStringLiteral("*.") + t;
    globs.removeDuplicates();
    return QStringLiteral("Files (%1)").arg(globs.join(QLatin1Char(' ')));
}

} // namespace

void QtUiServices::information(const QString &text)
{
    QMessageBox box(activeParent());
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(QApplication::applicationName());
    // Left to detect the format, Qt could take a text with tags in it, such as a file name, for
    // rich text and hide them.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

bool QtUiServices::question(const QString &text)
{
    QMessageBox box(activeParent());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Esc and the close button count as No, while Enter takes the default Yes.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString QtUiServices::openPanel(const QString &title, const QStringList &allowedTypes)
{
    QFileDialog dlg(activeParent(), title);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (!allowedTypes.isEmpty())
        dlg.setNameFilter(filterFor(allowedTypes));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    // A name typed into the panel need not match the filter, so the suffix is tested again below;
    // another type is answered like a cancel.
    const QString path = dlg.selectedFiles().first();
    // "list.Txt" is a text file too: the suffix test ignores letter case.
    if (!allowedTypes.isEmpty() && !allowedTypes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
        return {};
    return path;
}

QString QtUiServices::savePanel(const QString &title, const QStringList &allowedTypes, const QString &defaultName)
{
    QFileDialog dlg(activeParent(), title);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Entry i of filters belongs to entry i of allowedTypes, and the lookups below rely on that
    // order. "txt" becomes "TXT (*.txt)".
    QStringList filters;
    for (const QString &t : allowedTypes)
        filters << QStringLiteral("%1 (*.%2)").arg(t.toUpper(), t);
    if (!filters.isEmpty())
        dlg.setNameFilters(filters);
    if (!allowedTypes.isEmpty())
        dlg.setDefaultSuffix(allowedTypes.first());
    if (!defaultName.isEmpty())
        dlg.selectFile(defaultName);
    // Keeps the suffix in step with the filter: with "txt" and "csv" allowed, picking "CSV
    // (*.csv)" finds index 1, and a name typed without a suffix then gets "csv".
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &filters, &allowedTypes](const QString &f) {
        const qsizetype i = filters.indexOf(f);
        if (i >= 0)
            dlg.setDefaultSuffix(allowedTypes.at(i));
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    QString chosen;
    // With no filters, or one not in the list, the index is -1 and chosen stays empty.
    const qsizetype i = filters.indexOf(dlg.selectedNameFilter());
    if (i >= 0)
        chosen = allowedTypes.at(i);
    const QString confirmed = dlg.selectedFiles().first();
    const QString path = withDefaultSuffix(confirmed, allowedTypes, chosen);
    // The panel asked about replacing the name as typed; a suffix added here
    // may name another existing file, so ask again for that one.
    if (path != confirmed && QFileInfo::exists(path)
        && !question(QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(QFileInfo(path).fileName())))
        return {};
    return path;
}

bool QtUiServices::openWithDesktop(const QString &pathOrUrl) { return openWithDesktopWatched(pathOrUrl, {}); }

// True means only that the opener started, or that QDesktopServices accepted the address. A
// failure after that is told through lateFailure, which may be empty and is called only on the
// xdg-open path.
bool QtUiServices::openWithDesktopWatched(const QString &pathOrUrl, std::function<void()> lateFailure)
{
    // An absolute path goes through fromLocalFile, which keeps characters such as "#" as part of
    // the name; parsed as an address, the rest would become a fragment.
    const QUrl url = QFileInfo(pathOrUrl).isAbsolute() && !pathOrUrl.contains(QStringLiteral("://"))
                         ? QUrl::fromLocalFile(pathOrUrl)
                         : QUrl(pathOrUrl);
    // The desktop's own opener, run here rather than through QDesktopServices
    // (which starts it detached), so that its "nothing opens this" is heard.
    // Inside a sandbox the desktop portal of QDesktopServices is the way.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || QFileInfo::exists(QStringLiteral("/.flatpak-info")))
        return QDesktopServices::openUrl(url);
    // The process must outlive this call, so it belongs to the application object until
    // deleteLater() frees it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    // The arguments go to the program as a list, without a shell, so a path with spaces needs no
    // quoting.
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared with the handler below, which runs after this function has returned.
    auto since = std::make_shared<QElapsedTimer>();
    // Exit code 3 after 200 ms calls lateFailure; the same code after a minute does not, and code
    // 0 never does.
    QObject::connect(process, &QProcess::finished, process,
                     [process, since, lateFailure](int code, QProcess::ExitStatus status) {
                         // An opener that waits for the viewer returns when it
                         // is closed; its status then says nothing of opening.
                         if ((status != QProcess::NormalExit || code != 0) && since->elapsed() < kOpenerVerdictMs
                             && lateFailure)
                             lateFailure();
                         process->deleteLater();
                     });
    since->start();
    process->start();
    // Blocks the caller for up to five seconds. A process that failed to start emits no finished
    // signal, so the handler above would not free it.
    if (!process->waitForStarted(5000)) {
        process->deleteLater();
        return false;
    }
    return true;
}

// Works on the ordinary clipboard, not the X11 mouse selection, because the mode is left at its
// default; clipboardText() reads the same one.
void QtUiServices::setClipboardText(const QString &text)
{
    QClipboard *c = QApplication::clipboard();
    c->clear();
    c->setText(text);
}

QString QtUiServices::clipboardText() { return QApplication::clipboard()->text(); }

} // namespace platform
