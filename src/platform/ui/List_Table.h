#pragma once
// The list tables of the windows: read-only rows over a model, their
// selection and their column titles.
#include <QList>

class QAbstractItemModel;
class QTableView;
class QWidget;

// A read-only table of rows over a model, with uniform row heights, so a
// list of a million rows scrolls as fast as one of ten.
QTableView *Make_List_Table(QAbstractItemModel *model, QWidget *parent, bool multiSelect);
// The selected rows of a table, in order, each once.
QList<int> Selected_Table_Rows(const QTableView *table);
// Column titles in the bold 12-point system font, black on white.
void Style_Table_Header(QTableView *table);
