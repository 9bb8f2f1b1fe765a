#include "records/ui/Records_Window.h"

#include "core/Globals.h"
#include "core/Ombrix_Links.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/Link_Style.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

Records_Window::Records_Window(QWidget *parent) : platform::ModalDialog(parent)
{
    plz_wait_Window = new PleaseWait_Modeless(this);
}

Records_Window::~Records_Window()
{
    if (m_load)
        m_load->Abandon();
}

void Records_Window::Show_Create_Modeless() { plz_wait_Window->Begin_Sheet(); }

void Records_Window::Hide_Destroy_Modeless()
{
    Show_NSLog_Message(QStringLiteral("Hide and destroy call"));
    plz_wait_Window->End_Sheet();
}

bool Records_Window::Android_Mode() { return gsm_and_none.load() == 2; }

QTableView *Records_Window::Make_Records_Table(QAbstractItemModel *model)
{
    QTableView *t = Make_List_Table(model, this, true);
    Style_Table_Header(t);
    m_table = t;
    return t;
}

QPushButton *Records_Window::Make_Button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QPushButton *Records_Window::Make_Email_Link()
{
    email_link = Make_Button(QString::fromLatin1(Ombrix_Links::Support_Address), "email_link");
    Style_As_Link(email_link, 11);
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    return email_link;
}

void Records_Window::Begin_Load(std::shared_ptr<Running_Load> load, const QList<QPushButton *> &locked)
{
    if (m_load)
        m_load->Abandon();
    m_load = std::move(load);
    m_state = Load_State::Loading;
    m_dirty = false;
    m_closeRefused = false;
    m_locked = locked;
    for (QPushButton *b : m_locked)
        b->setEnabled(false);
}

void Records_Window::End_Load(Record_Read result)
{
    m_load.reset();
    m_state = result == Record_Read::Ok ? Load_State::Loaded : Load_State::Failed;
    if (m_state == Load_State::Failed)
        Show_NSLog_Message(QStringLiteral("%1: the file could not be read whole; it will not be rewritten")
                               .arg(objectName()));
    for (QPushButton *b : m_locked)
        b->setEnabled(true);
    if (m_table)
        m_table->scrollToTop();
}

void Records_Window::Mark_Changed()
{
    m_dirty = true;
    m_closeRefused = false;
}

void Records_Window::Mark_Written()
{
    m_dirty = false;
    m_closeRefused = false;
}

void Records_Window::Close_With_Rewrite(const std::function<bool()> &rewrite)
{
    if (m_state == Load_State::Loading) {
        // Closed before the file was read whole: stop, write nothing.
        if (m_load)
            m_load->Abandon();
        m_load.reset();
        m_state = Load_State::Idle;
        for (QPushButton *b : m_locked)
            b->setEnabled(true);
        done(0);
        return;
    }
    if (!m_dirty) {
        done(0);
        return;
    }
    bool written = false;
    if (m_state == Load_State::Loaded) {
        Show_Create_Modeless();
        written = rewrite();
        Hide_Destroy_Modeless();
    }
    if (written) {
        Mark_Written();
        done(0);
        return;
    }
    Show_MessageBox(QStringLiteral("Error in file accessing."));
    if (!m_closeRefused) {
        // The first time the window stays: the user may free the folder and
        // close again, which tries the write again.
        m_closeRefused = true;
        return;
    }
    // Closed again and the write failed again: the changes go only when the
    // user says so, each time.
    if (!Show_YES_NO_MessageBox(QStringLiteral("\nYour changes could not be saved.\n\nDo you want to close the "
                                               "window and lose them?")))
        return;
    Show_NSLog_Message(QStringLiteral("%1 closed; its changes could not be written").arg(objectName()));
    done(0);
}

bool Records_Window::Selection_For_Action(int rows, const QString &emptyMessage, const QString &selectMessage,
                                          std::vector<char> *mask, int *count)
{
    if (Current_Load_State() == Load_State::Loading)
        return false;
    if (rows == 0) {
        Show_MessageBox(emptyMessage);
        m_table->setFocus();
        return false;
    }
    int n = 0;
    std::vector<char> selected = Selected_Mask(rows, &n);
    if (n == 0) {
        Show_MessageBox(selectMessage);
        m_table->setFocus();
        return false;
    }
    if (mask)
        *mask = std::move(selected);
    if (count)
        *count = n;
    return true;
}

void Records_Window::Clear_Selected(int rows, const QString &emptyMessage, const QString &selectMessage,
                                    const std::function<void(const std::vector<char> &)> &remove,
                                    const std::function<void()> &after)
{
    std::vector<char> mask;
    if (!Selection_For_Action(rows, emptyMessage, selectMessage, &mask, nullptr))
        return;
    Show_Create_Modeless();
    remove(mask);
    Mark_Changed();
    Select_Only(0);
    after();
    Hide_Destroy_Modeless();
}

void Records_Window::Clear_All(int rows, const QString &emptyMessage, const std::function<bool()> &emptyFile,
                               const std::function<void()> &clearRows)
{
    if (Current_Load_State() == Load_State::Loading)
        return;
    if (rows == 0) {
        Show_MessageBox(emptyMessage);
        m_table->setFocus();
        return;
    }
    if (!Show_YES_NO_MessageBox(QStringLiteral("\nThis option will clear the entire list contents. Are you sure you "
                                               "want to continue clearing the entire list?")))
        return;
    Show_Create_Modeless();
    // The same replacing write as closing; a file that could not be read is
    // left as it is.
    if (Current_Load_State() == Load_State::Loaded && !emptyFile()) {
        Hide_Destroy_Modeless();
        Show_MessageBox(QStringLiteral("Error in file accessing."));
        return;
    }
    clearRows();
    Mark_Written();
    Hide_Destroy_Modeless();
}

std::vector<char> Records_Window::Selected_Mask(int rows, int *count) const
{
    std::vector<char> mask(static_cast<size_t>(std::max(rows, 0)), 0);
    int n = 0;
    if (m_table && m_table->selectionModel())
        for (const QItemSelectionRange &r : m_table->selectionModel()->selection())
            for (int i = std::max(r.top(), 0); i <= r.bottom() && i < rows; ++i)
                if (!mask[size_t(i)]) {
                    mask[size_t(i)] = 1;
                    ++n;
                }
    if (count)
        *count = n;
    return mask;
}

int Records_Window::First_Selected_Row() const
{
    int first = -1;
    if (m_table && m_table->selectionModel())
        for (const QItemSelectionRange &r : m_table->selectionModel()->selection())
            if (first < 0 || r.top() < first)
                first = r.top();
    return first;
}

void Records_Window::Select_Only(int row)
{
    if (!m_table || !m_table->selectionModel())
        return;
    QAbstractItemModel *model = m_table->model();
    if (row < 0 || row >= model->rowCount()) {
        m_table->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = model->index(row, 0);
    m_table->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
