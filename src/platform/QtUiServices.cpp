#include "platform/QtUiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace platform {
namespace {

// A modal dialog comes first, so that a new box opens above it and not behind it. With no active
// window the result is null and the box has no parent.
QWidget *activeParent()
{
    QWidget *w = QApplication::activeModalWidget();
    return w ? w : QApplication::activeWindow();
}

// The types "txt" and "csv" give "Files (*.txt *.csv)", one filter for all of them.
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
    // Left to itself, QMessageBox guesses the format and could render a text containing tags as
    // rich text.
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
    // Esc and the close button count as No, though Enter takes Yes.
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
    // The name filter only narrows what is listed, so the suffix is tested again here. suffix() is
    // the part after the last dot ("gz" for "a.tar.gz"), so the allowed types must be given in
    // that form, without a dot.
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
    // Runs parallel to allowedTypes: the index of a filter is the index of its type. "txt" becomes
    // "TXT (*.txt)".
    QStringList filters;
    for (const QString &t : allowedTypes)
        filters << QStringLiteral("%1 (*.%2)").arg(t.toUpper(), t);
    if (!filters.isEmpty())
        dlg.setNameFilters(filters);
    if (!allowedTypes.isEmpty())
        dlg.setDefaultSuffix(allowedTypes.first());
    if (!defaultName.isEmpty())
        dlg.selectFile(defaultName);
    // Keeps the suffix that the panel adds in step with the filter the user picks.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &filters, &allowedTypes](const QString &f) {
        const qsizetype i = filters.indexOf(f);
        if (i >= 0)
            dlg.setDefaultSuffix(allowedTypes.at(i));
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    QString chosen;
    const qsizetype i = filters.indexOf(dlg.selectedNameFilter());
    if (i >= 0)
        chosen = allowedTypes.at(i);
    // Two names from here on: the one the panel confirmed, and the one with the suffix settled by
    // the chosen filter, which is what the caller gets.
    const QString confirmed = dlg.selectedFiles().first();
    const QString path = withDefaultSuffix(confirmed, allowedTypes, chosen);
    // The panel asked about replacing the name as typed; a suffix added here
    // may name another existing file, so ask again for that one.
    if (path != confirmed && QFileInfo::exists(path)
        && !question(QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(QFileInfo(path).fileName())))
        return {};
    return path;
}

bool QtUiServices::openWithDesktop(const QString &pathOrUrl)
{
    const QUrl url = QFileInfo(pathOrUrl).isAbsolute() && !pathOrUrl.contains(QStringLiteral("://"))
                         ? QUrl::fromLocalFile(pathOrUrl)
                         : QUrl(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void QtUiServices::setClipboardText(const QString &text)
{
    QClipboard *c = QApplication::clipboard();
    c->clear();
    c->setText(text);
}

QString QtUiServices::clipboardText() { return QApplication::clipboard()->text(); }

} // namespace platform
