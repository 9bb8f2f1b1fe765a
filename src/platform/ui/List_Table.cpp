#include "platform/ui/List_Table.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

void Style_Table_Header(QTableView *table)
{
    QFont hf = table->horizontalHeader()->font();
    hf.setBold(true);
    hf.setPointSize(12);
    table->horizontalHeader()->setFont(hf);
    table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: black; background: white; }"));
}

QList<int> Selected_Table_Rows(const QTableView *table)
{
    QList<int> rows;
    if (!table || !table->selectionModel() || !table->model())
        return rows;
    const int count = table->model()->rowCount();
    for (const QModelIndex &i : table->selectionModel()->selectedRows())
        if (i.row() >= 0 && i.row() < count)
            rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QTableView *Make_List_Table(QAbstractItemModel *model, QWidget *parent, bool multiSelect)
{
    auto *t = new QTableView(parent);
    t->setModel(model);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    t->setAlternatingRowColors(true);
    // Uniform row heights: the view never measures a row's contents, so a
    // table of a million rows scrolls as fast as one of ten.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}
