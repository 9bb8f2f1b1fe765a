#include "platform/ui/Devices_Ui.h"

#include "platform/ui/Record_Table_Model.h"
#include "platform/ui/TableColumns.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <chrono>

#include "core/Exit_Work.h"
#include "core/Shared_Functions.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/Serve_Events.h"
#include "platform/ui/PleaseWait_Modeless.h"

void On_Main(const std::function<void()> &fn)
{
    platform::runOnMainThread(fn, true);
}

void Post_Main(QObject *context, std::function<void()> fn)
{
    if (platform::isMainThread()) {
        fn();
        return;
    }
    platform::postToMainThread(context, std::move(fn));
}

void Wait_Serving_Main(int ms)
{
    platform::serveEventsFor(platform::Clock::scaled(std::chrono::milliseconds(ms)),
                             QEventLoop::ExcludeUserInputEvents);
}

bool Wait_Until(const std::function<bool()> &done, const QString &what)
{
    return platform::serveEventsUntil(done, Work_End_Limit, QEventLoop::ExcludeUserInputEvents, what);
}

QDialog *Make_Please_Wait_Window(QWidget *owner)
{
    return new PleaseWait_Modeless(owner);
}

void Show_Sheet(QDialog *sheet)
{
    if (auto *w = qobject_cast<PleaseWait_Modeless *>(sheet); w && !w->isVisible())
        w->Begin_Sheet();
}

void Hide_Sheet(QDialog *sheet)
{
    if (auto *w = qobject_cast<PleaseWait_Modeless *>(sheet); w && w->isVisible())
        w->End_Sheet();
}

void Show_Message_Focus(const QString &text, QWidget *focus)
{
    Show_MessageBox(text);
    focus->setFocus();
}

void Setup_Record_Table(QTableView *view, QAbstractItemModel *model, bool singleSelection)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (singleSelection)
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    // Identical modems differ only in their IMEI: it is never cut.
    QList<int> numbers;
    if (auto *records = qobject_cast<Record_Table_Model *>(model))
        for (int c = 0; c < records->columnCount(); ++c)
            if (records->keyOf(c) == QLatin1String("IMEI"))
                numbers << c;
    platform::keepColumnsWhole(view, numbers);
}

void Reselect_Row(QTableView *view, int row, bool &inSelectionChange)
{
    inSelectionChange = true;
    view->selectRow(row);
    inSelectionChange = false;
}

namespace {
class Return_Filter final : public QObject {
public:
    Return_Filter(QLineEdit *field, std::function<void()> commit) : QObject(field), m_commit(std::move(commit)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (m_commit)
            m_commit();
        return true;
    }

private:
    std::function<void()> m_commit;
};
} // namespace

void Commit_On_Return(QLineEdit *field, std::function<void()> commit)
{
    field->installEventFilter(new Return_Filter(field, std::move(commit)));
}

void Fit_Field_To(QLineEdit *field, const QString &longest)
{
    // The text, the field's text margins, its frame and the line edit's own
    // margin and cursor on each side.
    const QMargins m = field->textMargins();
    const int frame = 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const int need = field->fontMetrics().horizontalAdvance(longest) + m.left() + m.right() + frame + 12;
    if (field->minimumWidth() < need)
        field->setMinimumWidth(need);
}

QLabel *Plain_Label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}
