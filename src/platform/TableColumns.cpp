/*
 * Sizes table columns either once, from texts the caller supplies, or repeatedly, from what the
 * table holds. For the second way the model's signals start a timer, whose handler sets the number
 * columns' widths again and makes the sum of the visible columns the view's minimum width. Both
 * ways take the header's own size hint as the least width, which keeps titles whole.
 */
#include "platform/TableColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace platform {
namespace {

// Room a cell keeps beside its text (focus frame and margins), as the view's
// own content sizing counts it.
int cellPadding(const QTableView *view)
{
    // A focus margin of 2 pixels, for example, gives 2 * (2 + 1) + 8 = 14 pixels of padding.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return 2 * margin + 8;
}

int neededWidth(const QTableView *view, int column, const QList<int> &numberColumns)
{
    // QAbstractItemView's hint is public; the table's own override is not.
    int w = std::max(view->horizontalHeader()->sectionSizeHint(column),
                     static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column));
    if (numberColumns.contains(column))
        w = std::max(w, columnWidthFor(view, column, {longestNumberText()}));
    return w;
}

void requireWidth(QTableView *view, const QList<int> &numberColumns)
{
    QHeaderView *h = view->horizontalHeader();
    // The vertical scroll bar is counted even while hidden, so that its appearing does not take
    // room from the columns.
    int total = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    if (view->verticalHeader()->isVisible())
        total += view->verticalHeader()->width();
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c))
            total += neededWidth(view, c, numberColumns);
    view->setMinimumWidth(total);
}

} // namespace

QString longestNumberText() { return QStringLiteral("+") + QString(20, QLatin1Char('0')); }

int columnWidthFor(const QTableView *view, int column, const QStringList &texts)
{
    int w = view->horizontalHeader()->sectionSizeHint(column);
    const QFontMetrics fm = view->fontMetrics();
    for (const QString &t : texts)
        w = std::max(w, fm.horizontalAdvance(t) + cellPadding(view));
    return w;
}

void sizeColumnsToTexts(QTableView *view, const QList<QStringList> &textsPerColumn)
{
    QHeaderView *h = view->horizontalHeader();
    h->setStretchLastSection(true);
    for (int c = 0; c + 1 < h->count(); ++c) {
        h->setSectionResizeMode(c, QHeaderView::Interactive);
        // A column without an entry in textsPerColumn gets an empty list from value() and so falls
        // back to the width of its title.
        h->resizeSection(c, columnWidthFor(view, c, textsPerColumn.value(c)));
    }
}

void keepColumnsWhole(QTableView *view, const QList<int> &numberColumns)
{
    QHeaderView *h = view->horizontalHeader();
    h->setStretchLastSection(true);
    for (int c = 0; c < h->count(); ++c) {
        if (numberColumns.contains(c)) {
            // ResizeToContents would ignore the room kept for the longest number, so these columns
            // get an explicit width, which the handler below has to renew.
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            h->resizeSection(c, neededWidth(view, c, numberColumns));
        } else {
            h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    // Recomputed once per turn of the event loop after the rows changed.
    auto *pending = new QTimer(view);
    pending->setSingleShot(true);
    // Starting a timer that is already pending only restarts it, so a burst of 100 inserted rows
    // costs one measuring pass, made after the model has finished changing.
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, view, [view, numberColumns] {
        QHeaderView *hh = view->horizontalHeader();
        for (int c : numberColumns)
            if (c < hh->count() - 1)
                hh->resizeSection(c, neededWidth(view, c, numberColumns));
        requireWidth(view, numberColumns);
    });
    // The view needs its model before this call: the connections belong to the model found here,
    // and one set later would not start the timer.
    QAbstractItemModel *model = view->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, pending, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::dataChanged, pending, qOverload<>(&QTimer::start));
    requireWidth(view, numberColumns);
}

} // namespace platform
