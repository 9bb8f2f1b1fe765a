// The send checks that the modem window and the Android window make alike
// before a run; each window calls them in its own order.
#include "shell/Ombrix_Main_Wnd.h"

#include "core/Globals.h"
#include "core/Send_Rules.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "shell/Send_Msg_Info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

bool Ombrix_Main_Wnd::Check_List_Ready_To_Send()
{
    if (!Trim_Str(_numberEdit->text()).isEmpty()) {
        Show_MessageBox(QStringLiteral("Please insert entered number to the list."));
        _numberEdit->setFocus();
        return false;
    }
    if (nsListDataObject()->isEmpty()) {
        Show_MessageBox(QStringLiteral("Phone numbers-Messages list is empty."));
        _numberEdit->setFocus();
        return false;
    }
    return true;
}

QString Ombrix_Main_Wnd::Store_Message_IS()
{
    const QString composed = _messageEdit->toPlainText();
    std::lock_guard<std::mutex> lk(g_state_mutex);
    Message_IS = composed;
    return composed;
}

bool Ombrix_Main_Wnd::Check_Delay_Choices()
{
    if (!Is_On(_Delayed_Delivry_Chk))
        return true;
    const QString noValues = QStringLiteral("No values have been selected in 'Delayed Delivery Options'.");
    if (Trim_Str(_delayed_msg_count_combo->currentText()).isEmpty()) {
        Show_MessageBox(noValues);
        _delayed_msg_count_combo->setFocus();
        return false;
    }
    if (Trim_Str(_delayed_time_combo->currentText()).isEmpty()) {
        Show_MessageBox(noValues);
        _delayed_time_combo->setFocus();
        return false;
    }
    return true;
}

bool Ombrix_Main_Wnd::Offer_Composer_Fill(const QString &composed)
{
    if (composed.isEmpty() || composed == prev_composer_msg())
        return true;
    int code = 0;
    if (auto *dialog = dynamic_cast<Send_Msg_Info *>(Send_Msg_Window)) {
        code = dialog->Ask();
    } else {
        Send_Msg_Info fallback(this);
        code = fallback.Ask();
    }
    // Only a fill or a "send as they are" counts as handled: after a Cancel
    // the same text is offered again next time.
    if (code != 1 && code != 0)
        return false;
    setPrev_composer_msg(composed);
    if (code == 1)
        Reload_Table();
    return true;
}

void Ombrix_Main_Wnd::Snapshot_Send_List(Send_List_Options &o) const
{
    // Straight from the list: a million rows are copied once, not twice.
    const RecipientList *list = nsListDataObject();
    o.recipients.reserve(list->count());
    for (int i = 0, n = list->count(); i < n; ++i) {
        const RecipientRow &r = list->at(i);
        o.recipients.append({r.Number, r.Message});
    }
    o.skip_duplicates = Is_On(_Skip_Duplicate_Chk);
    o.exclusion = Is_On(_Exclusion_Chk);
    if (o.exclusion)
        if (ExclusionList *ex = nsExclusionListDataObject())
            for (int i = 0; i < ex->count(); ++i)
                o.exclusion_numbers.insert(ex->at(i).Number);
    o.delayed = Is_On(_Delayed_Delivry_Chk);
    o.delay_count_text = _delayed_msg_count_combo->currentText();
    o.delay_time_text = _delayed_time_combo->currentText();
    o.save_sent_items = Is_On(_Save_Sent_Item_Chk);
    o.save_templates = Is_On(_Save_Templates_Chk);
}
