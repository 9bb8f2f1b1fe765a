#include "platform/ui/TableColumns.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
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

// A shown window that grew for its columns is moved back onto its screen:
// the window manager placed it for its old width and leaves it there, with
// its right-hand buttons beyond the edge.
void keepOnScreen(QWidget *window)
{
    if (QLayout *layout = window->layout())
        layout->activate(); // the window takes its new minimum width now
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint shift;
    if (frame.right() > room.right())
        shift.rx() = room.right() - frame.right();
    if (frame.left() + shift.x() < room.left())
        shift.rx() = room.left() - frame.left();
    if (frame.bottom() > room.bottom())
        shift.ry() = room.bottom() - frame.bottom();
    if (frame.top() + shift.y() < room.top())
        shift.ry() = room.top() - frame.top();
    if (!shift.isNull())
        window->move(window->pos() + shift);
}

void requireWidth(QTableView *view, const QList<int> &numberColumns)
{
    QHeaderView *h = view->horizontalHeader();
    int total = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    if (view->verticalHeader()->isVisible())
        total += view->verticalHeader()->width();
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c))
            total += neededWidth(view, c, numberColumns);
    // What the rest of the window takes beside the view, at the view's
    // present minimum; the window may grow for the columns only as far as
    // it still fits the smallest screen.
    QWidget *window = view->window();
    if (window != view) {
        const int own = view->minimumWidth() > 0 ? view->minimumWidth() : view->minimumSizeHint().width();
        const int rest = window->minimumSizeHint().width() - own;
        const int room = smallestScreen.width() - frameAllowance.width() - rest;
        total = std::min(total, std::max(room, view->minimumSizeHint().width()));
    }
    const int before = view->minimumWidth();
    view->setMinimumWidth(total);
    if (window != view && window->isVisible() && total > before)
        keepOnScreen(window);
}

// Keeps the last section filling the viewport, not below its minimum.
// Qt's own stretching of the last section shrinks it to the header's minimum
// section size when the view is narrow, which cuts its texts.
class LastColumnStretch final : public QObject {
public:
    explicit LastColumnStretch(QTableView *view) : QObject(view), m_view(view), m_viewport(view->viewport())
    {
        setObjectName(QStringLiteral("LastColumnStretch"));
        m_viewport->installEventFilter(this);
        QHeaderView *h = m_view->horizontalHeader();
        QObject::connect(h, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
            if (logical != lastSection())
                apply();
        });
        QObject::connect(h, &QHeaderView::sectionCountChanged, this, [this] { apply(); });
    }
    void setMinimum(int width)
    {
        m_minimum = width;
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the viewport's own resizes: its other events also come while
        // the view is being destroyed.
        if (event->type() == QEvent::Resize && watched == m_viewport)
            apply();
        return false;
    }

private:
    int lastSection() const
    {
        const QHeaderView *h = m_view->horizontalHeader();
        for (int v = h->count() - 1; v >= 0; --v) {
            const int logical = h->logicalIndex(v);
            if (!h->isSectionHidden(logical))
                return logical;
        }
        return -1;
    }
    void apply()
    {
        QHeaderView *h = m_view->horizontalHeader();
        const int last = lastSection();
        if (last < 0)
            return;
        int others = 0;
        for (int c = 0; c < h->count(); ++c)
            if (c != last && !h->isSectionHidden(c))
                others += h->sectionSize(c);
        const int width = std::max(m_minimum, m_view->viewport()->width() - others);
        if (h->sectionSize(last) != width)
            h->resizeSection(last, width);
    }

    QTableView *m_view;
    QObject *m_viewport;
    int m_minimum = 0;
};

// Restarts the pending width check whenever the window's layout changes:
// what the rest of the window takes decides how much the view may ask.
class Layout_Watch final : public QObject {
public:
    explicit Layout_Watch(QTimer *pending) : QObject(pending), m_pending(pending) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            m_pending->start();
        return false;
    }

private:
    QTimer *m_pending;
};

} // namespace

void stretchLastColumn(QTableView *view, int minimumWidth)
{
    QHeaderView *h = view->horizontalHeader();
    h->setStretchLastSection(false);
    if (h->count() > 0)
        h->setSectionResizeMode(h->count() - 1, QHeaderView::Interactive);
    auto *stretch = view->findChild<LastColumnStretch *>(QStringLiteral("LastColumnStretch"), Qt::FindDirectChildrenOnly);
    if (!stretch)
        stretch = new LastColumnStretch(view);
    stretch->setMinimum(minimumWidth);
}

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
    for (int c = 0; c + 1 < h->count(); ++c) {
        h->setSectionResizeMode(c, QHeaderView::Interactive);
        h->resizeSection(c, columnWidthFor(view, c, textsPerColumn.value(c)));
    }
    const int last = h->count() - 1;
    stretchLastColumn(view, last >= 0 ? columnWidthFor(view, last, textsPerColumn.value(last)) : 0);
}

void keepColumnsWhole(QTableView *view, const QList<int> &numberColumns)
{
    QHeaderView *h = view->horizontalHeader();
    h->setStretchLastSection(true);
    for (int c = 0; c < h->count(); ++c) {
        if (numberColumns.contains(c)) {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            h->resizeSection(c, neededWidth(view, c, numberColumns));
        } else {
            h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    // Recomputed once per turn of the event loop after the rows changed.
    auto *pending = new QTimer(view);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, view, [view, numberColumns] {
        QHeaderView *hh = view->horizontalHeader();
        for (int c : numberColumns)
            if (c < hh->count() - 1)
                hh->resizeSection(c, neededWidth(view, c, numberColumns));
        requireWidth(view, numberColumns);
    });
    QAbstractItemModel *model = view->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, pending, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::dataChanged, pending, qOverload<>(&QTimer::start));
    if (QWidget *window = view->window(); window != view)
        window->installEventFilter(new Layout_Watch(pending));
    requireWidth(view, numberColumns);
}

} // namespace platform
