#include "sheet_import/ui/Sheet_Dialog_Parts.h"

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/List_Table.h"
#include "sheet_import/Column_Choice_List.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>

#include <exception>

void Connect_User_Choice(QComboBox *combo, QObject *context, const bool &filling, std::function<void(int index)> chosen)
{
    QObject::connect(combo, &QComboBox::currentIndexChanged, context,
                     [&filling, chosen = std::move(chosen)](int index) {
                         if (!filling)
                             chosen(index);
                     });
}

void Show_As_Read_Only(QLineEdit *field)
{
    field->setReadOnly(true);
    // A click still gives it the focus, so the path can be selected and copied.
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    field->setPalette(palette);
}

QTableView *Make_Column_Choice_Table(Column_Choice_List *list, QWidget *parent)
{
    QTableView *table = Make_List_Table(list, parent, false);
    table->setObjectName(QStringLiteral("ColList"));
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return table;
}

int First_Shown_Sheet(const Loaded_Sheets &sheets) { return qMax(0, int(sheets.hidden.indexOf(false))); }

bool Fill_Sheet_List(QComboBox *list, bool &filling, const Loaded_Sheets &sheets, int current)
{
    if (sheets.fault != Workbook_Fault::None)
        return false;
    filling = true;
    for (qsizetype k = 0; k < sheets.names.size(); ++k)
        list->addItem(Sheet_List_Entry(sheets.names.at(k), sheets.hidden.value(k)));
    list->setCurrentIndex(current);
    filling = false;
    return true;
}

void Read_Chosen_Header(Sheet_Import_Work &work, int index, std::function<void(Workbook_Fault fault)> unreadable,
                        std::function<void(const Sheet_Header &header)> read)
{
    Excel_Sheet_Number = index + 1;
    work.Read_Header(index + 1, [unreadable = std::move(unreadable), read = std::move(read)](
                                    const Sheet_Header &header, Sheet_Read result) {
        if (Header_Read_Failed(result))
            unreadable(Workbook_Fault::Damaged);
        else
            read(header);
    });
}

void Tell_Unreadable(const QString &path, Workbook_Fault fault)
{
    try {
        Show_MessageBox(Workbook_Fault_Text(path, fault));
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Load_file_Func: %1").arg(QString::fromUtf8(e.what())));
    }
}
