#pragma once
// What the exclusion wizard's files share: the texts of its boxes, the field
// caps and the makers of its controls.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <exception>
#include <initializer_list>

#include "core/Text_Functions.h"
#include "records/Exclusion_Files.h"

namespace exclusion_wizard {

inline const QString kFileError = QStringLiteral("Error in file accessing.");
inline const QString kSure = QStringLiteral("\nAre you sure you want to continue");
inline const QString kUnsavedNumbers = QStringLiteral("\nYou have made changes in exclusion number list that have "
                                                      "not been saved yet.\n\nDo you want to save the changes?");
inline const QString kUnsavedApplied = QStringLiteral("\nYou have made changes in 'Exclude when sending SMS' list "
                                                      "that have not been saved yet.\n\nDo you want to save the "
                                                      "changes?");
inline const QString kDeleteQuestion = QStringLiteral("\nAre you sure you want delete the selected available list?");
inline const QString kAvailEmpty = QStringLiteral("Available list is empty.");
inline const QString kSelectAvail = QStringLiteral("Please select a record from the available list to continue.");
inline const QString kOnlyOne = QStringLiteral("Please select only one record to update.");
inline const QString kInUse = QStringLiteral("Selected list is already in use.");
inline const QString kAllInUse = QStringLiteral("All available lists are already in use.");
inline const QString kAppliedEmpty = QStringLiteral("Exclude when sending SMS list is empty.");
inline const QString kSelectApplied =
    QStringLiteral("Please select a record from Exclude when sending SMS list to continue.");
inline const QString kNumbersEmpty = QStringLiteral("Exclusion number list is empty.");
inline const QString kSelectNumber =
    QStringLiteral("Please select at least one record from the exclusion number list to continue.");
inline const QString kInvalidNumber = QStringLiteral("Please enter a valid phone number.");
inline const QString kNumberExists = QStringLiteral("Entered number already exists.");
inline const QString kSelectFile = QStringLiteral("Please select a valid file.");
inline const QString kImportedNothing =
    QStringLiteral("Either file is corrupted or selected file contains invalid characters.\n\nOR\n\nNumbers are "
                   "skipped because of duplicate number already exists in exclusion list.");

inline constexpr int kNumberCap = 20;
inline constexpr int kNameCap = Exclusion_Name_Cap;

inline void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

inline QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Return in a field belongs to that field, never to a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

inline QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

inline QLineEdit *field(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

inline void setShown(std::initializer_list<QWidget *> widgets, bool hide)
{
    for (QWidget *w : widgets)
        if (w)
            w->setVisible(!hide);
}

} // namespace exclusion_wizard
